#pragma once
// The 99 layers of a plan: one record per layer with its switches, colour, name and element
// count, and the display order of the layer menu.

#include "track/document/record_table.h"

#include <array>
#include <cstdint>
#include <string>

namespace platform {
class ArchiveReader;
class ArchiveWriter;
} // namespace platform

class SavedViewTable;

struct PlanLayer {
    uint8_t visibility = 1; // 0 hidden, 1 shown, 2 inactive
    int inMenu = 0;         // "EL": listed in the layer menu
    int in3d = 1;           // "3D": the elements go into the 3D export
    int sim = 1;            // "Sim": the simulation switch
    int fixed = 0;          // "Fixed": the elements cannot be moved
    std::string name;
    uint32_t colour = 0;
    // Not this layer's own value: the layer shown at this record's place in the layer menu
    // (the records' values are a permutation of the layer numbers).
    uint8_t order = 0;
    // The elements on the layer, as CTrackDoc::CountElementsPerLayer last counted them.
    int count = 0;
    // Millimetres that "Set height" gives the layer's elements. Kept while the program runs
    // (and by undo); the plan file has no field for it.
    int elevation = 0;
    bool operator==(const PlanLayer&) const = default;
};

class LayerTable : public RecordTable<PlanLayer, 99> {
public:
    static bool Valid(int layer) { return layer >= 0 && layer < kSize; }
    bool IsFixed(int layer) const { return Valid(layer) && (*this)[std::size_t(layer)].fixed != 0; }
    bool IsShown(int layer) const { return Valid(layer) && (*this)[std::size_t(layer)].visibility == 1; }
    bool IsNotHidden(int layer) const { return Valid(layer) && (*this)[std::size_t(layer)].visibility != 0; }
    // The place of the layer in the display order, -1 when it has none.
    int DisplayIndex(int layer) const;

    // The layers of a new plan: all shown, the first 30 in the menu, named "Layer n" (the first
    // "Layer 1/Framework layer"), in number order, with the given colour; the framework layer
    // fixed when asked.
    void Reset(uint32_t colour, bool frameworkFixed);

    // Settings block: visibility and colour-prefixed name of every layer (formats up to 80 know
    // only shown or hidden).
    void WriteNames(platform::ArchiveWriter& ar, int fileVersion) const;
    // `count` layers as WriteNames stores them; those beyond the 99 are read and dropped.
    void ReadNames(platform::ArchiveReader& ar, int count);
    // A stored name: empty, a plain name, or NUL, three colour bytes and the name.
    void SetNameFromFile(int layer, const std::string& text);
    // The per-layer switches with the saved views' visibility of each layer: formats up to 80
    // (files below "9.0") carry that as one bit per view and no "Fixed" switch.
    void WriteSwitches(platform::ArchiveWriter& ar, int fileVersion, const SavedViewTable& views) const;
    void ReadSwitches(platform::ArchiveReader& ar, bool viewBits, SavedViewTable& views);
    // The display order and element count of every layer (formats after 61).
    void WriteOrderAndCounts(platform::ArchiveWriter& ar) const;
    void ReadOrderAndCounts(platform::ArchiveReader& ar);
    void WriteStandardLayers(platform::ArchiveWriter& ar) const;
    void ReadStandardLayers(platform::ArchiveReader& ar);

    // The element generation, checkpoint count and element count of the last layer count.
    std::array<std::uint64_t, 3> countStamp{~std::uint64_t{0}, 0, 0};
    std::array<int, 6> standardLayers{};
};
