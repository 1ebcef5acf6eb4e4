#pragma once
// The plan view's mouse operations, one family to a file of this folder.

#include "track/document/cable_edit.h"
#include "track/document/track_doc.h"
#include "track/document/verbind_pos.h"
#include "track/view/operations/mouse_operation.h"
#include "track/view/operations/point_path_entry.h"
#include "track/view/pending_operation.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

// ---- armed by a command ------------------------------------------------------------------------

// Distance: the next clicked end is measured against the current end (distance.cpp).
class DistanceOperation : public MouseOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
};

// Automatic connection: the next clicked end is joined to the current end by library pieces
// (auto_connect.cpp).
class AutoConnectOperation : public MouseOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
};

// Move with mouse: the marked items follow the mouse from a grab on one of them to the drop;
// along the alignment they slide in the direction the current end had when the move was armed,
// and a click on one of their free ends shows the free end that faces it (moving_items.cpp).
class MoveItemsOperation : public MouseOperation {
public:
    explicit MoveItemsOperation(bool alongAlignment = false, float alignAngle = 0.0f)
        : m_alongAlignment(alongAlignment), m_alignAngle(alignAngle) {}
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Release(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Cancel(CTrackView& view) override;
    void DrawFeedback(CTrackView& view, platform::Device& dc) override;

    bool AlongAlignment() const { return m_alongAlignment; }
    // The free end of a moved element under the pointer, and the one a click chose.
    const std::optional<CVerbindPos>& HoverEnd() const { return m_hoverEnd; }
    const std::optional<CVerbindPos>& ChosenEnd() const { return m_chosenEnd; }

private:
    void Grab(CTrackView& view, PlanPointF plan);
    void Follow(CTrackView& view, unsigned flags, PlanPointF plan);
    void FollowAlongAlignment(CTrackView& view, unsigned flags, PlanPointF plan);
    void Drop(CTrackView& view);

    bool m_alongAlignment;
    float m_alignAngle;
    std::optional<CVerbindPos> m_hoverEnd;
    std::optional<CVerbindPos> m_chosenEnd;
    float m_facingDistance = 0.0f;
    bool m_clickTaken = false; // the button-up of the click that chose the end does nothing else
    bool m_itemsMoved = false; // a drop changed the plan
    bool m_followed = false;   // the grabbed items have followed the mouse since the grab
};

// Move to track: the marked items go onto the track end clicked next (moving_items.cpp).
class MoveToTrackOperation : public MouseOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
};

// Transfer properties: those of the current element go to each element clicked
// (transfer_properties.cpp).
class TransferPropertiesOperation : public MouseOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    // The element under the pointer that would take them.
    CGleis* Target() const { return m_target; }

private:
    CGleis* m_target = nullptr;
};

// Docking: the marked symbols dock to the element clicked next (docking.cpp).
class DockOperation : public MouseOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    CGleis* Target() const { return m_target; }

private:
    CGleis* m_target = nullptr;
};

// Point entry: clicks enter the corners of an area, a double click marks the pieces inside, Delete
// takes back the last corner (point_entry.cpp).
class PointEntryOperation : public PointPathOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    bool DoubleClick(CTrackView& view, unsigned flags) override;
    void Cancel(CTrackView& view) override;
    int Count() const { return static_cast<int>(m_points.size()); }
};

// The arc angle (degrees) after the wheel turned by delta (120 a notch): a degree a notch against
// the turn, below 0.1 in magnitude straight again, at most half a turn either way.
float StepArcAngle(float angle, int delta);

// A placement defined by two clicks (two_click_placement.cpp).
class TwoClickOperation : public MouseOperation {
public:
    explicit TwoClickOperation(TwoClickPlacement placement) : m_placement(std::move(placement)) {}
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    bool Key(CTrackView& view, const QKeyEvent& event) override;
    bool WheelTurned(CTrackView& view, int delta) override;
    void Cancel(CTrackView& view) override;
    // 0 armed, 1 marker following the mouse, 2 first point fixed.
    int Step() const { return m_step; }
    void SetArcAngle(float degrees) { m_arcAngle = degrees; }
    float ArcAngle() const { return m_arcAngle; }

private:
    void Finish(CTrackView& view);
    void ShowSegment(CTrackView& view, PlanPointF to);

    TwoClickPlacement m_placement;
    int m_step = 0;
    int m_partsPlaced = 0;
    float m_arcAngle = 0.0f;
    int m_segmentStyle = 0;
    PlanPointF m_first;      // the first point (plan mm)
    PlanPointF m_pointer;    // the pointer as last snapped
    DevicePoint m_anchor;    // the first point's pixel
    DevicePoint m_pointerPx; // the snapped pointer's pixel
    // The last pointer input, to show the bent piece again when the wheel turns.
    unsigned m_lastFlags = 0;
    DevicePoint m_lastPoint;
};

// A placement defined by one click inside the planning square (single_click_placement.cpp).
class SingleClickOperation : public MouseOperation {
public:
    explicit SingleClickOperation(SingleClickPlacement placement) : m_placement(std::move(placement)) {}
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;

private:
    SingleClickPlacement m_placement;
};

// ---- started by a button-down ----------------------------------------------------------------

// A loose piece on the mouse, picked up by a click on its reference point or hung on it by the
// symbol bar (inserted), until the release puts it down (element_drag.cpp).
class ElementDragOperation : public MouseOperation {
public:
    // The piece is the feedback's dragElement; grab is its reference point minus the grab point.
    ElementDragOperation(PlanPointF grab, LogicalPoint start, bool inserted, bool moved)
        : m_grab(grab), m_start(start), m_inserted(inserted), m_moved(moved) {}
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Release(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Cancel(CTrackView& view) override;
    void DrawFeedback(CTrackView& view, platform::Device& dc) override;

private:
    PlanPointF m_grab; // reference point minus the grab point
    LogicalPoint m_start;
    bool m_inserted;
    bool m_moved; // the pointer has moved since the piece was picked up
};

// Panning: the plan follows the mouse while Ctrl was held at the click (panning.cpp).
class PanningOperation : public MouseOperation {
public:
    PanningOperation(DevicePoint start, DevicePoint scroll) : m_start(start), m_scroll(scroll) {}
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Release(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Cancel(CTrackView& view) override;

private:
    DevicePoint m_start;
    DevicePoint m_scroll; // where the scroll began, to go back to
};

// The rectangle selection; a short band is a click on empty space (rubber_band.cpp).
class RubberBandOperation : public MouseOperation {
public:
    explicit RubberBandOperation(LogicalPoint start) : m_start(start) {}
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Release(CTrackView& view, unsigned flags, DevicePoint point) override;
    bool Wide() const { return m_wide; }

private:
    LogicalPoint m_start;
    bool m_wide = false;
};

// A press on a ruler: the release defines the new point 0/0 (new_origin.cpp).
class NewOriginOperation : public MouseOperation {
public:
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Release(CTrackView& view, unsigned flags, DevicePoint point) override;

private:
    PlanPointF m_at;
};

// The current element's additional-information label follows the mouse (label_drag.cpp).
class LabelDragOperation : public MouseOperation {
public:
    explicit LabelDragOperation(LogicalPoint start) : m_at(start) {}
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Release(CTrackView& view, unsigned flags, DevicePoint point) override;

private:
    LogicalPoint m_at;
    bool m_moved = false;
};

// The drags that edit the handles the last drawing collected for the current item: a release
// after a move writes them back into the item (one step); cancelled, the handles go back to what
// the drawing collected (handle_drag.cpp).
class HandleEditOperation : public MouseOperation {
public:
    void Release(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Cancel(CTrackView& view) override;

protected:
    virtual void Apply(CTrackView& view) = 0;
    bool m_moved = false;
};

// A point handle of the current drawn item follows the mouse (handle_drag.cpp).
class HandleDragOperation : public HandleEditOperation {
public:
    explicit HandleDragOperation(int hotPoint) : m_hot(hotPoint) {}
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;

private:
    void Apply(CTrackView& view) override;

    int m_hot;
    unsigned m_flags = 0; // the keys held at the last move
};

// A corner of the current picture follows the mouse (picture_resize.cpp).
class PictureResizeOperation : public HandleEditOperation {
public:
    explicit PictureResizeOperation(int corner) : m_corner(corner) {}
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;

private:
    void Apply(CTrackView& view) override;

    int m_corner;
};

// Connection with a fixed radius: the next clicked free end of another element is joined to the
// current end by flex track that the radius dialog plans (fixed_radius.cpp).
class FixedRadiusOperation : public MouseOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
};

#include "track/document/flex_points.h"

// Flex input by mouse: the points of a new flex piece from the current end, or of the flex
// piece being changed, follow the mouse; the wheel turns the end or changes the tension, Ctrl
// aligns the end, the last point snaps to a free end, and a double click finishes (on the last
// point), deletes a point (an inner one) or adds one (on the start) (flex_input.cpp).
class FlexInputOperation : public MouseOperation {
public:
    explicit FlexInputOperation(FlexPointInput input);
    // Shows the curve and its status text once the operation is armed.
    void Begin(CTrackView& view);
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    bool DoubleClick(CTrackView& view, unsigned flags) override;
    // Ctrl aligns the end; Delete takes out the grabbed inner point (before the menus' Delete
    // sees it, which would delete a piece the input works on).
    bool Key(CTrackView& view, const QKeyEvent& event) override;
    bool KeyFirst(const QKeyEvent& event) const override;
    bool WheelTurned(CTrackView& view, int delta) override;
    void Cancel(CTrackView& view) override;
    void DrawFeedback(CTrackView& view, platform::Device& dc) override;

    const FlexPointInput& Input() const { return m_input; }
    int Grabbed() const { return m_grabbed; }

private:
    // The curve shown anew, with its status text.
    void Show(CTrackView& view);
    bool LastGrabbed() const { return m_grabbed == static_cast<int>(m_input.points.size()) - 1; }

    FlexPointInput m_input;
    int m_grabbed;
};

// Divide flex symbol: the point of the flex piece nearest to the pointer is marked across the
// track; the click divides the piece there (flex_divide.cpp).
class FlexDivideOperation : public MouseOperation {
public:
    explicit FlexDivideOperation(CGleis* element) : m_element(element) {}
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Release(CTrackView& view, unsigned flags, DevicePoint point) override;
    // The point the click would divide at, none before the pointer has moved over the plan.
    const std::optional<CTrackDoc::FlexSplitPoint>& SplitPoint() const { return m_split; }

private:
    void Follow(CTrackView& view, DevicePoint point);

    CGleis* m_element;
    std::optional<CTrackDoc::FlexSplitPoint> m_split;
};

// Bend flex turnout: the wheel and the arrow keys bend the turnout, the left button keeps the
// bend as one step, a cancel puts the turnout back as it lay (flex_turnout_bend.cpp).
class FlexTurnoutBendOperation : public MouseOperation {
public:
    explicit FlexTurnoutBendOperation(CTrackDoc::FlexTurnoutBendStart start) : m_start(start) {}
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    bool WheelTurned(CTrackView& view, int delta) override;
    bool Key(CTrackView& view, const QKeyEvent& event) override;
    bool KeyFirst(const QKeyEvent& event) const override;
    void Cancel(CTrackView& view) override;

private:
    CTrackDoc::FlexTurnoutBendStart m_start;
};

// Show electric circuit: the pointer shows the nearest terminal's caption; while the button is
// held on a terminal its circuit is drawn highlighted. It stays armed (show_circuit.cpp).
class ShowCircuitOperation : public MouseOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Release(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Cancel(CTrackView& view) override;
};

// ---- cables ----
// Insert/Cable: a click on a terminal starts a cable; a click on another terminal lays it, a
// click on a cable branches it off there, a click elsewhere asks for the far terminal. The
// operation stays armed for the next cable (cable_insert.cpp).
class CableOperation : public MouseOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    // The terminal the cable being laid starts at; none before the first click.
    const std::optional<TerminalRef>& First() const { return m_first; }

private:
    std::optional<TerminalRef> m_first;
};

#include "track/document/catenary_helper.h"
#include "track/document/catenary_values.h"

// Catenary placed with the mouse (catenary.cpp). Mode 0: a run of poles along a track, the
// contact wire spanned between them, at most kMaxPoles a run; mode 1: single poles, arms on a
// mast (mode 2) or parts on a tube (mode 3). What an operation placed is one step when it ends.
class CatenaryOperation : public MouseOperation {
public:
    static constexpr int kMaxPoles = 80;
    CatenaryOperation(int mode, CatenarySetting setting);
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    // Up and Down step the contact-wire type, Page Up and Down the placement step.
    bool Key(CTrackView& view, const QKeyEvent& event) override;
    bool KeyFirst(const QKeyEvent& event) const override;
    // The wheel steps the contact-wire type of a run, the placement step of single poles, a
    // notch at a time.
    bool WheelTurned(CTrackView& view, int delta) override;
    void Cancel(CTrackView& view) override;
    void DrawFeedback(CTrackView& view, platform::Device& dc) override;

    // -1 off, 0 armed, 1 a valid position shown, 2 the first pole of a run placed.
    int Step() const { return m_step; }
    int Mode() const { return m_mode; }
    // Poles of the current run (mode 0) or parts placed (mode 1).
    int PolesPlaced() const { return m_state; }
    PlanPointF Pointer() const { return m_pointer; }
    bool PositionValid() const { return m_valid; }

private:
    void PressRun(CTrackView& view, unsigned flags);
    void PressSingle(CTrackView& view, unsigned flags);
    void MoveRun(CTrackView& view, unsigned flags, PlanPointF plan);
    void MoveFree(CTrackView& view, unsigned flags, PlanPointF plan);
    // The pole dialog; its result.
    int AskPole(CTrackView& view, int step, bool allowLast, CatenaryDialogValues& values);
    // Creates a pole, arm or part at the plan point (kinds: 0 and 1 beside the wire, 1 on the far
    // side; 2 at a mast; 3 on a tube; 4 and 5 without a wire).
    CGleis* PlacePart(CTrackView& view, float x, float y, float angle, float offset, uint16_t key, int kind,
                      uint16_t flags, CGleis* dockFallback);
    // A pole of the run: beside the wire (side 0 or 1), or, with no wire near, along the span.
    CGleis* PlaceRunPole(CTrackView& view, PlanPointF at, float direction, int side, CGleis* dockFallback);
    // After each click of a run: the last pole beside its wire, the next span from it.
    void AfterRunClick();
    void End(CTrackView& view);
    void Finish(CTrackView& view);
    CGleis* Pole(CTrackView& view, int slot) const;

    int m_mode;
    CatenarySetting m_setting;
    int m_step = 0;
    int m_state = 0;       // poles placed in the run / parts placed
    bool m_placed = false; // the plan was changed
    bool m_valid = false;
    int m_firstSide = 0;
    uint16_t m_poleKey = 0;
    float m_distance = 0.0f;
    bool m_showAgain = true;
    int m_lastDialogStep = -1;
    PlanPointF m_pointer; // the position shown
    PlanPointF m_first;   // the last pole of the run
    PlanPointF m_lastPole{FLT_MAX, FLT_MAX};
    float m_lastAngle = FLT_MAX;
    PlanPointF m_spanFrom, m_spanTo; // the last span
    bool m_wireShown = true;         // the catenary object had a wire when the span was drawn
    int m_firstWire = -1;            // the run's first contact wire (element index)
    // The run's poles by their place in the plan (-1 none yet) and positions.
    std::array<int, kMaxPoles + 1> m_poles{};
    std::array<PlanPointF, kMaxPoles + 1> m_polePlan{};
    std::vector<platform::Point> m_uncovered; // logical points of the span not under a wire
    DevicePoint m_lastDevice;
    unsigned m_lastFlags = 0;
};

// Create complex slope: clicks enter the path of the grade, snapped onto the ends of marked
// pieces near the pointer; Delete takes back the last point, and a double click hands the path
// to the document, which asks for the heights and sets them along it (complex_slope_entry.cpp).
class ComplexSlopeOperation : public PointPathOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    bool DoubleClick(CTrackView& view, unsigned flags) override;

private:
    // The plan point under the pixel, on the nearest marked end within the pick radius.
    static PlanPointF Snapped(CTrackView& view, DevicePoint point);
};

// ---- plan file commands ----

// ---- printing ----
// View/Zoom in (cutout): the dragged rectangle fills the window, never beyond the largest zoom
// (print_sector.cpp).
class ZoomCutoutOperation : public MouseOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Release(CTrackView& view, unsigned flags, DevicePoint point) override;

private:
    DevicePoint m_start;
    DevicePoint m_end;
    bool m_pressed = false;
};

// File/Print sector: a rectangle of whole pages at one of eight scales (the wheel steps through
// them, Shift moves the rectangle), printed on release (print_sector.cpp).
class PrintSectorOperation : public MouseOperation {
public:
    static constexpr int kSteps = 8;
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Release(CTrackView& view, unsigned flags, DevicePoint point) override;
    bool WheelTurned(CTrackView& view, int delta) override;
    bool KeyFirst(const QKeyEvent& event) const override;
    bool Key(CTrackView& view, const QKeyEvent& event) override;
    void Cancel(CTrackView& view) override;
    // -1 until the first drag, then the scale's index: 0 fits one page, 1-7 are 1:1 to 1:100.
    int Step() const { return m_step; }
    float Scale() const { return m_scales[static_cast<std::size_t>(std::max(m_step, 0))]; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    // The text of the info box beside the rectangle.
    const std::string& InfoText() const { return m_info; }
    // The rectangle in plan mm (min x, max x, min y, max y).
    const std::array<int, 4>& Extent() const { return m_extent; }

private:
    void Update(CTrackView& view, DevicePoint pointer, bool shift);
    std::array<float, kSteps> m_scales{1.0f, 1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f, 100.0f};
    int m_step = -1;
    bool m_pressed = false;
    DevicePoint m_start;  // the fixed corner
    DevicePoint m_corner; // the moving corner
    DevicePoint m_size{10, 10};
    DevicePoint m_last;
    int m_columns = 0;
    int m_rows = 0;
    std::array<int, 4> m_extent{};
    std::string m_info;
};

// ---- settings sheets ----

// ---- library and layers sheets ----

// ---- parts list ----

// ---- conversion and mirroring ----
// ---- create and separate symbols ----
// ---- command availability ----
// ---- modules ----
// ---- new-track wizard ----
// ---- framework ----
// Framework sides by two clicks, one after the other from where the last one ended, the wheel
// bending the next one; or, with the clicks setting off or Shift held at the first click, the
// side dialog loop from the clicked point. A rib by two clicks (framework_side.cpp).
class FrameworkSideOperation : public TwoClickOperation {
public:
    FrameworkSideOperation(CTrackDoc& doc, CTrackDoc::FrameworkPiece piece, bool byClicks);
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;

private:
    CTrackDoc::FrameworkPiece m_piece;
    bool m_byClicks;
    bool m_placedNow = false;
};
// ---- dimensions, pictures, camera ----
// Insert/Camera position: two clicks give where the camera stands and where it looks; the second
// hands both to the Properties sheet and ends the operation. A second click on the first point
// beeps and the entry waits (inserts_by_clicks.cpp).
class CameraPositionOperation : public PointPathOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
};
// ---- freehand lines by mouse ----
#include "track/document/freehand_symbol.h"

// Insert/Freehand line: clicks enter the points of a line, area or wall, snapped to the catch
// grid, with the rubber segment and its measure from the last point. On the second point Shift
// makes a circle over the two points and a set arc angle (the wheel, or Up and Down, while one
// point is entered) an arc, both finished at once; a double click finishes a line. Delete takes
// back the last point (freehand_entry.cpp).
class FreehandEntryOperation : public PointPathOperation {
public:
    // key: the own number the command reserved for the item.
    explicit FreehandEntryOperation(uint16_t key) : m_key(key) {}
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    bool DoubleClick(CTrackView& view, unsigned flags) override;
    bool Key(CTrackView& view, const QKeyEvent& event) override;
    bool WheelTurned(CTrackView& view, int delta) override;
    void Cancel(CTrackView& view) override;
    // The arc angle of the second point (degrees, -180..180) and the kind it gives.
    float ArcAngle() const { return m_arcAngle; }
    FreehandKind Kind() const { return m_kind; }

private:
    static PlanPointF Snapped(CTrackView& view, unsigned flags, DevicePoint point);
    void ShowSegment(CTrackView& view);
    // The input ends; with two points or more the sheet makes the item.
    void Finish(CTrackView& view, FreehandKind kind);

    uint16_t m_key;
    float m_arcAngle = 0.0f;
    FreehandKind m_kind = FreehandKind::Line;
    PlanPointF m_pointer; // the pointer as last snapped
    bool m_pointerShift = false;
    bool m_pointerSeen = false;
};
// ---- platforms by mouse ----
// Insert/Platform: clicks enter a rough line beside a track, as they fall (no snapping); the
// rubber segment shows its measure, Delete takes back the last point, and the double click with
// two points or more hands the line to the document, which asks for the platform's values and
// builds it along the track (platform_entry.cpp).
class PlatformEntryOperation : public PointPathOperation {
public:
    void Press(CTrackView& view, unsigned flags, DevicePoint point) override;
    void Move(CTrackView& view, unsigned flags, DevicePoint point) override;
    bool DoubleClick(CTrackView& view, unsigned flags) override;
    void Cancel(CTrackView& view) override;
};
