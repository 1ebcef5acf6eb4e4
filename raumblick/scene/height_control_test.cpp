#include "raumblick/scene/height_control.h"

#include <cmath>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

Segment3D Way(float x1, float y1, float x2, float y2, float z, uint16_t element, uint16_t width = 1) {
    Segment3D s;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2, s.z1 = s.z2 = z;
    s.length = std::hypot(x2 - x1, y2 - y1);
    s.angle = std::atan2(y2 - y1, x2 - x1);
    s.element = element;
    s.width = width;
    s.kind = width <= 1 ? 1 : 2;
    return s;
}

TEST(HeightControl, CountsTheCrossingsBelowTheClearance) {
    HeightControlOptions o;
    o.trackClearance = 60, o.roadClearance = 45;
    const Segment3D lower = Way(0, 0, 200, 0, 0, 1);
    const struct {
        const char* name;
        std::vector<Segment3D> ways;
        HeightControlOptions options;
        int tracks, roads;
    } cases[] = {
        {"a track 30 over a track", {lower, Way(100, -100, 100, 100, 30, 2)}, o, 1, 0},
        {"70 over it is clear", {lower, Way(100, -100, 100, 100, 70, 2)}, o, 0, 0},
        {"one element never collides", {lower, Way(100, -100, 100, 100, 30, 1)}, o, 0, 0},
        {"one height at an angle", {lower, Way(100, -100, 100, 100, 0, 2)}, o, 1, 0},
        {"one height nearly parallel", {lower, Way(0, -1, 200, 2, 0, 2)}, o, 0, 0},
        {"a track over a road", {Way(0, 0, 200, 0, 0, 1, 3), Way(100, -100, 100, 100, 30, 2)}, o, 0, 1},
        {"clearance 0 finds nothing", {lower, Way(100, -100, 100, 100, 30, 2)}, HeightControlOptions{}, 0, 0},
    };
    for (const auto& c : cases) {
        const HeightControlResult r = CheckClearances(c.ways, c.options);
        EXPECT_EQ(r.tracks, c.tracks) << c.name;
        EXPECT_EQ(r.roads, c.roads) << c.name;
    }
    HeightControlOptions tracksOnly = o;
    tracksOnly.tracksOnly = true;
    EXPECT_EQ(
        CheckClearances({Way(0, 0, 200, 0, 0, 1, 3), Way(100, -100, 100, 100, 30, 2)}, tracksOnly).roads, 0);
    // Both edges of both contours: one crossing four times.
    HeightControlOptions contour = o;
    contour.contour = true, contour.contourWidth = 20;
    EXPECT_EQ(CheckClearances({lower, Way(100, -100, 100, 100, 30, 2)}, contour).tracks, 4);
}

TEST(HeightControl, MarkersStandInTheSceneAndTheSummarySaysTheCounts) {
    CRaumblickDoc doc;
    HeightControlOptions o;
    o.trackClearance = 60, o.roadClearance = 45;
    const HeightControlResult r =
        CheckClearances({Way(0, 0, 200, 0, 0, 1), Way(100, -100, 100, 100, 30, 2)}, o);
    ASSERT_EQ(r.markers.size(), 1u);
    EXPECT_EQ(r.markers[0].x, 100);
    EXPECT_EQ(r.markers[0].lowerHeight, 0);
    EXPECT_FLOAT_EQ(r.markers[0].distance, 30);
    const platform::scene::NodeHandle group = AddClearanceMarkers(doc, r, o, 20);
    ASSERT_NE(group, 0u);
    const platform::scene::Node* node = doc.m_scene.Find(group);
    ASSERT_NE(node, nullptr);
    const platform::scene::Node* colour = doc.m_scene.Find(node->children.at(1));
    EXPECT_EQ(colour->values, (std::array<float, 4>{1, 0, 0, 1})); // red: above a track
    EXPECT_EQ(AddClearanceMarkers(doc, HeightControlResult{}, o, 20), 0u);
    EXPECT_EQ(HeightControlSummary(r, o),
              "Height control:\nWith Tracks: 1 critical sections found (Distance < 60 "
              "mm).\nWith lanes: 0 critical sections found (Distance < 45 mm).");
}

} // namespace
} // namespace raumblick
