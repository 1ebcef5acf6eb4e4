// Create complex slope: the path of the grade is entered point by point; each point snaps onto
// the end of a marked piece near it, so that the document finds the heights to start and end
// with there. The double click ends the path and hands it to the document.

#include "platform/base/string_table.h"
#include "track/document/parallel_track.h"
#include "track/document/track_doc.h"
#include "track/library/string_ids.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <cmath>

PlanPointF ComplexSlopeOperation::Snapped(CTrackView& view, DevicePoint point) {
    const PlanPointF plan = PlanAt(view, point);
    if (const CVerbindPos* end = Doc(view).HitTestMarkedEnd(plan.x, plan.y))
        return {end->m_x, end->m_y};
    return plan;
}

void ComplexSlopeOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    if (!PointMayBeEntered(view, point, static_cast<int>(m_points.size())))
        return;
    const PlanPointF at = Snapped(view, point);
    ShowStatus(view, platform::LoadString(IDS_SLOPE_NEXT_POINT));
    // A point on the one before (the second click of the double click) adds no segment.
    if (!m_points.empty() && std::hypot(at.x - m_points.back().x, at.y - m_points.back().y) < 0.1f)
        return;
    m_points.push_back(at);
    MouseFeedback& f = Feedback(view);
    f.entered = m_points;
    f.rubber = false;
    Repaint(view);
}

void ComplexSlopeOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    SetCursor(view, Qt::CrossCursor);
    view.AutoScroll(point);
    if (!m_points.empty()) {
        MouseFeedback& f = Feedback(view);
        f.rubber = true;
        f.rubberFrom = m_points.back();
        f.rubberTo = Snapped(view, point);
        f.rubberStyle = 0;
        f.rubberArc = 0.0f;
        Repaint(view);
    }
    view.RequestCrosshair(point);
}

bool ComplexSlopeOperation::DoubleClick(CTrackView& view, unsigned) {
    CTrackDoc& doc = Doc(view);
    std::vector<PlanPointF> path = std::move(m_points);
    m_points.clear();
    ReleaseCapture(view);
    MouseFeedback& f = Feedback(view);
    f.rubber = false;
    f.entered.clear();
    UnsetCursor(view);
    // The smoothed path stays in sight while the heights are asked for.
    std::vector<PlanPointF> smoothed = path;
    SmoothPath(smoothed);
    view.ShowPlanPolyline(std::move(smoothed));
    doc.ApplyComplexSlope(std::move(path));
    view.ShowPlanPolyline({});
    ShowStatus(view, "");
    Repaint(view);
    return true;
}
