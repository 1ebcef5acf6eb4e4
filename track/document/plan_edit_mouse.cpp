// The edits that the plan view's mouse operations end in: each takes what the view collected
// (the ends clicked, the points, where a dragged piece was let go) and changes the plan as one
// edit step.

#include "track/document/plan_edit_mouse.h"

#include "platform/base/message_service.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/auto_connect.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

// lround takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3. DropElementByMouse
// compares these whole numbers with the ones its dialog hands back.
int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// Turns and moves the element so that its end `from` lies on `to`, facing it.
void PutEndOnto(CGleis& element, const CVerbindPos& from, const CVerbindPos& to) {
    // The end has to point opposite to `to`: with both angles 0 the turn is pi, and the end then
    // looks back at its partner. The element's own point swings round `from` by that turn, so an
    // offset of (10, 0) from the end becomes (-10, 0) from `to`. Only position and angle change
    // here; the caller drops the end records beforehand and rebuilds bounds and ends afterwards.
    const float turn = NormWinkel(to.m_angle + kPi - from.m_angle);
    const float c = std::cos(turn), s = std::sin(turn);
    const float dx = element.m_x - from.m_x, dy = element.m_y - from.m_y;
    element.m_x = to.m_x + dx * c - dy * s;
    element.m_y = to.m_y + dx * s + dy * c;
    element.m_angle = NormWinkel(element.m_angle + turn);
}

// Even-odd test of a point against a closed polygon.
bool InsidePolygon(std::span<const PlanPointF> polygon, float x, float y) {
    bool inside = false;
    // j starts at the last corner, so the closing edge is tested too. With an empty polygon j
    // wraps round, but the loop body does not run and the answer is false.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const PlanPointF& p = polygon[i];
        const PlanPointF& q = polygon[j];
        // Counts the edges that cross the point's height to its right. The first half is true only
        // when p.y and q.y differ, which also keeps the division from dividing by zero. In the
        // square (0,0) (10,0) (10,10) (0,10) the point (5,5) passes the edge at x = 10 but not the
        // one at x = 0: one flip, so it is inside.
        if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x)
            inside = !inside;
    }
    return inside;
}

// The plan as the connection search sees it, A the current end and B the clicked one; what the
// window does goes on to the view's side.
class PlanConnectHost : public IAutoConnectHost {
public:
    // The document, the edit and the view's side are held by reference and must outlive the host.
    // The two ends are copied, so their element pointers and end numbers stay available while
    // pieces come and go.
    PlanConnectHost(CTrackDoc& doc, PlanEdit& edit, AutoConnectUi& ui, const CVerbindPos& a,
                    const CVerbindPos& b)
        : m_doc(doc), m_edit(edit), m_ui(ui), m_a(a), m_b(b) {}

    int ShowDialog(AutoConnectSettings& settings, bool firstShowing, bool previousEnabled,
                   const std::string& status) override {
        return m_ui.ShowDialog(settings, firstShowing, previousEnabled, status);
    }
    void CollectFrameworkEdges(float minDistance) override { m_doc.CollectFrameworkEdges(minDistance); }
    bool IsOverFramework(float x1, float y1, float x2, float y2, float tolerance) override {
        // Both ends of the tested stretch get the direction of the line between them: (0,0) to
        // (0,5) passes pi/2 twice. Two equal points have no direction and use 0.
        const float a = (x1 == x2 && y1 == y2) ? 0.0f : std::atan2(y2 - y1, x2 - x1);
        return m_doc.IsOverFramework(x1, y1, a, x2, y2, a, tolerance);
    }
    // The pieces shown while the search asks are no change yet: a search given up has taken
    // them all back and leaves no step.
    void AddPieces(const std::vector<ChainPiece>& pieces) override {
        for (const ChainPiece& piece : pieces) {
            CGleis* e = m_doc.AddElement(piece.key, piece.x, piece.y, piece.angle, piece.variant,
                                         m_doc.GetCurrentLayer(), kFlagItemNumber);
            // A piece that could not be added is left out of m_added. The list is then shorter
            // than the chain, and LinkPieces refuses to join anything.
            if (e == nullptr)
                continue;
            e->m_bMarked = true;
            m_doc.RecalcElementEnds(e);
            m_added.push_back(e);
        }
        // The marks were set directly on the elements, so the count has to be rebuilt.
        m_doc.CountMarked();
        m_doc.RecalcExtents();
        m_doc.UpdateAllViews(0);
    }
    void RemovePieces(int count) override {
        // Takes back the pieces added last. The count is held between 0 and what is there: with
        // five pieces, 2 removes the last two, 9 removes all five and -1 none.
        const size_t n = std::min(m_added.size(), static_cast<size_t>(std::max(count, 0)));
        // The pointers are copied out before the list shrinks, and they leave m_added before the
        // elements are removed, so m_added keeps no pointer to a removed element.
        std::vector<POSITION> gone(m_added.end() - static_cast<std::ptrdiff_t>(n), m_added.end());
        m_added.resize(m_added.size() - n);
        m_doc.RemoveElements(gone);
        m_doc.CountMarked();
        m_doc.UpdateAllViews(0);
    }
    void LinkPieces(const std::vector<ChainPiece>& pieces) override {
        // Pieces and elements are paired by index, so a difference in number means the pairs can't
        // be relied on.
        if (m_added.size() != pieces.size())
            return;
        // The chain runs from A to B but is linked backwards, starting at B's element. Each round
        // joins the piece to its neighbour on the B side and leaves its A side as the open slot
        // for the next round; the last open slot is joined to A after the loop. With no pieces, B
        // is joined straight to A.
        CGleis* aElement = m_a.m_pElement;
        CGleis* previous = m_b.m_pElement;
        // End numbers count from 1 and link slots from 0. An end number 0 would wrap to a huge
        // slot, which the size check before Join turns away.
        size_t previousSlot = static_cast<size_t>(m_b.m_nEnd - 1);
        for (size_t i = pieces.size(); i-- > 0;) {
            const ChainPiece& piece = pieces[i];
            CGleis* e = m_added[i];
            e->m_bMarked = false;
            // The new pieces take over the look of A's element, except for the terminals flag.
            // This replaces the flags given in AddPieces.
            e->m_wFlags = static_cast<uint16_t>(aElement->m_wFlags & ~kFlagTerminals);
            e->m_colour = aElement->m_colour;
            // The end records still describe the place where the piece was shown. They go before
            // the piece is shifted by its correction and come back from RecalcElementEnds below,
            // once links and heights are set.
            m_doc.RemoveEndPositions(e);
            e->m_x += piece.dx;
            e->m_y += piece.dy;
            e->CalcBounds(plan_edit::FindDef(e->m_nKey));
            // The variant tells which way round the piece lies: variant 0 has slot 1 towards B and
            // slot 0 towards A, variant 1 the reverse.
            const size_t towardsB = static_cast<size_t>(1 - piece.variant);
            const size_t towardsA = static_cast<size_t>(piece.variant);
            if (towardsB < e->m_arrEndLinks.size() && previousSlot < previous->m_arrEndLinks.size())
                plan_edit::Join(previous, static_cast<int>(previousSlot), e, static_cast<int>(towardsB));
            // Slot 0 goes with m_nHeight0 and slot 1 with m_nHeight1, so for variant 0 the B side
            // height lands in m_nHeight1. A piece without exactly two ends keeps its heights.
            if (e->m_arrEndLinks.size() == 2) {
                (towardsB == 0 ? e->m_nHeight0 : e->m_nHeight1) = piece.heightAtBSide;
                (towardsA == 0 ? e->m_nHeight0 : e->m_nHeight1) = piece.heightAtASide;
            }
            m_doc.RecalcElementEnds(e);
            m_edit.Touch(e);
            previous = e;
            previousSlot = towardsA;
        }
        // Closes the chain at A with the slot left open by the loop.
        const size_t aSlot = static_cast<size_t>(m_a.m_nEnd - 1);
        if (previousSlot < previous->m_arrEndLinks.size() && aSlot < aElement->m_arrEndLinks.size())
            plan_edit::Join(previous, static_cast<int>(previousSlot), aElement, static_cast<int>(aSlot));
        m_doc.CountMarked();
        m_doc.RecalcExtents();
    }
    bool CancelRequested() override { return m_ui.CancelRequested(); }
    void ShowWaitCursor() override { m_ui.ShowWaitCursor(); }
    void Beep() override { m_ui.Beep(); }
    void SetStatusText(const std::string& text) override { m_ui.SetStatusText(text); }
    float EndHeightA() override {
        return static_cast<float>(m_a.m_pElement->EndHeight(m_doc, m_a.m_nEnd - 1));
    }
    float EndHeightB() override {
        return static_cast<float>(m_b.m_pElement->EndHeight(m_doc, m_b.m_nEnd - 1));
    }
    float PieceLength(uint16_t key) override {
        // A key without a definition counts as length 0.
        const CGleisDef* def = plan_edit::FindDef(key);
        return def != nullptr ? def->m_fLength : 0.0f;
    }

private:
    CTrackDoc& m_doc;
    PlanEdit& m_edit;
    AutoConnectUi& m_ui;
    CVerbindPos m_a;
    CVerbindPos m_b;
    std::vector<CGleis*> m_added;
};

} // namespace

void CTrackDoc::MarkElement(CGleis* element, bool marked) {
    // Returning when the mark already has the wanted value keeps the count right: marking an
    // element twice must not count it twice.
    if (element == nullptr || element->m_bMarked == marked)
        return;
    element->m_bMarked = marked;
    m_nMarkedCount += marked ? 1 : -1;
}

// Replaces the current marking. An element is judged by its own point, not by its bounds, and
// points on the border count as inside. The corners must come in order: with x0 greater than x1 no
// element matches.
void CTrackDoc::MarkInRectangle(float x0, float y0, float x1, float y1, bool switchesOnly) {
    ClearMarks();
    for (const auto& e : m_elements) {
        if (!IsLayerNotHidden(e->m_nLayer) || IsLayerFixed(e->m_nLayer))
            continue;
        if (e->m_x < x0 || e->m_x > x1 || e->m_y < y0 || e->m_y > y1)
            continue;
        const CGleisDef* def = plan_edit::FindDef(e->m_nKey);
        // Fewer than three states rules an element out here, and so does a missing definition.
        // Without switchesOnly neither matters.
        if (switchesOnly && (def == nullptr || def->GetStateCount() < 3))
            continue;
        e->m_bMarked = true;
    }
    CountMarked();
    SetCurrentPos(nullptr);
    SetCurrentEnd(nullptr);
    RecalcExtents();
}

// Adds to the marks already set, unlike MarkInRectangle, which clears them first. An empty polygon
// changes nothing, not even the current position.
void CTrackDoc::MarkInArea(std::span<const PlanPointF> polygon, bool onlyWithStates) {
    if (polygon.empty())
        return;
    for (const auto& [key, record] : EndPositions()) {
        const CVerbindPos& r = *record;
        CGleis* e = r.m_pElement;
        // End number 0 is the record tested for an element; its numbered ends are passed over, so
        // an element with just a numbered end in the area is not marked.
        if (r.m_nEnd != 0 || e == nullptr || e->m_bMarked || !IsLayerNotHidden(e->m_nLayer))
            continue;
        if (!InsidePolygon(polygon, r.m_x, r.m_y))
            continue;
        const CGleisDef* def = plan_edit::FindDef(e->m_nKey);
        if (onlyWithStates && (def == nullptr || def->GetStateCount() == 0))
            continue;
        e->m_bMarked = true;
    }
    CountMarked();
    SetCurrentPos(nullptr);
    RecalcExtents();
}

bool CTrackDoc::JoinEndByClick(const CVerbindPos& end, int hint) {
    // An end that is already joined is turned away before an edit is opened.
    if (!IsEndFree(&end))
        return false;
    PlanEdit edit(*this, UndoAction::LinkDisconnect);
    if (!ConnectEnd(&end, false))
        return false;
    edit.Changed();
    return edit.Commit(hint);
}

bool CTrackDoc::ConnectEndsAutomatically(const CVerbindPos& a, const CVerbindPos& b, AutoConnectUi& ui,
                                         AutoConnectSettings& settings) {
    PlanEdit edit(*this, UndoAction::Connect);
    // The host reports linked pieces to the edit through Touch, so the edit must exist first. The
    // search itself gets just position and angle of the two ends; the elements behind them are
    // known to the host alone.
    PlanConnectHost host(*this, edit, ui, a, b);
    const bool connected = ::AutoConnect(
        TheTrackApp().GetGleisList(), host, settings, {a.m_x, a.m_y, a.m_angle}, {b.m_x, b.m_y, b.m_angle},
        ConnectDistanceTolerance(), ConnectAngleTolerance(), TheTrackApp().GetLibParam('r'));
    if (!connected)
        return false;
    SetCurrentPos(nullptr);
    SetCurrentEnd(nullptr);
    edit.Changed();
    return edit.Commit(0);
}

bool CTrackDoc::DockMarkedSymbolsTo(CGleis* target) {
    PlanEdit edit(*this, UndoAction::DockSymbols);
    // The target reaches DockMarkedSymbols through this member. It is reset straight after the
    // call, whatever the outcome, so that a later docking does not find the old target.
    m_posDockTarget = target;
    const bool docked = DockMarkedSymbols(true);
    m_posDockTarget = nullptr;
    if (!docked) {
        UpdateAllViews(0);
        return false;
    }
    // Docked accessories keep their end records with their anchor.
    edit.Touch(target);
    edit.TouchMarked();
    return edit.Commit(0);
}

bool CTrackDoc::PlacePieceByMouse(UndoAction action, const std::function<bool()>& place) {
    if (action == UndoAction::None) {
        // A piece of a chained placement takes no step even when the document function that
        // places it takes its own: FinishPlacement takes the one step of all the pieces.
        struct Suspended {
            // The destructor resumes the document on leaving the block, also when place() throws,
            // so Suspend and Resume stay paired.
            CTrackDoc& doc;
            explicit Suspended(CTrackDoc& d) : doc(d) { doc.Suspend(); }
            ~Suspended() { doc.Resume(); }
        } suspended(*this);
        // No edit is committed on this path, so the modified flag and the redraw are seen to here.
        const bool placed = place();
        if (placed)
            SetModifiedFlag();
        UpdateAllViews(0);
        return placed;
    }
    PlanEdit edit(*this, action);
    if (!place()) {
        UpdateAllViews(0);
        return false;
    }
    edit.Changed();
    return edit.Commit(0);
}

// Ends a chain whose pieces went through PlacePieceByMouse with UndoAction::None. The pieces
// already lie in the plan when the edit is opened, so Changed() has to report the change.
void CTrackDoc::FinishPlacement(UndoAction action) {
    PlanEdit edit(*this, action);
    edit.Changed();
    edit.Commit(0);
}

void CTrackDoc::DropElementByMouse(
    CGleis* element, float x, float y, float angle, bool inserted, bool join,
    const std::function<std::optional<PlacedPieceValues>(const CGleis&)>& askPlace,
    const std::function<void()>& offerAccessories) {
    // One edit spans the whole drop: placing, the dialog's values, joining and the accessories. It
    // must therefore stay open until the Commit at the end.
    PlanEdit edit(*this, inserted ? UndoAction::AddTrack : UndoAction::Scroll);
    CGleisDef* def = plan_edit::FindDef(element->m_nKey);
    // The old end records go before the element moves; bounds and ends are then worked out from
    // the new place.
    RemoveEndPositions(element);
    element->m_x = x;
    element->m_y = y;
    element->m_angle = angle;
    element->CalcBounds(def);
    RecalcElementEnds(element);
    edit.Touch(element);
    if (inserted) {
        Current().lastInserted = element;
        // A piece with ends gets the "New origin" dialog, which may place it anew.
        if (def != nullptr && def->GetStateCount() > 0 && askPlace) {
            UpdateAllViews(1);
            // Keeps the whole numbers of the place before the dialog. If the answer matches them,
            // the exact place stays: a piece at x = 100.4 answered with 100 remains at 100.4 and
            // is not pulled to 100.
            const int x0 = Round(element->m_x), y0 = Round(element->m_y);
            const int angle0 = Round(NormWinkel(element->m_angle) * kRadToDeg);
            element->CalcBounds(def);
            if (const std::optional<PlacedPieceValues> v = askPlace(*element)) {
                // The height is taken even if the place was left alone. The second height follows
                // it for pieces with two states and is 0 for others.
                element->m_nHeight0 = v->height;
                element->m_nHeight1 = def->GetStateCount() == 2 ? v->height : 0;
                if (v->x != x0 || v->y != y0 || v->angleDeg != angle0) {
                    RemoveEndPositions(element);
                    element->m_angle = NormWinkel(static_cast<float>(v->angleDeg) * kDegToRad);
                    element->m_x = static_cast<float>(v->x);
                    element->m_y = static_cast<float>(v->y);
                    element->CalcBounds(def);
                    RecalcElementEnds(element);
                }
            }
        }
    }
    if (join) {
        // An end that lands on a free end of another piece, facing it, is put onto it and joined.
        const float reach =
            std::max(ConnectDistanceTolerance(), static_cast<float>(TheTrackDocApp().m_nPickRadius) / 4);
        // Distance and angle have a floor for the mouse: a pick radius of 8 gives a reach of at
        // least 2, and the angle may be off by at least 5 degrees.
        const float turn = std::max(ConnectAngleTolerance(), 5.0f / kRadToDeg);
        const int ends = static_cast<int>(element->m_arrEndLinks.size());
        for (int k = 1; k <= ends; ++k) {
            const CVerbindPos* own = FindEndPosition(element, static_cast<uint8_t>(k));
            if (own == nullptr || !IsEndFree(own))
                continue;
            // A copy is needed: `own` points at a record that RemoveEndPositions takes away below,
            // while the old end position is still wanted for PutEndOnto.
            const CVerbindPos from = *own;
            const CVerbindPos* best = nullptr;
            // The limit shrinks with each hit, so the nearest end wins: with a reach of 4 and ends
            // at 3 and 2, the one at 2 is kept.
            float bestDistance = reach;
            for (const auto& [key, record] : EndPositions()) {
                const CVerbindPos& r = *record;
                if (r.m_pElement == element || r.m_pElement == nullptr || r.m_nEnd == 0 || !IsEndFree(&r))
                    continue;
                const float d = std::hypot(r.m_x - from.m_x, r.m_y - from.m_y);
                // Measures how far the two ends are from exactly opposite. Angles of pi for the
                // dropped end and 0 for the other give 0, a perfect fit.
                if (d <= bestDistance && std::fabs(NormWinkel(r.m_angle + kPi - from.m_angle)) <= turn) {
                    best = &r;
                    bestDistance = d;
                }
            }
            if (best == nullptr)
                continue;
            const CVerbindPos to = *best;
            RemoveEndPositions(element);
            PutEndOnto(*element, from, to);
            element->CalcBounds(def);
            RecalcElementEnds(element);
            // The records were rebuilt at the new place, so the end is looked up again by its
            // number.
            if (const CVerbindPos* placed = FindEndPosition(element, static_cast<uint8_t>(k))) {
                const CVerbindPos end = *placed;
                ConnectEnd(&end, false);
            }
            break; // one piece is put onto one end; its other ends join where they meet
        }
        // Runs whether or not an end was pulled into place. Ends joined above are no longer free
        // and are skipped; for the others ConnectEnd may find no partner, which is no failure of
        // the drop.
        for (int k = 1; k <= ends; ++k) {
            if (const CVerbindPos* own = FindEndPosition(element, static_cast<uint8_t>(k));
                own != nullptr && IsEndFree(own)) {
                const CVerbindPos end = *own;
                ConnectEnd(&end, false);
            }
        }
    }
    if (inserted && offerAccessories) {
        // Where the piece came to lie, joined or not; the accessories added go in at the tail.
        const size_t before = m_elements.size();
        offerAccessories();
        for (auto it = std::next(m_elements.begin(),
                                 static_cast<std::ptrdiff_t>(std::min(before, m_elements.size())));
             it != m_elements.end(); ++it)
            edit.Touch(it->get());
    }
    RecalcExtents();
    edit.Commit(0);
}

float CTrackDoc::GrabMarkedItems(float x, float y) {
    // The start point carries the current end's angle, so a later alignment can measure its turn
    // against it.
    m_moveStart = CVerbindPos(x, y, Current().end.m_angle, 0, nullptr);
    return Current().end.m_angle;
}

void CTrackDoc::MoveMarkedItems(const CVerbindPos& from, const CVerbindPos& to) {
    // End records of the marked pieces are dropped while they still fit the old place, and
    // RecalcMarkedEnds records them again after the move.
    for (const auto& e : m_elements)
        if (e->m_bMarked)
            RemoveEndPositions(e.get());
    // The last argument false confines the move to the marked elements; MoveOriginTo passes true
    // to shift the whole plan.
    AlignElementsToEnd(from.m_x, from.m_y, from.m_angle, &to, false);
    DeleteLooseWires();
    RecalcMarkedEnds();
    // The current end travels along, so that the next grab starts from the angle the items now
    // have.
    Current().end.m_x = to.m_x;
    Current().end.m_y = to.m_y;
    Current().end.m_angle = to.m_angle;
    SetCircuitsDirty();
    RecalcExtents();
    // The step is EndItemMove's: items kept on the mouse may be dropped again.
    SetModifiedFlag();
}

void CTrackDoc::EndItemMove(bool moved) {
    // Without a move no edit is opened; just the moving state ends.
    if (!moved) {
        m_bMovingItems = false;
        UpdateAllViews(0);
        return;
    }
    // The moves were made earlier by MoveMarkedItems, so the edit has to be told of the change.
    // Several drops in between end up in this one step.
    PlanEdit edit(*this, UndoAction::Scroll);
    edit.Changed();
    m_bMovingItems = false;
    edit.Commit(0);
}

void CTrackDoc::FinishMoveAlongAlignment() {
    // The move ends with the release; the joint it opened and the move are one step.
    OfferFlexConnection();
    ClearMarks();
    SetCircuitsDirty();
    UpdateAllViews(0);
}

void CTrackDoc::CancelMoveAlongAlignment() {
    // Nothing was moved before the release: only the joint the move opened is closed again.
    if (m_alignMove.hasFixedEnd)
        plan_edit::Join(m_alignMove.fixedEnd.m_pElement, m_alignMove.fixedEnd.m_nEnd - 1,
                        m_alignMove.movingEnd.m_pElement, m_alignMove.movingEnd.m_nEnd - 1);
    ClearMarks();
    m_bMoveAlongAlignment = false;
    // Gives back the current end remembered in the move's start.
    SetCurrentEnd(&m_alignMove.start);
    SetCircuitsDirty();
    m_bMovingItems = false;
    UpdateAllViews(0);
}

bool CTrackDoc::MoveMarkedOntoEnd(const CVerbindPos* hit) {
    // Copied because the marked pieces' end records are removed below, while the old place,
    // element and end number are still needed.
    const CVerbindPos from = Current().end;
    // The order of the tests matters: hit is checked for null before it is read. The clicked end
    // must be free and belong to an unmarked piece, since a marked one would move away with the
    // rest.
    const bool suitable = hit != nullptr && hit->m_nEnd >= 1 && HasCurrentEnd() &&
                          hit->m_pElement != from.m_pElement && IsEndFree(hit) && !hit->m_pElement->m_bMarked;
    bool moved = false;
    if (suitable) {
        PlanEdit edit(*this, UndoAction::Scroll);
        const CVerbindPos target = *hit;
        for (const auto& e : m_elements)
            if (e->m_bMarked)
                RemoveEndPositions(e.get());
        // The marked pieces turn and move so that the current end faces the clicked one.
        AlignElementsToEnd(from.m_x, from.m_y, NormWinkel(from.m_angle - kPi), &target, false);
        DeleteLooseWires();
        RecalcMarkedEnds();
        edit.TouchMarked();
        if (const CVerbindPos* placed = FindEndPosition(from.m_pElement, from.m_nEnd)) {
            const CVerbindPos end = *placed;
            ConnectEnd(&end, false);
        }
        CGleis* fixed = target.m_pElement;
        // The piece that stayed put sets the height: it is read at the clicked end and passed on
        // from there once the joint exists.
        PropagateHeight(fixed, target.m_nEnd - 1,
                        fixed->EndHeight(*this, target.m_nEnd - 1, 0x7FFFFFFF, 1000.0f));
        SetCurrentEnd(FindEndPosition(fixed, target.m_nEnd));
        RecalcExtents();
        moved = edit.Commit(0);
    } else {
        Beep();
    }
    // The marks go in either case, also after a click that only beeped.
    ClearMarks();
    SetCircuitsDirty();
    UpdateAllViews(0);
    return moved;
}

bool CTrackDoc::TransferPropertiesTo(const CGleis& source, CGleis& target) {
    PlanEdit edit(*this, UndoAction::TransferProperties);
    target.m_nLayer = source.m_nLayer;
    // During the electric test just the layer is carried over; colour and text size stay as they
    // are.
    if (!m_bElectricTest) {
        target.m_colour = source.m_colour;
        target.m_fTextSize = source.m_fTextSize;
    }
    edit.Changed();
    return edit.Commit(0);
}

bool CTrackDoc::PlaceLabel(CGleis& element, float distance, float angle) {
    PlanEdit edit(*this, UndoAction::ScrollAdditionalInfo);
    // The label's distance is kept in m_fTextSize, despite that field's name. TransferPropertiesTo
    // copies the same field, so there the distance goes along with it.
    element.m_fTextSize = distance;
    element.m_fTextAngle = angle;
    edit.Changed();
    return edit.Commit(0);
}

bool CTrackDoc::ChangeItemShape(CGleis& element, std::string shape, bool ownText, PlanPointF at,
                                UndoAction action) {
    CGleisDef* def = plan_edit::FindDef(element.m_nKey);
    if (def == nullptr)
        return false;
    PlanEdit edit(*this, action);
    (ownText ? element.m_strText : def->m_strDescription) = std::move(shape);
    element.m_x = at.x;
    element.m_y = at.y;
    RemoveEndPositions(&element);
    element.CalcBounds(def);
    edit.Touch(&element);
    RecalcExtents();
    return edit.Commit(0);
}

bool CTrackDoc::MoveOriginTo(float x, float y) {
    // Every end must stay inside the planning square; a point that would push one out is refused.
    const float half = static_cast<float>(m_nAreaLimit / 2);
    for (const auto& [key, record] : EndPositions()) {
        if (record->m_pElement == nullptr)
            continue;
        const float ex = record->m_x - x, ey = record->m_y - y;
        if (ex < -half || ex > half || ey < -half || ey > half) {
            Beep();
            return false;
        }
    }
    PlanEdit edit(*this, UndoAction::ScrollTrackPlan);
    const CVerbindPos zero(0.0f, 0.0f, 0.0f, 0, nullptr);
    // Brings (x, y) to (0, 0) without a turn, for every element, marked or not.
    AlignElementsToEnd(x, y, 0.0f, &zero, true);
    for (const auto& e : m_elements)
        e->CalcBounds(plan_edit::FindDef(e->m_nKey));
    // Every element moved: all ends are recorded afresh.
    ClearEndPositions();
    RecalcAllEnds();
    SetCurrentEnd(nullptr);
    RecalcExtents();
    edit.Changed();
    return edit.Commit(0);
}

bool CTrackDoc::PutDownPastedItems(const PlanPointF* at) {
    if (!m_bPasteHanging)
        return false;
    // Cleared first, so that a second call finds nothing hanging and returns false.
    m_bPasteHanging = false;
    PlanEdit edit(*this, UndoAction::Paste);
    // The first marked element in list order is the handle of the pasted group. If it lies at (10,
    // 10) and the click is at (50, 30), the marked items shift by (40, 20) without turning. With
    // no click point they stay where they are, and the paste is still committed as a step.
    const CGleis* first = nullptr;
    for (const auto& e : m_elements)
        if (e->m_bMarked && first == nullptr)
            first = e.get();
    if (first != nullptr && at != nullptr) {
        const CVerbindPos to(at->x, at->y, 0.0f, 0, nullptr);
        AlignElementsToEnd(first->m_x, first->m_y, 0.0f, &to, false);
        RecalcMarkedEnds();
        edit.TouchMarked();
    }
    edit.Changed();
    return edit.Commit(0);
}

// Opens no edit of its own. The end records are rebuilt because the bend has changed.
void CTrackDoc::SetFlexTurnoutBend(CGleis& element, float bend) {
    element.m_fExtraFloat = bend;
    RemoveEndPositions(&element);
    RecalcElementEnds(&element);
}

void CTrackDoc::CheckPlanningAreaAfterOpen() {
    switch (AskAboutElementsOutsideArea()) {
    case AreaAnswer::Inside:
        // Nothing lies outside the area, so the views need no redraw; the other two answers go on
        // to it.
        return;
    case AreaAnswer::Deleted:
        break;
    case AreaAnswer::Keep:
        // The undo of the plan just opened: nothing to take back, the elements stay.
        Undo();
        break;
    }
    UpdateAllViews(0);
}
