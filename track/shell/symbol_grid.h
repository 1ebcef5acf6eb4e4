#pragma once
// The scrolling cell grid of the symbol bar: lays its items out with CSymbolGridLayout, draws
// only the cells that are visible through a callback of its owner, and reports clicks, double
// clicks, right clicks, the start of a drag and the keys it does not handle itself.

#include "track/shell/symbol_grid_layout.h"

#include <QWidget>
#include <functional>

class QPainter;
class QScrollBar;

class CSymbolGrid : public QWidget {
public:
    static constexpr int kControlId = 783;

    explicit CSymbolGrid(QWidget* parent = nullptr);

    void SetLayout(int columns, int rowHeight, int selectedRowHeight, bool separators);
    void SetItemCount(int count);
    int GetItemCount() const { return m_layout.GetItemCount(); }
    int GetSelection() const { return m_layout.GetSelection(); }
    void SetSelection(int item);
    int GetUsableWidth() const { return m_layout.GetUsableWidth(); }
    QRect GetCellRect(int item) const;
    int HitTest(QPoint point) const { return m_layout.HitTest(point.x(), point.y()); }
    void EnsureVisible(int item);
    void ScrollToTop(int item);
    int GetScrollPos() const { return m_layout.GetScrollPos(); }
    void SetScrollPos(int pos);
    const CSymbolGridLayout& Layout() const { return m_layout; }
    // Cells drawn by the last paint (for checking that a scroll redraws only what shows).
    int CellsDrawnLastPaint() const { return m_cellsDrawn; }

    // Draws item i into its cell: painter, item, cell, selected, focus.
    std::function<void(QPainter&, int, const QRect&, bool, bool)> drawCell;
    std::function<void(int, QPoint)> onClick;       // button up, or keyboard change (point 0, 0)
    std::function<void(int, QPoint)> onDoubleClick; // no click follows
    std::function<void(int, QPoint)> onRightClick;
    std::function<void(int, QPoint)> onBeginDrag; // moved beyond the drag distance
    std::function<void()> onEnter;
    std::function<void(int)> onTypeStep; // Left / Right in a one-column grid: -1 / +1
    std::function<QString(int)> toolTip;
    std::function<void()> onResized; // the grid's own size changed

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SyncScrollBar();
    void ChangeSelection(int item); // repaints the old and the new cell, or all of it

    CSymbolGridLayout m_layout;
    QScrollBar* m_scrollBar;
    QPoint m_pressPoint;
    bool m_pressed = false;
    bool m_dragStarted = false;
    bool m_doubleClicked = false;
    int m_cellsDrawn = 0;
};
