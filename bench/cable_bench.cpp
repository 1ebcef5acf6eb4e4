// Recalculating every cable of a large plan: 1,000 cables between 1,000 devices among 8,000
// pieces of track, 10,000 elements in all. With the terminal list built afresh and every cable
// routed anew (Extras/Recalculate all cables), and the check after an edit that finds all
// cables still fitting.

#include "bench/bench_support.h"
#include "track/document/cable_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/scoped_track_app.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint16_t kStraight = 1001;
constexpr uint16_t kDevice = 1201;
constexpr int kCables = 1000;
constexpr int kPieces = 8000;

class CablePlan {
public:
    CablePlan() {
        CGleisList& list = m_app->GetGleisList();
        bench::AddHeaderAndStraight(list, kStraight);
        // Two terminals a side: out to the right, in from the left.
        list.Add(std::make_unique<CGleisDef>(kDevice, "Geraet", "D", "", "S", 1.0f, 0.0f, 0.0f, "Device\n",
                                             "T-90,0,X1,1,0,0,,Out,T180,0,X2,1,0,0,,In,", 0, 0, 0, 0, -1));
        m_app->RebuildSymbolMaps();
        doc.OnNewDocument();
        doc.m_nAreaLimit = 8'000'000;
        for (int i = 0; i < kPieces; ++i)
            doc.AddElement(kStraight, static_cast<float>(i % 100) * 100.0f,
                           static_cast<float>(i / 100) * 60.0f, 0.0f, 0, 9, 0);
        std::vector<CGleis*> devices;
        for (int i = 0; i < kCables; ++i)
            devices.push_back(doc.AddElement(kDevice, static_cast<float>(i % 40) * 250.0f,
                                             6000.0f + static_cast<float>(i / 40) * 180.0f, 0.0f, 0, 9, 0));
        doc.RecalcAllEnds();
        doc.GetCableTerminals()->Rebuild(doc);
        for (int i = 0; i < kCables; ++i) {
            const TerminalRef to{devices[static_cast<size_t>((i + 41) % kCables)], 2};
            doc.AddCable({devices[static_cast<size_t>(i)], 1}, &to);
        }
    }
    ScopedTrackApp<CTrackDocApp> m_app;
    CTrackDoc doc;
};

void BM_RecalculateAllCables(benchmark::State& state) {
    CablePlan plan;
    if (plan.doc.GetElementCount() != kPieces + 2 * kCables)
        state.SkipWithError("the plan was not built");
    for (auto _ : state)
        benchmark::DoNotOptimize(plan.doc.RecalculateCables(true, true));
}
BENCHMARK(BM_RecalculateAllCables)->Unit(benchmark::kMillisecond);

void BM_CheckFittingCables(benchmark::State& state) {
    CablePlan plan;
    for (auto _ : state)
        if (plan.doc.RecalculateCables(true, false) != 0)
            state.SkipWithError("a fitting cable was routed");
}
BENCHMARK(BM_CheckFittingCables)->Unit(benchmark::kMillisecond);

} // namespace
