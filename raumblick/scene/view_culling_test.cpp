/*
 * Checks the wedge test that decides which groups of the scene are drawn. A table puts circles on
 * the ground to wedges of different modes, openings and size thresholds; a result of zero or more
 * means drawn, a negative one left out. The second test installs such a wedge in a scene and takes
 * it away again.
 */
#include "raumblick/scene/view_culling.h"

#include <gtest/gtest.h>

namespace raumblick {
namespace {

using platform::scene::Vec3;

// The eye at the origin, 10 above the ground, looking along +x at a target on the ground.
CullWedge Wedge(float viewAngle, float extra, float lookDown, int mode, float threshold = 0.01f) {
    return MakeCullWedge({0, 10, 0}, {100, 0, 0}, viewAngle, extra, lookDown, mode, threshold);
}

TEST(ViewCulling, GroupsOutsideTheWedgeOrTooSmallAreLeftOut) {
    // A negative radius carries the mark: -5 is left out in mode 1 and drawn in mode 2. The size
    // rows weigh radius over distance against 0.05, where 40 / 1000 = 0.04 is too small and 60 /
    // 1000 = 0.06 passes.
    const struct {
        const char* what;
        CullWedge wedge;
        float x, z, radius;
        bool drawn;
    } cases[] = {
        {"ahead", Wedge(40, 0, 0, 1), 100, 0, 5, true},
        {"behind", Wedge(40, 0, 0, 1), -100, 0, 5, false},
        {"beside, outside the left edge", Wedge(40, 0, 0, 1), 100, 60, 5, false},
        {"beside, outside the right edge", Wedge(40, 0, 0, 1), 100, -60, 5, false},
        {"its circle reaches over the edge", Wedge(40, 0, 0, 1), 100, 60, 40, true},
        {"widened by the ride's extra angle", Wedge(40, 40, 0, 2), 100, 60, 5, true},
        {"too small for its distance", Wedge(40, 0, 0, 1, 0.05f), 1000, 0, 40, false},
        {"large enough", Wedge(40, 0, 0, 1, 0.05f), 1000, 0, 60, true},
        {"marked not seen from the rails", Wedge(40, 0, 0, 1), 100, 0, -5, false},
        {"that mark on a road", Wedge(40, 0, 0, 2), 100, 0, -5, true},
        {"free flight looking down a little", Wedge(40, 0, 30, 3), 100, 60, 5, true},
        {"free flight looking steeply down: beside the eye", Wedge(40, 0, 80, 3), 0, 500, 10, true},
        {"free flight looking steeply down: behind the moved eye", Wedge(40, 0, 80, 3), -100, 0, 5, false},
        {"free flight looking steeply down: just behind the eye", Wedge(40, 0, 80, 3), -3, 0, 1, true},
        // Wider than a half plane the two edges would cut away the middle.
        {"an opening above 180 degrees", Wedge(80, 150, 0, 2), -17.4f, 98.5f, 5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.wedge.Distance(c.x, c.z, c.radius) >= 0, c.drawn) << c.what;
    // 48 and 14 give the root of 2304 + 196 = 2500, so the result is the ground distance to the
    // centre; neither the radius 5 nor the eye's height of 10 enters into it.
    EXPECT_FLOAT_EQ(Wedge(40, 0, 0, 1).Distance(48, 14, 5), 50);
}

TEST(ViewCulling, TheSceneCullsOnlyDuringARide) {
    platform::scene::Scene scene;
    ApplyCulling(scene, Wedge(40, 0, 0, 1, 0.02f));
    ASSERT_TRUE(scene.Culling());
    EXPECT_LT(scene.Culling()(-100, 0, 5), 0);
    EXPECT_FLOAT_EQ(scene.CullThreshold(), 0.02f);
    // The wedge from the first call is still installed, so this shows that mode 0 removes it.
    ApplyCulling(scene, Wedge(40, 0, 0, 0));
    EXPECT_FALSE(scene.Culling()) << "mode 0: no ride";
    ApplyCulling(scene, Wedge(40, 0, 0, 3));
    ClearCulling(scene);
    EXPECT_FALSE(scene.Culling());
}

} // namespace
} // namespace raumblick
