#pragma once
// The automatic route of a cable between two terminals: a right-angled path that leaves the first
// terminal on its lead, runs along the plan's two axes and enters the second terminal on its
// lead. Pure functions over the two terminals' positions and directions, so that the document
// and the tests route alike.

#include "track/document/plan_point.h"

#include <span>
#include <string>
#include <vector>

// What routing needs of one terminal.
struct CableRouteEnd {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f; // leaving direction, radians
    int type = 0;       // below 99 simple, 99 two-sided, 100 + slot a rail terminal
    float labelOffset = 0.0f;
    // Rail terminals: the track width code of the element's definition; negative when the
    // element has no definition (the lead then has no offset beside the rail).
    float trackWidth = -1.0f;
};

// The track system's ratios the leads of rail terminals are measured with.
struct CableRouteScale {
    float scaleRatio = 1.0f;
    float gaugeRatio = 1.0f;
};

struct CableLead {
    float length = 0.0f;
    float direction = 0.0f; // radians, wrapped
};

// The lead by which a cable leaves the terminal on a side (0 or 1; 1 turns the leaving direction
// of two-sided and rail terminals by pi).
CableLead GetCableLead(const CableRouteEnd& t, int side, const CableRouteScale& scale);

struct CableRoute {
    std::string text; // the shape string
    float x = 0.0f;   // start point
    float y = 0.0f;
    float angle = 0.0f; // start point to end point, radians
    float span = 0.0f;  // straight distance start to end
    float turning = 0.0f;
    float length = 0.0f;
    int side1 = 0;
    int side2 = 0;
};

// One candidate route: along axis x first, or y first with `verticalFirst`.
CableRoute ComputeCableRoute(const CableRouteEnd& t1, const CableRouteEnd& t2, bool verticalFirst, int side1,
                             int side2, const CableRouteScale& scale);

// The side number a cable's text keeps ("NS<n>,N..."), clamped to 0..3; -1 when the text keeps
// none.
int CableSideNumber(const std::string& text);

// The best of the candidates. A text that keeps a side number fixes both sides; `flipEnd` 1 or 2
// then turns the side of that end. Without a kept number all eight candidates compete and
// `flipEnd` has no effect.
CableRoute RouteCable(const CableRouteEnd& t1, const CableRouteEnd& t2, const std::string& oldText,
                      int flipEnd, const CableRouteScale& scale);

// The chords of the polyline as "T<turn>,<length>," pairs, each turn from the chord before,
// starting from `start` (radians).
std::string CablePolylineText(std::span<const PlanPointF> points, float start);

// The text of a cable whose hand-drawn path stays: its side prefix (up to and including the
// first ",N" of the new route text when that starts after the first character, else "NS0,N"),
// the chords from the new angle, and "#".
std::string KeptRouteText(const std::string& routedText, std::span<const PlanPointF> points, float angle);
