/*
 * Runs the clearance check, the marker builder and the summary on small hand-made plans in which a
 * level way along x is crossed at right angles or nearly parallel. CheckClearances gives counts
 * and markers, and these feed AddClearanceMarkers and HeightControlSummary. The scene tests then
 * walk the document's scene and measure the nodes, because the builder hands back only a group
 * handle. BoxOutlines stands in for a glyph source, so the text sizes asked for can be checked
 * without a font.
 */
#include "formwerk/language/text_outline.h"
#include "raumblick/scene/height_control.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace raumblick {
namespace {

// Builds a level segment with length and angle derived from its ends, so the three always agree.
// Width 1 gives a track of kind 1, and width 3 gives a road of kind 2. Ways with the same element
// number count as one element.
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
    // All crossing pairs but one meet at (100, 0). A gap of 30 lies under both limits, 60 over a
    // track and 45 over a road, while 70 lies over both. The nearly parallel way climbs only 3 in
    // 200, so its crossing at equal height is not counted, whereas the right-angled one at equal
    // height is. With default options both limits are 0, and a gap of 30 is not below 0.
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
    // The same road crossing that counted once in the table must vanish once only tracks are
    // tested.
    HeightControlOptions tracksOnly = o;
    tracksOnly.tracksOnly = true;
    EXPECT_EQ(
        CheckClearances({Way(0, 0, 200, 0, 0, 1, 3), Way(100, -100, 100, 100, 30, 2)}, tracksOnly).roads, 0);
    // Both edges of both contours: one crossing four times.
    HeightControlOptions contour = o;
    // Each way is replaced by its two edges, so one crossing gives 2 x 2 = 4 hits.
    contour.contour = true, contour.contourWidth = 20;
    EXPECT_EQ(CheckClearances({lower, Way(100, -100, 100, 100, 30, 2)}, contour).tracks, 4);
}

TEST(HeightControl, MarkersStandInTheSceneAndTheSummarySaysTheCounts) {
    CRaumblickDoc doc;
    HeightControlOptions o;
    o.trackClearance = 60, o.roadClearance = 45;
    const HeightControlResult r =
        CheckClearances({Way(0, 0, 200, 0, 0, 1), Way(100, -100, 100, 100, 30, 2)}, o);
    // ASSERT rather than EXPECT, because the lines below index markers[0].
    ASSERT_EQ(r.markers.size(), 1u);
    EXPECT_EQ(r.markers[0].x, 100);
    EXPECT_EQ(r.markers[0].lowerHeight, 0);
    EXPECT_FLOAT_EQ(r.markers[0].distance, 30);
    const platform::scene::NodeHandle group = AddClearanceMarkers(doc, r, o, 20);
    ASSERT_NE(group, 0u);
    const platform::scene::Node* node = doc.m_scene.Find(group);
    ASSERT_NE(node, nullptr);
    // Relies on the order of the group's children: the second one carries the colour. at() throws
    // if the group has fewer than two.
    const platform::scene::Node* colour = doc.m_scene.Find(node->children.at(1));
    EXPECT_EQ(colour->values, (std::array<float, 4>{1, 0, 0, 1})); // red: above a track
    EXPECT_EQ(AddClearanceMarkers(doc, HeightControlResult{}, o, 20), 0u);
    EXPECT_EQ(HeightControlSummary(r, o),
              "Height control:\nWith Tracks: 1 critical sections found (Distance < 60 "
              "mm).\nWith lanes: 0 critical sections found (Distance < 45 mm).");
}

// Outlines of a text: its box as one contour; remembers what it was asked for.
class BoxOutlines : public formwerk::language::TextOutlineSource {
public:
    std::vector<formwerk::language::Contour> Outlines(std::string_view text, float width,
                                                      float height) const override {
        asked.push_back(std::string(text) + " " + std::to_string(int(width)) + " " +
                        std::to_string(int(height)));
        // The box starts at the origin and is not centred, so the centring measured in the test
        // below must come from the marker builder.
        return {{{0, 0}, {width, 0}, {width, height}, {0, height}}};
    }
    // Mutable because Outlines is const in the interface yet has to record its calls.
    mutable std::vector<std::string> asked;
};

TEST(HeightControl, TheDistanceReadsFromBothSidesOfAWhitePlate) {
    const BoxOutlines outlines;
    struct Case {
        bool show;
        const formwerk::language::TextOutlineSource* source;
        std::size_t texts;
    };
    // A text needs both the switch and a glyph source, so taking away either one must leave no
    // text at all.
    const Case cases[] = {{true, &outlines, 2}, {false, &outlines, 0}, {true, nullptr, 0}};
    for (const Case& c : cases) {
        outlines.asked.clear();
        CRaumblickDoc doc;
        HeightControlOptions o;
        o.trackClearance = 60;
        o.showDistance = c.show;
        o.textOutlines = c.source;
        const HeightControlResult r =
            CheckClearances({Way(0, 0, 200, 0, 0, 1), Way(100, -100, 100, 100, 30, 2)}, o);
        ASSERT_EQ(r.markers.size(), 1u);
        ASSERT_NE(AddClearanceMarkers(doc, r, o, 20), 0u);
        // Each text in a plane across the lower way (x fixed), the plate between the two.
        std::vector<float> textX;
        // Start values that the first point replaces; if no plate is met they stay as they are,
        // which the check for the cases without text uses.
        float plateLow = FLT_MAX, plateHigh = -FLT_MAX;
        for (const platform::scene::VisitedNode& v : doc.m_scene.Walk()) {
            const platform::scene::Node& n = *v.node;
            if (n.kind == platform::scene::NodeKind::FaceSet) {
                float lowX = FLT_MAX, highX = -FLT_MAX, lowY = FLT_MAX, highY = -FLT_MAX, lowZ = FLT_MAX,
                      highZ = -FLT_MAX;
                for (const platform::scene::Vec3& q : n.points) {
                    // Points are local to their node, so they are compared only after the
                    // transform collected on the walk.
                    const platform::scene::Vec3 w = platform::scene::TransformPoint(v.transform, q);
                    lowX = std::min(lowX, w.x), highX = std::max(highX, w.x);
                    lowY = std::min(lowY, w.y), highY = std::max(highY, w.y);
                    lowZ = std::min(lowZ, w.z), highZ = std::max(highZ, w.z);
                }
                EXPECT_NEAR(highX - lowX, 0, 1e-3f);
                EXPECT_NEAR(lowY, 203, 1e-3f); // over the post's top (no ground known: on the way)
                EXPECT_NEAR(highY, 243, 1e-3f);
                // The outline was asked for with width 56, so half of it, 28, lies on each side of
                // the crossing at z 0. The height range above is likewise 243 - 203 = 40, the
                // height asked for.
                EXPECT_NEAR(lowZ, -28, 1e-3f); // "30": two characters, centred on the post
                EXPECT_NEAR(highZ, 28, 1e-3f);
                EXPECT_EQ(v.colour, (std::array<float, 4>{1, 0, 0, 1})); // the marker's colour
                textX.push_back(lowX);
            }
            // White tells the plate from boxes drawn in the marker's red.
            if (n.kind == platform::scene::NodeKind::Box && v.colour == std::array<float, 4>{1, 1, 1, 1})
                for (const platform::scene::Vec3& q : n.points) {
                    const float x = platform::scene::TransformPoint(v.transform, q).x;
                    plateLow = std::min(plateLow, x), plateHigh = std::max(plateHigh, x);
                }
        }
        ASSERT_EQ(textX.size(), c.texts) << c.show;
        // Both texts ask for the same string and size, so the expected list is one entry repeated,
        // or an empty list where no text is drawn.
        EXPECT_EQ(outlines.asked, std::vector<std::string>(c.texts, "30 56 40")) << c.show;
        if (c.texts == 0) {
            EXPECT_EQ(plateLow, FLT_MAX) << "no plate without a text";
            continue;
        }
        // The walk's order does not say which side comes first. Once sorted, the first text must
        // lie below the plate's whole x range and the second above it, so neither is buried in the
        // plate.
        std::sort(textX.begin(), textX.end());
        EXPECT_LT(textX[0], plateLow);
        EXPECT_GT(textX[1], plateHigh);
    }
}

} // namespace
} // namespace raumblick
