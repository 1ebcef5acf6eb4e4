// Point entry ("Select tracks"): each click enters a corner of an area inside the planning
// square, the rubber line runs from the last corner to the pointer, Delete takes the last corner
// back, and a double click marks the pieces whose reference points lie inside the area.

#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <span>

void PointEntryOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    CTrackDoc& doc = Doc(view);
    const LogicalPoint logical = LogicalAt(view, point);
    if (!view.IsInPlanArea(logical.x, logical.y)) {
        doc.Beep();
        return;
    }
    if (m_count >= kMaxPoints)
        return;
    if (doc.GetCurrentPos() != nullptr || doc.HasCurrentEnd()) {
        doc.SetCurrentPos(nullptr);
        doc.UpdateAllViews(1);
    }
    // The handles that a redraw before the first point may have collected are gone with the
    // current element.
    HandleCount(view) = 0;
    m_plan[static_cast<size_t>(m_count)] = PlanAt(view, point);
    ++m_count;
    MouseFeedback& f = Feedback(view);
    f.entered.assign(m_plan.begin(), m_plan.begin() + m_count);
    f.rubber = false;
    Repaint(view);
}

void PointEntryOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    SetCursor(view, Qt::CrossCursor);
    if (m_count == 0) {
        view.AutoScroll(point);
        view.RequestCrosshair(point);
        return;
    }
    view.AutoScroll(point);
    MouseFeedback& f = Feedback(view);
    f.rubber = true;
    f.rubberFrom = m_plan[static_cast<size_t>(m_count - 1)];
    f.rubberTo = PlanAt(view, point);
    f.rubberStyle = 0;
    f.rubberArc = 0.0f;
    // Only drawn items measure their segment; the area selection has no measure.
    ShowStatus(view, "");
    Repaint(view);
    view.RequestCrosshair(point);
}

bool PointEntryOperation::DoubleClick(CTrackView& view, unsigned flags) {
    // The entered points form a lasso: what lies inside is marked.
    CTrackDoc& doc = Doc(view);
    ReleaseCapture(view);
    if (m_count > 2) {
        if (doc.MarkedCount() > 0)
            doc.ClearMarks();
        doc.MarkInArea(std::span<const PlanPointF>(m_plan.data(), static_cast<size_t>(m_count)),
                       (flags & (CTrackView::kMouseCtrl | CTrackView::kMouseShift)) != 0);
        ShowMarkedLength(view);
        doc.UpdateAllViews(0);
    } else {
        ShowStatus(view, "");
    }
    MouseFeedback& f = Feedback(view);
    f.rubber = false;
    f.entered.clear();
    UnsetCursor(view);
    Repaint(view);
    return true;
}

bool PointEntryOperation::KeyFirst(const QKeyEvent& event) const {
    return event.key() == Qt::Key_Delete && m_count > 1;
}

bool PointEntryOperation::Key(CTrackView& view, const QKeyEvent& event) {
    if (event.key() != Qt::Key_Delete || m_count <= 1)
        return false;
    // The rubber line now starts at the point before.
    --m_count;
    Feedback(view).entered.assign(m_plan.begin(), m_plan.begin() + m_count);
    const QPoint cursor = view.viewport()->mapFromGlobal(QCursor::pos());
    view.OnMouseMove(0, {cursor.x(), cursor.y()});
    Repaint(view);
    return true;
}

void PointEntryOperation::Cancel(CTrackView& view) {
    view.DrawInfoBox("", 0, 0, 0, 0);
}
