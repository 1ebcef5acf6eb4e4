#pragma once
// The pending mouse operation of the planner: which operation a command armed, for which view,
// and the overlay state its feedback is drawn from. There is one set for the program; only the
// view that owns it (the view that holds the capture) reads mouse input as input of the
// operation.

#include "track/document/plan_point.h"
#include "track/view/view_mapping.h"

#include <vector>

class CTrackView;
class CGleis;

struct PendingOperation {
    // The view that holds the capture; no operation is pending without one.
    CTrackView* owner = nullptr;

    // Operations armed by commands.
    bool Distance = false;    // the next clicked end is measured against the current end
    bool AutoConnect = false; // the next clicked end is joined to the current end by library pieces
    bool MovingItems = false; // the marked items follow the mouse (Move with mouse)
    bool ItemsMoved = false;  // a move by mouse changed the plan
    bool MoveToTrack = false; // the marked items go onto the track end clicked next
    // Properties of the current element go to each element clicked: 0 off, 1 armed, 2 armed and at
    // least one element changed.
    int TransferProperties = 0;
    CGleis* TransferTarget = nullptr; // the element under the pointer that would take them
    // Operations started by a button-down.
    bool Panning = false;    // the plan follows the mouse (Ctrl held at the click)
    bool RubberBand = false; // rectangle selection
    bool RubberBandWide = false;
    bool NewOrigin = false; // a click on a ruler: the next release defines the point 0/0
    // Set once the pointer has been inside the client area away from its border; cleared when an
    // operation is armed, so that an operation armed at the border does not scroll at once.
    bool AutoScrollArmed = false;

    bool IsArmedBy(const CTrackView* view) const { return owner != nullptr && owner == view; }
    // Every operation flag off and no owner; AutoScrollArmed is left as it is.
    void Clear() {
        const bool scroll = AutoScrollArmed;
        *this = PendingOperation{};
        AutoScrollArmed = scroll;
    }
};

// The program's pending operation.
PendingOperation& ThePendingOperation();

// Settings that the mouse operations read; the shell fills them from its settings.
struct MouseSettings {
    bool autoConnect = false;     // "AutoVerknuepfen": a click on a free end joins it when it can
    bool joinOnDrop = true;       // a dropped loose element joins free ends it lands on
    bool keepMovingItems = false; // "VerschiebMausNichtAbbrechen": moved items stay on the mouse
    int gridCatch = 0;            // "Raster50" catch mode: 1 snaps to the grid space below
    int gridSpace = 10;           // grid space of the catch (5, 10, 20, 50, 100)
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
    // Rubber band between two logical points.
    bool band = false;
    LogicalPoint bandFrom;
    LogicalPoint bandTo;
};
