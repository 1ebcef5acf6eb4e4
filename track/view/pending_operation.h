#pragma once
// What the mouse operations (track/view/operations) share with the view: the placements that
// commands define, the settings they read and the feedback the view draws over the plan.

#include "track/document/plan_point.h"
#include "track/document/undo_action.h"
#include "track/document/verbind_pos.h"
#include "track/view/operations/mouse_operation.h"
#include "track/view/view_mapping.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CTrackView;
class CGleis;

// What a placement defined by two clicks does with its points; the command that arms it fills it.
struct TwoClickPlacement {
    // How the pointer is snapped: -1 not at all, else the mode of CTrackView::SnapPoint.
    int snapMode = 1;
    bool showMeasure = true;                // the measure of the rubber line is shown in the info box
    bool chained = false;                   // the second point starts the next piece (sides of a framework)
    bool arcByWheel = false;                // with the first point fixed the wheel bends the piece
    UndoAction undoCode = UndoAction::None; // step after the placement (chained: after the last piece)
    // Places the piece from `first` by (dx, dy) with the arc angle (degrees); false when nothing
    // was placed. It runs inside the document's placement (CTrackDoc::PlacePieceByMouse).
    std::function<bool(PlanPointF first, float dx, float dy, float arcAngle)> place;
};

// A placement defined by one click inside the planning square.
struct SingleClickPlacement {
    bool snap = false;                      // the point is snapped to the catch grid
    UndoAction undoCode = UndoAction::None; // step after the placement
    // Places the item at the plan point; false when nothing was placed.
    std::function<bool(PlanPointF at)> place;
};

// Settings that the mouse operations read; the shell fills them from its settings.
struct MouseSettings {
    bool autoConnect = false;       // "AutoVerknuepfen": a click on a free end joins it when it can
    bool joinOnDrop = true;         // a dropped loose element joins free ends it lands on
    bool keepMovingItems = false;   // "VerschiebMausNichtAbbrechen": moved items stay on the mouse
    int gridCatch = 0;              // "Raster50" catch mode: 1 snaps to the grid space below
    int gridSpace = 10;             // grid space of the catch (5, 10, 20, 50, 100)
    bool crosshair = false;         // "Fadenkreuz": the crosshair follows the pointer during input
    bool contextMenuOnRight = true; // "MButton": the right button opens the context menu
    int buttonAction = 4;           // "RButton": what the middle (or right) button does, 0-7
    int moveStep = 10;              // "VerschiebenDelta": mm an arrow key moves a loose piece
    int turnStep = 15;              // "DrehenDelta": degrees Shift+Left/Right turns it
};

// The feedback of the running operation, painted over the cached plan picture by the view.
struct MouseFeedback {
    // Element drag: the element, where it lies and how it is turned while it follows the mouse.
    CGleis* dragElement = nullptr;
    float dragX = 0.0f;
    float dragY = 0.0f;
    float dragAngle = 0.0f;
    bool dragMoved = false;
    // Marked items on the mouse: the grabbed ones, and the reference point (x, y, angle) that
    // goes onto the target while they follow the mouse.
    std::vector<CGleis*> group;
    bool groupGrabbed = false;
    float fromX = 0.0f, fromY = 0.0f, fromAngle = 0.0f;
    float toX = 0.0f, toY = 0.0f, toAngle = 0.0f;
    // Rubber segment of point entry and two-click placements, in plan coordinates: 0 line,
    // 1 circle over the segment as diameter, 2 arc through both ends with the arc angle.
    bool rubber = false;
    PlanPointF rubberFrom;
    PlanPointF rubberTo;
    int rubberStyle = 0;
    float rubberArc = 0.0f; // degrees
    // The one-pixel marker of a two-click placement before its first click.
    bool marker = false;
    PlanPointF markerAt;
    // The points entered so far, drawn as an open polyline.
    std::vector<PlanPointF> entered;
    // A polyline that the document asked for (DrawPlanPolyline).
    std::vector<PlanPointF> planPolyline;
    // Rubber band between two logical points.
    bool band = false;
    LogicalPoint bandFrom;
    LogicalPoint bandTo;
    // Move along the alignment: the alignment line through the chosen end as it moves, and the
    // two circles at the free end facing it (plan mm).
    bool alignLine = false;
    CVerbindPos alignAt;
    bool facing = false;
    CVerbindPos facingAt;
    float facingRadius = 0.0f;
    float closeRadius = 0.0f; // 0: none
    // Label drag: the element, the label's anchor and base direction as drawn when it was
    // grabbed, and the box (plan mm) whose lower edge is centred on the point.
    CGleis* labelElement = nullptr;
    PlanPointF labelAnchor;
    float labelBaseAngle = 0.0f;
    bool labelBox = false;
    PlanPointF labelAt;
    float labelWidth = 0.0f, labelHeight = 0.0f;
    // The point that becomes the new point 0/0 (plan mm).
    bool origin = false;
    PlanPointF originAt;
    // Handle and picture-corner drags: the edited points (the view's handles) as a polyline,
    // closed on its first corner for a picture.
    bool handleLine = false;
    bool handleClosed = false;

    // ---- flex input and change ----
    // Flex input: the curve through the points (plan mm) with its end directions and tension.
    std::vector<PlanPointF> flexPoints;
    float flexStartAngle = 0.0f;
    float flexEndAngle = 0.0f;
    float flexTension = 0.0f;

    // ---- plan file commands ----

    // ---- printing ----

    // ---- settings sheets ----

    // ---- library and layers sheets ----

    // ---- parts list ----

    // ---- conversion and mirroring ----
    // ---- create and separate symbols ----
    // ---- command availability ----
    // ---- modules ----
    // ---- new-track wizard ----
    // ---- connections page, complex slope ----
    // A feedback equal to a fresh one draws nothing.
    bool operator==(const MouseFeedback&) const = default;
};
