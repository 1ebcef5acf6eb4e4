/*
 * Works out how a plan is spread over printed pages, which pages the user asked for, and the
 * header text on them. CalcPageGrid turns the plan's extent and the print settings into a zoom and
 * a count of columns and rows. ParsePageList reads a typed list into ranges, which SheetCount and
 * PageOfSheet then walk in the same order. Zoom here is ten times the printing ratio, so 10 means
 * 1:1 and 1 means 1:10.
 */
#include "track/view/page_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Columns or rows beyond this are no printout anyone wants; the count stays far from overflow.
constexpr double kMostPagesPerSide = 1000000.0;

// At zoom 1, a length of 4000 takes 400 on paper, and on pages of 190 that is 2.1, so 3 pages. The
// clamp comes before the cast because a double too large for int has no defined conversion.
int PagesAcross(double planLength, float zoom, float pageLength) {
    if (planLength <= 0.0)
        return 0;
    const double pages = std::ceil(static_cast<double>(zoom) / 10.0 * planLength / pageLength);
    return static_cast<int>(std::clamp(pages, 0.0, kMostPagesPerSide));
}

} // namespace

PageGrid CalcPageGrid(const std::array<int, 4>& extent, const PrintSetting& setting,
                      std::array<float, 10>& zoomTable) {
    PageGrid grid;
    // Slot 7 holds the scale from the settings and slot 6 the zoom that fits one page; both are
    // written into the caller's table before the zoom is read from it.
    const int slot = std::clamp(setting.slot, 2, 7);
    if (setting.scale > 0.0f)
        zoomTable[7] = 10.0f / setting.scale;
    grid.pageWidth =
        setting.paperWidth - static_cast<float>(setting.Left()) - static_cast<float>(setting.Right());
    grid.pageHeight =
        setting.paperHeight - static_cast<float>(setting.Top()) - static_cast<float>(setting.Bottom());
    // The subtraction is done in double, so that extreme bounds cannot overflow int.
    const double w = static_cast<double>(extent[1]) - extent[0];
    const double h = static_cast<double>(extent[3]) - extent[2];
    if (slot == 6) {
        // The side without length sets no limit; a point fits at 1:1.
        double s = 1.0;
        // Starting from 1.0, s can only shrink. A plan of 1900 by 1385 on a page of 190 by 277
        // gives 0.1 and 0.2, so s is 0.1 and the zoom 1.
        if (grid.pageWidth > 0.0f && w > 0.0)
            s = std::min(s, grid.pageWidth / w);
        if (grid.pageHeight > 0.0f && h > 0.0)
            s = std::min(s, grid.pageHeight / h);
        zoomTable[6] = static_cast<float>(10.0 * s);
    }
    grid.zoom = zoomTable[static_cast<std::size_t>(slot)];
    if (grid.pageWidth <= 0.0f || grid.pageHeight <= 0.0f || w < 0.0 || h < 0.0 || (w == 0.0 && h == 0.0) ||
        grid.zoom <= 0.0f)
        return grid;
    // The count is set directly, since rounding the fitted zoom to float could push the ceiling up
    // to 2.
    if (slot == 6) {
        grid.columns = grid.rows = 1;
        return grid;
    }
    grid.columns = PagesAcross(w, grid.zoom, grid.pageWidth);
    grid.rows = PagesAcross(h, grid.zoom, grid.pageHeight);
    // A plan that is a straight horizontal or vertical line has one side of length zero, but still
    // needs one page across it.
    if (grid.columns == 0 && grid.rows > 0)
        grid.columns = 1;
    if (grid.rows == 0 && grid.columns > 0)
        grid.rows = 1;
    return grid;
}

std::string PrintScaleText(float zoom) {
    if (zoom <= 0.0f)
        return "0";
    char text[32];
    // Rounds the scale to one decimal: zoom 3 gives 33.3, then 33, and the text 3.3.
    std::snprintf(text, sizeof text, "%g", std::floor(100.0 / zoom + 0.5) * 0.1);
    return text;
}

namespace {

void SkipBlanks(std::string_view text, std::size_t& i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
}

// A decimal number with an optional sign; false when none stands at i.
bool ReadNumber(std::string_view text, std::size_t& i, long long& value) {
    SkipBlanks(text, i);
    std::size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
        ++j;
    const std::size_t digits = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
        ++j;
    if (j == digits)
        return false;
    // Very long numbers are held at a value that is too large for any plan.
    const std::string_view number = text.substr(i, j - i);
    long long v = 0;
    const bool negative = number.front() == '-';
    // Capping after each digit keeps v * 10 far inside long long, and the capped value exceeds any
    // int page limit.
    for (std::size_t k = digits - i; k < number.size(); ++k)
        v = std::min<long long>(v * 10 + (number[k] - '0'), std::numeric_limits<int>::max() + 1LL);
    value = negative ? -v : v;
    i = j;
    return true;
}

} // namespace

// Pages is replaced only when the whole list is valid. "1-3, 5" gives the ranges 1 to 3 and 5 to
// 5; an empty text or a trailing comma is a syntax error. Order and repeated pages are kept.
PageListCheck ParsePageList(std::string_view text, int maxPage, std::vector<PageRange>& pages) {
    std::vector<PageRange> read;
    std::size_t i = 0;
    for (;;) {
        long long first = 0;
        if (!ReadNumber(text, i, first))
            return PageListCheck::Syntax;
        long long last = first;
        SkipBlanks(text, i);
        if (i < text.size() && text[i] == '-') {
            ++i;
            if (!ReadNumber(text, i, last))
                return PageListCheck::Syntax;
            SkipBlanks(text, i);
        }
        if (first <= 0 || last < first)
            return PageListCheck::Syntax;
        if (first > maxPage || last > maxPage)
            return PageListCheck::TooLarge;
        read.push_back({static_cast<int>(first), static_cast<int>(last)});
        if (i == text.size())
            break;
        if (text[i] != ',')
            return PageListCheck::Syntax;
        ++i;
    }
    pages = std::move(read);
    return PageListCheck::Valid;
}

// k counts sheets from zero. With the ranges 1 to 3 and 5 to 5, k = 3 passes the first three and
// yields page 5. The result 0 means there is no such sheet.
int PageOfSheet(const std::vector<PageRange>& pages, long long k) {
    if (k < 0)
        return 0;
    for (const PageRange& r : pages) {
        const long long n = static_cast<long long>(r.last) - r.first + 1;
        if (k < n)
            return static_cast<int>(r.first + k);
        k -= n;
    }
    return 0;
}

long long SheetCount(const std::vector<PageRange>& pages) {
    long long n = 0;
    for (const PageRange& r : pages)
        n += static_cast<long long>(r.last) - r.first + 1;
    return n;
}

std::string PrintHeaderText(const std::string& dateTime, const std::string& name, float zoom, int page,
                            long long count) {
    // A long name keeps its last 50 characters, so the end of a path stays readable.
    const std::string shown = name.size() > 50 ? "..." + name.substr(name.size() - 50) : name;
    char tail[64];
    std::snprintf(tail, sizeof tail, ",   %i /%lld", page, count);
    return "(" + dateTime + ") " + shown + ", M1:" + PrintScaleText(zoom) + tail;
}
