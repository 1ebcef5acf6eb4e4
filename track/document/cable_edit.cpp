// The cable commands of the plan document: laying, branching, joining and re-routing cables.

#include "track/document/cable_edit.h"

#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/inserted_symbol.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/app_helpers.h"
#include "track/library/geometry.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// A cable still fits when its ends lie this close to its terminals.
constexpr float kFitDistance = 3.0f;
// The most vertices a cable's path is read with.
constexpr int kMaxCablePoints = 1000;
// The display filter's bit of the wiring.
constexpr uint16_t kShowWiring = 0x08;
// New cables and junctions show their item number flag as every inserted symbol does.
constexpr uint16_t kNewCableFlags = kFlagItemNumber;

// The ratios are read at each call, so a route takes the scale and gauge in force at that moment.
// RecalculateCables reads them once and routes its whole walk with that pair.
CableRouteScale TheCableScale() {
    return {TheTrackApp().GetScaleRatio(), TheTrackApp().GetGaugeRatio()};
}

// Only the n points GetPolylinePoints reports are copied out of the full-size buffer. The result
// can be empty or a single point, so callers test its size before they touch the front, the back
// or a segment.
std::vector<PlanPointF> CablePoints(const CGleis& cable) {
    std::vector<CFloatPoint> raw(kMaxCablePoints);
    const int n = cable.GetPolylinePoints(raw.data(), kMaxCablePoints);
    std::vector<PlanPointF> points;
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        points.push_back({raw[static_cast<size_t>(i)].x, raw[static_cast<size_t>(i)].y});
    return points;
}

// A cable keeps its route in the ordinary element fields: start point, direction and, in
// m_fTextSize, the straight distance between its ends. RecalculateCables works out the far end
// again from these, so they must be written together. The anchors are left alone.
void ApplyRoute(CGleis& cable, const CableRoute& route) {
    cable.m_x = route.x;
    cable.m_y = route.y;
    cable.m_angle = route.angle;
    cable.m_fTextSize = route.span;
    cable.m_strText = route.text;
}

// Element and number must both match, since one element can have several terminals and a cable at
// another of them does not count.
bool IsAtEnd(const CGleis& cable, const CGleis* element, int number, int end) {
    return end == 1 ? cable.m_pAnchor1 == element && cable.m_nHeight0 == number
                    : cable.m_pAnchor2 == element && cable.m_nHeight1 == number;
}

TerminalRef CableEnd(const CGleis& cable, int end) {
    return end == 1 ? TerminalRef{cable.m_pAnchor1, cable.m_nHeight0}
                    : TerminalRef{cable.m_pAnchor2, cable.m_nHeight1};
}

// Changes only what the cable is tied to. Its position and path stay as they were until
// RouteCableElement runs.
void SetCableEnd(CGleis& cable, int end, const TerminalRef& ref) {
    if (end == 1) {
        cable.m_pAnchor1 = ref.element;
        cable.m_nHeight0 = ref.number;
    } else {
        cable.m_pAnchor2 = ref.element;
        cable.m_nHeight1 = ref.number;
    }
}

} // namespace

// The key alone is not enough, because an element with its own description need not be anchored.
// Callers dereference both anchors once this has returned true.
bool IsLaidCable(const CGleis& element) {
    return element.m_nKey == kCableKey && element.m_pAnchor1 != nullptr && element.m_pAnchor2 != nullptr;
}

// The list is made on first use, also after SetCableTerminals(nullptr). Getting it does not bring
// it up to date: a caller that has changed terminals calls Rebuild before it looks any up.
CableTerminalSource* CTrackDoc::GetCableTerminals() const {
    if (m_cableTerminals == nullptr)
        m_cableTerminals = MakeCircuitCableTerminals(const_cast<CTrackDoc&>(*this));
    return m_cableTerminals.get();
}

// Both terminals are looked up before anything is written, so false means the cable is unchanged.
// The cable's present text goes into RouteCable, which is how the sides chosen earlier carry over;
// flipEnd 1 or 2 turns that end, 0 turns neither.
bool CTrackDoc::RouteCableElement(CGleis& cable, int flipEnd) {
    const auto t1 = GetCableTerminals()->Find(cable.m_pAnchor1, cable.m_nHeight0);
    const auto t2 = GetCableTerminals()->Find(cable.m_pAnchor2, cable.m_nHeight1);
    if (!t1 || !t2)
        return false;
    ApplyRoute(cable, RouteCable(*t1, *t2, cable.m_strText, flipEnd, TheCableScale()));
    return true;
}

// Sorts the laid cables into three kinds: those that lost a terminal are removed, those that still
// fit are skipped, the others are routed. The result counts the removed and the routed ones. It
// opens no undo step itself; OnRecalculateAllCables wraps it in one.
int CTrackDoc::RecalculateCables(bool rebuildTerminals, bool forceAll) {
    m_bCablesDirty = false;
    if (rebuildTerminals)
        GetCableTerminals()->Rebuild(*this);
    const CableRouteScale scale = TheCableScale();
    const bool routeAnew = TheTrackDocApp().RoutesCablesAnew();
    // The cables to delete are collected first and go together once the walk is done.
    std::vector<POSITION> vanished;
    std::vector<CGleis*> routed;
    for (const auto& owned : m_elements) {
        CGleis& cable = *owned;
        if (!IsLaidCable(cable))
            continue;
        const auto t1 = GetCableTerminals()->Find(cable.m_pAnchor1, cable.m_nHeight0);
        const auto t2 = GetCableTerminals()->Find(cable.m_pAnchor2, cable.m_nHeight1);
        if (!t1 || !t2) {
            // An element whose definition the library lacks shows no terminals: its cables are
            // kept as they are rather than lost with a symbol file that is not loaded.
            if (plan_edit::FindDef(cable.m_pAnchor1->m_nKey) != nullptr &&
                plan_edit::FindDef(cable.m_pAnchor2->m_nKey) != nullptr)
                vanished.push_back(&cable);
            // Deleted or kept, the cable must stop here, because the routing below dereferences
            // both terminals.
            continue;
        }
        if (!forceAll) {
            // The far end is not stored; it is the start moved by the span along the angle. If a
            // terminal goes from (100, 50) to (130, 50), the cable's end is 30 away and it is
            // routed again; a shift of 2 is still a fit.
            float ex = cable.m_x, ey = cable.m_y;
            PolarStep(&ex, &ey, cable.m_angle, cable.m_fTextSize);
            if (std::hypot(cable.m_x - t1->x, cable.m_y - t1->y) < kFitDistance &&
                std::hypot(ex - t2->x, ey - t2->y) < kFitDistance)
                continue;
        }
        // The old path has to be read before ApplyRoute overwrites the position, angle and text it
        // is drawn from. A span of zero marks a cable that has no path worth keeping yet.
        std::vector<PlanPointF> points;
        if (!forceAll && !routeAnew && cable.m_fTextSize != 0.0f)
            points = CablePoints(cable);
        const CableRoute route = RouteCable(*t1, *t2, cable.m_strText, 0, scale);
        ApplyRoute(cable, route);
        if (points.size() >= 2) {
            // The user's path stays: only its ends move to the terminals.
            points.front() = {t1->x, t1->y};
            points.back() = {t2->x, t2->y};
            // The inner points are plan coordinates and stay put, while the text is written
            // relative to the new route's angle. A path (0,0), (40,0), (40,30), (70,30), (100,50)
            // whose second terminal moves to (130,50) changes in its last point only.
            cable.m_strText = KeptRouteText(route.text, points, route.angle);
        }
        routed.push_back(&cable);
    }
    // Removing inside the loop would change m_elements while it is being walked. No cable is in
    // both lists, so the pointers in routed are not among those removed here.
    if (!vanished.empty())
        RemoveElements(vanished);
    for (CGleis* cable : routed)
        RecalcElementEnds(cable);
    return static_cast<int>(routed.size() + vanished.size());
}

// A plan without cables returns early and is spared the rebuilding of the terminal list. True
// means that at least one cable was routed or removed.
bool CTrackDoc::FollowCablesOfCommittingEdit() {
    const bool anyCable = std::any_of(m_elements.begin(), m_elements.end(),
                                      [](const std::unique_ptr<CGleis>& e) { return IsLaidCable(*e); });
    if (!anyCable)
        return false;
    return RecalculateCables(true, false) > 0;
}

// With `to` given the cable is laid without asking; with nullptr the dialog supplies the far
// terminal and the id option.
CGleis* CTrackDoc::AddCable(const TerminalRef& from, const TerminalRef* to) {
    TerminalRef target;
    uint16_t option = 0;
    if (to != nullptr) {
        target = *to;
    } else {
        CEditPrompts* prompts = CurrentEditPrompts();
        if (prompts == nullptr)
            return nullptr;
        InsertCableValues values;
        values.from = from;
        values.fromName = GetCableTerminals()->Name(from);
        values.rows = GetCableTerminals()->TargetsFrom(*this, from);
        values.useId = TheTrackDocApp().CableDialogUsesIds();
        // Cancel, no row (-1) and a row past the end all leave quietly, before the id option is
        // remembered. With three rows, 0 to 2 are accepted.
        if (!prompts->RunInsertCableDialog(*this, values) || values.chosen < 0 ||
            values.chosen >= static_cast<int>(values.rows.size()))
            return nullptr;
        TheTrackDocApp().SetCableDialogUsesIds(values.useId);
        target = values.rows[static_cast<size_t>(values.chosen)].terminal;
        if (values.useId)
            option = kFlagDeviceIds;
    }
    // The null tests come first so that the elements can be dereferenced further down. A number
    // the element does not have fails in Find.
    const bool known = from.element != nullptr && target.element != nullptr &&
                       GetCableTerminals()->Find(from.element, from.number) &&
                       GetCableTerminals()->Find(target.element, target.number);
    // A library without the cable definition cannot draw one: none is laid.
    if (!known || from == target || plan_edit::FindDef(kCableKey) == nullptr) {
        Beep();
        return nullptr;
    }
    // The edit is opened only after every refusal above, so a refused cable leaves no undo step.
    PlanEdit edit(*this, UndoAction::Cable);
    // The position is provisional: routing replaces it with that of the first terminal.
    CGleis* cable = AddElement(kCableKey, from.element->m_x, from.element->m_y, 0.0f, 0,
                               RememberedLayer(*this, StandardLayer::Cable),
                               static_cast<uint16_t>(kNewCableFlags | option));
    if (cable == nullptr)
        return nullptr;
    // Both ends must be set before routing, which finds its terminals through them.
    SetCableEnd(*cable, 1, from);
    SetCableEnd(*cable, 2, target);
    RouteCableElement(*cable, 0);
    edit.Touch(cable);
    ClearMarks();
    SetCurrentPos(cable);
    return edit.Commit(0) ? cable : nullptr;
}

// Measures the point against each segment of the shown cables. The comparison is strict, so on a
// tie the earlier cable or segment wins; with nothing in reach the cable stays null.
CTrackDoc::CablePoint CTrackDoc::NearestCablePoint(float x, float y) const {
    CablePoint nearest;
    float best = FLT_MAX;
    for (const auto& owned : m_elements) {
        CGleis& cable = *owned;
        if (!IsLaidCable(cable) || !IsLayerShown(cable.m_nLayer))
            continue;
        const std::vector<PlanPointF> points = CablePoints(cable);
        const size_t n = points.size();
        // Written as i + 1 < n so that an empty path does not wrap around below zero. With device
        // ids shown, a path of six points has segments 0 to 4, and 1 to 3 are passed over.
        for (size_t i = 0; i + 1 < n; ++i) {
            // Cables that show device ids are drawn by their first and last segments only.
            if ((cable.m_wFlags & kFlagDeviceIds) != 0 && i > 0 && i + 2 < n)
                continue;
            // PointSegmentDistance turns these copies into the foot point on the segment, while x
            // and y stay intact for the next one.
            float fx = x, fy = y;
            const float d = PointSegmentDistance(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                                                 fx, fy, true);
            if (d < best && d <= kCableHitDistance) {
                best = d;
                nearest = {&cable, fx, fy,
                           std::atan2(points[i + 1].y - points[i].y, points[i + 1].x - points[i].x)};
            }
        }
    }
    return nearest;
}

// Splits the hit cable at a new junction. The old element keeps its first end, farPart takes over
// the second, and branch comes from the given terminal; all three have the junction as their
// second end.
CGleis* CTrackDoc::BranchCable(const TerminalRef& from, float x, float y) {
    if (from.element == nullptr)
        return nullptr;
    const CablePoint at = NearestCablePoint(x, y);
    CGleis* nearest = at.cable;
    const float footX = at.x, footY = at.y, direction = at.direction;
    // Nothing in reach, or a cable already tied to the starting element, is refused without a
    // beep.
    if (nearest == nullptr || nearest->m_pAnchor1 == from.element || nearest->m_pAnchor2 == from.element)
        return nullptr;
    if (plan_edit::FindDef(kCableJunctionKey) == nullptr || plan_edit::FindDef(kCableKey) == nullptr) {
        Beep();
        return nullptr;
    }
    PlanEdit edit(*this, UndoAction::Cable);
    const int layer = nearest->m_nLayer;
    CGleis* junction = AddElement(kCableJunctionKey, footX, footY, direction, 0, layer, kNewCableFlags);
    CGleis* farPart =
        junction != nullptr ? AddElement(kCableKey, 0, 0, 0, 0, layer, kNewCableFlags) : nullptr;
    CGleis* branch = farPart != nullptr ? AddElement(kCableKey, 0, 0, 0, 0, layer, kNewCableFlags) : nullptr;
    if (branch == nullptr)
        return nullptr; // the plan is full; the edit puts back what was added
    const TerminalRef atJunction{junction, kCableJunctionTerminal};
    // The old second end has to be copied to farPart before nearest is tied to the junction two
    // lines down, or it would be lost.
    SetCableEnd(*farPart, 1, CableEnd(*nearest, 2));
    SetCableEnd(*farPart, 2, atJunction);
    SetCableEnd(*nearest, 2, atJunction);
    // The old path ran on to the far terminal and no longer applies, so the shortened cable is
    // routed from an empty text.
    nearest->m_strText.clear();
    nearest->m_fTextSize = 0.0f;
    SetCableEnd(*branch, 1, from);
    SetCableEnd(*branch, 2, atJunction);
    edit.Touch(junction);
    RecalcElementEnds(junction);
    // The junction is new, so its terminal must enter the list before the three cables look it up;
    // without it RouteCableElement would return false.
    GetCableTerminals()->Rebuild(*this);
    for (CGleis* cable : {nearest, farPart, branch}) {
        RouteCableElement(*cable, 0);
        edit.Touch(cable);
    }
    InvalidateWiring();
    ClearMarks();
    SetCurrentPos(branch);
    return edit.Commit(0) ? junction : nullptr;
}

// Replaces the first two cables in plan order that meet at the terminal by one running between
// their far ends. After a branching these are the two halves of the split cable. A third cable is
// not touched, and with fewer than two nothing happens.
bool CTrackDoc::JoinCablesAtJunction(CGleis* junction, int terminal) {
    if (junction == nullptr)
        return false;
    CGleis* a = nullptr;
    CGleis* b = nullptr;
    for (const auto& owned : m_elements) {
        CGleis& cable = *owned;
        if (!IsLaidCable(cable) ||
            (!IsAtEnd(cable, junction, terminal, 1) && !IsAtEnd(cable, junction, terminal, 2)))
            continue;
        if (a == nullptr) {
            a = &cable;
        } else {
            b = &cable;
            break;
        }
    }
    if (b == nullptr || plan_edit::FindDef(kCableKey) == nullptr)
        return false;
    const bool aStartsAtJunction = IsAtEnd(*a, junction, terminal, 1);
    const bool bEndsAtJunction = !IsAtEnd(*b, junction, terminal, 1);
    // Each far end is the one opposite the junction. After BranchCable both halves end there, so
    // the first ends of A and B are taken and only B's path is reversed.
    const TerminalRef aFar = CableEnd(*a, aStartsAtJunction ? 2 : 1);
    const TerminalRef bFar = CableEnd(*b, bEndsAtJunction ? 1 : 2);
    // Both paths are read before anything changes: from A's far end to the junction, then on
    // to B's far end.
    std::vector<PlanPointF> path = CablePoints(*a);
    if (aStartsAtJunction)
        std::reverse(path.begin(), path.end());
    std::vector<PlanPointF> second = CablePoints(*b);
    if (bEndsAtJunction)
        std::reverse(second.begin(), second.end());
    // B's first point is the junction, which already closes A's path, so it is left out: two
    // points and two points make three.
    if (!path.empty() && !second.empty())
        path.insert(path.end(), second.begin() + 1, second.end());

    PlanEdit edit(*this, UndoAction::Cable);
    CGleis* joined = AddElement(kCableKey, 0, 0, 0, 0, b->m_nLayer, kNewCableFlags);
    // The old cables are still in place here, so a failed insertion loses neither.
    if (joined == nullptr)
        return false;
    SetCableEnd(*joined, 1, aFar);
    SetCableEnd(*joined, 2, bFar);
    const bool routed = RouteCableElement(*joined, 0);
    // Routing comes first because the joined path is written relative to the angle it sets. A path
    // of fewer than two points leaves the routed text standing.
    if (routed && path.size() >= 2)
        joined->m_strText = "NS0,N" + CablePolylineText(path, joined->m_angle) + "#";
    const std::vector<POSITION> old{a, b};
    RemoveElements(old, false);
    edit.Touch(joined);
    edit.Changed();
    return edit.Commit(0);
}

// Works on the target alone when there is one, else on the marked junctions. They are collected
// first because each join adds and removes elements in m_elements.
void CTrackDoc::JoinCablesAtJunctionsBeingDeleted(CGleis* target) {
    std::vector<CGleis*> junctions;
    for (const auto& owned : m_elements)
        if (owned->m_nKey == kCableJunctionKey &&
            (target != nullptr ? owned.get() == target : owned->m_bMarked))
            junctions.push_back(owned.get());
    for (CGleis* junction : junctions)
        JoinCablesAtJunction(junction, kCableJunctionTerminal);
}

// Gets the plan ready for laying cables. The question comes only when the wiring is hidden, and
// declining it is the one way to get false, with nothing changed.
bool CTrackDoc::OnInsertCable() {
    if ((m_wDisplayFilter & kShowWiring) == 0) {
        if (platform::ShowMessage(IDS_SHOW_WIRING, platform::MB_OKCANCEL | platform::MB_ICONQUESTION) !=
            platform::IDOK)
            return false;
        m_wDisplayFilter |= kShowWiring;
        SetModifiedFlag();
        UpdateAllViews(0);
    }
    if (HasTrackApp())
        TheTrackDocApp().SwitchOnConnectionDisplay();
    if (!IsElectricTestOn())
        ToggleElectricTest();
    return true;
}

// An element that already shows its terminals returns false before an edit is opened, so no empty
// undo step arises.
bool CTrackDoc::ShowConnectionsOf(CGleis* element) {
    if (element == nullptr || (element->m_wFlags & kFlagTerminals) != 0)
        return false;
    PlanEdit edit(*this, UndoAction::Properties);
    element->m_wFlags = static_cast<uint16_t>(element->m_wFlags | kFlagTerminals);
    edit.Changed();
    return edit.Commit(0);
}

// Forcing takes in cables that still fit and gives up hand-drawn bends, since the old points are
// read only when forceAll is false.
bool CTrackDoc::OnRecalculateAllCables() {
    PlanEdit edit(*this, UndoAction::ChangeFreehandLine);
    RecalculateCables(true, true);
    edit.Changed();
    return edit.Commit(0);
}

bool CTrackDoc::CanRecalcCable() const {
    const CGleis* current = GetCurrentPos();
    return current != nullptr && IsLaidCable(*current);
}

bool CTrackDoc::OnRecalculateSelectedCable() {
    CGleis* cable = GetCurrentPos();
    if (cable == nullptr || !IsLaidCable(*cable)) {
        Beep();
        return false;
    }
    PlanEdit edit(*this, UndoAction::ChangeFreehandLine);
    // Routing reads the list, not the elements, so the list is renewed first.
    GetCableTerminals()->Rebuild(*this);
    if (!RouteCableElement(*cable, 0)) {
        Beep();
        return false;
    }
    edit.Touch(cable);
    return edit.Commit(0);
}

// The end number goes straight to RouteCable as the end to turn. Turning end 2 and then end 1
// takes the side number from 0 to 2 and then to 3.
bool CTrackDoc::RerouteSelectedCable(CGleis& cable, int end) {
    if (!IsLaidCable(cable) || (end != 1 && end != 2)) {
        Beep();
        return false;
    }
    PlanEdit edit(*this, UndoAction::Cable);
    if (!RouteCableElement(cable, end)) {
        Beep();
        return false;
    }
    edit.Touch(&cable);
    return edit.Commit(0);
}

// Number 0 stands for any terminal of the element.
bool CTrackDoc::IsTerminalWired(const CGleis* element, int number) const {
    if (element == nullptr)
        return false;
    return std::any_of(m_elements.begin(), m_elements.end(), [&](const std::unique_ptr<CGleis>& e) {
        if (!IsLaidCable(*e))
            return false;
        return (e->m_pAnchor1 == element && (number == 0 || e->m_nHeight0 == number)) ||
               (e->m_pAnchor2 == element && (number == 0 || e->m_nHeight1 == number));
    });
}

// Only terminals with a type above 98 answer. The reach grows with the scale ratio, and end 1 wins
// when both ends are within it.
int CTrackDoc::HitSelectedCableEnd(const CGleis& cable, float x, float y) const {
    if (!IsLaidCable(cable))
        return 0;
    const float reach = 5.0f * TheTrackApp().GetScaleRatio();
    for (int end = 1; end <= 2; ++end) {
        const TerminalRef ref = CableEnd(cable, end);
        const auto t = GetCableTerminals()->Find(ref.element, ref.number);
        if (t && t->type > 98 && std::hypot(t->x - x, t->y - y) <= reach)
            return end;
    }
    return 0;
}
