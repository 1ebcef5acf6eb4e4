// Moving the marked items by the mouse. "Move with mouse": a press on one of them grabs them,
// they follow the pointer (snapped, or turned about the grab with Shift) as ghosts, and the
// release puts them down; with the setting to keep them on the mouse they may be grabbed again,
// and the move is one step when it ends. Along the alignment they slide only in the direction
// of the current end, and a click on one of their free ends shows the free end that faces it.
// "Move to track": a click on a free end puts the marked items onto it.

#include "platform/base/c_number.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <cmath>

// ---- move with mouse, and along the alignment ---------------------------------------------------

void MoveItemsOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    if (m_alongAlignment && m_hoverEnd) {
        // A click on a free end of the moved items chooses the end whose partner is looked for.
        m_chosenEnd = m_hoverEnd;
        m_hoverEnd.reset();
        m_clickTaken = true;
        MouseFeedback& f = Feedback(view);
        f.alignLine = true;
        f.alignAt = *m_chosenEnd;
        f.facing = false;
        Repaint(view);
        return;
    }
    Grab(view, PlanAt(view, point));
}

void MoveItemsOperation::Grab(CTrackView& view, PlanPointF plan) {
    CTrackDoc& doc = Doc(view);
    const CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, true, PickRadius());
    if (hit == nullptr || hit->m_pElement == nullptr || !hit->m_pElement->m_bMarked) {
        // A grab beside the marked items ends the move.
        view.CancelPendingOperation();
        return;
    }
    m_followed = false;
    MouseFeedback& f = Feedback(view);
    f.group.clear();
    for (const auto& e : doc.Elements())
        if (e->m_bMarked)
            f.group.push_back(e.get());
    const PlanPointF at{std::round(plan.x), std::round(plan.y)};
    const float angle = doc.GrabMarkedItems(at.x, at.y);
    f.groupGrabbed = true;
    f.fromX = f.toX = at.x;
    f.fromY = f.toY = at.y;
    f.fromAngle = f.toAngle = angle;
    // The picture is drawn once without the group's old place changing; then only the ghosts are.
    SetPaintHint(view, 4);
}

void MoveItemsOperation::Move(CTrackView& view, unsigned flags, DevicePoint point) {
    if (flags & CTrackView::kMouseLeft)
        view.AutoScroll(point);
    const PlanPointF plan = PlanAt(view, point);
    if (m_alongAlignment)
        FollowAlongAlignment(view, flags, plan);
    else
        Follow(view, flags, plan);
}

void MoveItemsOperation::Follow(CTrackView& view, unsigned flags, PlanPointF plan) {
    SetCursor(view, Qt::SizeAllCursor);
    MouseFeedback& f = Feedback(view);
    if (!f.groupGrabbed || (flags & CTrackView::kMouseLeft) == 0)
        return;
    if (flags & CTrackView::kMouseShift) {
        f.toX = f.fromX;
        f.toY = f.fromY;
        f.toAngle = std::atan2(plan.y - f.fromY, plan.x - f.fromX);
    } else {
        const PlanPointF p = view.SnapPoint(plan.x, plan.y, (flags & CTrackView::kMouseCtrl) != 0);
        f.toX = p.x;
        f.toY = p.y;
        f.toAngle = f.fromAngle;
    }
    ShowStatus(view, platform::FormatC("<- %.1f mm ->",
                                       static_cast<double>(std::hypot(f.toX - f.fromX, f.toY - f.fromY))));
    m_followed = true;
    Repaint(view);
}

void MoveItemsOperation::FollowAlongAlignment(CTrackView& view, unsigned flags, PlanPointF plan) {
    CTrackDoc& doc = Doc(view);
    if (m_clickTaken)
        return;
    m_hoverEnd.reset();
    const CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, true, PickRadius());
    if (hit == nullptr || hit->m_pElement == nullptr || !hit->m_pElement->m_bMarked) {
        SetCursor(view, Qt::ForbiddenCursor);
    } else if (hit->m_nEnd >= 1 && !m_chosenEnd && doc.IsEndFree(hit)) {
        SetCursor(view, Qt::CrossCursor);
        m_hoverEnd = *hit;
    } else {
        SetCursor(view, Qt::SizeAllCursor);
    }
    MouseFeedback& f = Feedback(view);
    if ((flags & CTrackView::kMouseLeft) == 0 || !f.groupGrabbed)
        return;
    SetCursor(view, Qt::SizeAllCursor);
    // The pointer projected onto the line through the grab point in the alignment direction.
    const float c = std::cos(m_alignAngle), s = std::sin(m_alignAngle);
    const float t = (plan.x - f.fromX) * c + (plan.y - f.fromY) * s;
    f.toX = f.fromX + t * c;
    f.toY = f.fromY + t * s;
    f.toAngle = f.fromAngle;
    std::string status = platform::FormatC("<- %.1f mm ->", static_cast<double>(std::fabs(t)));
    f.facing = false;
    if (m_chosenEnd) {
        CVerbindPos moved = *m_chosenEnd;
        moved.m_x += f.toX - f.fromX;
        moved.m_y += f.toY - f.fromY;
        f.alignLine = true;
        f.alignAt = moved;
        float lateral = 0.0f;
        if (const CVerbindPos* facing = doc.FindAlignedFreeEnd(moved, &lateral)) {
            m_facingDistance = std::hypot(facing->m_x - moved.m_x, facing->m_y - moved.m_y);
            status += platform::FormatC("/ %s: %.1f mm", "Clearence", static_cast<double>(m_facingDistance));
            const float width = TheTrackApp().m_interpreterState.CurrentTrackWidth;
            const float tolerance = doc.ConnectDistanceTolerance();
            f.facing = true;
            f.facingAt = *facing;
            f.facingRadius = width / 2;
            // The second circle shrinks onto the first as the ends close in; a system without a
            // distance tolerance shows only the first.
            f.closeRadius = tolerance > 0.0f ? width / 2 * m_facingDistance / tolerance : 0.0f;
        }
    }
    ShowStatus(view, status);
    m_followed = true;
    Repaint(view);
}

void MoveItemsOperation::Release(CTrackView& view, unsigned, DevicePoint) {
    if (m_alongAlignment && m_clickTaken) {
        m_clickTaken = false;
        return;
    }
    Drop(view);
}

void MoveItemsOperation::Drop(CTrackView& view) {
    CTrackDoc& doc = Doc(view);
    MouseFeedback& f = Feedback(view);
    const bool moved =
        f.groupGrabbed && m_followed && (f.toX != f.fromX || f.toY != f.fromY || f.toAngle != f.fromAngle);
    f.groupGrabbed = false;
    if (moved) {
        doc.MoveMarkedItems(CVerbindPos(f.fromX, f.fromY, f.fromAngle, 0, nullptr),
                            CVerbindPos(f.toX, f.toY, f.toAngle, 0, nullptr));
        m_itemsMoved = true;
    }
    f.group.clear();
    if (m_alongAlignment) {
        // The move ends with the release; the joint it opened and the move are one step. The
        // end chosen on the way is the one the drop may bridge to its facing free end.
        if (m_chosenEnd)
            doc.ChooseAlignmentEnd(*m_chosenEnd);
        m_chosenEnd.reset();
        m_hoverEnd.reset();
        f.alignLine = false;
        f.facing = false;
        ReleaseCapture(view);
        UnsetCursor(view);
        doc.FinishMoveAlongAlignment();
        return;
    }
    if (Settings(view).keepMovingItems) {
        // The items stay on the mouse; the step is taken when the move ends.
        doc.UpdateAllViews(0);
        return;
    }
    const bool itemsMoved = m_itemsMoved;
    m_itemsMoved = false;
    ReleaseCapture(view);
    UnsetCursor(view);
    doc.EndItemMove(itemsMoved);
}

void MoveItemsOperation::Cancel(CTrackView& view) {
    // Items that were put down on an earlier drag stay there as one step; the group on the mouse
    // goes back to where that left it.
    if (m_alongAlignment)
        Doc(view).CancelMoveAlongAlignment();
    else
        Doc(view).EndItemMove(m_itemsMoved);
}

void MoveItemsOperation::DrawFeedback(CTrackView& view, platform::Device& dc) {
    const MouseFeedback& f = Feedback(view);
    if (f.groupGrabbed && m_followed)
        DrawGhosts(view, dc, f.group, {f.fromX, f.fromY, f.fromAngle}, {f.toX, f.toY, f.toAngle});
}

// ---- move to track ------------------------------------------------------------------------------

void MoveToTrackOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    CTrackDoc& doc = Doc(view);
    const PlanPointF plan = PlanAt(view, point);
    const CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, false, PickRadius());
    ReleaseCapture(view);
    UnsetCursor(view);
    doc.MoveMarkedOntoEnd(hit);
}

void MoveToTrackOperation::Move(CTrackView& view, unsigned, DevicePoint) {
    SetCursor(view, Qt::PointingHandCursor);
}
