#pragma once
// Freehand lines, areas, walls, circles and arcs given with the mouse: the shape their points
// make, the look the freehand page adds, and the generated symbol they become.

#include "track/document/plan_point.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CGleis;
class CTrackDoc;
class PropertySheetRunner;
struct FreehandValues;

// The two-point kinds; a line of more points is always a line.
enum class FreehandKind : int { Line = 0, Circle = 1, Arc = 2 };

// The shape text of the open polyline through the points, each chord turned from the one before,
// starting from the direction `start` (radians): mode 2 "T<turn>,<length>,", modes 0 and 1 a
// pen-down line for the first chord, mode 0 with each chord marked by "I".
std::string PolylineShapeText(std::span<const PlanPointF> points, int mode, float start);

// The shape of a freehand item before its style code: the polyline of a line; a circle over the
// first two points as diameter; an arc from the first to the second point turning by arcAngle
// degrees (its segments follow the angle, 1 to 40).
std::string FreehandShape(std::span<const PlanPointF> points, FreehandKind kind, float arcAngle);
// The whole description: the shape, the page's style code "I<code>," (none for a plain line
// without addition) and the end.
std::string FreehandDescription(std::span<const PlanPointF> points, FreehandKind kind, float arcAngle,
                                const FreehandValues& look);

struct FreehandInput {
    std::vector<PlanPointF> points; // plan mm, at least two
    FreehandKind kind = FreehandKind::Line;
    float arcAngle = 0.0f; // degrees, for an arc
    uint16_t key = 0;      // the own number the command reserved; another free one when taken
};

// The properties sheet (freehand and appearance pages) for the entered points; on OK the freehand
// item as one step "Freehand line", made the current element. The remembered wall settings are
// offered and, when a wall was made, kept for the next sheet. nullptr on Cancel or when nothing
// could be made.
CGleis* AddFreehandLine(CTrackDoc& doc, const FreehandInput& input, PropertySheetRunner& runner);
