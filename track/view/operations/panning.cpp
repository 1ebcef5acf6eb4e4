// Panning: with Ctrl held at the click the plan follows the mouse; given up, the view goes back
// to where the pan began.

#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

void PanningOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    SetCursor(view, Qt::SizeAllCursor);
    Map(view).ScrollToDevicePosition({m_scroll.x + m_start.x - point.x, m_scroll.y + m_start.y - point.y});
    Scrolled(view);
    Repaint(view);
}

void PanningOperation::Release(CTrackView& view, unsigned, DevicePoint) {
    ReleaseCapture(view);
    UnsetCursor(view);
}

void PanningOperation::Cancel(CTrackView& view) {
    Map(view).ScrollToDevicePosition(m_scroll);
    Scrolled(view);
}
