// Saving, loading and one undo checkpoint of generated plans of growing size: rows of joined
// straights and turnouts with labels. Each must grow linearly with the number of elements.

#include "platform/base/archive.h"
#include "platform/base/message_service.h"
#include "track/document/element_record.h"
#include "track/document/plan_preview.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/scoped_track_app.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <span>

namespace {

constexpr uint16_t kStraight = 1001;
constexpr uint16_t kTurnout = 1002;

class BenchPlan {
public:
    explicit BenchPlan(int elements) {
        CGleisList& list = m_app->GetGleisList();
        list.Add(std::make_unique<CGleisDef>(999, "Header", "", "", "G", 0.0f, 0.0f, 0.0f, "", "", 0, 0, 0, 0,
                                             -1));
        list.Add(std::make_unique<CGleisDef>(kStraight, "Gerade", "G100", "", "G", 1.0f, 100.0f, 0.0f,
                                             "Straight\n", "B28,Dp+,14,BL50,AL50,BDp-,14,E*", 2, 0, 0, 0,
                                             -1));
        list.Add(std::make_unique<CGleisDef>(kTurnout, "Weiche", "W15", "", "W", 1.0f, 100.0f, 0.0f,
                                             "Turnout\n", "PAL100,EZT15,100,E", 3, 0, 0, 0, -1));
        m_app->RebuildSymbolMaps();
        doc = std::make_unique<CTrackDoc>();
        CGleis* previous = nullptr;
        for (int i = 0; i < elements; ++i) {
            const int column = i % 100;
            const uint16_t key = column % 10 == 5 ? kTurnout : kStraight;
            CGleis* e = doc->AddElement(key, static_cast<float>(column) * 100.0f,
                                        static_cast<float>(i / 100) * 60.0f, 0.0f, 0, 9, 0);
            e->m_strText = "Piece";
            if (previous != nullptr && column != 0) {
                previous->m_arrEndLinks[1] = e;
                e->m_arrEndLinks[0] = previous;
            }
            previous = e;
        }
        view = std::make_unique<CPreviewOnlyView>();
        doc->SetTrackView(view.get());
    }

    std::vector<uint8_t> Save() {
        platform::ArchiveWriter ar;
        doc->Serialize(ar);
        return ar.TakeBytes();
    }

    ScopedTrackApp<CTrackDocApp> m_app;
    std::unique_ptr<CTrackDoc> doc;
    std::unique_ptr<CPreviewOnlyView> view;
};

void BM_SavePlan(benchmark::State& state) {
    BenchPlan plan(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> file = plan.Save();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetComplexityN(state.range(0));
}

void BM_LoadPlan(benchmark::State& state) {
    BenchPlan plan(static_cast<int>(state.range(0)));
    const std::vector<uint8_t> file = plan.Save();
    for (auto _ : state) {
        CTrackDoc doc;
        platform::ArchiveReader ar(std::span<const uint8_t>(file), &PlanClassRegistry());
        doc.Serialize(ar);
        benchmark::DoNotOptimize(doc.GetElementCount());
    }
    state.SetComplexityN(state.range(0));
}

void BM_UndoCheckpoint(benchmark::State& state) {
    BenchPlan plan(static_cast<int>(state.range(0)));
    for (auto _ : state)
        plan.doc->CheckPoint(13);
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_SavePlan)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadPlan)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UndoCheckpoint)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
