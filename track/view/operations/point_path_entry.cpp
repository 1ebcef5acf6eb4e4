#include "track/view/operations/point_path_entry.h"

#include "track/view/track_view.h"

#include <QCursor>
#include <QKeyEvent>

bool PointPathOperation::PointMayBeEntered(CTrackView& view, DevicePoint point, int count) {
    CTrackDoc& doc = Doc(view);
    const LogicalPoint logical = LogicalAt(view, point);
    if (!view.IsInPlanArea(logical.x, logical.y)) {
        doc.Beep();
        return false;
    }
    if (count >= kMaxPoints)
        return false;
    if (doc.GetCurrentPos() != nullptr || doc.HasCurrentEnd()) {
        doc.SetCurrentPos(nullptr);
        doc.UpdateAllViews(1);
    }
    // The handles that a redraw before the first point may have collected are gone with the
    // current element.
    HandleCount(view) = 0;
    return true;
}

bool PointPathOperation::KeyFirst(const QKeyEvent& event) const {
    return event.key() == Qt::Key_Delete && m_points.size() > 1;
}

bool PointPathOperation::Key(CTrackView& view, const QKeyEvent& event) {
    if (event.key() != Qt::Key_Delete || m_points.size() <= 1)
        return false;
    // The rubber line now starts at the point before.
    m_points.pop_back();
    Feedback(view).entered = m_points;
    const QPoint cursor = view.viewport()->mapFromGlobal(QCursor::pos());
    view.OnMouseMove(0, {cursor.x(), cursor.y()});
    Repaint(view);
    return true;
}
