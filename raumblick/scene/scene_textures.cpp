/*
 * Chooses the picture files for a texture set and loads them into tables indexed by texture role.
 * The list gives each role a file, a sampling mode and a size; the loader reads the files and then
 * lets the roles without an entry of their own borrow from the role they share with. A file that
 * is missing or unreadable does not stop the load: it leaves a message in the problems list and an
 * empty picture.
 */
#include "raumblick/scene/scene_textures.h"

#include "platform/base/folders.h"
#include "platform/image/picture_kit.h"

#include <map>

namespace raumblick {

namespace {

using R = TextureRole;
using S = TextureSampling;
constexpr S M = S::MipmapNearest, N = S::Nearest, L = S::Linear, X = S::MipmapLinear;

// The name becomes a path below the data folder, such as models\schotter.bmp. The backslash is
// part of the stored name, so the loader resolves it through the platform helpers.
TextureEntry E(R role, const char* name, S sampling, int size = 256) {
    return {role, std::string("models\\") + name + ".bmp", sampling, size};
}

} // namespace

// Sets 0 and below count as 1. Sets leave roles out: set 2 has no Twig2, set 3 no ballast, trees
// or roofs. The loader leaves such roles at their defaults, so users of the tables must cope with
// them.
std::vector<TextureEntry> TextureList(int set) {
    std::vector<TextureEntry> list;
    auto add = [&](std::initializer_list<TextureEntry> entries) { list.insert(list.end(), entries); };
    if (set <= 1)
        add({E(R::Ballast, "schotter", M), E(R::Coal, "kohle", M), E(R::Rock, "fels0", L),
             E(R::RockFace, "felsx", X), E(R::Twig, "zweig", M), E(R::Tree, "baum", M),
             E(R::Twig2, "zweig2", N)});
    else if (set == 2)
        add({E(R::Ballast, "schottew", M), E(R::Coal, "kohle", M), E(R::Rock, "fels0w", L),
             E(R::RockFace, "felsxw", X, 128), E(R::Twig, "zweig", M), E(R::Tree, "baum", M)});
    else if (set == 3)
        add({E(R::Coal, "kohles", M), E(R::Rock, "fels0s", L), E(R::RockFace, "felsxs", X)});
    add({E(R::WoodSlats0, "holzlat0", M), E(R::Wood, "wood", N), E(R::WoodSlats, "holzlatt", M),
         E(R::Wood90, "wood90", M), E(R::Tunnel, "tunnel", M), E(R::Wall, "mauer", M),
         E(R::Plaster, "putz", M), E(R::Clinker, "klinker0", N), E(R::Brick, "ziegel", M),
         E(R::Sandstone, "sandstei", M), E(R::Text, "text", L), E(R::Barrier, "schranke", L),
         E(R::DistantSignal, "vorsigna", M)});
    if (set <= 2)
        add({E(R::Water, "wasser", L), E(R::WildWater, "wildwas", L), E(R::Field, "feld", M)});
    else if (set == 3)
        add({E(R::Water, "wassers", L), E(R::WildWater, "wildwas", L), E(R::Field, "felds", M)});
    add({E(R::Road1, "strasse1", M), E(R::Road2, "strasse2", M), E(R::RoadMarked1, "strassm1", N),
         E(R::RoadMarked2, "strassm2", N), E(R::Wall2, "mauer2", M), E(R::Stone, "stein", M)});
    if (set != 3)
        add({E(R::SheetRoof, "blechda", M), E(R::Roof1, "dach1", M), E(R::Roof2, "dach2", M),
             E(R::Slate, "schiefer", M), E(R::Rubble, "bruchste", M)});
    add({E(R::PlatformEdge1, "bstkante1", N), E(R::PlatformEdge2, "bstkante2", N),
         E(R::PlatformEdge3, "bstkante3", N), E(R::PlatformEdge4, "textureQuader04", N),
         E(R::PlatformEdge5, "bstkante5", N)});
    return list;
}

// A role that comes back unchanged owns its picture. The roles returned for others map to
// themselves, so one lookup is enough; a chain would make the copying in the loader depend on role
// order.
TextureRole SharedRole(TextureRole role) {
    switch (role) {
    case R::RoadBallast1:
    case R::RoadBallast2:
    case R::RoadBallast3:
        return R::Ballast;
    case R::ModelWall:
        return R::Wall;
    case R::ModelSandstone:
        return R::Sandstone;
    case R::ModelStone:
        return R::Stone;
    case R::ModelSlate:
        return R::Slate;
    case R::ModelRubble:
        return R::Rubble;
    case R::ModelSheetRoof:
        return R::SheetRoof;
    default:
        return role;
    }
}

SceneTextures LoadSceneTextures(const std::filesystem::path& dataFolder, int textureSet, bool texturesOn) {
    SceneTextures t;
    if (!texturesOn)
        return t;
    // A file two roles name (none today) is read once.
    std::map<std::string, std::shared_ptr<const platform::Dib>> read;
    for (const TextureEntry& e : TextureList(textureSet)) {
        const auto i = static_cast<std::size_t>(e.role);
        t.sampling[i] = e.sampling;
        t.size[i] = e.size;
        auto known = read.find(e.file);
        // A failed read is stored too, as a null picture, so a bad file is tried and reported
        // once.
        if (known == read.end()) {
            std::shared_ptr<const platform::Dib> picture;
            if (const auto path = platform::ResolveNoCase(dataFolder, e.file)) {
                std::string error;
                picture = platform::PictureRead(*path, &error);
                if (picture)
                    ++t.loaded;
                else
                    t.problems.push_back(error);
            } else {
                t.problems.push_back(platform::PathForMessage(dataFolder / platform::FromFileName(e.file)) +
                                     ": not found");
            }
            // After this, known points to the entry in both cases, which the assignment below
            // relies on.
            known = read.emplace(e.file, std::move(picture)).first;
        }
        t.pictures[i] = known->second;
    }
    // Runs after the reading loop because it copies finished entries. RoadBallast1 gets Ballast's
    // picture, sampling and size; nothing is read again and the loaded count does not rise.
    for (std::size_t i = 0; i < kTextureRoles; ++i) {
        const auto shared = static_cast<std::size_t>(SharedRole(static_cast<TextureRole>(i)));
        if (shared != i) {
            t.pictures[i] = t.pictures[shared];
            t.sampling[i] = t.sampling[shared];
            t.size[i] = t.size[shared];
        }
    }
    return t;
}

} // namespace raumblick
