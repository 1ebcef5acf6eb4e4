#pragma once
// A grid over the recorded end positions of a plan, so that the ends near a point are found
// without walking every record. It holds pointers to the records of the document's end map and
// is kept up by the document whenever a record comes or goes; after bulk changes the document
// marks it stale and it is filled again from the map on the next question.

#include "track/document/verbind_pos.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class EndPositionGrid {
public:
    // Side of a cell in plan units: pick and capture radii span a few cells.
    static constexpr float kCell = 128.0f;

    bool IsStale() const { return m_stale; }
    void MarkStale() {
        m_stale = true;
        ++m_originsVersion;
        m_cells.clear();
        m_origins.clear();
        m_originSlot.clear();
    }
    // Empties the grid and makes it current (for a map that is empty too).
    void Reset() {
        ++m_originsVersion;
        m_cells.clear();
        m_origins.clear();
        m_originSlot.clear();
        m_stale = false;
    }
    void Add(CVerbindPos* p);
    // Takes a record out; it must not have moved since it was added.
    void Remove(CVerbindPos* p);

    // Calls f for every record within radius of (x, y) (and some a little further away).
    template <class F> void ForEachNear(float x, float y, float radius, F&& f) const {
        const int64_t x0 = CellOf(x - radius), x1 = CellOf(x + radius);
        const int64_t y0 = CellOf(y - radius), y1 = CellOf(y + radius);
        // A radius wider than the plan visits every occupied cell once instead.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<int64_t>(m_cells.size())) {
            for (const auto& [key, cell] : m_cells)
                for (CVerbindPos* p : cell)
                    f(p);
            return;
        }
        for (int64_t cy = y0; cy <= y1; ++cy)
            for (int64_t cx = x0; cx <= x1; ++cx) {
                auto it = m_cells.find(Key(cx, cy));
                if (it != m_cells.end())
                    for (CVerbindPos* p : it->second)
                        f(p);
            }
    }
    // The reference-point records (end 0), whose element bounds also count in hit tests.
    const std::vector<CVerbindPos*>& Origins() const { return m_origins; }
    // Calls f for every reference-point record whose element's bounds (grown by kCoverMargin)
    // may cover (x, y), and for every one whose element has no bounds yet: the records of
    // Origins() that can cover the point, each once. Filed by bounds in cells once the plan
    // holds still (no element changed since the last question), else all of them.
    template <class F> void ForEachOriginCovering(float x, float y, F&& f) const {
        if (!CoverCurrent()) {
            for (CVerbindPos* p : m_origins)
                f(p);
            return;
        }
        for (CVerbindPos* p : m_coverAlways)
            f(p);
        auto it = m_coverCells.find(Key(CoverCellOf(x), CoverCellOf(y)));
        if (it != m_coverCells.end())
            for (CVerbindPos* p : it->second)
                f(p);
    }
    // The margin around an element's bounds within which its reference point still counts.
    static constexpr int kCoverMargin = 5;

private:
    static int64_t CellOf(float v);
    static int64_t CoverCellOf(double v);
    // Whether the cells by bounds may answer; files the records anew when the plan held still
    // since the last question.
    bool CoverCurrent() const;
    void FileCover() const;
    static uint64_t Key(int64_t cx, int64_t cy) {
        return (static_cast<uint64_t>(cx) << 32) ^ (static_cast<uint64_t>(cy) & 0xFFFFFFFFu);
    }

    std::unordered_map<uint64_t, std::vector<CVerbindPos*>> m_cells;
    std::vector<CVerbindPos*> m_origins;
    std::unordered_map<const CVerbindPos*, size_t> m_originSlot; // place in m_origins
    bool m_stale = false;
    // Counts every change of the reference-point records.
    uint64_t m_originsVersion = 0;
    // The reference-point records by their element's bounds, as they were at m_coverStamp.
    mutable std::unordered_map<uint64_t, std::vector<CVerbindPos*>> m_coverCells;
    mutable std::vector<CVerbindPos*> m_coverAlways; // no bounds yet, or very large ones
    mutable bool m_coverFiled = false;
    mutable uint64_t m_coverGeneration = 0, m_coverVersion = 0; // what was filed, or last seen
};
