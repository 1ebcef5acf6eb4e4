/*
 * Keeps the document-level clipboard and gives own-number definitions their keys. Duplicating a
 * symbol and adopting one that a plan brought both end with the definition in the library list,
 * its number in m_mapKeyToDef and the caller's key set to that number. Clipboard elements and
 * their end positions are cleared and transformed together.
 */
#include "track/document/track_doc_app.h"

#include "track/document/gleis.h"
#include "track/document/own_symbol_index.h"
#include "track/library/geometry.h"

#include <cmath>
#include <utility>

CTrackDocApp::CTrackDocApp(std::filesystem::path programDir, std::filesystem::path dataDir)
    : CTrackAppBase(std::move(programDir), std::move(dataDir)) {}

CTrackDocApp::~CTrackDocApp() {
    // The copied elements go while the library that they refer to is still there.
    ClearClipboardList();
}

void CTrackDocApp::ClearClipboardList() {
    m_listClipboard.clear();
    m_listClipboardEnds.clear();
}

// Every point turns by -d about (x0, y0). With angle0 at 90 degrees and a target angle of 0, an
// offset of (0, 10) becomes (10, 0) from the target.
void CTrackDocApp::TransformClipboardExtras(float x0, float y0, float angle0, const CVerbindPos& target) {
    const float d = angle0 - target.m_angle;
    const float c = std::cos(d), s = std::sin(d);
    auto Move = [&](float& x, float& y, float& angle) {
        // Both offsets are taken before x is overwritten, since y needs the old dx.
        const float dx = x - x0, dy = y - y0;
        x = dx * c + dy * s + target.m_x;
        y = target.m_y - dx * s + dy * c;
        angle = NormWinkel(angle - d);
    };
    for (CVerbindPos& end : m_listClipboardEnds)
        Move(end.m_x, end.m_y, end.m_angle);
    for (const auto& element : m_listClipboard)
        Move(element->m_x, element->m_y, element->m_angle);
}

CTrackDocApp& TheTrackDocApp() {
    // The reference cast throws std::bad_cast when the application object is of another class.
    return dynamic_cast<CTrackDocApp&>(TheTrackApp());
}

bool CTrackDocApp::ChangeLibraryToGaugeClass(int /*gaugeClass*/) {
    return false;
}

bool CTrackDocApp::DuplicateOwnSymbol(CGleis* element) {
    if (!CGleisDef::IsOwnNumber(element->m_nKey))
        return false;
    CGleisDef* def = nullptr;
    if (!GetGleisList().FindByKey(element->m_nKey, def))
        return false;
    // Nothing has changed up to here, so a failure leaves element and library as they were.
    const uint16_t number = FindFreeOwnNumber();
    if (number == 0)
        return false;
    CGleisDef* copy = GetGleisList().Add(def->CloneWithKey(number));
    m_mapKeyToDef[number] = copy;
    element->m_nKey = number;
    return true;
}

int CTrackDocApp::AdjustOwnSymbolNumber(uint16_t* key, OwnSymbolIndex* index) {
    if (!CGleisDef::IsOwnNumber(*key))
        return -1;
    if (index == nullptr) {
        OwnSymbolIndex once;
        return AdjustOwnSymbolNumber(key, &once);
    }
    CGleisList& list = GetGleisList();
    index->Fill(list);
    const uint16_t asRead = *key;
    CGleisDef* found = index->Last(asRead);
    if (found == nullptr) {
        *key = 0;
        return -1;
    }
    // The definition the key stands for: the registered one, else the first in the library.
    const auto registered = m_mapKeyToDef.find(asRead);
    CGleisDef* first = registered != m_mapKeyToDef.end() ? registered->second : index->First(asRead);
    // If key 5 is registered to another definition and 12 is free, the plan's definition becomes
    // 12 and the entry for 5 stays.
    if (first != found)
        *key = index->FreeNumber();
    if (found->m_bSecondary != 0 && *key != 0) {
        if (auto it = m_mapKeyToDef.find(asRead); it != m_mapKeyToDef.end() && it->second == found)
            m_mapKeyToDef.erase(it);
        if (*key != asRead)
            index->Renumber(asRead, *key);
        found->m_nKey = *key;
        found->m_bSecondary = 0;
        m_mapKeyToDef[*key] = found;
        return found->m_nEndCount;
    }
    // Still secondary here means that no free number was left, so the unadopted definition is
    // dropped from index and list.
    if (found->m_bSecondary != 0) {
        index->RemoveLast(asRead);
        list.RemoveByKey(asRead, false);
    }
    *key = 0;
    return -1;
}
