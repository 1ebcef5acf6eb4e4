// What the culling circles cost and save: an export of 10,000 building blocks on a 100 x 100 grid
// (one box each, all in one drawing state), read, and the picture drawn anew at 1280 x 800 after
// a camera step: with each block's circle, with the circles taken away (the blocks then share
// runs), and with a culling that leaves out the half of the layout left of its middle. Needs an
// X display with GL (run it under xvfb-run); without one the benchmark says so and skips.

#include "platform/base/archive.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/tr3_test_support.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

namespace {

constexpr int kSide = 100;   // blocks along each side
constexpr float kPitch = 50; // plan units between blocks

std::vector<uint8_t> BlockExport() {
    platform::ArchiveWriter w;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            w.WriteByte(0x05);
            w.WriteByte(0);
            for (float v : {static_cast<float>(i) * kPitch, static_cast<float>(j) * kPitch, 0.3f})
                w.WriteFloat(v);
            for (int32_t v : {0x406080, 30, 20, 40, 0})
                w.WriteInt(v);
        }
    raumblick::test::Tr3TestHeader h;
    h.minX = 0, h.maxX = static_cast<int>(kSide * kPitch), h.minY = 0,
    h.maxY = static_cast<int>(kSide * kPitch);
    return raumblick::test::MakeTr3Sections(h, {{}, {}, {}, {w.Bytes().begin(), w.Bytes().end()}});
}

struct Setup {
    platform::scene::OffscreenRenderer* renderer = nullptr;
    std::string error;
};

Setup& Gl(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "brambel_bench";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: unloading the GL driver early upsets the leak check.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    static Setup& setup = *new Setup{new platform::scene::OffscreenRenderer, {}};
    static const bool started = setup.renderer->Start(setup.error);
    if (!started)
        state.SkipWithError(("no OpenGL context: " + setup.error).c_str());
    return setup;
}

void BM_ReadBlocks(benchmark::State& state) {
    const std::vector<uint8_t> bytes = BlockExport();
    for (auto _ : state) {
        raumblick::CRaumblickDoc doc;
        benchmark::DoNotOptimize(doc.ReadExport(bytes, "blocks.tr3"));
    }
}
BENCHMARK(BM_ReadBlocks)->Unit(benchmark::kMillisecond);

// state.range(0): 0 circles taken away, 1 circles kept, 2 kept and the left half culled.
void BM_RedrawBlocks(benchmark::State& state) {
    Setup& gl = Gl(state);
    if (!state.error_occurred() && gl.renderer) {
        raumblick::CRaumblickDoc doc;
        if (!doc.ReadExport(BlockExport(), "blocks.tr3")) {
            state.SkipWithError("the export was not read");
            return;
        }
        platform::scene::Scene& scene = doc.m_scene;
        if (state.range(0) == 0)
            for (const platform::scene::VisitedNode& v : scene.Walk())
                if (v.node->cullRadius != 0)
                    scene.CullCircle(v.node->handle, 0, 0, 0);
        const float middle = kSide * kPitch / 200; // in scene units
        if (state.range(0) == 2)
            scene.SetCulling([middle](float x, float, float r) { return x + r < middle ? -1.0f : 1.0f; }, 0);
        scene.ProjectionMode(60, 1, 1000);
        float turn = 0;
        auto look = [&] { scene.LookAt({middle, 40, 30}, {std::sin(turn) * 0.1f, -0.8f, -0.6f}, {0, 1, 0}); };
        look();
        gl.renderer->Render(scene, 1280, 800, gl.error); // lays the scene out
        for (auto _ : state) {
            turn += 0.01f;
            look();
            std::optional<QImage> picture = gl.renderer->Render(scene, 1280, 800, gl.error);
            benchmark::DoNotOptimize(picture);
        }
        const platform::scene::SceneDrawer::Counts counts = gl.renderer->DrawCounts();
        state.counters["runs"] = counts.runs;
        state.counters["culled"] = counts.culled;
    }
}
BENCHMARK(BM_RedrawBlocks)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
