#pragma once
// The geometry of the symbol bar's cell grid, without a window: items in columns and rows, one
// selected item (in a one-column grid its row may be taller), a vertical scroll position, hit
// tests and keyboard steps. The grid widget asks it where each cell lies.

#include "platform/gdi/gdi_types.h"

#include <utility>

class CSymbolGridLayout {
public:
    enum class Key { Home, End, PageUp, PageDown, Up, Down, Left, Right };

    // False (nothing recalculated) when all four are unchanged.
    bool SetLayout(int columns, int rowHeight, int selectedRowHeight, bool separators);
    // Clears the selection.
    void SetItemCount(int count);
    void SetClientSize(int width, int height);
    // The width of the scroll bar while it is shown.
    void SetScrollBarWidth(int width);

    int GetItemCount() const { return m_count; }
    int GetSelection() const { return m_selection; }
    int GetColumns() const { return m_columns; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetSelectedRowHeight() const { return m_selectedRowHeight; }
    bool HasSeparators() const { return m_separators; }
    int GetClientWidth() const { return m_clientWidth; }
    int GetClientHeight() const { return m_clientHeight; }
    // Client width minus the scroll bar's width, whether the bar is shown or not.
    int GetUsableWidth() const { return m_clientWidth - m_scrollBarWidth; }
    int GetColumnWidth() const { return m_columnWidth; }
    // Items per page: (client height - selected row height) / row height * columns.
    int GetPageStep() const { return m_pageStep; }
    int GetTotalHeight() const { return m_totalHeight; }
    bool IsScrollBarShown() const { return m_scrollBarShown; }

    // Sets the selection (-1 for none) and makes the cell visible. True when the layout changed
    // as a whole (a taller selected row appeared or went), false when only the old and the new
    // cell need repainting.
    bool SetSelection(int item);

    // Cell of item i in client coordinates (moved up by the scroll position).
    platform::Rect GetCellRect(int item) const;
    // The item under the client point, -1 for none.
    int HitTest(int x, int y) const;
    // First and last item whose cell meets the client area; (0, -1) when none does.
    std::pair<int, int> VisibleItems() const;

    int GetScrollPos() const { return m_scrollPos; }
    // Clamped to 0 ... total height - client height.
    void SetScrollPos(int pos);
    int GetScrollMax() const;
    void EnsureVisible(int item);
    void ScrollToTop(int item);

    // Where a cell dragged from `source` would go when dropped at the client point: the cell
    // under the point while it is in that cell's left half (less 10 pixels), the cell after it in
    // the right half (less 10 pixels); -1 near the middle, outside the cells, and for the places
    // the source already has (itself and the gap right after it).
    int DropTarget(int x, int y, int source) const;

    // The selection a navigation key leads to; the current selection when it stays. In a
    // one-column grid Left and Right do not move (the bar changes the type instead).
    int Navigate(Key key) const;

private:
    void Recalc();

    int m_count = 0;
    int m_rowHeight = 20;
    int m_selectedRowHeight = 20;
    int m_columns = 1;
    bool m_separators = true;
    int m_scrollBarWidth = 16;
    bool m_scrollBarShown = false;
    int m_columnWidth = 0;
    int m_selection = -1;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_pageStep = 0;
    int m_totalHeight = 0;
    int m_scrollPos = 0;
};
