// Loading a track system's library together with the general symbols and base plates: the
// largest shipped library, and synthetic libraries of growing size to show that the cost grows
// linearly with the number of records.

#include "bench/bench_support.h"
#include "platform/base/message_service.h"
#include "track/library/scoped_track_app.h"
#include "track/library/symbol_files.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path kData = BRAMBEL_DATA_DIR;

// Copies general.trl and basispl.trl from data/ when they are there, else writes small ones.
void ProvideGeneralFiles(const ScopedTrackApp<>& app) {
    for (const char* name : {"general.trl", "basispl.trl"}) {
        if (std::filesystem::exists(kData / name))
            std::filesystem::copy_file(kData / name, app.ProgramDir() / name);
        else
            app.WriteProgramFile(name, "Symbole\r\n\r\n1\r\nPfeil,,,G\r\n0,0,0\r\nPfeil\r\nL50,#\r\n0\r\n");
    }
}

// A main library of `records` pieces: straights, curves and turnouts with wrapped descriptions,
// the key-999 record last.
std::string SyntheticLibrary(int records) {
    std::string text =
        "Synthetic\r\nb: 14\r\nc: 16.5\r\n> Gleise\r\n\r\n/ none\r\n\r\n3010,0,188.3,0\r\n\r\n";
    for (int i = 0; i < records; ++i) {
        const int key = 1000 + i;
        std::string description = "B16,Dp+,b,BL188.3,K30,360,Tp+,b,";
        if (i % 3 == 2)
            description += "NSkreuz,NAL94.15,EAK-15,437.5,EZTp-,c,L120,BDp-,b,E#L188.3,>#K30,360,>#";
        else
            description += "L" + std::to_string(i % 400) + ",BDp-,b,E#";
        text += std::to_string(key) + "\r\nG" + std::to_string(key) + ",Art " + std::to_string(key) +
                ",g.fwk," + "GBW"[i % 3] + "\r\n1,188.3,0,1,3001\r\nPiece " + std::to_string(key) + "\r\n";
        // Wrap as the writer does: continuation after 80 characters.
        for (std::size_t at = 0; at < description.size(); at += 80) {
            text += description.substr(at, 80);
            text += at + 80 < description.size() ? "_\r\n" : "\r\n";
        }
        text += i % 3 == 2 ? "3\r\n\r\n" : "2\r\n\r\n";
    }
    text += "999\r\nKopf,,,G\r\n0,0,0\r\nKopf\r\n#\r\n0\r\n";
    return text;
}

void BM_LoadSyntheticLibrary(benchmark::State& state) {
    ScopedTrackApp<> app;
    platform::MessageRecorder messages;
    ProvideGeneralFiles(app);
    app.WriteProgramFile("synthetic.trl", SyntheticLibrary(static_cast<int>(state.range(0))));
    app->AddInstalledSystem(1, "synthetic.trl", "Synthetic", 0);
    for (auto _ : state) {
        if (!app->LoadTrackLibrary())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(app->GetGleisList().GetSize());
    }
    if (messages.Count() != 0)
        state.SkipWithError(messages.Last().text.c_str());
    state.SetComplexityN(state.range(0));
    state.counters["definitions"] = app->GetGleisList().GetSize();
}
BENCHMARK(BM_LoadSyntheticLibrary)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The largest track system library in data/, with everything the planner loads beside it at
// start: general symbols, base plates, electrical and catenary parts.
void BM_LoadLargestShippedLibrary(benchmark::State& state) {
    const std::filesystem::path largest = bench::LargestShippedLibrary(kData);
    if (largest.empty()) {
        state.SkipWithError("no track system library in data/");
        return;
    }
    ScopedTrackApp<> app;
    platform::MessageRecorder messages;
    ProvideGeneralFiles(app);
    for (const char* name : {"digital.trl", "oberleitung.trl"})
        if (std::filesystem::exists(kData / name))
            std::filesystem::copy_file(kData / name, app.ProgramDir() / name);
    std::filesystem::copy_file(largest, app.ProgramDir() / largest.filename());
    app->AddInstalledSystem(1, largest.filename().string(), "Shipped", 0);
    for (auto _ : state) {
        if (!app->LoadTrackLibrary() || !LoadElectricLibrary(app.app()) || !LoadCatenaryLibrary(app.app()))
            state.SkipWithError("load failed");
        app->RebuildSymbolMaps();
        benchmark::DoNotOptimize(app->GetGleisList().GetSize());
    }
    if (messages.Count() != 0)
        state.SkipWithError(messages.Last().text.c_str());
    state.SetLabel(largest.filename().string());
    state.counters["definitions"] = app->GetGleisList().GetSize();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(largest));
}
BENCHMARK(BM_LoadLargestShippedLibrary)->Unit(benchmark::kMicrosecond);

} // namespace
