#include "raumblick/scene/segment_search.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <unordered_set>

namespace raumblick {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSearchCone = 0.52359873f;  // 30 degrees
constexpr float kJointCone = 0.12217303f;   // 7 degrees
constexpr float kContinueCone = 0.0872665f; // 5 degrees
constexpr float kContinueReach = 0.3f;
constexpr float kJointReach = 7.0f;
constexpr float kJointHeightStep = 1.1f;
constexpr float kShortSegment = 0.1f;

float PlanDistance(float x1, float y1, float x2, float y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

} // namespace

float WrapAngle(float angle) {
    if (!std::isfinite(angle))
        return 0;
    if (angle >= -kPi && angle <= kPi)
        return angle;
    float a = std::remainder(angle, 2 * kPi);
    return std::clamp(a, -kPi, kPi);
}

bool FindSegmentAt(CRaumblickDoc& doc, float x, float y, float angle, float height, bool best) {
    const float s = doc.m_fGroesse;
    const float nearTolerance = std::sin(0.0175f);
    float bestDistance = FLT_MAX;
    bool found = false;
    const int count = static_cast<int>(doc.m_segments.size());
    for (int i = 0; i < count; ++i) {
        const Segment3D& g = doc.m_segments[i];
        if (height == FLT_MAX) {
            if (g.kind == 2)
                continue;
        } else if (height == -FLT_MAX) {
            if (g.kind != 2)
                continue;
        } else if (!(std::fabs(g.z1 - height) <= 30 * s)) {
            continue;
        }
        const float turn = std::fabs(WrapAngle(g.angle - angle));
        const bool along = turn <= kSearchCone;
        if (!along && kPi - turn > kSearchCone)
            continue;
        const float sa = std::sin(g.angle), ca = std::cos(g.angle);
        const float distance = std::fabs((x - g.x1) * sa - (y - g.y1) * ca);
        const float halfWidth = g.width == 0 ? 15 * s : g.width == 1 ? 25.0f : g.width * 0.5f;
        if (!(distance <= halfWidth) || distance > bestDistance)
            continue;
        const float position = (x - g.x1) * ca + (y - g.y1) * sa;
        const float slack = halfWidth * nearTolerance;
        if (position < -slack || position > g.length + slack)
            continue;
        float z;
        if (position < 0 || g.length < 0.01f)
            z = g.z1;
        else if (position >= g.length)
            z = g.z2;
        else
            z = g.z1 + (g.z2 - g.z1) * position / g.length;
        if (g.width == 0) {
            z -= 3 * s;
            if (!IsNarrowGauge(GaugeOf(g), s))
                z += doc.m_ballastHeight;
        }
        const float slope = std::atan2(g.z2 - g.z1, g.length);
        SegmentHit& hit = doc.m_segmentHit;
        hit.index = i;
        hit.position = position;
        hit.height = z;
        hit.slope = along ? slope : -slope;
        bestDistance = distance;
        found = true;
        if (!best || bestDistance < 0.1f)
            break;
    }
    return found;
}

namespace {

struct Candidate {
    int index = 0;
    bool forward = true;
    float k = 0;
};

// How sharply a candidate turns away from the travel heading, per unit of its length.
float Curvature(const Segment3D& s, bool forward, float heading) {
    const float h = forward ? s.angle : s.angle + kPi;
    return s.length > 0 ? WrapAngle(h - heading) / s.length : 0.0f;
}

} // namespace

int FindConnectingSegment(const CRaumblickDoc& doc, int from, int element, float x, float y, float angle,
                          int* forward, const TurnoutChoice& turnout) {
    const std::vector<Segment3D>& segs = doc.m_segments;
    const int count = static_cast<int>(segs.size());
    const float heading = WrapAngle(angle - kPi);
    // The first segment of the element's run.
    int first;
    if (from >= 0 && from < count) {
        first = from;
        while (first > 0 && segs[first - 1].element == element)
            --first;
    } else {
        first = 0;
        while (first < count && segs[first].element != element)
            ++first;
    }
    int last = first; // one past the run
    while (last < count && segs[last].element == element)
        ++last;
    std::array<Candidate, 3> found{};
    int n = 0;
    for (int i = first; i < count && n < 3; ++i) {
        const Segment3D& g = segs[i];
        if (g.element != element)
            break;
        if (turnout.simulationMode == 1 && IsRoadWidth(g))
            break;
        if (i == from || g.length < kShortSegment)
            continue;
        if (std::fabs(WrapAngle(heading - g.angle)) < kContinueCone &&
            PlanDistance(x, y, g.x1, g.y1) < kContinueReach)
            found[n++] = {i, true, 0};
        else if (std::fabs(WrapAngle(angle - g.angle)) < kContinueCone &&
                 PlanDistance(x, y, g.x2, g.y2) < kContinueReach)
            found[n++] = {i, false, 0};
    }
    if (n == 0)
        return -1;
    if (n == 1) {
        *forward = found[0].forward ? 1 : 0;
        return found[0].index;
    }
    int c = std::clamp(turnout.choice, 0, 2);
    if (!turnout.lookForward)
        c = 2 - c;
    for (int i = 0; i < n; ++i)
        found[i].k = Curvature(segs[found[i].index], found[i].forward, heading);
    // Routes that leave in the same direction are told apart by the piece after the shorter
    // first one, as long as that piece still belongs to the element.
    auto follower = [&](Candidate& c) {
        const int next = c.index + (c.forward ? 1 : -1);
        if (next >= first && next < last && segs[next].length > 0)
            c.k = Curvature(segs[next], c.forward, heading);
    };
    if (std::fabs(found[0].k - found[1].k) < 1e-6f) {
        const bool secondShorter = segs[found[1].index].length < segs[found[0].index].length;
        follower(found[secondShorter ? 1 : 0]);
    }
    if (n == 3 && std::fabs(found[0].k - found[2].k) < 1e-6f)
        follower(found[2]);
    const Candidate* pick;
    if (n == 2) {
        const Candidate& a = found[0];
        const Candidate& b = found[1];
        if (c == 0)
            pick = a.k > b.k ? &a : &b;
        else if (c == 2)
            pick = a.k <= b.k ? &a : &b;
        else
            pick = std::fabs(a.k) < std::fabs(b.k) ? &a : &b;
    } else {
        std::stable_sort(found.begin(), found.end(),
                         [](const Candidate& a, const Candidate& b) { return a.k > b.k; });
        pick = &found[c];
    }
    *forward = pick->forward ? 1 : 0;
    return pick->index;
}

int FindNextSegment(const CRaumblickDoc& doc, int current, const Segment3D& segment, int* forward,
                    const TurnoutChoice& turnout) {
    const bool ahead = *forward == 1;
    const float x = ahead ? segment.x2 : segment.x1;
    const float y = ahead ? segment.y2 : segment.y1;
    const float z = ahead ? segment.z2 : segment.z1;
    const float back = ahead ? WrapAngle(segment.angle - kPi) : segment.angle;
    int r = FindConnectingSegment(doc, current, segment.element, x, y, back, forward, turnout);
    if (r != -1)
        return r;
    for (const JointPoint& j : doc.m_joints) {
        if (j.element == segment.element)
            continue;
        if (!(std::fabs(WrapAngle(back - j.angle)) < kJointCone) ||
            !(std::fabs(z - j.height) < kJointHeightStep) || !(PlanDistance(x, y, j.x, j.y) < kJointReach))
            continue;
        r = FindConnectingSegment(doc, -1, j.element, j.x, j.y, j.angle, forward, turnout);
        if (r != -1)
            return r;
    }
    return -1;
}

bool SplitSegment(CRaumblickDoc& doc, int index, float position) {
    if (index < 0 || index >= static_cast<int>(doc.m_segments.size()))
        return false;
    Segment3D& g = doc.m_segments[index];
    if (!(position >= kMinSplitLength) || !(g.length - position >= kMinSplitLength))
        return false;
    const float t = position / g.length;
    Segment3D rest = g;
    const float x = g.x1 + (g.x2 - g.x1) * t;
    const float y = g.y1 + (g.y2 - g.y1) * t;
    const float z = g.z1 + (g.z2 - g.z1) * t;
    g.x2 = rest.x1 = x;
    g.y2 = rest.y1 = y;
    g.z2 = rest.z1 = z;
    rest.length = g.length - position;
    g.length = position;
    doc.m_segments.insert(doc.m_segments.begin() + index + 1, rest);
    return true;
}

namespace {

// Walks from segment `current` in the given direction, retagging up to `remaining` of length.
int RetagFrom(CRaumblickDoc& doc, int current, bool ahead, uint8_t kind, float remaining) {
    std::vector<Segment3D>& segs = doc.m_segments;
    const TurnoutChoice straight{1, true, 0};
    std::unordered_set<int> visited; // a closed loop of track ends the walk
    int forward = ahead ? 1 : 0;
    int retagged = 0;
    while (current >= 0 && current < static_cast<int>(segs.size()) && remaining > 0) {
        if (segs[current].kind == 2 || !visited.insert(current).second)
            break;
        const float length = segs[current].length;
        if (length > remaining) {
            // The stretch ends in this segment: only its covered part changes.
            if (remaining < kMinSplitLength)
                break;
            const float cut = forward == 1 ? remaining : length - remaining;
            if (SplitSegment(doc, current, cut) && forward != 1)
                ++current;
            segs[current].kind = kind;
            ++retagged;
            break;
        }
        segs[current].kind = kind;
        ++retagged;
        if (!(length > 0))
            break; // the remaining length would stop falling
        remaining -= length;
        if (remaining <= 0)
            break;
        current = FindNextSegment(doc, current, segs[current], &forward, straight);
    }
    return retagged;
}

} // namespace

int RetagSegments(CRaumblickDoc& doc, float angle, uint8_t kind, float length) {
    std::vector<Segment3D>& segs = doc.m_segments;
    const int start = doc.m_segmentHit.index;
    if (start < 0 || start >= static_cast<int>(segs.size()) || segs[start].kind == 2 || !(length > 0))
        return 0;
    const float position = std::clamp(doc.m_segmentHit.position, 0.0f, segs[start].length);
    // From the point on: the piece behind it forwards, the piece up to it backwards.
    const bool ahead = std::fabs(WrapAngle(segs[start].angle - angle)) <= kPi / 2;
    if (SplitSegment(doc, start, position))
        return RetagFrom(doc, ahead ? start + 1 : start, ahead, kind, length);
    const bool atFarEnd =
        ahead ? position > segs[start].length - kMinSplitLength : position < kMinSplitLength;
    if (!atFarEnd)
        return RetagFrom(doc, start, ahead, kind, length);
    // The point lies at the segment's far end: the stretch begins on the next one.
    int forward = ahead ? 1 : 0;
    const int next = FindNextSegment(doc, start, segs[start], &forward, TurnoutChoice{1, true, 0});
    return next < 0 ? 0 : RetagFrom(doc, next, forward == 1, kind, length);
}

} // namespace raumblick
