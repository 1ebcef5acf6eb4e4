// Transfer properties: each element clicked takes the layer (and, outside the electric test,
// colour and label size) of the current element, one step each; a click beside an element beeps
// and the operation stays armed.

#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

namespace {

// The element whose reference point lies under the plan point, inside the planning square, other
// than the current one.
CGleis* TargetAt(CTrackView& view, CTrackDoc& doc, PlanPointF plan, int pickRadius) {
    const LogicalPoint logical{ViewMapping::RoundToInt(plan.x * view.GetZoom()),
                               ViewMapping::RoundToInt(plan.y * view.GetZoom())};
    if (!view.IsInPlanArea(logical.x, logical.y))
        return nullptr;
    const CVerbindPos* hit = view.PickNearerPolyline(plan, doc.HitTestEnd(plan.x, plan.y, false, pickRadius));
    if (hit == nullptr || hit->m_nEnd != 0 || hit->m_pElement == doc.GetCurrentPos())
        return nullptr;
    return hit->m_pElement;
}

} // namespace

void TransferPropertiesOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    CTrackDoc& doc = Doc(view);
    CGleis* source = doc.GetCurrentPos();
    CGleis* target = TargetAt(view, doc, PlanAt(view, point), PickRadius());
    if (source == nullptr || target == nullptr) {
        doc.Beep();
        return; // the operation stays armed
    }
    // Every change is its own step at once, so that none is left unrecorded when the operation
    // ends in a way that takes no step.
    doc.TransferPropertiesTo(*source, *target);
}

void TransferPropertiesOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    m_target = TargetAt(view, Doc(view), PlanAt(view, point), PickRadius());
    SetCursor(view, m_target ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}
