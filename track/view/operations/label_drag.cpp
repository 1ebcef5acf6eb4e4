// The additional-information label of the current element follows the mouse as a box; the
// release sets its distance and turn from its anchor, one step.

#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/geometry.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <cmath>

void LabelDragOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    SetCursor(view, Qt::SizeAllCursor);
    m_at = LogicalAt(view, point);
    MouseFeedback& f = Feedback(view);
    f.labelBox = true;
    f.labelAt = PlanAt(view, point);
    m_moved = true;
    Repaint(view);
}

void LabelDragOperation::Release(CTrackView& view, unsigned, DevicePoint) {
    ReleaseCapture(view);
    UnsetCursor(view);
    MouseFeedback& f = Feedback(view);
    CGleis* element = f.labelElement;
    f.labelBox = false;
    f.labelElement = nullptr;
    if (m_moved && element != nullptr) {
        const float zoom = view.GetZoom();
        const float dx = static_cast<float>(m_at.x) / zoom - f.labelAnchor.x;
        const float dy = static_cast<float>(m_at.y) / zoom - f.labelAnchor.y;
        Doc(view).PlaceLabel(*element, std::hypot(dx, dy), NormWinkel(std::atan2(dy, dx) - f.labelBaseAngle));
    }
    Repaint(view);
}
