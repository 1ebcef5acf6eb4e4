#pragma once
// The definitions of the library by own number (55000 to 64999), in library order, for the
// numbering of a plan's own symbols while it is read: the last definition of a number, the first
// one, the lowest free number, each without walking the library. Made from the library on first
// use; it follows the changes the numbering itself makes and no others, so it lives no longer
// than one read of an element list.

#include <cstdint>
#include <vector>

class CGleisDef;
class CGleisList;

class OwnSymbolIndex {
public:
    // Files the library's definitions unless that was done already.
    void Fill(const CGleisList& list);
    // The first and the last definition with the key in library order, null when there is none.
    CGleisDef* First(uint16_t key) const;
    CGleisDef* Last(uint16_t key) const;
    // The lowest own number no definition has, 0 when every one is taken.
    uint16_t FreeNumber();
    // The last definition with key `from` now has key `to` (which had no definition).
    void Renumber(uint16_t from, uint16_t to);
    // The last definition with the key went from the library.
    void RemoveLast(uint16_t key);

private:
    std::vector<CGleisDef*>& Slot(uint16_t key);
    const std::vector<CGleisDef*>* SlotIfAny(uint16_t key) const;

    bool m_filled = false;
    std::vector<std::vector<CGleisDef*>> m_byNumber; // index: key - first own number
    std::size_t m_freeFrom = 0;                      // no free number below this index
};
