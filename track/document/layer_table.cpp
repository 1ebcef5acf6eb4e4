/*
 * Sets up the layer records of a new plan, finds a layer's place in the menu, and moves the
 * records to and from the plan archive. The archive data is split into blocks, each with a writer
 * and a reader that must handle the same fields in the same order and width, because nothing in
 * the stream marks a field. The file version decides how visibility and the saved views are
 * stored. The switches block also fills or reads the saved views' table, layer by layer.
 */
#include "track/document/layer_table.h"

#include "platform/base/archive.h"
#include "platform/base/c_number.h"
#include "track/document/saved_views.h"

// WriteSwitches and ReadSwitches index a view's layerVisibility with this table's layer index.
static_assert(SavedView::kLayers == LayerTable::kSize, "a saved view covers every layer");

// Searches the records for the one naming the layer: if record 0 has order 2, layer 2 is at place
// 0. Should a number occur twice, the first place counts.
int LayerTable::DisplayIndex(int layer) const {
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i].order == layer)
            return static_cast<int>(i);
    return -1;
}

void LayerTable::Reset(uint32_t colour, bool frameworkFixed) {
    for (std::size_t i = 0; i < size(); ++i) {
        PlanLayer& layer = (*this)[i];
        const int n = static_cast<int>(i);
        layer.visibility = 1;
        layer.inMenu = n < 30 ? 1 : 0;
        layer.order = static_cast<uint8_t>(n);
        // Names count from 1 but indexes and order from 0, so index 4 is "Layer 5".
        layer.name = n == 0 ? std::string("Layer 1/Framework layer") : platform::FormatC("Layer %i", n + 1);
        layer.in3d = 1;
        layer.sim = 1;
        layer.fixed = 0;
        layer.count = 0;
        layer.colour = colour;
    }
    (*this)[0].fixed = frameworkFixed ? 1 : 0;
}

void LayerTable::WriteNames(platform::ArchiveWriter& ar, int fileVersion) const {
    for (const PlanLayer& layer : *this) {
        // For the older formats inactive (2) is written as shown (1).
        ar.WriteByte(fileVersion <= 80 ? (layer.visibility != 0 ? 1 : 0) : layer.visibility);
        // The leading NUL tells SetNameFromFile that a colour follows, low byte first: 0x0000FF is
        // stored as 00 FF 00 00 before the name.
        std::string text(4, '\0');
        text[1] = static_cast<char>(layer.colour & 0xFF);
        text[2] = static_cast<char>((layer.colour >> 8) & 0xFF);
        text[3] = static_cast<char>((layer.colour >> 16) & 0xFF);
        ar.WriteString(text + layer.name);
    }
}

void LayerTable::ReadNames(platform::ArchiveReader& ar, int count) {
    for (int i = 0; i < count; ++i) {
        // Both values are read even for an index beyond the table, which keeps the archive in step
        // for what follows.
        const uint8_t visibility = ar.ReadByte();
        const std::string text = ar.ReadString();
        if (Valid(i))
            (*this)[std::size_t(i)].visibility = visibility;
        SetNameFromFile(i, text);
    }
}

void LayerTable::SetNameFromFile(int index, const std::string& text) {
    if (!Valid(index))
        return;
    PlanLayer& layer = (*this)[std::size_t(index)];
    if (text.empty()) {
        layer.name.clear();
    } else if (text[0] != '\0') {
        // A plain name brings no colour, so the layer keeps the one it has.
        layer.name = text;
    } else {
        // Bytes missing from a short text count as 0. The cast keeps a byte such as 0xFF from
        // turning negative where char is signed.
        auto at = [&text](size_t i) { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0; };
        layer.colour = static_cast<uint32_t>(at(1) | (at(2) << 8) | (at(3) << 16));
        layer.name = text.size() > 4 ? text.substr(4) : std::string();
    }
}

void LayerTable::WriteSwitches(platform::ArchiveWriter& ar, int fileVersion,
                               const SavedViewTable& views) const {
    for (std::size_t i = 0; i < size(); ++i) {
        const PlanLayer& layer = (*this)[i];
        ar.WriteByte(static_cast<uint8_t>(layer.inMenu));
        // 0 is not in 3D, 1 is 3D with simulation, 3 is 3D without it. The sim switch of a layer
        // outside 3D is not stored and reads back as 0.
        ar.WriteByte(layer.in3d == 0 ? 0 : (layer.sim != 0 ? 1 : 3));
        if (fileVersion <= 80) {
            uint8_t bits = 0;
            // View k owns bit k, so a layer visible in views 0 and 2 gives 5.
            for (std::size_t k = 0; k < views.size(); ++k)
                if (views[k].layerVisibility[i] != 0)
                    bits = static_cast<uint8_t>(bits | (1 << k));
            ar.WriteByte(bits);
        } else {
            ar.WriteByte(static_cast<uint8_t>(layer.fixed));
            for (const SavedView& view : views)
                ar.WriteByte(view.layerVisibility[i]);
        }
    }
}

void LayerTable::ReadSwitches(platform::ArchiveReader& ar, bool viewBits, SavedViewTable& views) {
    for (std::size_t i = 0; i < size(); ++i) {
        PlanLayer& layer = (*this)[i];
        layer.inMenu = ar.ReadByte();
        const uint8_t state = ar.ReadByte();
        layer.in3d = state & 1;
        layer.sim = (state & 2) == 0 ? layer.in3d : 0;
        // viewBits must match the format written: the two branches read different numbers of
        // bytes.
        if (viewBits) {
            const uint8_t bits = ar.ReadByte();
            for (std::size_t k = 0; k < views.size(); ++k)
                views[k].layerVisibility[i] = (bits >> k) & 1;
        } else {
            layer.fixed = ar.ReadByte();
            for (SavedView& view : views)
                view.layerVisibility[i] = ar.ReadByte();
        }
    }
}

void LayerTable::WriteOrderAndCounts(platform::ArchiveWriter& ar) const {
    for (const PlanLayer& layer : *this) {
        ar.WriteByte(layer.order);
        ar.WriteShort(static_cast<int16_t>(layer.count));
    }
}

void LayerTable::ReadOrderAndCounts(platform::ArchiveReader& ar) {
    for (PlanLayer& layer : *this) {
        layer.order = ar.ReadByte();
        layer.count = ar.ReadShort();
    }
}

// Each value takes 16 bits, so -1 is stored as 0xFFFF.
void LayerTable::WriteStandardLayers(platform::ArchiveWriter& ar) const {
    for (int layer : standardLayers)
        ar.WriteWord(static_cast<uint16_t>(layer));
}

void LayerTable::ReadStandardLayers(platform::ArchiveReader& ar) {
    for (int i = 0; i < 5; ++i)
        standardLayers[std::size_t(i)] = ar.ReadWord();
    // Read as signed, unlike the five before it, so that 0xFFFF becomes -1 again.
    standardLayers[5] = ar.ReadShort();
}
