// The 3D view's navigation: one camera step (turn the layout left) and the picture drawn anew at
// 1280 x 800, as a key press in the view does, for the example plan's export and for the export
// of a plan of 10,000 pieces. Needs an X display with GL (run it under xvfb-run); without one
// the benchmark says so and skips.

#include "bench/example_export.h"
#include "bench/shipped_plan.h"
#include "platform/base/message_service.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/viewer/headless.h"
#include "raumblick/viewer/view_camera.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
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
// as the 3D view reads it.
void BM_CameraStepAndRedrawLargePlan(benchmark::State& state) {
    platform::scene::OffscreenRenderer* renderer = bench::StartRenderer(state);
    if (!renderer)
        return;
    // Kept to the end of the process, like the example's document.
    auto& doc = *new raumblick::CRaumblickDoc;
    {
        bench::ShippedH0Plan plan(static_cast<int>(state.range(0)));
        const auto path = plan.app.DataDir() / "track.tr3";
        platform::MessageRecorder messages; // a read that fails must not wait for a button
        if (!plan.doc->WriteTr3File(0, path, false) || !doc.OnOpenDocument(path.string(), {})) {
            state.SkipWithError("the export was not written or not read");
            return;
        }
    }
    StepAndRedraw(state, *renderer, doc);
    state.counters["segments"] = static_cast<double>(doc.m_segments.size());
}
BENCHMARK(BM_CameraStepAndRedrawLargePlan)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
