// The 3D view's window commands, on the example plan's export and on a plan of 10,000 pieces: a
// left click that picks (ribs or start points shown, so the pick draws its id picture) at
// 1280 x 800, and "400%..." of an 800 x 600 view written as JPEG. Both go through the window's
// commands as the mouse and the menu do. Needs an X display with GL (run it under xvfb-run);
// without one they say so and skip.

#include "bench/example_export.h"
#include "bench/shipped_plan.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/finishing_passes.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/viewer_commands.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using raumblick::ViewerWindow;

// A window whose 3D view is width x height on the example export (pieces 0) or on the
// planner's export of a plan of that many shipped H0 pieces; null, with the state told why,
// without GL. The application is kept to the end of the process.
struct BenchWindow {
    platform::TestFolder folder; // the settings file, the big plan's export and the pictures
    std::optional<raumblick::ViewerStart> start;
    std::unique_ptr<ViewerWindow> window;

    BenchWindow(benchmark::State& state, int width, int height, int pieces = 0) {
        static int argc = 1;
        static char name[] = "view3d_commands_bench";
        static char* argv[] = {name, nullptr};
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
        std::string error;
        if (!platform::scene::CanCreateGlContext(error)) {
            state.SkipWithError(("no OpenGL context: " + error).c_str());
            return;
        }
        std::string path = bench::kExampleExportPath;
        if (pieces > 0) {
            path = (folder.Path() / "track.tr3").string();
            bench::ShippedH0Plan plan(pieces);
            if (!plan.doc->WriteTr3File(0, path, false)) {
                state.SkipWithError("the big plan's export was not written");
                return;
            }
        }
        platform::MessageRecorder messages; // a read that fails must not wait for a button
        start = raumblick::PrepareViewer({path, "1-10/00000000"}, nullptr, error, nullptr);
        if (!start) {
            state.SkipWithError(("the export was not read: " + error).c_str());
            return;
        }
        window = std::make_unique<ViewerWindow>(*start, raumblick::ViewerSettings{},
                                                folder.Path() / "raumblick.ini", raumblick::SceneTextures{});
        window->View()->resize(width, height);
        window->View()->ApplyCamera(0);
    }
};

// Where a view of width x height shows the foot of the first start point's marker (the view's
// middle when there is none in front of the camera), so that the click hits it.
QPoint MarkerOnScreen(raumblick::CRaumblickDoc& doc, int width, int height) {
    using platform::scene::Vec3;
    std::optional<Vec3> foot;
    for (const auto& v : doc.m_scene.Walk())
        if (doc.m_startPointGroup && v.node->parent == doc.m_startPointGroup &&
            v.node->kind == platform::scene::NodeKind::Cylinder) {
            foot = platform::scene::TransformPoint(v.transform, {0, 0, 0});
            break;
        }
    const platform::scene::Scene::Camera& c = doc.m_scene.GetCamera();
    if (!foot)
        return {width / 2, height / 2};
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    auto dot = [](Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto unit = [&dot](Vec3 a) {
        const float l = std::sqrt(dot(a, a));
        return Vec3{a.x / l, a.y / l, a.z / l};
    };
    const Vec3 forward = unit(c.direction), right = unit(cross(forward, c.up)), up = cross(right, forward);
    const Vec3 d{foot->x - c.eye.x, foot->y - c.eye.y, foot->z - c.eye.z};
    const float depth = dot(d, forward);
    if (depth <= 0)
        return {width / 2, height / 2};
    const float f = 1 / std::tan(c.viewAngle * 3.14159265f / 360);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float x = f / aspect * dot(d, right) / depth, y = f * dot(d, up) / depth;
    return {static_cast<int>((x + 1) / 2 * static_cast<float>(width)),
            static_cast<int>((1 - y) / 2 * static_cast<float>(height))};
}

// 0: the example export; else a plan of that many pieces.
void BM_PickAt(benchmark::State& state) {
    BenchWindow w(state, 1280, 800, static_cast<int>(state.range(0)));
    if (!w.window)
        return;
    raumblick::CRaumblickDoc& doc = *w.start->doc;
    // The ribs and the start points shown; a plan with neither gets a start point on the
    // segment nearest the middle of the track, where the view looks, so that the click has
    // something to pick.
    if (doc.m_ribCount == 0 && doc.m_startPointCount == 0 && !doc.m_segments.empty()) {
        float minX = FLT_MAX, maxX = -FLT_MAX, minY = FLT_MAX, maxY = -FLT_MAX;
        for (const raumblick::Segment3D& s : doc.m_segments) {
            minX = std::min({minX, s.x1, s.x2}), maxX = std::max({maxX, s.x1, s.x2});
            minY = std::min({minY, s.y1, s.y2}), maxY = std::max({maxY, s.y1, s.y2});
        }
        const raumblick::Segment3D* nearest = nullptr;
        float best = FLT_MAX;
        for (const raumblick::Segment3D& s : doc.m_segments) {
            const float dx = s.x1 - (minX + maxX) / 2, dy = s.y1 - (minY + maxY) / 2;
            if (dx * dx + dy * dy < best)
                best = dx * dx + dy * dy, nearest = &s;
        }
        const int index = static_cast<int>(nearest - doc.m_segments.data());
        doc.AddStartPoint(raumblick::SimStartPoint{nearest->x1, nearest->y1, nearest->angle, FLT_MAX, index});
        raumblick::AddStartPointMarkers(doc);
        w.window->Commands()->UpdateStates();
    }
    if (doc.m_ribCount > 0 && !doc.m_ribsShown)
        w.window->FindCommand(raumblick::display_command::kRibs)->trigger();
    if (doc.m_startPointCount > 0 && !doc.m_startPointsShown)
        w.window->FindCommand(raumblick::display_command::kStartPoints)->trigger();
    if (!doc.m_ribsShown && !doc.m_startPointsShown) {
        state.SkipWithError("neither ribs nor start points can be shown");
        return;
    }
    raumblick::ViewerCommands& commands = *w.window->Commands();
    commands.SetStartSimulationHook([](int) {}); // a start point hit starts no ride here
    const QPoint at = MarkerOnScreen(doc, 1280, 800);
    // The first pick makes the picker's GL context and lays the scene out: counted apart.
    const auto before = std::chrono::steady_clock::now();
    commands.PickAt(at);
    const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - before;
    int hits = 0;
    for (auto _ : state) {
        const raumblick::PickedItem item = commands.PickAt(at);
        hits += item.kind != raumblick::PickedItem::None;
        benchmark::DoNotOptimize(item);
    }
    state.counters["ribs"] = doc.m_ribCount;
    state.counters["startPoints"] = doc.m_startPointCount;
    state.counters["hits"] = hits;
    state.counters["first_ms"] = first.count();
    state.counters["x"] = at.x();
    state.counters["y"] = at.y();
}
BENCHMARK(BM_PickAt)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// "200%..." to "400%..." (factor 2..4) of an 800 x 600 view as JPEG, the file overwritten each time,
// on the example export (pieces 0) or a plan of that many pieces.
void BM_SavePicture(benchmark::State& state) {
    BenchWindow w(state, 800, 600, static_cast<int>(state.range(1)));
    if (!w.window)
        return;
    const std::string shot = (w.folder.Path() / "shot").string();
    raumblick::ViewerCommands& commands = *w.window->Commands();
    commands.SetSaveNameChooser([&shot](const QString&, const QString&, const QString&, int* index) {
        *index = 2;
        return QString::fromStdString(shot);
    });
    platform::MessageRecorder messages; // a failure must not wait for a button
    const int factor = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!commands.SavePicture(factor)) {
            state.SkipWithError("the picture was not written");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(shot + ".jpg"));
}
BENCHMARK(BM_SavePicture)->Args({4, 0})->Args({4, 10000})->Unit(benchmark::kMillisecond);

} // namespace
