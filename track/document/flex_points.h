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

// The smooth curve through the points, measured without drawing.
struct FlexCurveMeasure {
    float length = 0.0f;         // mm
    float smallestRadius = 0.0f; // mm; 9999.9 or more counts as straight
};
FlexCurveMeasure MeasureFlexCurve(std::span<const PlanPointF> points, float startAngle, float endAngle,
                                  float tension);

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
