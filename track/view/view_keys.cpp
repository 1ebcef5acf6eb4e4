// The plan view's keys: cancelling, scrolling, and moving or turning a loose piece.

#include "track/document/track_doc.h"
#include "track/view/operations/mouse_operation.h"
#include "track/view/track_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

namespace {

// Pieces that turn by half the usual step: their variants lie 7.5 degrees apart.
constexpr uint16_t kHalfStepKeys[] = {35162, 35430};
constexpr float kHalfStep = 7.5f;

} // namespace

bool CTrackView::OnKeyDown(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape) {
        CancelPendingOperation();
        return true;
    }
    if (OnEnterKey(event))
        return true;
    // While a mouse operation runs the keys belong to it.
    if (QWidget::mouseGrabber() || HoldsCapture())
        return OnOperationKey(event);
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // A current piece none of whose ends is joined moves with the arrows instead of the plan.
    CGleis* current = m_pDoc ? m_pDoc->GetCurrentPos() : nullptr;
    const bool loose = current != nullptr && current->CountConnectedEnds() == 0;
    if (m_mouseSource)
        m_mouseSettings = m_mouseSource();
    const int step = m_mouseSettings.moveStep;
    float turn = float(m_mouseSettings.turnStep);
    if (current != nullptr)
        for (uint16_t key : kHalfStepKeys)
            if (current->m_nKey == key)
                turn = kHalfStep;
    // Each move is one step of the undo history (the document's move takes it).
    auto move = [this](float angle, int dx, int dy) { m_pDoc->MoveGroup(false, angle, dx, dy); };
    switch (event.key()) {
    case Qt::Key_PageUp:
        v->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        v->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool left = event.key() == Qt::Key_Left;
        if (shift) {
            if (loose && m_mouseSettings.turnStep > 0)
                move(left ? turn : -turn, 0, 0);
        } else if (loose && step > 0) {
            move(0.0f, left ? -step : step, 0);
        } else {
            h->triggerAction(left ? QAbstractSlider::SliderSingleStepSub
                                  : QAbstractSlider::SliderSingleStepAdd);
        }
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool up = event.key() == Qt::Key_Up;
        if (shift)
            return true; // nothing
        if (loose && step > 0)
            move(0.0f, 0, up ? step : -step);
        else
            v->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                                : QAbstractSlider::SliderSingleStepAdd);
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        return true; // nothing, with or without Shift
    default:
        break;
    }
    // Typing a letter or digit searches the symbol bar.
    const QString text = event.text();
    if (m_typingSink && text.size() == 1 && text[0].isLetterOrNumber() &&
        !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        m_typingSink(event);
        return true;
    }
    return false;
}

bool CTrackView::OnOperationKey(const QKeyEvent& event) {
    if (!HoldsCapture())
        return false;
    bool taken = false;
    RunOperation([&](MouseOperation& operation) { taken = operation.Key(*this, event); });
    return taken;
}

bool CTrackView::event(QEvent* event) {
    // Keys that the running operation takes before the menus' shortcuts (Delete during point
    // entry takes back a point instead of deleting the current element).
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        PendingOperation& pending = ThePendingOperation();
        if (HoldsCapture() && pending.operation && pending.operation->KeyFirst(*key)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}
