// Automatic track connection on the largest shipped library: gaps of growing difficulty, from
// one straight piece to a half circle with a lateral offset. Reported per gap: the search time to
// the first chain found (or to the end of the search), the steps taken and the longest stretch
// between two looks at waiting input, which bounds how long a click may wait.

#include "platform/base/message_service.h"
#include "track/library/auto_connect.h"
#include "track/library/geometry.h"
#include "track/library/scoped_track_app.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <vector>

namespace {

struct Gap {
    const char* name;
    std::vector<std::pair<int, int>> pieces; // key, variant laid from A to make B
    float lateral;                           // extra sideways offset of B (mm)
};

const Gap kGaps[] = {
    {"one straight", {{24188, 0}}, 0},
    {"curve and straight", {{24188, 0}, {24130, 1}, {24188, 0}}, 0},
    {"quarter circle", {{24130, 1}, {24130, 1}, {24130, 1}}, 0},
    {"S offset", {{24130, 1}, {24188, 0}, {24130, 0}}, 0},
    {"half circle", {{24130, 1}, {24130, 1}, {24130, 1}, {24130, 1}, {24130, 1}, {24130, 1}}, 0},
    {"half circle, widened",
     {{24130, 1}, {24130, 1}, {24130, 1}, {24188, 0}, {24130, 1}, {24130, 1}, {24130, 1}},
     0},
    {"straight, 40 mm sideways", {{24188, 0}}, 40},
};

class Library {
public:
    Library() {
        for (const char* name : {"mae_h024.trl", "general.trl", "basispl.trl"})
            std::filesystem::copy_file(std::filesystem::path(BRAMBEL_DATA_DIR) / name,
                                       app.ProgramDir() / name);
        app->AddInstalledSystem(48, "mae_h024.trl", "H0", 0);
        app->m_nSystem = 0;
        app->LoadTrackLibrary();
    }
    const CGleisVerbindRecord* Find(int key, int variant) {
        for (const auto& r : app->GetGleisList().m_arrGleisVerbind)
            if (r.nKey == key && r.nVariant == variant)
                return &r;
        return nullptr;
    }
    platform::MessageRecorder quiet;
    ScopedTrackApp<> app;
};

void BM_AutoConnect(benchmark::State& state) {
    static Library library;
    const Gap& gap = kGaps[state.range(0)];
    float x = 0, y = 0, a = 0;
    for (const auto& [key, variant] : gap.pieces)
        if (const CGleisVerbindRecord* r = library.Find(key, variant))
            CAutoConnectSearch::StepForward(*r, x, y, a);
    PolarStep(&x, &y, a + kPi / 2, gap.lateral);
    const AutoConnectEnd b{x, y, NormWinkel(a + kPi)};

    using Clock = std::chrono::steady_clock;
    double longestGapMs = 0;
    long steps = 0;
    int found = 0;
    for (auto _ : state) {
        Clock::time_point last = Clock::now();
        AutoConnectParams p;
        p.distanceTolerance = 2.0f;
        p.angleTolerance = 0.0175f;
        p.minSystemRadius = library.app->GetLibParam('r');
        p.cancelRequested = [&] {
            const Clock::time_point now = Clock::now();
            longestGapMs =
                std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            return false;
        };
        CAutoConnectSearch search(library.app->GetGleisList().m_arrGleisVerbind, p, AutoConnectEnd{0, 0, 0},
                                  b);
        found =
            search.Run() == CAutoConnectSearch::Result::Found ? static_cast<int>(search.Chain().size()) : 0;
        steps = search.Steps();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(gap.name);
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["pieces"] = found;
    state.counters["max_ms_between_looks"] = longestGapMs;
}
BENCHMARK(BM_AutoConnect)
    ->DenseRange(0, static_cast<int>(std::size(kGaps)) - 1)
    ->Unit(benchmark::kMillisecond);

} // namespace
