/*
 * Moves the camera through the plan in three ways: along the track segments, freely over roads and
 * areas, and in flight above the terrain. Each ride is started from a start point, then gives a
 * camera per frame and afterwards handles the requests that were set in the shared
 * SimulationState. The rail ride divides a segment into sub-steps and moves on in Advance, while
 * road and flight move at the end of Frame, so the camera shows the position before the move. Plan
 * coordinates become scene coordinates as (x, height, minus y).
 */
#include "raumblick/scene/ride.h"

#include "raumblick/scene/segment_search.h"
#include "raumblick/scene/terrain_grid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace raumblick {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegree = kPi / 180;

// The area under plan point (x, y), from index on (the table keeps minus plan y).
bool FindArea(const CRaumblickDoc& doc, float x, float y, int& index, float& height) {
    // A local height leaves the caller's untouched when no area is found; FindRoadPosition still
    // needs the old height afterwards to choose between roads.
    float h = FLT_MAX;
    if (!FindAreaHeight(doc.m_areaPolygons, x, -y, index, h, FLT_MAX))
        return false;
    height = h;
    return true;
}

} // namespace

// The speed grows with the square of the step, so low steps can be set finely: step 9 gives about
// 81 / 729 = 1/9 of the top speed, step 27 gives v itself. The 0.001 keeps the lowest steps from
// almost standing still; only step 0 is a real stop.
std::array<float, 28> MakeSpeedTable(float topSpeedKmh, float modelScale) {
    std::array<float, 28> table{};
    const float v = topSpeedKmh * modelScale / kKmhPerMmPerMs;
    for (int i = 1; i <= kTopSpeedStep; ++i)
        table[static_cast<std::size_t>(i)] = (v - 0.001f) * static_cast<float>(i * i) / 729.0f + 0.001f;
    table[0] = 0;
    return table;
}

int CabRowFor(const CRaumblickDoc& doc, int segment, int lokStand) {
    if (segment < 0 || segment >= static_cast<int>(doc.m_segments.size()))
        return kFlightCabRow;
    if (IsRoadWidth(doc.m_segments[static_cast<std::size_t>(segment)]))
        return kRoadCabRow;
    return std::clamp(lokStand, 0, kListedCabTypes - 1);
}

// Finer detail gives a smaller threshold: 0.03 at level 1, 0.03 / 19 or about 0.0016 at level 10.
// The clamp keeps the divisor at 1 or more.
float DetailThreshold(int simDetail) {
    return 0.03f / static_cast<float>(2 * std::clamp(simDetail, 1, 10) - 1);
}

// The clamp comes first because m_min divides by it: 20 ms at 50 frames per second, 1000 ms at 1.
// This relies on m_fps being initialised before m_min, and m_min before m_frame.
FramePacer::FramePacer(int fps) : m_fps(std::clamp(fps, 1, 50)), m_min(1000 / m_fps), m_frame(m_min) {}

// Averages ten frames for the rate shown and works out the pause until the target. Ten frames of
// 32 ms count as 40 each, so 25 is shown, and with a target of 50 the pause is 10. The frame time
// does not fall below m_min, so the rate shown does not run above what was asked for.
FramePacer::After FramePacer::FrameDone(int elapsed, int target) {
    After after;
    elapsed += 8;
    ++m_count;
    m_sum += elapsed;
    if (m_count == 10) {
        m_frame = std::max(m_sum / 10, m_min);
        after.shownFps = 1000 / m_frame;
        m_count = m_sum = 0;
    }
    if (elapsed < target)
        after.sleep = target - elapsed;
    return after;
}

// ---- rail ride ----

RailRide::RailRide(const CRaumblickDoc& doc, SimulationState& state, StopHook stop)
    : m_doc(doc), m_state(state), m_stop(std::move(stop)) {}

float RailRide::Speed() const {
    return m_state.speedTable[static_cast<std::size_t>(std::clamp(m_state.speedStep, 0, kTopSpeedStep))];
}

void RailRide::Start(bool singleFrame, int frameTime) {
    const int count = m_doc.m_startPointCount;
    const int point = m_state.startPoint;
    m_segment =
        point >= 0 && point < count ? m_doc.m_startPoints[static_cast<std::size_t>(point)].segment : -1;
    if (m_segment >= static_cast<int>(m_doc.m_segments.size()))
        m_segment = -1;
    m_running = m_segment >= 0;
    if (!m_running)
        return;
    const Segment3D& g = m_doc.m_segments[static_cast<std::size_t>(m_segment)];
    const float a = m_doc.m_startPoints[static_cast<std::size_t>(point)].angle;
    // The start angle less than 90 degrees from the segment's own means travel from its first end
    // to its second.
    m_forward = std::fabs(WrapAngle(g.angle - a)) < kPi / 2 ? 1 : 0;
    m_state.speedChanged = false;
    // A single frame is a ride whose end is requested beforehand: the first frame is still given,
    // then Advance stops.
    m_state.endRequest = singleFrame;
    m_first = true;
    m_hold = false;
    EnterSegment(true, frameTime);
}

// With fromEnd the ride begins at the segment's end; without it m_s stays where the caller put it,
// and only the rest up to the end ahead is divided.
void RailRide::EnterSegment(bool fromEnd, int frameTime) {
    const Segment3D& g = m_doc.m_segments[static_cast<std::size_t>(m_segment)];
    const platform::scene::Vec3 first{g.x1, g.y1, g.z1}, second{g.x2, g.y2, g.z2};
    if (fromEnd)
        m_s = m_forward ? first : second;
    m_e = m_forward ? second : first;
    Divide(frameTime);
}

void RailRide::Divide(int frameTime) {
    const float dx = m_e.x - m_s.x, dy = m_e.y - m_s.y, dz = m_e.z - m_s.z;
    // The length is measured in the plan, so m_u.z is the rise per plan millimetre and the height
    // follows from the same t as x and y.
    m_length = std::hypot(dx, dy);
    // A point-like rest (the train stands at a segment's very end) keeps the last direction.
    if (m_length > 1e-6f)
        m_u = {dx / m_length, dy / m_length, dz / m_length};
    else if (m_first)
        m_u = {std::cos(m_doc.m_segments[static_cast<std::size_t>(m_segment)].angle),
               std::sin(m_doc.m_segments[static_cast<std::size_t>(m_segment)].angle), 0};
    // Without a segment before it the view has nothing to turn from, so it starts in the segment's
    // own direction.
    if (m_first) {
        m_p = m_u;
        m_first = false;
    }
    const float v = Speed();
    if (v > 0) {
        // The number of steps is rounded down and the time adjusted instead: length 110 at 0.5
        // mm/ms and 40 ms gives 5.5, so 5 steps of 22 mm and 44 ms each. That way the last step
        // ends exactly on the segment's end.
        m_n = std::max(1, static_cast<int>(m_length / (static_cast<float>(frameTime) * v)));
        const float l = m_length / static_cast<float>(m_n);
        m_stepTime = static_cast<int>(l / v);
    } else {
        m_n = 1;
        m_stepTime = 0;
    }
    m_i = 0;
}

int RailRide::Target(int frameTime) const {
    // Standing still is paced at the frame time, not spun as fast as frames come.
    return Speed() > 0 ? m_stepTime : frameTime;
}

bool RailRide::Frame(RideCamera& camera, int) {
    if (!m_running)
        return false;
    // Standing still, t stays 0 and the eye at m_s. The large m_n keeps Advance from ever seeing
    // the last step, so no next segment is looked for.
    if (Speed() <= 0) {
        m_i = 0;
        m_n = 10000;
    }
    const float m = m_doc.m_fModellMassstab;
    const float t = static_cast<float>(m_i) / static_cast<float>(m_n) * m_length;
    const platform::scene::Vec3 eye{m_s.x + m_u.x * t, m_s.z + m_u.z * t + 40 * m, -(m_s.y + m_u.y * t)};
    if (m_hold) {
        m_w = m_p;
    } else {
        const float a = static_cast<float>(m_i + 1), b = static_cast<float>(m_n - m_i - 1);
        const float n = static_cast<float>(m_n);
        // Turns the view evenly from the direction before to that of the segment: with 5 steps the
        // first is 1/5 new and 4/5 old, the last wholly new. This avoids a jerk at each joint.
        m_w = {(a * m_u.x + b * m_p.x) / n, (a * m_u.y + b * m_p.y) / n, (a * m_u.z + b * m_p.z) / n};
    }
    const float look = m_state.lookForward ? 400 * m : -400 * m;
    const float h = std::atan2(m_w.y, m_w.x) + m_state.lookAngle * kDegree;
    camera.eye = eye;
    // The target lies on the line of the track, not at eye height, so the 40 are taken off again
    // and the slope is added.
    camera.target = {eye.x + std::cos(h) * look, eye.y - 40 * m + m_w.z * look, eye.z - std::sin(h) * look};
    // The camera has been set even when a pending reversal makes this false.
    return !m_state.reversalRequest;
}

void RailRide::Advance(int frameTime) {
    if (!m_running)
        return;
    // The requests are taken one at a time and in this order. Frame must have run before, because
    // m_w and the values of the current step are used here.
    if (m_state.changeEndsRequest) {
        m_state.changeEndsRequest = false;
        // Looking forward, changing ends reverses the travel; looking back, it only turns the
        // view. Either way the segment is begun again from the end that fits the direction.
        if (m_state.lookForward)
            m_forward = !m_forward;
        else
            m_state.lookForward = true;
        m_first = true;
        m_hold = false;
        EnterSegment(true, frameTime);
        return;
    }
    if (m_state.reversalRequest) {
        m_state.reversalRequest = false;
        m_forward = !m_forward;
        // While held, the view keeps the negated direction instead of turning with the segment.
        // The next segment, or a second reversal, releases it.
        m_hold = !m_hold;
        m_p = {-m_w.x, -m_w.y, -m_w.z};
        // The frame shown was step m_i, so the ride goes on from the following one. The new m_s
        // has to be worked out before EnterSegment, which overwrites m_length, m_u and m_n.
        ++m_i;
        const float t = static_cast<float>(m_i) / static_cast<float>(m_n) * m_length;
        m_s = {m_s.x + m_u.x * t, m_s.y + m_u.y * t, m_s.z + m_u.z * t};
        EnterSegment(false, frameTime);
        return;
    }
    if (m_state.endRequest) {
        m_running = false;
        return;
    }
    // The next segment is chosen only at the last step, so a turnout set shortly before it still
    // counts.
    if (m_i == m_n - 1) {
        TurnoutChoice turnout{m_state.turnoutChoice, m_state.lookForward, 1};
        int forward = m_forward;
        m_next = FindNextSegment(m_doc, m_segment, m_doc.m_segments[static_cast<std::size_t>(m_segment)],
                                 &forward, turnout);
        if (m_next == -1) {
            if (m_stop)
                m_stop();
            // At the end of the track NextSubStep adds this one back, so the ride waits at the
            // last step and searches again on each call. If the hook sets speedChanged, the lower
            // index also lets that change act at once below.
            --m_i;
        } else {
            m_nextForward = forward;
        }
    }
    if (m_state.speedChanged) {
        m_state.speedChanged = false;
        // At the last step the flag is only cleared, since the next segment is divided with the
        // new speed anyway. Otherwise the rest is divided anew, with the turn of the view going on
        // from m_w.
        if (m_i < m_n - 1) {
            m_p = m_w;
            ++m_i;
            const float t = static_cast<float>(m_i) / static_cast<float>(m_n) * m_length;
            m_s = {m_s.x + m_u.x * t, m_s.y + m_u.y * t, m_s.z + m_u.z * t};
            EnterSegment(false, frameTime);
            return;
        }
    }
    NextSubStep(frameTime);
}

void RailRide::NextSubStep(int frameTime) {
    ++m_i;
    if (m_i < m_n)
        return;
    // The direction just travelled becomes the one the next segment turns away from, unless a held
    // view has to be carried over.
    if (!m_hold)
        m_p = m_u;
    m_hold = false;
    m_segment = m_next;
    m_next = -1;
    if (m_segment < 0) {
        m_running = false;
        return;
    }
    m_forward = m_nextForward;
    EnterSegment(true, frameTime);
}

// ---- road ride ----

RoadRide::RoadRide(const CRaumblickDoc& doc, SimulationState& state, StopHook stop,
                   std::function<void(float)> returnWheel)
    : m_doc(doc), m_state(state), m_stop(std::move(stop)), m_returnWheel(std::move(returnWheel)) {}

void RoadRide::Start(bool singleFrame) {
    const int point = m_state.startPoint;
    m_running = point >= 0 && point < m_doc.m_startPointCount;
    if (!m_running)
        return;
    const SimStartPoint& s = m_doc.m_startPoints[static_cast<std::size_t>(point)];
    // The last position on a road starts as the start point, so a reversal has somewhere to go
    // back to from the outset.
    m_x = m_lastX = s.x;
    m_y = m_lastY = s.y;
    m_heading = s.angle;
    m_where = s.segment;
    m_height = s.heightHint == FLT_MAX ? 0 : s.heightHint;
    m_state.endRequest = singleFrame;
}

bool RoadRide::Frame(RideCamera& camera, int frameTime) {
    if (!m_running)
        return false;
    const float speed =
        m_state.speedTable[static_cast<std::size_t>(std::clamp(m_state.speedStep, 0, kTopSpeedStep))];
    const float d = static_cast<float>(frameTime) * speed;
    const float m = m_doc.m_fModellMassstab;
    // The position reached by the previous frame is tested only here. Off the road the last valid
    // position, the camera and the heading stay as they were.
    if (FindRoadPosition(m_doc, m_x, m_y, &m_where, &m_height)) {
        m_lastX = m_x;
        m_lastY = m_y;
        const platform::scene::Vec3 eye{m_x, m_height + 19 * m, -m_y};
        // The faster the ride, the further ahead the view; the lower limit of 0.1 keeps the target
        // 100 x m away when standing.
        const float a = std::max(speed, 0.1f) * 1000 * m;
        m_last.eye = eye;
        m_last.target = {eye.x + std::cos(m_heading) * a, m_height, eye.z - std::sin(m_heading) * a};
        if (m_state.speedStep > 0) {
            if (m_returnWheel)
                m_returnWheel(static_cast<float>(frameTime) * std::min(2 * speed, 0.3f));
            float move = m_heading;
            // Backwards the wheel turns the heading the other way and the move goes opposite to
            // it, as with a real vehicle.
            if (m_state.lookForward) {
                m_heading -= 0.0001f * d * m_state.steering;
                move = m_heading;
            } else {
                m_heading += 0.0001f * d * m_state.steering;
                move = WrapAngle(m_heading + kPi);
            }
            m_x += std::cos(move) * d;
            m_y += std::sin(move) * d;
        }
    } else if (m_stop) {
        m_stop();
    }
    camera = m_last;
    return true;
}

void RoadRide::Advance(int) {
    if (m_state.endRequest) {
        m_running = false;
        return;
    }
    // Puts the ride back on the last position that was on a road, from where it can go on after
    // running off.
    if (m_state.reversalRequest) {
        m_state.reversalRequest = false;
        m_x = m_lastX;
        m_y = m_lastY;
    }
}

bool PointOnRoadSegment(float x, float y, const Segment3D& g, float* height) {
    const float dx = g.x2 - g.x1, dy = g.y2 - g.y1;
    // Written as a negated comparison so that a length that is not a number is refused too; the
    // divisions below need a real length.
    if (!(g.length > 0) || (dx == 0 && dy == 0))
        return false;
    const float sn = std::sin(g.angle), cs = std::cos(g.angle);
    // The distance across the segment, with a sign. For a segment from (0, 0) to (100, 0) of width
    // 20, the point (30, 4) has e = -4, within the half width of 10.
    const float e = (x - g.x1) * sn - (y - g.y1) * cs;
    const float b = static_cast<float>(g.width) * 0.5f;
    if (std::fabs(e) > b)
        return false;
    // e is taken off to get the point's foot on the centre line, and the longer axis is used so
    // that the divisor is not 0: in the same example t = 0.3.
    const float t = std::fabs(dx) > std::fabs(dy) ? ((x - e * sn) - g.x1) / dx : ((y + e * cs) - g.y1) / dy;
    // Lets neighbouring segments that meet at a slight angle overlap: 10 / 100 x 0.034921 is about
    // 0.35 mm at each end.
    const float margin = b / g.length * 0.034921f;
    if (t < -margin || t > 1 + margin)
        return false;
    *height = g.z1 + t * (g.z2 - g.z1);
    return true;
}

// Looks where the ride was last before searching everything, which is quick and keeps it on its
// own level where roads cross. An area is kept in `where` as ~index, so area 0 is -1 and segments
// stay at 0 or more. When nothing is found, `where` and `height` are unchanged.
bool FindRoadPosition(const CRaumblickDoc& doc, float x, float y, int* where, float* height) {
    const int count = static_cast<int>(doc.m_segments.size());
    if (*where >= 0 && *where < count &&
        PointOnRoadSegment(x, y, doc.m_segments[static_cast<std::size_t>(*where)], height))
        return true;
    if (*where < 0) {
        int area = ~*where;
        if (FindArea(doc, x, y, area, *height)) {
            *where = ~area;
            return true;
        }
    }
    int area = 0;
    if (FindArea(doc, x, y, area, *height)) {
        *where = ~area;
        return true;
    }
    int best = -1;
    float bestHeight = 0;
    for (int i = 0; i < count; ++i) {
        const Segment3D& g = doc.m_segments[static_cast<std::size_t>(i)];
        float h = 0;
        if (!IsRoadWidth(g) || !PointOnRoadSegment(x, y, g, &h))
            continue;
        // Of several roads over one another the one nearest the previous height wins: coming from
        // 0, a road at 2 is taken before a bridge at 50.
        if (best < 0 || std::fabs(h - *height) < std::fabs(bestHeight - *height)) {
            best = i;
            bestHeight = h;
        }
    }
    if (best < 0)
        return false;
    *where = best;
    *height = bestHeight;
    return true;
}

// ---- free flight ----

FlightRide::FlightRide(const CRaumblickDoc& doc, SimulationState& state, std::function<void()> redraw)
    : m_doc(doc), m_state(state), m_redraw(std::move(redraw)) {}

void FlightRide::Start(bool singleFrame) {
    const int point = m_state.startPoint;
    m_running = point >= 0 && point < m_doc.m_startPointCount;
    if (!m_running)
        return;
    const SimStartPoint& s = m_doc.m_startPoints[static_cast<std::size_t>(point)];
    m_x = s.x;
    m_y = s.y;
    m_heading = s.angle;
    const float h = m_doc.GetHoehe(m_x, m_y);
    // Starts on the ground, or at 0 where the terrain is unknown.
    m_altitude = m_ground = h <= kUnknownHeight ? 0 : h;
    m_state.endRequest = singleFrame;
}

bool FlightRide::Frame(RideCamera& camera, int frameTime) {
    if (!m_running)
        return false;
    const auto& speed = m_state.speedTable;
    const float f = static_cast<float>(frameTime);
    const int g = std::clamp(m_state.gradientStep, -13, 13);
    const float d = f * speed[static_cast<std::size_t>(std::min(std::abs(m_state.speedStep), kTopSpeedStep))];
    // Step 0 needs no case of its own because the table's entry 0 is 0; step -3 sinks as fast as
    // step 3 climbs.
    const float v = g >= 1 ? speed[static_cast<std::size_t>(g)] : -speed[static_cast<std::size_t>(-g)];
    const float m = m_doc.m_fModellMassstab;
    const platform::scene::Vec3 eye{m_x, m_altitude + 23 * m, -m_y};
    // A look straight ahead would put the target at infinity: at least one degree down.
    const float look = std::max(m_state.lookAngle, 1.0f) * kDegree;
    // The point where the line of sight meets the ground: 100 above it and looking down 45
    // degrees, the target is 100 ahead.
    const float a = (eye.y - m_ground) / std::tan(look);
    camera.eye = eye;
    camera.target = {eye.x + std::cos(m_heading) * a, m_ground, eye.z - std::sin(m_heading) * a};
    m_heading += m_state.steering * 0.001f;
    m_x += std::cos(m_heading) * d;
    m_y += std::sin(m_heading) * d;
    m_altitude += v * 2 * f;
    // Over unknown terrain the last known ground stays in force for both the target and the lowest
    // altitude.
    const float ground = m_doc.GetHoehe(m_x, m_y);
    if (ground > kUnknownHeight)
        m_ground = ground;
    // Touching the ground ends the descent; the redraw is called because the gradient step was
    // changed here and not by the user.
    if (m_altitude < m_ground) {
        m_altitude = m_ground;
        m_state.gradientStep = 0;
        if (m_redraw)
            m_redraw();
    }
    return true;
}

void FlightRide::Advance(int) {
    if (m_state.endRequest)
        m_running = false;
}

} // namespace raumblick
