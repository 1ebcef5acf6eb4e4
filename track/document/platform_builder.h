#pragma once
// Platforms and sidewalks along their tracks: the user clicks a rough line beside a track, and
// the outline follows the track lines at the chosen distance, as wide as asked or as the gap to a
// track on the other side allows. The item is a generated own symbol ("Bahnsteig", title
// "Platform") whose description holds the platform record and the outline.

#include "track/document/plan_point.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

class CGleis;
class CGleisDef;
class CTrackDoc;
class PropertySheetRunner;
struct PlatformValues;

// The outline has at most this many points, the closing one included; one that reaches it has
// run out of points before it got round the platform.
constexpr std::size_t kMaxPlatformPoints = 80;

struct PlatformOutline {
    std::vector<PlanPointF> points;   // closed: the last point repeats the first
    const CGleisDef* track = nullptr; // the definition of the first track line found
    bool walkCutShort = false;        // the walk had its 1000 edge points before the line ended
    // Whether the outline makes a platform: more than 4 points.
    bool IsUsable() const { return points.size() > 4; }
    // Whether the outline or the walk ran out of points: it would leave out part of the line.
    bool RanOutOfPoints() const { return walkCutShort || points.size() >= kMaxPlatformPoints; }
};

// Walks the entered path (plan mm) in steps of 3 mm and puts the near edge at `distance` from
// the nearest track line's side and the far edge `width` beyond it, or at `secondary` from the
// side of a track on the other side when that one is closer; the ring of edge points is thinned
// to the outline. The walk takes at most 1000 points along each edge. The plan is left as it
// was; the catenary helper's wire cache is used and left filled.
PlatformOutline BuildPlatformOutline(CTrackDoc& doc, std::span<const PlanPointF> entered, float distance,
                                     float width, float secondary);

// "NSbahnsteig,S<height>,S<generated>,S<distance>;<width>;<edge>;<surface>,N", the outline as
// a polyline from its first point, "I<surface>," and "#\n".
std::string PlatformDescription(const PlatformValues& values, bool besideGeneratedTrack,
                                std::span<const PlanPointF> outline);

// Insert/Platform: whether the input may start; message 45 when no own number is free.
bool MayInsertPlatform();

// The end of the input: the properties sheet with the platform page (from the remembered
// values, which OK stores back) and the appearance page, then the outline beside the tracks,
// placed as one step "Insert platform" at its first point. Nothing is made on Cancel, with
// message 282 when no track is near enough for an outline, and with message 408 when the
// outline needs more points than it may have. The new element, or nullptr.
CGleis* AddPlatform(CTrackDoc& doc, std::span<const PlanPointF> entered, PropertySheetRunner& runner);
