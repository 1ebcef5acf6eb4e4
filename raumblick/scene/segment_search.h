#pragma once
// Searches over the document's track and road segments: the segment under a plan point, the
// segment that continues at the far end of another (choosing at turnouts), and giving a stretch
// of track another kind (a bridge, a level crossing) from a point found on it.

#include "raumblick/scene/raumblick_doc.h"

namespace raumblick {

// Wraps an angle of any size into -pi..pi.
float WrapAngle(float angle);

// Rail segments have a width code of 1 or less; above, the segment belongs to a road.
inline bool IsRoadWidth(const Segment3D& s) {
    return s.width > 1;
}

// A segment's gauge in sizes (its gauge code's last three digits over 28) and its third-rail
// offset (the thousands).
inline float GaugeOf(const Segment3D& s) {
    return static_cast<float>(s.gauge % 1000) / 28.0f;
}
inline float ThirdRailOf(const Segment3D& s) {
    return static_cast<float>(s.gauge / 1000);
}
// A narrow gauge has no bed shoulder and wider sleeper spacing.
inline bool IsNarrowGauge(float gauge, float size) {
    return gauge > 0 && gauge <= 0.55f * size;
}

// The segment under plan point (x, y) whose direction lies within 30 degrees of angle or of its
// reverse. height chooses the candidates: FLT_MAX every segment but roads, -FLT_MAX only roads,
// any other value those starting within 30 sizes of it. With best the nearest one is taken,
// else the first. The hit (index, position, height on the track's top, slope) is left in
// doc.m_segmentHit; false, with the hit untouched, when no segment fits.
bool FindSegmentAt(CRaumblickDoc& doc, float x, float y, float angle, float height, bool best);

// How a ride chooses at a turnout: 0 left, 1 straight, 2 right, as seen looking forward.
struct TurnoutChoice {
    int choice = 1;
    bool lookForward = true;
    // 0 none (the scene build), 1 rail ride, 2 road ride, 3 free flight; a rail ride never
    // continues onto a road segment.
    int simulationMode = 0;
};

// The segment that continues at the far end of `current` (its second point when *forward is
// 1, else its first), within its element or across a joint point into another; -1 when none.
// *forward is set to the direction in which the result is travelled.
int FindNextSegment(const CRaumblickDoc& doc, int current, const Segment3D& segment, int* forward,
                    const TurnoutChoice& turnout = {});

// Among the segments of `element` (from: a segment of it that is skipped, or below 0), the one
// that continues at (x, y), where angle points back against the direction of travel; -1 when
// none. *forward is set as for FindNextSegment.
int FindConnectingSegment(const CRaumblickDoc& doc, int from, int element, float x, float y, float angle,
                          int* forward, const TurnoutChoice& turnout = {});

// Cuts segment `index` at `position` along it: it keeps the part up to there, the rest is
// inserted directly behind it. False (nothing changes) when either part would be shorter than
// kMinSplitLength.
inline constexpr float kMinSplitLength = 0.1f;
bool SplitSegment(CRaumblickDoc& doc, int index, float position);

// Gives `length` of track, from the point doc.m_segmentHit left on it and in the direction
// nearer `angle`, the segment kind `kind`, following the track through turnouts straight on. A
// road stops it at once; so does a track that ends, closes on itself or runs out of length.
// The number of segments retagged.
int RetagSegments(CRaumblickDoc& doc, float angle, uint8_t kind, float length);

} // namespace raumblick
