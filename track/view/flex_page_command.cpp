// Insert/Flex symbol/Straight/Curve in the view: the document runs the flex page and lays the
// piece at the current end; without one the piece hangs on the mouse until a click puts it down.

#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QCursor>

namespace {

// The new flex piece on the mouse. Put down, it is dropped as any inserted piece; cancelled,
// the plan goes back to its last step, which takes the piece's generated definition away too.
class FlexPieceDragOperation : public ElementDragOperation {
public:
    FlexPieceDragOperation() : ElementDragOperation(PlanPointF{0.0f, 0.0f}, LogicalPoint{}, true, true) {}
    void Release(CTrackView& view, unsigned flags, DevicePoint point) override {
        m_dropped = true;
        ElementDragOperation::Release(view, flags, point);
    }
    void Cancel(CTrackView& view) override {
        ElementDragOperation::Cancel(view);
        if (!m_dropped)
            Doc(view).DropDraggedDefinition();
    }

private:
    bool m_dropped = false;
};

} // namespace

bool CTrackView::InsertFlexSymbol() {
    if (m_pDoc == nullptr)
        return false;
    if (HoldsCapture())
        CancelPendingOperation(); // a piece still on the mouse goes first
    QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(at))
        at = viewport()->rect().center();
    const PlanPointF mouse = ClientToPlan(at.x(), at.y());
    const PlanPointF point = SnapPoint(mouse.x, mouse.y, false);
    const CTrackDoc::FlexInsertOutcome outcome = m_pDoc->OnInsertFlexSymbol(point.x, point.y);
    if (outcome.onMouse != nullptr)
        BeginMoveFlexPiece(outcome.onMouse);
    return outcome.laid;
}

void CTrackView::BeginMoveFlexPiece(CGleis* piece) {
    HoldForDrag(piece);
    Arm(std::make_unique<FlexPieceDragOperation>(), false);
}
