// Framework sides and ribs by two clicks. Sides follow one another, each from where the last one
// ended, until the second click lands on the first or no own number is left; they are one step.
// The side dialog loop takes over from the first click when the clicks are not wanted.

#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

namespace {

TwoClickPlacement FrameworkPlacement(CTrackDoc& doc, CTrackDoc::FrameworkPiece piece, bool* placedNow) {
    TwoClickPlacement p;
    const bool rib = piece == CTrackDoc::FrameworkPiece::Rib;
    // A rib snaps onto a side only within the side's length.
    p.snapMode = rib ? 2 : 1;
    p.showMeasure = !rib;
    p.chained = !rib;
    p.arcByWheel = !rib; // a rib stays straight
    p.undoCode = rib ? UndoAction::Ribs : UndoAction::Plate;
    p.place = [&doc, piece, rib, placedNow](PlanPointF first, float dx, float dy, float arcAngle) {
        *placedNow = doc.MakeFrameworkSymbol(dx, dy, first.x, first.y, nullptr, rib ? 0.0f : arcAngle,
                                             piece) != nullptr;
        return *placedNow;
    };
    return p;
}

} // namespace

FrameworkSideOperation::FrameworkSideOperation(CTrackDoc& doc, CTrackDoc::FrameworkPiece piece, bool byClicks)
    : TwoClickOperation(FrameworkPlacement(doc, piece, &m_placedNow)), m_piece(piece), m_byClicks(byClicks) {}

void FrameworkSideOperation::Press(CTrackView& view, unsigned flags, DevicePoint point) {
    CTrackDoc& doc = Doc(view);
    const bool side = m_piece == CTrackDoc::FrameworkPiece::Side;
    if (side && Step() < 2 && (!m_byClicks || (flags & CTrackView::kMouseShift) != 0)) {
        const LogicalPoint logical = LogicalAt(view, point);
        if (!view.IsInPlanArea(logical.x, logical.y))
            return doc.Beep();
        const PlanPointF plan = PlanAt(view, point);
        const PlanPointF start = view.SnapPoint(plan.x, plan.y, 1, (flags & CTrackView::kMouseCtrl) != 0);
        // The operation ends here; the dialog loop places the sides from the point.
        view.CancelPendingOperation();
        doc.PlaceFrameworkSidesByDialog(start);
        return;
    }
    m_placedNow = false;
    TwoClickOperation::Press(view, flags, point);
    if (side && m_placedNow && Step() == 2 && !doc.HasNumberForNextSide())
        view.CancelPendingOperation(); // the sides placed so far are the step
}
