/*
 * Checks the routing functions against positions, leads and shape texts worked out by hand. Most
 * cases build terminals with Simple and go through RouteCable or ComputeCableRoute; lead lengths,
 * the side number and the hand-drawn path text are also tested directly. Expected texts are
 * compared literally, so a change in number format or leg order shows up here.
 */
#include "track/document/cable_route.h"
#include "track/library/geometry.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

CableRouteEnd Simple(float x, float y, float angle, int type = 1, float labelOffset = 0.0f) {
    CableRouteEnd t;
    t.x = x;
    t.y = y;
    t.angle = angle;
    t.type = type;
    t.labelOffset = labelOffset;
    return t;
}

// The ratios have no effect where this is used: those terminals have types below 100, whose leads
// return before the scale is read.
const CableRouteScale kH0{1.0f, 1.0f};

} // namespace

TEST(CableRoute, EastToWestTerminalsGiveTheKnownRoute) {
    // Leads of 10 end at (10, 0) and (90, 50), which leaves legs of 80 and 50.
    const CableRouteEnd from = Simple(0, 0, 0), to = Simple(100, 50, kPi);
    const CableRoute route = RouteCable(from, to, "", 0, kH0);
    EXPECT_EQ(route.text,
              "NS0,NT-26.565,10.0,T90.000,0.0,T-90.000,80.0,AT90.000,50.0,T-90.000,0.0,T0.000,10.0,#");
    EXPECT_NEAR(route.x, 0.0f, 1e-4f);
    EXPECT_NEAR(route.y, 0.0f, 1e-4f);
    EXPECT_NEAR(route.angle, std::atan2(50.0f, 100.0f), 1e-5f);
    EXPECT_NEAR(route.span, std::hypot(100.0f, 50.0f), 1e-3f);
    // Every candidate is as long and turns as much: the first stays.
    for (int i = 0; i < 8; ++i) {
        // Type 1 ignores its side, so just the axis order differs: 10 + 10 + 80 + 50 = 150 and two
        // right angles either way.
        const CableRoute c = ComputeCableRoute(from, to, i >= 4, (i >> 1) & 1, i & 1, kH0);
        EXPECT_NEAR(c.length, 150.0f, 1e-3f) << i;
        EXPECT_NEAR(c.turning, kPi, 1e-5f) << i;
    }
}

TEST(CableRoute, SidesAndFlipsFollowTheKeptNumber) {
    // Two-sided terminals facing each other across x, so that every side pair routes.
    const CableRouteEnd from = Simple(0, 0, 0, 99), to = Simple(200, 80, kPi, 99);
    struct Case {
        std::string text;
        int flipEnd;
        int side1, side2;
    } cases[] = {
        {"NS3,NT0,1,#", 0, 1, 1},
        {"NS3,NT0,1,#", 2, 1, 0},
        {"NS3,NT0,1,#", 1, 0, 1},
        {"NS0,N#", 1, 1, 0},
        {"NS2,N#", 2, 0, 0},
        {"NS9,N#", 0, 1, 1},  // clamped to 3
        {"NS-4,N#", 0, 0, 0}, // clamped to 0
        {"", 1, 0, 0},
        {"T0,10,#", 2, 0, 0}, // no kept number: the flip does nothing
    };
    for (const Case& c : cases) {
        // Where no number is kept, sides 0 and 0 win on length: 280, against 300 with one end
        // turned and 320 with both.
        const CableRoute route = RouteCable(from, to, c.text, c.flipEnd, kH0);
        EXPECT_EQ(route.side1, c.side1) << c.text << " flip " << c.flipEnd;
        EXPECT_EQ(route.side2, c.side2) << c.text << " flip " << c.flipEnd;
        EXPECT_EQ(route.text.rfind("NS" + std::to_string(c.side1 + 2 * c.side2) + ",N", 0), 0u) << route.text;
    }
    // A negative number still counts as kept and clamps to 0; -1 is left to mean that there is
    // none.
    EXPECT_EQ(CableSideNumber("NS7,NT0,1,#"), 3);
    EXPECT_EQ(CableSideNumber("NS-2,N#"), 0);
    EXPECT_EQ(CableSideNumber("T0,1,#"), -1);
}

TEST(CableRoute, LeadsOfEveryTerminalKind) {
    const CableRouteScale z{0.5f, 0.5f}; // s = max(1.5, 3) = 3, g = 0.4 min(w, 14)
    CableRouteEnd rail = Simple(0, 0, 0.5f, 100);
    rail.trackWidth = 20.0f; // g = 5.6
    struct Case {
        CableRouteEnd t;
        int side;
        float length, direction;
    } cases[] = {
        {Simple(0, 0, 1.0f, 1, 3.5f), 1, 13.5f, 1.0f}, // simple: no side
        {Simple(0, 0, 1.0f, 99, 0.0f), 1, 10.0f, 1.0f - kPi},
        {Simple(0, 0, 4.0f, 99, 0.0f), 0, 10.0f, 4.0f - 2 * kPi}, // wrapped
        {rail, 0, 2.5f + 10.0f - 5.6f + 3.0f, 0.5f},
        {rail, 1, 2.5f + 10.0f + 5.6f + 6.0f, 0.5f - kPi},
    };
    // The 2.5 in the rail lengths is 5 * 0.5 from scaleRatio; the rest is the inner offset 7.4 on
    // side 0 and the outer 21.6 on side 1.
    for (const Case& c : cases) {
        const CableLead lead = GetCableLead(c.t, c.side, z);
        EXPECT_NEAR(lead.length, c.length, 1e-4f) << c.t.type << " side " << c.side;
        EXPECT_NEAR(lead.direction, c.direction, 1e-5f) << c.t.type << " side " << c.side;
    }
    // 101 swaps the sides of 100, 102 sits at half the width, and 103 shows that the pattern
    // repeats after three types.
    struct RailCase {
        int type, side;
        float offset;
    } rails[] = {{101, 0, 10 + 5.6f + 6}, {101, 1, 10 - 5.6f + 3}, {102, 0, 10}, {103, 1, 10 + 5.6f + 6}};
    for (const RailCase& c : rails) {
        CableRouteEnd t = rail;
        t.type = c.type;
        EXPECT_NEAR(GetCableLead(t, c.side, z).length, 2.5f + c.offset, 1e-4f) << c.type;
    }
    // An element without a definition: its lead has no offset beside the rail.
    CableRouteEnd bare = rail;
    bare.trackWidth = -1.0f;
    EXPECT_NEAR(GetCableLead(bare, 1, z).length, 2.5f, 1e-6f);
}

// The leads end at x = -10 and x = 290, so the leg along x is 300 and runs straight against the
// leaving direction. The jog is then 20 or half the y distance, whichever rule applies: 100 gives
// 20 and 10 gives 5.
TEST(CableRoute, BackwardTerminalGetsAJogOfAtMostTwenty) {
    // The first terminal faces west, away from the second one far to the east.
    struct Case {
        float toY;
        float jog;
    } cases[] = {{100.0f, 20.0f}, {10.0f, 5.0f}, {-15.0f, 8.0f}}; // 7.5 rounds to even
    for (const Case& c : cases) {
        const CableRoute route =
            ComputeCableRoute(Simple(0, 0, kPi), Simple(300, c.toY, kPi), false, 0, 0, kH0);
        // Turn to axis B, then the jog.
        float turn = 0, lead = 0, jogTurn = 0, jog = 0;
        ASSERT_EQ(std::sscanf(route.text.c_str(), "NS0,NT%f,%f,T%f,%f,", &turn, &lead, &jogTurn, &jog), 4)
            << route.text;
        EXPECT_FLOAT_EQ(jog, c.jog) << route.text;
        // 320 is both leads plus the 300 along x. The jog is taken out of the y leg, so it adds
        // nothing.
        EXPECT_NEAR(route.length, 320.0f + std::fabs(c.toY), 1e-3f) << route.text;
    }
}

TEST(CableRoute, CoincidentTerminalsGiveZeroLegs) {
    const CableRoute route = RouteCable(Simple(5, 5, 0), Simple(5, 5, 0), "", 0, kH0);
    EXPECT_FLOAT_EQ(route.span, 0.0f);
    EXPECT_EQ(route.text.find("nan"), std::string::npos) << route.text;
    // Equal coordinates count as east and up, which fixes the turns at -90 and 90 although the
    // legs are zero.
    EXPECT_NE(route.text.find(",T-90.000,0.0,AT90.000,0.0,"), std::string::npos) << route.text;
}

TEST(CableRoute, KeptPathTextTakesTheRoutedSides) {
    const std::vector<PlanPointF> points{{0, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(KeptRouteText("NS2,NT0.000,10.0,#", points, 0.0f), "NS2,NT0.000,10.000,T90.000,10.000,#");
    // Here ",N" starts at the first character, so the prefix falls back to "NS0,N"; the first
    // chord points to 0 degrees and is measured from 90, hence -90.
    EXPECT_EQ(KeptRouteText(",N#", points, kHalfPi), "NS0,NT-90.000,10.000,T90.000,10.000,#");
}
