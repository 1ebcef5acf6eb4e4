#pragma once
// What the document keeps of the model-language files it placed: one built group per file name,
// the attachments each file names, and where every placement stands.

#include "formwerk/language/texture_set.h"
#include "platform/scene/scene_graph.h"

#include <array>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace formwerk::language {
class TextOutlineSource;
}

namespace raumblick {

struct ModelCacheEntry {
    platform::scene::NodeHandle group = 0;
    // The file's PLUSFWK lines, each followed by a line break, in file order.
    std::string includeText;
};

// By the file name exactly as the caller gave it (so the case counts).
using ModelCache = std::unordered_map<std::string, ModelCacheEntry>;

struct ModelFileState {
    ModelCache cache;
    // The placement position of each node ReadModelFile returned (the scene kit's nodes carry no
    // position of their own).
    std::unordered_map<platform::scene::NodeHandle, std::array<float, 3>> positions;
    // The files being attached on the current placement, outermost first: a file met again on
    // this path would attach itself without end.
    std::vector<std::string> attachPath;
    int builds = 0; // files interpreted
    // Names found nowhere: placed again they are not looked for again (they are still told).
    std::unordered_set<std::string> missing;

    // Taken from the read's options.
    std::filesystem::path dataFolder; // holds "models" and "models2"
    bool texturesOn = true;
    const formwerk::language::TextOutlineSource* textOutlines = nullptr;
    // The numbered textures 1 to 23, loaded with the first model that builds with textures.
    formwerk::language::TextureSet builtInTextures{};
    bool builtInTexturesLoaded = false;
};

} // namespace raumblick
