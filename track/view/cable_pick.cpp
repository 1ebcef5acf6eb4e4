#include "track/document/track_doc.h"
#include "track/view/track_view.h"

#include <cfloat>
#include <cmath>

CVerbindPos* CTrackView::PickNearerPolyline(PlanPointF plan, CVerbindPos* hit) const {
    if (m_pDoc == nullptr)
        return hit;
    // A cable is picked anywhere along its line, not only at its reference point.
    float best = hit != nullptr ? std::hypot(plan.x - hit->m_x, plan.y - hit->m_y) : FLT_MAX;
    CVerbindPos* polyline = hit;
    return m_pDoc->HitTestPolyline(plan.x, plan.y, &best, &polyline) ? polyline : hit;
}
