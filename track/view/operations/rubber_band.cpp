// The rubber band: a rectangle dragged over empty space marks the elements whose reference points
// lie inside it (with Shift only turnouts and crossings); a band shorter than 60 mm is a click on
// empty space, which deselects.

#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <algorithm>
#include <cmath>

namespace {

// A band shorter than this (plan mm) is a click on empty space.
constexpr float kBandMinimum = 60.0f;

} // namespace

void RubberBandOperation::Move(CTrackView& view, unsigned flags, DevicePoint point) {
    if (flags & CTrackView::kMouseLeft)
        view.AutoScroll(point);
    const LogicalPoint logical = LogicalAt(view, point);
    const float zoom = view.GetZoom();
    const float distance =
        std::hypot(static_cast<float>(logical.x - m_start.x), static_cast<float>(logical.y - m_start.y)) /
        zoom;
    m_wide = distance > kBandMinimum;
    if (flags & CTrackView::kMouseLeft) {
        MouseFeedback& f = Feedback(view);
        f.band = true;
        f.bandFrom = m_start;
        f.bandTo = m_wide ? logical : f.bandFrom;
        Repaint(view);
    }
}

void RubberBandOperation::Release(CTrackView& view, unsigned flags, DevicePoint) {
    CTrackDoc& doc = Doc(view);
    MouseFeedback& f = Feedback(view);
    f.band = false;
    ReleaseCapture(view);
    if (!m_wide) {
        // A click on empty space deselects.
        doc.SetCurrentPos(nullptr);
        doc.SetCurrentEnd(nullptr);
        doc.UpdateAllViews(1);
        return;
    }
    const float zoom = view.GetZoom();
    const float x0 = static_cast<float>(std::min(f.bandFrom.x, f.bandTo.x)) / zoom;
    const float x1 = static_cast<float>(std::max(f.bandFrom.x, f.bandTo.x)) / zoom;
    const float y0 = static_cast<float>(std::min(f.bandFrom.y, f.bandTo.y)) / zoom;
    const float y1 = static_cast<float>(std::max(f.bandFrom.y, f.bandTo.y)) / zoom;
    doc.MarkInRectangle(x0, y0, x1, y1, (flags & CTrackView::kMouseShift) != 0);
    doc.UpdateAllViews(0);
}
