/*
 * Builds small documents from hand-made segments and joints and checks how segments are found,
 * followed and retagged. A search leaves its result in the document's m_segmentHit, and
 * RetagSegments starts from that hit, so the retag tests either search first or fill the hit in by
 * hand. Each test makes its own documents, so no state passes from one test to another.
 */
#include "raumblick/scene/segment_search.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace raumblick {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDeg = kPi / 180;

// Length and angle are derived from the end points, so they agree with each other. The angle is in
// radians as atan2 gives it: a level piece stored from right to left gets pi.
Segment3D Seg(float x1, float y1, float x2, float y2, int element, uint8_t kind = 1, uint16_t width = 0) {
    Segment3D s;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
    s.length = std::hypot(x2 - x1, y2 - y1);
    s.angle = std::atan2(y2 - y1, x2 - x1);
    s.element = static_cast<uint16_t>(element);
    s.kind = kind;
    s.width = width;
    s.gauge = 36; // 36 / 28: a standard gauge at size 1
    return s;
}

// A polyline of n pieces from (x, y) along angle a, each turning by turn after the first.
void Chain(CRaumblickDoc& doc, float x, float y, float a, float piece, int n, float turn, int element) {
    for (int i = 0; i < n; ++i) {
        const float x2 = x + piece * std::cos(a), y2 = y + piece * std::sin(a);
        // The end stored here is reused unchanged as the next start, so neighbouring pieces meet
        // exactly. With a = 0 and turn = 2 degrees, three pieces head 0, 2 and 4 degrees.
        doc.m_segments.push_back(Seg(x, y, x2, y2, element));
        x = x2, y = y2, a += turn;
    }
}

CRaumblickDoc Doc() {
    CRaumblickDoc doc;
    doc.m_fGroesse = 1;
    doc.m_ballastHeight = 3;
    return doc;
}

TEST(FindSegmentAt, ChoosesByPlaceDirectionAndHeight) {
    struct Case {
        const char* what;
        float x, y, angle, height;
        int index; // -1: none found
    };
    // FLT_MAX as height accepts any track and -FLT_MAX looks for roads only; another height must
    // lie near the track's. Travelling against the stored direction counts as aligned.
    const Case cases[] = {
        {"on the track", 50, 2, 0, FLT_MAX, 0},
        {"against its direction", 50, -2, kPi, FLT_MAX, 0},
        {"25 degrees off", 50, 0, 25 * kDeg, FLT_MAX, 0},
        {"35 degrees off", 50, 0, 35 * kDeg, FLT_MAX, -1},
        {"beside the bed (15 sizes)", 50, 16, 0, FLT_MAX, -1},
        {"just before its start", -0.2f, 0, 0, FLT_MAX, 0},
        {"well before its start", -1, 0, 0, FLT_MAX, -1},
        {"roads are not tracks", 50, 200, 0, FLT_MAX, -1},
        {"roads on their own", 50, 200, 0, -FLT_MAX, 1},
        {"tracks are not roads", 50, 0, 0, -FLT_MAX, -1},
        {"height within 30", 50, 0, 0, 29, 0},
        {"height beyond 30", 50, 0, 0, 31, -1},
    };
    CRaumblickDoc doc = Doc();
    doc.m_segments.push_back(Seg(0, 0, 100, 0, 1));
    doc.m_segments.push_back(Seg(0, 200, 100, 200, 2, 2, 40));
    for (const Case& c : cases) {
        doc.m_segmentHit = {};
        const bool found = FindSegmentAt(doc, c.x, c.y, c.angle, c.height, true);
        EXPECT_EQ(found, c.index >= 0) << c.what;
        EXPECT_EQ(doc.m_segmentHit.index, c.index) << c.what;
    }
}

TEST(FindSegmentAt, GivesTheTrackTopAndTheSlopeAsTravelled) {
    CRaumblickDoc doc = Doc();
    Segment3D s = Seg(0, 0, 100, 0, 1);
    // A quarter of the way along, the line is at 10 + 0.25 * 10 = 12.5. Travelled from the other
    // end, the climb becomes a descent and the slope changes sign.
    s.z1 = 10, s.z2 = 20;
    doc.m_segments.push_back(s);
    ASSERT_TRUE(FindSegmentAt(doc, 25, 0, 0, FLT_MAX, false));
    EXPECT_FLOAT_EQ(doc.m_segmentHit.position, 25);
    EXPECT_FLOAT_EQ(doc.m_segmentHit.height, 12.5f - 3 + 3); // lowered by 3 sizes, raised by the bed
    EXPECT_NEAR(doc.m_segmentHit.slope, std::atan2(10.0f, 100.0f), 1e-6);
    ASSERT_TRUE(FindSegmentAt(doc, 25, 0, kPi, FLT_MAX, false));
    EXPECT_NEAR(doc.m_segmentHit.slope, -std::atan2(10.0f, 100.0f), 1e-6);
    // A narrow gauge has no bed under it.
    doc.m_segments[0].gauge = 14;
    ASSERT_TRUE(FindSegmentAt(doc, 25, 0, 0, FLT_MAX, false));
    EXPECT_FLOAT_EQ(doc.m_segmentHit.height, 12.5f - 3);
}

TEST(FindSegmentAt, BestTakesTheNearestElseTheFirst) {
    CRaumblickDoc doc = Doc();
    doc.m_segments.push_back(Seg(0, 0, 100, 0, 1));
    // At y = 5 both tracks are within reach, 5 and 1 away. Without best the lower index wins, with
    // it the smaller distance.
    doc.m_segments.push_back(Seg(0, 6, 100, 6, 2));
    ASSERT_TRUE(FindSegmentAt(doc, 50, 5, 0, FLT_MAX, false));
    EXPECT_EQ(doc.m_segmentHit.index, 0);
    ASSERT_TRUE(FindSegmentAt(doc, 50, 5, 0, FLT_MAX, true));
    EXPECT_EQ(doc.m_segmentHit.index, 1);
}

TEST(FindNextSegment, FollowsAnElementBothWays) {
    CRaumblickDoc doc = Doc();
    Chain(doc, 0, 0, 0, 50, 3, 2 * kDeg, 1);
    // The flag is input and output: 1 travels from a segment's start to its end, 0 the other way.
    // Pieces of one element need no joints to follow each other.
    int forward = 1;
    EXPECT_EQ(FindNextSegment(doc, 0, doc.m_segments[0], &forward), 1);
    EXPECT_EQ(forward, 1);
    EXPECT_EQ(FindNextSegment(doc, 1, doc.m_segments[1], &forward), 2);
    EXPECT_EQ(FindNextSegment(doc, 2, doc.m_segments[2], &forward), -1);
    forward = 0;
    EXPECT_EQ(FindNextSegment(doc, 2, doc.m_segments[2], &forward), 1);
    EXPECT_EQ(forward, 0);
    EXPECT_EQ(FindNextSegment(doc, 0, doc.m_segments[0], &forward), -1);
}

TEST(FindNextSegment, CrossesAJointIntoAnotherElement) {
    CRaumblickDoc doc = Doc();
    doc.m_segments.push_back(Seg(0, 0, 100, 0, 1));
    // The next element is stored the other way round: it is travelled backwards.
    doc.m_segments.push_back(Seg(200, 0, 100.1f, 0, 2));
    doc.m_joints.push_back({100, 0, 0, kPi, 1});
    // The joint points of the two elements are 0.1 apart and still connect. Segment 1 is entered
    // at its stored end, x = 100.1, so the expected flag flips to 0.
    doc.m_joints.push_back({100.1f, 0, 0, kPi, 2});
    int forward = 1;
    EXPECT_EQ(FindNextSegment(doc, 0, doc.m_segments[0], &forward), 1);
    EXPECT_EQ(forward, 0);
    // A joint point too high above the track's end does not connect.
    doc.m_joints[1].height = 1.2f;
    forward = 1;
    EXPECT_EQ(FindNextSegment(doc, 0, doc.m_segments[0], &forward), -1);
}

TEST(FindNextSegment, ARailRideNeverTurnsOntoARoad) {
    CRaumblickDoc doc = Doc();
    doc.m_segments.push_back(Seg(0, 0, 100, 0, 1));
    doc.m_segments.push_back(Seg(100, 0, 200, 0, 1, 2, 40));
    doc.m_segments.push_back(Seg(300, 0, 400, 0, 2));
    doc.m_segments.push_back(Seg(400, 0, 500, 0, 3, 2, 40));
    doc.m_joints.push_back({300, 0, 0, kPi, 1});
    doc.m_joints.push_back({400, 0, 0, kPi, 3});
    // Mode 0 lets the ride go on over the road, mode 1 ends it there. Segment 0 meets a road in
    // its own element, segment 2 one across the joint at 400.
    for (int mode : {0, 1}) {
        const TurnoutChoice ride{1, true, mode};
        int forward = 1;
        EXPECT_EQ(FindNextSegment(doc, 0, doc.m_segments[0], &forward, ride), mode == 0 ? 1 : -1) << mode;
        forward = 1;
        EXPECT_EQ(FindNextSegment(doc, 2, doc.m_segments[2], &forward, ride), mode == 0 ? 3 : -1) << mode;
    }
}

// A turnout at (100, 0): the straight route and routes bending left and right by 3 degrees per
// piece of 20, all in one element after the approach.
CRaumblickDoc Turnout(bool threeWay) {
    CRaumblickDoc doc = Doc();
    doc.m_segments.push_back(Seg(0, 0, 100, 0, 1));
    Chain(doc, 100, 0, 0, 20, 2, 0, 1);
    // The bent routes leave at half a turn, 1.5 degrees, and go on at 4.5, like chords of an arc.
    // The order of the Chain calls fixes the indices the tests expect.
    Chain(doc, 100, 0, 1.5f * kDeg, 20, 2, 3 * kDeg, 1);
    if (threeWay)
        Chain(doc, 100, 0, -1.5f * kDeg, 20, 2, -3 * kDeg, 1);
    return doc;
}

TEST(FindConnectingSegment, ChoosesAtTurnouts) {
    // Choice 0 is left, 1 straight and 2 right; with lookForward false the sides swap, so 0 takes
    // piece 5 where it took 3. Where no route bends to the chosen side, the outermost one there is
    // taken: right gives piece 1 at the two-way turnout.
    struct Case {
        bool threeWay;
        int choice;
        bool lookForward;
        int index;
    };
    // Pieces: 1-2 straight, 3-4 left, 5-6 right.
    const Case cases[] = {
        {false, 0, true, 3},  {false, 1, true, 1}, {false, 2, true, 1}, {false, 0, false, 1},
        {false, 2, false, 3}, {true, 0, true, 3},  {true, 1, true, 1},  {true, 2, true, 5},
        {true, 0, false, 5},  {true, 2, false, 3}, {true, 1, false, 1},
    };
    for (const Case& c : cases) {
        const CRaumblickDoc doc = Turnout(c.threeWay);
        int forward = 1;
        const TurnoutChoice turnout{c.choice, c.lookForward, 0};
        EXPECT_EQ(FindNextSegment(doc, 0, doc.m_segments[0], &forward, turnout), c.index)
            << c.threeWay << " " << c.choice << " " << c.lookForward;
        EXPECT_EQ(forward, 1);
    }
}

TEST(FindConnectingSegment, RoutesLeavingAlikeAreToldApartByTheirNextPiece) {
    CRaumblickDoc doc = Doc();
    doc.m_segments.push_back(Seg(0, 0, 100, 0, 1));
    // Both routes start straight; the shorter first piece is followed by a bend to the left.
    Chain(doc, 100, 0, 0, 20, 2, 0, 1);
    // Both first pieces head 0 degrees, so only the second piece, at 0 or 4 degrees, tells the
    // routes apart.
    Chain(doc, 100, 0, 0, 10, 2, 4 * kDeg, 1);
    int forward = 1;
    EXPECT_EQ(FindNextSegment(doc, 0, doc.m_segments[0], &forward, {0, true, 0}), 3);
    forward = 1;
    EXPECT_EQ(FindNextSegment(doc, 0, doc.m_segments[0], &forward, {2, true, 0}), 1);
}

TEST(FindConnectingSegment, AFollowerOutsideTheElementKeepsTheCurvature) {
    CRaumblickDoc doc = Doc();
    doc.m_segments.push_back(Seg(0, 0, 100, 0, 1));
    Chain(doc, 100, 0, 0, 20, 2, 0, 1);
    Chain(doc, 100, 0, 0, 10, 1, 0, 1);                 // the shorter route's only piece ends the element
    // If this turn counted, the route at 3 would bend right, and the answers expected below would
    // be swapped.
    doc.m_segments.push_back(Seg(110, 0, 110, -50, 2)); // a sharp right turn in the next element
    int forward = 1;
    // Equal curvatures stay equal: the left choice takes the second on equal k.
    EXPECT_EQ(FindNextSegment(doc, 0, doc.m_segments[0], &forward, {0, true, 0}), 3);
    forward = 1;
    EXPECT_EQ(FindNextSegment(doc, 0, doc.m_segments[0], &forward, {2, true, 0}), 1);
}

std::vector<uint8_t> Kinds(const CRaumblickDoc& doc) {
    std::vector<uint8_t> kinds;
    for (const Segment3D& s : doc.m_segments)
        kinds.push_back(s.kind);
    return kinds;
}

// Rounds to hundredths, because split lengths come from float arithmetic while the tables compare
// them exactly.
std::vector<float> Lengths(const CRaumblickDoc& doc) {
    std::vector<float> lengths;
    for (const Segment3D& s : doc.m_segments)
        lengths.push_back(std::round(s.length * 100) / 100);
    return lengths;
}

TEST(RetagSegments, RetagsALengthFromThePointInTheChosenDirection) {
    struct Case {
        const char* what;
        float x, angle, length;
        std::vector<uint8_t> kinds;
        std::vector<float> lengths;
    };
    // Three pieces of 100 lie end to end. Forward from 50 over 120, the last 50 of the first and
    // 70 of the second are retagged; both are split, which makes five. From 99.95 no sliver of
    // 0.05 is split off.
    const Case cases[] = {
        {"forward over a joint", 50, 0, 120, {1, 3, 3, 1, 1}, {50, 50, 70, 30, 100}},
        {"backward", 250, kPi, 120, {1, 1, 3, 3, 1}, {100, 30, 70, 50, 50}},
        {"longer than the track", 50, 0, 1000, {1, 3, 3, 3}, {50, 50, 100, 100}},
        {"from the far end", 99.95f, 0, 100, {1, 3, 1}, {100, 100, 100}},
        {"exactly whole segments", 0, 0, 200, {3, 3, 1}, {100, 100, 100}},
    };
    for (const Case& c : cases) {
        CRaumblickDoc doc = Doc();
        Chain(doc, 0, 0, 0, 100, 3, 0, 1);
        // The search must come first: it sets the hit from which RetagSegments lays off the
        // length.
        ASSERT_TRUE(FindSegmentAt(doc, c.x, 0, c.angle, FLT_MAX, true)) << c.what;
        RetagSegments(doc, c.angle, 3, c.length);
        EXPECT_EQ(Kinds(doc), c.kinds) << c.what;
        EXPECT_EQ(Lengths(doc), c.lengths) << c.what;
    }
}

TEST(RetagSegments, SplitsKeepTheirEndsJoined) {
    CRaumblickDoc doc = Doc();
    Segment3D s = Seg(0, 0, 100, 0, 1);
    s.z2 = 10;
    doc.m_segments.push_back(s);
    ASSERT_TRUE(FindSegmentAt(doc, 40, 0, 0, FLT_MAX, true));
    // The cuts fall at 40 and 40 + 30 = 70; on a rise of 10 over 100 their heights are 4 and 7.
    // Only the middle piece is retagged, hence 1.
    EXPECT_EQ(RetagSegments(doc, 0, 3, 30), 1);
    ASSERT_EQ(doc.m_segments.size(), 3u);
    EXPECT_FLOAT_EQ(doc.m_segments[1].x1, 40);
    EXPECT_FLOAT_EQ(doc.m_segments[1].z1, 4);
    EXPECT_FLOAT_EQ(doc.m_segments[1].x2, 70);
    EXPECT_FLOAT_EQ(doc.m_segments[2].x1, 70);
    EXPECT_FLOAT_EQ(doc.m_segments[2].z1, 7);
    EXPECT_FLOAT_EQ(doc.m_segments[2].z2, 10);
    // The searches know the new pieces.
    ASSERT_TRUE(FindSegmentAt(doc, 80, 0, 0, FLT_MAX, true));
    EXPECT_EQ(doc.m_segmentHit.index, 2);
    EXPECT_FLOAT_EQ(doc.m_segmentHit.position, 10);
}

TEST(FindSegmentAt, FindsAmongManyAndVeryLongSegmentsInArrayOrder) {
    CRaumblickDoc doc = Doc();
    // Fifty columns and ten rows of pieces 30 long, 40 apart. Index 275 is row 5, column 25: y =
    // 200, x from 1000 to 1030, which is 5 away from the point searched.
    for (int i = 0; i < 500; ++i)
        doc.m_segments.push_back(Seg(static_cast<float>(i % 50) * 40, static_cast<float>(i / 50) * 40,
                                     static_cast<float>(i % 50) * 40 + 30, static_cast<float>(i / 50) * 40,
                                     i));
    doc.m_segments.push_back(Seg(-1e8f, 5, 1e8f, 5, 600)); // across everything
    doc.m_segments.push_back(Seg(1000, 205, 1030, 205, 601));
    ASSERT_TRUE(FindSegmentAt(doc, 1015, 205, 0, FLT_MAX, false));
    EXPECT_EQ(doc.m_segmentHit.index, 275); // the first that fits
    ASSERT_TRUE(FindSegmentAt(doc, 1015, 205, 0, FLT_MAX, true));
    EXPECT_EQ(doc.m_segmentHit.index, 501); // the nearest
    ASSERT_TRUE(FindSegmentAt(doc, 5000, 5, 0, FLT_MAX, true));
    EXPECT_EQ(doc.m_segmentHit.index, 500);
    EXPECT_FALSE(FindSegmentAt(doc, 5000, 200, 0, FLT_MAX, true));
}

TEST(RetagSegments, StopsAtRoadsAndLoopsAndPassesPiecesWithoutLength) {
    {
        // A closed ring of track: the walk ends where it began.
        CRaumblickDoc doc = Doc();
        // 90 pieces turning by 4 degrees make a full 360. The ring is 900 long, far less than the
        // length asked for, so only the stop at the start ends the walk.
        Chain(doc, 0, 0, 0, 10, 90, 4 * kDeg, 1);
        doc.m_segmentHit = {0, 0, 0, 0};
        EXPECT_EQ(RetagSegments(doc, 0, 3, 1e6f), 90);
    }
    {
        CRaumblickDoc doc = Doc();
        Chain(doc, 0, 0, 0, 100, 2, 0, 1);
        doc.m_segments.insert(doc.m_segments.begin() + 1, Seg(100, 0, 100, 0, 1)); // no length
        doc.m_segments[1].angle = 0;
        doc.m_segmentHit = {0, 0, 0, 0};
        // The piece without length is passed over, and counts for nothing.
        EXPECT_EQ(RetagSegments(doc, 0, 3, 150), 2);
        // Of the 150, 100 go to the first piece and 50 to the one behind the empty piece, which is
        // split in two: four segments, of which the empty one keeps kind 1.
        EXPECT_EQ(Kinds(doc), (std::vector<uint8_t>{3, 1, 3, 1}));
    }
    {
        CRaumblickDoc doc = Doc();
        doc.m_segments.push_back(Seg(0, 0, 100, 0, 1, 2, 40));
        doc.m_segmentHit = {0, 50, 0, 0};
        EXPECT_EQ(RetagSegments(doc, 0, 3, 20), 0);
        EXPECT_EQ(doc.m_segments.size(), 1u);
    }
}

TEST(WrapAngle, BringsAnyAngleIntoOneTurn) {
    for (float a : {0.0f, 3.0f, -3.0f, 7.0f, -7.0f, 40.0f, -100.0f}) {
        // Sine and cosine together fix an angle up to whole turns, so both are compared: cosine
        // alone could not tell 1 from -1.
        const float w = WrapAngle(a);
        EXPECT_LE(std::fabs(w), kPi) << a;
        EXPECT_NEAR(std::cos(w), std::cos(a), 1e-4) << a;
        EXPECT_NEAR(std::sin(w), std::sin(a), 1e-4) << a;
    }
    EXPECT_EQ(WrapAngle(NAN), 0);
}

} // namespace
} // namespace raumblick
