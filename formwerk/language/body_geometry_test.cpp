#include "formwerk/language/body_geometry.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace formwerk::language {
namespace {

bool Same(const Vec3& a, const Vec3& b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
}

TEST(BodyGeometry, SidesListTheirCornersInMaskOrder) {
    const FaceSetData all = CornerBody(BoxCorners({0, 0, 0}, {1, 2, 3}), 63);
    EXPECT_EQ(all.indices, (std::vector<int32_t>{0, 1, 5, 4, -1, 1, 2, 6, 5, -1, 2, 3, 7, 6, -1,
                                                 3, 0, 4, 7, -1, 4, 5, 6, 7, -1, 3, 2, 1, 0, -1}));
    EXPECT_EQ(CornerBody(BoxCorners({0, 0, 0}, {1, 1, 1}), 16 | 1).indices,
              (std::vector<int32_t>{0, 1, 5, 4, -1, 4, 5, 6, 7, -1}));
    EXPECT_TRUE(CornerBody(BoxCorners({0, 0, 0}, {1, 1, 1}), 0).points.empty());
}

TEST(BodyGeometry, TexturedBoxSortsItsCorners) {
    const TextureFrame frame{0.1f, 1.0f, 0};
    const FaceSetData swapped = TexturedCornerBody(SortedBoxCorners({10, 0, 0}, {0, 5, 5}), 63, frame);
    const FaceSetData plain = TexturedCornerBody(SortedBoxCorners({0, 0, 0}, {10, 5, 5}), 63, frame);
    ASSERT_EQ(swapped.points.size(), 24u);
    for (std::size_t i = 0; i < plain.points.size(); ++i)
        EXPECT_TRUE(Same(swapped.points[i], plain.points[i])) << i;
    EXPECT_EQ(swapped.texCoords, plain.texCoords);
    // Side 1 (x from 0 to 10) takes set X: u = x * 0.1, v = z * 0.1.
    EXPECT_EQ(std::vector<float>(plain.texCoords.begin(), plain.texCoords.begin() + 8),
              (std::vector<float>{0, 0, 1, 0, 1, 0.5f, 0, 0.5f}));
    // Side 2 (y from 0 to 5 at x = 10) takes set Y: u = y * 0.1.
    EXPECT_EQ(std::vector<float>(plain.texCoords.begin() + 8, plain.texCoords.begin() + 16),
              (std::vector<float>{0, 0, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f}));
}

TEST(BodyGeometry, EqualExtentsTakeSetXAndOriginMovesEachSet) {
    // A hexahedron side running diagonally, as far in x as in y.
    Corners c = BoxCorners({0, 0, 0}, {1, 1, 1});
    c[1] = {1, 1, 0};
    c[5] = {1, 1, 1};
    const FaceSetData d = TexturedCornerBody(c, 1, {1.0f, 1.0f, 0});
    EXPECT_EQ(d.texCoords, (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1}));
    const FaceSetData moved =
        TexturedCornerBody(BoxCorners({2, 0, 0}, {3, 1, 1}), 1, {1.0f, 1.0f, 0}, std::array<float, 2>{5, 7});
    EXPECT_EQ(moved.texCoords, (std::vector<float>{5, 7, 6, 7, 6, 8, 5, 8}));
}

TEST(BodyGeometry, QuarterTurnsOfTheCoordinateSets) {
    struct Case {
        int q;
        std::vector<float> uv; // corner 2 of side 1: (x, z) = (1, 0); corner 6: (1, 1)
    };
    const Case cases[] = {{0, {1, 0, 1, 1}}, {1, {0, -1, 1, -1}}, {2, {-1, 0, -1, -1}}, {3, {0, 1, -1, 1}}};
    for (const Case& c : cases) {
        const FaceSetData d = TexturedCornerBody(BoxCorners({0, 0, 0}, {1, 1, 1}), 1, {1.0f, 1.0f, c.q});
        EXPECT_EQ(std::vector<float>(d.texCoords.begin() + 2, d.texCoords.begin() + 6), c.uv) << c.q;
    }
}

TEST(BodyGeometry, PyramidStandsOnItsBottomSquare) {
    const Corners c = PyramidCorners(10, 20, 5, 8, 4, 0);
    EXPECT_TRUE(Same(c[0], {8, 18, 5}));
    EXPECT_TRUE(Same(c[2], {12, 22, 5}));
    for (int i = 4; i < 8; ++i)
        EXPECT_TRUE(Same(c[i], {10, 20, 13}));
}

TEST(BodyGeometry, FullHollowCylinderClosesOnItsFirstStep) {
    HollowCylinderShape s;
    s.h = 10, s.rx0 = s.ry0 = s.rx1 = s.ry1 = 5, s.w = 1, s.n = 12, s.m = 12, s.faces = 31;
    const FaceSetData d = HollowCylinder(s, nullptr);
    EXPECT_EQ(d.Faces(), 4 * 12); // four quads a step, no end caps
    // The last outer wall quad ends on step 0.
    const std::vector<int32_t> last(d.indices.end() - 20, d.indices.end() - 15);
    EXPECT_EQ(last, (std::vector<int32_t>{44, 0, 2, 46, -1}));
    // Half of it has end caps.
    s.m = 6;
    EXPECT_EQ(HollowCylinder(s, nullptr).Faces(), 4 * 6 + 2);
    // No wall thickness: walls only.
    s.w = 0;
    EXPECT_EQ(HollowCylinder(s, nullptr).Faces(), 2 * 6);
    // The drawn part is centred on +y.
    s.w = 1;
    s.m = 2;
    const FaceSetData arc = HollowCylinder(s, nullptr);
    EXPECT_TRUE(Same(arc.points[4], {0, 5, 0}));
    s.faces = 0;
    EXPECT_TRUE(HollowCylinder(s, nullptr).indices.empty());
}

TEST(BodyGeometry, HollowCylinderBendsAndTexture) {
    HollowCylinderShape s;
    s.h = 10, s.rx0 = s.ry0 = s.rx1 = s.ry1 = 5, s.w = 1, s.n = 4, s.m = 4, s.faces = 1, s.cb = 10;
    const TextureFrame frame{1.0f, 1.0f, 0};
    const FaceSetData d = HollowCylinder(s, &frame);
    // Step 1 at angle 90 + ... lies at x = +-5: bent down by 10 - sqrt(75).
    for (std::size_t i = 0; i < d.points.size(); i += 4)
        EXPECT_NEAR(d.points[i].z, 10 - std::sqrt(100 - d.points[i].x * d.points[i].x), 1e-4);
    // Textured: the seam keeps its own step, u runs along the outer bottom edge.
    EXPECT_EQ(d.points.size(), 20u);
    EXPECT_NEAR(d.texCoords[16 * 2], 4 * std::hypot(5.0f, 5.0f), 1e-3);
    EXPECT_EQ(std::vector<int32_t>(d.indices.end() - 5, d.indices.end()),
              (std::vector<int32_t>{12, 16, 18, 14, -1}));
}

TEST(BodyGeometry, TorusRingsAndCaps) {
    TorusShape s;
    s.R = 10, s.r = 1, s.n = 8, s.m = 8, s.k = 4, s.j = 4, s.caps = 3, s.shift = 10;
    const FaceSetData full = Torus(s);
    EXPECT_EQ(full.points.size(), 32u);
    EXPECT_EQ(full.Faces(), 32); // a full ring has no caps and wraps to its first ring
    EXPECT_EQ(*std::max_element(full.indices.begin(), full.indices.end()), 31);
    s.m = 2;
    s.j = 2;
    const FaceSetData bend = Torus(s);
    EXPECT_EQ(bend.points.size(), 12u);
    EXPECT_EQ(bend.Faces(), 2 * 2 + 2);
    // The arc ends at angle 180, shifted by R onto the origin.
    EXPECT_TRUE(Same(bend.points[8], {-1 + 0.0f, 0, 0}));
    EXPECT_TRUE(Same(TorusArcStart(s), {10, 10, 0}));
}

TEST(BodyGeometry, TexturedCylinderWrapsOnce) {
    const FaceSetData d = TexturedCylinder(10, 2, 1, 8, 3);
    EXPECT_EQ(d.Faces(), 8 + 2);
    EXPECT_EQ(d.points.size(), 2u * 9u + 2u * 8u);
    ASSERT_EQ(d.texCoords.size(), 2 * d.points.size());
    EXPECT_TRUE(Same(d.points[16], d.points[0])); // the seam: the same place, u 1 instead of 0
    EXPECT_EQ(d.texCoords[32], 1.0f);
    EXPECT_EQ(d.texCoords[3], 1.0f); // the top at v = 1
    EXPECT_TRUE(Same(d.points[1], {1, 0, 10}));
    EXPECT_EQ(TexturedCylinder(10, 2, 0, 8, 3).Faces(), 8 + 1); // a cone has no top cap
}

TEST(BodyGeometry, PartialSphereAndRotation) {
    EXPECT_EQ(PartialSphere(1, 8, 8, 8).Faces(), 64);
    EXPECT_EQ(PartialSphere(1, 8, 4, 2).Faces(), 8);
    EXPECT_TRUE(PartialSphere(1, 8, 0, 8).points.empty());
    const FaceSetData quarter = PartialSphere(2, 4, 2, 1);
    ASSERT_EQ(quarter.texCoords.size(), 2 * quarter.points.size());
    EXPECT_TRUE(Same(quarter.points[0], {0, 0, 2})); // the top
    EXPECT_TRUE(Same(quarter.points[4], {2, 0, 0})); // two of four segments down: the equator
    EXPECT_EQ(quarter.texCoords[9], 0.5f);
    // x first, then y, then z.
    EXPECT_TRUE(Same(RotateZyx({0, 1, 0}, 90, 0, 90), {0, 0, 1}));
    EXPECT_TRUE(Same(RotateZyx({1, 0, 0}, 0, 90, 90), {0, 0, -1}));
    EXPECT_TRUE(Same(RotateZyx({1, 0, 0}, 90, 0, 90), {0, 1, 0}));
}

TEST(BodyGeometry, ContoursWithAHoleFillByEvenOdd) {
    // A 10 x 10 square with a 4 x 4 hole: area 84.
    const std::vector<std::vector<std::array<float, 2>>> contours = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                                                     {{3, 3}, {3, 7}, {7, 7}, {7, 3}}};
    const auto triangles = TriangulateContours(contours);
    ASSERT_EQ(triangles.size() % 3, 0u);
    double area = 0;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const auto &a = triangles[i], &b = triangles[i + 1], &c = triangles[i + 2];
        area += std::abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
        // Nothing inside the hole.
        const float cx = (a[0] + b[0] + c[0]) / 3, cy = (a[1] + b[1] + c[1]) / 3;
        EXPECT_FALSE(cx > 3 && cx < 7 && cy > 3 && cy < 7);
    }
    EXPECT_NEAR(area, 84, 1e-3);
    EXPECT_TRUE(TriangulateContours({{{0, 0}, {NAN, 1}, {1, 1}}}).empty());
}

} // namespace
} // namespace formwerk::language
