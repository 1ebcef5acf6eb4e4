// The terrain grid of a 10 m x 5 m plan at detail 2 (1,005 x 505 points): tracks across it at
// several heights, a road and a wall burnt in, then the fill; and a million height probes.

#include "raumblick/scene/terrain_grid.h"

#include <benchmark/benchmark.h>

namespace {

using raumblick::GridSetup;
using raumblick::TerrainGrid;

// Begin drops its arguments and Step answers true at every call, so the timing holds the fill
// without any progress display.
class QuietProgress final : public raumblick::GridProgress {
public:
    void Begin(int, const std::string&) override {}
    bool Step() override { return true; }
};

// Returns the grid marked but not yet filled; both benchmarks start from it and call CalcGelaende
// themselves.
TerrainGrid MarkedPlan() {
    GridSetup s;
    s.planWidth = 10000;
    s.planDepth = 5000;
    s.sizeFactor = 1.0f;
    s.detail = 2;
    s.roughness = 300;
    TerrainGrid g(s);
    g.SetWidthCode(0);
    // The end of a track is shifted by 0, 300 or 600 in turn: i = 4 runs from y 1800 to 2100 at
    // height 40.
    for (int i = 0; i < 12; ++i) {
        const int y = 200 + i * 400;
        g.MarkLinie(0, y, 10000, y + (i % 3) * 300, static_cast<float>(i * 10), 40, raumblick::kCellFixed);
    }
    for (int i = 0; i < 6; ++i)
        g.MarkLinie(800 + i * 1600, 0, 1200 + i * 1600, 5000, 20, 0, raumblick::kCellFixed);
    g.MarkLinie(0, 2500, 10000, 2600, 60, 0, raumblick::kCellSurface);
    g.MarkLinie(5000, 0, 5000, 1800, raumblick::kUnknownHeight, 0, raumblick::kCellBarrier);
    return g;
}

void BM_CalcGelaende(benchmark::State& state) {
    // Marked once and kept const: each pass fills its own copy, taken while the clock stands, so
    // no pass meets a grid that is already filled.
    const TerrainGrid marked = MarkedPlan();
    QuietProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        TerrainGrid g = marked;
        state.ResumeTiming();
        benchmark::DoNotOptimize(g.CalcGelaende(progress));
        g.OrientDreiecke();
    }
    state.counters["points"] = static_cast<double>(marked.Columns()) * marked.Rows();
}
BENCHMARK(BM_CalcGelaende)->Unit(benchmark::kMillisecond);

void BM_MillionHeightProbes(benchmark::State& state) {
    TerrainGrid g = MarkedPlan();
    QuietProgress progress;
    g.CalcGelaende(progress);
    g.OrientDreiecke();
    for (auto _ : state) {
        // The same seed in every pass gives the same million points, so passes are comparable.
        uint32_t r = 12345;
        float sum = 0;
        for (int i = 0; i < 1'000'000; ++i) {
            r = r * 1664525u + 1013904223u;
            // x runs from -200 to 10199 and y from -200 to 5199, so some probes fall outside the
            // plan. y takes the higher bits of r, since the low bits of such a generator repeat
            // after a short period.
            const float x = static_cast<float>(r % 10400) - 200.0f;
            const float y = static_cast<float>((r >> 12) % 5400) - 200.0f;
            sum += g.GetHoehe(x, y);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MillionHeightProbes)->Unit(benchmark::kMillisecond);

} // namespace
