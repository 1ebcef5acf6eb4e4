// The plan view's mouse handlers: they hand their input to the pending operation of this view
// (track/view/operations), or else pick and mark by click and start the operations a button-down
// starts (the rubber band, panning with Ctrl, dragging a loose piece, the label). The commands
// that arm operations, auto-scroll at the border and the feedback drawn over the plan.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/gdi/device.h"
#include "platform/ui/command_target.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <span>

namespace {

// Auto-scroll: the border zone and the step, in client pixels.
constexpr int kScrollBorder = 20;
// Half of this step must stay larger than kScrollBorder: AutoScroll puts the cursor back by half a
// step, and 25 pixels are enough to take it out of the 20-pixel zone again.
constexpr int kScrollStep = 50;

// Folds Qt's button and modifier state into the kMouse bits the handlers test; several may be set
// at once. Qt leaves the released button out of buttons() on a release event, so OnLButtonUp gets
// its flags without kMouseLeft.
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
    // An element whose key has no definition counts as not draggable; the null test has to come
    // first because the later ones read the definition.
    if (def == nullptr || def->IsPlatte() || def->IsStreetKind() || (element.m_wFlags & 0x40) != 0)
        return false;
    // An element with no end links at all passes too, since all_of is true for an empty range.
    return std::all_of(element.m_arrEndLinks.begin(), element.m_arrEndLinks.end(),
                       [](POSITION link) { return link == nullptr; });
}

} // namespace

// ---- capture and commands -------------------------------------------------------------------------

void CTrackView::Capture() {
    PendingOperation& pending = ThePendingOperation();
    // The pending operation is shared by the views. The former owner has to cancel it before the
    // owner changes, because its cancel handler runs only while that view still has the operation
    // armed.
    if (pending.owner != nullptr && pending.owner != this)
        pending.owner->CancelPendingOperation();
    pending.owner = this;
}

// Clears the shared operation only if this view owns it, so a late call from a view that has lost
// the capture leaves the new owner's operation alone.
void CTrackView::ReleaseCapture() {
    PendingOperation& pending = ThePendingOperation();
    if (pending.owner == this)
        pending.Clear(); // the operation ends with the capture
    ShowSymbolBarAgain();
}

// Takes over the operation and makes it the pending one. The capture comes first: taking it can
// cancel another view's operation, and that clears the shared slot, which would also drop a new
// operation stored there too early. Pass fromCommand as true for menu commands and false for
// operations that a button-down starts.
void CTrackView::Arm(std::unique_ptr<MouseOperation> operation, bool fromCommand) {
    if (fromCommand)
        ArmFromCommand();
    else
        Capture();
    ThePendingOperation().Arm(std::move(operation));
}

// Passes one event to the armed operation and does nothing if this view has none. Calls can nest:
// when a handler cancels its own operation, CancelPendingOperation comes back here, the count goes
// 1, 2, 1, 0, and the inner call reaches Collect while the outer handler is still running.
void CTrackView::RunOperation(const std::function<void(MouseOperation&)>& handler) {
    PendingOperation& pending = ThePendingOperation();
    // The owner alone is not enough: between Capture and the storing of an operation, the view
    // owns the slot while it may still be empty.
    if (!pending.IsArmedBy(this) || !pending.operation)
        return;
    // The operation may end inside its own handler: it is deleted once the handler has returned.
    ++pending.running;
    // A handler that throws must still bring the count down, or it would stay one too high for all
    // later calls and the operation would look as if it were running.
    try {
        handler(*pending.operation);
    } catch (...) {
        --pending.running;
        throw;
    }
    --pending.running;
    pending.Collect();
}

void CTrackView::ShowStatus(const std::string& text) {
    // The text is kept in the view as well, so it is up to date even while no sink is set. An
    // empty text clears the line.
    m_statusText = text;
    if (m_statusSink)
        m_statusSink(m_statusText);
}

void CTrackView::ShowMarkedLength() {
    ShowStatus(CTrackDoc::SectionLengthText(m_pDoc->GetTrackLength(false)));
}

// Binds the command ids to this view: On gives the action, OnUpdate the enabled and checked state.
// Nothing is registered without a document, because most handlers use m_pDoc unchecked. The
// lambdas hold this, so they must not be called after the view is gone. Many actions test their
// condition again instead of relying on the menu state.
void CTrackView::RegisterMouseCommands() {
    if (m_pDoc == nullptr)
        return;
    m_commands.On(ID_EXTRAS_DISTANCE, [this] {
        // The test comes before BeginNewOperation, so a refused command only beeps and leaves a
        // running operation as it is. The commands below that beep follow the same order.
        if (!m_pDoc->HasCurrentEnd())
            return m_pDoc->Beep();
        BeginNewOperation();
        Arm(std::make_unique<DistanceOperation>(), true);
    });
    m_commands.OnUpdate(ID_EXTRAS_DISTANCE,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->HasCurrentEnd()); });
    m_commands.On(ID_EDIT_MOVE_MOUSE, [this] {
        CancelPendingOperation();
        // The earlier operation is already cancelled here, so it stays ended even if the move is
        // refused. The operation is armed only if the document accepted the move and really has
        // items moving.
        if (!m_pDoc->MoveGroup(true, 360.0f, 0, 0) || !m_pDoc->IsMovingItems())
            return;
        // Cancelling and resetting this flag are the two steps of BeginNewOperation, done
        // separately here because the document's move has to start between them.
        ThePendingOperation().AutoScrollArmed = false;
        Arm(std::make_unique<MoveItemsOperation>(), true);
        ShowStatus("");
        m_pDoc->UpdateAllViews(0);
    });
    // Checked while the items hang on the mouse.
    m_commands.OnUpdate(ID_EDIT_MOVE_MOUSE, [this](platform::CommandUi& ui) {
        ui.Enable(m_pDoc->CanMove());
        ui.SetCheck(m_pDoc->IsMovingItems() ? 1 : 0);
    });
    m_commands.On(ID_EDIT_MOVE_TO_TRACK, [this] {
        if (!m_pDoc->IsCurrentEndFree())
            return m_pDoc->Beep();
        CancelPendingOperation();
        // The pieces joined to the current end's piece go with it.
        m_pDoc->ClearMarks();
        // The old marks are cleared first, so that marks left from an earlier selection do not
        // travel along with this group.
        m_pDoc->MarkGroup(m_pDoc->GetCurrentEnd()->m_pElement, -1);
        m_pDoc->CountMarked();
        ThePendingOperation().AutoScrollArmed = false;
        Arm(std::make_unique<MoveToTrackOperation>(), true);
        m_pDoc->UpdateAllViews(0);
    });
    m_commands.OnUpdate(ID_EDIT_MOVE_TO_TRACK,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->IsCurrentEndFree()); });
    m_commands.On(ID_EDIT_TRANSFER_PROPERTIES, [this] {
        if (m_pDoc->GetCurrentPos() == nullptr)
            return m_pDoc->Beep();
        BeginNewOperation();
        Arm(std::make_unique<TransferPropertiesOperation>(), true);
    });
    m_commands.OnUpdate(ID_EDIT_TRANSFER_PROPERTIES,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->GetCurrentPos() != nullptr); });
    // ---- flex page (a piece on the mouse) ----
    m_commands.On(ID_INSERT_FLEX_STRAIGHT_CURVE, [this] { InsertFlexSymbol(); });
    m_commands.OnUpdate(ID_INSERT_FLEX_STRAIGHT_CURVE,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->CanInputFlexStraightCurve()); });
    // ---- radius connection ----
    m_commands.On(ID_INSERT_FIXED_RADIUS, [this] { ArmAtFreeEnd(std::make_unique<FixedRadiusOperation>()); });
    m_commands.OnUpdate(ID_INSERT_FIXED_RADIUS,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->CanConnectWithFixedRadius()); });
    // ---- flex input and change ----
    m_commands.On(ID_INSERT_FLEX_MOUSE, [this] { OnFlexInputByMouse(); });
    m_commands.OnUpdate(ID_INSERT_FLEX_MOUSE,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->CanInputFlexAtCurrentEnd()); });
    m_commands.On(ID_EDIT_CHANGE_FLEX, [this] { OnChangeFlexSymbol(); });
    m_commands.OnUpdate(ID_EDIT_CHANGE_FLEX,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->CanChangeFlexSymbol()); });
    // ---- flex divide, combine, turnout bend ----
    m_commands.On(ID_EDIT_DIVIDE_FLEX, [this] {
        CGleis* element = m_pDoc->GetFlexToDivide();
        if (element == nullptr)
            return m_pDoc->Beep();
        // Both refusals, no flex piece and no free number, return before BeginNewOperation, so the
        // running operation survives them.
        if (!m_pDoc->HasFreeFlexNumber())
            return; // message 36 told why
        BeginNewOperation();
        Arm(std::make_unique<FlexDivideOperation>(element), true);
    });
    m_commands.OnUpdate(ID_EDIT_DIVIDE_FLEX,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->CanDivideFlexSymbol()); });
    m_commands.On(ID_EDIT_BEND_FLEX_TURNOUT, [this] {
        BeginNewOperation();
        // The bend begins only after the previous operation has been cancelled, so that its cancel
        // handler cannot touch what the document sets up here. If the document returns no start,
        // nothing is armed, but the earlier operation stays ended.
        const auto start = m_pDoc->BeginFlexTurnoutBend();
        if (!start)
            return;
        Arm(std::make_unique<FlexTurnoutBendOperation>(*start), true);
        // The status text has to follow BeginNewOperation, which empties the status line while
        // cancelling. The same holds for the slope prompt further down.
        ShowStatus(platform::LoadString(IDS_BEND_FLEX_TURNOUT));
        BendFlexTurnout(0);
    });
    m_commands.OnUpdate(ID_EDIT_BEND_FLEX_TURNOUT,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->CanBendFlexTurnout()); });
    // ---- circuit model ----
    m_commands.On(ID_EXTRAS_SHOW_CIRCUIT, [this] {
        if (!m_pDoc->IsElectricTestOn())
            return m_pDoc->Beep();
        BeginNewOperation();
        m_pDoc->ClearShownCircuit();
        Arm(std::make_unique<ShowCircuitOperation>(), true);
    });
    m_commands.OnUpdate(ID_EXTRAS_SHOW_CIRCUIT,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->IsElectricTestOn()); });
    // ---- cables ----
    m_commands.On(ID_INSERT_CABLE, [this] {
        // The document is asked first; if it refuses the cable, the running operation continues.
        if (!m_pDoc->OnInsertCable())
            return;
        BeginNewOperation();
        Arm(std::make_unique<CableOperation>(), true);
    });
    m_commands.OnUpdate(ID_INSERT_CABLE, [](platform::CommandUi& ui) { ui.Enable(true); });
    m_commands.On(ID_INSERT_CONNECTION, [this] { ArmConnectionPlacement(); });
    m_commands.OnUpdate(ID_INSERT_CONNECTION, [](platform::CommandUi& ui) { ui.Enable(true); });
    // ---- catenary ----
    m_commands.On(ID_INSERT_CATENARY, [this] { StartCatenary(0); });
    m_commands.OnUpdate(ID_INSERT_CATENARY,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->CanInsertCatenary()); });
    m_commands.On(ID_INSERT_POLE, [this] { StartCatenary(1); });
    m_commands.OnUpdate(ID_INSERT_POLE,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->CanInsertCatenary()); });
    // ---- connections page, complex slope ----
    m_commands.On(ID_EDIT_COMPLEX_SLOPE, [this] {
        if (m_pDoc->CountMarked() < 2)
            return m_pDoc->Beep();
        BeginNewOperation();
        m_pointCount = 0; // no handles while the path is entered
        Arm(std::make_unique<ComplexSlopeOperation>(), true);
        ShowStatus(platform::LoadString(IDS_SLOPE_FIRST_POINT));
    });
    m_commands.OnUpdate(ID_EDIT_COMPLEX_SLOPE,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->MarkedCount() > 1); });
    // ---- plan file commands ----

    // ---- printing ----

    // ---- settings sheets ----

    // ---- library and layers sheets ----

    // ---- parts list ----

    // ---- conversion and mirroring ----
    // ---- create and separate symbols ----
    // ---- command availability ----
    // The View switches, checked while on.
    m_commands.On(ID_VIEW_ADDITIONAL_INFO, [this] { m_pDoc->ToggleAdditionalInfo(); });
    m_commands.OnUpdate(ID_VIEW_ADDITIONAL_INFO, [this](platform::CommandUi& ui) {
        ui.Enable(true);
        ui.SetCheck(m_pDoc->ShowsAdditionalInfo() ? 1 : 0);
    });
    m_commands.On(ID_VIEW_AUTO_TRACKING, [this] {
        if (m_pDoc->ToggleAutoTracking() && m_pDoc->HasCurrentEnd())
            CenterOn(m_pDoc->CurrentEnd().m_x, m_pDoc->CurrentEnd().m_y, false);
    });
    m_commands.OnUpdate(ID_VIEW_AUTO_TRACKING, [this](platform::CommandUi& ui) {
        ui.Enable(true);
        ui.SetCheck(m_pDoc->IsAutoTracking() ? 1 : 0);
    });
    m_commands.On(ID_VIEW_3D_HEIGHTS, [this] { m_pDoc->Toggle3dHeights(); });
    m_commands.OnUpdate(ID_VIEW_3D_HEIGHTS, [this](platform::CommandUi& ui) {
        ui.Enable(true);
        ui.SetCheck(m_pDoc->Shows3dHeights() ? 1 : 0);
    });
    // ---- modules ----
    m_commands.On(ID_MODULE_CREATE, [this] { OnModuleTransition(); });
    m_commands.OnUpdate(ID_MODULE_CREATE, [this](platform::CommandUi& ui) { ui.Enable(m_pDoc != nullptr); });
    // The module titles as plain text on the system clipboard.
    m_commands.On(ID_MODULE_COPY_LIST, [this] {
        if (m_pDoc == nullptr)
            return;
        // fromStdString reads the bytes as UTF-8, so the list text has to be in that encoding for
        // umlauts to arrive intact.
        QApplication::clipboard()->setText(QString::fromStdString(m_pDoc->ModuleListText()));
        platform::ShowMessage(IDS_MODULE_LIST_COPIED, platform::MB_OK | platform::MB_ICONINFORMATION);
    });
    m_commands.OnUpdate(ID_MODULE_COPY_LIST, [this](platform::CommandUi& ui) {
        ui.Enable(m_pDoc != nullptr && m_pDoc->CheckModules());
    });
    // ---- new-track wizard ----
    // ---- plan exports ----
    // File/Export, DXF, EMF, clipboard
    m_commands.On(ID_FILE_EXPORT, [this] { OnFileExport(); });
    m_commands.OnUpdate(ID_FILE_EXPORT, [](platform::CommandUi& ui) { ui.Enable(true); });
    // Edit/Copy as the document's edit commands route it, and then its pictures on the system
    // clipboard.
    m_commands.On(ID_EDIT_COPY, [this] {
        if (m_pDoc == nullptr)
            return;
        // The pictures first: Copy without marks takes the current element and may leave none.
        std::unique_ptr<QMimeData> pictures = CopiedElementsMimeData();
        // The clipboard takes ownership of the mime data, hence release(). If the document copies
        // nothing, the unique_ptr deletes the pictures and the system clipboard keeps its former
        // content. OnEditCopy stands first in the condition, so that the document's own copy is
        // made even when there are no pictures.
        if (m_pDoc->OnEditCopy() && pictures)
            QApplication::clipboard()->setMimeData(pictures.release());
        m_pDoc->UpdateAllViews(0);
    });
    // ---- framework ----
    m_commands.On(ID_INSERT_FRAMEWORK_SIDE, [this] { OnInsertFrameworkSide(); });
    m_commands.OnUpdate(ID_INSERT_FRAMEWORK_SIDE, [](platform::CommandUi& ui) { ui.Enable(true); });
    m_commands.On(ID_INSERT_RIB, [this] { OnInsertRib(); });
    m_commands.OnUpdate(ID_INSERT_RIB, [](platform::CommandUi& ui) { ui.Enable(true); });
    m_commands.On(ID_EXTRAS_DISTANCE_FRAMEWORK, [this] { OnDistanceToFrameworkSide(); });
    m_commands.OnUpdate(ID_EXTRAS_DISTANCE_FRAMEWORK,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->HasCurrentEnd()); });
    // ---- dimensions, pictures, camera ----
    m_commands.On(ID_INSERT_DIMENSION, [this] { ArmDimensioning(); });
    m_commands.OnUpdate(ID_INSERT_DIMENSION, [](platform::CommandUi& ui) { ui.Enable(true); });
    m_commands.On(ID_INSERT_IMAGE, [this] { ArmImagePlacement(); });
    m_commands.OnUpdate(ID_INSERT_IMAGE, [](platform::CommandUi& ui) { ui.Enable(true); });
    m_commands.On(ID_INSERT_CAMERA, [this] { ArmCameraPosition(); });
    m_commands.OnUpdate(ID_INSERT_CAMERA, [](platform::CommandUi& ui) { ui.Enable(true); });
    // ---- freehand lines by mouse ----
    m_commands.On(ID_INSERT_FREEHAND, [this] { OnInsertFreehandLine(); });
    m_commands.OnUpdate(ID_INSERT_FREEHAND, [](platform::CommandUi& ui) { ui.Enable(true); });
    // ---- heights, legends, structures by mouse ----
    m_commands.On(ID_INSERT_ELEVATION, [this] { ArmHeightMarker(); });
    m_commands.On(ID_INSERT_LEGEND, [this] { ArmLegend(); });
    m_commands.On(ID_INSERT_STRUCTURE, [this] { ArmStructure(); });
    for (unsigned id : {ID_INSERT_ELEVATION, ID_INSERT_LEGEND, ID_INSERT_STRUCTURE})
        m_commands.OnUpdate(id,
                            [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->GetElementCount() > 0); });
    // ---- platforms by mouse ----
    m_commands.On(ID_INSERT_PLATFORM, [this] { StartPlatformInput(); });
    m_commands.OnUpdate(ID_INSERT_PLATFORM, [](platform::CommandUi& ui) { ui.Enable(true); });
    // ---- double-click, lasso, polyline points ----
    RegisterDoubleClick();
    // ---- element kinds of the properties command ----
    RegisterClickCommands();
    RegisterDragCommands();
}

// Rounds a plan point to the nearest grid point, or to whole units when grid catch is off; with
// Ctrl the point stays exact. With a grid space of 50, x = 130 gives 2.6, rounded to 3, so 150,
// while 120 gives 2.4 and so 100. Halves round away from zero: -25 becomes -50. The lower limit of
// 1 prevents a division by zero if the grid space is 0.
PlanPointF CTrackView::SnapPoint(float x, float y, bool ctrlHeld) const {
    if (ctrlHeld)
        return {x, y};
    const float step =
        m_mouseSettings.gridCatch == 1 ? static_cast<float>(std::max(1, m_mouseSettings.gridSpace)) : 1.0f;
    return {std::round(x / step) * step, std::round(y / step) * step};
}

// ---- Qt events -------------------------------------------------------------------------------------

void CTrackView::mousePressEvent(QMouseEvent* event) {
    // In a scroll area these events arrive in viewport coordinates, so the point can go to the
    // mapping functions without an offset.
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
    // Only the left button needs its release, because it ends drags. The right and middle buttons
    // act on the press alone.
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
    // A press is offered in a fixed order, and the first taker ends it: setting a new origin, the
    // running operation, a handle, a cable end, and last the normal pick. Changing the order
    // changes which of several targets under the pointer wins.
    PendingOperation& pending = ThePendingOperation();
    // Another view's operation ends when this view is clicked: only one view owns it.
    if (pending.owner != nullptr && pending.owner != this)
        pending.owner->CancelPendingOperation();
    // The settings are fetched anew at each press, so a change in the options applies from the
    // next click on without any notification.
    if (m_mouseSource)
        m_mouseSettings = m_mouseSource();
    const PlanPointF plan = ClientToPlan(point.x, point.y);
    const LogicalPoint logical = m_map.DeviceToLogical(point);
    if (m_crosshairShown)
        DrawCrosshair(nullptr);
    // This stands before the capture test, so a new origin can be set even while an operation is
    // pending.
    if (ArmNewOrigin(point))
        return;
    if (HoldsCapture()) {
        // While an operation is pending, it gets the press and nothing is picked or marked, even
        // if the operation makes no use of the click.
        RunOperation([&](MouseOperation& operation) { operation.Press(*this, flags, point); });
        return;
    }
    if (BeginHandleDrag(logical))
        return;
    if (FlipCableEndAt(plan))
        return;
    ClickPick(flags, point, plan, logical);
}

// Handles a click that nothing else has taken. No hit starts the rubber band, an end number of 1
// or more means an end of a piece, and 0 means its reference point. Shift works on marks or the
// current end, and a plain click selects and may start a drag. Ctrl pans whatever lies under the
// pointer, so it is tested before any picking.
void CTrackView::ClickPick(unsigned flags, DevicePoint point, PlanPointF plan, LogicalPoint logical) {
    CTrackDoc& doc = *m_pDoc;
    m_hoverEnd.reset();
    if (flags & kMouseCtrl) {
        Arm(std::make_unique<PanningOperation>(point, m_map.GetDeviceScrollPosition()), false);
        return;
    }
    const LogicalPoint click{ViewMapping::RoundToInt(plan.x), ViewMapping::RoundToInt(plan.y)};
    // Distance from the previous click, in plan units: from (100, 200) to (400, 600) the text is
    // "<- 500 ->". The first click has no predecessor and shows question marks. Clicks with Ctrl,
    // or taken by an operation, do not get this far and so do not move the starting point.
    if (!m_clickSeen)
        m_distanceText = "<- ??? ->";
    else
        m_distanceText =
            platform::FormatC("<- %.0f ->", std::hypot(static_cast<double>(click.x - m_lastClick.x),
                                                       static_cast<double>(click.y - m_lastClick.y)));
    m_lastClick = click;
    m_clickSeen = true;

    CVerbindPos* hit =
        PickNearerPolyline(plan, doc.HitTestEnd(plan.x, plan.y, false, TheTrackDocApp().m_nPickRadius));
    // The label is tried before the test for an empty spot, because it may lie where no end is
    // hit; hit can therefore be null in this call.
    if (BeginLabelDrag(plan, logical, hit))
        return;
    if (hit == nullptr) {
        Arm(std::make_unique<RubberBandOperation>(logical), false);
        return;
    }
    const CVerbindPos target = *hit; // the map may change under the operations below
    CGleis* element = target.m_pElement;
    if (flags & kMouseShift) {
        if (target.m_nEnd >= 1) {
            // With two or more marks, Shift on an end does nothing, so a group marked piece by
            // piece is not lost through a slightly misplaced click. A single mark is given up for
            // the new current end.
            if (doc.MarkedCount() > 1)
                return;
            const bool cleared = doc.MarkedCount() == 1;
            if (cleared)
                doc.ClearMarks();
            // The former current piece has to be noted before SetCurrentEnd replaces it.
            if (const CGleis* before = doc.GetCurrentPos())
                m_hoverEnd = HoverPiece{before->m_nKey, before->m_nVariant};
            doc.SetCurrentEnd(&target);
            doc.UpdateAllViews(cleared ? 0 : 1);
            return;
        }
        // Shift extends a selection: if A is current and B is clicked with Shift, A is marked
        // first and then B, so both end up marked. This must happen before the current element is
        // reset below.
        if (doc.MarkedCount() == 0 && doc.GetCurrentPos() != nullptr)
            doc.MarkElement(doc.GetCurrentPos(), true);
        doc.SetCurrentPos(nullptr);
        // The mark is toggled, so a second Shift click on the same piece takes it out of the group
        // again.
        doc.MarkElement(element, !element->m_bMarked);
        ShowMarkedLength();
        doc.RecalcExtents();
        doc.UpdateAllViews(0);
        return;
    }
    // A plain click gives up all marks. The flag is remembered because the views are updated with
    // hint 0 if marks were cleared and with 1 if only the selection moved.
    const bool cleared = doc.MarkedCount() > 0;
    if (cleared)
        doc.ClearMarks();
    if (target.m_nEnd >= 1) {
        doc.SetCurrentEnd(&target);
        // Joining is tried only with automatic connection switched on. The views are updated here
        // when no join took place; otherwise JoinEndByClick, which gets the same hint, is left to
        // do it.
        if (!m_mouseSettings.autoConnect || !doc.JoinEndByClick(target, cleared ? 0 : 1))
            doc.UpdateAllViews(cleared ? 0 : 1);
        return;
    }
    doc.SetCurrentPos(element);
    doc.UpdateAllViews(cleared ? 0 : 1);
    if (IsDraggable(*element)) {
        // The starting position and angle are copied into the feedback, so the ghost can move
        // while the element itself keeps its place.
        m_feedback.dragElement = element;
        m_feedback.dragX = element->m_x;
        m_feedback.dragY = element->m_y;
        m_feedback.dragAngle = element->m_angle;
        m_feedback.dragMoved = false;
        // The picture is drawn once with the new selection; while dragging only the ghost is.
        m_cacheValid = false;
        m_lastHint = 4;
        // Offset from the click to the reference point. With the piece at x = 1000 and the click
        // at 1003 it is -3, and adding it to the mouse position keeps the piece from jumping to
        // the pointer when the drag starts.
        const PlanPointF grab{element->m_x - static_cast<float>(click.x),
                              element->m_y - static_cast<float>(click.y)};
        Arm(std::make_unique<ElementDragOperation>(grab, logical, false, false), false);
    }
}

DevicePoint CTrackView::AutoScroll(DevicePoint& point) {
    PendingOperation& pending = ThePendingOperation();
    DevicePoint step;
    // Scrolls the plan while the pointer is in the border zone and returns the distance scrolled
    // in device pixels, or zero if nothing moved. The caller's point is corrected along with it,
    // so that it still refers to the same spot of the plan. A point outside the client area counts
    // as in the zone.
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
    // A command chosen from a menu leaves the pointer near the border. Until it has been in the
    // inner area once, the plan stays still instead of running away.
    if (!pending.AutoScrollArmed)
        return {};
    const DevicePoint before = m_map.GetDeviceScrollPosition();
    m_map.ScrollToDevicePosition({before.x + step.x, before.y + step.y});
    const DevicePoint after = m_map.GetDeviceScrollPosition();
    // What counts is the distance really scrolled, not the one asked for: if the position only
    // gets from 970 to 1000, the step is 30. At the end of the range it is 0, and neither the
    // point nor the cursor may then be moved.
    step = {after.x - before.x, after.y - before.y};
    if (step.x == 0 && step.y == 0)
        return {};
    SyncScrollBars();
    m_cacheValid = false;
    viewport()->update();
    point.x -= step.x;
    point.y -= step.y;
    // The cursor goes back by half the step only. In a view 800 wide, a pointer at 790 gives a
    // point of 740 and a cursor at 765, outside the zone that begins at 780, so the next scroll
    // needs a new move to the border. If the pointer has left the viewport, it is not pulled back.
    if (viewport()->underMouse())
        QCursor::setPos(viewport()->mapToGlobal(QPoint(point.x + step.x / 2, point.y + step.y / 2)));
    return step;
}

void CTrackView::OnMouseMove(unsigned flags, DevicePoint point) {
    if (m_pDoc == nullptr)
        return;
    // Moves reach the operation without any button held, because operations armed by a command
    // follow the free mouse.
    if (HoldsCapture()) {
        RunOperation([&](MouseOperation& operation) { operation.Move(*this, flags, point); });
        return;
    }
    // Hover: the cursor tells what a click would pick.
    if (HoverHandles(m_map.DeviceToLogical(point)))
        return;
    const PlanPointF plan = ClientToPlan(point.x, point.y);
    if (CurrentCableEndAt(plan) != 0) {
        viewport()->setCursor(Qt::DragMoveCursor);
        return;
    }
    // The same search and radius as in ClickPick, after handles and cable ends as in
    // OnLButtonDown. Keep the two in step, or the cursor will promise something other than what
    // the click picks.
    const CVerbindPos* hit =
        PickNearerPolyline(plan, m_pDoc->HitTestEnd(plan.x, plan.y, false, TheTrackDocApp().m_nPickRadius));
    if (hit == nullptr)
        viewport()->unsetCursor();
    else if (hit->m_nEnd == 0)
        viewport()->setCursor(Qt::SizeAllCursor);
    else
        viewport()->setCursor(m_pDoc->IsEndFree(hit) ? Qt::CrossCursor : Qt::PointingHandCursor);
}

void CTrackView::OnLButtonUp(unsigned flags, DevicePoint point) {
    // A release can arrive after its operation has ended, for instance when the focus was lost
    // during the drag; it is then ignored.
    if (!HoldsCapture() || m_pDoc == nullptr)
        return;
    RunOperation([&](MouseOperation& operation) { operation.Release(*this, flags, point); });
}

void CTrackView::OnRButtonDown(unsigned flags, DevicePoint point) {
    // With the left button held (a drag running) the right button does nothing.
    if (HoldsCapture()) {
        // Without the left button, as with an operation armed by a command, a right click cancels.
        // It is used up by that and does not go on to the middle button's action.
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

void CTrackView::BeginNewOperation() {
    // Has to come before Arm and before any status text for the new operation, since cancelling
    // clears both.
    CancelPendingOperation();
    ThePendingOperation().AutoScrollArmed = false; // armed again once the pointer was away from the border
}

void CTrackView::CancelPendingOperation() {
    PendingOperation& pending = ThePendingOperation();
    if (m_crosshairShown)
        DrawCrosshair(nullptr);
    // Noted before the cancel handler runs, because the handler may release the capture itself;
    // asking afterwards would then skip the cleanup below.
    const bool mine = pending.IsArmedBy(this);
    // The operation gets its chance to undo its work while it is still armed; the slot is cleared
    // only further down. Without a document the handler is skipped, but the operation is dropped
    // all the same.
    if (mine && m_pDoc != nullptr)
        RunOperation([&](MouseOperation& operation) { operation.Cancel(*this); });
    if (mine) {
        // The handles are collected again by the next drawing.
        m_pointCount = 0;
        ShowSymbolBarAgain();
    }
    m_feedback = MouseFeedback{};
    // An operation that belongs to another view stays untouched; only this view's own feedback,
    // cursor and status line are reset in that case.
    if (mine || pending.owner == nullptr)
        pending.Clear();
    viewport()->unsetCursor();
    viewport()->update();
    ShowStatus("");
}

// ---- feedback --------------------------------------------------------------------------------------

void CTrackView::DrawMouseFeedback(platform::Device& dc) {
    PendingOperation& pending = ThePendingOperation();
    // The operation is called directly here and not through RunOperation, so nothing defers its
    // deletion: DrawFeedback must only draw and must not end the operation.
    if (pending.IsArmedBy(this) && pending.operation)
        pending.operation->DrawFeedback(*this, dc);
    if (m_feedback.band) {
        const platform::PenGuard pen(dc, platform::Pen::Solid(0, platform::Rgb(0, 0, 0)));
        // Without a brush the rectangle stays unfilled and the plan shows through the band. The
        // old brush is put back for the drawing that follows.
        const platform::Brush old = dc.SelectBrush(platform::Brush::NullBrush());
        dc.Rectangle(
            {m_feedback.bandFrom.x, m_feedback.bandFrom.y, m_feedback.bandTo.x, m_feedback.bandTo.y});
        dc.SelectBrush(old);
    }
    DrawClickFeedback(dc);
    DrawDragFeedback(dc);
}
