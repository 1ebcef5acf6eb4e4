#pragma once
// Flex track drawn through a list of points: the input state that the view's mouse input keeps,
// and the pure parts of the builder (thinning, the point-list shape string, its title). The
// document functions that build and load such pieces are CTrackDoc members (track_doc.h, flex
// by mouse section; flex_points.cpp).

#include "track/document/plan_point.h"
#include "track/document/verbind_pos.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

class CGleis;
class CGleisDef;
struct FlexParams;

namespace platform {
class Device;
}

// What a flex input by mouse holds between its clicks. Points are plan millimetres; point 0 is
// the start (the current end, or the start of the element changed), the last one the end.
struct FlexPointInput {
    static constexpr int kMaxPoints = 80;
    // The points a changed point-list piece brings at most (besides its start).
    static constexpr int kMaxLoadedPoints = 20;
    static constexpr float kMinTension = 1.0f;
    static constexpr float kMaxTension = 5.0f;

    std::vector<PlanPointF> points;
    float startAngle = 0.0f; // radians, direction at point 0
    float endAngle = 0.0f;   // radians, direction at the last point
    float tension = 2.5f;
    // The free end the last point is snapped to (a copy of its record), none when not snapped.
    std::optional<CVerbindPos> target;
    // The flex element being changed; nullptr for a new piece.
    CGleis* edited = nullptr;
    // The edited element is taken from its end 1 (end 0 open, end 1 joined): it is turned end
    // for end when built.
    bool reversed = false;
};

// ---- Editing the input ----------------------------------------------------------------------
// Whether the end of the input may turn and snap: nothing snapped, and for a changed element its
// far end (end 1, or end 0 when reversed) open.
bool FlexInputEndFree(const FlexPointInput& input);
// Whether the changed element's far end is joined to a neighbour.
bool FlexFarEndJoined(const FlexPointInput& input);
// The point nearest to `at` within `within` mm, -1 when none.
int NearestFlexPoint(const FlexPointInput& input, PlanPointF at, float within);
// Wheel notches: the end direction turns by one degree each while the last point is grabbed and
// the end is free (whole degrees with roundDegrees), else the tension changes by 0.1 each within
// 1.0 to 5.0.
void WheelFlexInput(FlexPointInput& input, float notches, bool lastGrabbed, bool roundDegrees);
// The end direction that continues the turn of the last two chords (Ctrl while dragging).
void AlignFlexEndAngle(FlexPointInput& input, bool roundDegrees);
// Deletes an inner point; false for the start, the end or an index out of range.
bool DeleteFlexPoint(FlexPointInput& input, int index);
// A point more in the middle of the last chord; false when the input has no room left (80 points).
bool InsertFlexPoint(FlexPointInput& input);

// The smooth curve through the points, measured without drawing.
struct FlexCurveMeasure {
    float length = 0.0f;         // mm
    float smallestRadius = 0.0f; // mm; 9999.9 or more counts as straight
};
FlexCurveMeasure MeasureFlexCurve(std::span<const PlanPointF> points, float startAngle, float endAngle,
                                  float tension);
// Draws the same curve as a line in the device's pen, scaled by `scale` (the view's zoom), with
// the marks of the smooth-curve drawer where it turns tighter than the flex radius setting.
void DrawFlexCurve(platform::Device& dc, std::span<const PlanPointF> points, float startAngle, float endAngle,
                   float tension, float scale);

// The points kept by the builder: point 0, then every point farther than minSpacing from the
// point before it in the input; a dropped last point replaces the last kept one (or is appended
// when only point 0 was kept), so the end always survives.
std::vector<PlanPointF> ThinFlexPoints(std::span<const PlanPointF> points, double minSpacing);

// The shape string of a point-list flex piece through the kept points (with its line end).
std::string FlexPointsShape(const FlexParams& params, std::span<const PlanPointF> kept, float startAngle,
                            float endAngle, float tension);
// "Flexgleis R-\n" for a curve of no radius (9999.9 mm or more), else "Flexgleis Rmin%.1f\n".
std::string FlexPointsTitle(float smallestRadius);
// The status text of a running input: "Flex track %.1fmm, %.1f°" and, for a radius below
// 9999.1 mm, "/Rmin=%.0fmm" (the degree sign as the cp1252 byte).
std::string FlexInputStatus(const FlexCurveMeasure& measure, float endAngle);

// Whether the definition is a point-list flex piece (its shape string draws an "F" curve).
bool IsPointListFlex(const CGleisDef& def);
// Whether the definition is a generated flex piece: a point-list one, a flex curve or a straight.
bool IsGeneratedFlex(const CGleisDef& def);
