#include "track/document/end_grid.h"

#include "track/document/gleis.h"

#include <algorithm>
#include <cmath>

int64_t EndPositionGrid::CellOf(float v) {
    // Positions outside the int range (and NaN) share the outermost cells.
    if (!(v == v))
        return 0;
    const double c = std::floor(static_cast<double>(v) / kCell);
    return static_cast<int64_t>(std::clamp(c, -2147483648.0, 2147483647.0));
}

void EndPositionGrid::Add(CVerbindPos* p) {
    if (m_stale)
        return;
    m_cells[Key(CellOf(p->m_x), CellOf(p->m_y))].push_back(p);
    if (p->m_nEnd == 0) {
        ++m_originsVersion;
        m_originSlot[p] = m_origins.size();
        m_origins.push_back(p);
    }
}

void EndPositionGrid::Remove(CVerbindPos* p) {
    if (m_stale)
        return;
    auto it = m_cells.find(Key(CellOf(p->m_x), CellOf(p->m_y)));
    auto found = it == m_cells.end() ? std::vector<CVerbindPos*>::iterator{}
                                     : std::find(it->second.begin(), it->second.end(), p);
    if (it == m_cells.end() || found == it->second.end()) {
        MarkStale();
        return;
    }
    *found = it->second.back();
    it->second.pop_back();
    if (it->second.empty())
        m_cells.erase(it);
    if (p->m_nEnd == 0) {
        ++m_originsVersion;
        auto slot = m_originSlot.find(p);
        if (slot == m_originSlot.end()) {
            MarkStale();
            return;
        }
        const size_t i = slot->second;
        m_originSlot.erase(slot);
        if (i + 1 != m_origins.size()) {
            m_origins[i] = m_origins.back();
            m_originSlot[m_origins[i]] = i;
        }
        m_origins.pop_back();
    }
}

namespace {

// Side of a cell of the reference points by bounds: elements are larger than ends are apart.
constexpr double kCoverCell = 512.0;
// An element over more cells than this is looked at by every question instead.
constexpr int64_t kMaxCoverCells = 64;

} // namespace

int64_t EndPositionGrid::CoverCellOf(double v) {
    if (!(v == v))
        return 0;
    return static_cast<int64_t>(std::clamp(std::floor(v / kCoverCell), -2147483648.0, 2147483647.0));
}

bool EndPositionGrid::CoverCurrent() const {
    const uint64_t generation = ElementGeneration();
    if (m_coverFiled && m_coverGeneration == generation && m_coverVersion == m_originsVersion)
        return true;
    // While elements change from one question to the next, filing them would cost more than
    // looking at each: the cells are made on the second question that finds the plan unchanged.
    const bool stillSinceLast =
        !m_coverFiled && m_coverGeneration == generation && m_coverVersion == m_originsVersion;
    m_coverFiled = false;
    m_coverCells.clear();
    m_coverAlways.clear();
    m_coverGeneration = generation;
    m_coverVersion = m_originsVersion;
    if (!stillSinceLast || m_stale)
        return false;
    FileCover();
    m_coverFiled = true;
    return true;
}

void EndPositionGrid::FileCover() const {
    for (CVerbindPos* p : m_origins) {
        const CGleis* e = p->m_pElement;
        if (e == nullptr)
            continue;
        if (e->BoundsAreZero()) {
            m_coverAlways.push_back(p); // the question measures them
            continue;
        }
        const platform::Rect& b = e->m_rcBounds;
        const int64_t x0 = CoverCellOf(static_cast<double>(std::min(b.left, b.right)) - kCoverMargin);
        const int64_t x1 = CoverCellOf(static_cast<double>(std::max(b.left, b.right)) + kCoverMargin);
        const int64_t y0 = CoverCellOf(static_cast<double>(std::min(b.top, b.bottom)) - kCoverMargin);
        const int64_t y1 = CoverCellOf(static_cast<double>(std::max(b.top, b.bottom)) + kCoverMargin);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCoverCells) {
            m_coverAlways.push_back(p);
            continue;
        }
        for (int64_t cy = y0; cy <= y1; ++cy)
            for (int64_t cx = x0; cx <= x1; ++cx)
                m_coverCells[Key(cx, cy)].push_back(p);
    }
}
