#pragma once
// The five saved plan views: which layers each shows and lists, its filter flags, current layer,
// scroll position, zoom and name.

#include "platform/gdi/gdi_types.h"
#include "track/document/record_table.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <string>

namespace platform {
class ArchiveReader;
class ArchiveWriter;
} // namespace platform

struct SavedView {
    static constexpr int kLayers = 99;
    int used = 0;
    // The layer of the plan that is current when the view is recalled.
    int layer = 0;
    // The display filter, item number mode, 3D heights and additional information bits.
    uint16_t flags = 0;
    // Per layer: 0 hidden, 1 shown, 2 inactive.
    std::array<uint8_t, kLayers> layerVisibility{};
    // Per layer: the "EL" switch (listed in the layer menu).
    std::array<uint8_t, kLayers> layerInMenu{};
    platform::Point position;
    // FLT_MAX until the slot is first saved.
    float zoom = FLT_MAX;
    std::string name;
    bool operator==(const SavedView&) const = default;
};

class SavedViewTable : public RecordTable<SavedView, 5> {
public:
    // Unsaved slots named "View 1" to "View 5".
    void Reset();
    // The flags, used flag and layer of each slot (settings block).
    void WriteSlots(platform::ArchiveWriter& ar) const;
    void ReadSlots(platform::ArchiveReader& ar);
    // Zoom, name, scroll position and "EL" values of each slot (formats after 90).
    void WriteDetails(platform::ArchiveWriter& ar) const;
    void ReadDetails(platform::ArchiveReader& ar);
};
