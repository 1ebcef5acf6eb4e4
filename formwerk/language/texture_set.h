#pragma once
// The model language's textures: the built-in set by number 1 to 23 (with their snow variants)
// and the model's own texture files.

#include "platform/scene/scene_graph.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace formwerk::language {

inline constexpr int kBuiltInTextureCount = 23;
inline constexpr int kMaxOwnTextures = 15;
inline constexpr int kFirstOwnTexture = kBuiltInTextureCount + 1;

struct BuiltInTexture {
    const char* file;     // below the program's data folder, '\\' separated
    const char* snowFile; // nullptr: no texture while snow lies
    bool linear;          // filtered; else nearest
    int tint;             // what the texture generator writes for it
};
extern const std::array<BuiltInTexture, kBuiltInTextureCount> kBuiltInTextures;

// Scene textures of the set by number (index 0 is texture 1); 0 where a file could not be read.
using TextureSet = std::array<uint32_t, kBuiltInTextureCount>;
TextureSet LoadTextureSet(platform::scene::Scene& scene, const std::filesystem::path& dataFolder, bool snow);

// An own texture file: read, checked (width and height 32 to 512 in powers of two, 24 bits per
// pixel as the file holds it) and made a scene texture. On failure the result holds the string id
// of the reason (the texture messages) and no texture.
struct OwnTexture {
    uint32_t texture = 0;
    float ratio = 1; // width / height
    unsigned failure = 0;
};
OwnTexture LoadOwnTexture(platform::scene::Scene& scene, const std::filesystem::path& modelFolder,
                          const std::string& cp1252Name);

} // namespace formwerk::language
