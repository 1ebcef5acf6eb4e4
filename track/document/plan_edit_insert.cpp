// Inserting pieces at the current end, joining and separating ends, stepping through ends.

#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/height_profile.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace plan_edit;

namespace {

// Places new pieces at the current end, joins and separates ends, and moves the current position
// through the plan. Current() is the shared state: it holds either a copy of an end record, with
// endSet true, or an element. Inserting between two joined pieces goes through ChooseMovingSide,
// which leaves the side to be moved marked, and the later steps work on those marks. Changes that
// form an undo step run inside a PlanEdit. This pointer holds the prompts installed by the
// innermost ScopedEditPrompts and is null when there are none.
CEditPrompts* g_prompts = nullptr;

float AngleBetween(float a, float b) {
    const float a1 = std::fabs(a - b);
    return std::min(a1, std::fabs(a1 - kTwoPi));
}

} // namespace

// Returns 1 to go on, 0 when the user cancels and -1 when the sides cannot be parted. After 1 the
// group of out.moving is still marked, and the caller must clear the marks when it is done.
int plan_edit::ChooseMovingSide(CTrackDoc& doc, CGleis* first, int firstSlot, CGleis* second, int secondSlot,
                                JointSides& out) {
    doc.MarkGroup(first, firstSlot);
    // The walk left out the joint itself, so reaching the second piece means that another route
    // connects the two sides. Neither could then move without the other.
    if (second->m_bMarked) {
        doc.ClearMarks();
        platform::ShowMessage(IDS_CONNECTED_ELSEWHERE, platform::MB_OK | platform::MB_ICONWARNING);
        return -1;
    }
    const int firstCount = doc.CountMarked();
    doc.ClearMarks();
    doc.MarkGroup(second, secondSlot);
    out = {second, secondSlot, first, firstSlot};
    auto swapSides = [&out] {
        std::swap(out.moving, out.fixed);
        std::swap(out.movingSlot, out.fixedSlot);
    };
    // The smaller group is offered first: with 3 pieces against 10, the 3 move. On a tie the
    // second side stays the moving one.
    if (firstCount < doc.CountMarked()) {
        doc.ClearMarks();
        doc.MarkGroup(first, firstSlot);
        swapSides();
    }
    doc.UpdateAllViews(4);
    const int answer =
        platform::ShowMessage(IDS_MOVE_WHICH_SIDE, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDNO) {
        doc.ClearMarks();
        // Marks the side that was fixed so far, so this has to come before the swap.
        doc.MarkGroup(out.fixed, out.fixedSlot);
        swapSides();
    }
    if (answer == platform::IDCANCEL || !doc.ConfirmMoveMarked()) {
        doc.ClearMarks();
        doc.UpdateAllViews(0);
        return 0;
    }
    return 1;
}

CEditPrompts* CurrentEditPrompts() {
    return g_prompts;
}

// Keeps the previous prompts, so nested scopes restore them in reverse order. The object passed in
// must outlive the scope.
ScopedEditPrompts::ScopedEditPrompts(CEditPrompts& prompts) : m_previous(g_prompts) {
    g_prompts = &prompts;
}

ScopedEditPrompts::~ScopedEditPrompts() {
    g_prompts = m_previous;
}

CVerbindPos* CTrackDoc::LookupEndPosition(POSITION element, int end) const {
    // End numbers start at 1 and are stored in a byte. Without the range test 257 would be
    // narrowed to 1 and find the wrong end.
    if (end < 0 || end > 255)
        return nullptr;
    return FindEndPosition(element, static_cast<uint8_t>(end));
}

void CTrackDoc::SetCurrentEnd(const CVerbindPos* end) {
    if (end == nullptr || end->m_pElement == nullptr) {
        Current().endSet = false;
        return;
    }
    Current().endSet = true;
    Current().element = nullptr;
    // The record is copied, so the current end stays readable when the plan's own records are made
    // afresh.
    Current().end = *end;
}

void CTrackDoc::SetCurrentEndToLastRecorded() {
    SetCurrentEnd(Current().lastRecordedEnd);
}

void CTrackDoc::TakeLastRecordedEndOf(CGleis* element) {
    Current().endSet = false;
    // The last recorded end counts only if it belongs to this element; otherwise the element
    // itself becomes current. Callers reset lastRecordedEnd before they recompute the ends, so
    // that no older record is taken.
    if (Current().lastRecordedEnd != nullptr && Current().lastRecordedEnd->m_pElement == element)
        SetCurrentEndToLastRecorded();
    else
        SetCurrentPos(element);
}

bool CTrackDoc::CycleCurrentEnd(bool backwards) {
    if (HasCurrentEnd()) {
        POSITION e = Current().end.m_pElement;
        const int n = EndCountOf(e->m_nKey);
        if (n < 1)
            return false;
        int k = Current().end.m_nEnd;
        // Wraps in both directions: with three ends, forward goes from 3 to 1 and backwards from 1
        // to 3.
        k = backwards ? (k <= 1 ? n : k - 1) : (k >= n ? 1 : k + 1);
        const CVerbindPos* next = LookupEndPosition(e, k);
        if (next == nullptr)
            return false;
        SetCurrentEnd(next);
        return true;
    }
    const auto& c = m_arrHitCandidates;
    if (c.empty())
        return false;
    const int count = static_cast<int>(c.size());
    // This start value is also the wrap-around. The loops leave out the last candidate in their
    // direction, so from there, or from an element not in the list, the choice falls on the
    // opposite end of the list.
    int chosen = backwards ? count - 1 : 0;
    if (!backwards) {
        for (int i = 0; i <= count - 2; ++i)
            if (c[static_cast<size_t>(i)]->m_pElement == Current().element) {
                chosen = i + 1;
                break;
            }
    } else {
        for (int i = count - 1; i >= 1; --i)
            if (c[static_cast<size_t>(i)]->m_pElement == Current().element) {
                chosen = i - 1;
                break;
            }
    }
    SetCurrentPos(c[static_cast<size_t>(chosen)]->m_pElement);
    return true;
}

float CTrackDoc::ConnectDistanceTolerance() const {
    // The clamp keeps the index within 0 to 19; a system number outside takes the tolerance of the
    // nearest one.
    return TheTrackDocApp().m_fTolLength[static_cast<size_t>(std::clamp(m_nGleisSystem, 0, 19))];
}

float CTrackDoc::ConnectAngleTolerance() const {
    return TheTrackDocApp().m_fTolAngle[static_cast<size_t>(std::clamp(m_nGleisSystem, 0, 19))];
}

void CTrackDoc::PropagateHeight(CGleis* from, int slot, int height) {
    // One rule for every joint (height_profile.h): a two-end neighbour takes the height at its
    // joined end, any other passes it on through its other ends unless it has a grade.
    ::PropagateHeight(*this, from, slot, height);
}

// Returns the redraw hint on success and -1 on refusal. A cancelled question gives 0, which is
// also a valid hint, so lastInserted tells them apart: it is null unless a piece went in.
int CTrackDoc::InsertElementAtCurrentEnd(uint16_t symbol, int variant, int layer, bool checkpoint) {
    // Without a step of its own and outside any edit, the caller finishes the edit.
    std::optional<PlanEdit> edit;
    if (checkpoint || PlanEdit::Running(*this) != nullptr)
        edit.emplace(*this, UndoAction::AddTrack);
    auto finish = [&](int hint) {
        if (!edit) {
            SetModifiedFlag();
            return hint;
        }
        edit->Changed();
        if (edit->Commit(hint))
            return hint;
        Current().lastInserted = nullptr; // the plan went back to its last step
        return -1;
    };
    Current().lastInserted = nullptr;
    const int ends = EndCountOf(symbol);
    auto takeEnds = [&](CGleis* e) {
        Current().lastRecordedEnd = nullptr;
        RecalcElementEnds(e);
        TakeLastRecordedEndOf(e);
    };

    if (!HasCurrentEnd()) {
        CGleis* e = AddElement(symbol, m_insertPoint[0], m_insertPoint[1], m_insertPoint[2], variant, layer,
                               kFlagItemNumber);
        if (e == nullptr)
            return -1; // the plan is full; the user was told
        takeEnds(e);
        Current().lastInserted = e;
        return finish(2);
    }

    CGleis* r = Current().end.m_pElement;
    const int c = Current().end.m_nEnd - 1;
    const bool joined = LinkAt(r, c) != nullptr;
    // The attached end is the new piece's slot `variant`: a slot it does not have is refused.
    if (variant < 0 || variant >= ends)
        return -1;
    // A piece put into a joint needs one end for each side, so only pieces with two ends fit.
    if (joined && ends != 2)
        return -1;

    if (!joined) {
        CGleis* e = AddElement(symbol, Current().end.m_x, Current().end.m_y, Current().end.m_angle, variant,
                               layer, static_cast<uint16_t>(r->m_wFlags & kInheritedFlags));
        if (e == nullptr)
            return -1;
        e->m_colour = r->m_colour;
        const int h = r->EndHeight(*this, c);
        e->m_nHeight0 = h;
        e->m_nHeight1 = ends == 2 ? h : 0;
        Join(r, c, e, variant);
        // The single end of such a piece is now joined and offers nothing to continue from, so the
        // piece becomes current instead of an end.
        if (ends == 1) {
            RecalcElementEnds(e);
            SetCurrentPos(e);
        } else {
            takeEnds(e);
        }
        Current().lastInserted = e;
        return finish(m_bElectricTest ? 0 : 2);
    }

    // Between two joined pieces: the smaller side moves on by the new piece's length.
    CGleis* s = LinkAt(r, c);
    const int e2 = s->GetEndIndexTo(r);
    JointSides sides;
    const int chosen = ChooseMovingSide(*this, r, c, s, e2, sides);
    if (chosen <= 0)
        return chosen;
    CGleis* moving = sides.moving;
    const int movingSlot = sides.movingSlot;
    CGleis* fixed = sides.fixed;
    const int fixedSlot = sides.fixedSlot;
    const CVerbindPos* f = LookupEndPosition(fixed, fixedSlot + 1);
    const CVerbindPos* m = LookupEndPosition(moving, movingSlot + 1);
    if (f == nullptr || m == nullptr) {
        ClearMarks();
        return -1;
    }
    // Copies, because the records are recomputed below while the alignment still needs the moving
    // end as it was before the move.
    const CVerbindPos fixedEnd = *f;
    const CVerbindPos movingEnd = *m;
    CGleis* e = AddElement(symbol, fixedEnd.m_x, fixedEnd.m_y, fixedEnd.m_angle, variant, fixed->m_nLayer,
                           static_cast<uint16_t>(fixed->m_wFlags & kInheritedFlags));
    if (e == nullptr) {
        ClearMarks();
        return -1;
    }
    if (edit)
        edit->Changed();
    e->m_colour = fixed->m_colour;
    const int h = moving->EndHeight(*this, movingSlot);
    e->m_nHeight0 = h;
    e->m_nHeight1 = h;
    RecalcElementEnds(e);
    // The end opposite the attached slot: variant 0 uses end 1, so the far end is 2; variant 1
    // uses end 2, so it is 1.
    const CVerbindPos* w = LookupEndPosition(e, 2 - variant);
    if (w == nullptr) {
        // No far end recorded: nothing can be joined there, so the plan goes back as it was (the
        // edit, when there is one, puts it back).
        if (!edit) {
            RemoveElement(e);
            ClearMarks();
        }
        return -1;
    }
    const CVerbindPos far = *w;
    Join(fixed, fixedSlot, e, variant);
    Join(e, far.m_nEnd - 1, moving, movingSlot);
    AlignElementsToEnd(movingEnd.m_x, movingEnd.m_y, NormWinkel(movingEnd.m_angle - kPi), &far, false);
    // Must run while the moved side is still marked, since a wire counts as held only when both
    // its anchors are marked.
    DeleteLooseWires();
    RecalcMarkedEnds();
    SetCircuitsDirty();
    Current().endSet = false;
    SetCurrentEnd(LookupEndPosition(e, far.m_nEnd));
    Current().lastInserted = e;
    ClearMarks();
    if (edit)
        edit->SetAction(UndoAction::InsertTrack);
    return finish(0);
}

// Takes the first record within both tolerances, not the nearest one. With testOnly nothing is
// joined, ends that are already joined are considered too, and the angles are compared without the
// half turn applied when joining.
bool CTrackDoc::ConnectEnd(const CVerbindPos* end, bool testOnly) {
    if (end == nullptr || end->m_pElement == nullptr || end->m_nEnd == 0)
        return false;
    CGleis* p = end->m_pElement;
    const int b = end->m_nEnd - 1;
    const float td = ConnectDistanceTolerance();
    const float ta = ConnectAngleTolerance();
    for (const auto& [key, record] : EndPositions()) {
        const CVerbindPos& r = *record;
        if (r.m_pElement == p || r.m_nEnd == 0 || r.m_pElement == nullptr)
            continue;
        CGleis* q = r.m_pElement;
        const int c = r.m_nEnd - 1;
        const float d = std::hypot(r.m_x - end->m_x, r.m_y - end->m_y);
        if (!testOnly) {
            if (LinkAt(q, c) != nullptr)
                continue;
            const float a = AngleBetween(NormWinkel(r.m_angle + kPi), end->m_angle);
            if (a <= ta && d <= td) {
                Join(q, c, p, b);
                // The height runs from the piece found in the plan across the new joint into the
                // piece that was given.
                PropagateHeight(q, c, q->EndHeight(*this, c));
                UpdateAllViews(4);
                return true;
            }
        } else {
            const float a = std::fabs(NormWinkel(NormWinkel(r.m_angle) - end->m_angle));
            if (a <= ta && d <= td)
                return true;
        }
    }
    return false;
}

void CTrackDoc::ToggleConnectionAtCurrentEnd() {
    if (!HasCurrentEnd())
        return Beep();
    PlanEdit edit(*this, UndoAction::LinkDisconnect);
    if (IsEndFree(&Current().end)) {
        if (!ConnectEnd(&Current().end, false))
            return Beep();
        edit.Changed();
        edit.Commit(4);
        return;
    }
    CGleis* r = Current().end.m_pElement;
    const int c = Current().end.m_nEnd - 1;
    CGleis* s = LinkAt(r, c);
    if (s == nullptr)
        return; // an open end on a hidden layer: neither free nor joined
    // The slot on the other side has to be found while the link still exists; afterwards nothing
    // would lead to it.
    const int back = s->GetEndJoinedTo(r, c);
    // Clears the low three bits of the end's attribute when its link goes and keeps the upper
    // five. The attributes are indexed for the first four slots only.
    if (c < 4)
        r->m_endAttr[static_cast<size_t>(c)] &= 0xF8;
    SetLink(r, c, nullptr);
    if (back >= 0) {
        if (back < 4)
            s->m_endAttr[static_cast<size_t>(back)] &= 0xF8;
        SetLink(s, back, nullptr);
    }
    edit.Changed();
    edit.Commit(4);
}
