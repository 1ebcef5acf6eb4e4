#pragma once
// The terrain as scene nodes: the height grid turned into smooth-shaded triangles, textured by
// slope, with grey side panels where the known ground ends. The node keeps its own copy of
// everything it is built from and its finished meshes; the scene holds them as mesh nodes, so
// drawing, picture export and picking all see the same triangles. Qt-free.

#include "platform/scene/scene_graph.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace raumblick {

// A wall the terrain closes against, in the node's own coordinates (x, z): its two ends, its
// height at each end (FLT_MAX: no limit), its direction and a tag (-2 a free wall; 0 or more
// the index of the grid point the wall pins).
struct TerrainWall {
    float x1 = 0, x2 = 0, z1 = 0, z2 = 0;
    float heightStart = 0, heightEnd = 0;
    float sine = 0, cosine = 1;
    int tag = -2;
};

// How the terrain looks, taken from the document and the settings.
struct TerrainLook {
    std::vector<TerrainWall> walls;
    std::vector<int> cellFlags;  // (columns - 1) x (rows - 1): bit 0 diagonal, bit 1 ballast
    float slopeUnit = 1;         // a height step of a cell at which the ground counts as steep
    bool steepAsMedium = false;  // steep ground takes the medium slope's texture
    float panelBottom = 0;       // the side panels reach down to this height
    float textureScale = 0.005f; // k
    bool sidePanels = true;
    int textureSet = 0; // 0..3
    std::array<float, 3> colour{0.66f, 0.77f, 0};
    float alpha = 1;
};

// The five slope textures by use.
enum TerrainTexture {
    kSteepGround,
    kFlatGround,
    kGentleSlope,
    kMediumSlope,
    kBallastGround,
    kTerrainTextures
};

struct ElevationGridInput {
    int columns = 0, rows = 0;
    float xSpacing = 0, zSpacing = 0;
    std::vector<float> heights; // columns x rows, row by row
    float creaseAngle = 60;     // degrees
    // Scene texture numbers by TerrainTexture; 0: that slope is drawn in the terrain colour.
    std::array<uint32_t, kTerrainTextures> textures{};
    TerrainLook look;
};

class ElevationGridNode {
public:
    // One batch of triangles drawn with one colour and one texture.
    struct Batch {
        std::array<float, 4> colour{1, 1, 1, 1};
        uint32_t texture = 0;
        bool twoSided = false; // the side panels
        std::shared_ptr<platform::scene::Mesh> mesh;
    };

    // Takes the grid; a grid that cannot be drawn shows "Error in ElevationBM:" and the reason,
    // leaves the node empty and answers false.
    bool Setup(ElevationGridInput input);
    bool Dirty() const { return m_dirty; }
    bool Empty() const { return m_input.heights.empty(); }
    // The batches, built anew when the input changed since the last build.
    const std::vector<Batch>& Batches();
    // Triangles of the last build (terrain and panels).
    std::size_t Triangles() const;
    // Puts the batches into `group` of the scene (a new group at the insertion point for 0),
    // replacing what it held; returns the group. The scene's meshes are only replaced when
    // the node was rebuilt or the group is new.
    platform::scene::NodeHandle Place(platform::scene::Scene& scene, platform::scene::NodeHandle group);

private:
    void Build();

    ElevationGridInput m_input;
    std::vector<Batch> m_batches;
    bool m_dirty = true;
    bool m_placedClean = false; // the scene holds the current batches
};

} // namespace raumblick
