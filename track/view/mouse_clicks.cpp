// The commands that arm the click operations (automatic connection, docking, area selection,
// placements by one or two clicks), the actions of the right and middle buttons, and the view
// services the operations share (snapping, placing a dialog beside the plan, the rubber segment
// and polylines drawn as overlays).

#include "platform/base/c_number.h"
#include "platform/base/ini_file.h"
#include "platform/base/string_table.h"
#include "platform/gdi/device.h"
#include "platform/gdi/null_device.h"
#include "platform/ui/command_target.h"
#include "track/dialogs/auto_connect_dlg.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit_mouse.h"
#include "track/document/plan_edit_support.h"
#include "track/document/shape_runner.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/auto_connect.h"
#include "track/library/command_ids.h"
#include "track/library/draw_mode.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/interpreter_state.h"
#include "track/library/placed_element.h"
#include "track/library/smooth_curve.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/operations.h"
#include "track/view/properties_command.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace {

int RoundToInt(float v) {
    return ViewMapping::RoundToInt(v);
}

// Points along the arc from `from` to `to` whose tangent turns by -arc degrees on the way.
std::vector<PlanPointF> ArcPoints(PlanPointF from, PlanPointF to, float arcDegrees) {
    // The radius follows from the chord: half of it over the sine of half the arc. A chord of 300
    // at 90 degrees gives 212. The arc must not be zero, as the sine would be the divisor, so
    // DrawClickFeedback tests for that first.
    const float chord = std::hypot(to.x - from.x, to.y - from.y);
    const float arc = arcDegrees * kDegToRad;
    const float radius = chord / 2.0f / std::sin(std::fabs(arc) / 2.0f);
    // One step per three degrees and two more, within 2 to 120, so 90 degrees takes 32 steps and
    // even a tiny arc has a vertex between its ends.
    const int steps = std::clamp(static_cast<int>(std::fabs(arcDegrees) / 3.0f) + 2, 2, 120);
    const float turn = -arc / static_cast<float>(steps);
    // The chord of a single step, so that the vertices lie on the circle itself.
    const float piece = 2.0f * radius * std::sin(std::fabs(turn) / 2.0f);
    // The chord runs in the mean direction of the arc, so the starting tangent is half the arc
    // ahead of it: 45 degrees for a level chord and an arc of 90.
    float a = std::atan2(to.y - from.y, to.x - from.x) + arc / 2.0f;
    std::vector<PlanPointF> points{from};
    PlanPointF p = from;
    for (int i = 0; i < steps; ++i) {
        // Each piece points midway between the tangents at its two ends, hence half the turn
        // before the step and half after it.
        a += turn / 2.0f;
        p = {p.x + piece * std::cos(a), p.y + piece * std::sin(a)};
        a += turn / 2.0f;
        points.push_back(p);
    }
    // The summed steps carry rounding errors; the last vertex is set to the exact end.
    points.back() = to;
    return points;
}

} // namespace

// ---- view services --------------------------------------------------------------------------------

PlanPointF CTrackView::SnapPoint(float x, float y, int mode, bool ctrlHeld) const {
    if (ctrlHeld)
        return {x, y};
    // Mode 2 takes the point onto the framework edge, mode 1 onto its nearer corner. When no edge
    // is in reach, both fall through to the general snapping below, as mode 0 does.
    if ((mode == 1 || mode == 2) && m_pDoc != nullptr) {
        float sx = x, sy = y;
        if (m_pDoc->SnapToFrameworkEdge(&sx, &sy, mode == 2 ? 1 : 0))
            return {sx, sy};
    }
    return SnapPoint(x, y, false);
}

// The point is both input and output: logical units are plan units times zoom, so it is divided,
// snapped and scaled back. The result is the snapped plan point before that last rounding, which
// callers should prefer for plan data.
PlanPointF CTrackView::SnapDevicePoint(LogicalPoint& point, int mode, bool ctrlHeld) const {
    const float zoom = GetZoom();
    const PlanPointF snapped =
        SnapPoint(static_cast<float>(point.x) / zoom, static_cast<float>(point.y) / zoom, mode, ctrlHeld);
    point = {RoundToInt(snapped.x * zoom), RoundToInt(snapped.y * zoom)};
    return snapped;
}

// Puts the dialog on the side with more room, the right one on a tie, and centres it on the
// target's height. A target 50 wide at x = 100 has its inclusive right edge at 149, so the dialog
// starts at 155.
QRect CTrackView::PlaceBeside(const QRect& dialog, const QRect& target, const QRect& window) {
    QRect r = dialog;
    const int roomLeft = target.left() - window.left();
    const int roomRight = window.right() - target.right();
    // Five clear pixels between the rectangle and the dialog.
    if (roomLeft > roomRight)
        r.moveRight(target.left() - 6);
    else
        r.moveLeft(target.right() + 6);
    r.moveTop(target.top() + target.height() / 2 - r.height() / 2);
    // The order of the four corrections matters: bottom before top and right before left, so a
    // dialog larger than the window keeps its top left corner in view.
    if (r.bottom() > window.bottom())
        r.moveBottom(window.bottom());
    if (r.top() < window.top())
        r.moveTop(window.top());
    if (r.right() > window.right())
        r.moveRight(window.right());
    if (r.left() < window.left())
        r.moveLeft(window.left());
    return r;
}

void CTrackView::PlaceDialogBeside(QWidget& dialog, float left, float top, float right, float bottom) const {
    const DevicePoint p1 = m_map.PlanToDevice(left, top);
    const DevicePoint p2 = m_map.PlanToDevice(right, bottom);
    // The two plan corners may come out in either order on the device, for instance where y points
    // the other way, and PlaceBeside needs a proper rectangle.
    QRect target = QRect(QPoint(p1.x, p1.y), QPoint(p2.x, p2.y)).normalized();
    // Dialogs are positioned in screen coordinates, so the target must be in them too, like the
    // window frame.
    target.moveTopLeft(viewport()->mapToGlobal(target.topLeft()));
    const QWidget* main = window();
    const QRect frame = main != nullptr ? main->frameGeometry() : target;
    // The placement depends on the dialog's size, which must therefore be settled before its frame
    // is read.
    dialog.adjustSize();
    const QRect placed = PlaceBeside(dialog.frameGeometry(), target, frame);
    dialog.move(placed.topLeft());
}

void CTrackView::DrawPlanPolyline(platform::Device& dc, std::span<const PlanPointF> points) const {
    if (points.size() < 2)
        return;
    const float zoom = GetZoom();
    std::vector<platform::Point> logical;
    logical.reserve(points.size());
    for (const PlanPointF& p : points)
        logical.push_back({RoundToInt(p.x * zoom), RoundToInt(p.y * zoom)});
    dc.Polyline(logical);
}

// Replaces the previous polyline; an empty list removes it. Drawing waits for the repaint, in
// DrawClickFeedback.
void CTrackView::ShowPlanPolyline(std::vector<PlanPointF> points) {
    m_feedback.planPolyline = std::move(points);
    viewport()->update();
}

void CTrackView::ShowStatusText(const std::string& text) {
    ShowStatus(text);
}

void CTrackView::RequestCrosshair(DevicePoint point) {
    if (m_mouseSettings.crosshair)
        DrawCrosshair(&point);
}

std::string CTrackView::SegmentMeasure(PlanPointF from, PlanPointF to, int style, float arcAngle) {
    // Absolute differences, so the measure is the same from either end and the angle below stays
    // within 0 to 90 degrees.
    const float ux = std::fabs(to.x - from.x), uy = std::fabs(to.y - from.y);
    const int dx = RoundToInt(ux), dy = RoundToInt(uy);
    const double length = std::hypot(static_cast<double>(ux), static_cast<double>(uy));
    // An arc needs a non-zero angle. A chord of 200 at -60 degrees gives a radius of 200, and the
    // angle is shown with its sign reversed, as 60.
    if (style == 2) {
        const double radius = length / 2.0 / std::sin(std::fabs(arcAngle) * kDegToRad / 2.0);
        return platform::FormatC("r=%.0fmm, %.0f\xB0 (dx=%i, dy=%i)", radius, -arcAngle, dx, dy);
    }
    // The segment is the diameter of a circle, as DrawClickFeedback draws it.
    if (style == 1)
        return platform::FormatC("r=%.0fmm", length / 2.0);
    // The direction against the y axis: 0 for an upright segment, 90 for a level one.
    const double angle = std::atan2(static_cast<double>(ux), static_cast<double>(uy)) * kRadToDeg;
    return platform::FormatC(platform::LoadString(IDS_SEGMENT_LENGTH), length, dx, dy, angle);
}

namespace {
// The view that hid the symbol bar for its operation, or none.
CTrackView* g_symbolBarHiddenBy = nullptr;
} // namespace

void CTrackView::ArmFromCommand() {
    // The sink only toggles the bar, so it may run once per hiding, whichever view arms. The
    // variable shared by all views remembers who has to undo it.
    if (g_symbolBarHiddenBy == nullptr && m_symbolBarSink) {
        m_symbolBarSink();
        g_symbolBarHiddenBy = this;
    }
    Capture();
}

void CTrackView::ShowSymbolBarAgain() {
    if (g_symbolBarHiddenBy != this)
        return;
    // Cleared before the sink runs, so a call that comes back here finds nothing left to show.
    g_symbolBarHiddenBy = nullptr;
    if (m_symbolBarSink)
        m_symbolBarSink();
}

// ---- commands ----------------------------------------------------------------------------------------

bool CTrackView::CurrentEndIsFree() const {
    return m_pDoc->HasCurrentEnd() && m_pDoc->IsEndFree(m_pDoc->GetCurrentEnd());
}

void CTrackView::ArmAtFreeEnd(std::unique_ptr<MouseOperation> operation) {
    // Tested before BeginNewOperation, so a refused command leaves a running operation alone.
    if (!CurrentEndIsFree())
        return m_pDoc->Beep();
    BeginNewOperation();
    Arm(std::move(operation), true);
}

void CTrackView::RegisterClickCommands() {
    // Without a document no handler is registered, which lets the handlers below use m_pDoc
    // unchecked.
    if (m_pDoc == nullptr)
        return;
    m_commands.On(ID_EDIT_AUTO_CONNECT, [this] { ArmAtFreeEnd(std::make_unique<AutoConnectOperation>()); });
    m_commands.OnUpdate(ID_EDIT_AUTO_CONNECT,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->CanConnectAutomatically()); });
    m_commands.On(ID_EDIT_DOCK_SYMBOL, [this] {
        // With false the call only tests whether docking is possible; the update handler below
        // asks the same question. The docking itself waits for the click on a target.
        if (!m_pDoc->DockMarkedSymbols(false))
            return m_pDoc->Beep();
        BeginNewOperation();
        Arm(std::make_unique<DockOperation>(), true);
    });
    m_commands.OnUpdate(ID_EDIT_DOCK_SYMBOL, [this](platform::CommandUi& ui) {
        ui.Enable(m_pDoc->HasSelection() && m_pDoc->DockMarkedSymbols(false));
    });
    m_commands.On(ID_EDIT_SELECT_TRACKS, [this] {
        BeginNewOperation();
        m_pointCount = 0; // no handles while the points are entered
        Arm(std::make_unique<PointEntryOperation>(), true);
        ShowStatus(platform::LoadString(IDS_SELECT_AREA));
    });
    m_commands.OnUpdate(ID_EDIT_SELECT_TRACKS,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->GetElementCount() > 0); });
}

// A running operation is ended first, as Escape would do it; a chained placement thus records its
// single undo step before the new one is armed.
void CTrackView::ArmTwoClickPlacement(TwoClickPlacement placement) {
    BeginNewOperation();
    Arm(std::make_unique<TwoClickOperation>(std::move(placement)), true);
}

void CTrackView::ArmSingleClickPlacement(SingleClickPlacement placement) {
    BeginNewOperation();
    Arm(std::make_unique<SingleClickOperation>(std::move(placement)), true);
}

void CTrackView::SetArcAngle(float degrees) {
    PendingOperation& pending = ThePendingOperation();
    // The pending operation is shared by all views. The angle is dropped unless a two-click
    // placement is pending and this view armed it.
    if (TwoClickOperation* placement = pending.As<TwoClickOperation>(); placement && pending.IsArmedBy(this))
        placement->SetArcAngle(degrees);
}

// ---- right and middle buttons ------------------------------------------------------------------------

void CTrackView::OnMButtonDown(unsigned, DevicePoint point) {
    // Ignored while any view has an operation pending, so that an undo or a deletion cannot change
    // the plan in the middle of it.
    if (!HoldsCapture() && ThePendingOperation().owner == nullptr)
        ButtonAction(point);
}

void CTrackView::ButtonAction(DevicePoint point) {
    if (m_pDoc == nullptr)
        return;
    CTrackDoc& doc = *m_pDoc;
    // Read anew at each press, so changed settings apply at once.
    if (m_mouseSource)
        m_mouseSettings = m_mouseSource();
    // Taken before the switch because zooming in changes the mapping: afterwards the same pixel
    // would stand for another plan point, and action 3 would centre on the wrong spot.
    const PlanPointF plan = ClientToPlan(point.x, point.y);
    switch (m_mouseSettings.buttonAction) {
    case 0:
        if (doc.GetRotatableElement() != nullptr && doc.RotateCurrentElement())
            doc.UpdateAllViews(0);
        break;
    case 1:
        if (doc.CanDelete() && doc.DeleteSelected(true))
            doc.UpdateAllViews(0);
        break;
    case 2:
        CenterOn(plan.x, plan.y, true);
        break;
    case 3:
        OnZoomIn();
        CenterOn(plan.x, plan.y, true);
        break;
    case 4:
        if (m_contextMenuSink)
            m_contextMenuSink(QPoint(point.x, point.y));
        break;
    case 5:
        if (doc.CanUndo()) {
            doc.Undo();
            doc.UpdateAllViews(0);
        }
        break;
    case 6:
        if (doc.HasCurrentEnd()) {
            doc.ToggleConnectionAtCurrentEnd();
            doc.UpdateAllViews(0);
        }
        break;
    case 7:
        RunPropertiesCommand(*this);
        break;
    default:
        break;
    }
}

// ---- feedback --------------------------------------------------------------------------------------

void CTrackView::DrawClickFeedback(platform::Device& dc) {
    const MouseFeedback& f = m_feedback;
    if (!f.rubber && !f.marker && f.entered.size() < 2 && f.planPolyline.size() < 2)
        return;
    const float zoom = GetZoom();
    // Inverting the pixels shows the lines on any background, whatever the pen's colour. Where two
    // lines cross, the pixel turns back.
    const int old = dc.SetROP2(platform::R2_NOT);
    const platform::PenGuard pen(dc, platform::Pen::Solid(0, platform::Rgb(0, 0, 0)));
    // Without a brush the circle below leaves its inside untouched instead of inverting it.
    const platform::Brush brush = dc.SelectBrush(platform::Brush::NullBrush());
    DrawPlanPolyline(dc, f.entered);
    DrawPlanPolyline(dc, f.planPolyline);
    if (f.marker) {
        const int x = RoundToInt(f.markerAt.x * zoom), y = RoundToInt(f.markerAt.y * zoom);
        // A line leaves out its end point, so this sets a single pixel.
        dc.MoveTo(x, y);
        dc.LineTo(x + 1, y);
    }
    if (f.rubber) {
        if (f.rubberStyle == 1) {
            const float cx = (f.rubberFrom.x + f.rubberTo.x) / 2.0f,
                        cy = (f.rubberFrom.y + f.rubberTo.y) / 2.0f;
            const float r = std::hypot(f.rubberTo.x - f.rubberFrom.x, f.rubberTo.y - f.rubberFrom.y) / 2.0f;
            // The plan's y axis points up, so the top of the box is cy + r.
            dc.Ellipse({RoundToInt((cx - r) * zoom), RoundToInt((cy + r) * zoom), RoundToInt((cx + r) * zoom),
                        RoundToInt((cy - r) * zoom)});
        } else if (f.rubberStyle == 2 && f.rubberArc != 0.0f) {
            // A zero angle goes to the straight line instead, since ArcPoints has no radius for
            // it.
            DrawPlanPolyline(dc, ArcPoints(f.rubberFrom, f.rubberTo, f.rubberArc));
        } else {
            const PlanPointF line[] = {f.rubberFrom, f.rubberTo};
            DrawPlanPolyline(dc, line);
        }
    }
    // The device goes back as it came; the pen guard restores the pen at the end of the scope.
    dc.SelectBrush(brush);
    dc.SetROP2(old);
}
