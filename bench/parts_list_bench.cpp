// The parts list of a 10,000-element plan over the largest shipped library, as it is built on
// every option click of the items list: the count of the plan, one row per definition, the
// totals. It should stay well below 50 ms.

#include "bench/bench_support.h"
#include "bench/shipped_plan.h"
#include "track/document/parts_list.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/scoped_track_app.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// A plan of n elements that uses every definition with ends of the largest shipped library in
// turn, with a few stock records.
struct LargestLibraryPlan {
    explicit LargestLibraryPlan(int n) {
        const std::filesystem::path data(BRAMBEL_DATA_DIR);
        const std::filesystem::path library = bench::LargestShippedLibrary(data);
        for (const std::filesystem::path& file : {library, data / "general.trl", data / "basispl.trl"})
            std::filesystem::copy_file(file, app.ProgramDir() / file.filename());
        app->AddInstalledSystem(1, library.filename().string(), "largest", 0);
        app->m_nSystem = 0;
        app->LoadTrackLibrary();
        std::vector<uint16_t> keys;
        for (const auto& def : app->GetGleisList())
            if (def->m_nEndCount > 0)
                keys.push_back(def->m_nKey);
        doc = std::make_unique<CTrackDoc>();
        doc->OnNewDocument();
        for (int i = 0; i < n && !keys.empty(); ++i)
            doc->AddElement(keys[static_cast<size_t>(i) % keys.size()], float(i % 100) * 200.0f,
                            float(i / 100) * 200.0f, 0.0f, 0, i % 10, 0);
        services.stock = [](uint16_t key, float* price) {
            *price = key % 7 == 0 ? 4.5f : 0.0f;
            return key % 3 == 0 ? 2 : 0;
        };
        services.money = PlainMoney;
    }
    ScopedTrackApp<CTrackDocApp> app;
    std::unique_ptr<CTrackDoc> doc;
    PartsListServices services;
};

void BM_PartsList(benchmark::State& state) {
    LargestLibraryPlan plan(static_cast<int>(state.range(0)));
    PartsListOptions options;
    options.mode = static_cast<int>(state.range(1));
    std::size_t rows = 0;
    for (auto _ : state) {
        const PartsList list = BuildPartsList(*plan.doc, options, plan.services);
        benchmark::DoNotOptimize(PartsListSums(list));
        rows = list.rows.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["definitions"] = plan.app->GetGleisList().GetSize();
}
BENCHMARK(BM_PartsList)->Args({10000, 0})->Args({10000, 2})->Unit(benchmark::kMillisecond);

// The 10,000-element plan of the view benchmarks (C-track straights and curves).
void BM_PartsListShippedPlan(benchmark::State& state) {
    bench::ShippedH0Plan plan(10000);
    PartsListServices services;
    services.stock = [](uint16_t, float* price) {
        *price = 1.5f;
        return 1;
    };
    services.money = PlainMoney;
    for (auto _ : state) {
        const PartsList list = BuildPartsList(*plan.doc, PartsListOptions{}, services);
        benchmark::DoNotOptimize(PartsListSums(list));
    }
}
BENCHMARK(BM_PartsListShippedPlan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
