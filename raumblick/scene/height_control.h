#pragma once
// The clearance check of the 3D view: every pair of crossing track and road segments of
// different elements, with the markers of the critical crossings in the scene.

#include "raumblick/scene/raumblick_doc.h"

namespace formwerk::language {
class TextOutlineSource;
}

#include <optional>
#include <string>
#include <vector>

namespace raumblick {

// Where the line through a (its start and plan direction) crosses segment b, and b's height
// there; none when the two run parallel or the crossing lies outside b.
struct Crossing {
    float x = 0, y = 0, height = 0;
};
std::optional<Crossing> SegmentCrossing(float ax, float ay, float adx, float ady, const Segment3D& b);

struct HeightControlOptions {
    float trackClearance = 0, roadClearance = 0;
    float contourWidth = 0;
    bool contour = false;    // test both edges of each way's contour
    bool tracksOnly = false; // `NurGleise`
    // `Abstandswert`: each marker shows the measured distance, readable from both sides, with
    // the glyphs from textOutlines (no text without them).
    bool showDistance = false;
    const formwerk::language::TextOutlineSource* textOutlines = nullptr;
};

struct ClearanceMarker {
    float x = 0, y = 0;    // the crossing (relative plan coordinates)
    float lowerHeight = 0; // height of the lower way there
    float lowerAngle = 0;  // its direction, radians
    float distance = 0;    // between the two ways
    int kind = 1;          // 1 above a track, 2 above a road
};

struct HeightControlResult {
    int tracks = 0, roads = 0;
    std::vector<ClearanceMarker> markers;
};

// A segment is a road when its width code is above 1.
inline bool IsTrackSegment(const Segment3D& s) {
    return s.width <= 1;
}

// The pair test over the document's segments. `progress` (when given) hears the percentage.
HeightControlResult CheckClearances(const std::vector<Segment3D>& segments,
                                    const HeightControlOptions& options,
                                    const std::function<void(int percent)>& progress = {});

// The markers as a group in the document's scene behind the landscape's end; 0 (and nothing
// added) when there are none. groundHeight gives the terrain at a point.
platform::scene::NodeHandle AddClearanceMarkers(CRaumblickDoc& doc, const HeightControlResult& result,
                                                const HeightControlOptions& options, float halfTrackSpacing);

// String 131 with the counts.
std::string HeightControlSummary(const HeightControlResult& result, const HeightControlOptions& options);

} // namespace raumblick
