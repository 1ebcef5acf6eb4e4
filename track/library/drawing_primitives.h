#pragma once

// Drawing routines shared by the shape interpreter and the plan view: the track-segment painter
// that gives the track body its look in each drawing style, the arc painter, fills, rotated
// multi-line text, marks and pen queries.

#include "platform/gdi/device.h"
#include "track/library/draw_mode.h"
#include "track/library/geometry.h"
#include "track/library/interpreter_state.h"

#include <span>
#include <string_view>

struct PlacedElement;
class IWireSink;

// The band of one track segment in the electrical view (style 12), in device units. The circuit
// model files the sides into its colour lists.
class IElectricalLines {
public:
    virtual ~IElectricalLines() = default;
    virtual void AddTrackBand(const PlacedElement* element, int routeCounter, float startDirection,
                              platform::Point leftStart, platform::Point leftEnd, platform::Point rightStart,
                              platform::Point rightEnd, platform::Point centreStart,
                              platform::Point centreEnd) = 0;
};

// Everything the painters read besides their arguments.
struct DrawEnv {
    InterpreterState* state = nullptr;
    const PlacedElement* element = nullptr; // may be null
    std::string_view modelName;             // the definition's model file field
    float gaugeRatio = 1.0f;
    float scaleRatio = 1.0f;

    // A definition is a generated track when its model name is "18x" and one more character.
    bool IsGeneratedTrack() const { return modelName.size() == 4 && modelName.substr(0, 3) == "18x"; }
    float ClampToGaugeSize(float size) const;
    // The drawn track-bed width of style 10.
    float GetTrasseWidth() const;
};

// Takes n units of the interpretation's painting work (InterpreterState::paintBudget); false
// once it is used up.
inline bool SpendPaint(InterpreterState& state, long n) {
    if (state.paintBudget < 0)
        return true;
    if (state.paintBudget < n) {
        state.paintBudget = 0;
        return false;
    }
    state.paintBudget -= n;
    return true;
}

int RadiansToTenthDegrees(float angle);
int GetCurrentPenWidth(const platform::Device* dc);
platform::ColorRef GetCurrentPenColor(const platform::Device* dc);
bool IsNullPenSelected(const platform::Device* dc);

void DrawCircleMark(platform::Device& dc, int x, int y, int radius, bool filled, platform::ColorRef colour,
                    int width);
void DrawCrossMark(platform::Device& dc, int x, int y, int s);
// The arrow figure above (x, y) at the given scale, in the marker colour: dashed of width 1, or
// solid of width round(5 x size).
void DrawArrowMark(InterpreterState& state, platform::Device& dc, float x, float y, float size, bool dashed);
void FillPolygonSolid(platform::Device& dc, platform::ColorRef colour,
                      std::span<const platform::Point> points);
void FillPolygonPattern(platform::Device& dc, int bitmapResource, std::span<const platform::Point> points);

// Text at plan point (x, y) in direction angle (radians); returns the rotated text box, device units.
platform::Rect DrawRotatedText(platform::Device& dc, std::string_view text, float x, float y, float angle,
                               float zoom, float size, int weight, bool italic, int justification,
                               std::string_view face);

// One straight piece of track body from (x1, y1) to (x2, y2), plan units; startAngle and endAngle
// are the directions across which the band's ends are cut, so chords of an arc join. A filled
// band reaches joinOverlap plan units on beyond its end, under the piece that follows.
void PaintTrackSegment(const DrawEnv& env, platform::Device* dc, float x1, float y1, float x2, float y2,
                       float direction, float zoom, int style, float startAngle, float endAngle,
                       float joinOverlap = 0.0f);

// How far (plan units) the filled bands of one body's pieces reach under the piece that follows,
// so that a device that smooths edges shows no seam where they meet: two device pixels there, none
// elsewhere (and none for raster operations other than copying, which would show the overlap).
float JoinOverlap(const platform::Device* dc, float zoom, int style);

// An arc as 2-degree chords from (x, y) to the exact end point, painted or handed to the wires.
void PaintTrackArc(const DrawEnv& env, platform::Device* dc, float radius, float sweep, float x, float y,
                   float startDirection, float endX, float endY, float zoom, int style, IWireSink* wires);
