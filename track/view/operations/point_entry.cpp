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
    if (!PointMayBeEntered(view, point, Count()))
        return;
    AddPoint(view, PlanAt(view, point));
}

void PointEntryOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    SetCursor(view, Qt::CrossCursor);
    if (m_points.empty()) {
        view.AutoScroll(point);
        view.RequestCrosshair(point);
        return;
    }
    view.AutoScroll(point);
    // Only drawn items measure their segment; the area selection has no measure.
    ShowRubber(view, PlanAt(view, point), 0, 0.0f, false, point);
    view.RequestCrosshair(point);
}

bool PointEntryOperation::DoubleClick(CTrackView& view, unsigned flags) {
    // The entered points form a lasso: what lies inside is marked.
    CTrackDoc& doc = Doc(view);
    ReleaseCapture(view);
    if (m_points.size() > 2) {
        if (doc.MarkedCount() > 0)
            doc.ClearMarks();
        // Shift, as the prompt says, marks only pieces with states.
        doc.MarkInArea(std::span<const PlanPointF>(m_points), (flags & CTrackView::kMouseShift) != 0);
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

void PointEntryOperation::Cancel(CTrackView& view) {
    view.DrawInfoBox("", 0, 0, 0, 0);
}
