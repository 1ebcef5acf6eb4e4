#include "track/document/end_grid.h"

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
