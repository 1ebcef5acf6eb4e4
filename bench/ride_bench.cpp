// A ride frame of the example plan's export at 1280 x 800: the rail ride's next camera from the
// first start point (or the first track segment when the plan has none) and the picture drawn
// anew, as each frame of a ride does. Needs an X display with GL (run it under xvfb-run).

#include "bench/example_export.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/ride.h"
#include "raumblick/scene/segment_search.h"
#include "raumblick/viewer/headless.h"
#include "raumblick/viewer/view_camera.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace {

void BM_RideFrame(benchmark::State& state) {
    const bench::ExampleExport example = bench::ReadExampleExport(state);
    if (!example.doc)
        return;
    platform::scene::OffscreenRenderer& renderer = *example.renderer;
    raumblick::CRaumblickDoc& doc = *example.doc;
    std::string error;
    const int points = doc.m_startPointCount;
    if (points == 0 || doc.m_startPoints[0].segment < 0) {
        // No start point on a track: ride from the first track segment.
        for (std::size_t i = 0; i < doc.m_segments.size(); ++i) {
            const raumblick::Segment3D& s = doc.m_segments[i];
            if (raumblick::IsRoadWidth(s))
                continue;
            raumblick::SimStartPoint p{s.x1, s.y1, s.angle, FLT_MAX, static_cast<int>(i)};
            if (points == 0)
                doc.AddStartPoint(p);
            else
                doc.m_startPoints[0] = p;
            break;
        }
    }
    raumblick::ViewerSettings settings;
    raumblick::BuildViewerScene(doc, settings, settings.UsedBackground(), std::nullopt, doc.m_scene, error);
    raumblick::SimulationState ride;
    ride.speedTable = raumblick::MakeSpeedTable(raumblick::kCabTypes[0].topSpeed, doc.m_fModellMassstab);
    ride.speedStep = 10;
    raumblick::RailRide rail(doc, ride, [&] { ride.reversalRequest = true; });
    rail.Start(false, 40);
    raumblick::ViewCamera camera;
    camera.viewAngle = 70;
    renderer.Render(doc.m_scene, 1280, 800, error); // lays the scene out
    for (auto _ : state) {
        raumblick::RideCamera c;
        rail.Frame(c, 40);
        rail.Advance(40);
        camera.eye = c.eye;
        camera.target = c.target;
        camera.Apply(doc.m_scene, doc, false, false);
        std::optional<QImage> picture = renderer.Render(doc.m_scene, 1280, 800, error);
        benchmark::DoNotOptimize(picture);
    }
    state.counters["startPoints"] = points;
    state.counters["vertices"] = static_cast<double>(renderer.DrawCounts().vertices);
}
BENCHMARK(BM_RideFrame)->Unit(benchmark::kMillisecond);

} // namespace
