// What the menus of the plan reach: the layer entries, the saved views, the modules and the text
// search.

#include "platform/base/cp1252.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/turnout_accessories.h"
#include "track/library/gleis_def.h"

#include <algorithm>
#include <cctype>
#include <cfloat>

namespace {

// The item number modes 0 to 5 as the flags word of a saved view carries them.
constexpr std::uint16_t kItemNumberBits[] = {0x0000, 0x2000, 0x1000, 0x3000, 0x0400, 0x2400};

std::string Lower(const std::string& text) {
    return platform::MakeLower(text);
}

} // namespace

// Counts n down over the layers in display order, passing over those not in the menu. With the
// order 3, 1, 2 and layer 1 not in the menu, entry 1 is layer 2: layer 3 lowers n to 0, layer 1
// leaves it alone, layer 2 meets it at 0. Gives -1 when there are fewer entries.
int CTrackDoc::GetLayerOfMenuEntry(int n) const {
    if (n < 0)
        return -1;
    for (int i = 0; i < kLayers; ++i) {
        const int layer = Layers()[std::size_t(i)].order;
        // The decrement stands last so that it runs just for layers that have an entry. Order
        // values outside the layer range are skipped.
        if (layer >= 0 && layer < kLayers && Layers()[std::size_t(layer)].inMenu != 0 && n-- == 0)
            return layer;
    }
    return -1;
}

void CTrackDoc::CountElementsPerLayer() {
    Layers().Fill(&PlanLayer::count, 0);
    for (const auto& e : m_elements)
        if (e->m_nLayer >= 0 && e->m_nLayer < kLayers)
            ++Layers()[std::size_t(e->m_nLayer)].count;
    // Remembers the state the counts belong to; RefreshLayerCounts compares against it.
    Layers().countStamp = {ElementGeneration(), CheckPointCount(), m_elements.size()};
}

void CTrackDoc::RefreshLayerCounts() {
    // Every way a command changes an element's layer ends in a checkpoint or makes new elements.
    const std::array<std::uint64_t, 3> now{ElementGeneration(), CheckPointCount(), m_elements.size()};
    if (now != Layers().countStamp)
        CountElementsPerLayer();
}

// Shift makes the layer current, Ctrl moves pieces to it, Alt and a plain click change its
// visibility. Shift is tested before Ctrl and Ctrl before Alt, so the first one held decides.
bool CTrackDoc::OnLayerMenuEntry(int n, bool shift, bool ctrl, bool alt) {
    const int layer = GetLayerOfMenuEntry(n);
    if (layer < 0)
        return false;
    uint8_t& visibility = Layers()[std::size_t(layer)].visibility;
    PlanEdit edit(*this, UndoAction::Layers);
    if (shift) {
        // The framework layer never becomes the current one.
        if (layer == 0)
            return false;
        m_nCurrentLayer = layer;
        visibility = 1;
    } else if (ctrl) {
        // Gathered before anything is changed, so the accessory calls below do not run inside a
        // walk over m_elements.
        std::vector<CGleis*> moved;
        for (auto& e : m_elements)
            if (e->m_bMarked)
                moved.push_back(e.get());
        // Without marks the current element is moved, but not when an end of it is what is
        // selected.
        if (moved.empty() && !HasCurrentEnd() && Current().element != nullptr)
            moved.push_back(Current().element);
        if (moved.empty())
            return false;
        edit.SetAction(UndoAction::Properties);
        for (CGleis* e : moved) {
            e->m_nLayer = layer;
            PlaceTurnoutAccessories(*this, e, false);
        }
    } else if (layer == m_nCurrentLayer) {
        return false;
    } else if (alt) {
        // Alt switches between 2 and 1, with 0 going to 2; a plain click switches between 1 and 0,
        // with 2 going to 1.
        visibility = visibility == 2 ? 1 : 2;
    } else {
        visibility = visibility == 1 ? 0 : 1;
    }
    edit.Changed();
    // The current element does not stay on a layer that no longer shows it.
    CGleis* current = HasCurrentEnd() ? Current().end.m_pElement : Current().element;
    if (current != nullptr) {
        CGleisDef* def = nullptr;
        if (!IsLayerShown(current->m_nLayer) || !IsShownByFilter(current, &def))
            SetCurrentPos(nullptr);
    }
    return edit.Commit(0);
}

// Returns the view's flags, or -1 for an unused slot, a failed commit and also after freeing a
// slot. Scroll position and zoom are not applied here, nor is bit 0x0800 handled separately.
int CTrackDoc::RecallSavedView(int slot, bool free) {
    if (slot < 0 || slot >= kSavedViews || SavedViews()[std::size_t(slot)].used == 0)
        return -1;
    const std::size_t v = std::size_t(slot);
    PlanEdit edit(*this, free ? UndoAction::DeleteView : UndoAction::Layers);
    edit.Changed();
    if (free) {
        // Clearing this mark is enough to free the slot; its other values stay but are no longer
        // recalled.
        SavedViews()[v].used = 0;
        edit.Commit(0);
        return -1;
    }
    Layers().SetColumn(&PlanLayer::visibility, SavedViews()[v].layerVisibility);
    // A view whose zoom is FLT_MAX leaves the menu entries of the layers as they are.
    if (SavedViews()[v].zoom != FLT_MAX)
        for (int i = 0; i < kLayers; ++i)
            Layers()[std::size_t(i)].inMenu = SavedViews()[v].layerInMenu[std::size_t(i)];
    const std::uint16_t flags = SavedViews()[v].flags;
    m_wDisplayFilter = flags;
    // The last match wins, so combined patterns must follow their single bits in the table. Flags
    // 0x3000 match modes 0, 1, 2 and 3 in turn and end at 3; mode 0 matches always and is the
    // fallback.
    for (int i = 0; i < int(std::size(kItemNumberBits)); ++i)
        if ((flags & kItemNumberBits[i]) == kItemNumberBits[i])
            m_nItemNumberMode = i;
    m_b3dHeights = (flags & 0x4000) != 0;
    m_bAdditionalInfo = (flags & 0x8000) != 0;
    if (SavedViews()[v].layer >= 0 && SavedViews()[v].layer < kLayers)
        m_nCurrentLayer = SavedViews()[v].layer;
    return edit.Commit(0) ? flags : -1;
}

void CTrackDoc::SaveView(int slot, const std::string& name, bool showConnections, platform::Point scroll,
                         float zoom) {
    if (slot < 0 || slot >= kSavedViews)
        return;
    const std::size_t v = std::size_t(slot);
    PlanEdit edit(*this, UndoAction::SaveView);
    edit.Changed();
    SavedViews()[v].layerVisibility = Layers().Column(&PlanLayer::visibility);
    for (int i = 0; i < kLayers; ++i)
        SavedViews()[v].layerInMenu[std::size_t(i)] = uint8_t(Layers()[std::size_t(i)].inMenu);
    // Only the low byte is taken over, because a recall stores the whole flags word in the filter
    // and old high bits would otherwise return. A filter of 0x3005 with item number mode 1 and
    // heights on gives 0x0005 + 0x2000 + 0x4000 = 0x6005.
    std::uint16_t flags = std::uint16_t(m_wDisplayFilter & 0x00FF);
    if (showConnections)
        flags |= 0x0800;
    flags |= kItemNumberBits[std::clamp(m_nItemNumberMode, 0, int(std::size(kItemNumberBits)) - 1)];
    if (m_b3dHeights)
        flags |= 0x4000;
    if (m_bAdditionalInfo)
        flags |= 0x8000;
    SavedViews()[v].flags = flags;
    SavedViews()[v].layer = m_nCurrentLayer;
    SavedViews()[v].position = scroll;
    SavedViews()[v].zoom = zoom;
    SavedViews()[v].name = name;
    SavedViews()[v].used = 1;
    edit.Commit(0);
}

// Repeated calls with the same text go on from the last find and wrap round the list. A new text
// forgets that find, even when the text is empty and nothing is searched.
CGleis* CTrackDoc::FindNextBySymbol(const std::string& text, bool matchCase, bool forward) {
    if (text != m_strLastSearch) {
        m_pLastFound = nullptr;
        m_strLastSearch = text;
    }
    if (m_elements.empty() || text.empty())
        return nullptr;
    const std::string wanted = matchCase ? text : Lower(text);
    // The element found last may have gone since; then the walk starts at the list's end.
    auto start = forward ? m_elements.begin() : std::prev(m_elements.end());
    if (m_pLastFound != nullptr) {
        // The remembered pointer is only compared, not followed, since its element may have been
        // deleted.
        const auto last = std::find_if(m_elements.begin(), m_elements.end(),
                                       [this](const auto& e) { return e.get() == m_pLastFound; });
        if (last != m_elements.end()) {
            if (forward)
                start = std::next(last) == m_elements.end() ? m_elements.begin() : std::next(last);
            else
                start = last == m_elements.begin() ? std::prev(m_elements.end()) : std::prev(last);
        }
    }
    auto it = start;
    // One full round that ends at the element found last, so a sole match is found again. With
    // three elements and the second found last, forward goes third, first, second.
    for (std::size_t step = 0; step < m_elements.size(); ++step) {
        CGleis* e = it->get();
        if (IsLayerNotHidden(e->m_nLayer)) {
            const CGleisDef* def = plan_edit::FindDef(e->m_nKey);
            std::string searched;
            if (def != nullptr && def->IsLegend()) {
                // A legend's text is its description from the third character to the first comma.
                const std::string& d = def->m_strDescription;
                // The count is the comma's position less the two skipped characters: "abYard,12"
                // has it at 6 and gives 4, "Yard". Without a comma the count is huge and the rest
                // of the text is taken.
                if (d.size() > 2)
                    searched = d.substr(2, d.find(',', 2) - 2);
            } else if (!e->HasOwnDescription() && !(def != nullptr && def->IsCatenaryWire())) {
                // Elements with their own description and catenary wires leave the text empty,
                // which cannot match as the wanted text is not empty.
                searched = e->m_strText;
            }
            if (!matchCase)
                searched = Lower(searched);
            if (searched.find(wanted) != std::string::npos) {
                m_pLastFound = e;
                ClearMarks();
                // An element can be on a layer that is not hidden yet not shown either; it is
                // still returned, but does not become the current one.
                SetCurrentPos(IsLayerShown(e->m_nLayer) ? e : nullptr);
                UpdateAllViews(0);
                return e;
            }
        }
        if (forward)
            it = std::next(it) == m_elements.end() ? m_elements.begin() : std::next(it);
        else
            it = it == m_elements.begin() ? std::prev(m_elements.end()) : std::prev(it);
    }
    return nullptr;
}

bool CTrackDoc::CheckModules() {
    std::array<bool, kModules> used{};
    bool any = false;
    for (const auto& e : m_elements)
        if (e->m_extraByte > 0) {
            // Module numbers start at 1 and slots at 0; an element with 0 belongs to no module.
            used[std::size_t(e->m_extraByte - 1)] = true;
            any = true;
        }
    for (std::size_t i = 0; i < used.size(); ++i)
        if (!used[i])
            Modules()[i].name.clear();
    return any;
}

// Module 0 or below just clears the marks and the current position.
void CTrackDoc::SelectModule(int module) {
    ClearMarks();
    for (auto& e : m_elements)
        if (module > 0 && e->m_extraByte == module)
            e->m_bMarked = true;
    // The marks were set directly on the elements, so the count has to be renewed.
    CountMarked();
    SetCurrentPos(nullptr);
}

std::vector<int> CTrackDoc::ModulesByName() {
    // Run for its side effect: names of modules without elements are cleared before the slots are
    // listed.
    CheckModules();
    return m_modules.UsedSlotsByName();
}
