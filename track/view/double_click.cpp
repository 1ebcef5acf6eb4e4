// What the plan does with a double click and Enter while no mouse operation runs, Delete point
// on a drawn item's point, and the end of an operation when the window loses the activation.

#include "track/dialogs/property_pages.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/drawn_item.h"
#include "track/view/operations/operations.h"
#include "track/view/properties_command.h"
#include "track/view/track_view.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

// The release of a handle drag writes the item's points back; Delete point ends that way at once.
class PointDeleteWriteBack : public HandleDragOperation {
public:
    explicit PointDeleteWriteBack(int removed) : HandleDragOperation(removed) { m_moved = true; }
};

} // namespace

void CTrackView::RegisterDoubleClick() {
    SetDoubleClickHandler([this](QMouseEvent& event) {
        if (event.button() != Qt::LeftButton)
            return false;
        const QPoint p = event.position().toPoint();
        const unsigned flags = ((event.modifiers() & Qt::ShiftModifier) ? kMouseShift : 0u) |
                               ((event.modifiers() & Qt::ControlModifier) ? kMouseCtrl : 0u);
        return OnPlanDoubleClick(flags, {p.x(), p.y()});
    });
    m_commands.On(ID_EDIT_DELETE_POINT, [this] { OnDeletePolylinePoint(); });
    m_commands.OnUpdate(ID_EDIT_DELETE_POINT,
                        [this](platform::CommandUi& ui) { ui.Enable(CanDeletePolylinePoint()); });
}

bool CTrackView::OnPlanDoubleClick(unsigned flags, DevicePoint point) {
    if (m_pDoc == nullptr)
        return false;
    if (HoldsCapture()) {
        // Cables are laid by clicks: the double click ends their input.
        if (ThePendingOperation().As<CableOperation>() == nullptr)
            return false;
        CancelPendingOperation();
        return true;
    }
    CTrackDoc& doc = *m_pDoc;
    const bool ctrl = (flags & kMouseCtrl) != 0;
    if (ctrl && m_hoverEnd) {
        // One more of the piece that was current before the end was Shift-clicked.
        const HoverPiece piece = *m_hoverEnd;
        if (TheTrackApp().GetSymbolStateCount(piece.key) != 0 &&
            doc.InsertPieceAtCurrentEnd(piece.key, piece.variant))
            OfferTurnoutAccessories();
        return true;
    }
    if (doc.HasCurrentEnd()) {
        RepeatPieceAtCurrentEnd();
        return true;
    }
    if (doc.GetCurrentPos() == nullptr && doc.MarkedCount() == 2) {
        SheetRunner sheets;
        sheets.prepare = [this](CEigenschaftenDlg& sheet) {
            if (CGleis* other = sheet.element; other != nullptr && !other->BoundsAreZero())
                sheet.placement = [this, other](QDialog& form) {
                    const platform::Rect& b = other->m_rcBounds;
                    PlaceDialogBeside(form, float(b.left), float(b.top), float(b.right), float(b.bottom));
                };
        };
        doc.ShowSectionProfile(sheets);
        return true;
    }
    if (ctrl)
        return false;
    const PlanPointF p = ClientToPlan(point.x, point.y);
    CGleis* element = ElementAtPoint(doc, p.x, p.y);
    if (element == nullptr)
        return false;
    // An element outside the marked ones is edited alone.
    if (!element->m_bMarked)
        doc.ClearMarks();
    doc.SetCurrentPos(element);
    RunPropertiesCommand(*this);
    return true;
}

bool CTrackView::RepeatPieceAtCurrentEnd() {
    if (m_pDoc == nullptr || !m_pDoc->RepeatPieceAtCurrentEnd())
        return false;
    OfferTurnoutAccessories();
    return true;
}

bool CTrackView::OnEnterKey(const QKeyEvent& event) {
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    if (HoldsCapture()) {
        // Enter keeps the bend of a flex turnout, as the click does.
        if (ThePendingOperation().As<FlexTurnoutBendOperation>() == nullptr)
            return false;
        RunOperation([this](MouseOperation& operation) { operation.Press(*this, 0, {0, 0}); });
        return true;
    }
    if (m_pDoc == nullptr || !m_pDoc->HasCurrentEnd())
        return false;
    RepeatPieceAtCurrentEnd();
    return true;
}

void CTrackView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // The program or its window lost the activation while an operation of this view waits for the
    // mouse (the focus may have been elsewhere, so no focus-out came): it ends as with Esc. A
    // dialog that the operation's own handler opens leaves it running.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && HoldsCapture() &&
        ThePendingOperation().running == 0)
        CancelPendingOperation();
}

// ---- Delete point --------------------------------------------------------------------------------

bool CTrackView::TakeHotPoint(QPoint client) {
    m_hotPoint = -1;
    m_hotElement = nullptr;
    if (m_pDoc == nullptr || HoldsCapture())
        return false;
    const int hit = HitTestHandles(m_map.DeviceToLogical({client.x(), client.y()}));
    if (hit < 0 || hit >= m_pointCount)
        return false; // a midpoint handle is no point of the item
    m_hotPoint = hit;
    m_hotElement = m_pDoc->GetCurrentPos();
    m_hotAt = m_points[static_cast<std::size_t>(hit)];
    return true;
}

bool CTrackView::CanDeletePolylinePoint() const {
    if (m_pDoc == nullptr || m_hotPoint < 0 || m_hotPoint >= m_pointCount)
        return false;
    const CurrentItem item = CurrentItemOf(*m_pDoc);
    // The point must still be the one taken: the same item, its handles not collected anew.
    const PlanPointF& p = m_points[static_cast<std::size_t>(m_hotPoint)];
    if (item.element == nullptr || item.element != m_hotElement || p.x != m_hotAt.x || p.y != m_hotAt.y)
        return false;
    switch (item.kind) {
    case HandleItem::None:
    case HandleItem::Picture:
        return false;
    case HandleItem::Cable:
        // A cable's ends lie on their terminals.
        return m_hotPoint > 0 && m_hotPoint < m_pointCount - 1;
    default:
        return m_pointCount > 2;
    }
}

void CTrackView::OnDeletePolylinePoint() {
    if (m_pDoc == nullptr)
        return;
    if (HoldsCapture() || !CanDeletePolylinePoint())
        return m_pDoc->Beep();
    // A line keeps two points, a platform's outline three.
    const int least = CurrentItemOf(*m_pDoc).kind == HandleItem::Platform ? 3 : 2;
    if (m_pointCount - 1 < least)
        return m_pDoc->Beep();
    const int removed = m_hotPoint;
    m_hotPoint = -1;
    m_hotElement = nullptr;
    const auto first = m_points.begin();
    std::copy(first + removed + 1, first + m_pointCount, first + removed);
    --m_pointCount;
    m_extraHandles = 0;
    PointDeleteWriteBack(removed).Release(*this, 0, {0, 0});
}
