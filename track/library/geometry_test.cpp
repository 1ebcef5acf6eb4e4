/*
 * Checks the geometry helpers against literal cases: rounding to int, the sine and cosine cache,
 * angle wrapping, point and polygon helpers, turnout arcs and label shortening. The table tests go
 * through pairs of input and expected output; EXPECT macros carry on after a failure, so one bad
 * row doesn't hide the next. Computed lengths and angles are compared within a tolerance, while
 * cached sines and cosines must match the library functions bit for bit.
 */
#include "platform/gdi/gdi_types.h"
#include "track/library/geometry.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

TEST(GeometryTest, RoundIntHalvesToEven) {
    // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. 1e12 doesn't fit an int and ends
    // at 2147483520, the largest float below 2^31, as floats there are 128 apart.
    const std::pair<float, int> cases[] = {{2.5f, 2},  {3.5f, 4},    {-2.5f, -2},
                                           {0.49f, 0}, {-0.51f, -1}, {1e12f, 2147483520}};
    for (auto [in, out] : cases)
        EXPECT_EQ(RoundInt(in), out) << in;
    EXPECT_EQ(CFloatPoint(1.5f, -1.5f).ToPoint(), (platform::Point{2, -2}));
}

// The conversion inside the range and the saturating path outside it round alike at the edges.
TEST(GeometryTest, RoundIntMatchesTheSaturatingPathAtTheRangeEdges) {
    const float inf = std::numeric_limits<float>::infinity();
    // 2147483392 is the float just below the limit. 8388609 is 2^23 + 1, where neighbouring floats
    // are 1 apart: adding 0.5 and truncating would give 8388610. NaN must give 0.
    const std::pair<float, int> cases[] = {{2147483392.0f, 2147483392},
                                           {2147483520.0f, 2147483520},
                                           {-2147483392.0f, -2147483392},
                                           {-2147483520.0f, -2147483520},
                                           {-0.5f, 0},
                                           {0.5f, 0},
                                           {1.5f, 2},
                                           {-1.5f, -2},
                                           {8388609.0f, 8388609},
                                           {inf, 2147483520},
                                           {-inf, -2147483520},
                                           {std::nanf(""), 0}};
    for (auto [in, out] : cases) {
        EXPECT_EQ(RoundInt(in), out) << in;
        EXPECT_EQ(RoundIntSaturated(in), out) << in;
    }
}

// Cached sines and cosines are the computed ones bit for bit, also for angles that share a slot
// and take it from each other, for -0 and +0 and for NaN.
TEST(GeometryTest, TrigCacheGivesTheComputedValues) {
    std::vector<float> angles = {0.0f, -0.0f, 0.61f, kHalfPi, -kPi, kPi, 1e-30f, std::nanf(""), 12345.678f};
    // Steps of about 2 degrees, from -10 to about 10.9 radians.
    for (int i = 0; i < 600; ++i) // more angles than slots: most slots change hands
        angles.push_back(static_cast<float>(i) * 0.0349066f - 10.0f);
    TrigCache cache;
    // Compares bit patterns, because == would take -0 for +0 and would call a NaN unequal to
    // itself.
    auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    // The second round asks for angles whose slots other angles may have taken over in the first.
    for (int round = 0; round < 2; ++round)
        for (float a : angles) {
            const SinCos got = cache.Of(a);
            EXPECT_TRUE(same(got.sin, std::sin(a)) && same(got.cos, std::cos(a))) << a << " round " << round;
        }
    EXPECT_TRUE(same(cache.Of(-0.0f).sin, -0.0f));
}

TEST(GeometryTest, NormWinkelWrapsOnce) {
    const float pi = 3.14159265f;
    // At most one turn is added or removed: 5 pi gives 3 pi, not pi. The lower end -pi maps to pi,
    // so pi itself is the value kept for that direction.
    const std::pair<float, float> cases[] = {
        {1.5f * pi, -0.5f * pi}, {-pi, pi}, {5 * pi, 3 * pi}, {0.25f, 0.25f}, {-1.5f * pi, 0.5f * pi}};
    for (auto [in, out] : cases)
        EXPECT_NEAR(NormWinkel(in), out, 1e-5f) << in;
    EXPECT_FLOAT_EQ(NormWinkelGrad(270.0f), -90.0f);
    EXPECT_FLOAT_EQ(NormWinkelGrad(-180.0f), 180.0f);
    EXPECT_FLOAT_EQ(NormWinkelGrad(180.0f), 180.0f);
    // The difference is first minus second, wrapped: -6 becomes about 0.283.
    EXPECT_NEAR(WinkelDiff(-3.0f, 3.0f), -6.0f + 2 * pi, 1e-5f);
}

TEST(GeometryTest, PointHelpers) {
    float x = 1, y = 2;
    PolarStep(&x, &y, 3.14159265f / 2, 10);
    EXPECT_NEAR(x, 1, 1e-5f);
    EXPECT_NEAR(y, 12, 1e-5f);
    CFloatPoint p(3, 4);
    EXPECT_FLOAT_EQ(p.Distance(0, 0), 5);
    // The angle runs from the given point to p: (3, 0) to (3, 4) points along +y, hence pi / 2.
    EXPECT_NEAR(p.AngleFrom(3, 0), 3.14159265f / 2, 1e-6f);
    CFloatPoint pts[] = {{1, 1}, {2, 2}, {3, 3}};
    ReversePoints(pts);
    EXPECT_EQ(pts[0], CFloatPoint(3, 3));
    EXPECT_EQ(pts[2], CFloatPoint(1, 1));
}

TEST(GeometryTest, ConvexPolygonAndFlexIndex) {
    // clockwise square as the view hands it over
    const float xs[] = {0, 0, 10, 10};
    const float ys[] = {0, 10, 10, 0};
    EXPECT_TRUE(IsInsideConvexPolygon(5, 5, xs, ys, 4));
    EXPECT_FALSE(IsInsideConvexPolygon(15, 5, xs, ys, 4));
    // The fourth character decides: 'C' gives 2, while 'g' or no fourth character gives 0.
    EXPECT_EQ(FlexIndexFromName("18xC"), 2);
    EXPECT_EQ(FlexIndexFromName("18xg"), 0);
    EXPECT_EQ(FlexIndexFromName("18x"), 0);
}

TEST(GeometryTest, TurnoutArc) {
    // 0.2618 is about 15 degrees: the radius is 20 / 0.03407, about 587, the arc takes about 152
    // of the 200, and a lead of about 48 remains.
    TurnoutArc a = TurnoutArcFromOffsets(200, 20, 0.2618f);
    EXPECT_NEAR(a.radius, 20 / (1 - std::cos(0.2618f)), 1e-2f);
    EXPECT_NEAR(a.lead, 200 - std::sin(0.2618f) * a.radius, 1e-2f);
    EXPECT_EQ(a.tail, 0);
    // a short turnout: the lead would be negative, so a tail straight takes its place
    TurnoutArc b = TurnoutArcFromOffsets(50, 20, 0.2618f);
    EXPECT_EQ(b.lead, 0);
    EXPECT_GT(b.tail, 0);
    EXPECT_NEAR(b.radius, (50 - std::cos(0.2618f) * b.tail) / std::sin(0.2618f), 1e-2f);
}

TEST(GeometryTest, AbbreviateLabel) {
    // Results have at most seven characters. A long single word is cut there; with several words,
    // four letters of the last one follow the shortened front, as in "We.link".
    const std::pair<const char*, const char*> cases[] = {{"Gleis", "Gleis"},
                                                         {"Weiche links", "We.link"},
                                                         {"A Gleisanschluss", "A GGlei"},
                                                         {"Trennstelle", "Trennst"},
                                                         {"", ""},
                                                         {"Ab cd efgh", "Ab.efgh"}};
    for (auto [in, out] : cases)
        EXPECT_EQ(AbbreviateLabel(in), out) << in;
}

} // namespace
