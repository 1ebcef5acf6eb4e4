#pragma once
// The maths of printouts, without a window or a printer: the grid of pages that covers the print
// extent at the print scale, the free page list the user types ("1,5,8-10") and the header line.

#include "track/document/print_setting.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The pages of a printout: the print zoom (logical units, 0.1 mm of paper, per plan mm), the
// printable size of one page without the margins (mm) and the grid of columns by rows.
struct PageGrid {
    float zoom = 0.0f;
    float pageWidth = 0.0f;
    float pageHeight = 0.0f;
    int columns = 0;
    int rows = 0;
    long long Count() const { return static_cast<long long>(columns) * rows; }
};

// The grid over the extent (min x, max x, min y, max y in plan mm) for the setting. The zoom
// table's slot 7 takes 10 / scale and, when the setting fits one page, slot 6 the fitting zoom
// (never above 1:1); an empty extent or a page without room gives no pages.
PageGrid CalcPageGrid(const std::array<int, 4>& extent, const PrintSetting& setting,
                      std::array<float, 10>& zoomTable);

// The scale a print zoom stands for, as the header and the dialogs show it ("1", "12.5").
std::string PrintScaleText(float zoom);

// One entry of the free page list: the pages first to last (1-based, inclusive).
struct PageRange {
    int first = 0;
    int last = 0;
    bool operator==(const PageRange&) const = default;
};

enum class PageListCheck { Valid = 0, Syntax = 1, TooLarge = 2 };

// Reads a list of pages and ranges separated by commas ("1,5,8-10") against the highest page:
// a page of 0 or less, a range that runs backwards or anything that is no such list is a syntax
// error; a page above maxPage is too large. The entries are checked in order and the first fault
// decides; on success `pages` holds the entries in the order given.
PageListCheck ParsePageList(std::string_view text, int maxPage, std::vector<PageRange>& pages);

// The page number of the k-th sheet printed (k from 0) walking the list in order, ranges
// expanded; 0 when the list has fewer pages.
int PageOfSheet(const std::vector<PageRange>& pages, long long k);
long long SheetCount(const std::vector<PageRange>& pages);

// The header line of a printed page: "(date time) name, M1:scale,   page /count"; a name longer
// than 50 characters is shown as "..." and its last 50.
std::string PrintHeaderText(const std::string& dateTime, const std::string& name, float zoom, int page,
                            long long count);
