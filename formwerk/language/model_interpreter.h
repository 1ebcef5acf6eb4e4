#pragma once
// The interpreter of the model language: a model text in, its scene nodes, the map from text
// lines to nodes, the face estimate and the generated 2D line out, or the first faulty line with
// its message. The editor's preview and the 3D view build models with it.
//
// A preview build: a fresh Scene, SetUpPreviewScene, LoadTextureSet (with the snow flag) into the
// options, BuildModel; then the host shows the notices, and for a stopped build selects the
// error line and shows the error text (warning, OK and Cancel), and sets PreviewTitle.

#include "formwerk/language/texture_set.h"
#include "platform/scene/scene_graph.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace formwerk::language {

class TextOutlineSource;

inline constexpr const char* kGeneratedLinePrefix = "//Formwerk_generiert:";
// The collected 2D pieces of the generated line stay within this many characters.
inline constexpr std::size_t kMaxSymbolText = 1700;
// A polygon batch becomes a node before it could overflow: room for one more polygon of eight
// points and its terminator.
inline constexpr std::size_t kBatchVertexLimit = 3992;
inline constexpr std::size_t kBatchIndexLimit = 15991;
// Polygon corners closer than this in each axis are one vertex.
inline constexpr float kVertexMergeDistance = 0.005f;

struct BuildOptions {
    // The editor stops at a faulty line and draws the 2D statements; the 3D view skips faulty
    // lines and 2D statements silently and scales by the model's factor instead of the zoom.
    bool editor = true;
    bool normalView = true; // false: every polygon a node of its own (moving polygons)
    bool snow = false;      // the 3D view: texture set 3 in use
    std::array<float, 3> terrainColour{0.66f, 0.77f, 0.0f};
    // Folder of the model file for its own textures; empty while the model is not saved.
    std::filesystem::path modelFolder;
    TextureSet builtInTextures{};
    const TextOutlineSource* textOutlines = nullptr; // none: texts are not drawn
    bool drawTexts = true;
    bool texturesOn = true; // off: TEXTURE statements are passed over and bodies stay plain
};

struct BuildNotice {
    unsigned id;
    std::string text; // cp1252
};

struct BuildResult {
    bool stopped = false;             // a faulty line ended the build
    int errorLine = -1;               // zero-based
    std::string errorText;            // cp1252, the whole message
    std::vector<BuildNotice> notices; // shown during the build, which went on
    // "//Formwerk_generiert:" and the 2D description; empty when the build stopped.
    std::string generatedLine;
    std::vector<platform::scene::NodeHandle> lineNodes; // per text line, 0 where none
    int faces = 0;
    int openDrehen = 0; // rotations still open at the end (closed by the build)
    int lineCount = 0;
    // The 3D view: the PLUSFWK lines, each followed by a line break, for the attached models.
    std::string includeText;
};

// Interprets `text` into `scene` at its insertion point, starting from the reset state.
BuildResult BuildModel(std::string_view text, platform::scene::Scene& scene, const BuildOptions& options);

// The preview scene around the model: light, background, projection, the model's z turned up,
// axis cross and grid, and the two 0.1 scales. Returns the node after which the model follows.
platform::scene::NodeHandle SetUpPreviewScene(platform::scene::Scene& scene);

// The preview window's title (cp1252).
std::string PreviewTitle(const BuildResult& result, bool normalView);

} // namespace formwerk::language
