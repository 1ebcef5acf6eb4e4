// A placement defined by one click inside the planning square; a click outside it beeps and the
// placement waits for another.

#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

void SingleClickOperation::Press(CTrackView& view, unsigned flags, DevicePoint point) {
    CTrackDoc& doc = Doc(view);
    const LogicalPoint logical = LogicalAt(view, point);
    if (!view.IsInPlanArea(logical.x, logical.y)) {
        doc.Beep();
        return;
    }
    const PlanPointF plan = PlanAt(view, point);
    const PlanPointF at =
        m_placement.snap ? view.SnapPoint(plan.x, plan.y, 0, (flags & CTrackView::kMouseCtrl) != 0) : plan;
    const SingleClickPlacement placement = m_placement;
    ReleaseCapture(view);
    UnsetCursor(view);
    doc.PlacePieceByMouse(placement.undoCode, [&] { return placement.place(at); });
}

void SingleClickOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    const LogicalPoint logical = LogicalAt(view, point);
    SetCursor(view, view.IsInPlanArea(logical.x, logical.y) ? Qt::CrossCursor : Qt::ForbiddenCursor);
    view.RequestCrosshair(point);
}
