// The editing commands on long runs of joined pieces: a piece inserted between two joined pieces
// (one side of n pieces moves along), deleting n marked elements of a plan of 2n, and copying n
// joined pieces and pasting them joined at a free end. Each command includes its undo checkpoint.
// Each must grow linearly with n.

#include "bench/bench_support.h"
#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/scoped_track_app.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr uint16_t kStraight = 1001;

class AlwaysContinue : public CEditPrompts {
public:
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return kPasteContinue; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
};

class BenchPlan {
public:
    BenchPlan() {
        CGleisList& list = m_app->GetGleisList();
        bench::AddHeaderAndStraight(list, kStraight);
        m_app->RebuildSymbolMaps();
        m_app->m_fTolLength.fill(5.0f);
        m_app->m_fTolAngle.fill(0.1f);
    }
    // A new plan with a straight line of n joined pieces built by the insert command; the current
    // end is the line's far end.
    std::unique_ptr<CTrackDoc> Line(int n) {
        auto doc = std::make_unique<CTrackDoc>();
        doc->OnNewDocument();
        // The lines run far beyond the planning square: it is widened so that no edit step asks
        // about pieces outside it.
        doc->m_nAreaLimit = 8'000'000;
        for (int i = 0; i < n; ++i)
            doc->InsertElementAtCurrentEnd(kStraight, 0, 9, false);
        doc->CheckPoint(UndoAction::AddTrack);
        return doc;
    }
    CTrackDocApp& app() { return m_app.app(); }

private:
    ScopedTrackApp<CTrackDocApp> m_app;
};

// Insert between: a line of 2n pieces, the piece goes in at the middle; the side of n pieces moves.
void BM_InsertBetween(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchPlan plan;
    platform::MessageRecorder answers; // message 52: the default, Yes
    auto doc = plan.Line(2 * n);
    auto it = doc->Elements().begin();
    std::advance(it, n - 1);
    CGleis* joint = it->get();
    for (auto _ : state) {
        doc->SetCurrentEnd(doc->LookupEndPosition(joint, 2));
        if (doc->InsertElementAtCurrentEnd(kStraight, 0, 9, true) != 0)
            state.SkipWithError("insert between failed");
        joint = doc->GetLastInserted();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_InsertBetween)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// Delete: every other element of a plan of 2n marked, then the Delete command.
void BM_DeleteMarked(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchPlan plan;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = plan.Line(2 * n);
        bool mark = false;
        for (const auto& e : doc->Elements())
            e->m_bMarked = (mark = !mark);
        doc->CountMarked();
        state.ResumeTiming();
        doc->DeleteSelected(true);
        state.PauseTiming();
        if (doc->GetElementCount() != n)
            state.SkipWithError("delete left the wrong count");
        doc.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_DeleteMarked)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// Copy n joined pieces and paste them joined at the line's free end.
void BM_CopyAndJoinedPaste(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchPlan plan;
    AlwaysContinue prompts;
    ScopedEditPrompts scoped(prompts);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = plan.Line(n);
        const CVerbindPos end = *doc->GetCurrentEnd();
        for (const auto& e : doc->Elements())
            e->m_bMarked = true;
        doc->CountMarked();
        state.ResumeTiming();
        doc->OnEditCopy();
        doc->ClearMarks();
        doc->SetCurrentEnd(&end);
        if (!doc->Paste(false, 0))
            state.SkipWithError("paste failed");
        state.PauseTiming();
        if (doc->GetElementCount() != 2 * n)
            state.SkipWithError("paste left the wrong count");
        doc.reset();
        plan.app().ClearClipboardList();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_CopyAndJoinedPaste)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// Half of a full plan (65,535 pieces in rows of 100 joined pieces, every other row outside the
// planning area) deleted: "what" 0 marks the outside rows and runs the Delete command with its
// undo checkpoint, 1 is the planning-area check that removes what lies outside (the check, then
// the removal, as the view runs them after message 38).
void BM_DeleteHalfOfFullPlan(benchmark::State& state) {
    const bool outside = state.range(0) != 0;
    const int n = CTrackDoc::kMaxElements;
    BenchPlan plan;
    platform::MessageRecorder answers;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CTrackDoc>();
        doc->OnNewDocument();
        const float half = static_cast<float>(doc->GetAreaLimit() / 2);
        CGleis* previous = nullptr;
        for (int i = 0; i < n; ++i) {
            const int column = i % 100;
            const int row = i / 100;
            const float x =
                static_cast<float>(column) * 100.0f - 5000.0f + (row % 2 == 1 ? half + 10000.0f : 0.0f);
            CGleis* e = doc->AddElement(kStraight, x, static_cast<float>(row % 400) * 60.0f - 12000.0f, 0.0f,
                                        0, 9, 0);
            e->m_bMarked = row % 2 == 1;
            if (previous != nullptr && column != 0) {
                previous->m_arrEndLinks[1] = e;
                e->m_arrEndLinks[0] = previous;
            }
            previous = e;
        }
        doc->RecalcAllEnds();
        doc->CountMarked();
        doc->CheckPoint(UndoAction::AddTrack);
        state.ResumeTiming();
        if (outside) {
            if (doc->DeleteElementsOutsideArea(false))
                doc->DeleteElementsOutsideArea(true);
        } else {
            doc->DeleteSelected(true);
        }
        state.PauseTiming();
        const int left = doc->GetElementCount();
        if (left < n / 2 - 100 || left > n / 2 + 100)
            state.SkipWithError("the delete left the wrong count");
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["elements"] = n;
}
// The baseline: the nearest shown end found by a walk over every end record, as the hit test
// did before it had its grid.
const CVerbindPos* WalkEnds(CTrackDoc& doc, float x, float y, int maxDist) {
    const CVerbindPos* result = nullptr;
    float best = static_cast<float>(maxDist);
    for (const auto& [key, rec] : doc.EndPositions()) {
        CGleis* e = rec->m_pElement;
        if (e == nullptr || !doc.IsLayerShown(e->m_nLayer))
            continue;
        CGleisDef* def = nullptr;
        const float d = std::hypot(x - rec->m_x, y - rec->m_y);
        if (doc.IsShownByFilter(e, &def) && d < best) {
            best = d;
            result = rec.get();
        }
    }
    return result;
}

// One hit test of ends (the pick radius, as a click or a hover asks) in a plan of n pieces in
// rows of 100, through the grid ("walk" 0) and by the walk over every record ("walk" 1).
void BM_HitTestEnd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchPlan plan;
    CTrackDoc doc;
    doc.OnNewDocument();
    for (int i = 0; i < n; ++i)
        doc.AddElement(kStraight, static_cast<float>(i % 100) * 100.0f - 5000.0f,
                       static_cast<float>(i / 100) * 60.0f - 20000.0f, 0.0f, 0, 9, 0);
    doc.RecalcAllEnds();
    const int pick = plan.app().m_nPickRadius;
    const bool walk = state.range(1) != 0;
    int64_t step = 0;
    size_t hits = 0;
    for (auto _ : state) {
        const float x = static_cast<float>((step * 7919) % 10000) - 5000.0f;
        const float y = static_cast<float>((step * 104729) % (n / 100 * 60 + 1)) - 20000.0f;
        ++step;
        hits += (walk ? WalkEnds(doc, x, y, pick) : doc.HitTestEnd(x, y, false, pick)) != nullptr ? 1 : 0;
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(step);
    state.SetComplexityN(n);
}
BENCHMARK(BM_HitTestEnd)
    ->ArgsProduct({{1000, 10000, CTrackDoc::kMaxElements}, {0, 1}})
    ->ArgNames({"elements", "walk"})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_DeleteHalfOfFullPlan)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("outside_area")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
