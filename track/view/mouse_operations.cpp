// The plan view's left-button handlers and the operations they run: picking and marking by
// click, the rubber band, panning with Ctrl, dragging a loose element and dropping it, and
// measuring the distance between two ends by a click. Feedback is kept as state that the paint
// event draws over the cached picture of the plan.

#include "platform/base/c_number.h"
#include "platform/gdi/device.h"
#include "platform/ui/command_target.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/track_app_base.h"
#include "track/view/track_view.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <span>

PendingOperation& ThePendingOperation() {
    static PendingOperation pending;
    return pending;
}

namespace {

// A band shorter than this (plan mm) is a click on empty space.
constexpr float kBandMinimum = 60.0f;
// Auto-scroll: the border zone and the step, in client pixels.
constexpr int kScrollBorder = 20;
constexpr int kScrollStep = 50;

unsigned FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= CTrackView::kMouseLeft;
    if (mods & Qt::ShiftModifier)
        flags |= CTrackView::kMouseShift;
    if (mods & Qt::ControlModifier)
        flags |= CTrackView::kMouseCtrl;
    return flags;
}

// Whether a click on the element's reference point picks it up for dragging: a loose piece
// (no joined end) that is not a base plate, not fixed and not a street piece.
bool IsDraggable(const CGleis& element) {
    const CGleisDef* def = plan_edit::FindDef(element.m_nKey);
    if (def == nullptr || def->IsPlatte() || def->IsStreetKind() || (element.m_wFlags & 0x40) != 0)
        return false;
    return std::all_of(element.m_arrEndLinks.begin(), element.m_arrEndLinks.end(),
                       [](POSITION link) { return link == nullptr; });
}

} // namespace

// ---- capture and commands -------------------------------------------------------------------------

void CTrackView::Capture() {
    PendingOperation& pending = ThePendingOperation();
    if (pending.owner != nullptr && pending.owner != this)
        pending.owner->CancelPendingOperation();
    pending.owner = this;
}

void CTrackView::ReleaseCapture() {
    PendingOperation& pending = ThePendingOperation();
    if (pending.owner == this)
        pending.owner = nullptr;
    ShowSymbolBarAgain();
}

void CTrackView::ShowStatus(const std::string& text) {
    m_statusText = text;
    if (m_statusSink)
        m_statusSink(m_statusText);
}

void CTrackView::ShowMarkedLength() {
    float length = 0.0f;
    for (const auto& e : m_pDoc->Elements()) {
        const CGleisDef* def = e->m_bMarked ? plan_edit::FindDef(e->m_nKey) : nullptr;
        if (def != nullptr && def->GetStateCount() > 0)
            length += def->m_fLength;
    }
    ShowStatus(platform::FormatC("Marked length:  %.2f m", length / 1000.0f));
}

void CTrackView::RegisterMouseCommands() {
    if (m_pDoc == nullptr)
        return;
    m_commands.On(ID_EXTRAS_DISTANCE, [this] {
        if (!m_pDoc->HasCurrentEnd())
            return m_pDoc->Beep();
        PendingOperation& pending = BeginNewOperation();
        pending.Distance = true;
        ArmFromCommand();
    });
    m_commands.OnUpdate(ID_EXTRAS_DISTANCE,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->HasCurrentEnd()); });
    m_commands.On(ID_EDIT_MOVE_MOUSE, [this] {
        CancelPendingOperation();
        if (!m_pDoc->MoveGroup(true, 360.0f, 0, 0) || !m_pDoc->IsMovingItems())
            return;
        PendingOperation& pending = ThePendingOperation();
        pending.AutoScrollArmed = false;
        pending.MovingItems = true;
        pending.ItemsMoved = false;
        ArmFromCommand();
        ShowStatus("");
        m_pDoc->UpdateAllViews(0);
    });
    m_commands.OnUpdate(ID_EDIT_MOVE_MOUSE,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->CanMove()); });
    // Operations whose document side this planner does not have yet show disabled.
    m_commands.On(ID_EDIT_MOVE_TO_TRACK, [this] {
        if (!m_pDoc->HasCurrentEnd())
            return m_pDoc->Beep();
        CancelPendingOperation();
        // The pieces joined to the current end's piece go with it.
        m_pDoc->ClearMarks();
        m_pDoc->MarkGroup(m_pDoc->GetCurrentEnd()->m_pElement, -1);
        m_pDoc->CountMarked();
        PendingOperation& pending = ThePendingOperation();
        pending.AutoScrollArmed = false;
        pending.MoveToTrack = true;
        ArmFromCommand();
        m_pDoc->UpdateAllViews(0);
    });
    m_commands.OnUpdate(ID_EDIT_MOVE_TO_TRACK,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->HasCurrentEnd()); });
    m_commands.On(ID_EDIT_TRANSFER_PROPERTIES, [this] {
        if (m_pDoc->GetCurrentPos() == nullptr)
            return m_pDoc->Beep();
        PendingOperation& pending = BeginNewOperation();
        pending.TransferProperties = 1;
        pending.TransferTarget = nullptr;
        ArmFromCommand();
    });
    m_commands.OnUpdate(ID_EDIT_TRANSFER_PROPERTIES,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->GetCurrentPos() != nullptr); });
    RegisterClickCommands();
    RegisterDragCommands();
}

PlanPointF CTrackView::SnapPoint(float x, float y, bool ctrlHeld) const {
    if (ctrlHeld)
        return {x, y};
    const float step =
        m_mouseSettings.gridCatch == 1 ? static_cast<float>(std::max(1, m_mouseSettings.gridSpace)) : 1.0f;
    return {std::round(x / step) * step, std::round(y / step) * step};
}

// ---- Qt events -------------------------------------------------------------------------------------

void CTrackView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const unsigned flags = FlagsOf(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) {
        OnLButtonDown(flags, {p.x(), p.y()});
        event->accept();
    } else if (event->button() == Qt::RightButton) {
        OnRButtonDown(flags, {p.x(), p.y()});
        event->accept();
    } else if (event->button() == Qt::MiddleButton) {
        OnMButtonDown(flags, {p.x(), p.y()});
        event->accept();
    } else {
        QAbstractScrollArea::mousePressEvent(event);
    }
}

void CTrackView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        OnLButtonUp(FlagsOf(event->buttons(), event->modifiers()), {p.x(), p.y()});
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CTrackView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // A menu or tool tip opening over the view leaves the operation running; anything else that
    // takes the focus away ends it, so that no operation waits in a view that gets no input.
    if (event->reason() != Qt::PopupFocusReason && HoldsCapture())
        CancelPendingOperation();
}

// ---- the handlers ---------------------------------------------------------------------------------

void CTrackView::OnLButtonDown(unsigned flags, DevicePoint point) {
    if (m_pDoc == nullptr)
        return;
    PendingOperation& pending = ThePendingOperation();
    // Another view's operation ends when this view is clicked: only one view owns it.
    if (pending.owner != nullptr && pending.owner != this)
        pending.owner->CancelPendingOperation();
    if (m_mouseSource)
        m_mouseSettings = m_mouseSource();
    const PlanPointF plan = ClientToPlan(point.x, point.y);
    const LogicalPoint logical = m_map.DeviceToLogical(point);
    if (m_crosshairShown)
        DrawCrosshair(nullptr);
    m_dragScrollStart = point;
    if (ArmNewOrigin(point))
        return;
    if (HoldsCapture()) {
        if (ClickButtonDown(flags, point, plan, logical))
            return;
        if (pending.MoveToTrack)
            MoveMarkedToTrack(plan);
        else if (pending.TransferProperties > 0)
            TransferPropertiesTo(plan);
        else if (pending.MovingItems)
            GrabMarked(plan);
        else if (pending.Distance)
            MeasureDistance(plan);
        return; // other captured operations take no click
    }
    if (BeginHandleDrag(logical))
        return;
    ClickPick(flags, plan, logical);
}

void CTrackView::ClickPick(unsigned flags, PlanPointF plan, LogicalPoint logical) {
    PendingOperation& pending = ThePendingOperation();
    CTrackDoc& doc = *m_pDoc;
    m_hoverEnd = 0;
    m_bandStart = {logical.x, logical.y};
    if (flags & kMouseCtrl) {
        pending.Panning = true;
        m_bandStart = m_dragScrollStart;
        m_rubberAnchor = m_map.GetDeviceScrollPosition();
        Capture();
        return;
    }
    const LogicalPoint click{ViewMapping::RoundToInt(plan.x), ViewMapping::RoundToInt(plan.y)};
    if (!m_clickSeen)
        m_distanceText = "<- ??? ->";
    else
        m_distanceText =
            platform::FormatC("<- %.0f ->", std::hypot(static_cast<double>(click.x - m_lastClick.x),
                                                       static_cast<double>(click.y - m_lastClick.y)));
    m_lastClick = click;
    m_clickSeen = true;

    CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, false, TheTrackDocApp().m_nPickRadius);
    if (BeginLabelDrag(plan, logical, hit))
        return;
    if (hit == nullptr) {
        pending.RubberBand = true;
        pending.RubberBandWide = false;
        Capture();
        return;
    }
    const CVerbindPos target = *hit; // the map may change under the operations below
    CGleis* element = target.m_pElement;
    if (flags & kMouseShift) {
        if (target.m_nEnd >= 1) {
            if (doc.MarkedCount() > 1)
                return;
            const bool cleared = doc.MarkedCount() == 1;
            if (cleared)
                doc.ClearMarks();
            doc.SetCurrentEnd(&target);
            doc.UpdateAllViews(cleared ? 0 : 1);
            return;
        }
        if (doc.MarkedCount() == 0 && doc.GetCurrentPos() != nullptr)
            doc.MarkElement(doc.GetCurrentPos(), true);
        doc.SetCurrentPos(nullptr);
        doc.MarkElement(element, !element->m_bMarked);
        ShowMarkedLength();
        doc.RecalcExtents();
        doc.UpdateAllViews(0);
        return;
    }
    const bool cleared = doc.MarkedCount() > 0;
    if (cleared)
        doc.ClearMarks();
    if (target.m_nEnd >= 1) {
        doc.SetCurrentEnd(&target);
        if (!m_mouseSettings.autoConnect || !doc.JoinEndByClick(target, cleared ? 0 : 1))
            doc.UpdateAllViews(cleared ? 0 : 1);
        return;
    }
    doc.SetCurrentPos(element);
    doc.UpdateAllViews(cleared ? 0 : 1);
    if (IsDraggable(*element)) {
        m_moving = 1;
        m_moveCaptured = 0;
        m_moveStarted = 0;
        m_grabPoint = {element->m_x - static_cast<float>(click.x),
                       element->m_y - static_cast<float>(click.y)};
        m_feedback.dragElement = element;
        m_feedback.dragX = element->m_x;
        m_feedback.dragY = element->m_y;
        m_feedback.dragAngle = element->m_angle;
        m_feedback.dragMoved = false;
        // The picture is drawn once with the new selection; while dragging only the ghost is.
        m_cacheValid = false;
        m_lastHint = 4;
        Capture();
    }
}

DevicePoint CTrackView::AutoScroll(DevicePoint& point) {
    PendingOperation& pending = ThePendingOperation();
    DevicePoint step;
    const int w = m_map.ClientWidthPx(), h = m_map.ClientHeightPx();
    if (point.x >= w - kScrollBorder)
        step.x = kScrollStep;
    else if (point.x < kScrollBorder)
        step.x = -kScrollStep;
    if (point.y >= h - kScrollBorder)
        step.y = kScrollStep;
    else if (point.y < kScrollBorder)
        step.y = -kScrollStep;
    if (step.x == 0 && step.y == 0) {
        pending.AutoScrollArmed = true;
        return {};
    }
    if (!pending.AutoScrollArmed)
        return {};
    const DevicePoint before = m_map.GetDeviceScrollPosition();
    m_map.ScrollToDevicePosition({before.x + step.x, before.y + step.y});
    const DevicePoint after = m_map.GetDeviceScrollPosition();
    step = {after.x - before.x, after.y - before.y};
    if (step.x == 0 && step.y == 0)
        return {};
    SyncScrollBars();
    m_cacheValid = false;
    viewport()->update();
    point.x -= step.x;
    point.y -= step.y;
    if (viewport()->underMouse())
        QCursor::setPos(viewport()->mapToGlobal(QPoint(point.x + step.x / 2, point.y + step.y / 2)));
    return step;
}

void CTrackView::OnMouseMove(unsigned flags, DevicePoint point) {
    if (m_pDoc == nullptr)
        return;
    if (!HoldsCapture()) {
        // Hover: the cursor tells what a click would pick.
        if (HoverHandles(m_map.DeviceToLogical(point)))
            return;
        const PlanPointF plan = ClientToPlan(point.x, point.y);
        const CVerbindPos* hit = m_pDoc->HitTestEnd(plan.x, plan.y, false, TheTrackDocApp().m_nPickRadius);
        if (hit == nullptr)
            viewport()->unsetCursor();
        else if (hit->m_nEnd == 0)
            viewport()->setCursor(Qt::SizeAllCursor);
        else
            viewport()->setCursor(m_pDoc->IsEndFree(hit) ? Qt::CrossCursor : Qt::PointingHandCursor);
        return;
    }
    PendingOperation& pending = ThePendingOperation();
    if (ClickMouseMove(flags, point))
        return;
    if ((flags & kMouseLeft) && (m_moving || pending.MovingItems || pending.RubberBand)) {
        // Dragging at the border brings the plan beyond it into the window; the point keeps
        // naming the same plan point after the scroll.
        AutoScroll(point);
    }
    const PlanPointF plan = ClientToPlan(point.x, point.y);
    const LogicalPoint logical = m_map.DeviceToLogical(point);
    if (DragMouseMove(flags, point, plan, logical))
        return;
    if (pending.MoveToTrack) {
        viewport()->setCursor(Qt::PointingHandCursor);
    } else if (pending.TransferProperties > 0) {
        pending.TransferTarget = TransferTargetAt(plan);
        viewport()->setCursor(pending.TransferTarget ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    } else if (pending.MovingItems) {
        FollowWithMarked(flags, plan);
    } else if (pending.Distance) {
        viewport()->setCursor(Qt::CrossCursor);
    } else if (m_moving) {
        if (!m_map.IsInPlanArea(logical.x, logical.y)) {
            viewport()->setCursor(Qt::ForbiddenCursor);
            return;
        }
        viewport()->setCursor(Qt::SizeAllCursor);
        if (logical.x == m_bandStart.x && logical.y == m_bandStart.y && !m_feedback.dragMoved)
            return;
        CGleis* element = m_feedback.dragElement;
        if (flags & kMouseShift) {
            m_feedback.dragAngle = std::atan2(plan.y - m_feedback.dragY, plan.x - m_feedback.dragX);
        } else {
            const PlanPointF p =
                SnapPoint(plan.x + m_grabPoint.x, plan.y + m_grabPoint.y, flags & kMouseCtrl);
            m_feedback.dragX = p.x;
            m_feedback.dragY = p.y;
        }
        const bool wasMoved = m_feedback.dragMoved;
        m_feedback.dragMoved = m_feedback.dragX != element->m_x || m_feedback.dragY != element->m_y ||
                               m_feedback.dragAngle != element->m_angle;
        // The picture is drawn again only when the piece leaves or comes back to its place.
        if (m_feedback.dragMoved != wasMoved) {
            m_cacheValid = false;
            m_lastHint = 4;
        }
        m_moveCaptured = 1;
        viewport()->update();
        RequestCrosshair(point);
    } else if (pending.Panning) {
        viewport()->setCursor(Qt::SizeAllCursor);
        m_map.ScrollToDevicePosition(
            {m_rubberAnchor.x + m_bandStart.x - point.x, m_rubberAnchor.y + m_bandStart.y - point.y});
        SyncScrollBars();
        m_cacheValid = false;
        viewport()->update();
    } else if (pending.RubberBand) {
        const float zoom = GetZoom();
        const float distance = std::hypot(static_cast<float>(logical.x - m_bandStart.x),
                                          static_cast<float>(logical.y - m_bandStart.y)) /
                               zoom;
        pending.RubberBandWide = distance > kBandMinimum;
        if (flags & kMouseLeft) {
            m_feedback.band = true;
            m_feedback.bandFrom = {m_bandStart.x, m_bandStart.y};
            m_feedback.bandTo = pending.RubberBandWide ? logical : m_feedback.bandFrom;
            viewport()->update();
        }
    }
}

void CTrackView::OnLButtonUp(unsigned flags, DevicePoint point) {
    if (!HoldsCapture() || m_pDoc == nullptr)
        return;
    PendingOperation& pending = ThePendingOperation();
    if (m_moving) {
        DropElement();
    } else if (pending.MoveAlongAlignment && pending.AlignClickTaken) {
        pending.AlignClickTaken = false;
    } else if (pending.MovingItems) {
        DropMarked();
    } else if (pending.RubberBand) {
        FinishRubberBand(flags);
    } else if (DragButtonUp(point)) {
        // a label, handle, corner or origin drag ended
    } else if (pending.Panning) {
        pending.Panning = false;
        ReleaseCapture();
        viewport()->unsetCursor();
    }
}

void CTrackView::OnRButtonDown(unsigned flags, DevicePoint point) {
    // With the left button held (a drag running) the right button does nothing.
    if (HoldsCapture()) {
        if ((flags & kMouseLeft) == 0)
            CancelPendingOperation();
        return;
    }
    if (m_mouseSource)
        m_mouseSettings = m_mouseSource();
    // With the context menu on the right button the menu event opens it; otherwise the right
    // button does what the middle one would.
    if (!m_mouseSettings.contextMenuOnRight)
        OnMButtonDown(flags, point);
}

// ---- the operations ---------------------------------------------------------------------------------

void CTrackView::DropElement() {
    CTrackDoc& doc = *m_pDoc;
    CGleis* element = m_feedback.dragElement;
    const bool moved = m_moveCaptured && m_feedback.dragMoved;
    const bool inserted = m_moveStarted != 0;
    m_moving = 0;
    m_feedback.dragElement = nullptr;
    ReleaseCapture();
    viewport()->unsetCursor();
    if (element == nullptr)
        return;
    if (!moved && !inserted) {
        viewport()->update();
        return;
    }
    m_moveStarted = 0;
    doc.DropElementByMouse(
        element, m_feedback.dragX, m_feedback.dragY, m_feedback.dragAngle, inserted,
        m_mouseSettings.joinOnDrop, [this](const CGleis& piece) { return AskPlacedPiece(piece); },
        [this] { OfferTurnoutAccessories(); });
}

void CTrackView::FinishRubberBand(unsigned flags) {
    PendingOperation& pending = ThePendingOperation();
    CTrackDoc& doc = *m_pDoc;
    const bool wide = pending.RubberBandWide;
    pending.RubberBand = false;
    pending.RubberBandWide = false;
    m_feedback.band = false;
    ReleaseCapture();
    if (!wide) {
        // A click on empty space deselects.
        doc.SetCurrentPos(nullptr);
        doc.SetCurrentEnd(nullptr);
        doc.UpdateAllViews(1);
        return;
    }
    const float zoom = GetZoom();
    const float x0 = static_cast<float>(std::min(m_feedback.bandFrom.x, m_feedback.bandTo.x)) / zoom;
    const float x1 = static_cast<float>(std::max(m_feedback.bandFrom.x, m_feedback.bandTo.x)) / zoom;
    const float y0 = static_cast<float>(std::min(m_feedback.bandFrom.y, m_feedback.bandTo.y)) / zoom;
    const float y1 = static_cast<float>(std::max(m_feedback.bandFrom.y, m_feedback.bandTo.y)) / zoom;
    doc.ClearMarks();
    const bool switchesOnly = (flags & kMouseShift) != 0;
    for (const auto& e : doc.Elements()) {
        if (!doc.IsLayerNotHidden(e->m_nLayer) || doc.IsLayerFixed(e->m_nLayer))
            continue;
        if (e->m_x < x0 || e->m_x > x1 || e->m_y < y0 || e->m_y > y1)
            continue;
        const CGleisDef* def = plan_edit::FindDef(e->m_nKey);
        if (switchesOnly && (def == nullptr || def->GetStateCount() < 3))
            continue;
        e->m_bMarked = true;
    }
    doc.CountMarked();
    doc.SetCurrentPos(nullptr);
    doc.SetCurrentEnd(nullptr);
    doc.RecalcExtents();
    doc.UpdateAllViews(0);
}

void CTrackView::GrabMarked(PlanPointF plan) {
    if (TakeAlignmentClick())
        return;
    CTrackDoc& doc = *m_pDoc;
    const CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, true, TheTrackDocApp().m_nPickRadius);
    if (hit == nullptr || hit->m_pElement == nullptr || !hit->m_pElement->m_bMarked) {
        // A grab beside the marked items ends the move.
        CancelPendingOperation();
        return;
    }
    m_moveCaptured = 0;
    m_feedback.group.clear();
    for (const auto& e : doc.Elements())
        if (e->m_bMarked)
            m_feedback.group.push_back(e.get());
    const PlanPointF at{std::round(plan.x), std::round(plan.y)};
    const float angle = doc.GrabMarkedItems(at.x, at.y);
    m_feedback.groupGrabbed = true;
    m_feedback.fromX = m_feedback.toX = at.x;
    m_feedback.fromY = m_feedback.toY = at.y;
    m_feedback.fromAngle = m_feedback.toAngle = angle;
    // The picture is drawn once without the group's old place changing; then only the ghosts are.
    m_lastHint = 4;
}

void CTrackView::FollowWithMarked(unsigned flags, PlanPointF plan) {
    if (ThePendingOperation().MoveAlongAlignment)
        return FollowAlongAlignment(flags, plan);
    if (!m_feedback.groupGrabbed || (flags & kMouseLeft) == 0) {
        viewport()->setCursor(Qt::SizeAllCursor);
        return;
    }
    viewport()->setCursor(Qt::SizeAllCursor);
    MouseFeedback& f = m_feedback;
    if (flags & kMouseShift) {
        f.toX = f.fromX;
        f.toY = f.fromY;
        f.toAngle = std::atan2(plan.y - f.fromY, plan.x - f.fromX);
    } else {
        const PlanPointF p = SnapPoint(plan.x, plan.y, flags & kMouseCtrl);
        f.toX = p.x;
        f.toY = p.y;
        f.toAngle = f.fromAngle;
    }
    ShowStatus(platform::FormatC("<- %.1f mm ->",
                                 static_cast<double>(std::hypot(f.toX - f.fromX, f.toY - f.fromY))));
    m_moveCaptured = 1;
    viewport()->update();
}

void CTrackView::DropMarked() {
    CTrackDoc& doc = *m_pDoc;
    PendingOperation& pending = ThePendingOperation();
    MouseFeedback& f = m_feedback;
    const bool moved = f.groupGrabbed && m_moveCaptured &&
                       (f.toX != f.fromX || f.toY != f.fromY || f.toAngle != f.fromAngle);
    f.groupGrabbed = false;
    if (moved) {
        doc.MoveMarkedItems(CVerbindPos(f.fromX, f.fromY, f.fromAngle, 0, nullptr),
                            CVerbindPos(f.toX, f.toY, f.toAngle, 0, nullptr));
        pending.ItemsMoved = true;
    }
    f.group.clear();
    if (pending.MoveAlongAlignment)
        return FinishAlongAlignment();
    if (m_mouseSettings.keepMovingItems) {
        // The items stay on the mouse; the step is taken when the move ends.
        doc.UpdateAllViews(0);
        return;
    }
    const bool itemsMoved = pending.ItemsMoved;
    pending.ItemsMoved = false;
    pending.MovingItems = false;
    ReleaseCapture();
    viewport()->unsetCursor();
    doc.EndItemMove(itemsMoved);
}

void CTrackView::MoveMarkedToTrack(PlanPointF plan) {
    CTrackDoc& doc = *m_pDoc;
    PendingOperation& pending = ThePendingOperation();
    const CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, false, TheTrackDocApp().m_nPickRadius);
    pending.MoveToTrack = false;
    ReleaseCapture();
    viewport()->unsetCursor();
    doc.MoveMarkedOntoEnd(hit);
}

CGleis* CTrackView::TransferTargetAt(PlanPointF plan) {
    const LogicalPoint logical{ViewMapping::RoundToInt(plan.x * GetZoom()),
                               ViewMapping::RoundToInt(plan.y * GetZoom())};
    if (!m_map.IsInPlanArea(logical.x, logical.y))
        return nullptr;
    const CVerbindPos* hit = m_pDoc->HitTestEnd(plan.x, plan.y, false, TheTrackDocApp().m_nPickRadius);
    if (hit == nullptr || hit->m_nEnd != 0 || hit->m_pElement == m_pDoc->GetCurrentPos())
        return nullptr;
    return hit->m_pElement;
}

void CTrackView::TransferPropertiesTo(PlanPointF plan) {
    CTrackDoc& doc = *m_pDoc;
    PendingOperation& pending = ThePendingOperation();
    CGleis* source = doc.GetCurrentPos();
    CGleis* target = TransferTargetAt(plan);
    if (source == nullptr || target == nullptr) {
        doc.Beep();
        return; // the operation stays armed
    }
    pending.TransferProperties = 2;
    // Every change is its own step at once, so that none is left unrecorded when the operation
    // ends in a way that takes no step.
    doc.TransferPropertiesTo(*source, *target);
}

void CTrackView::MeasureDistance(PlanPointF plan) {
    CTrackDoc& doc = *m_pDoc;
    PendingOperation& pending = ThePendingOperation();
    const CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, false, TheTrackDocApp().m_nPickRadius);
    if (hit == nullptr || !doc.HasCurrentEnd()) {
        doc.Beep();
    } else {
        const CVerbindPos e = *doc.GetCurrentEnd();
        const CVerbindPos t = *hit;
        // Lateral offset of E from the line through T in T's direction.
        const double lateral =
            std::fabs((e.m_x - t.m_x) * std::sin(t.m_angle) + (t.m_y - e.m_y) * std::cos(t.m_angle));
        if (t.m_nEnd >= 1) {
            const double k = std::fabs(NormWinkel(t.m_angle - e.m_angle)) * kRadToDeg;
            const double d =
                std::hypot(static_cast<double>(e.m_x - t.m_x), static_cast<double>(e.m_y - t.m_y));
            if (k < 0.1 || k > 179.9) {
                const double along = std::sqrt(std::max(0.0, d * d - lateral * lateral));
                ShowStatus(
                    platform::FormatC("%s: %.1fmm (=: %.1fmm/%.1fmm)", "Clearence", d, lateral, along));
            } else {
                ShowStatus(platform::FormatC("%s: %.1fmm/%.1f\xB0 (%.1f\xB0)", "Clearence", d, k, 180.0 - k));
            }
        } else {
            ShowStatus(platform::FormatC("%s: %.1f mm", "Clearence of tracks",
                                         ClearanceOfTracks(e, *t.m_pElement, lateral)));
        }
    }
    pending.Distance = false;
    ReleaseCapture();
    viewport()->unsetCursor();
}

PendingOperation& CTrackView::BeginNewOperation() {
    CancelPendingOperation();
    PendingOperation& pending = ThePendingOperation();
    pending.AutoScrollArmed = false; // armed again once the pointer was away from the border
    return pending;
}

void CTrackView::CancelPendingOperation() {
    PendingOperation& pending = ThePendingOperation();
    if (m_crosshairShown)
        DrawCrosshair(nullptr);
    const bool mine = pending.IsArmedBy(this);
    if (mine && m_moving && m_pDoc != nullptr) {
        // The dragged element never left its place; only a piece inserted for the drag goes again.
        CGleis* element = m_feedback.dragElement;
        m_moving = 0;
        m_feedback.dragElement = nullptr;
        m_cacheValid = false; // the piece is drawn at its place again
        if (m_moveStarted && element != nullptr) {
            m_pDoc->RemoveElement(element);
            m_pDoc->RecalcExtents();
            m_pDoc->UpdateAllViews(0);
        }
        m_moveStarted = 0;
    }
    if (mine && pending.MovingItems && m_pDoc != nullptr) {
        // Items that were put down on an earlier drag stay there as one step; the group on the
        // mouse goes back to where that left it.
        if (pending.MoveAlongAlignment)
            m_pDoc->CancelMoveAlongAlignment();
        else
            m_pDoc->EndItemMove(pending.ItemsMoved);
    }
    if (mine)
        CancelDrags();
    if (mine && pending.Panning) {
        // A pan given up returns to where it began.
        m_map.ScrollToDevicePosition(m_rubberAnchor);
        SyncScrollBars();
        m_cacheValid = false;
    }
    CancelClickOperations();
    if (mine)
        ShowSymbolBarAgain();
    m_feedback = MouseFeedback{};
    if (mine || pending.owner == nullptr)
        pending.Clear();
    viewport()->unsetCursor();
    viewport()->update();
    ShowStatus("");
}

// ---- feedback --------------------------------------------------------------------------------------

namespace {

// Draws the elements by the plan painter where a move would put them: turned and moved so that
// the reference point `from` (x, y, angle) lands on `to`, as CTrackDoc::AlignElementsToEnd places
// marked elements. The elements are left as they were.
void DrawGhosts(CPlanPainter& painter, platform::Device& dc, std::span<CGleis* const> elements,
                const std::array<float, 3>& from, const std::array<float, 3>& to) {
    const float turn = NormWinkel(from[2] - to[2]);
    const float c = std::cos(turn), s = std::sin(turn);
    for (CGleis* element : elements) {
        const float x = element->m_x, y = element->m_y, angle = element->m_angle;
        const platform::Rect bounds = element->m_rcBounds;
        const float u = x - from[0], v = y - from[1];
        element->m_x = to[0] + u * c + v * s;
        element->m_y = to[1] - u * s + v * c;
        element->m_angle = NormWinkel(angle - turn);
        if (turn != 0.0f) {
            element->CalcBounds(plan_edit::FindDef(element->m_nKey));
        } else {
            const int dx = ViewMapping::RoundToInt(element->m_x - x);
            const int dy = ViewMapping::RoundToInt(element->m_y - y);
            element->m_rcBounds = {bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
        }
        painter.DrawItem(*element, dc, nullptr, false);
        element->m_x = x;
        element->m_y = y;
        element->m_angle = angle;
        element->m_rcBounds = bounds;
    }
}

} // namespace

void CTrackView::DrawMouseFeedback(platform::Device& dc) {
    const MouseFeedback& f = m_feedback;
    if (CGleis* element = f.dragElement; element != nullptr && f.dragMoved) {
        CGleis* const one[] = {element};
        DrawGhosts(m_planPainter, dc, one, {element->m_x, element->m_y, element->m_angle},
                   {f.dragX, f.dragY, f.dragAngle});
    }
    if (f.groupGrabbed && m_moveCaptured)
        DrawGhosts(m_planPainter, dc, f.group, {f.fromX, f.fromY, f.fromAngle}, {f.toX, f.toY, f.toAngle});
    if (m_feedback.band) {
        const platform::PenGuard pen(dc, platform::Pen::Solid(0, platform::Rgb(0, 0, 0)));
        const platform::Brush old = dc.SelectBrush(platform::Brush::NullBrush());
        dc.Rectangle(
            {m_feedback.bandFrom.x, m_feedback.bandFrom.y, m_feedback.bandTo.x, m_feedback.bandTo.y});
        dc.SelectBrush(old);
    }
    DrawClickFeedback(dc);
    DrawDragFeedback(dc);
}
