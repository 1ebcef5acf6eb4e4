#include "platform/gdi/recording_device.h"
#include "track/library/interpreter_state.h"
#include "track/library/placed_element.h"
#include "track/library/shape_interpreter.h"
#include "track/library/shape_test_support.h"
#include "track/library/smooth_curve.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class SmoothCurveTest : public ::testing::Test {
protected:
    InterpreterState state;
    LibParams params{};
    DrawEnv env{&state, nullptr, "", 1.0f, 1.0f};

    CSmoothCurve Curve(int mode, CurveOutputs out = {}) {
        return CSmoothCurve(env, params.data(), false, 1, 0, mode, 1.0f, 5.0f, platform::Pen::Solid(1, 0),
                            3.0f, out);
    }
};

TEST_F(SmoothCurveTest, CoincidentEndsDrawNothing) {
    CSmoothCurve curve = Curve(0);
    CFloatPoint pts[] = {{5, 5}, {5.05f, 5}};
    curve.SetSegment(2, pts, 0, 1, 0);
    platform::RecordingDevice dc;
    state.curve.smallestRadius = 42;
    curve.DrawSegment(&dc, 0);
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_EQ(curve.Length(), 0);
    EXPECT_EQ(state.curve.smallestRadius, 42);
}

TEST_F(SmoothCurveTest, StraightSegmentTakesFourSteps) {
    CSmoothCurve curve = Curve(0);
    CFloatPoint pts[] = {{0, 0}, {1000, 0}};
    curve.SetSegment(2, pts, 0, 1, 0);
    EXPECT_NEAR(curve.ControlPoints()[1].x, 1000.0f / 3, 1e-3f);
    EXPECT_NEAR(curve.ControlPoints()[2].x, 2000.0f / 3, 1e-3f);
    platform::RecordingDevice dc;
    curve.DrawSegment(&dc, 0);
    EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"Polyline 0,0 250,0 500,0 750,0 1000,0"}));
    EXPECT_NEAR(curve.Length(), 1000, 1e-2f);
}

// One step per degree of turning, reduced for short segments to one per 40 units but not below
// half the turning count, within 3 to 50 steps plus one.
TEST_F(SmoothCurveTest, StepCountFollowsTurningAndLength) {
    struct Case {
        float turnDeg; // total turning of the control polygon, split evenly over both tangents
        float length;
        size_t points; // steps + 1, every sample more than 1 unit from the previous one
    };
    const Case cases[] = {
        {45.5f, 100, 25},  // k 46, then 23 (46 / 2 beats 100 / 40), then 24 steps
        {0, 100, 5},       // k 1 raised to 3, then 4 steps
        {20.5f, 4000, 23}, // long enough: k 21 stays, 22 steps
        {120, 1000, 52},   // k 121, then 60, limited to 50, 51 steps
    };
    for (const Case& c : cases) {
        float half = c.turnDeg / 2 * kDegToRad;
        CSmoothCurve curve(env, params.data(), false, std::cos(half), std::sin(half), 0, 1.0f, 5.0f,
                           platform::Pen::Solid(1, 0), 3.0f, CurveOutputs{});
        CFloatPoint pts[] = {{0, 0}, {c.length, 0}};
        curve.SetSegment(2, pts, 0, std::cos(-half), std::sin(-half));
        platform::RecordingDevice dc;
        curve.DrawSegment(&dc, 0);
        ASSERT_EQ(dc.Calls().size(), 1u) << c.turnDeg;
        const std::string& call = dc.Calls()[0];
        EXPECT_EQ(static_cast<size_t>(std::count(call.begin(), call.end(), ' ')), c.points)
            << c.turnDeg << " " << c.length << ": " << call;
    }
}

TEST_F(SmoothCurveTest, EvaluateFollowsDeCasteljau) {
    CSmoothCurve curve = Curve(0);
    CFloatPoint pts[] = {{0, 0}, {90, 90}};
    curve.SetSegment(2, pts, 0, 0, 1); // starts along x, ends along y
    CFloatPoint mid = curve.Evaluate(0.5f);
    // P0 (0,0) P1 (42.43,0) P2 (90,47.57) P3 (90,90): B(0.5) = (P0 + 3P1 + 3P2 + P3) / 8
    EXPECT_NEAR(mid.x, (3 * 42.4264f + 3 * 90 + 90) / 8, 1e-3f);
    EXPECT_NEAR(mid.y, (3 * 47.5736f + 90) / 8, 1e-3f);
}

TEST_F(SmoothCurveTest, RailsAndRadiusMarksInRubberBand) {
    // a quarter circle of radius 100 through three points
    CFloatPoint pts[] = {{0, 0}, {70.7107f, 29.2893f}, {100, 100}};
    platform::RecordingDevice dc;
    dc.SetROP2(platform::R2_NOT);
    dc.Clear();
    SmoothCurveResult r =
        DrawSmoothCurve(env, params.data(), &dc, 0, 1.5707964f, pts, 3.0f, 1.0f, 1, 5.0f, CurveOutputs{});
    EXPECT_NEAR(r.length, 157.08f, 1.5f);
    EXPECT_NEAR(state.curve.smallestRadius, 100, 15);
    // two rails per segment, and radius marks because 100 is below the 300 minimum
    EXPECT_EQ(dc.CallsStartingWith("Polyline").size(), 4u);
    EXPECT_GT(dc.CallsStartingWith("Ellipse").size(), 0u);
    // on a normal device no marks are drawn
    platform::RecordingDevice plain;
    DrawSmoothCurve(env, params.data(), &plain, 0, 1.5707964f, pts, 3.0f, 1.0f, 1, 5.0f, CurveOutputs{});
    EXPECT_TRUE(plain.CallsStartingWith("Ellipse").empty());
}

TEST_F(SmoothCurveTest, ExportAndBounds) {
    CFloatPoint pts[] = {{0, 0}, {200, 0}};
    Tr3Recorder tr3;
    FloatBounds bounds;
    platform::RecordingDevice dc;
    DrawSmoothCurve(env, params.data(), &dc, 0, 0, pts, 3.0f, 2.0f, 0, 1.0f,
                    CurveOutputs{&tr3, 0.5f, nullptr, &bounds});
    EXPECT_EQ(tr3.segments[1], 4);
    EXPECT_EQ(tr3.lastSegment, "seg 1 75.00 0.00 100.00 0.00 0.00 25.000 12.500");
    ASSERT_TRUE(bounds.valid);
    EXPECT_FLOAT_EQ(bounds.maxX, 100); // points in units of scale 2
}

TEST_F(SmoothCurveTest, PickFindsTheNearestPointAndItsDistanceAlong) {
    CFloatPoint pts[] = {{0, 0}, {100, 0}};
    struct Case {
        int tx, ty;
        float x, distance, along;
    };
    const Case cases[] = {{50, 10, 50, 10, 50},
                          {51, 10, 51, std::hypot(1.0f, 10.0f), 51},
                          {-20, 5, 2, std::hypot(22.0f, 5.0f), 2}};
    for (const Case& c : cases) {
        state.curve.targetX = c.tx;
        state.curve.targetY = c.ty;
        DrawSmoothCurve(env, params.data(), nullptr, 0, 0, pts, 3.0f, 1.0f, 0, 1.0f, CurveOutputs{}, true);
        EXPECT_NEAR(state.curve.nearestPoint.x, c.x, 1e-3f) << c.tx;
        EXPECT_NEAR(state.curve.nearestDistance, c.distance, 1e-3f) << c.tx;
        EXPECT_NEAR(state.curve.distanceAlong, c.along, 1e-3f) << c.tx;
        EXPECT_EQ(state.curve.nearestSegment, 0);
    }
}

TEST_F(SmoothCurveTest, FlexCommandMovesToTheCurveEnd) {
    ShapeInterpreter interp(state, params, 1.0f, 1.0f);
    struct Case {
        const char* desc;
        float x, y, angle;
    };
    const Case cases[] = {{"F3,0,0,100,0,100,E", 200, 0, 0},
                          {"F2,1.5707964,1.5707964,100,E", 0, 100, 1.5707964f},
                          {"F2,0,0,100,5,5,ZE", 100, 0, 0}, // tension given; 'Z' returns to the saved end
                          {"F0,0,L10,E", 10, 0, 0}};
    for (const Case& c : cases) {
        auto def = MakeDef(c.desc, 2);
        EndRecorder doc;
        ShapeDrawArgs args;
        args.doc = &doc;
        interp.Draw(*def, PlacedElement{}, args);
        ASSERT_TRUE(doc.ends.count(2)) << c.desc;
        EXPECT_NEAR(doc.ends[2].x, c.x, 1e-3f) << c.desc;
        EXPECT_NEAR(doc.ends[2].y, c.y, 1e-3f) << c.desc;
        EXPECT_NEAR(doc.ends[2].angle, c.angle, 1e-5f) << c.desc;
    }
}

} // namespace
