// Rebuilding the symbol bar's list (every library definition filtered and classified) and one
// search keystroke in it: for the largest shipped library with everything the planner loads
// beside it, and for a synthetic library of 5,000 definitions. The baseline is one plain pass
// over the same definitions that only reads their keys.

#include "bench/bench_support.h"
#include "platform/base/message_service.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/scoped_track_app.h"
#include "track/library/symbol_files.h"
#include "track/library/symbol_list.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::filesystem::path kData = BRAMBEL_DATA_DIR;

// The library as the planner holds it: the largest system, general symbols, base plates,
// electrical and catenary parts.
class ShippedLibrary {
public:
    ShippedLibrary() {
        const std::filesystem::path largest = bench::LargestShippedLibrary(kData);
        if (largest.empty())
            return;
        for (const char* name : {"general.trl", "basispl.trl", "digital.trl", "oberleitung.trl"})
            if (std::filesystem::exists(kData / name))
                std::filesystem::copy_file(kData / name, app.ProgramDir() / name);
        std::filesystem::copy_file(largest, app.ProgramDir() / largest.filename());
        app->AddInstalledSystem(1, largest.filename().string(), "Shipped", 0);
        loaded = app->LoadTrackLibrary();
        LoadElectricLibrary(app.app());
        LoadCatenaryLibrary(app.app());
        name = largest.filename().string();
    }
    ScopedTrackApp<> app;
    platform::MessageRecorder messages;
    bool loaded = false;
    std::string name;
};

// 5,000 definitions of every kind the bar tells apart, titles with cp1252 letters, and the
// key-999 record last.
std::unique_ptr<CGleisList> SyntheticLibrary() {
    auto list = std::make_unique<CGleisList>();
    list->m_arrGtLines = {"Geb\xE4ude", "B\xE4ume",
                          "Stra\xDF"
                          "en"};
    static const char* kKinds[] = {"G", "B", "W", "S", "A"};
    for (int i = 0; i < 5000; ++i) {
        auto def = std::make_unique<CGleisDef>();
        const int group = i % 7;
        def->m_nKey = static_cast<uint16_t>(group == 5 ? 40000 + i : group == 6 ? 7000 + i % 1000 : 1000 + i);
        def->m_strKind = kKinds[i % 5];
        def->m_nCategoryIndex = i % 3;
        def->m_nCategoryCode = group == 6 ? 176 + i % 25 : 0;
        def->m_strText = "Teil " + std::to_string(i) + " f\xFCr Gleis \xF6stlich 30\xB0\r\nzweite Zeile";
        def->m_bHas3D = i % 2;
        list->Add(std::move(def));
    }
    auto header = std::make_unique<CGleisDef>();
    header->m_nKey = kOwnDescriptionKey;
    list->Add(std::move(header));
    return list;
}

SymbolListRequest Request(const char* search) {
    SymbolListRequest r;
    r.currentType = kTypeCurve;
    r.search = search;
    r.selectionFilter = ",1001,1002,40005,";
    return r;
}

void RunBuild(benchmark::State& state, const CGleisList& list, const char* search) {
    const SymbolListRequest request = Request(search);
    std::size_t shown = 0;
    for (auto _ : state) {
        SymbolListResult result = BuildSymbolList(list, request);
        shown = result.shown.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["definitions"] = list.GetSize();
    state.counters["shown"] = static_cast<double>(shown);
}

// The baseline: one pass over the definitions reading their keys.
void RunBaseline(benchmark::State& state, const CGleisList& list) {
    for (auto _ : state) {
        unsigned sum = 0;
        for (const auto& def : list)
            sum += def->m_nKey;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["definitions"] = list.GetSize();
}

void BM_ShippedLibraryRebuild(benchmark::State& state) {
    ShippedLibrary lib;
    if (!lib.loaded) {
        state.SkipWithError("no track system library in data/");
        return;
    }
    state.SetLabel(lib.name);
    RunBuild(state, lib.app->GetGleisList(), state.range(0) ? "track" : "");
}
BENCHMARK(BM_ShippedLibraryRebuild)->Arg(0)->Arg(1)->ArgName("search")->Unit(benchmark::kMicrosecond);

void BM_ShippedLibraryBaseline(benchmark::State& state) {
    ShippedLibrary lib;
    if (!lib.loaded) {
        state.SkipWithError("no track system library in data/");
        return;
    }
    RunBaseline(state, lib.app->GetGleisList());
}
BENCHMARK(BM_ShippedLibraryBaseline)->Unit(benchmark::kMicrosecond);

void BM_Synthetic5000Rebuild(benchmark::State& state) {
    const auto list = SyntheticLibrary();
    // Without search text, a keystroke of a word ("\xF6st" is "öst"), a number prefix.
    static const char* kSearch[] = {"", "\xF6st", "10"};
    RunBuild(state, *list, kSearch[state.range(0)]);
}
BENCHMARK(BM_Synthetic5000Rebuild)->DenseRange(0, 2)->ArgName("search")->Unit(benchmark::kMicrosecond);

void BM_Synthetic5000Baseline(benchmark::State& state) {
    const auto list = SyntheticLibrary();
    RunBaseline(state, *list);
}
BENCHMARK(BM_Synthetic5000Baseline)->Unit(benchmark::kMicrosecond);

} // namespace
