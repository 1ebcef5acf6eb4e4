/*
 * Chooses a cable's path by building candidates and comparing them. RouteCable has
 * ComputeCableRoute lay out each mix of sides and axis order; that takes a lead for both ends from
 * GetCableLead, joins them with axis-parallel legs and returns the shape text with the length and
 * turning to compare. Sides pass from one routing to the next inside the text: ComputeCableRoute
 * writes them after "NS" and CableSideNumber reads them back.
 */
#include "track/document/cable_route.h"

#include "platform/base/c_number.h"
#include "track/library/geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// A first leg that would run back against the leaving direction by more than this gets a jog.
constexpr float kJogLimit = 110.0f * 0.01745329f;
// Candidates whose lengths differ by less than this are told apart by their turns.
constexpr float kEqualLength = 5.0f;

} // namespace

CableLead GetCableLead(const CableRouteEnd& t, int side, const CableRouteScale& scale) {
    CableLead lead;
    lead.direction = NormWinkel(t.angle);
    if (t.type < 100) {
        if (t.type == 99 && side == 1)
            lead.direction = NormWinkel(lead.direction + kPi);
        lead.length = t.labelOffset + 10.0f;
        return lead;
    }
    if (side == 1)
        lead.direction = NormWinkel(lead.direction + kPi);
    float offset = 0.0f;
    if (t.trackWidth >= 0.0f) {
        // The cable starts beside the rail it feeds, clear of the track.
        const float w = t.trackWidth;
        // With w = 20 and both ratios 0.5, g is 0.4 * 14 = 5.6 and s is held at 3, so inner is 7.4
        // and outer 21.6.
        const float g = 0.4f * std::min(w, 28.0f * scale.gaugeRatio);
        const float s = std::max(3.0f * scale.scaleRatio, 3.0f);
        const float outer = w / 2.0f + g + 2.0f * s;
        const float inner = w / 2.0f - g + s;
        // Type 100 has the inner offset on side 0, 101 has it on side 1, 102 uses half the width
        // for both, and 103 repeats 100.
        switch ((t.type - 100) % 3) {
        case 0:
            offset = side == 0 ? inner : outer;
            break;
        case 1:
            offset = side == 0 ? outer : inner;
            break;
        default:
            offset = w / 2.0f;
            break;
        }
    }
    lead.length = 5.0f * scale.scaleRatio + offset;
    return lead;
}

CableRoute ComputeCableRoute(const CableRouteEnd& t1, const CableRouteEnd& t2, bool verticalFirst, int side1,
                             int side2, const CableRouteScale& scale) {
    side1 = side1 == 1 ? 1 : 0;
    side2 = side2 == 1 ? 1 : 0;
    const CableLead lead1 = GetCableLead(t1, side1, scale);
    const CableLead lead2 = GetCableLead(t2, side2, scale);
    const float d1 = lead1.direction;
    float p1x = t1.x, p1y = t1.y, p2x = t2.x, p2y = t2.y;
    PolarStep(&p1x, &p1y, d1, lead1.length);
    PolarStep(&p2x, &p2y, lead2.direction, lead2.length);
    // Whole coordinates make dx, dy and the jogs whole as well, so the later comparisons with 0.0f
    // are exact.
    p1x = static_cast<float>(RoundInt(p1x));
    p1y = static_cast<float>(RoundInt(p1y));
    p2x = static_cast<float>(RoundInt(p2x));
    p2y = static_cast<float>(RoundInt(p2y));
    const float d2 = NormWinkel(lead2.direction + kPi); // the arrival direction

    const float byY = p2y >= p1y ? kHalfPi : -kHalfPi;
    const float byX = p2x >= p1x ? 0.0f : kPi;
    const float dy = std::fabs(p2y - p1y), dx = std::fabs(p2x - p1x);
    const float a = verticalFirst ? byY : byX;
    const float b = verticalFirst ? byX : byY;
    float l = verticalFirst ? dy : dx;
    float m = verticalFirst ? dx : dy;

    float u = 0.0f, v = 0.0f;
    // v is a jog along b, made before the leg along a. Leaving at 180 degrees with a = 0, b = 90
    // and m = 100 gives v = 20 and leaves 80 for m. Leaving at -135 is too far from b as well, so
    // v turns negative and steps away from b.
    if (l > 0.01f && std::fabs(WinkelDiff(d1, a)) > kJogLimit) {
        v = m > 20.0f ? 20.0f : static_cast<float>(RoundInt(m / 2.0f));
        if (std::fabs(WinkelDiff(d1, b)) > kJogLimit)
            v = -v;
    }
    // The same at the arrival: u is cut from l and placed between the leg along b and the second
    // lead.
    if (m > 0.01f && std::fabs(WinkelDiff(d2, b)) > kJogLimit) {
        u = l > 20.0f ? 20.0f : static_cast<float>(RoundInt(l / 2.0f));
        if (std::fabs(WinkelDiff(d2, a)) > kJogLimit)
            u = -u;
    }
    l -= u;
    m -= v;

    CableRoute route;
    route.side1 = side1;
    route.side2 = side2;
    float sx = p1x, sy = p1y, ex = p2x, ey = p2y;
    // Stepping back from the rounded points by the exact lead lengths gives the drawn ends, which
    // may lie a rounding error away from the terminals.
    PolarStep(&sx, &sy, d1 + kPi, lead1.length);
    PolarStep(&ex, &ey, d2, lead2.length);
    route.x = sx;
    route.y = sy;
    route.angle = std::atan2(ey - sy, ex - sx);
    route.span = std::hypot(sx - ex, sy - ey);
    // Each turn is relative to the leg before it, so legs of zero length stay in the text to carry
    // their direction to the next turn.
    route.text = platform::FormatC(
        "NS%i,NT%.3f,%.1f,T%.3f,%.1f,T%.3f,%.1f,AT%.3f,%.1f,T%.3f,%.1f,T%.3f,%.1f,#", side1 + 2 * side2,
        (d1 - route.angle) * kRadToDeg, lead1.length, (b - d1) * kRadToDeg, v, (a - b) * kRadToDeg, l,
        (b - a) * kRadToDeg, m, (a - b) * kRadToDeg, u, (d2 - a) * kRadToDeg, lead2.length);

    float c = d1, sum = 0.0f;
    auto turnTo = [&](float direction) {
        sum += std::fabs(WinkelDiff(c, direction));
        c = direction;
    };
    if (v != 0.0f)
        turnTo(b);
    if (l != 0.0f)
        turnTo(a);
    if (m != 0.0f)
        turnTo(b);
    if (u != 0.0f)
        turnTo(a);
    sum += std::fabs(WinkelDiff(c, d2));
    route.turning = sum;
    route.length = lead1.length + lead2.length + l + m + u + v;
    return route;
}

int CableSideNumber(const std::string& text) {
    int n = 0;
    if (platform::ScanC(text, "NS%i,N", &n) != 1)
        return -1;
    // A hand-edited or damaged text may hold any number; only four side pairs exist.
    return std::clamp(n, 0, 3);
}

CableRoute RouteCable(const CableRouteEnd& t1, const CableRouteEnd& t2, const std::string& oldText,
                      int flipEnd, const CableRouteScale& scale) {
    const int kept = CableSideNumber(oldText);
    int fixed1 = -1, fixed2 = -1;
    if (kept >= 0) {
        // Undoes side1 + 2 * side2: 2 gives sides 0 and 1, which flipEnd 2 changes to 0 and 0.
        fixed1 = kept % 2;
        fixed2 = kept / 2;
        if (flipEnd == 1)
            fixed1 = 1 - fixed1;
        else if (flipEnd == 2)
            fixed2 = 1 - fixed2;
    }
    CableRoute best;
    for (int i = 0; i < 8; ++i) {
        const int side1 = fixed1 >= 0 ? fixed1 : (i >> 1) & 1;
        const int side2 = fixed2 >= 0 ? fixed2 : i & 1;
        CableRoute candidate = ComputeCableRoute(t1, t2, i >= 4, side1, side2, scale);
        // The default route has length 0 and would beat real candidates, so the first one is taken
        // without comparison.
        if (i == 0) {
            best = std::move(candidate);
            continue;
        }
        // Against a best of length 150, a candidate of 153 still wins if it turns less. Full ties
        // keep the earlier i, x first.
        const bool better = std::fabs(best.length - candidate.length) < kEqualLength
                                ? candidate.turning < best.turning
                                : candidate.length < best.length;
        if (better)
            best = std::move(candidate);
    }
    return best;
}

std::string CablePolylineText(std::span<const PlanPointF> points, float start) {
    std::string text;
    float before = start;
    // Fewer than two points yield an empty string.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float dx = points[i].x - points[i - 1].x, dy = points[i].y - points[i - 1].y;
        const float direction = std::atan2(dy, dx);
        const double turn = NormWinkel(direction - before) * kRadToDeg;
        const double length = std::hypot(dx, dy);
        text += platform::FormatC("T%.3f,%.3f,", turn, length);
        before = direction;
    }
    return text;
}

std::string KeptRouteText(const std::string& routedText, std::span<const PlanPointF> points, float angle) {
    const std::size_t n = routedText.find(",N");
    // Keeping the "N" lets the first chord's "T" complete "NT", as in "NS2,NT0.000,10.000,".
    std::string text = n != std::string::npos && n > 0 ? routedText.substr(0, n + 2) : std::string("NS0,N");
    return text + CablePolylineText(points, angle) + "#";
}
