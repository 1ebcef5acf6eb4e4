/*
 * Builds small hand-made documents, runs the segment body code on them and counts what lands in
 * the scene. Seg and Chain make the segments, Doc gives the sizes they are built with, and Count
 * sorts the face sets of the finished scene into rails, sleepers and other surfaces. Sleeper
 * spacing runs on in BodyRunningLengths(), which outlives a document, so the tests with exact
 * sleeper numbers reset it before each build. The last two tests read a whole export instead of
 * calling the build directly.
 */
#include "raumblick/scene/segment_bodies.h"
#include "raumblick/scene/tr3_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace raumblick {
namespace {

using platform::scene::NodeKind;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDeg = kPi / 180;

// Length and angle are worked out from the end points, so both descriptions of a segment agree.
// Everything lands in element 1 at the default height; a test that needs another element or height
// changes the result.
Segment3D Seg(float x1, float y1, float x2, float y2, int gauge = 36, uint16_t width = 0, uint8_t kind = 1) {
    Segment3D s;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
    s.length = std::hypot(x2 - x1, y2 - y1);
    s.angle = std::atan2(y2 - y1, x2 - x1);
    s.element = 1;
    s.kind = kind;
    s.width = width;
    s.gauge = gauge;
    return s;
}

// Pieces of `piece` length from the origin, each turning by `turn` from the one before.
void Chain(CRaumblickDoc& doc, int n, float piece, float turn, int gauge = 36) {
    // The turn is added after a piece is stored, so the first one lies along plan x and n pieces
    // have n - 1 bends.
    float x = 0, y = 0, a = 0;
    for (int i = 0; i < n; ++i) {
        const float x2 = x + piece * std::cos(a), y2 = y + piece * std::sin(a);
        doc.m_segments.push_back(Seg(x, y, x2, y2, gauge));
        x = x2, y = y2, a += turn;
    }
}

CRaumblickDoc Doc() {
    // With a size of 1, limits given in sizes can be read as plain lengths.
    CRaumblickDoc doc;
    doc.m_fGroesse = 1;
    doc.m_ballastHeight = 3;
    doc.m_bedFactor = 36;
    doc.m_sizeValue = 70;
    return doc;
}

struct Counts {
    int railSets = 0;  // face sets coloured per face: the rails
    int plainSets = 0; // the others
    std::size_t sleepers = 0;
    // Crossed over at the start, so the first point sets both; without a face set they stay that
    // way. They hold scene z, not height.
    float minY = 1e9f, maxY = -1e9f;
};

// Face sets after a colour of the sleepers' dark wood hold sleeper boxes of 8 points each.
Counts Count(const CRaumblickDoc& doc) {
    Counts c;
    // Holds from one node to the next: a face set belongs to the last colour met before it in the
    // walk.
    bool sleeperColour = false;
    for (const platform::scene::VisitedNode& v : doc.m_scene.Walk()) {
        const platform::scene::Node& n = *v.node;
        if (n.kind == NodeKind::Color)
            sleeperColour = std::fabs(n.values[0] - 0.27f) < 1e-6f;
        if (n.kind != NodeKind::FaceSet)
            continue;
        // Colours per face are asked first, so rails count as rails whatever colour came before
        // them.
        if (!n.colours.empty())
            ++c.railSets;
        else if (sleeperColour)
            c.sleepers += n.points.size() / 8;
        else
            ++c.plainSets;
        for (const auto& p : n.points) {
            c.minY = std::min(c.minY, p.z);
            c.maxY = std::max(c.maxY, p.z);
        }
    }
    return c;
}

TEST(ComputeSegmentAngles, GivesSectionDirectionsLengthsAndGradients) {
    // Points are x, height, z. In plan the three sections run at 0, 45 and 90 degrees with lengths
    // 10, 14.14 and 10; the first climbs 1 in 10.
    const PathPoint bend[4] = {{0, 0, 0}, {10, 1, 0}, {20, 2, 10}, {20, 2, 20}};
    float angles[4], lengths[3], gradients[3];
    ComputeSegmentAngles(bend, 3, angles, lengths, gradients);
    EXPECT_FLOAT_EQ(lengths[0], 10);
    EXPECT_FLOAT_EQ(gradients[0], 0.1f);
    EXPECT_NEAR(angles[1], 22.5f * kDeg, 1e-5); // half way between 0 and 45 degrees
    EXPECT_NEAR(angles[2], 67.5f * kDeg, 1e-5);
    // The ends turn on by half a bend, scaled by the ratio of the lengths.
    EXPECT_NEAR(angles[0], -10 / std::hypot(10.0f, 10.0f) * 22.5f * kDeg, 1e-5);
    // 10 / 14.14 * 22.5 is 15.9, so the ends are expected at -15.9 and 105.9 degrees.
    EXPECT_NEAR(angles[3], 90 * kDeg + 10 / std::hypot(10.0f, 10.0f) * 22.5f * kDeg, 1e-5);
    // A much shorter neighbour does not turn an end.
    const PathPoint shortNext[3] = {{0, 0, 0}, {100, 0, 0}, {101, 0, 1}};
    ComputeSegmentAngles(shortNext, 2, angles, lengths, gradients);
    EXPECT_FLOAT_EQ(angles[0], 0);
}

TEST(ComputeSegmentAngles, APieceWithoutLengthDividesByNothing) {
    // The middle section climbs 5 on the spot: its plan length is 0, and a plain 5 / 0 would give
    // an infinite gradient.
    const PathPoint points[4] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {20, 5, 0}};
    float angles[4], lengths[3], gradients[3];
    ComputeSegmentAngles(points, 3, angles, lengths, gradients);
    for (float a : angles)
        EXPECT_TRUE(std::isfinite(a));
    EXPECT_EQ(gradients[1], 0);
    EXPECT_FLOAT_EQ(angles[1], 0);
}

TEST(BalanceJointHeights, EvensOnlySmallStepsBetweenElementsMeetingStraight) {
    struct Case {
        float step, angle, gap;
        bool evened;
    };
    // The cases stand on both sides of each limit: steps of 0.04 and 0.06, then 0.5 and 1.2, kinks
    // of 6 and 8 degrees, gaps of 0 and 8.
    const Case cases[] = {
        {0.04f, 0, 0, false},      {0.06f, 0, 0, true},        {1.2f, 0, 0, false},
        {0.5f, 6 * kDeg, 0, true}, {0.5f, 8 * kDeg, 0, false}, {0.5f, 0, 8, false},
    };
    for (const Case& c : cases) {
        CRaumblickDoc doc = Doc();
        doc.m_segments.push_back(Seg(0, 0, 100, 0));
        Segment3D next = Seg(100 + c.gap, 0, 200, 0);
        next.element = 2;
        next.z1 = next.z2 = c.step;
        doc.m_segments.push_back(next);
        doc.m_joints.push_back({100, 0, 0, 0, 1});
        // Two joints that meet straight point in opposite directions, hence pi; c.angle is the
        // kink on top of it.
        doc.m_joints.push_back({100 + c.gap, 0, c.step, kPi + c.angle, 2});
        BalanceJointHeights(doc);
        // Only the near end drops to the neighbour's height. The far end keeps its own, so the
        // segment becomes a slight ramp.
        EXPECT_FLOAT_EQ(doc.m_segments[1].z1, c.evened ? 0 : c.step)
            << c.step << " " << c.angle << " " << c.gap;
        EXPECT_FLOAT_EQ(doc.m_segments[1].z2, c.step);
    }
}

TEST(BuildSegmentBodies, JoinsPiecesOfOneSortBelowEightDegrees) {
    struct Case {
        int pieces;
        float turn;
        int gaugeOfSecond;
        int polylines;
    };
    // A bend of 9 degrees or another gauge starts a new body, and 150 pieces in a straight line
    // still come out as two.
    const Case cases[] = {
        {2, 7 * kDeg, 36, 1}, {2, 9 * kDeg, 36, 2}, {2, 0, 28, 2}, {150, 0, 36, 2}, {1, 0, 36, 1},
    };
    for (const Case& c : cases) {
        CRaumblickDoc doc = Doc();
        Chain(doc, c.pieces, 10, c.turn);
        if (c.pieces == 2)
            doc.m_segments[1].gauge = c.gaugeOfSecond;
        BuildSegmentBodies(doc, {});
        const Counts n = Count(doc);
        EXPECT_EQ(n.railSets, c.polylines) << c.pieces << " " << c.turn << " " << c.gaugeOfSecond;
        EXPECT_EQ(n.plainSets, c.polylines) << "one ballast bed each";
    }
}

TEST(BuildSegmentBodies, BuildsWhatTheTrackSortAsks) {
    struct Case {
        const char* what;
        int gauge;
        uint16_t width;
        bool textures;
        int railSets, plainSets;
        std::size_t sleepers;
    };
    // The 14 sleepers stand from 1.5 on, every 7.4 along the 100: the last is at 1.5 + 13 * 7.4 =
    // 97.7.
    const Case cases[] = {
        {"track with textures", 36, 0, true, 1, 1, 14},
        {"track without textures: no sleepers", 36, 0, false, 1, 1, 0},
        {"no gauge: no rails, no sleepers", 0, 0, true, 0, 1, 0},
        {"narrow gauge: no bed, sleepers further apart", 14, 0, true, 1, 0, 10},
        {"paved slab", 36, 1, true, 1, 1, 0},
        {"road", 0, 40, true, 0, 1, 0},
    };
    // A default-made set is enough: sleepers depend on a set being given at all.
    SceneTextures none;
    for (const Case& c : cases) {
        CRaumblickDoc doc = Doc();
        doc.m_segments.push_back(Seg(0, 0, 100, 0, c.gauge, c.width));
        // Without this a case would go on from the spacing the one before left. After 100 of
        // normal track the next sleeper would be due at 5.1, and only 13 would fit.
        BodyRunningLengths() = {};
        LoadOptions options;
        options.textures = c.textures ? &none : nullptr;
        BuildSegmentBodies(doc, options);
        const Counts n = Count(doc);
        EXPECT_EQ(n.railSets, c.railSets) << c.what;
        EXPECT_EQ(n.plainSets, c.plainSets) << c.what;
        EXPECT_EQ(n.sleepers, c.sleepers) << c.what;
    }
}

TEST(BuildSegmentBodies, SleeperSpacingRunsOnAcrossBodies) {
    CRaumblickDoc doc = Doc();
    doc.m_segments.push_back(Seg(0, 0, 10, 0));
    // The gap of 40 between the bodies does not count; the spacing goes on by built length alone.
    doc.m_segments.push_back(Seg(50, 0, 60, 0)); // a separate body
    SceneTextures none;
    LoadOptions options;
    options.textures = &none;
    BodyRunningLengths() = {};
    BuildSegmentBodies(doc, options);
    // 1.5 and 8.9 in the first; 16.3 - 10 = 6.3 in the second; 13.7 - 10 carried on.
    EXPECT_EQ(Count(doc).sleepers, 3u);
    EXPECT_NEAR(BodyRunningLengths().sleeper, 3.7f, 1e-4);
}

TEST(BuildSegmentBodies, RoadsWidthAndLandscapeKindOne) {
    for (int mode : {0, 1}) {
        CRaumblickDoc doc = Doc();
        doc.m_landscapeMode = mode;
        doc.m_segments.push_back(Seg(0, 0, 100, 0, 0, 40, 2));
        BuildSegmentBodies(doc, {});
        const Counts n = Count(doc);
        // Nothing is built here, so minY and maxY were never set and must not be compared.
        if (mode == 1) {
            EXPECT_EQ(n.plainSets, 0);
            continue;
        }
        EXPECT_EQ(n.plainSets, 1);
        EXPECT_FLOAT_EQ(n.minY, -20); // scene z = minus plan y: half the width on both sides
        EXPECT_FLOAT_EQ(n.maxY, 20);
    }
}

TEST(BuildSegmentBodies, TheBuildPassBuildsThemOutsideLandscapeModeFour) {
    struct Case {
        int mode;
        bool embedded;
        bool built;
    };
    const Case cases[] = {{0, false, true}, {2, false, true}, {2, true, true}, {4, false, false}};
    for (const Case& c : cases) {
        // The whole read is run, to show in which landscape modes its build pass makes the bodies,
        // for embedded and for separate exports.
        test::Tr3TestHeader h;
        h.landscapeMode = c.mode;
        CRaumblickDoc doc;
        LoadOptions options;
        options.embedded = c.embedded;
        ASSERT_TRUE(doc.ReadExport(test::MakeTr3(h, test::StraightRecords(), !c.embedded), "t.tr3", options));
        // The straight has a width code of 16: a deck of that width.
        const Counts n = Count(doc);
        // Both sorts of set are added up, so the check holds whichever of them the straight
        // produces.
        EXPECT_EQ(n.railSets + n.plainSets > 0, c.built) << c.mode << " " << c.embedded;
    }
}

TEST(BuildSegmentBodies, TheReadBuildsTheExamplesTracks) {
    CRaumblickDoc doc;
    SceneTextures none;
    LoadOptions options;
    options.textures = &none;
    ASSERT_TRUE(doc.OnOpenDocument(std::string(BRAMBEL_SOURCE_DIR) + "/raumblick/scene/testdata/beispiel.tr3",
                                   options));
    const Counts n = Count(doc);
    EXPECT_GT(n.railSets, 0);
    EXPECT_GT(n.plainSets, 0);
    EXPECT_GT(n.sleepers, 500u);
}

} // namespace
} // namespace raumblick
