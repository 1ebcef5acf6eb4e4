#pragma once
// What the builders of placed objects keep in the document while the export is read: the wire
// quads waiting to be drawn together, the tree textures made on first use and the random source
// of the trees.

#include "platform/scene/scene_graph.h"
#include "raumblick/scene/terrain_grid.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace platform {
class Dib;
}

namespace raumblick {

// Wire quads are drawn this many at a time, as one scene node.
inline constexpr std::size_t kWireQuadBatch = 100;

struct PlacedState {
    // Quads given as start-minus, end-minus, start-plus, end-plus (see AddViereck).
    std::vector<std::array<platform::scene::Vec3, 4>> quads;
    int quadBatches = 0; // batches drawn so far
    // Tree textures: 0 until made, or when there is no picture.
    uint32_t twigTexture = 0, treeTexture = 0;
    bool treeTexturesMade = false;
    // Seeded, so that one export always grows the same trees.
    GridRandom random;
    // Backdrop pictures by file (null: not readable), each read once per export; and their
    // textures by file and shown columns, so that backdrops cut alike share one.
    std::map<std::string, std::shared_ptr<const platform::Dib>> backdropPictures;
    std::map<std::tuple<std::string, long long, long long>, uint32_t> backdropTextures;
};

} // namespace raumblick
