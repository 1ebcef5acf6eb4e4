// A loose piece on the mouse: picked up by a click on its reference point, or hung on the mouse
// by the symbol bar. It follows the pointer (turned with Shift) as a ghost over the plan until
// the release puts it down; an inserted piece then gets the "New origin" dialog and the offer of
// its accessories. Cancelled, the piece stays where it was, and an inserted one goes again.

#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <cmath>

void ElementDragOperation::Move(CTrackView& view, unsigned flags, DevicePoint point) {
    if (flags & CTrackView::kMouseLeft) {
        // Dragging at the border brings the plan beyond it into the window; the point keeps
        // naming the same plan point after the scroll.
        view.AutoScroll(point);
    }
    const PlanPointF plan = PlanAt(view, point);
    const LogicalPoint logical = LogicalAt(view, point);
    if (!view.IsInPlanArea(logical.x, logical.y)) {
        SetCursor(view, Qt::ForbiddenCursor);
        return;
    }
    SetCursor(view, Qt::SizeAllCursor);
    MouseFeedback& f = Feedback(view);
    if (logical.x == m_start.x && logical.y == m_start.y && !f.dragMoved)
        return;
    CGleis* element = f.dragElement;
    if (flags & CTrackView::kMouseShift) {
        f.dragAngle = std::atan2(plan.y - f.dragY, plan.x - f.dragX);
    } else {
        const PlanPointF p =
            view.SnapPoint(plan.x + m_grab.x, plan.y + m_grab.y, (flags & CTrackView::kMouseCtrl) != 0);
        f.dragX = p.x;
        f.dragY = p.y;
    }
    const bool wasMoved = f.dragMoved;
    f.dragMoved = f.dragX != element->m_x || f.dragY != element->m_y || f.dragAngle != element->m_angle;
    // The picture is drawn again only when the piece leaves or comes back to its place.
    if (f.dragMoved != wasMoved) {
        RedrawPlan(view);
        SetPaintHint(view, 4);
    }
    m_moved = true;
    Repaint(view);
    view.RequestCrosshair(point);
}

void ElementDragOperation::Release(CTrackView& view, unsigned, DevicePoint) {
    CTrackDoc& doc = Doc(view);
    MouseFeedback& f = Feedback(view);
    CGleis* element = f.dragElement;
    const bool moved = m_moved && f.dragMoved;
    f.dragElement = nullptr;
    ReleaseCapture(view);
    UnsetCursor(view);
    if (element == nullptr)
        return;
    if (!moved && !m_inserted) {
        Repaint(view);
        return;
    }
    const bool inserted = m_inserted;
    m_inserted = false; // put down: no longer the drag's to take back
    doc.DropElementByMouse(
        element, f.dragX, f.dragY, f.dragAngle, inserted, Settings(view).joinOnDrop,
        [&view](const CGleis& piece) { return view.AskPlacedPiece(piece); },
        [&view] { view.OfferTurnoutAccessories(); });
}

void ElementDragOperation::Cancel(CTrackView& view) {
    // The dragged element never left its place; only a piece inserted for the drag goes again.
    MouseFeedback& f = Feedback(view);
    CGleis* element = f.dragElement;
    f.dragElement = nullptr;
    RedrawPlan(view); // the piece is drawn at its place again
    if (m_inserted && element != nullptr) {
        CTrackDoc& doc = Doc(view);
        doc.RemoveElement(element);
        doc.RecalcExtents();
        doc.UpdateAllViews(0);
    }
}

void ElementDragOperation::DrawFeedback(CTrackView& view, platform::Device& dc) {
    const MouseFeedback& f = Feedback(view);
    if (CGleis* element = f.dragElement; element != nullptr && f.dragMoved)
        DrawGhosts(view, dc, {element}, {element->m_x, element->m_y, element->m_angle},
                   {f.dragX, f.dragY, f.dragAngle});
}
