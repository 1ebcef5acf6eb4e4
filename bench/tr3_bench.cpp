// The 3D export of a plan of n pieces of the shipped H0 library (rows of straights and curves on
// ten layers): the whole file, preview picture included, written to disk as before a 3D view,
// and the 3D view's document reading it back, its terrain grid filled.

#include "bench/shipped_plan.h"
#include "platform/base/message_service.h"
#include "raumblick/scene/raumblick_doc.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/scoped_track_app.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

using PlanFixture = bench::ShippedH0Plan;

void BM_WriteTr3File(benchmark::State& state) {
    PlanFixture f(static_cast<int>(state.range(0)));
    const auto path = f.app.DataDir() / "track.tr3";
    for (auto _ : state)
        benchmark::DoNotOptimize(f.doc->WriteTr3File(0, path, false));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_WriteTr3File)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadTr3Document(benchmark::State& state) {
    PlanFixture f(static_cast<int>(state.range(0)));
    const auto path = f.app.DataDir() / "track.tr3";
    if (!f.doc->WriteTr3File(0, path, false)) {
        state.SkipWithError("the export was not written");
        return;
    }
    platform::MessageRecorder messages; // a read that fails must not wait for a button
    double gridPoints = 0;
    for (auto _ : state) {
        raumblick::CRaumblickDoc doc;
        if (!doc.OnOpenDocument(path.string()) || !doc.m_grid) {
            state.SkipWithError("the export was not read");
            return;
        }
        benchmark::DoNotOptimize(doc.m_joints.data());
        gridPoints = static_cast<double>(doc.m_grid->Columns()) * doc.m_grid->Rows();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    // The read fills the terrain grid, whose size the plan box sets.
    state.counters["grid_points"] = gridPoints;
}
BENCHMARK(BM_ReadTr3Document)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
