/*
 * Collects contact-wire segments by drawing the plan's elements into the helper as a sink, then
 * answers where a pole may stand. CollectWires has to run before the geometric queries, because
 * they search its segments. FindNearestWire is the core: it leaves a foot point, a wire direction
 * and a perpendicular in shared members, which AlignAngles and GetPointBesideWire then use. The
 * under-wire tests go through it too, and FindPolePosition, SnapToLine and UncoveredMarks are
 * built on those tests. The wire types follow a second path: loaded from the library, they give
 * the span limits, the span lines and the labels, with entries 0 and 1 reserved for the automatic
 * choices.
 */
#include "track/document/catenary_helper.h"

#include "platform/base/c_number.h"
#include "track/document/gleis.h"
#include "track/document/shape_runner.h"
#include "track/document/track_doc.h"
#include "track/library/draw_mode.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/placed_element.h"
#include "track/library/smooth_curve.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Row order is the meaning of the system number in the settings, so rows must keep their places.
// Columns are wire category A, wire category B (0 for none), marker code and step offset: index 9
// takes categories 204 and 206, marker 216 and offset 4.25.
constexpr std::array<CatenarySystem, kCatenarySystems> kSystems = {{
    {202, 0, 201, 5},      {203, 0, 214, 0},   {215, 0, 225, 5},   {217, 0, 226, 0},   {219, 0, 227, 0},
    {220, 0, 228, 0},      {234, 0, 229, 0},   {248, 0, 230, 0},   {249, 0, 231, 0},   {204, 206, 216, 4.25},
    {204, 207, 218, 3.25}, {206, 0, 233, 0},   {243, 242, 232, 0}, {243, 244, 247, 8}, {242, 0, 250, 10.5},
    {223, 222, 205, 5},    {223, 224, 241, 4}, {222, 0, 221, 3},   {208, 0, 209, 0},   {240, 0, 239, 0},
    {236, 0, 235, 0},      {238, 0, 237, 0},   {211, 0, 210, 0},   {213, 0, 212, 0},   {246, 0, 245, 0},
}};

// The marker code that makes parts without ends count as short wires at their reference point.
constexpr int kReferenceStubMarker = 245;
// The wire category whose systems start with the automatic type of variable span.
constexpr int kVariableSpanCategory = 246;
constexpr float kAngleStep = 0.0017453291f; // 0.1 degree

const CGleisDef* FindDef(std::uint16_t key) {
    return HasTrackApp() ? TheTrackApp().FindGleisDef(key) : nullptr;
}

// Touching edges count as meeting, so a rectangle of no height, such as that of a level wire, can
// still be found.
bool Intersects(const platform::Rect& a, const platform::Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace

const CatenarySystem& CatenarySystemAt(int index) {
    return kSystems[static_cast<std::size_t>(std::clamp(index, 0, kCatenarySystems - 1))];
}

// The margins differ: a type of 100 to 200 accepts 99.5 up to 200.1.
bool IsSpanAccepted(float span, float minSpan, float maxSpan) {
    return span >= minSpan - 0.5f && span <= maxSpan + 0.1f;
}

CCatenaryHelper& TheCatenaryHelper() {
    static CCatenaryHelper helper;
    return helper;
}

// ---- set-up --------------------------------------------------------------------------------------

bool CCatenaryHelper::Init(const CatenarySetting& setting, float scaleRatio) {
    m_active = true;
    ResetOffset();
    m_tolerance = scaleRatio * setting.toleranceFactor;
    m_poleSystem = setting.poleSystem;
    // The pole system decides whether stubs are collected but is no part of the cache key, so a
    // new setting has to drop the cache itself.
    m_cache.reset();
    ResetStep();
    return LoadWireTypes(setting.wireSystem);
}

bool CCatenaryHelper::LoadWireTypes(int wireSystem) {
    // The build counter stands for the library's identity. When system and counter both match, the
    // early return also keeps the current selection and whatever AutoSelectWireType put into
    // entries 0 and 1.
    const std::uint64_t library = HasTrackApp() ? TheTrackApp().m_nSymbolMapBuilds : 0;
    // The types name definitions of the library: a library loaded since they were read may give
    // others.
    if (m_loadedSystem == wireSystem && m_loadedLibrary == library && !m_types.empty())
        return true;
    m_types.clear();
    const CatenarySystem& system = CatenarySystemAt(wireSystem);
    if (HasTrackApp()) {
        for (const auto& def : TheTrackApp().GetGleisList()) {
            const int category = def->GetCategoryCode();
            if (category != system.wireCategoryA &&
                (system.wireCategoryB == 0 || category != system.wireCategoryB))
                continue;
            if (def->m_strKind.find('D') == std::string::npos)
                continue;
            float lo = 0.0f, hi = 0.0f;
            // Both numbers must be read for the definition to count: a description starting
            // "S100,S250," gives a span of 100 to 250.
            if (platform::ScanC(def->m_strDescription, "S%f,S%f,", &lo, &hi) == 2)
                m_types.push_back({def->m_nKey, lo, hi});
        }
    }
    if (m_types.empty()) {
        // Forgetting the system makes the next call search the library again instead of relying on
        // an earlier load.
        m_loadedSystem.reset();
        return false;
    }
    const ContactWireType first = m_types.front();
    // Moves the library's types to index 2 and up. AutoSelectWireType overwrites the two copies in
    // front, and the loops over real types start at 2 for this reason.
    m_types.insert(m_types.begin(), 2, first);
    // Entry 1 lets the span vary from 0 to the maximum, while entry 0 demands the maximum exactly;
    // see GetMinSpan.
    m_selected = system.wireCategoryA == kVariableSpanCategory ? 1 : 0;
    m_loadedSystem = wireSystem;
    m_loadedLibrary = library;
    return true;
}

// Takes the list as it is, without adding the two automatic entries, so the caller supplies them.
// Resetting the loaded system lets the next LoadWireTypes replace this list. An empty list leaves
// the selection at 0, for which Selected gives nullptr.
void CCatenaryHelper::SetWireTypes(std::vector<ContactWireType> types, int selected) {
    m_types = std::move(types);
    m_selected = std::clamp(selected, 0, std::max(0, static_cast<int>(m_types.size()) - 1));
    m_loadedSystem.reset();
}

void CCatenaryHelper::Clear() {
    m_wires.clear();
    m_lines.clear();
    m_selectedLine = -1;
    // What was cleared must be collected again, not taken for the collection it was.
    m_cache.reset();
}

// The pointer leads into m_types: reloading or setting the types invalidates it, and
// AutoSelectWireType can change the entry behind it.
const ContactWireType* CCatenaryHelper::Selected() const {
    if (m_selected < 0 || m_selected >= static_cast<int>(m_types.size()))
        return nullptr;
    return &m_types[static_cast<std::size_t>(m_selected)];
}

// ---- collection ----------------------------------------------------------------------------------

void CCatenaryHelper::AddSegment(float x1, float y1, float x2, float y2, float bend) {
    // The struct holds both x values before both y values, unlike the parameters; keep this order
    // in the initialiser.
    m_wires.push_back({x1, x2, y1, y2, bend, m_current});
}

void CCatenaryHelper::AddCandidate(float x1, float y1, float x2, float y2, std::uint8_t kind,
                                   std::uint16_t key) {
    m_lines.push_back(
        {x1, x2, y1, y2, m_collectingSpanLines ? nullptr : m_current, m_collectingSpanLines, kind, key});
}

void CCatenaryHelper::CollectWires(CTrackDoc& doc, const platform::Rect& rectIn, int mode) {
    // Normalised first, so that the same area dragged from another corner gives an equal cache
    // key.
    const platform::Rect rect = rectIn.Normalized();
    // Any change of the plan (an element made, moved or gone, a step taken) reads it again.
    const CacheKey key{&doc, rect, ElementGeneration(), static_cast<int>(doc.CheckPointCount()), mode};
    // A hit leaves m_lines untouched, so span lines put there by BuildSpanLines stay in place of
    // the collected mast lines.
    if (m_cache == key)
        return;
    m_cache = key;
    m_wires.clear();
    m_lines.clear();
    m_selectedLine = -1;
    const bool stubs = CatenarySystemAt(m_poleSystem).markerCode == kReferenceStubMarker;
    PlacedElement placed;
    for (const auto& e : doc.Elements()) {
        CGleis* element = e.get();
        const CGleisDef* def = FindDef(element->m_nKey);
        if (def == nullptr)
            continue;
        if (element->BoundsAreZero())
            element->CalcBounds(const_cast<CGleisDef*>(def));
        // The measured bounds may leave out the point where the description starts.
        platform::Rect bounds = element->m_rcBounds.Rect().Normalized();
        CGleis::ExtendRect(bounds, element->m_x, element->m_y);
        if (!Intersects(bounds, rect))
            continue;
        const bool hasEnds = def->GetStateCount() > 0;
        bool draw = false;
        if (mode == 0) {
            if (!doc.IsLayerShown(element->m_nLayer))
                continue;
            draw = hasEnds || def->IsStreetKind();
            // The stub is level and 40 units long: a part at (100, 50) counts as a wire from (80,
            // 50) to (120, 50). It is added directly, and the part is then skipped as not drawn.
            if (!draw && stubs) {
                m_current = element;
                AddSegment(element->m_x - 20.0f, element->m_y, element->m_x + 20.0f, element->m_y, 0.0f);
            }
        } else if (mode == 1) {
            draw = hasEnds && doc.IsLayerShown(element->m_nLayer);
        } else {
            // Bit 0 of the flags keeps an element out of this mode; it is the bit AddCatenaryPart
            // copies from the host to a docked part.
            draw = doc.IsLayerNotHidden(element->m_nLayer) && (element->m_wFlags & 0x0001) == 0;
        }
        if (!draw)
            continue;
        // Must be set before Draw, which gets this helper as its sink: AddSegment and AddCandidate
        // take the owner of each piece from here.
        m_current = element;
        FillPlacedElement(*element, placed);
        def->Draw(nullptr, kDrawOutlines, false, placed, nullptr, 1.0f, nullptr, 1.0f, this, nullptr);
    }
    m_current = nullptr;
}

void CCatenaryHelper::BuildSpanLines(float x0, float y0, float a, float x1, float y1) {
    m_lines.clear();
    m_selectedLine = -1;
    if (x0 == FLT_MAX)
        return;
    const float width = HasTrackApp() ? TheTrackApp().m_interpreterState.CurrentTrackWidth : 0.0f;
    const float length = std::hypot(x1 - x0, y1 - y0) + width;
    const float stepOffset = CatenarySystemAt(m_poleSystem).stepOffset;
    // While this is set, AddCandidate stores lines without an element and marks them as span
    // lines. It has to be cleared at the end, or mast lines collected later would lose their
    // element.
    m_collectingSpanLines = true;
    // Each line runs parallel to direction a, shifted sideways by d, and reaches the full length
    // to both sides of its centre.
    auto add = [&](float d, std::uint16_t key) {
        float cx = x0, cy = y0;
        PolarStep(&cx, &cy, a + kHalfPi, d);
        float ax = cx, ay = cy, bx = cx, by = cy;
        PolarStep(&ax, &ay, a, -length);
        PolarStep(&bx, &by, a, length);
        AddCandidate(ax, ay, bx, by, 0, key);
    };
    add(0.0f, 0);
    float last = 0.0f;
    for (std::size_t i = 2; i < m_types.size(); ++i) {
        const float maxSpan = m_types[i].maxSpan;
        // Shortens the longest span to its share along the wire when the two poles stand up to
        // twice the tolerance apart across it. A maximum of 100 with tolerance 30 gives sqrt(10000
        // - 3600) = 80. The lower bound of 0 keeps the root valid for very short types.
        float d = std::sqrt(std::max(0.0f, maxSpan * maxSpan - 4.0f * m_tolerance * m_tolerance));
        if (m_step == 1)
            d += stepOffset;
        else if (m_step == 2)
            d -= stepOffset;
        // Compares with the last line drawn, not the last type: distances 80, 60 and 120 give
        // lines at 80 and 120 to either side. This also drops distances the step offset has pushed
        // to 0 or below.
        if (d <= last)
            continue; // a type of no greater distance adds nothing
        add(d, m_types[i].key);
        add(-d, m_types[i].key);
        last = d;
    }
    m_collectingSpanLines = false;
}

// ---- the wire near a point --------------------------------------------------------------------

bool CCatenaryHelper::FindNearestWire(float x, float y, float angle) {
    // Projects the point onto each segment and keeps the closest foot; on a tie the earlier
    // segment stays. When no wire qualifies, the foot, angles and element of the previous search
    // remain, so read them only after a result of true.
    float best = FLT_MAX;
    const CatenaryWire* winner = nullptr;
    float winnerT = 0.0f, fx = 0.0f, fy = 0.0f;
    for (const CatenaryWire& w : m_wires) {
        const float dx = w.x2 - w.x1, dy = w.y2 - w.y1;
        const float length = std::hypot(dx, dy);
        if (!(length > 0.01f))
            continue;
        // Position along the chord, 0 at the first end and 1 at the second. A wire of length 100
        // accepts -0.02 to 1.02, so the foot may lie slightly past an end.
        const float t = ((x - w.x1) * dx + (y - w.y1) * dy) / (length * length);
        // up to 2 plan units beyond either end
        if (t < -2.0f / length || t > 1.0f + 2.0f / length)
            continue;
        const float footX = w.x1 + t * dx, footY = w.y1 + t * dy;
        const float distance = std::hypot(x - footX, y - footY);
        if (!(distance < best))
            continue;
        // The direction is taken from the foot to the point; a wire with the point on its other
        // side is passed over even if it is nearer.
        if (angle != FLT_MAX && !(std::fabs(WinkelDiff(std::atan2(y - footY, x - footX), angle)) < kHalfPi))
            continue;
        best = distance;
        winner = &w;
        winnerT = t;
        fx = footX;
        fy = footY;
    }
    if (winner == nullptr)
        return false;
    m_footX = fx;
    m_footY = fy;
    const float chord = std::atan2(winner->y2 - winner->y1, winner->x2 - winner->x1);
    // A bent wire has the chord's direction in its middle and turns by half the bend towards
    // either end: a bend of 0.2 adds 0.1 at t = 1 and takes 0.1 off at t = 0.
    m_wireAngle = winner->bend == 0.0f ? chord : NormWinkel(chord + winner->bend * (winnerT - 0.5f));
    m_perpAngle = NormWinkel(m_wireAngle + kHalfPi);
    // On the point's side: a point on the wire keeps the left side.
    if (best > 0.0f && std::fabs(WinkelDiff(m_perpAngle, std::atan2(y - fy, x - fx))) > kHalfPi)
        m_perpAngle = NormWinkel(m_wireAngle - kHalfPi);
    m_wireElement = winner->element;
    return true;
}

// Needs a successful FindNearestWire first. The foot moves to where the line through the pole in
// direction a crosses the wire's line, and both angles then turn by the same amount, so they stay
// at right angles.
void CCatenaryHelper::AlignAngles(float x, float y, float a) {
    const float d = WinkelDiff(a, m_wireAngle);
    const float s = std::sin(d);
    // A pole direction (nearly) along the wire meets it nowhere: the foot stays.
    if (std::fabs(s) > 1e-3f) {
        // Signed distance from the pole to the crossing. With the foot at (0, 0), wire angle 0,
        // the pole at (10, 20) and a = 45 degrees, k is about -28.3 and the foot becomes (-10, 0).
        const float k = ((x - m_footX) * std::sin(m_wireAngle) - (y - m_footY) * std::cos(m_wireAngle)) / s;
        m_footX = x + k * std::cos(a);
        m_footY = y + k * std::sin(a);
    }
    float e = WinkelDiff(a, m_perpAngle);
    // A pole direction and its opposite describe the same line, so the smaller turn is used: a
    // perpendicular of 90 degrees and a = 280 degrees turn it by 10, not by -170.
    if (std::fabs(e) > kHalfPi)
        e = NormWinkel(e + kPi);
    m_perpAngle = NormWinkel(m_perpAngle + e);
    m_wireAngle = NormWinkel(m_wireAngle + e);
}

void CCatenaryHelper::GetPointBesideWire(float distance, float& x, float& y) const {
    x = m_footX;
    y = m_footY;
    PolarStep(&x, &y, m_perpAngle, distance);
}

// Every test that finds a wire overwrites the foot, angles and wire element. Callers that need
// those for a certain point must search for that point last.
bool CCatenaryHelper::IsUnderWire(float x, float y, float extra) {
    return FindNearestWire(x, y) && std::hypot(x - m_footX, y - m_footY) <= extra + m_tolerance;
}

bool CCatenaryHelper::IsLineUnderWire(float x1, float y1, float x2, float y2) {
    if (!m_active)
        return true;
    // The end is tested first and without extra slack. The points between, 20 units apart, get 0.2
    // more; a line of 50 is tested at 20 and 40. The start point itself is not tested.
    if (!IsUnderWire(x2, y2, 0.0f))
        return false;
    const float length = std::hypot(x2 - x1, y2 - y1);
    if (length < 0.1f)
        return true;
    const float step = 20.0f / length;
    for (int k = 1; static_cast<float>(k) * step < 1.0f; ++k) {
        const float f = static_cast<float>(k) * step;
        if (!IsUnderWire(x1 + f * (x2 - x1), y1 + f * (y2 - y1), 0.2f))
            return false;
    }
    return true;
}

// ---- the next pole -------------------------------------------------------------------------------

float CCatenaryHelper::GetMaxSpan() const {
    const ContactWireType* t = Selected();
    // The offset is length already used up: a maximum of 250 with an offset of 100 leaves 150 for
    // the next pole.
    return t == nullptr ? 0.0f : t->maxSpan - m_offset;
}

float CCatenaryHelper::GetMinSpan() const {
    const ContactWireType* t = Selected();
    if (t == nullptr)
        return 0.0f;
    if (m_selected == 0)
        return t->maxSpan - m_offset; // a fixed span
    if (m_selected == 1 || !m_active)
        return 0.0f;
    return t->minSpan - m_offset;
}

// Walks a ray from the start towards the mouse, testing that the way stays under a wire, and turns
// the ray in steps of 0.1 degree when it is blocked. On failure x and y keep their values and the
// span becomes 0.
bool CCatenaryHelper::FindPolePosition(float x0, float y0, float& x, float& y) {
    const float maxSpan = GetMaxSpan(), minSpan = GetMinSpan();
    // The mouse distance is held between the limits, with the minimum winning: for 100 to 250 a
    // mouse at 300 gives 250 and one at 50 gives 100. Entry 0 has equal limits, so its distance is
    // fixed.
    const float limit = std::max(minSpan, std::min(maxSpan, std::hypot(x - x0, y - y0)));
    const float base = std::atan2(y - y0, x - x0);
    float step = kAngleStep, o = 0.0f, best = 0.0f, bestX = x0, bestY = y0;
    int reversals = 0;
    for (;;) {
        const float direction = base + o;
        const float c = std::cos(direction), s = std::sin(direction);
        float r = 0.0f, good = 0.0f;
        bool failed = false;
        for (;;) {
            const float px = x0 + r * c, py = y0 + r * s;
            if (m_active && !IsUnderWire(px, py, 0.2f)) {
                failed = true;
                break;
            }
            good = r;
            if (r >= limit)
                break;
            // Coarse steps up to the minimum span, fine ones beyond, where a pole may end up. For
            // a minimum of 100 the tests fall at 0, 20, 40, 60, 80, 100, 105 and so on. Capping at
            // the limit makes sure the limit itself is tested and the loop ends.
            r = std::min(limit, r + (r <= minSpan - 20.0f ? 20.0f : 5.0f));
        }
        if (!failed) {
            x = x0 + limit * c;
            y = y0 + limit * s;
            m_span = limit;
            return true;
        }
        // Keeps turning the same way while the reach does not shrink and the ray is within 90
        // degrees of the mouse direction. Equal reach counts as progress, which carries the search
        // across stretches where a small turn changes nothing.
        if (good >= best && std::fabs(o) < kHalfPi) {
            best = good;
            bestX = x0 + good * c;
            bestY = y0 + good * s;
            o += step;
            continue;
        }
        // The first setback turns the search round, the second ends it. If 0 degrees reaches 60
        // and 0.1 only 55, it tries 0 again and goes on to -0.1.
        if (++reversals == 1) {
            step = -step;
            o += step;
            continue;
        }
        break;
    }
    // No ray reached the limit, but the longest one may still satisfy the type: with 100 to 250 a
    // reach of 180 is accepted. A fixed span gets no such shorter result.
    if (best >= minSpan) {
        x = bestX;
        y = bestY;
        m_span = best;
        return true;
    }
    m_span = 0.0f;
    return false;
}

std::string CCatenaryHelper::FormatSpanLabel() const {
    const ContactWireType* t = Selected();
    const CGleisDef* def = t == nullptr ? nullptr : FindDef(t->key);
    if (def == nullptr)
        return {};
    // The offset was taken off the limits, so it is added back before comparing with the type's
    // own values.
    const float span = m_span + m_offset;
    const char* prefix = "";
    if (m_selected == 1)
        prefix = span < t->minSpan ? "<<< " : "< ";
    else if (m_selected >= 2)
        prefix = span >= t->minSpan ? "-> " : "<<< -> ";
    return platform::FormatC("%.0fmm (%s%s: %.0f-%.0f)", span, prefix, def->m_strDesignation.c_str(),
                             t->minSpan, t->maxSpan);
}

void CCatenaryHelper::StepWireType(int delta) {
    m_selected = std::clamp(m_selected + delta, 0, std::max(0, static_cast<int>(m_types.size()) - 1));
}

// BuildSpanLines reads the step: 0 leaves the distances alone, 1 adds the system's step offset and
// 2 subtracts it.
void CCatenaryHelper::StepPlacementStep(int delta) {
    m_step = std::clamp(m_step + delta, 0, 2);
}

void CCatenaryHelper::AutoSelectWireType(float distance) {
    // A type chosen by hand, index 2 or above, is left as it is.
    if (m_selected != 0 && m_selected != 1)
        return;
    for (std::size_t i = 2; i < m_types.size(); ++i) {
        const ContactWireType t = m_types[i];
        if (m_selected == 1 && t.minSpan == t.maxSpan)
            continue;
        // Takes the first match in list order, and the maximum must be strictly greater. With an
        // offset of 100 and a distance of 120, a maximum of 200 is passed over and 250 is taken.
        // Without a match both entries keep their earlier type.
        if (t.maxSpan > distance + m_offset) {
            m_types[0] = t;
            m_types[1] = t;
            return;
        }
    }
}

// ---- lines ------------------------------------------------------------------------------------------

std::optional<CGleis*> CCatenaryHelper::SnapToLine(float& x, float& y) {
    // Works in two passes: first the nearest line regardless of wires, then the nearest covered
    // point on that line. If that line has no covered point, no other is tried and the earlier
    // selection stays.
    int nearest = -1;
    float best = FLT_MAX;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const CatenaryLine& l = m_lines[i];
        const float dx = l.x2 - l.x1, dy = l.y2 - l.y1;
        const float length = std::hypot(dx, dy);
        if (!(length > 0.01f))
            continue;
        const float t = std::clamp(((x - l.x1) * dx + (y - l.y1) * dy) / (length * length), 0.0f, 1.0f);
        const float d = std::hypot(x - (l.x1 + t * dx), y - (l.y1 + t * dy));
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    if (nearest < 0 || best > 20.0f)
        return std::nullopt;
    const CatenaryLine line = m_lines[static_cast<std::size_t>(nearest)];
    const float dx = line.x2 - line.x1, dy = line.y2 - line.y1;
    // Samples lie 0.2 units apart, so a line of 100 takes steps of 0.002. The first pass has
    // already ruled out lines too short to divide by.
    const float step = 0.2f / std::hypot(dx, dy);
    bool found = false;
    float bestPoint = FLT_MAX, sx = 0.0f, sy = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += step) {
        const float px = line.x1 + t * dx, py = line.y1 + t * dy;
        const float d = std::hypot(px - x, py - y);
        // The cheap distance check comes first, so the wire search runs only for samples that
        // would improve the result. The foot left behind belongs to a tested sample, not
        // necessarily to the snapped point.
        if (d < bestPoint && (!m_active || IsUnderWire(px, py, 0.0f))) {
            bestPoint = d;
            sx = px;
            sy = py;
            found = true;
        }
    }
    if (!found)
        return std::nullopt;
    x = m_snapX = sx;
    y = m_snapY = sy;
    m_selectedLine = nearest;
    return line.element;
}

// A result of 0 can mean that no line is chosen, with the outputs untouched, or a line of kind 0
// such as a span line, whose midpoint and angle are written.
int CCatenaryHelper::GetSelectedLinePoint(float& x, float& y, float& angle) const {
    if (m_selectedLine < 0 || m_selectedLine >= static_cast<int>(m_lines.size()))
        return 0;
    const CatenaryLine& l = m_lines[static_cast<std::size_t>(m_selectedLine)];
    angle = std::atan2(l.y2 - l.y1, l.x2 - l.x1);
    if (l.kind == 3) {
        x = l.x2;
        y = l.y2;
        return 1;
    }
    x = (l.x1 + l.x2) / 2.0f;
    y = (l.y1 + l.y2) / 2.0f;
    return l.kind;
}

std::string CCatenaryHelper::GetSelectedLineCaption() const {
    if (m_selectedLine < 0 || m_selectedLine >= static_cast<int>(m_lines.size()))
        return {};
    const CGleisDef* def = FindDef(m_lines[static_cast<std::size_t>(m_selectedLine)].key);
    if (def == nullptr)
        return {};
    const char* step = m_step == 1 ? ">1:" : m_step == 2 ? ">2:" : "";
    return std::string(" (") + step + def->m_strDesignation + ")";
}

std::vector<platform::Point> CCatenaryHelper::UncoveredMarks(float scale, platform::Point from,
                                                             platform::Point to) {
    std::vector<platform::Point> marks;
    const int dx = to.x - from.x, dy = to.y - from.y;
    const int length = static_cast<int>(std::hypot(static_cast<float>(dx), static_cast<float>(dy)));
    if (scale <= 0.0f)
        return marks;
    // Steps in device pixels and divides by the scale for the test in plan units. A length of 100
    // checks 0, 30, 60 and 90; a length of 0 skips the loop and with it the division. The products
    // are formed in long long so that large coordinates do not overflow.
    for (int k = 0; k < length; k += 30) {
        const platform::Point p{from.x + static_cast<int>(static_cast<long long>(k) * dx / length),
                                from.y + static_cast<int>(static_cast<long long>(k) * dy / length)};
        if (!IsUnderWire(static_cast<float>(p.x) / scale, static_cast<float>(p.y) / scale, 0.2f))
            marks.push_back(p);
    }
    return marks;
}
