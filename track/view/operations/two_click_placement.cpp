// A placement defined by two clicks: a marker follows the pointer until the first click fixes
// the first point, then a rubber segment (a line, or an arc with the arc angle) with its measure
// runs to the pointer until the second click places the piece. A chained placement starts the
// next piece where the last one ended and takes one step for all its pieces when it ends.

#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

float StepArcAngle(float angle, int delta) {
    float arc = angle - static_cast<float>(delta) / 120.0f;
    if (std::fabs(arc) < 0.1f)
        arc = 0.0f;
    return std::clamp(arc, -180.0f, 180.0f);
}

void TwoClickOperation::Move(CTrackView& view, unsigned flags, DevicePoint point) {
    m_lastFlags = flags;
    m_lastPoint = point;
    ViewMapping& map = Map(view);
    LogicalPoint logical = map.DeviceToLogical(point);
    const bool inside = map.IsInPlanArea(logical.x, logical.y);
    SetCursor(view, inside ? Qt::CrossCursor : Qt::ForbiddenCursor);
    if (m_step == 2) {
        if (view.AutoScroll(point) != DevicePoint{})
            logical = map.DeviceToLogical(point);
    }
    const float zoom = view.GetZoom();
    PlanPointF plan{static_cast<float>(logical.x) / zoom, static_cast<float>(logical.y) / zoom};
    if (m_step == 2 && (flags & CTrackView::kMouseShift)) {
        // Axis-parallel to the first point.
        if (std::fabs(plan.x - m_first.x) >= std::fabs(plan.y - m_first.y))
            plan.y = m_first.y;
        else
            plan.x = m_first.x;
    }
    if (m_placement.snapMode >= 0)
        plan = view.SnapPoint(plan.x, plan.y, m_placement.snapMode, (flags & CTrackView::kMouseCtrl) != 0);
    m_pointer = plan;
    m_pointerPx = map.PlanToDevice(plan.x, plan.y);
    MouseFeedback& f = Feedback(view);
    if (m_step < 2) {
        m_step = 1;
        f.marker = true;
        f.markerAt = plan;
        Repaint(view);
        view.RequestCrosshair(m_pointerPx);
        return;
    }
    f.marker = false;
    ShowSegment(view, plan);
    const std::string measure = CTrackView::SegmentMeasure(m_first, plan, m_segmentStyle, m_arcAngle);
    ShowStatus(view, measure);
    if (m_placement.showMeasure) {
        const DevicePoint at = map.PlanToDevice(plan.x, plan.y);
        view.DrawInfoBox(measure, at.x + 16, at.y + 16, 0, 0);
    }
    Repaint(view);
    view.RequestCrosshair(m_pointerPx);
}

// The rubber segment from the first point to the pointer: an arc while the arc angle is set.
void TwoClickOperation::ShowSegment(CTrackView& view, PlanPointF to) {
    m_segmentStyle = m_arcAngle != 0.0f ? 2 : 0;
    MouseFeedback& f = Feedback(view);
    f.rubber = true;
    f.rubberFrom = m_first;
    f.rubberTo = to;
    f.rubberStyle = m_segmentStyle;
    f.rubberArc = m_arcAngle;
}

void TwoClickOperation::Press(CTrackView& view, unsigned flags, DevicePoint point) {
    CTrackDoc& doc = Doc(view);
    m_lastFlags = flags;
    m_lastPoint = point;
    // Until a move snaps it, the pointer is where the button went down.
    m_pointerPx = point;
    if (m_step < 2) {
        const LogicalPoint logical = LogicalAt(view, point);
        if (!view.IsInPlanArea(logical.x, logical.y)) {
            doc.Beep();
            return;
        }
        if (m_step == 0)
            Move(view, flags, point); // a click before any move: the point is taken as a move would
        m_anchor = m_pointerPx;
        m_first = m_pointer;
        m_arcAngle = 0.0f;
        m_step = 2;
        Feedback(view).marker = false;
        Repaint(view);
        return;
    }
    Move(view, flags, point); // the second point as the pointer shows it
    view.DrawInfoBox("", 0, 0, 0, 0);
    Feedback(view).rubber = false;
    if (m_pointerPx == m_anchor) {
        Finish(view);
        return;
    }
    const float dx = m_pointer.x - m_first.x;
    const float dy = m_pointer.y - m_first.y;
    // A chained placement takes its step after its last piece (Finish).
    const bool placed =
        doc.PlacePieceByMouse(m_placement.chained ? UndoAction::None : m_placement.undoCode, [&] {
            return m_placement.place && m_placement.place(m_first, dx, dy, m_arcAngle);
        });
    if (placed)
        ++m_partsPlaced;
    if (m_placement.chained) {
        // The next piece starts where this one ended.
        m_anchor = m_pointerPx;
        m_first = m_pointer;
        m_arcAngle = 0.0f;
        return;
    }
    Finish(view);
}

void TwoClickOperation::Finish(CTrackView& view) {
    MouseFeedback& f = Feedback(view);
    f.rubber = false;
    f.marker = false;
    ReleaseCapture(view);
    UnsetCursor(view);
    if (m_placement.chained && m_partsPlaced > 0 && m_placement.undoCode != UndoAction::None)
        Doc(view).FinishPlacement(m_placement.undoCode);
    m_partsPlaced = 0;
    ShowStatus(view, "");
    Repaint(view);
}

void TwoClickOperation::Cancel(CTrackView& view) {
    // Only a chained placement has placed pieces while it runs: they are its step.
    if (m_partsPlaced > 0 && m_placement.undoCode != UndoAction::None)
        Doc(view).FinishPlacement(m_placement.undoCode);
    m_partsPlaced = 0;
    view.DrawInfoBox("", 0, 0, 0, 0);
}

bool TwoClickOperation::WheelTurned(CTrackView& view, int delta) {
    // Before the first point the wheel scrolls.
    if (!m_placement.arcByWheel || m_step < 2)
        return false;
    m_arcAngle = StepArcAngle(m_arcAngle, delta);
    Move(view, m_lastFlags, m_lastPoint);
    return true;
}

bool TwoClickOperation::Key(CTrackView& view, const QKeyEvent& event) {
    // With the first point fixed, Up and Down are wheel notches, Page Up and Down ten of them.
    if (m_step <= 1)
        return false;
    int delta = 0;
    bool middle = false;
    switch (event.key()) {
    case Qt::Key_Up:
        delta = 120;
        break;
    case Qt::Key_PageUp:
        delta = 120, middle = true;
        break;
    case Qt::Key_Down:
        delta = -120;
        break;
    case Qt::Key_PageDown:
        delta = -120, middle = true;
        break;
    default:
        return false;
    }
    const QPointF at = view.viewport()->mapFromGlobal(QCursor::pos());
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      middle ? Qt::MiddleButton : Qt::NoButton, event.modifiers(), Qt::NoScrollPhase, false);
    Wheel(view, wheel);
    return true;
}
