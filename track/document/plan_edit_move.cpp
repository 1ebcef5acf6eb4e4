// Moving, rotating and aligning elements, the z-position, item numbers and the parts count.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/color_class.h"
#include "track/library/description_builder.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

using namespace plan_edit;

// Moves, turns, reorders, numbers and counts the elements of a plan. An edit typically opens a
// PlanEdit with its undo action, changes the elements, reports the change and commits. Whatever
// alters a position or angle must also empty the bounds and have the ends recorded again, since
// both are derived from the placement. Dialogs may move the plan while open, so placements are
// captured before them and put back before the final values are applied. A move along the
// alignment runs in two halves: StartMoveAlongAlignment opens the joint and starts a mouse move,
// and OfferFlexConnection later finishes it from the state kept in m_alignMove.
plan_edit::ElementPlacements::ElementPlacements(const CTrackDoc& doc, bool all) {
    for (const auto& e : doc.Elements())
        if (all || e->m_bMarked)
            m_items.push_back({e.get(), e->m_x, e->m_y, e->m_angle});
}

// Writes the stored placements back through raw element pointers, so no captured element may have
// been removed in between. With onlyMoved, an element whose three values are exactly equal to the
// stored ones is skipped and keeps its bounds and end records.
void plan_edit::ElementPlacements::Restore(CTrackDoc& doc, bool onlyMoved) const {
    for (const Item& i : m_items) {
        if (onlyMoved && i.element->m_x == i.x && i.element->m_y == i.y && i.element->m_angle == i.angle)
            continue;
        i.element->m_x = i.x, i.element->m_y = i.y, i.element->m_angle = i.angle;
        i.element->m_rcBounds = platform::Rect{}; // measured again when needed
        doc.RecalcElementEnds(i.element);
    }
}

namespace {

// Returns a slot counted from 0, or -1 when nothing is joined. End numbers are one higher, so slot
// 0 is end 1.
int FirstJoinedSlot(const CGleis& e) {
    for (size_t i = 0; i < e.m_arrEndLinks.size(); ++i)
        if (e.m_arrEndLinks[i] != nullptr)
            return static_cast<int>(i);
    return -1;
}

// The positions of the marked (or all) elements and the current-end record, put back exactly.
class PlacementSnapshot {
public:
    PlacementSnapshot(CTrackDoc& doc, bool all) : m_places(doc, all), m_end(*doc.GetCurrentEnd()) {}
    // The current-end record is written last, so it ends up as captured whatever recalculating the
    // ends did to it.
    void Restore(CTrackDoc& doc) const {
        m_places.Restore(doc, false);
        *doc.GetCurrentEnd() = m_end;
    }

private:
    ElementPlacements m_places;
    CVerbindPos m_end;
};

} // namespace

namespace {
// Shared by all documents and empty until SetEditBeep is called. Beep counts the call even when no
// function is set.
std::function<void()> g_beep;
}

void CTrackDoc::Beep() {
    ++m_nBeeps;
    if (g_beep)
        g_beep();
}

void SetEditBeep(std::function<void()> beep) {
    g_beep = std::move(beep);
}

// Turns the plan about the centre of its extents and then shifts it. The centre is computed before
// the first element moves, so all of them turn about the same point. With a turn of 90, h is
// -pi/2, c is 0 and s is -1: a point 10 to the right of the centre ends at cx + dx, cy + dy + 10,
// and its angle grows by 90 degrees. Plates and elements without a definition stay where they are.
void CTrackDoc::MoveTrackPlan(float dx, float dy, float angleDeg) {
    const std::array<int, 4>& extents = PlanExtents();
    const float cx = static_cast<float>(extents[0] + extents[1]) / 2.0f;
    const float cy = static_cast<float>(extents[2] + extents[3]) / 2.0f;
    // Whole turns are no turn: a float 2 pi would move and turn everything by a little.
    const float turn = std::fmod(angleDeg, 360.0f);
    const float h = -turn * kDegToRad;
    const float c = std::cos(h), s = std::sin(h);
    auto move = [&](float& x, float& y, float& angle) {
        if (turn == 0.0f) {
            x += dx;
            y += dy;
            return;
        }
        const float u = x - cx, v = y - cy;
        x = u * c + v * s + cx + dx;
        y = cy + dy - u * s + v * c;
        angle = NormWinkel(angle - h);
    };
    for (auto& e : m_elements) {
        const CGleisDef* def = FindDef(e->m_nKey);
        if (def == nullptr || def->m_strDesignation == "Platte")
            continue;
        move(e->m_x, e->m_y, e->m_angle);
        e->m_rcBounds = platform::Rect{}; // measured again when needed
        RecalcElementEnds(e.get());
        SetModifiedFlag();
    }
    // The current end holds coordinates of its own, so it has to go through the same
    // transformation as the elements.
    if (HasCurrentEnd())
        move(Current().end.m_x, Current().end.m_y, Current().end.m_angle);
    UpdateAllViews(0);
}

bool CTrackDoc::OnMoveTrackPlan() {
    MoveValues values;
    // Taken before the dialog, which receives the document and may move it as a preview. Both OK
    // and Cancel put the plan back first, so a preview is not added to the final values.
    const PlacementSnapshot before(*this, true);
    const bool modified = IsModified();
    CEditPrompts* prompts = CurrentEditPrompts();
    const bool ok = prompts != nullptr && prompts->RunMovePlanDialog(*this, values);
    platform::UseCNumericLocale();
    before.Restore(*this);
    // MoveTrackPlan sets the modified flag, so without this a cancelled preview would leave the
    // plan marked as changed.
    SetModifiedFlag(modified);
    if (!ok)
        return false;
    PlanEdit edit(*this, UndoAction::ScrollTrackPlan);
    MoveTrackPlan(values.dx, values.dy, values.angleDeg);
    edit.Changed();
    return edit.Commit(0);
}

// Moves the marked elements, or all of them, as one rigid body so that the pose x0, y0, angle0
// lands on the target, which must not be null. From 0/0 at angle 0 to a target at 100/50 and angle
// pi/2, c is 0 and s is -1, so an element at 10/0 goes to 100/60 and turns by pi/2. End records
// are not updated here: the caller does that afterwards, as MoveGroup does with RecalcMarkedEnds.
void CTrackDoc::AlignElementsToEnd(float x0, float y0, float angle0, const CVerbindPos* target, bool all) {
    const float d = NormWinkel(angle0 - target->m_angle);
    const float c = std::cos(d), s = std::sin(d);
    for (auto& e : m_elements) {
        if (!all && !e->m_bMarked)
            continue;
        const float u = e->m_x - x0, v = e->m_y - y0;
        e->m_x = target->m_x + u * c + v * s;
        e->m_y = target->m_y - u * s + v * c;
        e->m_angle = NormWinkel(e->m_angle - d);
        e->m_rcBounds = platform::Rect{}; // measured again when needed
    }
    if (all) {
        Current().end.m_x -= x0 + target->m_x;
        Current().end.m_y -= y0 + target->m_y;
    }
}

void CTrackDoc::RecalcMarkedEnds() {
    for (auto& e : m_elements) {
        if (!e->m_bMarked)
            continue;
        RecalcElementEnds(e.get());
        e->CalcBounds(FindDef(e->m_nKey));
    }
}

// A free current end decides first; a joined one falls through to the current element. Pieces with
// more than one joined end are refused, because RotateCurrentElement rebuilds just one joint.
CGleis* CTrackDoc::GetRotatableElement() const {
    CGleis* e = nullptr;
    if (HasCurrentEnd() && IsEndFree(&Current().end))
        e = Current().end.m_pElement;
    else if (Current().element != nullptr)
        e = Current().element;
    if (e == nullptr)
        return nullptr;
    const CGleisDef* def = FindDef(e->m_nKey);
    if (def == nullptr || def->m_nVariantCount < 1 || e->CountConnectedEnds() > 1)
        return nullptr;
    return e;
}

bool CTrackDoc::RotateCurrentElement() {
    CGleis* e = GetRotatableElement();
    if (e == nullptr) {
        Beep();
        return false;
    }
    PlanEdit edit(*this, UndoAction::RotateTrack);
    const CGleisDef* def = FindDef(e->m_nKey);
    const int V = def->m_nVariantCount;
    const int n = def->m_nEndCount;
    const int i = FirstJoinedSlot(*e);
    // Variants run from 0 to V inclusive. With V = 1 the sequence is 0, 1, 0.
    auto nextVariant = [V](int v) { return v + 1 > V ? 0 : v + 1; };
    CGleis* result = e;
    // A piece with no joints keeps its position and only changes its variant. The ends and bounds
    // that follow from it are computed again at the bottom of the method.
    if (i < 0) {
        e->m_nVariant = nextVariant(e->m_nVariant);
    } else {
        // The variant is also the slot by which the new piece is joined, so it has to differ from
        // the present slot i. Joined by slot 0 with variant 0, a piece with V = 1 gets variant 1;
        // joined by slot 0 with variant 1 already, it keeps 1 and is inserted by that end.
        const int newVariant = i == e->m_nVariant ? nextVariant(e->m_nVariant) : e->m_nVariant;
        CGleis* nb = e->m_arrEndLinks[static_cast<size_t>(i)];
        const int back = nb->GetEndIndexTo(e);
        const CVerbindPos* at = back >= 0 ? LookupEndPosition(nb, back + 1) : nullptr;
        if (at == nullptr) {
            Beep();
            return false;
        }
        // The new piece goes in first, at the neighbour's end opened for it; the old one is removed
        // only when that worked.
        const CVerbindPos savedEnd = Current().end;
        const bool savedFlag = Current().endSet;
        const POSITION savedCurrent = Current().element;
        e->m_arrEndLinks[static_cast<size_t>(i)] = nullptr;
        nb->m_arrEndLinks[static_cast<size_t>(back)] = nullptr;
        SetCurrentEnd(at);
        const int hint = InsertElementAtCurrentEnd(e->m_nKey, newVariant, e->m_nLayer, false);
        if (hint < 0 || Current().lastInserted == nullptr) {
            // Insertion failed: both halves of the joint are closed again and the current end, its
            // flag and the current element are put back, because SetCurrentEnd has already changed
            // the selection.
            e->m_arrEndLinks[static_cast<size_t>(i)] = nb;
            nb->m_arrEndLinks[static_cast<size_t>(back)] = e;
            Current().end = savedEnd;
            Current().endSet = savedFlag;
            Current().element = savedCurrent;
            Beep();
            return false;
        }
        result = Current().lastInserted;
        // The insertion was given only the key, the variant and the layer, so the remaining
        // properties are copied by hand. A new per-piece property that must survive a rotation
        // belongs here too.
        result->m_colour = e->m_colour;
        result->m_wFlags = e->m_wFlags;
        result->m_fExtraFloat = e->m_fExtraFloat;
        result->m_nHeight0 = e->m_nHeight0;
        result->m_nHeight1 = e->m_nHeight1;
        // A two-end piece that now joins with its other end is turned round: each end keeps the
        // height of the place it sits on, the joint's and the free end's.
        if (n == 2 && newVariant != i)
            std::swap(result->m_nHeight0, result->m_nHeight1);
        // Has to come before RemoveElement, so that links and anchors of other elements already
        // name the new piece when the old one goes.
        ReplaceElementReferences(e, result);
        // A generated definition belongs to the piece that replaces this one.
        if (CGleisDef::IsOwnNumber(e->m_nKey))
            e->m_bSharesDefinition = true;
        RemoveElement(e);
    }
    if (n == 2)
        m_bCurveDirection = result->m_nVariant == 1;
    Current().lastRecordedEnd = nullptr;
    RecalcElementEnds(result);
    result->CalcBounds(FindDef(result->m_nKey));
    TakeLastRecordedEndOf(result);
    edit.Changed();
    return edit.Commit(4);
}

// Covers the links and both anchors of every element, but not the current element or the end
// records. oldPos must not be null, since each empty link would match it.
void CTrackDoc::ReplaceElementReferences(POSITION oldPos, POSITION newPos) {
    for (auto& e : m_elements) {
        for (POSITION& link : e->m_arrEndLinks)
            if (link == oldPos)
                link = newPos;
        if (e->m_pAnchor1 == oldPos)
            e->m_pAnchor1 = newPos;
        if (e->m_pAnchor2 == oldPos)
            e->m_pAnchor2 = newPos;
    }
}

// The end of the list is the front. Splicing leaves list iterators valid, so m_it still points to
// the element's node afterwards.
POSITION CTrackDoc::MoveElementInZOrder(CGleis* element, bool toFront) {
    // The node moves within the list: the element keeps its identity, so links, anchors and end
    // records that name it stay valid.
    m_elements.splice(toFront ? m_elements.end() : m_elements.begin(), m_elements, element->m_it);
    NoteElementChange(); // the drawing order changed
    RecalcElementEnds(element);
    UpdateAllViews(4);
    return element;
}

bool CTrackDoc::ChangeZOrder(bool toFront) {
    PlanEdit edit(*this, UndoAction::ZPosition);
    if (Current().element != nullptr) {
        MoveElementInZOrder(Current().element, toFront);
    } else {
        // The current element takes precedence over the marks. Marked elements are gathered first
        // because each move rearranges the list being walked.
        std::vector<CGleis*> marked;
        for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
            if ((*it)->m_bMarked)
                marked.push_back(it->get());
        if (marked.empty()) {
            Beep();
            return false;
        }
        for (CGleis* e : marked)
            MoveElementInZOrder(e, toFront);
    }
    edit.Changed();
    return edit.Commit(4);
}

bool CTrackDoc::CanMove() const {
    return HasCurrentEnd() || Current().element != nullptr || m_nMarkedCount > 0;
}

// Moves the group around the current end, the current element or the marked pieces, in that order
// of preference. It returns true only when a mouse move has begun; a move carried out directly
// returns false even when it succeeds, so callers must not take false for a failure. An angle of
// exactly 360 asks for the values in a dialog, while any other angle is applied as given.
bool CTrackDoc::MoveGroup(bool mouse, float angleDeg, int dx, int dy) {
    if (!CanMove()) {
        Beep();
        return false;
    }
    CVerbindPos pivot;
    enum class Kind { End, Element, Marked } kind;
    CGleis* current = Current().element;
    if (HasCurrentEnd()) {
        kind = Kind::End;
        pivot = Current().end;
        ClearMarks();
        MarkGroup(pivot.m_pElement, -1);
    } else if (current != nullptr) {
        kind = Kind::Element;
        pivot = CVerbindPos(current->m_x, current->m_y, current->m_angle, 0, current);
        ClearMarks();
        MarkGroup(current, -1);
    } else {
        kind = Kind::Marked;
        // Copied before the loop below, which removes marks and lets MarkGroup set new ones.
        std::vector<CGleis*> marked;
        for (auto& e : m_elements)
            if (e->m_bMarked)
                marked.push_back(e.get());
        float lastAngle = 0.0f;
        for (CGleis* e : marked) {
            e->m_bMarked = false;
            MarkGroup(e, -1);
            lastAngle = e->m_angle;
        }
        float minX = FLT_MAX, maxX = -FLT_MAX, minY = FLT_MAX, maxY = -FLT_MAX;
        for (auto& e : m_elements) {
            if (!e->m_bMarked)
                continue;
            if (e->BoundsAreZero())
                e->CalcBounds(FindDef(e->m_nKey));
            const platform::Rect& b = e->m_rcBounds;
            // Bounds that are still zero after measuring would pull the box towards the origin, so
            // such an element counts with its position alone.
            if (e->BoundsAreZero()) {
                minX = std::min(minX, e->m_x), maxX = std::max(maxX, e->m_x);
                minY = std::min(minY, e->m_y), maxY = std::max(maxY, e->m_y);
                continue;
            }
            minX = std::min(minX, static_cast<float>(std::min(b.left, b.right)));
            maxX = std::max(maxX, static_cast<float>(std::max(b.left, b.right)));
            minY = std::min(minY, static_cast<float>(std::min(b.top, b.bottom)));
            maxY = std::max(maxY, static_cast<float>(std::max(b.top, b.bottom)));
        }
        // The pivot is the middle of the common box, rounded to whole units: a box from 10 to 25
        // gives 17.5, hence 18. The angle is that of the last marked element in the list.
        pivot = CVerbindPos(std::round((minX + maxX) / 2.0f), std::round((minY + maxY) / 2.0f), lastAngle, 0,
                            nullptr);
    }
    CountMarked();
    m_moveStart = pivot;
    Current().element = nullptr;
    // The dialog's reference point is the current-end record.
    Current().end = pivot;
    UpdateAllViews(4);

    // The step covers the move and the new current element or end, which a dropped step clears.
    std::optional<PlanEdit> edit;
    if (ConfirmMoveMarked()) {
        if (mouse) {
            // The view follows the mouse with the marked items, drops them and takes the
            // checkpoint.
            m_bMovingItems = true;
            return true;
        }
        MoveValues values{angleDeg, static_cast<float>(dx), static_cast<float>(dy)};
        bool ok = true;
        if (angleDeg == 360.0f) {
            // The dialog may move the group live; whatever it did, the group goes back exactly
            // where it was before the final values are applied once.
            const PlacementSnapshot before(*this, false);
            CEditPrompts* prompts = CurrentEditPrompts();
            ok = prompts != nullptr && prompts->RunMoveDialog(*this, values);
            platform::UseCNumericLocale();
            before.Restore(*this);
        }
        if (ok) {
            edit.emplace(*this, UndoAction::Scroll);
            // The pose the pivot should reach; the group follows it rigidly. With the pivot at
            // 100/0 and a turn of 180, an element at 150/0 has u = 50 and c = -1, and lands at
            // 50/0.
            const CVerbindPos target(pivot.m_x + values.dx, pivot.m_y + values.dy,
                                     pivot.m_angle + values.angleDeg * kDegToRad, pivot.m_nEnd,
                                     pivot.m_pElement);
            AlignElementsToEnd(pivot.m_x, pivot.m_y, pivot.m_angle, &target, false);
            DeleteLooseWires();
            RecalcMarkedEnds();
            pivot = target;
            // A move by zero reports no change, so the commit below is skipped and no step is
            // added.
            if (pivot.m_x != m_moveStart.m_x || pivot.m_y != m_moveStart.m_y ||
                pivot.m_angle != m_moveStart.m_angle)
                edit->Changed();
        }
    }
    // Runs even when the move was not confirmed, because the marks and the selection were changed
    // before the question.
    switch (kind) {
    case Kind::Element:
        ClearMarks();
        SetCurrentPos(current);
        break;
    case Kind::End:
        ClearMarks();
        // The moved end's record is the new current end.
        if (const CVerbindPos* moved = LookupEndPosition(pivot.m_pElement, pivot.m_nEnd))
            SetCurrentEnd(moved);
        else
            SetCurrentEnd(&pivot);
        break;
    case Kind::Marked:
        UnmarkDockedAccessories();
        break;
    }
    if (edit && edit->HasChanged() && !edit->Commit(0))
        return false; // the plan went back to its last step
    SetCircuitsDirty();
    UpdateAllViews(0);
    return false;
}

bool CTrackDoc::OnTurn180() {
    CGleis* current = Current().element;
    CGleisDef* def = current != nullptr ? FindDef(current->m_nKey) : nullptr;
    if (def != nullptr && def->m_strDesignation == "Platte") {
        float a = 0, b = 0, c = 0, d = 0, e = 0;
        std::string name, rest;
        // A plate is turned by rewriting its definition text, not its angle. All seven fields must
        // be read; a text of another form falls through to the ordinary group turn.
        const int n = platform::ScanC(def->m_strDescription,
                                      "NT%f,%f,T%f,0,NTp,0,PR2,PK%f,%f,RZANTp-,9,Tp-,0,NS%255[^,],%[^\n]", &a,
                                      &b, &c, &d, &e, &name, &rest);
        if (n == 7) {
            PlanEdit edit(*this, UndoAction::Scroll);
            // The format below writes a # before the rest, so one that is already there is
            // dropped. Otherwise each turn would add another.
            if (!rest.empty() && rest.front() == '#')
                rest.erase(0, 1);
            def->m_strDescription =
                platform::FormatC("NT%.4f,%.2f,T%.4f,0,NTp,0,PR2,PK%.2f,%.2f,RZANTp-,9,Tp-,0,NS%s,#",
                                  NormWinkelGrad(a + 180.0f), b, -c, -d, e, name.c_str()) +
                rest;
            edit.Touch(current);
            current->CalcBounds(def);
            return edit.Commit(0);
        }
    }
    // The result is ignored because a move without the mouse returns false in any case.
    MoveGroup(false, 180.0f, 0, 0);
    return true;
}

void CTrackDoc::SetCurveDirection(bool left) {
    m_bCurveDirection = left;
}

namespace {

// Item numbers on every element; with `required` only the first of a run of equal joined pieces
// keeps its number.
void SetItemNumbers(ElementList& elements, bool required) {
    for (auto& e : elements)
        e->m_wFlags |= kFlagItemNumber;
    if (!required)
        return;
    // The outcome depends on list order, as a piece gives up its number while an equal neighbour
    // still has one. For a run A-B-C listed in that order, A yields to B, B yields to C, and C
    // keeps its number because B has none left.
    for (auto& e : elements) {
        for (POSITION nb : e->m_arrEndLinks) {
            if (nb != nullptr && nb->m_nKey == e->m_nKey && (nb->m_wFlags & kFlagItemNumber) != 0) {
                e->m_wFlags = static_cast<uint16_t>(e->m_wFlags & ~kFlagItemNumber);
                break;
            }
        }
    }
}

} // namespace

bool CTrackDoc::SetItemNumbersOfPlan(bool required, UndoAction action) {
    PlanEdit edit(*this, action);
    SetItemNumbers(m_elements, required);
    // Mode 3 is kept; any other mode becomes 1.
    if (m_nItemNumberMode != 3)
        m_nItemNumberMode = 1;
    edit.Changed();
    return edit.Commit(4);
}

// The question comes before SetItemNumbersOfPlan opens its step, so answering No leaves the plan
// and the undo list untouched.
bool CTrackDoc::OnRequiredItemNumbers() {
    if (platform::ShowMessage(IDS_ASK_REQUIRED_NUMBERS, platform::MB_YESNO) == platform::IDNO)
        return false;
    return SetItemNumbersOfPlan(true, UndoAction::NeededItemNumbers);
}

bool CTrackDoc::OnAllItemNumbers() {
    if (platform::ShowMessage(IDS_ASK_ALL_NUMBERS, platform::MB_YESNO) == platform::IDNO)
        return false;
    return SetItemNumbersOfPlan(false, UndoAction::AllItemNumbers);
}

// Values outside 0 to 5 are clamped, so 7 becomes 5. The change marks the plan as modified without
// opening an undo step here.
void CTrackDoc::SetItemNumberMode(int mode) {
    m_nItemNumberMode = std::clamp(mode, 0, 5);
    SetModifiedFlag();
    UpdateAllViews(4);
}

// Puts the number of uses into the definitions themselves, so each call overwrites the result of
// the one before. lengthByColour and isolations may be null; otherwise they are added to and not
// cleared, so the caller has to set them to zero first.
void CTrackDoc::CountItems(bool notHiddenOnly, bool markedOnly, float* lengthByColour, int* isolations) {
    CGleisList& list = TheTrackApp().GetGleisList();
    list.ResetCounts();
    for (const auto& e : m_elements) {
        if (notHiddenOnly && !IsLayerNotHidden(e->m_nLayer))
            continue;
        if (markedOnly && !e->m_bMarked)
            continue;
        CGleisDef* def = FindDef(e->m_nKey);
        if (def == nullptr)
            continue;
        const bool line = def->IsGraphicLine();
        if (!line && e->m_nKey != kOwnDescriptionKey) {
            ++def->m_nUsageCount;
            if (isolations != nullptr && def->m_nEndCount < 5) {
                const int slots = std::clamp(def->m_nEndCount, 0, 4);
                for (int k = 0; k < slots; ++k) {
                    const uint8_t attr = e->m_endAttr[static_cast<size_t>(k)];
                    // Bits 1 and 2 each add one to the first total and bit 4 adds one to the
                    // second: an attribute of 7 gives 2 and 1.
                    isolations[0] += ((attr & 1) ? 1 : 0) + ((attr & 2) ? 1 : 0);
                    isolations[1] += (attr & 4) ? 1 : 0;
                }
            }
        }
        // These elements are measured by length. An own description has its text on the element, a
        // graphic line in its definition.
        if (lengthByColour != nullptr && e->m_nKey == kOwnDescriptionKey)
            lengthByColour[ClassifyColor(e->m_colour)] += DescriptionLength(e->m_strText);
        else if (lengthByColour != nullptr && line)
            lengthByColour[ClassifyColor(e->m_colour)] += DescriptionLength(def->m_strDescription);
    }
}

// Prepares a mouse move of one side of the joint at the current end. The side with fewer pieces is
// offered first, and answering No takes the other. A free end has no fixed side, so only its
// starting position is noted.
bool CTrackDoc::StartMoveAlongAlignment() {
    if (!HasCurrentEnd()) {
        Beep();
        return false;
    }
    m_alignMove = AlignMoveState{};
    m_alignMove.start = Current().end;
    CGleis* q = Current().end.m_pElement;
    const int a = Current().end.m_nEnd - 1;
    CGleis* r = LinkAt(q, a);
    if (r != nullptr) {
        const int b = r->GetEndJoinedTo(q, a);
        ClearMarks();
        MarkGroup(q, a);
        // Marking started at q without crossing the joint. If r is marked all the same, the two
        // sides also meet elsewhere and opening this joint would not separate them.
        if (r->m_bMarked || b < 0) {
            ClearMarks();
            platform::ShowMessage(IDS_CONNECTED_ELSEWHERE, platform::MB_OK | platform::MB_ICONWARNING);
            return false;
        }
        const int sideQ = CountMarked();
        ClearMarks();
        MarkGroup(r, b);
        CGleis* moving = r;
        int movingSlot = b;
        CGleis* fixed = q;
        int fixedSlot = a;
        // With 3 pieces on the side of q and 8 on that of r, q becomes the moving side. When both
        // are equal, r moves.
        if (sideQ < m_nMarkedCount) {
            ClearMarks();
            MarkGroup(q, a);
            std::swap(moving, fixed);
            std::swap(movingSlot, fixedSlot);
        }
        UpdateAllViews(4);
        if (platform::ShowMessage(IDS_SCROLL_WHICH_SIDE, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
            platform::IDNO) {
            ClearMarks();
            MarkGroup(fixed, fixedSlot);
            std::swap(moving, fixed);
            std::swap(movingSlot, fixedSlot);
        }
        const CVerbindPos* f = LookupEndPosition(fixed, fixedSlot + 1);
        const CVerbindPos* m = LookupEndPosition(moving, movingSlot + 1);
        if (f == nullptr || m == nullptr) {
            ClearMarks();
            Beep();
            return false;
        }
        // Open the joint; the moving side's end there becomes the pivot of the move.
        SetLink(q, a, nullptr);
        SetLink(r, b, nullptr);
        m_alignMove.hasFixedEnd = true;
        m_alignMove.fixedEnd = *f;
        m_alignMove.movingEnd = *m;
        SetCurrentEnd(m);
    } else {
        m_alignMove.movingEnd = Current().end;
    }
    if (MoveGroup(true, 360.0f, 0, 0)) {
        m_bMoveAlongAlignment = true;
        return true;
    }
    // The move could not start: the plan goes back to its last step, the joint closed again.
    RestoreCurrent();
    ClearEndPositions();
    RecalcAllEnds();
    SetCurrentPos(nullptr);
    m_nMarkedCount = 0;
    UpdateAllViews(0);
    return false;
}

// Looks along the direction of the dragged end for a free end that faces it. The smallest sideways
// offset wins, not the shortest distance ahead, which has no limit here. Without a match the
// result is null and lateral receives FLT_MAX.
const CVerbindPos* CTrackDoc::FindAlignedFreeEnd(const CVerbindPos& dragged, float* lateral) const {
    const float td = ConnectDistanceTolerance();
    const float ta = ConnectAngleTolerance();
    const CVerbindPos* best = nullptr;
    float bestLateral = FLT_MAX;
    const float c = std::cos(dragged.m_angle), s = std::sin(dragged.m_angle);
    for (const auto& [key, record] : EndPositions()) {
        const CVerbindPos& r = *record;
        // The marked items are the ones being moved: their own ends are no partners.
        if (r.m_nEnd == 0 || r.m_pElement == nullptr || r.m_pElement->m_bMarked)
            continue;
        const float d = std::fabs(NormWinkel(r.m_angle + kPi) - dragged.m_angle);
        // Angles on either side of zero are close although their difference is nearly a full turn:
        // 6.2 against 0.05 differs by 6.15, which counts as about 0.13.
        if (std::min(d, std::fabs(d - kTwoPi)) > ta || !IsEndFree(&r))
            continue;
        const float u = r.m_x - dragged.m_x, v = r.m_y - dragged.m_y;
        if (u * c + v * s <= 0.0f)
            continue;
        const float off = std::fabs(-u * s + v * c);
        if (off <= td && off < bestLateral) {
            best = &r;
            bestLateral = off;
        }
    }
    if (lateral != nullptr)
        *lateral = bestLateral;
    return best;
}

namespace {

// A straight flex piece from the current end whose second end is joined to `other`, on
// `layer`; false when no own number is free (message 36) or the piece did not go in.
bool BridgeWithFlex(CTrackDoc& doc, float length, CGleis* other, int otherSlot, int layer) {
    // The caller must have set the current end where the piece is to begin.
    const uint16_t symbol = TheTrackApp().FindFreeOwnNumber();
    if (symbol == 0) {
        platform::ShowMessage(IDS_FLEX_MEMORY_FULL, platform::MB_OK);
        return false;
    }
    if (doc.MakeFlexSymbol(symbol, length, 0.0f, 0, 0, nullptr) < 0)
        return false;
    CGleis* piece = doc.GetLastInserted();
    if (piece == nullptr)
        return false;
    Join(piece, 1, other, otherSlot);
    piece->m_nLayer = layer;
    return true;
}

} // namespace

void CTrackDoc::OfferFlexConnection() {
    // The move, the joint it opened and any bridge over the gap are one step.
    PlanEdit edit(*this, UndoAction::Scroll);
    m_bMoveAlongAlignment = false;
    m_bMovingItems = false;
    edit.TouchMarked();
    edit.Changed();
    // How far the moving side went: its end at the joint now against where it lay.
    const AlignMoveState state = m_alignMove;
    float dx = 0.0f, dy = 0.0f;
    const CVerbindPos* movingNow =
        state.hasFixedEnd ? LookupEndPosition(state.movingEnd.m_pElement, state.movingEnd.m_nEnd) : nullptr;
    if (movingNow != nullptr) {
        dx = movingNow->m_x - state.movingEnd.m_x;
        dy = movingNow->m_y - state.movingEnd.m_y;
    }
    // Copies instead of pointers, since the connections and insertions below change the recorded
    // ends.
    std::optional<CVerbindPos> fixed;
    if (const CVerbindPos* f =
            state.hasFixedEnd ? LookupEndPosition(state.fixedEnd.m_pElement, state.fixedEnd.m_nEnd) : nullptr)
        fixed = *f;
    // The moving side went away from the fixed side.
    const bool gap =
        fixed && movingNow != nullptr && std::cos(fixed->m_angle) * dx + std::sin(fixed->m_angle) * dy > 0.0f;
    std::optional<CVerbindPos> dragged;
    std::optional<CVerbindPos> target;
    if (state.hasDraggedEnd) {
        if (const CVerbindPos* d = LookupEndPosition(state.draggedEnd.m_pElement, state.draggedEnd.m_nEnd);
            d != nullptr && IsEndFree(d)) {
            dragged = *d;
            if (const CVerbindPos* t = FindAlignedFreeEnd(*d, nullptr))
                target = *t;
        }
    }
    m_alignMove.hasTargetEnd = target.has_value();
    if (target)
        m_alignMove.targetEnd = *target;
    if ((gap || target) &&
        platform::ShowMessage(IDS_CONNECT_SCROLLED_WITH_FLEX,
                              platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
        bool numbersLeft = true;
        // A direct connection is tried first, and flex track is used only if that fails. A target
        // exists only together with a dragged end, so dereferencing dragged is valid here.
        if (target && !ConnectEnd(&*dragged, false)) {
            SetCurrentEnd(LookupEndPosition(dragged->m_pElement, dragged->m_nEnd));
            numbersLeft =
                BridgeWithFlex(*this, std::hypot(dragged->m_x - target->m_x, dragged->m_y - target->m_y),
                               target->m_pElement, target->m_nEnd - 1, target->m_pElement->m_nLayer);
        }
        const float length = std::hypot(dx, dy);
        // Gaps of up to 10 stay open: dx = 6 and dy = 8 give exactly 10 and no piece. The gap is
        // also left if the first bridge failed.
        if (gap && numbersLeft && length > 10.0f) {
            CGleis* moving = state.movingEnd.m_pElement;
            const int movingSlot = state.movingEnd.m_nEnd - 1;
            // The connection made above may already have used this end.
            if (LinkAt(moving, movingSlot) == nullptr) {
                SetCurrentEnd(LookupEndPosition(fixed->m_pElement, fixed->m_nEnd));
                BridgeWithFlex(*this, length, moving, movingSlot, moving->m_nLayer);
            }
        }
    }
    m_alignMove.hasDraggedEnd = false;
    // Also reached when the offer is declined, because the move itself belongs to the step.
    edit.Commit(0);
}
