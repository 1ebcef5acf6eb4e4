// Mirroring marked pieces and converting a plan between track systems.
#include "bench/shipped_plan.h"
#include "platform/base/message_service.h"

#include <benchmark/benchmark.h>
#include <string>

static void BM_MirrorMarked(benchmark::State& state) {
    bench::ShippedH0Plan plan(static_cast<int>(state.range(0)));
    platform::MessageRecorder messages;
    const CVerbindPos axis(0.0f, 0.0f, 0.0f, 0, nullptr);
    for (auto _ : state) {
        for (const auto& e : plan.doc->Elements())
            plan.doc->MarkElement(e.get(), true);
        plan.doc->MirrorMarked(&axis);
        benchmark::DoNotOptimize(plan.doc->GetElementCount());
    }
}
BENCHMARK(BM_MirrorMarked)->Arg(1000)->Unit(benchmark::kMillisecond);

static void BM_ConvertElements(benchmark::State& state) {
    bench::ShippedH0Plan plan(static_cast<int>(state.range(0)));
    std::string list;
    int direction = 1;
    for (auto _ : state) {
        // Back and forth between the two brands, so every round converts the whole plan.
        benchmark::DoNotOptimize(plan.doc->ConvertElements(true, 1, direction, list));
        direction = 1 - direction;
    }
}
BENCHMARK(BM_ConvertElements)->Arg(10000)->Unit(benchmark::kMillisecond);
