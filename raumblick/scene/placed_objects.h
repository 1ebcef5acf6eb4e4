#pragma once
// Things placed in the plan by symbol (record 0xFA: trees, simulation start points, built-in
// models), bridges (0x0D) and the trees themselves.

#include "raumblick/scene/export_records.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class ArchiveReader;
}

namespace raumblick {

// The height of the track segment under a relative plan point along `angle` (either way), as
// the segment search finds it with the height hint (FLT_MAX: all but roads); none when no
// segment lies there. The search's hit stays in the document.
std::optional<float> TrackHeightUnder(CRaumblickDoc& doc, float x, float y, float angle, float heightHint);

// A tree of kind 1 (conifer), 2 or 3 (broad-leaved, 3 with a second crown) at a relative plan
// point on the ground; none over unknown ground. False when none was placed.
bool DrawBaum(CRaumblickDoc& doc, uint8_t kind, float x, float y);

// Where the trees of a tree symbol (codes 940-945) stand: kind and relative plan point.
struct TreeSpot {
    uint8_t kind = 0;
    float x = 0, y = 0;
};
std::vector<TreeSpot> TreeSpots(uint16_t code, float x, float y, float angle, float size);

// Record 0xFA, from after its kind byte.
void ReadPlacedSymbol(RecordContext& context, platform::ArchiveReader& ar);
// Record 0x0D: the track under a bridge becomes bridge track.
void ReadBridge(RecordContext& context, platform::ArchiveReader& ar);

} // namespace raumblick
