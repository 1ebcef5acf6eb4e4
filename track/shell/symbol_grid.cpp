#include "track/shell/symbol_grid.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>

namespace {

QRect ToQRect(const platform::Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

CSymbolGrid::CSymbolGrid(QWidget* parent) : QWidget(parent), m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
    setObjectName(QString::number(kControlId));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_layout.SetScrollBarWidth(m_scrollBar->sizeHint().width());
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (value == m_layout.GetScrollPos())
            return;
        m_layout.SetScrollPos(value);
        update();
    });
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int) { setFocus(); });
}

void CSymbolGrid::SyncScrollBar() {
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setRange(0, m_layout.GetScrollMax());
    m_scrollBar->setPageStep(std::max(height(), 1));
    m_scrollBar->setSingleStep(m_layout.GetRowHeight());
    m_scrollBar->setValue(m_layout.GetScrollPos());
    const int w = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - w, 0, w, height());
    m_scrollBar->setVisible(m_layout.IsScrollBarShown());
}

void CSymbolGrid::SetLayout(int columns, int rowHeight, int selectedRowHeight, bool separators) {
    if (m_layout.SetLayout(columns, rowHeight, selectedRowHeight, separators)) {
        SyncScrollBar();
        update();
    }
}

void CSymbolGrid::SetItemCount(int count) {
    m_layout.SetItemCount(count);
    SyncScrollBar();
    update();
}

QRect CSymbolGrid::GetCellRect(int item) const {
    return ToQRect(m_layout.GetCellRect(item));
}

void CSymbolGrid::ChangeSelection(int item) {
    const int old = m_layout.GetSelection();
    const int scroll = m_layout.GetScrollPos();
    const QRect oldCell = old >= 0 ? GetCellRect(old) : QRect();
    const bool whole = m_layout.SetSelection(item);
    SyncScrollBar();
    if (whole || scroll != m_layout.GetScrollPos()) {
        update();
        return;
    }
    if (old >= 0)
        update(oldCell.adjusted(0, 0, 1, 1));
    if (item >= 0)
        update(GetCellRect(item).adjusted(0, 0, 1, 1));
}

void CSymbolGrid::SetSelection(int item) {
    ChangeSelection(item);
}

void CSymbolGrid::EnsureVisible(int item) {
    m_layout.EnsureVisible(item);
    SyncScrollBar();
    update();
}

void CSymbolGrid::ScrollToTop(int item) {
    m_layout.ScrollToTop(item);
    SyncScrollBar();
    update();
}

void CSymbolGrid::SetScrollPos(int pos) {
    m_layout.SetScrollPos(pos);
    SyncScrollBar();
    update();
}

bool CSymbolGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int item = HitTest(help->pos());
        if (item >= 0 && toolTip)
            QToolTip::showText(help->globalPos(), toolTip(item), this, GetCellRect(item));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void CSymbolGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int barWidth = m_layout.IsScrollBarShown() ? m_scrollBar->width() : 0;
    const QRect client(0, 0, width() - barWidth, height());
    painter.fillRect(event->rect().intersected(client), palette().color(QPalette::Base));
    m_cellsDrawn = 0;
    const auto [first, last] = m_layout.VisibleItems();
    const int selection = m_layout.GetSelection();
    for (int i = first; i <= last; ++i) {
        const QRect cell = GetCellRect(i);
        if (!cell.intersects(event->rect()))
            continue;
        painter.save();
        painter.setClipRect(cell.intersected(client));
        const bool focus = hasFocus() && (i == selection || (selection < 0 && i == 0));
        if (drawCell)
            drawCell(painter, i, cell, i == selection, focus);
        ++m_cellsDrawn;
        painter.restore();
        if (m_layout.HasSeparators()) {
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
            if ((i % m_layout.GetColumns()) != m_layout.GetColumns() - 1)
                painter.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        }
    }
    if (m_layout.GetItemCount() == 0 && hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        painter.drawRect(QRect(-1, -1, m_layout.GetColumnWidth() + 1, m_layout.GetRowHeight() + 1));
    }
}

void CSymbolGrid::resizeEvent(QResizeEvent*) {
    m_layout.SetClientSize(width(), height());
    SyncScrollBar();
    update();
    if (onResized)
        onResized();
}

void CSymbolGrid::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const int item = HitTest(event->position().toPoint());
    if (item >= 0)
        ChangeSelection(item);
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = event->position().toPoint();
        m_pressed = true;
        m_dragStarted = false;
    }
}

void CSymbolGrid::mouseMoveEvent(QMouseEvent* event) {
    // A drag begins only beyond the desktop's drag distance: a click with a small jiggle of the
    // mouse stays a click.
    if (!m_pressed || m_dragStarted || !(event->buttons() & Qt::LeftButton) || GetSelection() < 0)
        return;
    if ((event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragStarted = true;
    if (onBeginDrag)
        onBeginDrag(GetSelection(), event->position().toPoint());
}

void CSymbolGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        if (GetSelection() >= 0 && onRightClick)
            onRightClick(GetSelection(), point);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const bool after = m_doubleClicked || m_dragStarted;
    m_pressed = false;
    m_doubleClicked = false;
    m_dragStarted = false;
    if (!after && GetSelection() >= 0 && onClick)
        onClick(GetSelection(), point);
}

void CSymbolGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_doubleClicked = true;
    if (GetSelection() >= 0 && HitTest(event->position().toPoint()) == GetSelection() && onDoubleClick)
        onDoubleClick(GetSelection(), event->position().toPoint());
}

void CSymbolGrid::keyPressEvent(QKeyEvent* event) {
    using Key = CSymbolGridLayout::Key;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (onEnter)
            onEnter();
        return;
    }
    if (m_layout.GetItemCount() == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    Key key;
    switch (event->key()) {
    case Qt::Key_Home:
        key = Key::Home;
        break;
    case Qt::Key_End:
        key = Key::End;
        break;
    case Qt::Key_PageUp:
        key = Key::PageUp;
        break;
    case Qt::Key_PageDown:
        key = Key::PageDown;
        break;
    case Qt::Key_Up:
        key = Key::Up;
        break;
    case Qt::Key_Down:
        key = Key::Down;
        break;
    case Qt::Key_Left:
        key = Key::Left;
        break;
    case Qt::Key_Right:
        key = Key::Right;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_layout.GetColumns() == 1 && (key == Key::Left || key == Key::Right)) {
        if (onTypeStep)
            onTypeStep(key == Key::Left ? -1 : 1);
        return;
    }
    const int next = m_layout.Navigate(key);
    if (next == GetSelection())
        return;
    ChangeSelection(next);
    repaint();
    if (onClick)
        onClick(next, QPoint(0, 0));
}

void CSymbolGrid::wheelEvent(QWheelEvent* event) {
    if (!m_layout.IsScrollBarShown())
        return;
    const int steps = event->angleDelta().y() > 0 ? -1 : 1;
    SetScrollPos(GetScrollPos() + steps * m_layout.GetRowHeight());
}

void CSymbolGrid::focusInEvent(QFocusEvent*) {
    update();
}

void CSymbolGrid::focusOutEvent(QFocusEvent*) {
    update();
}
