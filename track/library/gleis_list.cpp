#include "track/library/gleis_list.h"

#include "track/library/track_app_base.h"

#include <algorithm>
#include <atomic>

namespace {

// The key map belongs to the application and describes its library only; other lists (a tool's,
// one that outlives the application object) leave it alone.
CTrackAppBase* AppOf(const CGleisList* list) {
    if (!HasTrackApp())
        return nullptr;
    CTrackAppBase& app = TheTrackApp();
    return app.m_pGleisList.get() == list ? &app : nullptr;
}

} // namespace

CGleisList::~CGleisList() {
    if (CTrackAppBase* app = AppOf(this)) {
        app->m_mapKeyToDef.clear();
        app->m_mapNameToDef.clear();
    }
    while (!m_arrDefs.empty())
        m_arrDefs.pop_back();
}

int CGleisList::IndexOf(const CGleisDef* def) const {
    for (std::size_t i = 0; i < m_arrDefs.size(); ++i)
        if (m_arrDefs[i].get() == def)
            return static_cast<int>(i);
    return -1;
}

CGleisDef* CGleisList::InsertAt(int index, std::unique_ptr<CGleisDef> def) {
    const int at = std::clamp(index, 0, GetSize());
    CGleisDef* raw = def.get();
    m_arrDefs.insert(m_arrDefs.begin() + at, std::move(def));
    return raw;
}

std::unique_ptr<CGleisDef> CGleisList::RemoveAt(int index) {
    if (index < 0 || index >= GetSize())
        return nullptr;
    std::unique_ptr<CGleisDef> def = std::move(m_arrDefs[static_cast<std::size_t>(index)]);
    m_arrDefs.erase(m_arrDefs.begin() + index);
    return def;
}

bool CGleisList::FindByKey(uint16_t key, CGleisDef*& out) const {
    if (CTrackAppBase* app = AppOf(this)) {
        if (auto it = app->m_mapKeyToDef.find(key); it != app->m_mapKeyToDef.end()) {
            out = it->second;
            return true;
        }
    }
    for (const auto& def : m_arrDefs) {
        if (def->m_nKey == key) {
            out = def.get();
            return true;
        }
    }
    return false;
}

CGleisDef* CGleisList::FindByName(std::string_view name) const {
    for (const auto& def : m_arrDefs)
        if (def->m_strDesignation == name)
            return def.get();
    return nullptr;
}

int CGleisList::FindCategoryLine(std::string_view name) const {
    for (std::size_t i = 0; i < m_arrGtLines.size(); ++i)
        if (m_arrGtLines[i] == name)
            return static_cast<int>(i);
    return -1;
}

bool CGleisList::RemoveByKey(uint16_t key, bool fromFront) {
    const int n = GetSize();
    for (int k = 0; k < n; ++k) {
        const int i = fromFront ? k : n - 1 - k;
        if (GetAt(i)->m_nKey == key) {
            DeleteAt(i);
            return true;
        }
    }
    return false;
}

void CGleisList::DeleteAt(int index) {
    RemoveAt(index).reset();
}

unsigned CGleisList::NextLoadSerial() {
    static std::atomic<unsigned> serial{0};
    return ++serial;
}

void CGleisList::Unload(bool all) {
    m_bMainLoaded = false;
    m_nLoadSerial = NextLoadSerial();
    m_arrKonvert.clear();
    m_arrGleisVerbind.clear();
    // The maps end empty; emptying them first spares every deletion its unregistering.
    if (CTrackAppBase* app = AppOf(this)) {
        app->m_mapKeyToDef.clear();
        app->m_mapNameToDef.clear();
    }
    for (int i = GetSize() - 1; i >= 0; --i) {
        const CGleisDef* def = GetAt(i);
        const bool keep = !all && CGleisDef::IsOwnNumber(def->m_nKey) && def->m_strKind != "A";
        if (!keep)
            DeleteAt(i);
    }
}

void CGleisList::ResetCounts() {
    for (const auto& def : m_arrDefs)
        def->m_nUsageCount = 0;
}

CGleisDef* CGleisList::FindAdjacentVariant(const CGleisDef* def) const {
    if (def == nullptr || def->m_nEndCount > 4)
        return nullptr;
    const int index = IndexOf(def);
    if (index < 0)
        return nullptr;
    auto matches = [def](const CGleisDef* other) {
        return other->m_fLength == def->m_fLength && other->m_nEndCount == def->m_nEndCount &&
               other->IsCrossing() == def->IsCrossing();
    };
    if (index > 0 && matches(GetAt(index - 1)))
        return GetAt(index - 1);
    if (index + 1 < GetSize() && matches(GetAt(index + 1)))
        return GetAt(index + 1);
    return nullptr;
}
