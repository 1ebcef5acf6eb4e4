// A press on a ruler arms the new point 0/0: two axes follow the snapped pointer inside the
// window, and the release there moves the whole plan so that the point becomes 0/0. The plan
// stays where it was on the screen; a point that would push an end out of the planning square is
// refused.

#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

namespace {

bool InClient(CTrackView& view, DevicePoint point) {
    const ViewMapping& map = view.Mapping();
    return point.x >= 0 && point.y >= 0 && point.x < map.ClientWidthPx() && point.y < map.ClientHeightPx();
}

} // namespace

void NewOriginOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    if (!InClient(view, point)) {
        SetCursor(view, Qt::ForbiddenCursor);
        return;
    }
    SetCursor(view, Qt::CrossCursor);
    const PlanPointF plan = PlanAt(view, point);
    m_at = view.SnapPoint(plan.x, plan.y, false);
    MouseFeedback& f = Feedback(view);
    f.origin = true;
    f.originAt = m_at;
    ShowStatus(view, "Define point 0/0");
    Repaint(view);
}

void NewOriginOperation::Release(CTrackView& view, unsigned, DevicePoint point) {
    CTrackDoc& doc = Doc(view);
    MouseFeedback& f = Feedback(view);
    const bool chosen = InClient(view, point) && f.origin;
    const PlanPointF to = m_at;
    f.origin = false;
    ReleaseCapture(view);
    UnsetCursor(view);
    ShowStatus(view, "");
    if (!chosen || (to.x == 0.0f && to.y == 0.0f)) {
        Repaint(view);
        return; // nothing moved: no step, the plan stays unmodified
    }
    // The plan stays where it was on the screen: the scroll follows the shift.
    ViewMapping& map = Map(view);
    const DevicePoint oldOrigin = map.PlanToDevice(0.0f, 0.0f);
    const DevicePoint chosenPoint = map.PlanToDevice(to.x, to.y);
    const DevicePoint scroll = map.GetDeviceScrollPosition();
    if (doc.MoveOriginTo(to.x, to.y)) {
        map.ScrollToDevicePosition(
            {scroll.x + oldOrigin.x - chosenPoint.x, scroll.y + oldOrigin.y - chosenPoint.y});
        Scrolled(view);
    }
    Repaint(view);
}
