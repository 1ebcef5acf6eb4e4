#pragma once
// The ride through the scene from a start point: on the rails, on a road or as a free flight.
// Each ride is a state machine that yields one camera per frame; whoever drives it renders the
// camera, waits the frame's time (FramePacer) and then calls Advance, which reads the requests
// the cab panel left in SimulationState. No clock and no window here.

#include "raumblick/scene/cab_types.h"
#include "raumblick/scene/raumblick_doc.h"

#include <array>
#include <functional>

namespace raumblick {

inline constexpr int kTopSpeedStep = 27;
// km/h in plan millimetres per millisecond at model scale 1.
inline constexpr float kKmhPerMmPerMs = 313.2f;

// What the cab panel and the ride share.
struct SimulationState {
    int startPoint = 0;
    int speedStep = 0;         // 0..27
    bool speedChanged = false; // set by the panel, cleared by the rail ride
    bool endRequest = false;   // the ride ends at the end of the frame that sees it
    bool reversalRequest = false;
    bool changeEndsRequest = false;
    int turnoutChoice = 1; // 0 left, 1 straight, 2 right
    float steering = 0;    // road: -250..250; free flight: -40..40
    int gradientStep = 0;  // free flight: -13..13
    bool lookForward = true;
    std::array<float, 28> speedTable{};
    float lookAngle = 0;  // degrees; free flight: look-down angle
    float extraAngle = 0; // widening of the culling wedge, degrees
    CameraPos savedCamera;
};

// Plan millimetres per millisecond by throttle step: the steps grow with the square of the step
// number up to the row's top speed at 27; step 0 stands.
std::array<float, 28> MakeSpeedTable(float topSpeedKmh, float modelScale);
// The row a ride from the start point takes: no segment under it: the free flight; a road: the
// road row; else the cab of `lokStand` (clamped to 0..7).
int CabRowFor(const CRaumblickDoc& doc, int segment, int lokStand);
// Groups smaller than this (radius over distance from the eye) are left out during a ride.
float DetailThreshold(int simDetail);

// The frame time: 1000 / fps at least, measured over ten frames.
class FramePacer {
public:
    explicit FramePacer(int fps); // clamped to 1..50
    int MinFrame() const { return m_min; }
    int Frame() const { return m_frame; }
    int Fps() const { return m_fps; }
    struct After {
        int sleep = 0;     // milliseconds to wait before the next frame
        int shownFps = -1; // every tenth frame: the measured rate to show, else -1
    };
    // elapsed: milliseconds from the last frame's start to the end of this frame's drawing.
    After FrameDone(int elapsed, int target);

private:
    int m_fps, m_min, m_frame, m_count = 0, m_sum = 0;
};

struct RideCamera {
    platform::scene::Vec3 eye, target;
};

// Stops the vehicle the way the panel's stop control does (a rail or road ride: the throttle to
// 0, which sets speedChanged; the free flight: speed, gradient and steering to 0).
using StopHook = std::function<void()>;

class RailRide {
public:
    RailRide(const CRaumblickDoc& doc, SimulationState& state, StopHook stop);
    void Start(bool singleFrame, int frameTime);
    bool Running() const { return m_running; }
    // This frame's camera; false when no frame is drawn (a reversal is pending).
    bool Frame(RideCamera& camera, int frameTime);
    // Milliseconds this frame should take.
    int Target(int frameTime) const;
    // After the frame's wait: the panel's requests and the next sub-step.
    void Advance(int frameTime);
    int Segment() const { return m_segment; }
    bool Forward() const { return m_forward != 0; }
    int SubStep() const { return m_i; }
    int SubSteps() const { return m_n; }

private:
    void EnterSegment(bool fromEnd, int frameTime);
    void Divide(int frameTime);
    void NextSubStep(int frameTime);
    float Speed() const;

    const CRaumblickDoc& m_doc;
    SimulationState& m_state;
    StopHook m_stop;
    bool m_running = false;
    int m_segment = -1, m_next = -1, m_forward = 1, m_nextForward = 1;
    bool m_first = true, m_hold = false;
    platform::scene::Vec3 m_s{}, m_e{}, m_u{}, m_p{}, m_w{};
    float m_length = 0;
    int m_n = 1, m_i = 0, m_stepTime = 0;
};

class RoadRide {
public:
    RoadRide(const CRaumblickDoc& doc, SimulationState& state, StopHook stop,
             std::function<void(float)> returnWheel);
    void Start(bool singleFrame);
    bool Running() const { return m_running; }
    bool Frame(RideCamera& camera, int frameTime);
    void Advance(int frameTime);
    float X() const { return m_x; }
    float Y() const { return m_y; }
    float Heading() const { return m_heading; }

private:
    const CRaumblickDoc& m_doc;
    SimulationState& m_state;
    StopHook m_stop;
    std::function<void(float)> m_returnWheel;
    bool m_running = false;
    float m_x = 0, m_y = 0, m_heading = 0, m_height = 0, m_lastX = 0, m_lastY = 0;
    int m_where = -1;
    RideCamera m_last;
};

class FlightRide {
public:
    FlightRide(const CRaumblickDoc& doc, SimulationState& state, std::function<void()> redraw);
    void Start(bool singleFrame);
    bool Running() const { return m_running; }
    bool Frame(RideCamera& camera, int frameTime);
    void Advance(int frameTime);
    float Altitude() const { return m_altitude; }
    float Ground() const { return m_ground; }

private:
    const CRaumblickDoc& m_doc;
    SimulationState& m_state;
    std::function<void()> m_redraw;
    bool m_running = false;
    float m_x = 0, m_y = 0, m_heading = 0, m_altitude = 0, m_ground = 0;
};

// Height of the road or area under plan point (x, y); `where` remembers the place found (a
// segment index, or the bitwise-not of an area index) and height holds the previous height on
// the way in. False when the point is on neither.
bool FindRoadPosition(const CRaumblickDoc& doc, float x, float y, int* where, float* height);
// True and the height when (x, y) lies on the segment's road surface. A segment without length
// holds no point.
bool PointOnRoadSegment(float x, float y, const Segment3D& segment, float* height);

} // namespace raumblick
