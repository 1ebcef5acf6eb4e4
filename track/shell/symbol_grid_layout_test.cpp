#include "track/shell/symbol_grid_layout.h"

#include <gtest/gtest.h>

namespace {

using Key = CSymbolGridLayout::Key;

CSymbolGridLayout Grid(int count, int columns, int row, int selectedRow, int width, int height) {
    CSymbolGridLayout g;
    g.SetScrollBarWidth(16);
    g.SetClientSize(width, height);
    g.SetLayout(columns, row, selectedRow, true);
    g.SetItemCount(count);
    return g;
}

TEST(SymbolGridLayout, TotalHeightAndScrollBar) {
    struct Case {
        int count, columns, row, selectedRow, height, selection;
        int total;
        bool bar;
    } cases[] = {
        {7, 3, 50, 50, 150, -1, 150, false}, // three rows exactly fill the client
        {7, 3, 50, 50, 149, -1, 150, true},
        {6, 3, 50, 50, 100, -1, 100, false}, // no remainder, no extra row
        {0, 2, 50, 50, 100, -1, 0, false},
        {5, 1, 15, 80, 100, -1, 75, false}, // no selection: no tall row
        {5, 1, 15, 80, 100, 2, 140, true},  // the selected row is 80 tall
        {5, 2, 15, 80, 100, 2, 45, false},  // the tall row counts only with one column
    };
    for (const Case& c : cases) {
        CSymbolGridLayout g = Grid(c.count, c.columns, c.row, c.selectedRow, 200, c.height);
        g.SetSelection(c.selection);
        EXPECT_EQ(g.GetTotalHeight(), c.total) << c.count << " items, " << c.columns << " columns";
        EXPECT_EQ(g.IsScrollBarShown(), c.bar) << c.count << " items, " << c.columns << " columns";
        // The columns share what the shown scroll bar leaves.
        EXPECT_EQ(g.GetColumnWidth(), (200 - (c.bar ? 16 : 0)) / c.columns);
        EXPECT_EQ(g.GetUsableWidth(), 184);
    }
}

TEST(SymbolGridLayout, CellRectangles) {
    // Three columns of 60 (180 wide, no scroll bar).
    CSymbolGridLayout g = Grid(7, 3, 50, 50, 180, 400);
    struct Case {
        int item;
        platform::Rect cell;
    } cases[] = {{0, {0, 0, 60, 50}}, {2, {120, 0, 180, 50}}, {3, {0, 50, 60, 100}}, {6, {0, 100, 60, 150}}};
    for (const Case& c : cases) {
        const platform::Rect r = g.GetCellRect(c.item);
        EXPECT_EQ(r.left, c.cell.left) << c.item;
        EXPECT_EQ(r.top, c.cell.top) << c.item;
        EXPECT_EQ(r.right, c.cell.right) << c.item;
        EXPECT_EQ(r.bottom, c.cell.bottom) << c.item;
    }

    // One column, rows of 15, the selected row 80: item 5 starts at 4 * 15 + 80.
    CSymbolGridLayout list = Grid(10, 1, 15, 80, 100, 500);
    EXPECT_TRUE(list.SetSelection(4)); // the tall row changes the whole layout
    EXPECT_EQ(list.GetCellRect(3).top, 45);
    EXPECT_EQ(list.GetCellRect(4).top, 60);
    EXPECT_EQ(list.GetCellRect(4).bottom, 140);
    EXPECT_EQ(list.GetCellRect(5).top, 4 * 15 + 80);
    list.SetSelection(6);
    EXPECT_EQ(list.GetCellRect(5).top, 75);
    EXPECT_EQ(list.GetCellRect(6).bottom, 90 + 80);
}

TEST(SymbolGridLayout, HitTestFindsTheCellThatHoldsThePoint) {
    CSymbolGridLayout g = Grid(7, 3, 50, 50, 180, 400);
    struct Case {
        int x, y, item;
    } cases[] = {{0, 0, 0},    {59, 49, 0},  {60, 0, 1},
                 {179, 99, 5}, {0, 100, 6},  {61, 101, -1} /* after the last item */,
                 {-1, 0, -1},  {180, 0, -1}, {0, 400, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(g.HitTest(c.x, c.y), c.item) << c.x << "," << c.y;

    // Every point of the one-column list with a tall selected row hits the cell that holds it.
    CSymbolGridLayout list = Grid(10, 1, 15, 80, 100, 120);
    list.SetSelection(4);
    list.SetScrollPos(30);
    for (int y = 0; y < 120; ++y) {
        const int item = list.HitTest(10, y);
        ASSERT_GE(item, 0) << y;
        const platform::Rect r = list.GetCellRect(item);
        EXPECT_TRUE(r.top <= y && y < r.bottom) << y << " hit " << item;
    }
}

TEST(SymbolGridLayout, ScrollingKeepsTheSelectionVisibleAndStaysInRange) {
    // 30 items, 2 columns, rows of 40: 600 tall in a 200 tall client.
    CSymbolGridLayout g = Grid(30, 2, 40, 40, 216, 200);
    EXPECT_EQ(g.GetScrollMax(), 400);
    g.SetScrollPos(1000);
    EXPECT_EQ(g.GetScrollPos(), 400);
    g.SetScrollPos(-5);
    EXPECT_EQ(g.GetScrollPos(), 0);

    g.SetSelection(13); // row 6: 240 ... 280
    EXPECT_EQ(g.GetScrollPos(), 80);
    EXPECT_EQ(g.GetCellRect(13).bottom, 200);
    g.SetSelection(2); // row 1 is above the client now
    EXPECT_EQ(g.GetScrollPos(), 40);
    EXPECT_EQ(g.GetCellRect(2).top, 0);

    g.ScrollToTop(8);
    EXPECT_EQ(g.GetScrollPos(), 160);
    g.ScrollToTop(29); // the last row cannot reach the top
    EXPECT_EQ(g.GetScrollPos(), 400);

    // A new item count clears the selection and scrolls back to the top.
    g.SetItemCount(5);
    EXPECT_EQ(g.GetSelection(), -1);
    EXPECT_EQ(g.GetScrollPos(), 0);
}

TEST(SymbolGridLayout, VisibleItemsAreThoseThatMeetTheClient) {
    CSymbolGridLayout g = Grid(30, 2, 40, 40, 216, 200);
    EXPECT_EQ(g.VisibleItems(), (std::pair<int, int>{0, 9}));
    g.SetScrollPos(20); // rows 0 (half) to 5 (half)
    EXPECT_EQ(g.VisibleItems(), (std::pair<int, int>{0, 11}));
    g.SetScrollPos(400);
    EXPECT_EQ(g.VisibleItems(), (std::pair<int, int>{20, 29}));
    CSymbolGridLayout empty = Grid(0, 2, 40, 40, 216, 200);
    EXPECT_EQ(empty.VisibleItems(), (std::pair<int, int>{0, -1}));
}

TEST(SymbolGridLayout, KeyboardSteps) {
    // 10 items in 3 columns, rows of 20 in a 100 tall client: page step (100 - 20) / 20 * 3 = 12.
    CSymbolGridLayout g = Grid(10, 3, 20, 20, 180, 100);
    EXPECT_EQ(g.GetPageStep(), 12);
    struct Case {
        int selection;
        Key key;
        int result;
    } cases[] = {
        {4, Key::Home, 0},
        {4, Key::End, 9},
        {4, Key::PageUp, 0},
        {4, Key::PageDown, 9},
        {4, Key::Up, 1},
        {1, Key::Up, 0},
        {4, Key::Down, 7},
        {8, Key::Down, 9},
        {9, Key::Down, 9} /* the last row keeps the last item */,
        {0, Key::Left, 0},
        {4, Key::Left, 3},
        {9, Key::Right, 9},
        {4, Key::Right, 5},
        {-1, Key::Down, 2} /* no selection: as from one before the first */,
    };
    for (const Case& c : cases) {
        g.SetSelection(c.selection);
        EXPECT_EQ(g.Navigate(c.key), c.result) << "from " << c.selection << " key " << int(c.key);
    }
    // One column: Left and Right leave the selection (the bar switches the type).
    CSymbolGridLayout list = Grid(10, 1, 20, 20, 180, 100);
    list.SetSelection(3);
    EXPECT_EQ(list.Navigate(Key::Left), 3);
    EXPECT_EQ(list.Navigate(Key::Right), 3);
    // Fewer items than columns: Down without a selection stops at the last.
    CSymbolGridLayout few = Grid(2, 3, 20, 20, 180, 100);
    few.SetSelection(-1);
    EXPECT_EQ(few.Navigate(Key::Down), 1);
    CSymbolGridLayout empty = Grid(0, 3, 20, 20, 180, 100);
    EXPECT_EQ(empty.Navigate(Key::End), -1);
}

TEST(SymbolGridLayout, DropTargets) {
    // Two columns of 90 (180 wide), rows of 50: the middle of a cell is at 45 or 135.
    CSymbolGridLayout g = Grid(6, 2, 50, 50, 180, 400);
    struct Case {
        int x, y, source, target;
    } cases[] = {
        {10, 60, 0, 2},                     // left part of cell 2: before it
        {170, 60, 0, 4},                    // right part of cell 3: after it
        {50, 60, 0, -1},                    // near the middle of cell 2
        {10, 10, 0, -1},                    // onto itself
        {100, 10, 0, -1},                   // left of cell 1: the gap right after the source
        {170, 10, 0, 2},                    // right of cell 1: after it
        {10, 10, 3, 0},   {170, 110, 3, 6}, // after the last cell
        {10, 200, 0, -1},                   // below the cells
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.DropTarget(c.x, c.y, c.source), c.target) << c.x << "," << c.y << " from " << c.source;
}

TEST(SymbolGridLayout, SetLayoutReportsOnlyChanges) {
    CSymbolGridLayout g = Grid(10, 3, 20, 20, 180, 100);
    EXPECT_FALSE(g.SetLayout(3, 20, 20, true));
    EXPECT_TRUE(g.SetLayout(3, 20, 20, false));
    EXPECT_TRUE(g.SetLayout(0, 20, 20, false)); // list mode has one column
    EXPECT_EQ(g.GetColumns(), 1);
}

} // namespace
