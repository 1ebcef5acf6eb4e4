// Docking: the marked symbols dock to the element clicked next, one that takes symbols; the
// cursor shows over which elements a click would dock them.

#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>

namespace {

// The docking cursors: an anchor, with a plus beside it over an element that takes the symbols,
// crossed out elsewhere.
QCursor DockCursor(bool target) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(12, 5), 3, 3);
    p.drawLine(QPointF(12, 8), QPointF(12, 26));
    p.drawLine(QPointF(7, 12), QPointF(17, 12));
    p.drawArc(QRectF(4, 14, 16, 13), 180 * 16, 180 * 16);
    if (target) {
        p.setPen(QPen(Qt::darkGreen, 3));
        p.drawLine(QPointF(25, 3), QPointF(25, 13));
        p.drawLine(QPointF(20, 8), QPointF(30, 8));
    } else {
        p.setPen(QPen(Qt::red, 2));
        p.drawEllipse(QPointF(25, 8), 5, 5);
        p.drawLine(QPointF(21.5, 11.5), QPointF(28.5, 4.5));
    }
    p.end();
    return QCursor(pixmap, 12, 16);
}

// The element under the plan point that would take the marked symbols: inside the planning
// square, hit at its reference point, not marked, not current, and one that has states.
CGleis* DockTargetAt(CTrackView& view, CTrackDoc& doc, PlanPointF plan) {
    const float zoom = view.GetZoom();
    const LogicalPoint logical{ViewMapping::RoundToInt(plan.x * zoom),
                               ViewMapping::RoundToInt(plan.y * zoom)};
    if (!view.IsInPlanArea(logical.x, logical.y))
        return nullptr;
    const CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, false, TheTrackDocApp().m_nPickRadius);
    if (hit == nullptr || hit->m_nEnd != 0 || hit->m_pElement == nullptr)
        return nullptr;
    CGleis* e = hit->m_pElement;
    if (e->m_bMarked || e == doc.GetCurrentPos() || TheTrackApp().GetSymbolStateCount(e->m_nKey) < 1)
        return nullptr;
    return e;
}

} // namespace

void DockOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    CTrackDoc& doc = Doc(view);
    CGleis* target = DockTargetAt(view, doc, PlanAt(view, point));
    if (target == nullptr)
        doc.Beep();
    else
        doc.DockMarkedSymbolsTo(target);
    view.CancelPendingOperation();
}

void DockOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    m_target = DockTargetAt(view, Doc(view), PlanAt(view, point));
    static const QCursor onTarget = DockCursor(true);
    static const QCursor noTarget = DockCursor(false);
    view.viewport()->setCursor(m_target != nullptr ? onTarget : noTarget);
}
