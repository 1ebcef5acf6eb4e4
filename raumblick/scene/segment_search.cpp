/*
 * Finds the segment under a plan point and the one that continues past another's end, and cuts or
 * retags stretches of track. The searches go through a grid index kept on the document, which
 * IndexOf makes when it is first needed. It notices a new number or place of the segments but not
 * a changed start, length, width or element, so code that edits those in place has to reset it.
 * RetagSegments starts from the hit FindSegmentAt left in the document, so a successful find must
 * come first. From there it splits at the point and steps along with FindNextSegment, which tries
 * the segment's own element and then the joints to others.
 */
#include "raumblick/scene/segment_search.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

namespace raumblick {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSearchCone = 0.52359873f;  // 30 degrees
constexpr float kJointCone = 0.12217303f;   // 7 degrees
// Within an element, ends must agree to 5 degrees and 0.3 in plan. Across a joint 7 degrees, 7 in
// plan and 1.1 in height are allowed. These lengths do not scale with the document's size.
constexpr float kContinueCone = 0.0872665f; // 5 degrees
constexpr float kContinueReach = 0.3f;
constexpr float kJointReach = 7.0f;
constexpr float kJointHeightStep = 1.1f;
constexpr float kShortSegment = 0.1f;

float PlanDistance(float x1, float y1, float x2, float y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

} // namespace

// Segments by the grid cells their reach covers, so that a search looks only at those near its
// point; each cell lists its segments in array order, as the searches take them.
struct SegmentIndex {
    // The first three fields are what IndexOf compares to tell whether the index still fits; data
    // is never read through.
    std::size_t count = 0;
    const Segment3D* data = nullptr;
    float size = 0;
    float minX = 0, minY = 0, cell = 1;
    // With no columns or rows there is no grid, and a search sees only the everywhere list.
    int columns = 0, rows = 0;
    std::vector<int> start; // per cell, where its list begins in items; one more at the end
    // A segment stands in each cell its reach touches, so a search reads a single cell and never
    // the neighbouring ones.
    std::vector<int> items;
    std::vector<int> everywhere; // too large or damaged for the cells: looked at every time
    std::unordered_map<int, int> firstOfElement;
    // Per segment: the run of its element's segments around it (first, one past the last) and
    // the run's first road segment (or the run's end).
    std::vector<int> runStart, runEnd, roadStop;

    // Calls visit with the candidates for plan point (x, y) in array order while it answers true.
    template <typename Visit> void ForEachNear(float x, float y, Visit&& visit) const {
        const int* a = nullptr;
        const int* aEnd = nullptr;
        const float fx = (x - minX) / cell, fy = (y - minY) / cell;
        // A NaN point fails these tests too. They come before the casts because a negative or
        // oversized float has no defined value as an index.
        if (fx >= 0 && fy >= 0 && fx < static_cast<float>(columns) && fy < static_cast<float>(rows)) {
            const std::size_t c = static_cast<std::size_t>(fy) * columns + static_cast<std::size_t>(fx);
            a = items.data() + start[c];
            aEnd = items.data() + start[c + 1];
        }
        const int* b = everywhere.data();
        const int* bEnd = b + everywhere.size();
        while (a != aEnd || b != bEnd) {
            // Merges two rising lists: 2, 5 from the cell and 3 from everywhere are visited as 2,
            // 3, 5. No segment is in both, so none comes twice.
            const int next = (b == bEnd || (a != aEnd && *a < *b)) ? *a++ : *b++;
            if (!visit(next))
                return;
        }
    }
};

namespace {

// How far from its start a segment can be found: its length and its half width, with room.
float Reach(const Segment3D& g, float s) {
    // The same half width as in FindSegmentAt; if it were smaller here, the grid would hide
    // segments that the search accepts. The 1.02 covers the slack allowed past the ends. Length
    // 100 and width 40 give 100 + 20.4 + 1 = 121.4.
    const float half = g.width == 0 ? 15 * s : g.width == 1 ? 25.0f : g.width * 0.5f;
    return std::fabs(g.length) + half * 1.02f + 1;
}

// The index of the document's segments, made again when they changed in number or place in
// memory (or the size changed the widths).
const SegmentIndex& IndexOf(const CRaumblickDoc& doc) {
    const std::vector<Segment3D>& segs = doc.m_segments;
    const SegmentIndex* known = doc.m_segmentIndex.get();
    if (known && known->count == segs.size() && known->data == segs.data() && known->size == doc.m_fGroesse)
        return *known;
    auto index = std::make_shared<SegmentIndex>();
    SegmentIndex& x = *index;
    x.count = segs.size();
    x.data = segs.data();
    x.size = doc.m_fGroesse;
    const int n = static_cast<int>(segs.size());
    x.runStart.resize(n);
    x.runEnd.resize(n);
    x.roadStop.resize(n);
    // A run is a stretch of neighbouring segments with the same element. Elements 1 1 2 1 make the
    // runs 0-1, 2 and 3.
    for (int i = 0; i < n;) {
        int end = i, road = -1;
        for (; end < n && segs[end].element == segs[i].element; ++end)
            if (road < 0 && IsRoadWidth(segs[end]))
                road = end;
        // emplace keeps an existing entry, so an element with several runs is known by its first.
        x.firstOfElement.emplace(segs[i].element, i);
        for (int k = i; k < end; ++k) {
            x.runStart[k] = i;
            x.runEnd[k] = end;
            x.roadStop[k] = road < 0 ? end : road;
        }
        i = end;
    }
    struct Bounds {
        float x0, y0, x1, y1;
    };
    std::vector<Bounds> bounds(n);
    std::vector<char> placed(n, 0);
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    double sideSum = 0;
    for (int i = 0; i < n; ++i) {
        const Segment3D& g = segs[i];
        const float r = Reach(g, doc.m_fGroesse);
        // A square around the start point, good for any direction of the segment because the reach
        // includes its length.
        const Bounds b{g.x1 - r, g.y1 - r, g.x1 + r, g.y1 + r};
        bounds[i] = b;
        // Such bounds would spoil the grid's extent or overflow the casts to int. The segment
        // stays unplaced and goes to the everywhere list below.
        if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) || !std::isfinite(b.y1) ||
            r > 1e7f)
            continue;
        placed[i] = 1;
        minX = std::min(minX, b.x0), minY = std::min(minY, b.y0);
        maxX = std::max(maxX, b.x1), maxY = std::max(maxY, b.y1);
        sideSum += 2 * r;
    }
    const int inCells = static_cast<int>(std::count(placed.begin(), placed.end(), 1));
    if (inCells > 0) {
        // Cells about as large as a segment's reach, at most 1024 a side.
        const float average = static_cast<float>(sideSum / inCells);
        // An extent of 5000 with squares 240 wide on average gives 240 as cell and 5000 / 240 + 1
        // = 21 columns. The 1 at the end keeps the divisor above zero; the extra column takes the
        // points on the upper edge.
        x.cell = std::max({average, (maxX - minX) / 1024, (maxY - minY) / 1024, 1.0f});
        x.minX = minX, x.minY = minY;
        x.columns = static_cast<int>((maxX - minX) / x.cell) + 1;
        x.rows = static_cast<int>((maxY - minY) / x.cell) + 1;
    }
    const std::size_t cells = static_cast<std::size_t>(x.columns) * static_cast<std::size_t>(x.rows);
    // Gives the cells a square touches and returns their number. The upper ends are clamped in
    // case rounding lands one past the grid.
    auto range = [&](const Bounds& b, int& c0, int& c1, int& r0, int& r1) {
        c0 = static_cast<int>((b.x0 - x.minX) / x.cell), c1 = static_cast<int>((b.x1 - x.minX) / x.cell);
        r0 = static_cast<int>((b.y0 - x.minY) / x.cell), r1 = static_cast<int>((b.y1 - x.minY) / x.cell);
        c1 = std::min(c1, x.columns - 1), r1 = std::min(r1, x.rows - 1);
        return static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1);
    };
    constexpr long long kMostCells = 4096;
    std::vector<int> counts(cells, 0);
    for (int i = 0; i < n; ++i) {
        int c0, c1, r0, r1;
        // range may run only for placed segments, whose bounds are known to be finite. A square of
        // 64 by 64 cells still fits the limit, 65 by 65 does not; clearing placed makes the
        // filling pass skip it.
        if (!placed[i] || range(bounds[i], c0, c1, r0, r1) > kMostCells) {
            placed[i] = 0;
            x.everywhere.push_back(i);
            continue;
        }
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                ++counts[static_cast<std::size_t>(r) * x.columns + c];
    }
    // Running sums turn the counts into list starts: 2, 0, 3 become 0, 2, 2, 5, and the last is
    // the size of items.
    x.start.assign(cells + 1, 0);
    for (std::size_t c = 0; c < cells; ++c)
        x.start[c + 1] = x.start[c] + counts[c];
    x.items.resize(static_cast<std::size_t>(x.start[cells]));
    // The next free place per cell. Segments are filled in by rising number, which gives the order
    // the merge in ForEachNear relies on.
    std::vector<int> fill(x.start.begin(), x.start.end() - 1);
    for (int i = 0; i < n; ++i) {
        int c0, c1, r0, r1;
        if (!placed[i])
            continue;
        range(bounds[i], c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                x.items[fill[static_cast<std::size_t>(r) * x.columns + c]++] = i;
    }
    doc.m_segmentIndex = std::move(index);
    return *doc.m_segmentIndex;
}

} // namespace

float WrapAngle(float angle) {
    // A damaged angle counts as 0 instead of spreading NaN through the comparisons of the callers.
    if (!std::isfinite(angle))
        return 0;
    if (angle >= -kPi && angle <= kPi)
        return angle;
    // remainder takes the nearest multiple, so 270 degrees becomes -90.
    float a = std::remainder(angle, 2 * kPi);
    return std::clamp(a, -kPi, kPi);
}

bool FindSegmentAt(CRaumblickDoc& doc, float x, float y, float angle, float height, bool best) {
    const float s = doc.m_fGroesse;
    // About one degree: with a half width of 20, a point may lie 0.35 past either end and still
    // hit.
    const float nearTolerance = std::sin(0.0175f);
    float bestDistance = FLT_MAX;
    bool found = false;
    IndexOf(doc).ForEachNear(x, y, [&](int i) {
        const Segment3D& g = doc.m_segments[i];
        if (height == FLT_MAX) {
            // Roads are told by kind 2 here, not by the width code as in IsRoadWidth. Returning
            // true goes on to the next candidate.
            if (g.kind == 2)
                return true;
        } else if (height == -FLT_MAX) {
            if (g.kind != 2)
                return true;
        } else if (!(std::fabs(g.z1 - height) <= 30 * s)) {
            return true;
        }
        // Lies in 0..pi, so a turn of 170 degrees is 10 degrees off the reverse direction and
        // passes.
        const float turn = std::fabs(WrapAngle(g.angle - angle));
        const bool along = turn <= kSearchCone;
        if (!along && kPi - turn > kSearchCone)
            return true;
        const float sa = std::sin(g.angle), ca = std::cos(g.angle);
        // Distance across the segment's line; position below is the distance along it. For a
        // segment from the origin along x, the point (30, 4) has distance 4 and position 30.
        const float distance = std::fabs((x - g.x1) * sa - (y - g.y1) * ca);
        const float halfWidth = g.width == 0 ? 15 * s : g.width == 1 ? 25.0f : g.width * 0.5f;
        // Written so that a NaN distance is refused. An equal distance is let through, so of two
        // equally near segments the later one wins while the search goes on.
        if (!(distance <= halfWidth) || distance > bestDistance)
            return true;
        const float position = (x - g.x1) * ca + (y - g.y1) * sa;
        const float slack = halfWidth * nearTolerance;
        if (position < -slack || position > g.length + slack)
            return true;
        // In the slack past the ends the end heights hold, and a segment under 0.01 is not divided
        // by. Between them the height is interpolated: from 0 to 2 over 100, position 25 gives
        // 0.5.
        float z;
        if (position < 0 || g.length < 0.01f)
            z = g.z1;
        else if (position >= g.length)
            z = g.z2;
        else
            z = g.z1 + (g.z2 - g.z1) * position / g.length;
        // Heights of plain track are moved by 3 sizes down and, unless the gauge is narrow, by the
        // ballast height up. With size 1 and ballast height 3 the two cancel out.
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
        // Seen along the asked direction: against the segment, its climb is a descent.
        hit.slope = along ? slope : -slope;
        bestDistance = distance;
        found = true;
        // Without best the first hit ends the search. With best, one nearer than 0.1 does.
        return best && bestDistance >= 0.1f;
    });
    return found;
}

namespace {

struct Candidate {
    int index = 0;
    bool forward = true;
    // Signed: the greatest value is the route that choice 0 takes, the smallest that of choice 2.
    float k = 0;
};

// How sharply a candidate turns away from the travel heading, per unit of its length.
float Curvature(const Segment3D& s, bool forward, float heading) {
    // A segment entered at its second point is travelled against its own angle. At 10 degrees to
    // the heading and 20 long, the result is half a degree per unit, in radians.
    const float h = forward ? s.angle : s.angle + kPi;
    return s.length > 0 ? WrapAngle(h - heading) / s.length : 0.0f;
}

} // namespace

int FindConnectingSegment(const CRaumblickDoc& doc, int from, int element, float x, float y, float angle,
                          int* forward, const TurnoutChoice& turnout) {
    const std::vector<Segment3D>& segs = doc.m_segments;
    const int count = static_cast<int>(segs.size());
    const float heading = WrapAngle(angle - kPi);
    // The run of the element's segments: around `from`, or the element's first.
    const SegmentIndex& index = IndexOf(doc);
    int at = from;
    if (from < 0 || from >= count) {
        // Without a valid from, only the element's first run is searched.
        const auto known = index.firstOfElement.find(element);
        at = known == index.firstOfElement.end() ? -1 : known->second;
    }
    if (at < 0 || segs[at].element != element)
        return -1;
    const int first = index.runStart[at];
    const int last = index.runEnd[at];
    // A rail ride stops at the run's first road segment.
    const int stop = turnout.simulationMode == 1 ? index.roadStop[at] : last;
    std::array<Candidate, 3> found{};
    int n = 0;
    // Candidates come in array order, so the first one at or past stop ends the search.
    index.ForEachNear(x, y, [&](int i) {
        if (i < first)
            return true;
        if (i >= stop)
            return false;
        const Segment3D& g = segs[i];
        if (i == from || g.length < kShortSegment)
            return true;
        // Entered at its first point, a segment runs along the heading; entered at its second, its
        // own angle points back like angle. Going along x to (100, 0), a segment from (200, 0) to
        // (100, 0) is found as backwards.
        if (std::fabs(WrapAngle(heading - g.angle)) < kContinueCone &&
            PlanDistance(x, y, g.x1, g.y1) < kContinueReach)
            found[n++] = {i, true, 0};
        else if (std::fabs(WrapAngle(angle - g.angle)) < kContinueCone &&
                 PlanDistance(x, y, g.x2, g.y2) < kContinueReach)
            found[n++] = {i, false, 0};
        // Stops at three, the room there is in found.
        return n < 3;
    });
    if (n == 0)
        return -1;
    if (n == 1) {
        *forward = found[0].forward ? 1 : 0;
        return found[0].index;
    }
    int c = std::clamp(turnout.choice, 0, 2);
    // Looking backwards swaps left and right; straight stays 1.
    if (!turnout.lookForward)
        c = 2 - c;
    for (int i = 0; i < n; ++i)
        found[i].k = Curvature(segs[found[i].index], found[i].forward, heading);
    // Routes that leave in the same direction are told apart by the piece after the shorter
    // first one, as long as that piece still belongs to the element.
    auto follower = [&](Candidate& c) {
        // The follower is the neighbour in the array, on the side the candidate is travelled
        // towards. Without a fitting one, k stays as it was.
        const int next = c.index + (c.forward ? 1 : -1);
        if (next >= first && next < last && segs[next].length > 0)
            c.k = Curvature(segs[next], c.forward, heading);
    };
    if (std::fabs(found[0].k - found[1].k) < 1e-6f) {
        const bool secondShorter = segs[found[1].index].length < segs[found[0].index].length;
        follower(found[secondShorter ? 1 : 0]);
    }
    // found[0].k may already be its follower's value here.
    if (n == 3 && std::fabs(found[0].k - found[2].k) < 1e-6f)
        follower(found[2]);
    const Candidate* pick;
    if (n == 2) {
        const Candidate& a = found[0];
        const Candidate& b = found[1];
        // With equal values choice 0 takes b and choice 2 takes a, so the two still lead to
        // different routes.
        if (c == 0)
            pick = a.k > b.k ? &a : &b;
        else if (c == 2)
            pick = a.k <= b.k ? &a : &b;
        else
            pick = std::fabs(a.k) < std::fabs(b.k) ? &a : &b;
    } else {
        // Falling order puts left, middle and right at 0, 1 and 2. Straight is then the middle
        // route, even if another one bends less.
        std::stable_sort(found.begin(), found.end(),
                         [](const Candidate& a, const Candidate& b) { return a.k > b.k; });
        pick = &found[c];
    }
    *forward = pick->forward ? 1 : 0;
    return pick->index;
}

int FindNextSegment(const CRaumblickDoc& doc, int current, const Segment3D& segment, int* forward,
                    const TurnoutChoice& turnout) {
    // Read before the searches, which write *forward when they find something and leave it alone
    // otherwise.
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
        // A joint's angle points out of its own element, so on the far side it agrees with back.
        if (!(std::fabs(WrapAngle(back - j.angle)) < kJointCone) ||
            !(std::fabs(z - j.height) < kJointHeightStep) || !(PlanDistance(x, y, j.x, j.y) < kJointReach))
            continue;
        // The search starts from the joint's own point: the two ends may be up to 7 apart, while a
        // segment must begin within 0.3 of the point searched.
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
    // Each part keeps at least the length FindConnectingSegment asks of a candidate, so both can
    // still be found. NaN is refused as well.
    if (!(position >= kMinSplitLength) || !(g.length - position >= kMinSplitLength))
        return false;
    const float t = position / g.length;
    // Copied before the end point moves, so the rest keeps the old far end along with element,
    // kind, gauge and angle. Cut at 4, a segment of 10 leaves 4 and 6.
    Segment3D rest = g;
    const float x = g.x1 + (g.x2 - g.x1) * t;
    const float y = g.y1 + (g.y2 - g.y1) * t;
    const float z = g.z1 + (g.z2 - g.z1) * t;
    g.x2 = rest.x1 = x;
    g.y2 = rest.y1 = y;
    g.z2 = rest.z1 = z;
    rest.length = g.length - position;
    g.length = position;
    // Segments behind this one move up by one, so numbers a caller holds for them must be
    // adjusted. References into the vector, g among them, may end here.
    doc.m_segments.insert(doc.m_segments.begin() + index + 1, rest);
    doc.m_segmentIndex.reset();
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
        // A road ends the walk before it is changed. The visited numbers stay right because a
        // split in this loop is followed by leaving it.
        if (segs[current].kind == 2 || !visited.insert(current).second)
            break;
        const float length = segs[current].length;
        if (length > remaining) {
            // The stretch ends in this segment: only its covered part changes.
            if (remaining < kMinSplitLength)
                break;
            // With 30 left in a segment of 100, the cut is at 30 going forwards and at 70 going
            // backwards.
            const float cut = forward == 1 ? remaining : length - remaining;
            // Going backwards, the covered part is the piece behind the cut, now one further on.
            // If the uncovered part would be too short to split off, the whole segment is
            // retagged.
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
    // The hit may lie a little past either end, within the slack of FindSegmentAt.
    const float position = std::clamp(doc.m_segmentHit.position, 0.0f, segs[start].length);
    // From the point on: the piece behind it forwards, the piece up to it backwards.
    const bool ahead = std::fabs(WrapAngle(segs[start].angle - angle)) <= kPi / 2;
    // After the split, start ends at the point and start + 1 begins there. Cut at 40 of 100, the
    // walk ahead begins with the 60 behind the point, the walk back with the 40 before it.
    if (SplitSegment(doc, start, position))
        return RetagFrom(doc, ahead ? start + 1 : start, ahead, kind, length);
    // No split means that the point is within 0.1 of an end. At the near end the whole segment
    // lies ahead and is walked as it is.
    const bool atFarEnd =
        ahead ? position > segs[start].length - kMinSplitLength : position < kMinSplitLength;
    if (!atFarEnd)
        return RetagFrom(doc, start, ahead, kind, length);
    // The point lies at the segment's far end: the stretch begins on the next one.
    int forward = ahead ? 1 : 0;
    const int next = FindNextSegment(doc, start, segs[start], &forward, TurnoutChoice{1, true, 0});
    // The next segment may be drawn the other way round, so the walk takes the direction
    // FindNextSegment gave.
    return next < 0 ? 0 : RetagFrom(doc, next, forward == 1, kind, length);
}

} // namespace raumblick
