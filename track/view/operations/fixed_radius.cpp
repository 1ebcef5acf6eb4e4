// Connection with a fixed radius: a click on a free end of another element joins it to the
// current end by flex track as the radius dialog plans it.

#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

void FixedRadiusOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    const std::optional<EndPair> ends = PickOtherFreeEnd(view, point, false);
    if (!ends)
        return;
    CTrackDoc& doc = Doc(view);
    doc.ConnectWithRadius(ends->current, ends->picked);
    doc.UpdateAllViews(0);
}

void FixedRadiusOperation::Move(CTrackView& view, unsigned, DevicePoint) {
    SetCursor(view, Qt::CrossCursor);
}
