/*
 * Loads the built-in models from text files and places them in a document's scene. LoadModell
 * builds a model's group at its first placement in a document and adds a reference to that group
 * for later ones. Parsed files are held in a process-wide library under a lock, while groups and
 * textures belong to the document. ReadModelText turns a file into face sets, and the style table
 * supplies their colours, textures and projection in the same order.
 */
#include "raumblick/scene/built_in_models.h"

#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "raumblick/scene/cull_circles.h"
#include "raumblick/scene/raumblick_doc.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

namespace raumblick {

namespace {

using platform::scene::NodeHandle;
using platform::scene::Vec3;

// One line without its line end; false at the end of the file. A read past the end yields the
// empty line, which fails every list format, so a file cut inside a list is reported.
bool NextLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        line.clear();
        return false;
    }
    // getline removes the line feed alone, so a carriage return from a file with Windows line ends
    // can remain.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool Has(const std::string& line, const char* word) {
    return line.find(word) != std::string::npos;
}

// Faces ended by -1 whose vertices are all held; the others are left out so that the scene
// kit never meets an index outside its points.
std::vector<int32_t> CheckedFaces(const std::vector<int32_t>& indices, std::size_t pointCount) {
    std::vector<int32_t> out;
    out.reserve(indices.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] != -1)
            continue;
        // A face needs at least three indices. With 4 points, 0,1,2,-1,0,1,9,-1 keeps just
        // 0,1,2,-1, because 9 is out of range. Indices after the last -1 belong to no finished
        // face and are dropped.
        bool good = i - start >= 3;
        for (std::size_t k = start; k < i && good; ++k)
            good = indices[k] >= 0 && static_cast<std::size_t>(indices[k]) < pointCount;
        if (good) {
            out.insert(out.end(), indices.begin() + static_cast<std::ptrdiff_t>(start),
                       indices.begin() + static_cast<std::ptrdiff_t>(i));
            out.push_back(-1);
        }
        start = i + 1;
    }
    return out;
}

// The process's model files: read once, kept for every later scene. Keyed by the data folder as
// well, so that two data folders in one process do not mix.
struct CachedModel {
    std::vector<ModelFaceSet> faceSets;
};

// The lock guards both the map and the counter. A std::map does not move its entries when others
// are added, so a pointer to a model stays valid after the lock is released, as long as nothing is
// erased.
struct ModelLibrary {
    std::mutex lock;
    std::map<std::pair<std::string, int>, CachedModel> models;
    std::size_t filesRead = 0;
};

ModelLibrary& Library() {
    static ModelLibrary library;
    return library;
}

std::filesystem::path DataFolderOf(const LoadOptions& options) {
    return options.dataFolder.empty() ? platform::ProgramFolder() / "data" : options.dataFolder;
}

uint32_t SceneTexture(CRaumblickDoc& doc, const LoadOptions& options, TextureRole role) {
    const auto i = static_cast<std::size_t>(role);
    // The cast to an unsigned type makes a negative role a huge number, so this one comparison
    // covers both ends of the range.
    if (i >= kTextureRoles || !options.textures)
        return 0;
    BuiltInModelScene& s = doc.m_builtInModels;
    if (!s.texturesMade[i]) {
        // Marked before the picture is asked for, so a role without a picture is looked up once
        // per document and gives 0 afterwards.
        s.texturesMade[i] = true;
        if (const platform::Dib* picture = options.textures->Picture(role)) {
            const TextureSampling sampling = options.textures->sampling[i];
            s.textures[i] = doc.m_scene.CreateTexture(*picture, true,
                                                      sampling == TextureSampling::Linear ||
                                                          sampling == TextureSampling::MipmapLinear);
        }
    }
    return s.textures[i];
}

} // namespace

// Gives the first row and the number of rows. LoadModell counts on from the first, so the rows of
// a model have to stand together in the table.
ModelRows RowsOfModel(int model) {
    const std::span<const FaceSetStyle> rows = FaceSetStyles();
    ModelRows r;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].model != model)
            continue;
        if (r.first < 0)
            r.first = static_cast<int>(i);
        ++r.count;
    }
    return r;
}

std::vector<ModelFaceSet> ReadModelText(std::istream& in, const std::string& fileName,
                                        std::vector<std::string>& messages) {
    std::vector<ModelFaceSet> sets;
    std::vector<Vec3> points;
    std::vector<int32_t> indices;
    std::string line;
    while (NextLine(in, line)) {
        if (Has(line, "Material")) {
            // The opening brace may stand on the keyword's line or on the next one; the lists
            // below treat their bracket the same way.
            if (!Has(line, "{"))
                NextLine(in, line);
            NextLine(in, line);
            if (!Has(line, "diffuseColor"))
                continue; // dropped: the lists stay as they are
            // The word before the numbers may be up to 63 characters.
            char word[64];
            float r = 0, g = 0, b = 0;
            // The numbers are read merely to check the line, as the colours come from the style
            // table. A bad line ends the reading, and the sets found so far are still returned.
            if (std::sscanf(line.c_str(), "%63s %f %f %f", word, &r, &g, &b) < 4) {
                messages.push_back("Fehler: diffuseColor: " + fileName);
                break;
            }
            // A new material starts new lists. Without one in between, a further point or
            // coordIndex list adds to what is already there.
            points.clear();
            indices.clear();
        } else if (Has(line, "point")) {
            if (!Has(line, "["))
                NextLine(in, line);
            for (;;) {
                NextLine(in, line);
                // Tested before the numbers are parsed, so any numbers on the closing line are not
                // taken.
                if (Has(line, "]"))
                    break;
                Vec3 p;
                if (std::sscanf(line.c_str(), "%f %f %f", &p.x, &p.y, &p.z) < 3) {
                    messages.push_back("Fehler: " + fileName + " point");
                    break;
                }
                if (points.size() >= static_cast<std::size_t>(kMaxModelVertices)) {
                    messages.push_back("MAX_INDEXFACESET \xFC"
                                       "berschritten: " +
                                       fileName);
                    break;
                }
                points.push_back(p);
            }
        } else if (Has(line, "coordIndex")) {
            if (!Has(line, "["))
                NextLine(in, line);
            for (;;) {
                NextLine(in, line);
                if (Has(line, "]"))
                    break;
                int v[4];
                // A line has to hold four integers, normally a triangle and its end mark, as in
                // 0,1,2,-1.
                if (std::sscanf(line.c_str(), "%i,%i,%i,%i", &v[0], &v[1], &v[2], &v[3]) < 4) {
                    messages.push_back("Fehler: coordIndex: " + fileName);
                    break;
                }
                // Tests for room for all four values, so the list never grows beyond
                // kMaxModelIndices.
                if (indices.size() + 3 >= static_cast<std::size_t>(kMaxModelIndices)) {
                    messages.push_back("MAX_INDEX \xFC"
                                       "berschritten: " +
                                       fileName);
                    break;
                }
                indices.insert(indices.end(), v, v + 4);
            }
            // Reached after a failed list as well, so the faces read before the error are kept.
            // The points are copied because a later list may still use them.
            sets.push_back({points, CheckedFaces(indices, points.size())});
        }
    }
    return sets;
}

std::vector<float> ModelTexCoords(const std::vector<Vec3>& points, float scale, int projection) {
    std::vector<float> uv;
    uv.reserve(points.size() * 2);
    for (const Vec3& p : points) {
        // The sum lets the pattern run on along x as well as z. Point (2, 3, 4) at scale 0.5 gives
        // (3, 1.5) for projection 0 and (1, 3.5) otherwise.
        if (projection == 0) {
            uv.push_back((p.x + p.z) * scale);
            uv.push_back(p.y * scale);
        } else {
            uv.push_back(p.x * scale);
            uv.push_back((p.y + p.z) * scale);
        }
    }
    return uv;
}

std::size_t ModelFilesRead() {
    ModelLibrary& library = Library();
    const std::lock_guard guard(library.lock);
    return library.filesRead;
}

NodeHandle LoadModell(CRaumblickDoc& doc, const LoadOptions& options, int model) {
    if (model < 0 || model >= kModelCount)
        return 0;
    const std::string fileName = ModelFiles()[static_cast<std::size_t>(model)];
    const ModelRows rows = RowsOfModel(model);
    if (rows.first < 0) {
        platform::ShowMessage("Modelldaten nicht gefunden: " + fileName, platform::MB_OK);
        return 0;
    }
    platform::scene::Scene& scene = doc.m_scene;
    // A reference, so that assigning to it further down records the group in the document for the
    // next placement.
    NodeHandle& group = doc.m_builtInModels.groups[static_cast<std::size_t>(model)];
    // ---- culling circles ----
    // Each placement is culled on its own, around where it stands.
    if (group != 0) {
        const NodeHandle use = scene.Use(0, group);
        CircleAround(doc, use, 0, 0);
        return use;
    }

    const std::filesystem::path folder = DataFolderOf(options);
    ModelLibrary& library = Library();
    const CachedModel* cached = nullptr;
    std::vector<std::string> messages;
    {
        const std::lock_guard guard(library.lock);
        const auto key = std::make_pair(folder.string(), model);
        auto known = library.models.find(key);
        // The file is read with the lock held, so two threads asking for the same model do not
        // both read it.
        if (known == library.models.end()) {
            const std::optional<std::filesystem::path> path =
                platform::ResolveNoCase(folder, "models\\" + fileName);
            std::ifstream in;
            if (path)
                in.open(*path);
            if (in.is_open()) {
                CachedModel entry{ReadModelText(in, fileName, messages)};
                ++library.filesRead;
                // Kept even without a face set: such a file is not read again.
                known = library.models.emplace(key, std::move(entry)).first;
            } else {
                // No entry: the next request tries the file again.
                messages.push_back("VMRL-Datei kann nicht ge\xF6"
                                   "ffnet werden: " +
                                   fileName);
            }
        }
        if (known != library.models.end())
            cached = &known->second;
    }
    // Shown outside the lock: a message box runs the event loop.
    for (const std::string& m : messages)
        platform::ShowMessage(m, platform::MB_OK);
    // The document's group is still 0 here, so the next placement starts over.
    if (!cached)
        return 0;

    const std::span<const FaceSetStyle> styles = FaceSetStyles();
    group = scene.Group(0);
    for (std::size_t i = 0; i < cached->faceSets.size(); ++i) {
        const ModelFaceSet& set = cached->faceSets[i];
        // Face sets beyond the model's rows keep its last row.
        const int rowIndex = rows.first + std::min(static_cast<int>(i), rows.count - 1);
        // With 3 rows and 5 face sets, sets 0 to 2 take their own rows, and 3 and 4 take the
        // third.
        const FaceSetStyle& row = styles[static_cast<std::size_t>(rowIndex)];
        // A negative red marks a colour that gives way to white when m_textureSet3 is set;
        // otherwise its sign is removed, so -0.5 is drawn as 0.5. A red of 0 cannot carry the
        // mark, since -0.0 also passes this test.
        if (row.red >= 0)
            scene.ColorRGB(0, row.red, row.green, row.blue);
        else if (doc.m_textureSet3)
            scene.ColorRGB(0, 1, 1, 1);
        else
            scene.ColorRGB(0, -row.red, row.green, row.blue);
        const uint32_t texture = row.texture == kNoTexture ? 0 : SceneTexture(doc, options, row.texture);
        // Without a texture the set is still drawn, in the colour chosen above.
        if (texture == 0)
            scene.IndexedFaceSet(0, set.points, set.indices, {});
        else
            scene.IndexedFaceSet(0, set.points, set.indices, {}, texture,
                                 ModelTexCoords(set.points, row.textureScale, row.projection));
    }
    scene.GroupEnd();
    CircleAround(doc, group, 0, 0);
    return group;
}

} // namespace raumblick
