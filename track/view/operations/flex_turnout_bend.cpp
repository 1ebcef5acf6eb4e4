// Bend flex turnout: the wheel and the arrow keys bend the turnout step by step, the left
// button keeps the bend, a cancel takes it back.

#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QKeyEvent>

namespace {

// The wheel notches an arrow key stands for: up and right bend one way, down and left the other.
int NotchesOfKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Down:
    case Qt::Key_Left:
        return -1;
    default:
        return 0;
    }
}

} // namespace

void FlexTurnoutBendOperation::Press(CTrackView& view, unsigned, DevicePoint) {
    const CTrackDoc::FlexTurnoutBendStart start = m_start;
    CTrackDoc& doc = Doc(view);
    ReleaseCapture(view);
    ShowStatus(view, "");
    doc.FinishFlexTurnoutBend(start);
    doc.UpdateAllViews(0);
}

bool FlexTurnoutBendOperation::WheelTurned(CTrackView& view, int delta) {
    view.BendFlexTurnout(delta);
    return true;
}

bool FlexTurnoutBendOperation::Key(CTrackView& view, const QKeyEvent& event) {
    const int notches = NotchesOfKey(event.key());
    if (notches == 0)
        return false;
    view.BendFlexTurnout(notches * 120);
    return true;
}

bool FlexTurnoutBendOperation::KeyFirst(const QKeyEvent& event) const {
    return NotchesOfKey(event.key()) != 0;
}

void FlexTurnoutBendOperation::Cancel(CTrackView& view) {
    Doc(view).CancelFlexTurnoutBend(m_start);
}
