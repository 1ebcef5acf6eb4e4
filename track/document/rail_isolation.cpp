/*
 * Keeps the isolation bits of rail joints and finds where cables part and which one a click meets.
 * A joint's bits may sit on either of its two sides, so reading, setting and naming them go
 * through GetIsolationOwner, which picks element and slot; a PlanEdit is opened only once there is
 * an owner. The cable half works on polylines: CableJunctionPoint walks two of them from a shared
 * anchor, FindCableJunctions runs it against cables earlier in the list, and HitTestPolyline
 * leaves the winning segment in TheNearestPolylineSegment.
 */
#include "track/document/rail_isolation.h"

#include "platform/base/string_table.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/app_helpers.h"
#include "track/library/drawing_primitives.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

constexpr uint8_t kRailBits = 7;    // first rail 1, second rail 2, third rail 4
constexpr int kMaxIsolatedEnds = 4; // pieces with more ends never carry isolation
constexpr int kPolylinePoints = 80;
constexpr float kCableHitDistance = 10.0f;
constexpr uint16_t kFilterCables = 0x08; // display filter bit of the cables

float Distance(const CFloatPoint& a, const CFloatPoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Of equally near segments the first stays, as only a smaller distance replaces it. With fewer
// than two points the loop never runs and nearest is left unwritten.
float PolylineDistance(std::span<const CFloatPoint> points, bool endSegmentsOnly, float x, float y,
                       NearestPolylineSegment* nearest) {
    const int n = static_cast<int>(points.size());
    float best = FLT_MAX;
    for (int i = 0; i + 1 < n; ++i) {
        const CFloatPoint& a = points[static_cast<size_t>(i)];
        const CFloatPoint& b = points[static_cast<size_t>(i + 1)];
        float fx = x, fy = y;
        const float d = PointSegmentDistance(a.x, a.y, b.x, b.y, fx, fy, true);
        if (d < best) {
            best = d;
            if (nearest != nullptr)
                *nearest = {fx, fy, a.AngleFrom(b.x, b.y), i};
        }
        // Jumps to the last segment: with n = 6 the index becomes 3 here and 4 after the
        // increment, joining points 4 and 5.
        if (i == 0 && endSegmentsOnly && n > 3)
            i = n - 3;
    }
    return best;
}

bool EndSegmentsOnly(const CGleis& e) {
    return (e.m_wFlags & kFlagDeviceIds) != 0;
}

} // namespace

float PolylineDistanceOf(const CGleis& element, float x, float y, NearestPolylineSegment* nearest) {
    std::array<CFloatPoint, kPolylinePoints> points;
    const int n = element.GetPolylinePoints(points.data(), kPolylinePoints);
    return PolylineDistance(std::span(points.data(), static_cast<size_t>(n)), EndSegmentsOnly(element), x, y,
                            nearest);
}

std::optional<CFloatPoint> CableJunctionPoint(const CGleis& other, const CGleis& cable) {
    // An anchor is an anchored element and its end number (held in the height fields); a
    // polyline without an anchored element has nothing to share.
    struct Anchor {
        POSITION element;
        int end;
    };
    const Anchor o[2] = {{other.m_pAnchor1, other.m_nHeight0}, {other.m_pAnchor2, other.m_nHeight1}};
    const Anchor c[2] = {{cable.m_pAnchor1, cable.m_nHeight0}, {cable.m_pAnchor2, cable.m_nHeight1}};
    // A value of 1 means other's first anchor matches cable's second, so only the cable's points
    // are turned round below.
    int shared = -1; // 2 * other's anchor + cable's anchor
    for (int k = 0; k < 4 && shared < 0; ++k) {
        const Anchor& a = o[k / 2];
        const Anchor& b = c[k % 2];
        if (a.element != nullptr && a.element == b.element && a.end == b.end)
            shared = k;
    }
    if (shared < 0)
        return std::nullopt;

    std::array<CFloatPoint, kPolylinePoints> a;
    std::array<CFloatPoint, kPolylinePoints> b;
    const int na = other.GetPolylinePoints(a.data(), kPolylinePoints);
    const int nb = cable.GetPolylinePoints(b.data(), kPolylinePoints);
    if (na < 1 || nb < 1)
        return std::nullopt;
    const std::span<CFloatPoint> pa(a.data(), static_cast<size_t>(na));
    const std::span<CFloatPoint> pb(b.data(), static_cast<size_t>(nb));
    // Both lists start at the shared anchor.
    if (shared / 2 == 1)
        ReversePoints(pa);
    if (shared % 2 == 1)
        ReversePoints(pb);

    // p is the last point known to be shared, i and j the next points not yet passed. The nearer
    // of the two is tried against the other line, so a vertex only one line has does not end the
    // common run. With (0,0), (30,0), (30,50) against (0,0), (30,0), (30,-50), both lists move on
    // to (30,0); then (30,50) lies 50 from the second line, and (30,0) is the result.
    CFloatPoint p = pa[0];
    int i = 1;
    int j = 1;
    while (i < na && j < nb) {
        const CFloatPoint& nextA = pa[static_cast<size_t>(i)];
        const CFloatPoint& nextB = pb[static_cast<size_t>(j)];
        if (Distance(nextB, p) < Distance(nextA, p)) {
            if (PolylineDistance(pa, EndSegmentsOnly(other), nextB.x, nextB.y, nullptr) > 0.5f)
                break;
            p = nextB;
            ++j;
        } else {
            if (PolylineDistance(pb, EndSegmentsOnly(cable), nextA.x, nextA.y, nullptr) > 0.5f)
                break;
            p = nextA;
            ++i;
        }
    }
    if (!(Distance(p, pa[0]) > 1.0f))
        return std::nullopt;
    return p;
}

// ---- the joint's isolation ------------------------------------------------------------------

CGleis* CTrackDoc::GetIsolationOwner(const CVerbindPos* end, uint8_t* outSlot) const {
    if (end == nullptr) {
        if (!HasCurrentEnd())
            return nullptr;
        end = &Current().end;
    }
    CGleis* r = end->m_pElement;
    // End numbers count from 1 and slots from 0, so the reference record, number 0, gives -1 and
    // fails the range check.
    const int a = static_cast<int>(end->m_nEnd) - 1;
    if (r == nullptr || a < 0 || a >= static_cast<int>(r->m_arrEndLinks.size()))
        return nullptr;
    CGleis* s = r->m_arrEndLinks[static_cast<size_t>(a)];
    if (s == nullptr)
        return nullptr;
    const int nR = r->GetEndCount();
    const int nS = s->GetEndCount();
    // The neighbour's slot of this very joint: with the pieces joined twice, the one whose end
    // meets end a; -1 for a link the neighbour does not return, which leaves it no bits.
    const int b = s->GetEndJoinedTo(r, a);
    const bool sCarries = b >= 0 && b < kMaxIsolatedEnds && nS >= 0 && nS <= kMaxIsolatedEnds;
    auto own = [outSlot](CGleis* e, int slot) {
        if (outSlot != nullptr)
            *outSlot = static_cast<uint8_t>(slot);
        return e;
    };
    if (nR >= 0 && nR <= kMaxIsolatedEnds) {
        if (a >= kMaxIsolatedEnds)
            return nullptr;
        // The far side is chosen just when it alone has rail bits. A later change then lands on
        // the byte already in use instead of starting a second set across the joint.
        if (sCarries && (r->m_endAttr[static_cast<size_t>(a)] & kRailBits) == 0 &&
            (s->m_endAttr[static_cast<size_t>(b)] & kRailBits) != 0)
            return own(s, b);
        return own(r, a);
    }
    // The piece asked has too many ends to hold bits, so the far side takes them even while its
    // own are zero.
    return sCarries ? own(s, b) : nullptr;
}

uint8_t CTrackDoc::GetIsolationBits(const CVerbindPos* end) const {
    uint8_t slot = 0;
    const CGleis* owner = GetIsolationOwner(end, &slot);
    return owner == nullptr ? 0 : static_cast<uint8_t>(owner->m_endAttr[slot] & kRailBits);
}

bool CTrackDoc::SetIsolation(const CVerbindPos* end, uint8_t set, uint8_t clear) {
    uint8_t slot = 0;
    CGleis* owner = GetIsolationOwner(end, &slot);
    if (owner == nullptr)
        return false;
    PlanEdit edit(*this, UndoAction::Isolation);
    uint8_t& byte = owner->m_endAttr[slot];
    // Clearing comes last, so a bit named in both masks ends up cleared. The masks are not limited
    // to kRailBits, so callers must pass rail bits only: the byte holds other attributes too.
    byte = static_cast<uint8_t>((byte | set) & ~clear);
    if (m_bElectricTest)
        TheTrackDocApp().SwitchOnConnectionDisplay();
    edit.Changed();
    return edit.Commit(4);
}

bool CTrackDoc::ApplyIsolationCommand(uint8_t set, uint8_t clear, bool electricTest) {
    if (GetIsolationOwner(nullptr, nullptr) == nullptr)
        return false;
    PlanEdit edit(*this, UndoAction::Isolation);
    // The flag goes first because SetIsolation reads it to decide whether to switch on the
    // connection display. A false argument does not end a running test.
    if (electricTest)
        m_bElectricTest = true;
    if (!SetIsolation(nullptr, set, clear))
        return false;
    return edit.Commit(4);
}

std::string CTrackDoc::IsolationRailText(bool firstRail) const {
    uint8_t slot = 0;
    const CGleis* owner = GetIsolationOwner(nullptr, &slot);
    if (owner == nullptr)
        return platform::LoadString(firstRail ? IDS_RAIL_LOWER_ISOLATED : IDS_RAIL_UPPER_ISOLATED);
    // The owner's end faces away from it: its rails are named as seen along that direction.
    const CVerbindPos* end = FindEndPosition(const_cast<CGleis*>(owner), static_cast<uint8_t>(slot + 1));
    const float direction = end != nullptr ? end->m_angle : Current().end.m_angle;
    const float turned = firstRail ? NormWinkel(direction + kPi) : direction;
    // Quarter turns index consecutive string ids, so those four must stay together. For a
    // direction of one quarter turn the second rail gets 1; the first rail, half a turn further
    // on, gets 3, or -1 that becomes 3 below.
    int q = static_cast<int>(std::lround(turned / (kPi / 2.0f)));
    if (q < 0)
        q += 4;
    return platform::LoadString(IDS_RAIL_LOWER_ISOLATED + static_cast<unsigned>(std::clamp(q, 0, 3)));
}

// ---- cables -----------------------------------------------------------------------------------

namespace {

// The plan's own-description polylines in list order. Every cable drawn looks through the ones
// before it, so they are collected once and kept while no element is made, destroyed, moved in
// the list or bounded anew (ElementGeneration), rather than walking the whole plan per cable.
const std::vector<const CGleis*>& OwnDescriptionsOf(const CTrackDoc& doc) {
    struct Cache {
        const CTrackDoc* doc = nullptr;
        std::uint64_t generation = 0;
        std::size_t count = 0;
        std::vector<const CGleis*> list;
    };
    // One document per thread is remembered, and asking for another rebuilds the list. Callers get
    // a reference to plain pointers, so they use it at once and do not keep it.
    thread_local Cache cache;
    const std::uint64_t generation = ElementGeneration();
    if (cache.doc != &doc || cache.generation != generation || cache.count != doc.Elements().size()) {
        cache.list.clear();
        for (const auto& e : doc.Elements())
            if (e->HasOwnDescription())
                cache.list.push_back(e.get());
        cache.doc = &doc;
        cache.generation = generation;
        cache.count = doc.Elements().size();
    }
    return cache.list;
}

} // namespace

std::vector<CTrackDoc::CableJunctionDot> CTrackDoc::FindCableJunctions(const CGleis& cable) const {
    std::vector<CableJunctionDot> dots;
    if (cable.m_pAnchor1 == nullptr && cable.m_pAnchor2 == nullptr)
        return dots; // a freehand line shares no anchor
    for (const CGleis* e : OwnDescriptionsOf(*this)) {
        const CGleis& other = *e;
        // Stopping at the cable itself gives each pair one dot, found from the later cable of the
        // two.
        if (&other == &cable)
            break;
        if (!other.HasOwnDescription() || !IsLayerNotHidden(other.m_nLayer))
            continue;
        if (const std::optional<CFloatPoint> p = CableJunctionPoint(other, cable))
            dots.push_back({*p, std::max(other.m_nKindValue, cable.m_nKindValue)});
    }
    return dots;
}

bool CTrackDoc::DrawCableJunction(platform::Device& dc, float scale, const CGleis& cable,
                                  int lineWidth) const {
    for (const CableJunctionDot& dot : FindCableJunctions(cable)) {
        const float radius = std::max(4.0f, static_cast<float>(lineWidth + dot.kind) * 1.5f);
        DrawCircleMark(dc, RoundInt(dot.at.x * scale), RoundInt(dot.at.y * scale), RoundInt(radius * scale),
                       true, GetCurrentPenColor(&dc), -1);
    }
    return true;
}

bool CTrackDoc::HitTestPolyline(float x, float y, float* bestDist, CVerbindPos** out) const {
    if ((m_wDisplayFilter & kFilterCables) == 0)
        return false;
    // The caller's best so far is the limit when it is below 10, so a nearer hit found earlier is
    // kept. The comparison below is strict: a cable at exactly the limit misses.
    float best = std::min(*bestDist, kCableHitDistance);
    CVerbindPos* found = nullptr;
    NearestPolylineSegment segment;
    for (const auto& e : m_elements) {
        if (!e->HasOwnDescription() || !IsLayerShown(e->m_nLayer))
            continue;
        NearestPolylineSegment near;
        const float d = PolylineDistanceOf(*e, x, y, &near);
        if (!(d < best))
            continue;
        // Only a polyline that can be picked (its reference record) counts.
        CVerbindPos* record = FindEndPosition(e.get(), 0);
        // best is lowered only after this check, so a cable without a record cannot hide a
        // pickable one a little farther off.
        if (record == nullptr)
            continue;
        best = d;
        found = record;
        segment = near;
    }
    if (found == nullptr)
        return false;
    *bestDist = best;
    *out = found;
    // Written only on a hit; after a miss the shared segment, like the caller's outputs, stays as
    // it was.
    TheNearestPolylineSegment() = segment;
    return true;
}
