#pragma once
// Where the export reader puts the built-in models: piers under tracks (0x04), building blocks
// with their roofs (0x05), buffer stops (0x08, 0x09) and placed symbols that stand for a
// built-in model (0xFA through SymbolModelMap). Each placement sets position, turn and scale
// around one LoadModell.

#include "raumblick/scene/export_records.h"

#include <cstdint>
#include <optional>
#include <span>

namespace platform {
class ArchiveReader;
}

namespace raumblick {

// A placed symbol's code and its model; a negative model is turned by a further 180 degrees.
struct SymbolModel {
    uint16_t code = 0;
    int model = 0;
};
inline constexpr int kSymbolModelCount = 245;
// Searched from the first entry; the first entry with the code wins.
std::span<const SymbolModel> SymbolModelMap();

// The model a symbol code places at layout size factor `size`, or nothing: a code not in the
// map, or 6135 and 6610 below size 2. 1055 below size 0.9 takes the following entry.
struct SymbolChoice {
    int model = 0;
    bool turned = false;
};
std::optional<SymbolChoice> ModelForSymbol(uint16_t code, float size);

// The height of the track segment under (x, y) running along `angle` (either way, within 30
// degrees). heightHint FLT_MAX: tracks and bridges; -FLT_MAX: roads; else segments starting
// within 30 x size of the hint. Nothing when no segment lies there.
std::optional<float> TrackHeightAt(const CRaumblickDoc& doc, float x, float y, float angle, float heightHint);

// A placed symbol (0xFA) that stands for a built-in model, at relative plan (x, y); codes not in
// the map place nothing and say nothing.
void PlaceSymbolModel(RecordContext& context, uint16_t code, float x, float y, float angle, float heightHint);

// The records, read from their kind byte on.
void ReadPierRecord(RecordContext& context, platform::ArchiveReader& ar);                  // 0x04
void ReadBuildingBlockRecord(RecordContext& context, platform::ArchiveReader& ar);         // 0x05
void ReadBufferStopRecord(RecordContext& context, platform::ArchiveReader& ar, int model); // 0x08, 0x09

} // namespace raumblick
