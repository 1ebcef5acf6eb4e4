/*
 * Works out the joints, heights, label text and bounds of one placed element. Much of it starts
 * from m_nKey: the library definition gives the end count, the crossing test and the shape to
 * measure, and a key without one yields -1, false or unchanged bounds. End positions come from a
 * document's end records: EndHeight reads them from the document passed in, while GetEndJoinedTo
 * builds a temporary one. Bounds start inverted and grow point by point, and a real change moves
 * the element generation on. DistanceToPolyline also leaves the nearest segment in a shared record
 * for use after the call.
 */
#include "track/document/gleis.h"

#include "platform/base/c_number.h"
#include "track/document/plan_geometry.h"
#include "track/document/shape_runner.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/app_helpers.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

namespace {

CGleisDef* FindDef(uint16_t key) {
    CGleisDef* def = nullptr;
    return TheTrackApp().GetGleisList().FindByKey(key, def) ? def : nullptr;
}

} // namespace

// An equal rectangle is not counted, so measuring an unchanged element again does not make indexes
// file everything anew.
ElementBounds& ElementBounds::operator=(const platform::Rect& r) {
    if (!(r == m_rect)) {
        m_rect = r;
        NoteElementChange();
    }
    return *this;
}

// Any number of sides other than four, as in "= {}", gives the zero rectangle, which BoundsAreZero
// takes as not measured.
ElementBounds& ElementBounds::operator=(std::initializer_list<int> sides) {
    platform::Rect r;
    if (sides.size() == 4) {
        const int* v = sides.begin();
        r = platform::Rect{v[0], v[1], v[2], v[3]};
    }
    return *this = r;
}

CGleis::CGleis(uint16_t key, float x, float y, float angle, int variant, int layer, uint16_t flags)
    : m_nKey(key), m_wFlags(flags), m_x(x), m_y(y), m_angle(angle), m_nVariant(variant), m_nLayer(layer) {
    NoteElementChange();
    const int ends = GetEndCount();
    // An unknown key gives -1, which must not reach the cast to size_t; such an element has
    // neither links nor circuit slots.
    if (ends > 0) {
        m_arrEndLinks.assign(static_cast<size_t>(ends), nullptr);
        AllocCircuitSlots();
    }
}

CGleis::~CGleis() {
    NoteElementChange();
    // An element may outlive the application object, whose library went with it.
    if (CGleisDef::IsOwnNumber(m_nKey) && m_nVariant >= 0 && !m_bSharesDefinition && HasTrackApp())
        TheTrackApp().GetGleisList().RemoveByKey(m_nKey, true);
}

int CGleis::GetEndCount() const {
    return TheTrackApp().GetSymbolStateCount(m_nKey);
}

// Sets all slots to 0, so circuits entered before are lost when it is called again. A key without
// a definition gets three.
void CGleis::AllocCircuitSlots() {
    m_arrCircuits.assign(HasSixCircuitSlots(FindDef(m_nKey)) ? 6 : 3, 0);
}

// The comma belongs to the search text: it keeps longer names that merely begin with NSkato2 from
// matching.
bool CGleis::HasSixCircuitSlots(const CGleisDef* def) {
    return def != nullptr &&
           (def->IsCrossing() || def->m_strDescription.find("NSkato2,") != std::string::npos);
}

bool CGleis::IsCrossing() const {
    const CGleisDef* def = FindDef(m_nKey);
    return def != nullptr && def->IsCrossing();
}

bool CGleis::IsDoubleTrack() const {
    const CGleisDef* def = FindDef(m_nKey);
    return def != nullptr && def->m_strDescription.find("NSkato2,") != std::string::npos;
}

bool CGleis::IsAllEndsJoinedType() const {
    return m_nKey == 2598 || m_nKey == 4217 || m_nKey == 9094 || m_nKey == 11096 || m_nKey == 17656;
}

bool CGleis::IsAlongAxis(float angle) const {
    const float d = std::fabs(angle - m_angle);
    return d < 0.1f || std::fabs(d - kPi) < 0.1f;
}

int CGleis::CountConnectedEnds() const {
    // The smaller count is used, as the definition may state more ends than links are held, or -1
    // when the key is unknown; the result is then 0.
    const int ends = std::min<int>(GetEndCount(), static_cast<int>(m_arrEndLinks.size()));
    int n = 0;
    for (int i = 0; i < ends; ++i)
        n += m_arrEndLinks[static_cast<size_t>(i)] != nullptr ? 1 : 0;
    return n;
}

// Gives the first match, so nullptr finds the first open end.
int CGleis::GetEndIndexTo(POSITION other) const {
    for (size_t i = 0; i < m_arrEndLinks.size(); ++i)
        if (m_arrEndLinks[i] == other)
            return static_cast<int>(i);
    return -1;
}

int CGleis::GetEndJoinedTo(CGleis* other, int otherEnd) const {
    int candidate = -1;
    int second = -1;
    for (size_t i = 0; i < m_arrEndLinks.size(); ++i) {
        if (m_arrEndLinks[i] != other)
            continue;
        if (candidate < 0) {
            candidate = static_cast<int>(i);
        } else {
            second = static_cast<int>(i);
            break;
        }
    }
    // With one joined end or none the answer is known, and the temporary document is not built.
    if (second < 0)
        return candidate;
    // Both ends meet the same element (a reverse loop): the nearer end is the joined one.
    CTrackDoc pair(this, other);
    // The pair holds copies in the order this, other. Its end records go by the positions of the
    // copies, so m_pos of the originals would not find them.
    const POSITION thisCopy = pair.GetFirstElementPosition();
    POSITION walk = thisCopy;
    pair.GetNextElement(walk);
    const POSITION otherCopy = walk;
    // End records count from 1, the link indexes here from 0.
    const CVerbindPos* p = pair.FindEndPosition(otherCopy, static_cast<uint8_t>(otherEnd + 1));
    const CVerbindPos* a = pair.FindEndPosition(thisCopy, static_cast<uint8_t>(candidate + 1));
    const CVerbindPos* b = pair.FindEndPosition(thisCopy, static_cast<uint8_t>(second + 1));
    if (p == nullptr || a == nullptr || b == nullptr)
        return candidate;
    const float da = std::hypot(p->m_x - a->m_x, p->m_y - a->m_y);
    const float db = std::hypot(p->m_x - b->m_x, p->m_y - b->m_y);
    return da <= db ? candidate : second;
}

// INT_MAX and 1000 stand for "not given" and are replaced by the element's own height and grade.
// Example: base 100, height 1 of 20 (2.0 percent) and an end 250 along the axis give 100 + 250 *
// 2.0 * 0.01 = 105. Pieces with two ends ignore base and grade and return the stored height.
int CGleis::EndHeight(const CTrackDoc& doc, int end, int base, float grade) const {
    if (GetEndCount() == 2 && (end == 0 || end == 1))
        return end == 0 ? m_nHeight0 : m_nHeight1;
    if (base == INT_MAX)
        base = m_nHeight0;
    if (grade == 1000.0f)
        grade = static_cast<float>(m_nHeight1) * 0.1f;
    const CVerbindPos* p1 = doc.FindEndPosition(m_pos, 1);
    const CVerbindPos* p2 = doc.FindEndPosition(m_pos, static_cast<uint8_t>(end + 1));
    if (p2 == nullptr)
        return 0;
    // Without end 1 there is nothing to measure from: the end lies at the base height.
    if (p1 == nullptr)
        return base;
    // The offset is projected onto the direction of end 1, so a sideways shift adds no height. The
    // distance has no sign; the grade alone decides between rise and fall.
    const float d =
        std::fabs((p1->m_x - p2->m_x) * std::cos(p1->m_angle) + (p1->m_y - p2->m_y) * std::sin(p1->m_angle));
    return base + RoundInt(d * grade * 0.01f);
}

std::string CGleis::GetTextTail() const {
    // An anchor without text is passed over in favour of the element's own, and an element
    // anchored to itself must not recurse.
    if (m_nVariant >= 250 && m_pAnchor1 != nullptr && !m_pAnchor1->m_strText.empty() && m_pAnchor1 != this)
        return m_pAnchor1->GetTextTail();
    const size_t slash = m_strText.find('\\');
    return slash == std::string::npos ? m_strText : m_strText.substr(slash + 1);
}

void CGleis::SetText(const std::string& text) {
    // Tested before the new text is stored. Text that was emptied counts as new, so the next one
    // gets the default size and angle (about 115 degrees) again.
    if (m_strText.empty()) {
        m_fTextSize = 2.0f * TheTrackDocApp().m_fTextBase;
        m_fTextAngle = 2.0071285f;
    }
    m_strText = text;
    NoteElementChange(); // the label widens the extended bounds
}

void CGleis::ResetBounds() {
    // Inverted on purpose: the first point lies beyond all four sides and so sets each of them.
    m_rcBounds = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
}

void CGleis::ExtendBounds(float x, float y) {
    // Works on a copy and assigns once, so a point that moves two sides counts as one change.
    platform::Rect b = m_rcBounds;
    ExtendRect(b, x, y);
    m_rcBounds = b;
}

// The four tests are independent, not else branches, because the first point after a reset must
// set both opposite sides: x = 12.4 gives left 12 and right 13.
void CGleis::ExtendRect(platform::Rect& b, float x, float y) {
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    if (x > static_cast<float>(b.right))
        b.right = ix + 1;
    if (x < static_cast<float>(b.left))
        b.left = ix;
    if (y > static_cast<float>(b.bottom))
        b.bottom = iy + 1;
    if (y < static_cast<float>(b.top))
        b.top = iy;
}

// A caller that has the definition at hand passes it and saves the lookup.
void CGleis::CalcBounds(CGleisDef* def) {
    if (def == nullptr)
        def = FindDef(m_nKey);
    if (def == nullptr)
        return;
    MeasureBounds(*this, *def);
}

void CGleis::GetExtendedBounds(platform::Rect* out) const {
    int m = 0;
    if (!BoundsAreZero()) {
        if (HasOwnDescription()) {
            m = 20;
        } else {
            const CGleisDef* def = FindDef(m_nKey);
            const float h = TheTrackDocApp().m_fLabelFontHeight;
            const float n = def != nullptr ? static_cast<float>(def->m_strSecondName.size()) : 0.0f;
            const platform::Rect& b = m_rcBounds;
            const int side = std::min(b.right - b.left, b.bottom - b.top);
            // The label's estimated length less half the shorter side, never below 0. With h =
            // -10, 8 characters and a side of 40 it is 80 - 20 = 60.
            m = std::max(0, static_cast<int>(-h * n - static_cast<float>(side) / 2.0f));
            const float base = TheTrackDocApp().m_fTextBase;
            m += static_cast<int>(base);
            if (!m_strText.empty())
                m += static_cast<int>(m_fTextSize) + 30;
        }
    }
    // The vertical sides change places here: top receives the larger y and bottom the smaller, the
    // reverse of m_rcBounds.
    const platform::Rect& b = m_rcBounds;
    *out = {b.left - m, b.bottom + m, b.right + m, b.top - m};
}

// Measured from the element's position, not the centre of the box, to the farthest corner: a box
// from (0, 0) to (30, 40) around an element at (0, 0) gives 50.
float CGleis::GetBoundsRadius() {
    if (BoundsAreZero())
        CalcBounds();
    float r = 0.0f;
    const platform::Rect& b = m_rcBounds;
    const int xs[2] = {b.left, b.right};
    const int ys[2] = {b.top, b.bottom};
    for (int cx : xs)
        for (int cy : ys)
            r = std::max(r, std::hypot(static_cast<float>(cx) - m_x, static_cast<float>(cy) - m_y));
    return r;
}

int CGleis::GetPolylinePoints(CFloatPoint* out, int maxPoints) const {
    if (maxPoints <= 0)
        return 0;
    float x = m_x;
    float y = m_y;
    float dir = m_angle;
    int count = 0;
    out[count++] = CFloatPoint(x, y);
    const std::string_view text(m_strText);
    for (size_t i = 0; i < text.size() && count < maxPoints; ++i) {
        if (text[i] != 'T')
            continue;
        float turn = 0.0f;
        float length = 0.0f;
        if (platform::ScanC(text.substr(i), "T%f,%f,", &turn, &length) != 2)
            continue;
        // Turns add up, each relative to the leg before. A part of length 0 only turns and adds no
        // point.
        dir += turn * kDegToRad;
        if (length != 0.0f) {
            PolarStep(&x, &y, dir, length);
            out[count++] = CFloatPoint(x, y);
        }
    }
    return count;
}

// Returns FLT_MAX and leaves the shared record as it was when the chain has fewer than two points.
// On equal distances the earlier segment stays.
float CGleis::DistanceToPolyline(int x, int y) const {
    CFloatPoint points[80];
    const int n = GetPolylinePoints(points, 80);
    float best = FLT_MAX;
    // For cables with device ids the body moves i on: with 6 points it becomes 3 after the first
    // segment, and the increment makes it 4, the last segment.
    for (int i = 0; i + 1 < n; ++i) {
        CFloatPoint foot(static_cast<float>(x), static_cast<float>(y));
        const float d = PointSegmentDistance(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                                             foot.x, foot.y, true);
        if (d < best) {
            best = d;
            NearestPolylineSegment& near = TheNearestPolylineSegment();
            near.footX = foot.x;
            near.footY = foot.y;
            near.angle = points[i].AngleFrom(points[i + 1].x, points[i + 1].y);
            near.index = i;
        }
        // Cables showing device ids are measured on their first and last segments only.
        if (i == 0 && (m_wFlags & kFlagDeviceIds) != 0 && n > 3)
            i = n - 3;
    }
    return best;
}
