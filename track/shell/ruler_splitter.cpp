#include "track/shell/ruler_splitter.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace {

constexpr QRgb kRulerGrey = 0xDCDCDC;

int RoundInt(double v) {
    return int(std::lround(v));
}

// Plan values from the first multiple of `step` (rounded toward zero) up to below `end`.
template <class F> void ForEachTick(int start, int end, int step, F&& f) {
    for (long long v = (start / step) * static_cast<long long>(step); v < end; v += step)
        f(int(v));
}

// The widget of the plan view that takes its mouse input.
QWidget* InputWidget(QWidget* view) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view))
        return area->viewport();
    return view;
}

// A left press in a ruler or in the corner box starts the definition of the plan's point 0/0:
// the plan view becomes the active pane and gets a left button press at (-1, -1), without any
// key held.
void PressIntoView(QWidget* view) {
    QWidget* target = InputWidget(view);
    view->setFocus(Qt::MouseFocusReason);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(-1, -1), target->mapToGlobal(QPointF(-1, -1)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// The drag that began in the ruler goes on in the plan view: moves and the release reach the
// view at the same screen point.
void ForwardIntoView(QWidget* view, const QMouseEvent& event) {
    QWidget* target = InputWidget(view);
    const QPointF global = event.globalPosition();
    QMouseEvent copy(event.type(), target->mapFromGlobal(global), global, event.button(), event.buttons(),
                     event.modifiers());
    QApplication::sendEvent(target, &copy);
}

} // namespace

void ForwardRulerMouse(QWidget* view, QMouseEvent* event) {
    if (view == nullptr)
        return;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton)
            PressIntoView(view);
        break;
    case QEvent::MouseMove:
        if (event->buttons() & Qt::LeftButton)
            ForwardIntoView(view, *event);
        break;
    case QEvent::MouseButtonRelease:
        if (event->button() == Qt::LeftButton)
            ForwardIntoView(view, *event);
        break;
    default:
        break;
    }
}

CRulerView::CRulerView(bool horizontal, int size, QWidget* parent)
    : QWidget(parent), m_horizontal(horizontal), m_size(size) {
    // The rulers cannot be dragged to another size or get the focus; a press in them starts the
    // definition of the plan's point 0/0 in the view.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (horizontal)
        setFixedHeight(size);
    else
        setFixedWidth(size);
}

std::pair<int, int> CRulerView::TickSpacing(double r) {
    std::pair<int, int> spacing{50, 10};
    if (r > 0.5)
        spacing = {100, 50};
    if (r > 1.5)
        spacing = {500, 100};
    if (r > 5)
        spacing = {1000, 500};
    if (r > 15)
        spacing = {5000, 1000};
    return spacing;
}

int CRulerView::PixelOf(double value) const {
    if (m_horizontal) {
        const int span = m_rect.right - m_rect.left;
        return span ? RoundInt((value - m_rect.left) * (width() - m_scrollBar) / span) : -1;
    }
    // The plan's y axis points up: the top of the ruler is the rectangle's top.
    const int span = m_rect.top - m_rect.bottom;
    return span ? RoundInt((m_rect.top - value) * (height() - m_scrollBar) / span) : -1;
}

void CRulerView::Update(int mode, const PlanRect& rect, float x, float y, QSize viewSize, int scrollBar) {
    if (mode == 3) {
        if (m_rect.IsEmpty())
            return;
        const int old = m_marker;
        m_marker = PixelOf(m_horizontal ? x : y);
        if (old == m_marker)
            return;
        // Only the strips of the old and the new marker are shown anew, from the picture of ticks.
        for (int at : {old, m_marker})
            if (at >= 0)
                update(m_horizontal ? QRect(at, 0, 1, height()) : QRect(0, at, width(), 1));
        return;
    }
    m_viewSize = viewSize;
    m_scrollBar = scrollBar;
    if (rect == m_rect)
        return;
    m_rect = rect;
    m_marker = -1;
    // The ticks are drawn at the next paint, once for all changes until then.
    m_ticks = QPixmap();
    update();
}

void CRulerView::RenderTicks() {
    ++m_renders;
    const qreal dpr = devicePixelRatioF();
    m_ticks = QPixmap(size() * dpr);
    m_ticks.setDevicePixelRatio(dpr);
    m_ticks.fill(QColor::fromRgb(kRulerGrey));
    if (m_rect.IsEmpty() || width() <= 0 || height() <= 0)
        return;
    QPainter p(&m_ticks);
    p.setPen(QPen(Qt::black, 0));
    QFont font("Times New Roman");
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(m_horizontal ? (m_size == 32 ? 18 : 12) : (m_size == 32 ? 15 : 10));
    p.setFont(font);

    // Tick spacing from the plan mm per pixel of the plan view, the larger of both directions.
    const double across =
        m_viewSize.width() > 0 ? double(m_rect.right - m_rect.left) / m_viewSize.width() : 0;
    const double down =
        m_viewSize.height() > 0 ? double(m_rect.top - m_rect.bottom) / m_viewSize.height() : 0;
    const auto [major, minor] = TickSpacing(std::max(across, down));
    const int small = std::max(1, major / 10);
    const struct {
        int step;
        int offset;
        bool label;
    } rows[] = {{major, 0, true}, {minor, m_size * 9 / 16, false}, {small, m_size * 12 / 16, false}};
    const QFontMetrics metrics(font);
    for (const auto& row : rows) {
        if (m_horizontal) {
            ForEachTick(m_rect.left, m_rect.right, row.step, [&](int v) {
                const int x = PixelOf(v);
                p.drawLine(x, row.offset, x, height());
                if (row.label) {
                    const QString text = QString::number(v);
                    p.drawText(x - metrics.horizontalAdvance(text) - 1, metrics.ascent(), text);
                }
            });
        } else {
            // Values run downwards from the top: -top ... -bottom, labelled with the plan's y.
            ForEachTick(-m_rect.top, -m_rect.bottom, row.step, [&](int v) {
                const int y = PixelOf(-v);
                p.drawLine(row.offset, y, width(), y);
                if (row.label) {
                    p.save();
                    p.translate(metrics.ascent(), y - 1);
                    p.rotate(-90);
                    p.drawText(0, 0, QString::number(-v));
                    p.restore();
                }
            });
        }
    }
}

void CRulerView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Drawn here, not at each resize: a window that is being laid out resizes its rulers often.
    if (m_ticks.isNull() || m_ticks.size() != size() * devicePixelRatioF())
        RenderTicks();
    p.drawPixmap(event->rect(), m_ticks,
                 QRectF(QPointF(event->rect().topLeft()) * devicePixelRatioF(),
                        QSizeF(event->rect().size()) * devicePixelRatioF()));
    if (m_marker >= 0) {
        // The marker inverts what lies under it.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 0));
        if (m_horizontal)
            p.drawLine(m_marker, 0, m_marker, height());
        else
            p.drawLine(0, m_marker, width(), m_marker);
    }
}

CRulerCornerView::CRulerCornerView(int size, QWidget* parent) : QWidget(parent), m_size(size) {
    setFixedSize(size, size);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolTip("Define point 0/0");
}

void CRulerCornerView::paintEvent(QPaintEvent*) {
    // Our corner picture: the plan's origin, a cross of two axes with a ring at their meeting.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgb(kRulerGrey));
    const qreal s = m_size / 16.0;
    p.setPen(QPen(QColor(40, 40, 40), s));
    p.drawLine(QPointF(3 * s, 12.5 * s), QPointF(15 * s, 12.5 * s));
    p.drawLine(QPointF(3.5 * s, 1 * s), QPointF(3.5 * s, 13 * s));
    p.setPen(QPen(QColor(200, 40, 40), 1.2 * s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(3.5 * s, 12.5 * s), 2.3 * s, 2.3 * s);
}

void CRulerCornerView::mousePressEvent(QMouseEvent* event) {
    ForwardRulerMouse(m_target, event);
}

void CRulerCornerView::mouseMoveEvent(QMouseEvent* event) {
    ForwardRulerMouse(m_target, event);
}

void CRulerCornerView::mouseReleaseEvent(QMouseEvent* event) {
    ForwardRulerMouse(m_target, event);
}

void CRulerView::mousePressEvent(QMouseEvent* event) {
    ForwardRulerMouse(m_target, event);
}

void CRulerView::mouseMoveEvent(QMouseEvent* event) {
    ForwardRulerMouse(m_target, event);
}

void CRulerView::mouseReleaseEvent(QMouseEvent* event) {
    ForwardRulerMouse(m_target, event);
}

CRulerSplitter::CRulerSplitter(QWidget* view, bool large, QWidget* parent)
    : QWidget(parent), m_view(view), m_size(large ? 32 : 16) {
    m_corner = new CRulerCornerView(m_size, this);
    m_horizontal = new CRulerView(true, m_size, this);
    m_vertical = new CRulerView(false, m_size, this);
    m_corner->SetTarget(view);
    m_horizontal->SetTarget(view);
    m_vertical->SetTarget(view);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    m_grid->addWidget(m_corner, 0, 0);
    m_grid->addWidget(m_horizontal, 0, 1);
    m_grid->addWidget(m_vertical, 1, 0);
    m_grid->addWidget(view, 1, 1);
    ShowRulers(false, false);
}

void CRulerSplitter::ShowRulers(bool show, bool remember) {
    if (remember)
        m_shown = show;
    if (show == m_visible && m_layouts > 0)
        return; // nothing changed: no layout
    m_visible = show;
    for (QWidget* w : {static_cast<QWidget*>(m_corner), static_cast<QWidget*>(m_horizontal),
                       static_cast<QWidget*>(m_vertical)})
        w->setVisible(show);
    m_grid->setSpacing(show ? 1 : 0);
    ++m_layouts;
}

void CRulerSplitter::UpdateRulers(int mode, int left, int top, int right, int bottom, float x, float y,
                                  float zoom) {
    if (mode != 3 && zoom > 0) {
        // Logical units to plan mm; y up: the larger value is the top.
        const int l = RoundInt(left / zoom), r = RoundInt(right / zoom);
        const int t = RoundInt(std::max(top, bottom) / zoom), b = RoundInt(std::min(top, bottom) / zoom);
        m_rect = {std::min(l, r), t, std::max(l, r), b};
    }
    QSize viewSize = m_view->size();
    int vBar = 0, hBar = 0;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(m_view)) {
        viewSize = area->viewport()->size();
        vBar = area->verticalScrollBar()->isVisible() ? area->verticalScrollBar()->width() : 0;
        hBar = area->horizontalScrollBar()->isVisible() ? area->horizontalScrollBar()->height() : 0;
    }
    // The horizontal ruler spans the view and its vertical scroll bar, and so on.
    m_horizontal->Update(mode, m_rect, x, y, viewSize, vBar);
    m_vertical->Update(mode, m_rect, x, y, viewSize, hBar);
    if (m_shown)
        ShowRulers(true, false); // lays out only when that changed something
}
