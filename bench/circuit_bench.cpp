// The electric test's rebuild after a change: the terminal list and every circuit of a plan of
// 10,000 elements: runs of track fed by 1,000 sources through 1,000 cables. Release build on the
// 15-core development machine: 0.2 ms for 1,000 elements, 7.9 ms for 10,000 (the limit is 50 ms).

#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/scoped_track_app.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr uint16_t kTrack = 1001, kFeed = 1002, kSource = 1003;

struct CircuitPlan {
    explicit CircuitPlan(int cables) {
        Add(999, "", 0);
        Add(kTrack, "B16,B,L50,AL50,E", 2);
        Add(kFeed, "B16,B,X1,100,0,1,,Feed,L50,AL50,E", 2);
        Add(kSource, "X1,0,1,0,,Out,X2,0,2,0,,Ground,", 0);
        app->RebuildSymbolMaps();
        doc = std::make_unique<CTrackDoc>();
        // Per source: a run of eight pieces, the first one fed, and the cable to it.
        for (int r = 0; r < cables; ++r) {
            const float y = static_cast<float>(r) * 50.0f;
            CGleis* previous = nullptr;
            CGleis* feed = nullptr;
            for (int i = 0; i < 8; ++i) {
                CGleis* piece = doc->AddElement(i == 0 ? kFeed : kTrack, 100.0f * i, y, 0.0f, 0, 0, 0);
                if (previous != nullptr) {
                    previous->m_arrEndLinks[1] = piece;
                    piece->m_arrEndLinks[0] = previous;
                }
                feed = feed != nullptr ? feed : piece;
                previous = piece;
            }
            CGleis* source = doc->AddElement(kSource, -100.0f, y, 0.0f, 0, 0, 0);
            CGleis* cable = doc->AddElement(999, 0, 0, 0.0f, 0, 0, 0);
            cable->m_strText = "NS0,NT0,10.0,#";
            cable->m_pAnchor1 = source;
            cable->m_nHeight0 = 1;
            cable->m_pAnchor2 = feed;
            cable->m_nHeight1 = 1;
        }
        doc->RecalcAllEnds();
        doc->m_bElectricTest = true;
    }
    void Add(uint16_t key, const std::string& description, int ends) {
        auto def = std::make_unique<CGleisDef>(key, "D", "", "", "G", 1, 100, 0.0f, "D\n", description, ends,
                                               0, 0, 0, -1);
        app->m_mapKeyToDef[key] = app->GetGleisList().Add(std::move(def));
    }
    ScopedTrackApp<CTrackDocApp> app;
    std::unique_ptr<CTrackDoc> doc;
};

void BM_CircuitRebuild(benchmark::State& state) {
    CircuitPlan plan(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        plan.doc->SetCircuitsDirty();
        plan.doc->RefreshCircuits();
        benchmark::DoNotOptimize(plan.doc->Circuits().Terminals().data());
    }
    state.counters["elements"] = plan.doc->GetElementCount();
    state.counters["circuits"] = static_cast<double>(plan.doc->Circuits().CircuitTable().size());
}
BENCHMARK(BM_CircuitRebuild)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
