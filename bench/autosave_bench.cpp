// The autosave of the 10,000-piece plan over the shipped H0 library: what the minute timer runs
// when the plan changed, the plan file with its preview written into the data folder. One piece
// moves between two autosaves, so that every round draws the preview again as after an edit.
#include "bench/shipped_plan.h"
#include "track/document/gleis.h"

#include <benchmark/benchmark.h>
#include <string>

static void BM_AutosavePlan(benchmark::State& state) {
    bench::ShippedH0Plan plan(static_cast<int>(state.range(0)));
    const std::filesystem::path file = plan.app.DataDir() / "AUTOSAVE.TRA";
    CGleis* piece = plan.doc->Elements().front().get();
    float shift = 1.0f;
    for (auto _ : state) {
        state.PauseTiming();
        piece->m_x += shift;
        shift = -shift;
        plan.doc->SetModifiedFlag(true);
        state.ResumeTiming();
        const std::string error = plan.doc->WritePlanFileTo(file);
        if (!error.empty())
            state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_AutosavePlan)->Arg(10000)->Unit(benchmark::kMillisecond);
