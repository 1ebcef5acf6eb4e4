#pragma once
// The elements of a plan (those with a definition) filed by their extended bounds (CGleis::GetExtendedBounds)
// in a grid of cells, so that a drawing of a small part of the plan asks only for the elements that may lie
// in it. The index answers in plan order and errs only on the side of too many: the caller
// still tests each candidate. It is built anew when any element changed in a way it cannot
// follow (ElementGeneration moved, the label font changed); the painter files the elements
// whose bounds its drawing renewed again itself.

#include "platform/gdi/gdi_types.h"
#include "track/document/gleis.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class ElementIndex {
public:
    // Whether the index was built from this list in its present state.
    bool IsCurrent(const ElementList& elements) const;
    void Build(const ElementList& elements);
    void Invalidate() { m_built = false; }

    // The elements whose extended bounds may touch the rectangle (plan units, normalised), and
    // all whose bounds are not known yet, in plan order.
    void Query(const platform::Rect& area, std::vector<CGleis*>& out) const;

    // The element's bounds were changed by the caller's own hand while the index was current:
    // the element becomes a candidate of every query and the index stays current (until many
    // are, then it is built anew).
    void Refile(const CGleis& element);

private:
    struct Cells {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // inclusive
    };
    Cells CellsOf(const platform::Rect& r) const;
    void MakeAlways(std::uint32_t ordinal);

    bool m_built = false;
    std::uint64_t m_generation = 0;
    float m_labelHeight = 0.0f;
    float m_textBase = 0.0f;
    int m_librarySize = 0;
    std::vector<CGleis*> m_elements;                             // by ordinal: plan order
    std::vector<std::uint8_t> m_inCells;                         // 1 while the element is filed in cells
    std::unordered_map<const CGleis*, std::uint32_t> m_ordinals; // made on the first refile
    std::vector<std::uint32_t> m_always;                         // candidates of every query, sorted
    platform::Rect m_extent;                                     // of the rectangles filed in cells
    bool m_hasExtent = false;
    int m_columns = 1, m_rows = 1;
    long long m_cellWidth = 1, m_cellHeight = 1;
    std::vector<std::uint32_t> m_cellStart; // per cell its first entry in m_cellItems, and the end
    std::vector<std::uint32_t> m_cellItems; // ordinals, ascending within a cell
    mutable std::vector<std::uint32_t> m_scratch;
};
