/*
 * Keeps the growing list of path points in step with what the view draws. m_points holds the path
 * itself; each change to it is copied into the view's mouse feedback, and a repaint shows it.
 * Derived operations ask PointMayBeEntered before AddPoint, and call ShowRubber only once a point
 * exists.
 */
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
    // The limit is tested before the deselection below, so a click refused here leaves the current
    // element selected.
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

void PointPathOperation::AddPoint(CTrackView& view, PlanPointF at) {
    m_points.push_back(at);
    MouseFeedback& f = Feedback(view);
    f.entered = m_points;
    f.rubber = false;
    Repaint(view);
}

void PointPathOperation::ShowRubber(CTrackView& view, PlanPointF to, int style, float arc, bool measured,
                                    DevicePoint box) {
    MouseFeedback& f = Feedback(view);
    f.rubber = true;
    f.rubberFrom = m_points.back();
    f.rubberTo = to;
    f.rubberStyle = style;
    f.rubberArc = arc;
    if (measured) {
        const std::string measure = CTrackView::SegmentMeasure(m_points.back(), to, style, arc);
        ShowStatus(view, measure);
        view.DrawInfoBox(measure, box.x + 16, box.y + 16, 0, 0);
    } else {
        ShowStatus(view, "");
    }
    Repaint(view);
}

// m_points is left as it is and nothing is repainted; both are up to the caller.
void PointPathOperation::ClearEntry(CTrackView& view) {
    MouseFeedback& f = Feedback(view);
    f.rubber = false;
    f.entered.clear();
    view.DrawInfoBox("", 0, 0, 0, 0);
    ShowStatus(view, "");
}

// The first point cannot be taken back, so m_points.back() stays valid for the rubber segment.
bool PointPathOperation::KeyFirst(const QKeyEvent& event) const {
    return event.key() == Qt::Key_Delete && m_points.size() > 1;
}

bool PointPathOperation::Key(CTrackView& view, const QKeyEvent& event) {
    if (event.key() != Qt::Key_Delete || m_points.size() <= 1)
        return false;
    // The rubber line now starts at the point before.
    m_points.pop_back();
    Feedback(view).entered = m_points;
    // A mouse move at the pointer's present place renews the rubber segment, which still starts at
    // the removed point.
    const QPoint cursor = view.viewport()->mapFromGlobal(QCursor::pos());
    view.OnMouseMove(0, {cursor.x(), cursor.y()});
    Repaint(view);
    return true;
}
