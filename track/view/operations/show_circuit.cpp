// Show electric circuit: the press highlights the circuit of the terminal under the pointer, the
// release takes the highlight away again; the operation waits for the next press.

#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <Qt>

void ShowCircuitOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    SetCursor(view, Qt::CrossCursor);
    CTrackDoc& doc = Doc(view);
    const PlanPointF at = PlanAt(view, point);
    float snapped[2] = {at.x, at.y};
    ShowStatus(view, CTrackDoc::TerminalCaption(doc.Circuits().SnapToTerminal(snapped)));
}

void ShowCircuitOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    const PlanPointF at = PlanAt(view, point);
    Doc(view).ShowCircuitAt(at.x, at.y);
}

void ShowCircuitOperation::Release(CTrackView& view, unsigned, DevicePoint) {
    Doc(view).ClearShownCircuit();
}

void ShowCircuitOperation::Cancel(CTrackView& view) {
    Doc(view).ClearShownCircuit();
}
