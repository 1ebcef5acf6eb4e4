// Connection with a fixed radius: a click on a free end of another element joins it to the
// current end by flex track as the radius dialog plans it.

#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

void FixedRadiusOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    CTrackDoc& doc = Doc(view);
    const PlanPointF plan = PlanAt(view, point);
    ReleaseCapture(view);
    UnsetCursor(view);
    const CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, false, PickRadius());
    if (hit == nullptr || !doc.HasCurrentEnd()) {
        doc.Beep();
        return;
    }
    const CVerbindPos a = *doc.GetCurrentEnd();
    const CVerbindPos b = *hit;
    if (b.m_pElement == a.m_pElement || b.m_nEnd < 1 || !doc.IsEndFree(&b)) {
        doc.Beep();
        return;
    }
    doc.ConnectWithRadius(a, b);
    doc.UpdateAllViews(0);
}

void FixedRadiusOperation::Move(CTrackView& view, unsigned, DevicePoint) {
    SetCursor(view, Qt::CrossCursor);
}
