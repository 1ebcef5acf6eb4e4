#include "track/shell/symbol_grid_layout.h"

#include <algorithm>

bool CSymbolGridLayout::SetLayout(int columns, int rowHeight, int selectedRowHeight, bool separators) {
    columns = std::max(columns, 1);
    rowHeight = std::max(rowHeight, 1);
    selectedRowHeight = std::max(selectedRowHeight, 1);
    if (columns == m_columns && rowHeight == m_rowHeight && selectedRowHeight == m_selectedRowHeight &&
        separators == m_separators)
        return false;
    m_columns = columns;
    m_rowHeight = rowHeight;
    m_selectedRowHeight = selectedRowHeight;
    m_separators = separators;
    Recalc();
    return true;
}

void CSymbolGridLayout::SetItemCount(int count) {
    m_count = std::max(count, 0);
    m_selection = -1;
    Recalc();
}

void CSymbolGridLayout::SetClientSize(int width, int height) {
    m_clientWidth = std::max(width, 0);
    m_clientHeight = std::max(height, 0);
    Recalc();
}

void CSymbolGridLayout::SetScrollBarWidth(int width) {
    m_scrollBarWidth = std::max(width, 0);
    Recalc();
}

void CSymbolGridLayout::Recalc() {
    const int rows = m_count / m_columns + (m_count % m_columns ? 1 : 0);
    m_totalHeight = rows * m_rowHeight;
    if (m_columns == 1 && m_selection >= 0)
        m_totalHeight += m_selectedRowHeight - m_rowHeight;
    if (m_selection < 0)
        m_scrollPos = 0;
    m_scrollBarShown = m_totalHeight > m_clientHeight;
    const int barWidth = m_scrollBarShown ? m_scrollBarWidth : 0;
    m_columnWidth = std::max(m_clientWidth - barWidth, 0) / m_columns;
    m_pageStep = std::max((m_clientHeight - m_selectedRowHeight) / m_rowHeight * m_columns, 0);
    SetScrollPos(m_scrollPos);
    if (m_selection >= 0)
        EnsureVisible(m_selection);
}

bool CSymbolGridLayout::SetSelection(int item) {
    if (item < -1 || item >= m_count)
        item = -1;
    const bool wholeLayout =
        m_columns == 1 && m_rowHeight != m_selectedRowHeight && (m_selection < 0) != (item < 0);
    m_selection = item;
    if (wholeLayout || m_columns == 1) {
        // The taller selected row moves the rows after it.
        Recalc();
        return wholeLayout || m_rowHeight != m_selectedRowHeight;
    }
    if (item >= 0)
        EnsureVisible(item);
    return false;
}

platform::Rect CSymbolGridLayout::GetCellRect(int item) const {
    const int row = item / m_columns;
    int top = row * m_rowHeight;
    int height = m_rowHeight;
    if (m_columns == 1 && m_selection >= 0) {
        if (row > m_selection)
            top += m_selectedRowHeight - m_rowHeight;
        else if (row == m_selection)
            height = m_selectedRowHeight;
    }
    const int left = (item % m_columns) * m_columnWidth;
    top -= m_scrollPos;
    return platform::Rect{left, top, left + m_columnWidth, top + height};
}

int CSymbolGridLayout::HitTest(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_clientWidth || y >= m_clientHeight || m_columnWidth <= 0)
        return -1;
    const int column = x / m_columnWidth;
    if (column >= m_columns)
        return -1;
    int planY = y + m_scrollPos;
    int row = 0;
    if (m_columns == 1 && m_selection >= 0) {
        const int selectedTop = m_selection * m_rowHeight;
        if (planY >= selectedTop + m_selectedRowHeight)
            row = (planY - (m_selectedRowHeight - m_rowHeight)) / m_rowHeight;
        else if (planY >= selectedTop)
            row = m_selection;
        else
            row = planY / m_rowHeight;
    } else {
        row = planY / m_rowHeight;
    }
    const int item = row * m_columns + column;
    return item < m_count ? item : -1;
}

std::pair<int, int> CSymbolGridLayout::VisibleItems() const {
    if (m_count == 0 || m_clientHeight <= 0)
        return {0, -1};
    int first = HitTest(0, 0);
    if (first < 0)
        first = 0;
    first -= first % m_columns;
    int last = first;
    while (last + 1 < m_count && GetCellRect(last + 1).top < m_clientHeight)
        ++last;
    if (GetCellRect(first).top >= m_clientHeight)
        return {0, -1};
    return {first, last};
}

int CSymbolGridLayout::GetScrollMax() const {
    return std::max(m_totalHeight - m_clientHeight, 0);
}

void CSymbolGridLayout::SetScrollPos(int pos) {
    m_scrollPos = std::clamp(pos, 0, GetScrollMax());
}

void CSymbolGridLayout::EnsureVisible(int item) {
    if (item < 0 || item >= m_count)
        return;
    const platform::Rect cell = GetCellRect(item);
    if (cell.top < 0)
        SetScrollPos(m_scrollPos + cell.top);
    else if (cell.bottom > m_clientHeight)
        SetScrollPos(m_scrollPos + cell.bottom - m_clientHeight);
}

void CSymbolGridLayout::ScrollToTop(int item) {
    if (item < 0 || item >= m_count)
        return;
    SetScrollPos(m_scrollPos + GetCellRect(item).top);
}

int CSymbolGridLayout::Navigate(Key key) const {
    if (m_count == 0)
        return m_selection;
    const int last = m_count - 1;
    const int sel = m_selection;
    switch (key) {
    case Key::Home:
        return 0;
    case Key::End:
        return last;
    case Key::PageUp:
        return std::max(sel - m_pageStep, 0);
    case Key::PageDown:
        return std::min(sel + m_pageStep, last);
    case Key::Up:
        return std::max(sel - m_columns, 0);
    case Key::Down:
        return std::min(sel + m_columns, last);
    case Key::Left:
        return m_columns > 1 && sel > 0 ? sel - 1 : sel;
    case Key::Right:
        return m_columns > 1 && sel < last ? sel + 1 : sel;
    }
    return sel;
}

int CSymbolGridLayout::DropTarget(int x, int y, int source) const {
    const int item = HitTest(x, y);
    if (item < 0)
        return -1;
    const platform::Rect cell = GetCellRect(item);
    const int middle = cell.left + (cell.right - cell.left) / 2;
    int target = -1;
    if (x < middle - 10)
        target = item;
    else if (x >= middle + 10)
        target = item + 1;
    if (target == source || target == source + 1)
        return -1;
    return target;
}
