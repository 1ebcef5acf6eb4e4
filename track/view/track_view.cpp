#include "track/view/track_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstring>

CTrackView::CTrackView(CTrackDoc* pDoc, QWidget* parent) : QAbstractScrollArea(parent), m_pDoc(pDoc) {
    std::strncpy(m_endMarkerShape.data(), "Dp+,b,Dp-,b,#", m_endMarkerShape.size() - 1);
    m_infoBitmap = QImage(300, 200, QImage::Format_RGB32);
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    m_map.SetPixelsPerUnit(dpi / 254.0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

CTrackView::~CTrackView() = default;

LogicalPoint CTrackView::GetPointLogical(int i) const {
    if (i < 0 || i >= static_cast<int>(m_points.size()))
        return {};
    const float z = GetZoom();
    const PlanPointF& p = m_points[static_cast<std::size_t>(i)];
    return {ViewMapping::RoundToInt(p.x * z), ViewMapping::RoundToInt(p.y * z)};
}

void CTrackView::SyncScrollBars() {
    const DevicePoint pos = m_map.GetDeviceScrollPosition();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const QSignalBlocker bh(h);
    const QSignalBlocker bv(v);
    h->setRange(0, m_map.MaxScrollX());
    v->setRange(0, m_map.MaxScrollY());
    h->setPageStep(m_map.PageDevice());
    v->setPageStep(m_map.PageDevice());
    h->setSingleStep(m_map.LineDevice());
    v->setSingleStep(m_map.LineDevice());
    h->setValue(pos.x);
    v->setValue(pos.y);
}

void CTrackView::ZoomBy(float factor) {
    m_map.ZoomBy(factor);
    SyncScrollBars();
}

void CTrackView::CenterOn(float x, float y, bool force) {
    if (m_map.CenterOn(x, y, force)) {
        SyncScrollBars();
        viewport()->update();
    }
}

void CTrackView::OnInitialUpdate() {
    m_map.ApplyStoredZoom(-1, {}, 0);
    m_lastHint = 0;
    SyncScrollBars();
}

void CTrackView::OnZoomIn() {
    if (m_map.ZoomIn()) {
        SyncScrollBars();
        viewport()->update();
    }
}

void CTrackView::OnZoomOut() {
    if (m_map.ZoomOut()) {
        SyncScrollBars();
        viewport()->update();
    }
}

void CTrackView::OnZoomOutCutout() {
    if (m_map.ZoomOutCutout()) {
        SyncScrollBars();
        viewport()->update();
    }
}

void CTrackView::OnZoomFullscreen() {
    m_map.FitToWindow({});
    SyncScrollBars();
    viewport()->update();
}

void CTrackView::OnDrawNew() {
    viewport()->update();
}

void CTrackView::OnTracking() {}

void CTrackView::OnPageLayout() {
    m_pageLayout = !m_pageLayout;
    viewport()->update();
}

void CTrackView::OnUpdate(int hint, const int*) {
    m_lastHint = hint;
    if (hint == 0 || hint == 4 || hint == 1 || hint == 2)
        viewport()->update();
    m_changed = 1;
}

PlanPointF CTrackView::ClientToPlan(int px, int py) const {
    return m_map.DeviceToPlan({px, py});
}

void CTrackView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
}

void CTrackView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    m_map.SetClientSize(viewport()->width(), viewport()->height());
    SyncScrollBars();
}

void CTrackView::wheelEvent(QWheelEvent* event) {
    const QPoint cursor = event->position().toPoint();
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        m_map.WheelZoomAt(delta, {cursor.x(), cursor.y()});
    } else {
        DevicePoint pos = m_map.GetDeviceScrollPosition();
        pos.y += ViewMapping::WheelScrollDistance(delta, 3, m_map.LineDevice(), m_map.PageDevice(), false);
        m_map.ScrollToDevicePosition(pos);
    }
    SyncScrollBars();
    viewport()->update();
    event->accept();
}

void CTrackView::scrollContentsBy(int, int) {
    m_map.ScrollToDevicePosition({horizontalScrollBar()->value(), verticalScrollBar()->value()});
    viewport()->update();
}
