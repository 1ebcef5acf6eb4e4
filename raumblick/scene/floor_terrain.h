#pragma once
// The room floor under the layout and the terrain placed over the height grid: built once after
// the export's records and again when the options change the floor or the terrain's look.

#include "platform/scene/scene_graph.h"
#include "raumblick/scene/scene_textures.h"

#include <array>

namespace raumblick {

struct RecordContext;

// One floor of the "Fussboden" setting: its colour, the texture's scale and its picture.
struct FloorEntry {
    std::array<float, 3> colour;
    float textureScale;
    TextureRole texture;
};
inline constexpr int kFloorEntries = 7;
const FloorEntry& FloorEntryOf(int setting); // a setting outside 0..6 takes the nearest

// The floor (when the export asks for one and the view is not embedded), then the terrain
// between two fill markers: the terrain node for landscape kinds 0 and 1, the grid lines of
// kind 4. Returns the closing fill marker.
platform::scene::NodeHandle BuildFloorAndTerrain(RecordContext& context);

} // namespace raumblick
