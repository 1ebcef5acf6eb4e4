#pragma once
// The built-in models: numbered ready-made models (stations, platforms, buffer stops, piers,
// turntables, signals, lamps, houses, roofs, locomotives). Their geometry comes from
// "models/<name>.wrl" in the shipped data, a one-item-per-line form of the VRML text format;
// their colours and textures come from FaceSetStyles, one row per face set of the file. A file
// is read once per process; each scene builds a model's group once and places it again as an
// instance after that.

#include "platform/scene/scene_graph.h"
#include "raumblick/scene/scene_textures.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <span>
#include <string>
#include <vector>

namespace raumblick {

inline constexpr int kModelCount = 198;
// The rows of FaceSetStyles without the closing row.
inline constexpr int kFaceSetStyleRows = 672;
inline constexpr int kClosingModel = 1000;
// The limits of one face set since the last material.
inline constexpr int kMaxModelVertices = 6000;
inline constexpr int kMaxModelIndices = 25000;

// No texture on a row.
inline constexpr TextureRole kNoTexture = TextureRole::Count;

// One face set of one model: colour (a negative red turns white in the third texture set),
// texture, the factor from model to texture coordinates and the projection (0: u from x + z,
// v from y; else u from x, v from y + z).
struct FaceSetStyle {
    int model = 0;
    float red = 0, green = 0, blue = 0;
    TextureRole texture = kNoTexture;
    float textureScale = 0;
    int projection = 0;
};

// The file name of every model number ("" for the unused numbers 20, 179, 197).
const std::array<const char*, kModelCount>& ModelFiles();
// kFaceSetStyleRows rows, a model's rows together in the order of its file's face sets, then
// the closing row (model kClosingModel).
std::span<const FaceSetStyle> FaceSetStyles();
// The first row of a model and its number of rows; first -1 when it has none.
struct ModelRows {
    int first = -1;
    int count = 0;
};
ModelRows RowsOfModel(int model);

// One face set as read: the vertices and indices gathered since the last material, faces that
// name a vertex not held left out.
struct ModelFaceSet {
    std::vector<platform::scene::Vec3> points;
    std::vector<int32_t> indices; // triangles, each ended by -1
};

// Reads a model file line by line. Problems become messages (cp1252, with fileName) in the
// order met; a malformed material line stops the read with what was built so far.
std::vector<ModelFaceSet> ReadModelText(std::istream& in, const std::string& fileName,
                                        std::vector<std::string>& messages);

// Texture coordinates of a face set for a row: two per point.
std::vector<float> ModelTexCoords(const std::vector<platform::scene::Vec3>& points, float scale,
                                  int projection);

// What one scene holds of the built-in models: each model's group once built and the scene
// textures made for them. Belongs to the document; its scene's handles.
struct BuiltInModelScene {
    std::array<platform::scene::NodeHandle, kModelCount> groups{};
    std::array<uint32_t, kTextureRoles> textures{};
    std::array<bool, kTextureRoles> texturesMade{};
};

// How many model files this process has opened and read (for tests and benchmarks).
std::size_t ModelFilesRead();

class CRaumblickDoc;
struct LoadOptions;

// Adds the model at the insertion point of doc.m_scene, under the transform in force there:
// its new group on the first call for the scene, an instance of it later. 0 when nothing was
// built (a number without rows, a file that does not open); those cases tell the user.
platform::scene::NodeHandle LoadModell(CRaumblickDoc& doc, const LoadOptions& options, int model);

} // namespace raumblick
