// The 3D view's navigation: one camera step of the example plan's export (turn the layout left)
// and the picture drawn anew at 1280 x 800, as a key press in the view does. Needs an X display
// with GL (run it under xvfb-run); without one the benchmark says so and skips.

#include "bench/example_export.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/viewer/headless.h"
#include "raumblick/viewer/view_camera.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace {

void BM_CameraStepAndRedraw(benchmark::State& state) {
    const bench::ExampleExport example = bench::ReadExampleExport(state);
    if (!example.doc)
        return;
    platform::scene::OffscreenRenderer& renderer = *example.renderer;
    raumblick::CRaumblickDoc& doc = *example.doc;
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
BENCHMARK(BM_CameraStepAndRedraw)->Unit(benchmark::kMillisecond);

} // namespace
