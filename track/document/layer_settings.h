#pragma once
// What the layers sheet edits of a plan, as plain values: the current layer, the 99 layers, the
// symbol display filter and the standard layers of new items. The document fills it and takes
// it back (CTrackDoc::GetLayerSettings / ApplyLayerSettings).

#include "track/document/layer_table.h"

#include <array>
#include <cstdint>

struct LayerSettings {
    static constexpr int kLayers = LayerTable::kSize;
    // Elevations of a layer are kept within these millimetres.
    static constexpr int kMinElevation = -1000;
    static constexpr int kMaxElevation = 5000;

    int currentLayer = 9;
    std::array<PlanLayer, kLayers> layers{}; // the element counts are shown, never taken back
    uint8_t displayFilter = 0xFF;            // the eight kinds of symbols shown (low byte of the filter)
    // As the plan keeps them: legend, elevation, structure, freehand line, cable (0 = the current
    // layer, n = layer n) and catenary (-1 = the current layer, 0 = the layer of the track or
    // mast, n = layer n).
    std::array<int, 6> standardLayers{};
};
