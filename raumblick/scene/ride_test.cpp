/*
 * Drives the rides and their helper functions on tiny documents built in memory, with no window
 * and no clock. A ride test plays the cab panel: it writes throttle steps and requests into
 * SimulationState, calls Frame and usually Advance, and checks the camera and the state that come
 * back. Rides keep references to the document and the state, so both must outlive them. The stop
 * hooks count their calls, which lets the driving loops end as soon as a ride halts itself.
 */
#include "raumblick/scene/ride.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

// Length and angle are derived from the end points, so they always agree with them. A width above
// 1 also sets kind 2, which is how the tests ask for a road; the default width gives a rail piece.
Segment3D Straight(float x1, float y1, float x2, float y2, uint16_t element, uint16_t width = 1) {
    Segment3D s;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    s.length = std::hypot(x2 - x1, y2 - y1);
    s.angle = std::atan2(y2 - y1, x2 - x1);
    s.element = element;
    s.kind = width > 1 ? 2 : 1;
    s.width = width;
    return s;
}

// Two segments end to end along x from 0 to 2000; the second a road when `road`.
CRaumblickDoc TwoSegments(bool road = false) {
    CRaumblickDoc doc;
    doc.m_segments = {Straight(0, 0, 1000, 0, 1), Straight(1000, 0, 2000, 0, 1, road ? 60 : 1)};
    SimStartPoint p;
    p.x = 100;
    p.angle = 0;
    p.segment = 0;
    doc.AddStartPoint(p);
    return doc;
}

// Declaration order matters: rail binds references to doc and state, so both must be built before
// it. The stop hook captures this, so a Ride has to stay where it was constructed; a copy would
// still act on the first object.
struct Ride {
    CRaumblickDoc doc;
    SimulationState state;
    int stops = 0;
    RailRide rail;
    explicit Ride(CRaumblickDoc d)
        : doc(std::move(d)), rail(doc, state, [this] {
              ++stops;
              state.speedStep = 0;
              state.speedChanged = true;
          }) {
        state.speedTable = MakeSpeedTable(kCabTypes[0].topSpeed, doc.m_fModellMassstab);
    }
    // One turn of the driver's loop without the wait. The result of Frame is dropped, so a test
    // that cares whether a frame is drawn calls Frame itself.
    RideCamera Step(int frameTime = 40) {
        RideCamera c;
        rail.Frame(c, frameTime);
        rail.Advance(frameTime);
        return c;
    }
};

TEST(RideTest, SpeedTableReachesTheTopSpeedAtStep27) {
    struct Case {
        int row;
        float scale;
    } cases[] = {{0, 1}, {4, 1}, {kRoadCabRow, 1}, {0, 0.5f}};
    for (const Case& c : cases) {
        const auto table = MakeSpeedTable(kCabTypes[c.row].topSpeed, c.scale);
        EXPECT_EQ(table[0], 0);
        EXPECT_NEAR(table[27] * kKmhPerMmPerMs / c.scale, kCabTypes[c.row].topSpeed, 0.01f) << c.row;
        const float v = kCabTypes[c.row].topSpeed * c.scale / kKmhPerMmPerMs;
        // The curve is (v - 0.001) * step² / 27² + 0.001, here with 3² = 9 over 729. At 100 km/h
        // and scale 1, v is about 0.319, and step 3 gives about 0.0049 mm per ms.
        EXPECT_FLOAT_EQ(table[3], (v - 0.001f) * 9 / 729 + 0.001f);
        for (int i = 1; i < 28; ++i)
            EXPECT_GT(table[i], table[i - 1]);
    }
}

TEST(RideTest, RowBySegmentAndLokStand) {
    CRaumblickDoc doc = TwoSegments(true);
    struct Case {
        // Index 5 lies past the two segments and counts as no segment, like -1. On the road the
        // lokStand of 3 is ignored; on rails 12 and -2 are clamped to 7 and 0.
        int segment, lokStand, row;
    } cases[] = {{-1, 0, kFlightCabRow},
                 {5, 0, kFlightCabRow},
                 {1, 3, kRoadCabRow},
                 {0, 3, 3},
                 {0, 12, 7},
                 {0, -2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CabRowFor(doc, c.segment, c.lokStand), c.row) << c.segment << " " << c.lokStand;
}

TEST(RideTest, ClampedSettings) {
    // The three values fit 0.03 / (2d - 1) with d held to 1..10: 5 gives 9, 0 is raised to 1 and
    // gives 1, 99 is lowered to 10 and gives 19.
    EXPECT_FLOAT_EQ(DetailThreshold(5), 0.03f / 9);
    EXPECT_FLOAT_EQ(DetailThreshold(0), 0.03f);
    EXPECT_FLOAT_EQ(DetailThreshold(99), 0.03f / 19);
    struct Case {
        int fps, min;
    } cases[] = {{25, 40}, {50, 20}, {1, 1000}, {0, 1000}, {-3, 1000}, {99, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer(c.fps).MinFrame(), c.min) << c.fps;
}

TEST(RideTest, PacerMeasuresEveryTenFramesAndSleepsTheRest) {
    // The expected numbers count 8 ms on top of the elapsed time: 52 + 8 = 60 for the measured
    // frame, and 40 - 12 - 8 = 20 for the last sleep. The rate is an integer division, so 1000 /
    // 60 shows 16.
    FramePacer pacer(25);
    for (int i = 0; i < 9; ++i) {
        const FramePacer::After a = pacer.FrameDone(52, 40);
        EXPECT_EQ(a.shownFps, -1);
        EXPECT_EQ(a.sleep, 0);
    }
    EXPECT_EQ(pacer.FrameDone(52, 40).shownFps, 1000 / 60);
    EXPECT_EQ(pacer.Frame(), 60);
    // Faster frames never bring the frame time below 1000 / fps.
    for (int i = 0; i < 10; ++i)
        pacer.FrameDone(2, 40);
    EXPECT_EQ(pacer.Frame(), 40);
    EXPECT_EQ(pacer.FrameDone(12, 40).sleep, 20);
}

TEST(RideTest, RailRideFollowsTheTrackAndStopsAtItsEnd) {
    Ride r(TwoSegments());
    r.rail.Start(false, 40);
    ASSERT_TRUE(r.rail.Running());
    EXPECT_TRUE(r.rail.Forward());
    r.state.speedStep = 27;
    r.state.speedChanged = true;
    float lastX = -1;
    bool secondSeen = false;
    // The limit of 2000 frames only keeps a ride that never calls the stop hook from looping
    // forever; normally the hook ends the loop.
    for (int frame = 0; frame < 2000 && r.stops == 0; ++frame) {
        const RideCamera c = r.Step();
        EXPECT_GE(c.eye.x, lastX);
        EXPECT_FLOAT_EQ(c.eye.y, 40);
        EXPECT_GT(c.target.x, c.eye.x); // looking ahead
        lastX = c.eye.x;
        secondSeen |= r.rail.Segment() == 1;
    }
    EXPECT_TRUE(secondSeen);
    EXPECT_EQ(r.stops, 1);
    // Reaching the end of the track calls the stop hook but does not end the ride, so it goes on
    // yielding a standing camera.
    EXPECT_TRUE(r.rail.Running());
    // It stands near the end and keeps standing.
    const float x = r.Step().eye.x;
    EXPECT_GT(x, 1900);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(r.Step().eye.x, x);
}

TEST(RideTest, RailRideNeverEntersARoad) {
    // The road joins the rail piece exactly at x = 1000 and in line with it, so only its being a
    // road can keep the ride on segment 0.
    Ride r(TwoSegments(true));
    r.rail.Start(false, 40);
    r.state.speedStep = 27;
    r.state.speedChanged = true;
    for (int frame = 0; frame < 2000 && r.stops == 0; ++frame) {
        r.Step();
        EXPECT_EQ(r.rail.Segment(), 0);
    }
    EXPECT_EQ(r.stops, 1);
}

TEST(RideTest, StandingStillHoldsThePlaceAndIsPaced) {
    Ride r(TwoSegments());
    r.rail.Start(false, 40);
    const float x = r.Step().eye.x;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(r.Step().eye.x, x);
        // Even at throttle 0 the target stays the full frame time, so a standing ride does not
        // make its driver spin.
        EXPECT_EQ(r.rail.Target(40), 40);
    }
    r.state.speedStep = 10;
    r.state.speedChanged = true;
    // Frame runs before Advance, so this step may still show the old place; the movement is
    // checked on the step after it.
    r.Step();
    EXPECT_GT(r.Step().eye.x, x);
}

TEST(RideTest, ReversalTurnsTheTrainWhereItStands) {
    Ride r(TwoSegments());
    r.rail.Start(false, 40);
    r.state.speedStep = 20;
    r.state.speedChanged = true;
    for (int i = 0; i < 10; ++i)
        r.Step();
    const float x = r.Step().eye.x;
    r.state.reversalRequest = true;
    r.state.lookForward = false;
    RideCamera c;
    // The request stays pending through Frame and is carried out by Advance, so the direction is
    // checked only after that call.
    EXPECT_FALSE(r.rail.Frame(c, 40)); // the frame of the request is not drawn
    r.rail.Advance(40);
    EXPECT_FALSE(r.rail.Forward());
    // The first camera after the turn gets 50 of slack over the old x; from then on x has to fall
    // with each frame.
    float last = x + 50;
    for (int i = 0; i < 5; ++i) {
        const float now = r.Step().eye.x;
        EXPECT_LT(now, last);
        last = now;
    }
}

TEST(RideTest, ChangeEndsRidesTheSegmentFromItsOtherEnd) {
    Ride r(TwoSegments());
    r.rail.Start(false, 40);
    r.Step();
    r.state.changeEndsRequest = true;
    // This step still draws the old place, because Advance handles the request after Frame. The
    // next camera stands at x = 1000, the far end of segment 0, and looks back along it.
    r.Step();
    EXPECT_FALSE(r.rail.Forward());
    EXPECT_TRUE(r.state.lookForward);
    const RideCamera c = r.Step();
    EXPECT_FLOAT_EQ(c.eye.x, 1000);
    EXPECT_LT(c.target.x, c.eye.x);
}

TEST(RideTest, EndRequestEndsTheRide) {
    Ride r(TwoSegments());
    r.rail.Start(true, 40); // the single frame of the set-up
    r.Step();
    EXPECT_FALSE(r.rail.Running());
}

TEST(RideTest, PointOnRoadSegment) {
    const Segment3D road = [] {
        Segment3D s = Straight(0, 0, 1000, 0, 1, 60);
        s.z1 = 0;
        s.z2 = 100;
        return s;
    }();
    Segment3D empty = road;
    empty.x2 = empty.x1;
    empty.y2 = empty.y1;
    empty.length = 0;
    // Width 60 reaches 30 to either side, so y = 29 is on the road and 31 is off. Height runs
    // linearly from 0 to 100, giving 50 halfway, and the end at x = 1000 still belongs to the
    // road. The segment without length refuses even its own point.
    struct Case {
        const Segment3D* segment;
        float x, y;
        bool on;
        float height;
    } cases[] = {{&road, 500, 10, true, 50}, {&road, 500, 29, true, 50},   {&road, 500, 31, false, 0},
                 {&road, -100, 0, false, 0}, {&road, 1000, -5, true, 100}, {&empty, 0, 0, false, 0}};
    for (const Case& c : cases) {
        float h = -1;
        EXPECT_EQ(PointOnRoadSegment(c.x, c.y, *c.segment, &h), c.on) << c.x << "," << c.y;
        if (c.on) {
            EXPECT_NEAR(h, c.height, 0.01f);
        }
    }
}

TEST(RideTest, RoadRideDrivesOnTheRoadAndGoesBackAfterLeavingIt) {
    CRaumblickDoc doc;
    doc.m_segments = {Straight(0, 0, 1000, 0, 1, 60)};
    SimStartPoint p;
    p.x = 100;
    p.segment = 0;
    doc.AddStartPoint(p);
    SimulationState state;
    state.speedTable = MakeSpeedTable(kCabTypes[kRoadCabRow].topSpeed, 1);
    int stops = 0;
    float returned = 0;
    RoadRide road(
        doc, state, [&] { ++stops, state.speedStep = 0; }, [&](float a) { returned += a; });
    road.Start(false);
    state.speedStep = 27;
    RideCamera c;
    float last = 0;
    for (int i = 0; i < 500 && stops == 0; ++i) {
        road.Frame(c, 40);
        road.Advance(40);
        EXPECT_GE(c.eye.x, last);
        EXPECT_FLOAT_EQ(c.eye.y, 19);
        last = c.eye.x;
    }
    EXPECT_EQ(stops, 1);
    EXPECT_GT(returned, 0);
    // The car halts just past the road's end. The reversal needs no Frame call: Advance alone puts
    // it back at x 1000 or less.
    EXPECT_GT(road.X(), 1000);
    state.reversalRequest = true;
    road.Advance(40);
    EXPECT_LE(road.X(), 1000);
}

TEST(RideTest, FlightStaysAboveGroundAndLooksDownEvenAtAngleZero) {
    CRaumblickDoc doc;
    SimStartPoint p;
    doc.AddStartPoint(p);
    SimulationState state;
    state.speedTable = MakeSpeedTable(kCabTypes[kFlightCabRow].topSpeed, 1);
    int redraws = 0;
    FlightRide flight(doc, state, [&] { ++redraws; });
    flight.Start(false);
    state.lookAngle = 0;
    state.speedStep = 5;
    state.gradientStep = 4;
    RideCamera c;
    // Only Frame is called here, so the climb happens in it. At look-down angle 0 the line of
    // sight never meets the ground, hence the check that the target stays finite.
    for (int i = 0; i < 10; ++i) {
        flight.Frame(c, 40);
        EXPECT_TRUE(std::isfinite(c.target.x) && std::isfinite(c.target.z));
    }
    EXPECT_GT(flight.Altitude(), 0);
    state.gradientStep = -13;
    // On touching the ground the ride itself sets the gradient to 0, holds the altitude at 0 and
    // asks for one redraw of the panel.
    for (int i = 0; i < 200 && state.gradientStep != 0; ++i)
        flight.Frame(c, 40);
    EXPECT_EQ(state.gradientStep, 0);
    EXPECT_FLOAT_EQ(flight.Altitude(), 0);
    EXPECT_EQ(redraws, 1);
}

TEST(RideTest, CabOutlinesFitTheRegionBound) {
    for (const CabType& row : kCabTypes) {
        int points = 0;
        for (const CabPoint* outline : row.outlines)
            for (const CabPoint* q = outline; q && q->x != -1; ++q)
                ++points;
        int outlines = 0;
        for (const CabPoint* outline : row.outlines)
            outlines += outline != nullptr;
        EXPECT_LE(points + outlines, 44) << row.picture; // each closed by repeating its first point
        EXPECT_GE(outlines, 1);
    }
}

} // namespace
} // namespace raumblick

namespace raumblick {
namespace {

// A car off the roads stands on a paved area under it: a square from plan (0, 0) to (100, 100)
// at height 30, kept as the reader keeps areas (minus plan y, the count heading the polygon).
TEST(RideTest, ARoadRideStandsOnTheAreaUnderIt) {
    CRaumblickDoc doc;
    // The first entry carries the count 4 in its middle value; the corners follow as x, height,
    // minus plan y. Plan (50, 50) is thus looked up at -50 and lies inside, while (50, -50) would
    // be found only if the sign were lost.
    doc.m_areaPolygons = {{0, 4, 0}, {100, 30, 0}, {100, 30, -100}, {0, 30, -100}};
    const struct {
        float x, y;
        bool found;
    } cases[] = {{50, 50, true}, {50, -50, false}, {150, 50, false}};
    for (const auto& c : cases) {
        int where = 0;
        float height = 0;
        EXPECT_EQ(FindRoadPosition(doc, c.x, c.y, &where, &height), c.found) << c.x << "," << c.y;
        if (c.found) {
            EXPECT_FLOAT_EQ(height, 30);
            EXPECT_LT(where, 0) << "an area is told by its bitwise-not";
        }
    }
}

} // namespace
} // namespace raumblick
