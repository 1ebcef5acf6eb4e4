// The 3D view's navigation: one camera step (turn the layout left) and the picture drawn anew at
// 1280 x 800, as a key press in the view does, for the example plan's export and for the export
// of a plan of 10,000 pieces. Needs an X display with GL (run it under xvfb-run); without one
// the benchmark says so and skips.

#include "bench/example_export.h"
#include "bench/shipped_plan.h"
#include "platform/base/message_service.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/terrain_grid.h"
#include "raumblick/viewer/headless.h"
#include "raumblick/viewer/view_camera.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace {

// The scene built as the view's first update builds it, then steps and redraws.
void StepAndRedraw(benchmark::State& state, platform::scene::OffscreenRenderer& renderer,
                   raumblick::CRaumblickDoc& doc) {
    std::string error;
    raumblick::ViewerSettings settings;
    raumblick::BuildViewerScene(doc, settings, settings.UsedBackground(), std::nullopt, doc.m_scene, error);
    raumblick::ViewCamera camera;
    camera.HomePosition(doc, false, 20);
    const raumblick::CameraSteps steps;
    renderer.Render(doc.m_scene, 1280, 800, error); // lays the scene out
    for (auto _ : state) {
        camera.Step(raumblick::ViewStep::TurnLayoutLeft, steps, 1);
        camera.Apply(doc.m_scene, doc, false, false);
        std::optional<QImage> picture = renderer.Render(doc.m_scene, 1280, 800, error);
        benchmark::DoNotOptimize(picture);
    }
    state.counters["nodes"] = static_cast<double>(doc.m_scene.NodeCount());
    state.counters["vertices"] = static_cast<double>(renderer.DrawCounts().vertices);
}

void BM_CameraStepAndRedraw(benchmark::State& state) {
    const bench::ExampleExport example = bench::ReadExampleExport(state);
    if (!example.doc)
        return;
    StepAndRedraw(state, *example.renderer, *example.doc);
}
BENCHMARK(BM_CameraStepAndRedraw)->Unit(benchmark::kMillisecond);

// The planner's export of n shipped H0 pieces (rows of straights and curves on ten layers), read
// as the 3D view reads it; null after telling the state why. Read once per size and kept to the
// end of the process, like the example's document.
raumblick::CRaumblickDoc* LargePlan(benchmark::State& state, int pieces) {
    static std::map<int, raumblick::CRaumblickDoc*> docs;
    if (const auto it = docs.find(pieces); it != docs.end())
        return it->second;
    auto* doc = new raumblick::CRaumblickDoc;
    bench::ShippedH0Plan plan(pieces);
    const auto path = plan.app.DataDir() / "track.tr3";
    platform::MessageRecorder messages; // a read that fails must not wait for a button
    if (!plan.doc->WriteTr3File(0, path, false) || !doc->OnOpenDocument(path.string(), {})) {
        state.SkipWithError("the export was not written or not read");
        delete doc;
        return nullptr;
    }
    return docs[pieces] = doc;
}

void BM_CameraStepAndRedrawLargePlan(benchmark::State& state) {
    platform::scene::OffscreenRenderer* renderer = bench::StartRenderer(state);
    if (!renderer)
        return;
    raumblick::CRaumblickDoc* doc = LargePlan(state, static_cast<int>(state.range(0)));
    if (!doc)
        return;
    StepAndRedraw(state, *renderer, *doc);
    // The terrain's triangles (mesh nodes) against the rest: what the vertices are spent on.
    std::size_t meshVertices = 0;
    for (const auto& v : doc->m_scene.Walk())
        if (v.node->kind == platform::scene::NodeKind::Mesh && v.node->mesh)
            meshVertices += v.node->mesh->Vertices();
    state.counters["segments"] = static_cast<double>(doc->m_segments.size());
    state.counters["mesh_vertices"] = static_cast<double>(meshVertices);
    if (doc->m_grid)
        state.counters["grid_points"] = static_cast<double>(doc->m_grid->Columns()) * doc->m_grid->Rows();
}
BENCHMARK(BM_CameraStepAndRedrawLargePlan)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
