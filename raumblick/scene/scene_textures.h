#pragma once
// The textures of the 3D scene: which picture file serves which role for each texture set (the
// landscape's look: 0 and 1 summer, 2 winter, 3 the third set), with the sampling each one takes,
// and loading them from the shipped "models" folder, names matched case-insensitively. A file
// that is missing or bad leaves its role without a texture; the scene is drawn untextured there.

#include "platform/image/dib.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace raumblick {

enum class TextureRole {
    Ballast,
    Coal,
    Rock,
    RockFace,
    Twig,
    Tree,
    Twig2,
    WoodSlats0,
    Wood,
    WoodSlats,
    Wood90,
    Tunnel,
    Wall,
    Plaster,
    Clinker,
    Brick,
    Sandstone,
    Text,
    Barrier,
    DistantSignal,
    Water,
    WildWater,
    Field,
    Road1,
    Road2,
    RoadMarked1,
    RoadMarked2,
    RoadBallast1, // the three road slots take the ballast texture
    RoadBallast2,
    RoadBallast3,
    Wall2,
    Stone,
    SheetRoof,
    Roof1,
    Roof2,
    Slate,
    Rubble,
    ModelWall, // the model language's names for six of the textures above
    ModelSandstone,
    ModelStone,
    ModelSlate,
    ModelRubble,
    ModelSheetRoof,
    PlatformEdge1,
    PlatformEdge2,
    PlatformEdge3,
    PlatformEdge4,
    PlatformEdge5,
    Count
};
inline constexpr std::size_t kTextureRoles = static_cast<std::size_t>(TextureRole::Count);

// How a texture is sampled: M mipmaps with nearest filters, N nearest, L linear, R mipmaps with
// linear filters.
enum class TextureSampling { MipmapNearest, Nearest, Linear, MipmapLinear };

struct TextureEntry {
    TextureRole role;
    std::string file; // as the scene names it: "models\\schotter.bmp"
    TextureSampling sampling;
    int size; // the size the scene kit scales the texture to
    bool operator==(const TextureEntry&) const = default;
};

// The files of a texture set, in loading order. Roles that take another role's texture (the
// road ballast and the model language's names) are not listed: see SharedRole. Sets outside 0-3
// load the textures of every set and the roofs, none of the set-specific ones.
std::vector<TextureEntry> TextureList(int textureSet);

// The role whose texture `role` shows, or `role` itself.
TextureRole SharedRole(TextureRole role);

// The textures of the scene, one picture per role (shared where roles share a file).
struct SceneTextures {
    std::array<std::shared_ptr<const platform::Dib>, kTextureRoles> pictures{};
    std::array<TextureSampling, kTextureRoles> sampling{};
    std::array<int, kTextureRoles> size{};
    // Files that were looked for and not read, each with the reason.
    std::vector<std::string> problems;
    std::size_t loaded = 0; // files read

    const platform::Dib* Picture(TextureRole role) const {
        return pictures[static_cast<std::size_t>(role)].get();
    }
};

// Reads the textures of `textureSet` from below `dataFolder` (the shipped data, which holds the
// "models" folder). With `texturesOn` false nothing is opened and every role is empty.
SceneTextures LoadSceneTextures(const std::filesystem::path& dataFolder, int textureSet, bool texturesOn);

} // namespace raumblick
