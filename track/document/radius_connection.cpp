/*
 * Plans track between two free ends by plane geometry. MakeRadiusGeometry turns the two ends into
 * one frame of directions, legs and ranges, and the other functions read that frame, so it has to
 * be built first. A single curve follows from the crossing of the end lines by tangent lengths. In
 * the S-shape the second arc's turn is derived from the first, which leaves only the end point to
 * be met; the solver shrinks that miss by trial steps over two values, and the search repeats the
 * solver radius by radius.
 */
#include "track/document/radius_connection.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPiD = std::numbers::pi;

// Corrects by a single full turn, so the input has to lie in (-3 pi, 3 pi]. 3 pi / 2 becomes -pi /
// 2, and -pi becomes pi.
double Wrap(double angle) {
    if (angle > kPiD)
        return angle - 2.0 * kPiD;
    if (angle <= -kPiD)
        return angle + 2.0 * kPiD;
    return angle;
}

// One value the pattern search moves: where it lives, its range and its steps.
struct SearchVariable {
    double* value;
    double low, high;
    double firstStep, smallestStep;
    bool Inside(double x) const { return x >= low && x <= high; }
};

// The miss of the chain for a signed first angle.
double ChainMiss(const RadiusGeometry& g, double angle, double r1, double r2, double straight, double comp) {
    // The second arc takes up the turn the first one leaves, so the chain arrives in direction a2
    // and only its end point can be off. The rounding to float matches ReversedArcAngle, which
    // gives the laid piece its angle.
    const auto reversed = static_cast<double>(static_cast<float>(Wrap(g.a2 - g.a1 - angle)));
    // An arc counts as its chord, heading along the start direction plus half the turn: radius 600
    // over a quarter turn is a step of about 848.5.
    const double chord1 = 2.0 * r1 * std::fabs(std::sin(angle / 2.0));
    const double chord2 = 2.0 * r2 * std::fabs(std::sin(reversed / 2.0));
    const double mid1 = g.a1 + angle / 2.0;
    const double along = g.a1 + angle;
    const double mid2 = along + reversed / 2.0;
    const double dx = std::cos(g.a2) * comp + chord1 * std::cos(mid1) + std::cos(along) * straight +
                      chord2 * std::cos(mid2) + g.x1 - g.x2;
    const double dy = std::sin(g.a2) * comp + chord1 * std::sin(mid1) + std::sin(along) * straight +
                      chord2 * std::sin(mid2) + g.y1 - g.y2;
    return std::hypot(dx, dy);
}

} // namespace

RadiusGeometry MakeRadiusGeometry(const CVerbindPos& from, const CVerbindPos& to, double minRadius) {
    RadiusGeometry g;
    g.a1 = from.m_angle;
    g.x1 = from.m_x;
    g.y1 = from.m_y;
    // An end's angle points away from its piece, so the connection arrives the opposite way: -pi /
    // 2 at the target gives pi / 2.
    g.a2 = Wrap(static_cast<double>(to.m_angle) + kPiD);
    g.x2 = to.m_x;
    g.y2 = to.m_y;
    g.turn = Wrap(g.a2 - g.a1);
    g.minRadius = minRadius;
    const double ex = g.x2 - g.x1, ey = g.y2 - g.y1;
    const double b = to.m_angle;
    // Sine of the angle between the end lines. Nearly parallel lines would blow up the divisions
    // below; they keep leg1 at 0 and leg2 at FLT_MAX.
    const double d = std::sin(g.a1 - b);
    if (std::fabs(d) > 0.001) {
        // Cross products solve start + s * direction = target + u * direction. Start (0, 0) at
        // angle 0 and target (1000, 600) at -pi / 2 give d = 1, s = 1000 and u = 600.
        const double s = (std::cos(b) * ey - std::sin(b) * ex) / d;       // along the start line
        const double u = (std::cos(g.a1) * ey - std::sin(g.a1) * ex) / d; // along the target line
        if (s > 0.0 && u > 0.0) {
            g.crossing = true;
            g.leg1 = static_cast<float>(s);
            g.leg2 = static_cast<float>(u);
            g.maxRadius = static_cast<float>(std::min(s, u) / std::tan(std::fabs(g.turn) / 2.0));
        }
    }
    const double side = std::cos(g.a1) * ey - std::sin(g.a1) * ex;
    g.right = side < 0.0;
    // A longer first leg swaps the side, as with 1000 against 600. Without a crossing the default
    // legs never do.
    if (g.leg1 > g.leg2)
        g.right = !g.right;
    // The bounds make the rest of the turn bend the other way, before wrapping: a turn of 0.5 with
    // left first allows 0.5 to pi, and 0.8 then leaves -0.3.
    if (g.right) {
        g.angleMin = -kPiD;
        g.angleMax = std::min(g.turn, 0.0);
    } else {
        g.angleMin = std::max(g.turn, 0.0);
        g.angleMax = kPiD;
    }
    g.endDistance = std::floor(std::hypot(ex, ey));
    return g;
}

// radius2 must hold a number even when sameRadius keeps it out of the sum.
double SShapeMiss(const RadiusGeometry& g, const SShapeValues& v) {
    if (v.radius1 == kSoughtValue || v.radius2 == kSoughtValue || v.straight == kSoughtValue ||
        v.comp == kSoughtValue || v.angle1 == kSoughtValue)
        return FLT_MAX;
    const double angle = g.right ? -std::fabs(v.angle1) : std::fabs(v.angle1);
    return ChainMiss(g, angle, v.radius1, v.sameRadius ? v.radius1 : v.radius2, v.straight, v.comp);
}

double ReversedArcAngle(const RadiusGeometry& g, double angle1) {
    const double angle = g.right ? -std::fabs(angle1) : std::fabs(angle1);
    return static_cast<float>(Wrap(g.a2 - g.a1 - angle));
}

bool SolveRadiusConnection(const RadiusGeometry& g, SShapeValues& v) {
    // The solver works with the signed angle: negative turns right.
    double angle =
        v.angle1 == kSoughtValue ? kSoughtValue : (g.right ? -std::fabs(v.angle1) : std::fabs(v.angle1));
    // Each entry points at the live value, so a write through it changes what ChainMiss is given.
    // The angle moves in steps of 0.2 down to 0.01 degrees.
    const SearchVariable all[] = {
        {&angle, g.angleMin, g.angleMax, 0.0034906582, 0.00017453290},
        {&v.radius1, g.minRadius, kRadiusSearchLimit, 50.0, 0.1},
        {&v.radius2, g.minRadius, kRadiusSearchLimit, 50.0, 0.1},
        {&v.straight, 0.0, g.endDistance, 10.0, 0.1},
        {&v.comp, 0.0, kRadiusSearchLimit, 10.0, 0.1},
    };
    const SearchVariable* sought[2] = {};
    int count = 0;
    for (const SearchVariable& var : all)
        if (*var.value == kSoughtValue) {
            if (count == 2)
                return false;
            sought[count++] = &var;
        }
    if (count != 2)
        return false;
    const SearchVariable& P = *sought[0];
    const SearchVariable& Q = *sought[1];
    // A point outside either range scores FLT_MAX without being written, and the strict comparison
    // below counts it as a failure.
    auto miss = [&](double p, double q) {
        if (!P.Inside(p) || !Q.Inside(q))
            return static_cast<double>(FLT_MAX);
        *P.value = p;
        *Q.value = q;
        return ChainMiss(g, angle, v.radius1, v.sameRadius ? v.radius1 : v.radius2, v.straight, v.comp);
    };
    // The last trial may have been a different point, so the chosen one is written again.
    auto finish = [&](double p, double q, bool solved) {
        *P.value = p;
        *Q.value = q;
        v.angle1 = std::fabs(angle);
        return solved;
    };
    static constexpr double kDirections[8][2] = {{1, 0},     {-1, 0},      {0, 1},      {0, -1},
                                                 {0.7, 0.7}, {-0.7, -0.7}, {0.7, -0.7}, {-0.7, 0.7}};
    double p = (P.low + P.high) / 2.0, q = (Q.low + Q.high) / 2.0;
    double sp = P.firstStep, sq = Q.firstStep;
    double bestP = p, bestQ = q, best = FLT_MAX;
    int direction = 0, failures = 0;
    for (int evaluation = 0; evaluation < 10000; ++evaluation) {
        const double error = miss(p, q);
        // A gain keeps the direction and lets halved steps grow back to the first step at most; a
        // failure returns to the best point and turns to the next direction.
        if (error < best) {
            best = error;
            bestP = p;
            bestQ = q;
            if (error < 0.5)
                return finish(p, q, true);
            failures = 0;
            if (sp < P.firstStep)
                sp *= 2.0;
            if (sq < Q.firstStep)
                sq *= 2.0;
        } else {
            p = bestP;
            q = bestQ;
            if (++failures == 8) {
                failures = 0;
                direction = 0;
                const bool finer = sp > P.smallestStep || sq > Q.smallestStep;
                // With both steps as fine as they get, every further round tries points already
                // tried around the same best point: the search cannot get closer.
                if (!finer)
                    break;
                // Halving ends at or just below the smallest step: 50 goes through 25 and 12.5 to
                // about 0.098.
                if (sp > P.smallestStep)
                    sp /= 2.0;
                if (sq > Q.smallestStep)
                    sq /= 2.0;
                continue; // the best point is evaluated again before moving on
            }
            direction = (direction + 1) % 8;
        }
        p += kDirections[direction][0] * sp;
        q += kDirections[direction][1] * sq;
    }
    return finish(bestP, bestQ, false);
}

bool SearchRadiusConnection(const RadiusGeometry& g, SShapeValues& v) {
    v.radius1 = kRadiusSearchLimit;
    for (;;) {
        v.comp = 0.0;
        v.radius2 = v.radius1;
        // The solver overwrites the markers even when it fails, so they are set again for each
        // radius.
        v.angle1 = kSoughtValue;
        v.straight = kSoughtValue;
        if (SolveRadiusConnection(g, v))
            return true; // the radius that worked stays
        // With a minimum of 200 the last radius tried is 210.
        if (v.radius1 - 10.0 <= g.minRadius)
            return false;
        v.radius1 -= 10.0;
    }
}

RadiusSegments SShapeSegments(const RadiusGeometry& g, const SShapeValues& v) {
    const double angle = g.right ? -std::fabs(v.angle1) : std::fabs(v.angle1);
    const double reversed = ReversedArcAngle(g, v.angle1);
    const double r2 = v.sameRadius ? v.radius1 : v.radius2;
    RadiusSegments s{};
    s[0] = {static_cast<float>(angle), static_cast<float>(v.radius1),
            static_cast<float>(std::fabs(v.radius1 * angle))};
    // A straight is told by its angle of exactly 0 and keeps its length in the radius field too.
    s[1] = {0.0f, static_cast<float>(v.straight), static_cast<float>(v.straight)};
    s[2] = {static_cast<float>(reversed), static_cast<float>(r2),
            static_cast<float>(std::fabs(r2 * reversed))};
    s[3] = {0.0f, static_cast<float>(v.comp), static_cast<float>(v.comp)};
    return s;
}

// Needs a crossing and a radius up to maxRadius, else a straight can come out negative. Legs 1000
// and 600 at a right angle lose 300 each for radius 300, leaving 700 and 300.
RadiusSegments SingleCurveSegments(const RadiusGeometry& g, float radius) {
    const auto turn = static_cast<float>(g.turn);
    const float t = std::tan(std::fabs(turn) / 2.0f) * radius;
    RadiusSegments s{};
    s[0] = {0.0f, g.leg1 - t, g.leg1 - t};
    s[1] = {turn, radius, std::fabs(turn) * radius};
    s[2] = {0.0f, g.leg2 - t, g.leg2 - t};
    return s;
}
