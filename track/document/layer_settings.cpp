// The layers sheet's side of the plan: its values from the plan and back as one edit step, and
// the elevations of the layers given to their elements.

#include "track/document/layer_settings.h"

#include "track/document/edit_prompts.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/library/reserved_keys.h"
#include "track/library/track_app_base.h"

#include <algorithm>

LayerSettings CTrackDoc::GetLayerSettings() const {
    LayerSettings values;
    values.currentLayer = m_nCurrentLayer;
    for (int i = 0; i < kLayers; ++i)
        values.layers[std::size_t(i)] = m_layers[std::size_t(i)];
    // Only the low byte goes to the sheet: a plan filter of 0xFF7F is handed out as 0x7F, and
    // ApplyLayerSettings adds the plan's own high byte again.
    values.displayFilter = static_cast<uint8_t>(m_wDisplayFilter & 0xFF);
    values.standardLayers = m_layers.standardLayers;
    return values;
}

namespace {
// The display order must stay a permutation of the layer numbers; anything else keeps the plan's.
bool IsPermutation(const LayerSettings& values) {
    // As many records as layer numbers, each in range and none twice, leave no number out, so no
    // second pass is needed. The range test must come first, because order is also the index into
    // seen.
    std::array<bool, LayerSettings::kLayers> seen{};
    for (const PlanLayer& layer : values.layers) {
        if (layer.order >= LayerSettings::kLayers || seen[layer.order])
            return false;
        seen[layer.order] = true;
    }
    return true;
}
} // namespace

bool CTrackDoc::ApplyLayerSettings(const LayerSettings& values) {
    PlanEdit edit(*this, UndoAction::Layers);
    const bool orderValid = IsPermutation(values);
    // An outside number goes to the nearest end, so 120 becomes 98. The current layer is stored
    // before the loop, which forces that layer visible by its new number.
    const int current = std::clamp(values.currentLayer, 0, kLayers - 1);
    if (current != m_nCurrentLayer) {
        m_nCurrentLayer = current;
        edit.Changed();
    }
    for (int i = 0; i < kLayers; ++i) {
        // Corrections are made on a copy before the comparison, so a value that is corrected back
        // to the plan's own does not count as a change.
        PlanLayer layer = values.layers[std::size_t(i)];
        PlanLayer& kept = m_layers[std::size_t(i)];
        layer.count = kept.count;
        layer.visibility = layer.visibility <= 2 ? layer.visibility : kept.visibility;
        layer.elevation =
            std::clamp(layer.elevation, LayerSettings::kMinElevation, LayerSettings::kMaxElevation);
        // One bad place rejects the order of all layers, since taking over only some of them could
        // list a layer twice.
        if (!orderValid)
            layer.order = kept.order;
        // The layer new elements go on is never hidden or inactive.
        if (i == m_nCurrentLayer)
            layer.visibility = 1;
        if (!(layer == kept)) {
            kept = layer;
            edit.Changed();
        }
    }
    const uint16_t filter = static_cast<uint16_t>((m_wDisplayFilter & 0xFF00) | values.displayFilter);
    if (filter != m_wDisplayFilter) {
        m_wDisplayFilter = filter;
        edit.Changed();
    }
    if (values.standardLayers != m_layers.standardLayers) {
        m_layers.standardLayers = values.standardLayers;
        edit.Changed();
    }
    if (!edit.HasChanged())
        return false;
    // A current element that can no longer be seen is no longer current.
    CGleisDef* def = nullptr;
    // Checked only after the new layers and filter are stored, so that the element is judged by
    // them.
    if (const CGleis* e = Current().element;
        e != nullptr && (!IsLayerNotHidden(e->m_nLayer) || !IsShownByFilter(e, &def)))
        SetCurrentPos(nullptr);
    return edit.Commit(0);
}

bool CTrackDoc::SetElevationsFromLayers() {
    PlanEdit edit(*this, UndoAction::SetElevation);
    // 0 means there is no such piece; without the test for it below, elements with key 0 would be
    // skipped too.
    const uint16_t modulePiece = TheTrackApp().GetModuleSymbolNumber();
    for (const auto& owned : m_elements) {
        CGleis& e = *owned;
        if ((modulePiece != 0 && e.m_nKey == modulePiece) || e.m_nKey == kOwnDescriptionKey)
            continue;
        if (!LayerTable::Valid(e.m_nLayer))
            continue;
        const int height = m_layers[std::size_t(e.m_nLayer)].elevation;
        const int ends = plan_edit::EndCountOf(e.m_nKey);
        // Without ends, a second height above 1000 becomes the elevation plus 10000, so 40 gives
        // 10040, which is again above 1000 and takes the same case next time. With two ends both
        // heights are equal; otherwise the second is 0.
        const int second = ends == 0 && e.m_nHeight1 > 1000 ? height + 10000 : ends == 2 ? height : 0;
        if (e.m_nHeight0 != height || e.m_nHeight1 != second) {
            e.m_nHeight0 = height;
            e.m_nHeight1 = second;
            edit.Touch(&e);
        }
    }
    if (!edit.HasChanged())
        return false;
    return edit.Commit(0);
}

bool CTrackDoc::EditLayers() {
    CEditPrompts* prompts = CurrentEditPrompts();
    if (prompts == nullptr)
        return false;
    // Counted before GetLayerSettings copies the records, so that the sheet shows current counts.
    RefreshLayerCounts();
    bool setHeights = false;
    const bool ok = prompts->RunLayersSheet(
        *this, GetLayerSettings(), [this](const LayerSettings& values) { ApplyLayerSettings(values); },
        setHeights);
    // Reads the elevations from the plan's layers, not from the sheet, and takes an undo step of
    // its own.
    if (ok && setHeights)
        SetElevationsFromLayers();
    return ok;
}
