/*
 * Finds the elements near a rectangle through a grid of cells instead of looking at the whole
 * plan. Build files elements by their position in the plan list, and puts those with unknown or
 * very large bounds on a list that joins each query. Query merges that list with the cells it
 * touches and returns candidates in plan order, which may still lie outside the area. After a
 * change, Refile moves one element to that list to spare a rebuild; IsCurrent tells when Build has
 * to run again. The index holds plain pointers, so it must not be used after an element is gone.
 */
#include "track/document/element_index.h"

#include "track/document/gleis.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_list.h"

#include <algorithm>
#include <cmath>

namespace {

// Refiled elements beyond this many make the index build itself anew.
constexpr std::size_t kMaxAlways = 512;
// An element spanning more cells than this is a candidate of every query instead.
constexpr long long kMaxCellsPerElement = 64;

// The rectangle the painter's clip test looks at; unknown when that test lets the element
// through whatever the clip (bounds not measured yet).
platform::Rect TestedRect(const CGleis& element, bool& unknown) {
    platform::Rect b;
    element.GetExtendedBounds(&b);
    // Normalized so that left <= right and top <= bottom, which the cell loops in Build rely on.
    b = b.Normalized();
    unknown = b == platform::Rect{};
    return b;
}

} // namespace

bool ElementIndex::IsCurrent(const ElementList& elements) const {
    CTrackDocApp& app = TheTrackDocApp();
    // Label height, text base and library size are compared too, since they can change without any
    // element changing. The exact float comparison works because Build copied these very values.
    return m_built && m_generation == ElementGeneration() && m_elements.size() == elements.size() &&
           m_labelHeight == app.m_fLabelFontHeight && m_textBase == app.m_fTextBase &&
           m_librarySize == app.GetGleisList().GetSize();
}

void ElementIndex::Build(const ElementList& elements) {
    CTrackDocApp& app = TheTrackDocApp();
    m_labelHeight = app.m_fLabelFontHeight;
    m_textBase = app.m_fTextBase;
    m_librarySize = app.GetGleisList().GetSize();
    m_generation = ElementGeneration();
    m_built = true;
    m_ordinals.clear();
    m_always.clear();
    const std::size_t n = elements.size();
    m_elements.clear();
    m_elements.reserve(n);
    m_inCells.assign(n, 0);
    std::vector<platform::Rect> rects(n);
    m_hasExtent = false;
    long long sumWidth = 0, sumHeight = 0, filed = 0;
    std::uint32_t ordinal = 0;
    for (const auto& e : elements) {
        m_elements.push_back(e.get());
        bool unknown = false;
        const platform::Rect r = TestedRect(*e, unknown);
        rects[ordinal] = r;
        if (app.FindGleisDef(e->m_nKey) == nullptr) {
            // Without its definition an element draws nothing: no candidate (until the library
            // changes).
        } else if (unknown) {
            m_always.push_back(ordinal);
        } else {
            m_inCells[ordinal] = 1;
            // Edges are inclusive, hence the + 1: 10 to 19 is 10 wide. The sums are long long
            // because the total over a large plan can exceed an int.
            sumWidth += static_cast<long long>(r.right) - r.left + 1;
            sumHeight += static_cast<long long>(r.bottom) - r.top + 1;
            ++filed;
            if (!m_hasExtent) {
                m_extent = r;
                m_hasExtent = true;
            } else {
                m_extent.left = std::min(m_extent.left, r.left);
                m_extent.top = std::min(m_extent.top, r.top);
                m_extent.right = std::max(m_extent.right, r.right);
                m_extent.bottom = std::max(m_extent.bottom, r.bottom);
            }
        }
        ++ordinal;
    }
    // About one cell per element, shaped like the plan.
    const long long width = m_hasExtent ? static_cast<long long>(m_extent.right) - m_extent.left + 1 : 1;
    const long long height = m_hasExtent ? static_cast<long long>(m_extent.bottom) - m_extent.top + 1 : 1;
    const double cells = std::clamp(static_cast<double>(n), 1.0, 1048576.0);
    const double widthPerHeight = static_cast<double>(width) / static_cast<double>(height);
    // For 100 elements on 4000 x 1000 the ratio is 4, giving sqrt(400) = 20 columns and then 100 /
    // 20 = 5 rows.
    m_columns = static_cast<int>(std::clamp(std::sqrt(cells * widthPerHeight), 1.0, 4096.0));
    m_rows = static_cast<int>(std::clamp(cells / m_columns, 1.0, 4096.0));
    // Cells no smaller than the average element, so that most elements cover a few cells.
    m_cellWidth = std::max({1LL, (width + m_columns - 1) / m_columns, filed > 0 ? sumWidth / filed : 1LL});
    m_cellHeight = std::max({1LL, (height + m_rows - 1) / m_rows, filed > 0 ? sumHeight / filed : 1LL});
    // Counts are taken again because the average element may have widened the cells: 4000 wide at
    // 500 a cell needs 8 columns, not 20.
    m_columns = static_cast<int>(std::clamp((width + m_cellWidth - 1) / m_cellWidth, 1LL, 4096LL));
    m_rows = static_cast<int>(std::clamp((height + m_cellHeight - 1) / m_cellHeight, 1LL, 4096LL));
    m_cellWidth = std::max(m_cellWidth, (width + m_columns - 1) / m_columns);
    m_cellHeight = std::max(m_cellHeight, (height + m_rows - 1) / m_rows);

    // Cells as one array: counted, then filled in plan order.
    const std::size_t cellCount = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
    // Each count goes one slot past its cell, so that summing turns counts into start offsets.
    // Counts 2, 0, 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5: the third cell owns items 2 to
    // 4, and the last slot is the total.
    m_cellStart.assign(cellCount + 1, 0);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!m_inCells[i])
            continue;
        const Cells c = CellsOf(rects[i]);
        const long long covered = static_cast<long long>(c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1);
        // Clearing the flag here, before anything is counted, makes the filling pass skip the
        // element too; both passes must agree or the offsets would not fit.
        if (covered > kMaxCellsPerElement) {
            m_inCells[i] = 0;
            m_always.push_back(i);
            continue;
        }
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x)
                ++m_cellStart[static_cast<std::size_t>(y) * m_columns + x + 1];
    }
    for (std::size_t i = 0; i < cellCount; ++i)
        m_cellStart[i + 1] += m_cellStart[i];
    m_cellItems.resize(m_cellStart[cellCount]);
    // A write position for each cell, kept apart because Query still needs the start offsets
    // unchanged.
    std::vector<std::uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!m_inCells[i])
            continue;
        const Cells c = CellsOf(rects[i]);
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x)
                m_cellItems[fill[static_cast<std::size_t>(y) * m_columns + x]++] = i;
    }
    // Large elements were appended after those with unknown bounds, so the order is mixed;
    // MakeAlways needs it ascending for its binary search.
    std::sort(m_always.begin(), m_always.end());
}

// Clamped to the grid, so the result can index the cell arrays directly. With cells 200 wide from
// 0 and 20 columns, 450 falls in column 2 and 9999 in column 19.
ElementIndex::Cells ElementIndex::CellsOf(const platform::Rect& r) const {
    auto column = [this](long long x) {
        return static_cast<int>(std::clamp((x - m_extent.left) / m_cellWidth, 0LL, m_columns - 1LL));
    };
    auto row = [this](long long y) {
        return static_cast<int>(std::clamp((y - m_extent.top) / m_cellHeight, 0LL, m_rows - 1LL));
    };
    // Left of or above the extent the division rounds towards zero, into the first cell: a
    // rectangle reaching past the extent still covers the cells at its border.
    return Cells{column(r.left), row(r.top), column(r.right), row(r.bottom)};
}

void ElementIndex::Query(const platform::Rect& area, std::vector<CGleis*>& out) const {
    out.clear();
    const platform::Rect a = area.Normalized();
    if (!m_hasExtent || (a.left <= m_extent.left && a.top <= m_extent.top && a.right >= m_extent.right &&
                         a.bottom >= m_extent.bottom)) {
        // All of the plan: every element, as the list holds them.
        out = m_elements;
        return;
    }
    // Has to come before CellsOf, which would clamp an area beside the plan into the border cells
    // and return their elements.
    if (a.right < m_extent.left || a.left > m_extent.right || a.bottom < m_extent.top ||
        a.top > m_extent.bottom) {
        for (std::uint32_t i : m_always)
            out.push_back(m_elements[i]);
        return;
    }
    // A member reused between calls to save allocations, so two queries on one index must not run
    // at the same time.
    m_scratch.assign(m_always.begin(), m_always.end());
    const Cells c = CellsOf(a);
    for (int y = c.y0; y <= c.y1; ++y) {
        for (int x = c.x0; x <= c.x1; ++x) {
            const std::size_t cell = static_cast<std::size_t>(y) * m_columns + x;
            for (std::uint32_t k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
                const std::uint32_t i = m_cellItems[k];
                // Refile leaves the old entries in the cells; the cleared flag hides them, and the
                // element comes in through m_always instead.
                if (m_inCells[i])
                    m_scratch.push_back(i);
            }
        }
    }
    // An element covering four cells was collected four times. Sorting brings the copies together
    // for unique and restores plan order.
    std::sort(m_scratch.begin(), m_scratch.end());
    m_scratch.erase(std::unique(m_scratch.begin(), m_scratch.end()), m_scratch.end());
    out.reserve(m_scratch.size());
    for (std::uint32_t i : m_scratch)
        out.push_back(m_elements[i]);
}

void ElementIndex::Refile(const CGleis& element) {
    if (!m_built)
        return;
    if (m_ordinals.empty()) {
        m_ordinals.reserve(m_elements.size());
        for (std::uint32_t i = 0; i < m_elements.size(); ++i)
            m_ordinals.emplace(m_elements[i], i);
    }
    const auto found = m_ordinals.find(&element);
    // An element Build has not seen, or a full list, gives the index up: IsCurrent is then false
    // until the next Build.
    if (found == m_ordinals.end() || m_always.size() >= kMaxAlways) {
        m_built = false;
        return;
    }
    MakeAlways(found->second);
    // Marks the index as current again, so each changed element has to be refiled; one left out
    // would go unnoticed here.
    m_generation = ElementGeneration();
}

void ElementIndex::MakeAlways(std::uint32_t ordinal) {
    if (!m_inCells[ordinal])
        return; // a candidate of every query already
    // The extent and the cells stay as built. The element may now lie outside them, yet each way
    // through Query still returns it.
    m_inCells[ordinal] = 0;
    m_always.insert(std::upper_bound(m_always.begin(), m_always.end(), ordinal), ordinal);
}
