// Search of the radius connection between two parallel ends 1500 mm apart along and a growing
// offset sideways, heading the same way: radii from the limit down in 10 mm steps, each an
// S-shape solve, until one reaches the target, then the solve the dialog shows. Reported: the
// time of one Search and the radius found.

#include "track/document/radius_connection.h"

#include <benchmark/benchmark.h>
#include <numbers>

namespace {

void BM_RadiusSearch(benchmark::State& state) {
    const CVerbindPos from(0.0f, 0.0f, 0.0f, 2, nullptr);
    const CVerbindPos to(1500.0f, static_cast<float>(state.range(0)), std::numbers::pi_v<float>, 1, nullptr);
    double radius = 0.0;
    for (auto _ : state) {
        const RadiusGeometry g = MakeRadiusGeometry(from, to, 200.0);
        SShapeValues v;
        v.sameRadius = true;
        if (SearchRadiusConnection(g, v)) {
            v.angle1 = v.straight = kSoughtValue;
            SolveRadiusConnection(g, v);
        }
        radius = v.radius1; // read after the loop, so the search is not left out
        benchmark::ClobberMemory();
    }
    state.counters["radius_mm"] = radius;
}

} // namespace

BENCHMARK(BM_RadiusSearch)->Arg(50)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
