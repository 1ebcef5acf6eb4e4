/*
 * Keeps the library's own-number definitions in one list per number, so that lookups and the
 * search for a free number need no pass over the library. Fill comes first and works once; later
 * changes must be reported through Renumber and RemoveLast, or the lists go stale. The lists hold
 * plain pointers and own nothing.
 */
#include "track/document/own_symbol_index.h"

#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"

namespace {

constexpr std::size_t kOwnNumbers = 10000;

} // namespace

void OwnSymbolIndex::Fill(const CGleisList& list) {
    if (m_filled)
        return;
    m_filled = true;
    m_byNumber.assign(kOwnNumbers, {});
    for (const auto& def : list)
        if (CGleisDef::IsOwnNumber(def->m_nKey))
            Slot(def->m_nKey).push_back(def.get());
}

std::vector<CGleisDef*>& OwnSymbolIndex::Slot(uint16_t key) {
    return m_byNumber[static_cast<std::size_t>(key - kFirstOwnNumber)];
}

// Null before Fill and for keys outside the own range, which First and Last pass on as no
// definition found.
const std::vector<CGleisDef*>* OwnSymbolIndex::SlotIfAny(uint16_t key) const {
    if (!m_filled || !CGleisDef::IsOwnNumber(key))
        return nullptr;
    return &m_byNumber[static_cast<std::size_t>(key - kFirstOwnNumber)];
}

CGleisDef* OwnSymbolIndex::First(uint16_t key) const {
    const std::vector<CGleisDef*>* slot = SlotIfAny(key);
    return slot == nullptr || slot->empty() ? nullptr : slot->front();
}

CGleisDef* OwnSymbolIndex::Last(uint16_t key) const {
    const std::vector<CGleisDef*>* slot = SlotIfAny(key);
    return slot == nullptr || slot->empty() ? nullptr : slot->back();
}

// The number is not reserved: with slot 3 the lowest empty one, each call gives 55003 until
// Renumber files a definition there.
uint16_t OwnSymbolIndex::FreeNumber() {
    while (m_freeFrom < m_byNumber.size() && !m_byNumber[m_freeFrom].empty())
        ++m_freeFrom;
    if (m_freeFrom >= m_byNumber.size())
        return 0;
    return static_cast<uint16_t>(kFirstOwnNumber + m_freeFrom);
}

// Needs a filled index and at least one definition under the old key, since back and pop_back on
// an empty list are undefined.
void OwnSymbolIndex::Renumber(uint16_t from, uint16_t to) {
    std::vector<CGleisDef*>& source = Slot(from);
    CGleisDef* def = source.back();
    source.pop_back();
    Slot(to).push_back(def);
    // A number given up lies below the free ones found so far.
    const std::size_t index = static_cast<std::size_t>(from - kFirstOwnNumber);
    if (source.empty() && index < m_freeFrom)
        m_freeFrom = index;
}

void OwnSymbolIndex::RemoveLast(uint16_t key) {
    std::vector<CGleisDef*>& slot = Slot(key);
    slot.pop_back();
    const std::size_t index = static_cast<std::size_t>(key - kFirstOwnNumber);
    if (slot.empty() && index < m_freeFrom)
        m_freeFrom = index;
}
