/*
 * Turns polylines in plan coordinates into solid wall bodies in the document's scene. The low byte
 * of a structure code picks a row of the material table, and the higher bits give thickness and
 * options. The builder works out segment directions, then ground heights, then top heights, and
 * from these collects side, top, bend and end faces in one buffer before piers and railing are
 * added. Heights found on the way go back into the document's structure lines. Terrain lines take
 * the same route after a pass that gathers their entries into runs and rewrites those entries in
 * grid terms. Texture pictures are cached for the whole run, texture numbers per document.
 */
#include "raumblick/scene/textured_structures.h"

#include "platform/base/folders.h"
#include "platform/image/picture_kit.h"
#include "platform/scene/scene_flags.h"
#include "raumblick/scene/cull_circles.h"
#include "raumblick/scene/segment_search.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>

namespace raumblick {

using platform::scene::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRadToDeg = 180 / kPi;
const float kBatter = std::tan(10 * kPi / 180);
constexpr float kMitreLimit = 0.13f;  // tangent of half a bend of about 15 degrees
constexpr int kTextureKeyBase = 1000; // scene texture keys of materials read from files
constexpr int kMaxRepeats = 10000;    // piers or posts along one piece, for damaged lengths

struct Material {
    const char* file;
    TextureRole role;
    bool shared; // a texture of the scene's texture table
    std::array<float, 3> colour;
};

// The row number is the material number, and a code names it as '!' plus that number, so moving a
// row changes what existing codes mean. In rows that are not shared, the role is a filler that is
// not read.
const Material kMaterials[kStructureMaterials] = {
    {"models\\mauer.bmp", TextureRole::Wall, true, {0.5f, 0.5f, 0.5f}},
    {"models\\mauer2.bmp", TextureRole::Wall2, true, {1, 1, 1}},
    {"models\\ziegel.bmp", TextureRole::Brick, true, {1, 1, 1}},
    {"models\\sandstei.bmp", TextureRole::Sandstone, true, {1, 1, 1}},
    {"models\\stein.bmp", TextureRole::Stone, true, {1, 1, 1}},
    {"models\\tunnel.bmp", TextureRole::Tunnel, true, {1, 1, 1}},
    {"models\\strasse1.bmp", TextureRole::Road1, true, {1, 1, 1}},
    {"models\\strasse2.bmp", TextureRole::Road2, true, {1, 1, 1}},
    {"models\\bruchste.bmp", TextureRole::Rubble, true, {1, 1, 1}},
    {"models\\textureBruchsteinmauer7.bmp", TextureRole::Count, false, {1, 1, 1}},
    {"models\\textureBruchsteinmauer16.bmp", TextureRole::Count, false, {0.8f, 0.8f, 0.8f}},
    {"models\\textureBruchsteinmauer17.bmp", TextureRole::Count, false, {0.7f, 0.7f, 0.7f}},
    {"models\\textureQuader04.bmp", TextureRole::Count, false, {0.5f, 0.3f, 0.1f}},
    {"models\\textureBruchsteinmauer15.bmp", TextureRole::Count, false, {0.45f, 0.3f, 0.2f}},
    {"models\\textureNaturstein4.bmp", TextureRole::Count, false, {0.7f, 0.7f, 0.6f}},
    {"models\\textureMauer47.bmp", TextureRole::Count, false, {0.7f, 0.7f, 0.7f}},
    {"models\\zweig.bmp", TextureRole::Twig, true, {1, 1, 1}},
    {"models\\baum.bmp", TextureRole::Tree, true, {0.8f, 0.8f, 0.8f}},
};

// Gives the scene texture for a material, or 0 for an untextured face. The index goes into the
// table unclamped, so it must come from StructureMaterial or be in range already.
uint32_t MaterialTexture(CRaumblickDoc& doc, const LoadOptions& options, int material) {
    const Material& m = kMaterials[material];
    if (!options.textures)
        return 0;
    if (m.shared)
        return SceneTextureFor(doc, options, m.role);
    // Unshared materials get a key of their own in the document's texture map; material 12 is kept
    // under 1012.
    const int key = kTextureKeyBase + material;
    if (const auto at = doc.m_sceneTextures.find(key); at != doc.m_sceneTextures.end())
        return at->second;
    const platform::Dib* picture = StructureTexturePicture(options.dataFolder, material);
    const uint32_t texture = picture ? doc.m_scene.CreateTexture(*picture, true, false) : 0;
    // A 0 is stored as well, so a picture that could not be read is not tried again for each wall
    // of the document.
    doc.m_sceneTextures.emplace(key, texture);
    return texture;
}

// Plan to scene: height becomes y and plan y becomes minus z. A left turn in the plan is thereby a
// positive rotation about the scene's y axis, which lets plan angles be passed to Rotate
// unchanged.
Vec3 Scene(float x, float height, float y) {
    return {x, height, -y};
}

// Sums over all edges, so it still gives a usable direction for quads that are not quite flat or
// have two corners in one place. The result is not of unit length; Face uses only the sign of its
// dot product.
Vec3 NewellNormal(const std::vector<Vec3>& p) {
    Vec3 n;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3 a = p[i], b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// A face of its own points, turned so that it looks towards `outwards`.
void Face(FaceBuffer3D& b, std::vector<Vec3> corners, const std::vector<std::array<float, 2>>& uv,
          Vec3 outwards) {
    const Vec3 n = NewellNormal(corners);
    std::vector<std::array<float, 2>> coords = uv;
    if (n.x * outwards.x + n.y * outwards.y + n.z * outwards.z < 0) {
        // Corners and texture coordinates are reversed together, so that each corner keeps its own
        // coordinate.
        std::reverse(corners.begin(), corners.end());
        std::reverse(coords.begin(), coords.end());
    }
    const int base = static_cast<int>(b.points.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        b.points.push_back(corners[i]);
        b.texCoords.push_back(coords[i][0]);
        b.texCoords.push_back(coords[i][1]);
        b.indices.push_back(base + static_cast<int>(i));
    }
    // -1 ends the polygon in the index list.
    b.indices.push_back(-1);
}

// One edge of the wall at a point: where its top and its foot lie in the plan.
struct Edge {
    float tx, ty, fx, fy;
};

} // namespace

int StructureMaterial(uint32_t code) {
    // '-' is 45 and '!' is 33, which gives material 12. A character past the last material falls
    // back to 0 here, whereas the two lookups below clamp to the nearest row.
    const int c = static_cast<int>(code & 0xFF) - '!';
    return c >= 0 && c < kStructureMaterials ? c : 0;
}

std::string StructureMaterialFile(int material) {
    return kMaterials[std::clamp(material, 0, kStructureMaterials - 1)].file;
}

std::array<float, 3> StructureMaterialColour(int material) {
    return kMaterials[std::clamp(material, 0, kStructureMaterials - 1)].colour;
}

const platform::Dib* StructureTexturePicture(const std::filesystem::path& dataFolder, int material) {
    static std::map<std::filesystem::path, std::unique_ptr<platform::Dib>> cache;
    const std::filesystem::path key = dataFolder / StructureMaterialFile(material);
    auto at = cache.find(key);
    if (at == cache.end()) {
        std::unique_ptr<platform::Dib> picture;
        if (const auto path = platform::ResolveNoCase(dataFolder, StructureMaterialFile(material)))
            picture = platform::PictureRead(*path);
        // A null picture is cached too, so a missing file is searched for once per folder. The map
        // owns the pictures, and callers get a pointer they must not delete.
        at = cache.emplace(key, std::move(picture)).first;
    }
    return at->second.get();
}

void BuildTexturedStructures(CRaumblickDoc& doc, const LoadOptions& options, const PathPoint* p, int count,
                             uint32_t code, int wallRecord) {
    if (count < 2)
        return;
    const float s = doc.m_fGroesse;
    const int material = StructureMaterial(code);
    const float half = static_cast<float>((code >> 8) & 0xFF) * 0.5f;
    const float roughHalf = static_cast<float>(doc.m_roughness) * 0.5f;
    std::vector<StructureLine>& lines = doc.m_structureLines;
    // Points into the document's list, so the list must not grow while it is in use. An index
    // outside the list leaves it null, and the points' own heights then apply.
    StructureLine* record =
        wallRecord >= 0 && wallRecord < static_cast<int>(lines.size()) ? &lines[wallRecord] : nullptr;

    // Per segment: length, direction; per point: cumulative length and the section's left normal.
    const int segments = count - 1;
    std::vector<float> length(segments), angle(segments), cumulative(count, 0);
    for (int k = 0; k < segments; ++k) {
        length[k] = std::hypot(p[k + 1].x - p[k].x, p[k + 1].y - p[k].y);
        // A segment of almost no length has no direction of its own and takes the previous one, or
        // 0 at the start, so that a doubled point does not look like a bend.
        angle[k] =
            length[k] > 1e-4f ? std::atan2(p[k + 1].y - p[k].y, p[k + 1].x - p[k].x) : (k ? angle[k - 1] : 0);
        cumulative[k + 1] = cumulative[k] + length[k];
    }
    const float total = cumulative.back();
    std::vector<float> turn(count, 0), sectionAngle(count);
    for (int i = 0; i < count; ++i) {
        if (i == 0 || i == count - 1) {
            sectionAngle[i] = angle[i == 0 ? 0 : segments - 1];
        } else {
            turn[i] = WrapAngle(angle[i] - angle[i - 1]);
            // Halfway between the two directions: with segments at 0 and 30 degrees the turn is 30
            // and the section stands at 15.
            sectionAngle[i] = angle[i - 1] + turn[i] * 0.5f;
        }
    }
    // The ground on both sides; the lowest known sets the foot, the lower side is the face.
    const float probe = half + 1;
    std::vector<float> left(count), right(count);
    float lowest = FLT_MAX, lean = 0;
    for (int i = 0; i < count; ++i) {
        const float nx = -std::sin(sectionAngle[i]), ny = std::cos(sectionAngle[i]);
        left[i] = doc.GetHoehe(p[i].x + nx * probe, p[i].y + ny * probe);
        right[i] = doc.GetHoehe(p[i].x - nx * probe, p[i].y - ny * probe, 2);
        for (float g : {left[i], right[i]})
            if (g > kUnknownHeight)
                lowest = std::min(lowest, g);
        if (left[i] > kUnknownHeight && right[i] > kUnknownHeight)
            lean += left[i] - right[i];
    }
    // With no ground known anywhere, the wall is founded as if the ground lay at 0, so its foot is
    // at -10.
    if (lowest == FLT_MAX)
        lowest = 0;
    const float foot = lowest - 10;
    const bool faceRight = lean > 0;
    std::vector<float> top(count), found(count);
    for (int i = 0; i < count; ++i) {
        // The height on the face side, else on the other side, else the lowest one found, so each
        // point gets a usable value.
        float face = faceRight ? right[i] : left[i];
        if (!(face > kUnknownHeight))
            face = faceRight ? left[i] : right[i];
        if (!(face > kUnknownHeight))
            face = lowest;
        // Here the record holds a start height and a rise spread by distance along the line. With
        // height 50, rise 10 and a roughness of 4, the tops of points at 0, 50 and 100 are 48, 53
        // and 58. A total length of 0 leaves out the rise instead of dividing by it.
        if (record && record->height != 0 && record->height != FLT_MAX) {
            const float end = record->textureLength == FLT_MAX ? 0 : record->textureLength;
            top[i] = record->height + end * (total > 0 ? cumulative[i] / total : 0);
            if (static_cast<int>(code & 0xFF) < 'B')
                top[i] -= roughHalf;
            found[i] = top[i];
        } else if (record) {
            // Height 0 or FLT_MAX means no fixed start: the top follows the ground by the end
            // value. What is noted for the terrain is the ground itself, lowered only if the end
            // value is negative.
            const float end = record->textureLength == FLT_MAX ? 0 : record->textureLength;
            top[i] = std::max(face, lowest) + end + roughHalf;
            found[i] = face + std::min(end, 0.0f);
        } else {
            top[i] = p[i].height;
        }
        // Added after the found heights were taken, so the values written back do not contain this
        // lift.
        if (code & kStructureRaised)
            top[i] += 1.5f * s;
    }
    if (record)
        for (int k = 0; k < segments && wallRecord + k < static_cast<int>(lines.size()); ++k) {
            lines[wallRecord + k].height = found[k];
            lines[wallRecord + k].textureLength = found[k + 1];
        }

    // The edges of the wall at point i as segment k meets it, on side +1 (left) or -1 (right).
    auto edge = [&](int i, int k, float side) {
        float a = sectionAngle[i], reach = 1;
        const bool bend = i > 0 && i < count - 1 && std::fabs(std::tan(turn[i] * 0.5f)) > kMitreLimit;
        if (bend) {
            const bool inner = (turn[i] > 0) == (side > 0);
            // Lengthens the inner corner so that the wall keeps its thickness: at a 30 degree bend
            // by 1 / cos 15, about 1.035. The floor of 0.2 holds it to five times the half
            // thickness when the line nearly turns back.
            if (inner)
                reach = 1 / std::max(0.2f, std::cos(turn[i] * 0.5f));
            else
                a = angle[k];
        }
        const float nx = -std::sin(a) * side, ny = std::cos(a) * side;
        // The batter grows with the height at this point, so a wall with a sloping top also has a
        // foot of changing width.
        const float footHalf = (code & kStructureBattered) ? (top[i] - foot) * kBatter + half : half;
        return Edge{p[i].x + nx * half * reach, p[i].y + ny * half * reach, p[i].x + nx * footHalf * reach,
                    p[i].y + ny * footHalf * reach};
    };
    // One texture width covers 50 sizes. Along the wall, u follows the cumulative length and v the
    // absolute height, so the pattern runs on from one segment to the next.
    const float scale = 0.02f / s;
    FaceBuffer3D b;
    auto side = [&](const Edge& e0, const Edge& e1, float h0, float h1, float u0, float u1, Vec3 out) {
        Face(b,
             {Scene(e0.fx, foot, e0.fy), Scene(e0.tx, h0, e0.ty), Scene(e1.tx, h1, e1.ty),
              Scene(e1.fx, foot, e1.fy)},
             {{u0, foot * scale}, {u0, h0 * scale}, {u1, h1 * scale}, {u1, foot * scale}}, out);
    };
    for (int k = 0; k < segments; ++k) {
        const float nx = -std::sin(angle[k]), ny = std::cos(angle[k]);
        const float u0 = cumulative[k] * scale, u1 = cumulative[k + 1] * scale;
        const Edge l0 = edge(k, k, 1), l1 = edge(k + 1, k, 1), r0 = edge(k, k, -1), r1 = edge(k + 1, k, -1);
        side(l0, l1, top[k], top[k + 1], u0, u1, Scene(nx, 0, ny));
        side(r0, r1, top[k], top[k + 1], u0, u1, Scene(-nx, 0, -ny));
        Face(b,
             {Scene(l0.tx, top[k], l0.ty), Scene(r0.tx, top[k], r0.ty), Scene(r1.tx, top[k + 1], r1.ty),
              Scene(l1.tx, top[k + 1], l1.ty)},
             {{u0, 0}, {u0, 2 * half * scale}, {u1, 2 * half * scale}, {u1, 0}}, {0, 1, 0});
        // A sharp bend: the outer side closes the gap between the two pieces' edges.
        const int i = k + 1;
        if (i < count - 1 && std::fabs(std::tan(turn[i] * 0.5f)) > kMitreLimit) {
            // A positive turn goes left, so the gap is on the right.
            const float outer = turn[i] > 0 ? -1.0f : 1.0f;
            // The inner corner m is the same for either segment, so asking for it with k is
            // enough. Together with a and c it closes the top with a triangle.
            const Edge a = edge(i, k, outer), c = edge(i, k + 1, outer), m = edge(i, k, -outer);
            const float ox = -std::sin(sectionAngle[i]) * outer, oy = std::cos(sectionAngle[i]) * outer;
            side(a, c, top[i], top[i], u1, u1, Scene(ox, 0, oy));
            Face(b, {Scene(a.tx, top[i], a.ty), Scene(c.tx, top[i], c.ty), Scene(m.tx, top[i], m.ty)},
                 {{u1, 0}, {u1, 0}, {u1, 0}}, {0, 1, 0});
        }
    }
    // The two ends.
    for (int end : {0, count - 1}) {
        const int k = end == 0 ? 0 : segments - 1;
        const Edge l = edge(end, k, 1), r = edge(end, k, -1);
        // The end faces look away from the wall: backwards at the first point, forwards at the
        // last.
        const float dx = std::cos(angle[k]) * (end == 0 ? -1.0f : 1.0f),
                    dy = std::sin(angle[k]) * (end == 0 ? -1.0f : 1.0f);
        Face(b,
             {Scene(l.fx, foot, l.fy), Scene(l.tx, top[end], l.ty), Scene(r.tx, top[end], r.ty),
              Scene(r.fx, foot, r.fy)},
             {{0, foot * scale},
              {0, top[end] * scale},
              {2 * half * scale, top[end] * scale},
              {2 * half * scale, foot * scale}},
             Scene(dx, 0, dy));
    }
    const std::array<float, 3> colour = StructureMaterialColour(material);
    platform::scene::Scene& scene = doc.m_scene;
    // ---- culling circles ----
    // The wall with its piers and railing is culled as one.
    CullGroup wall(doc);
    // Piers set no colour of their own, so this one has to stay in force until they are built; the
    // railing sets another.
    scene.ColorRGB(0, colour[0], colour[1], colour[2]);
    b.Emit(scene, MaterialTexture(doc, options, material));

    if (code & kStructurePiers) {
        const float pitch = 80 * s, depth = 2 * half + 4 * s;
        // Distance along the whole wall of the last pier placed, carried over from segment to
        // segment.
        float lastGroup = 0;
        for (int k = 0; k < segments; ++k) {
            // Short segments are passed over until one ends more than half a pitch beyond the last
            // pier. At size 1, two segments of 30 get a single pier, in the middle of the second.
            if (!(cumulative[k + 1] - lastGroup > pitch / 2) || !(length[k] > 0))
                continue;
            // The piers are centred on the segment. At size 1 a length of 400 takes five, at 40,
            // 120, 200, 280 and 360.
            const int n = std::clamp(RoundInt(length[k] / pitch), 1, kMaxRepeats);
            const float ux = std::cos(angle[k]), uy = std::sin(angle[k]);
            for (int j = 0; j < n; ++j) {
                const float t =
                    length[k] / 2 + (static_cast<float>(j) - static_cast<float>(n - 1) / 2) * pitch;
                const float px = p[k].x + ux * t, py = p[k].y + uy * t;
                // Over unknown ground the pier goes down to the plan's base height only.
                const float ground = doc.GetHoehe(px, py);
                // The foot plus 10 is the lowest ground found beside the wall, so a pier starts
                // there or deeper where the ground under it is lower.
                const float pierFoot = ground > kUnknownHeight ? std::min(ground, foot + 10)
                                                               : static_cast<float>(doc.m_baseHeight);
                float height = std::max(top[k], top[k + 1]) - pierFoot;
                // At size 1 a pier 100 high shrinks to 65 and then to 63, ending well below the
                // wall's top.
                if (height > 60 * s)
                    height *= 0.65f;
                height -= 2 * s;
                if (!(height > 0))
                    continue;
                // The box is turned first and moved afterwards, as the call written last acts
                // first. Its local x runs along the wall, and its depth stands out 2 sizes on each
                // side.
                scene.PushMatrix();
                scene.Translate(0, px, pierFoot, -py);
                scene.Rotate(0, angle[k] * kRadToDeg, 0, 1, 0);
                scene.Box(0, {-6.5f * s, 0, -depth / 2}, {6.5f * s, height, depth / 2},
                          platform::scene::kFlagOutside);
                scene.PopMatrix();
            }
            lastGroup = cumulative[k] + length[k] / 2 + static_cast<float>(n - 1) / 2 * pitch;
        }
    }
    if (code & kStructureRailing) {
        const float u = s;
        if (wallRecord == -2)
            scene.ColorRGB(0, 0.7f, 0.7f, 0.7f);
        else
            scene.ColorRGB(0, 0.4078f, 0.3333f, 0.2431f);
        for (int k = 0; k < segments; ++k) {
            if (!(length[k] > 0))
                continue;
            // The rails follow the sloping top, so they need the slanted length, while the posts
            // are spaced by the plan length.
            const float rise = top[k + 1] - top[k];
            const float slope = std::atan2(rise, length[k]) * kRadToDeg;
            const float run = std::hypot(length[k], rise);
            // Rails 5 and 10 above the top, on posts 10 long.
            for (float above : {5 * u, 10 * u}) {
                scene.PushMatrix();
                scene.Translate(0, p[k].x, top[k] + above, -p[k].y);
                scene.Rotate(0, angle[k] * kRadToDeg, 0, 1, 0);
                scene.Rotate(0, slope, 0, 0, 1);
                // Acts first and takes the z axis to x; the slope then tilts x upwards, and the
                // heading turns it into the wall's direction. Changing the order would tilt the
                // rail about the wrong axis.
                scene.Rotate(0, 90, 0, 1, 0);
                scene.Cylinder(0, run, 0.4f * u, 0.4f * u, 0, 6, platform::scene::kFlagOutside);
                scene.PopMatrix();
            }
            const int n = std::clamp(RoundInt(length[k] / (20 * u)), 1, kMaxRepeats);
            const float ux = std::cos(angle[k]), uy = std::sin(angle[k]);
            // Both ends get a post: a length of 100 at size 1 has five intervals and six posts.
            // Segments that meet each place one at the shared point.
            for (int j = 0; j <= n; ++j) {
                const float t = static_cast<float>(j) / static_cast<float>(n);
                scene.PushMatrix();
                scene.Translate(0, p[k].x + ux * length[k] * t, top[k] + rise * t,
                                -(p[k].y + uy * length[k] * t));
                // Takes the z axis to y, so that the post stands upright.
                scene.Rotate(0, -90, 1, 0, 0);
                // ---- culling circles ----
                // The posts are a detail; the rails show the railing from afar.
                scene.DetailSize(
                    scene.Cylinder(0, 10 * u, 0.4f * u, 0.4f * u, 0, 4, platform::scene::kFlagOutside),
                    10 * u);
                scene.PopMatrix();
            }
        }
    }
}

void BuildTerrainLineStructures(CRaumblickDoc& doc, const LoadOptions& options) {
    if (!doc.m_grid)
        return;
    const TerrainGrid& grid = *doc.m_grid;
    const float cell = static_cast<float>(grid.Raster());
    const float down = static_cast<float>(grid.Rows() - 3) * cell;
    std::vector<StructureLine>& lines = doc.m_structureLines;
    std::size_t i = 0;
    while (i < lines.size()) {
        // A value of 33 or more cannot be a sine, which is how terrain lines are told from wall
        // lines. Once a run is handled its entries hold real sines, so a second call passes over
        // them.
        const int code = RoundInt(lines[i].sine);
        if (code < 33) {
            ++i;
            continue;
        }
        // A run: the entries of one terrain line, as many as its point count asks.
        const std::size_t first = i;
        // Has to be read before the loop replaces the field with a real cosine. Asking for at
        // least two points also makes the loop below take at least one entry, so the outer loop
        // moves on.
        const int wanted = std::max(2, RoundInt(lines[i].cosine));
        std::vector<PathPoint> points;
        // The list keeps minus plan y, hence the change of sign. Points are collected before the
        // entry is shifted, so the body is built in plan coordinates while the entry ends up in
        // grid ones.
        points.push_back({lines[i].xa, 0, -lines[i].ya});
        float previous = 0;
        for (;
             i < lines.size() && RoundInt(lines[i].sine) == code && static_cast<int>(points.size()) < wanted;
             ++i) {
            StructureLine& e = lines[i];
            points.push_back({e.xb, 0, -e.yb});
            e.xa += 2 * cell;
            e.xb += 2 * cell;
            e.ya += down;
            e.yb += down;
            const float direction = std::atan2(e.yb - e.ya, e.xb - e.xa);
            e.sine = std::sin(direction);
            e.cosine = std::cos(direction);
            if (i > first && code != 67) {
                // Halves the angle between the piece ahead and the way back along the previous
                // one, so it points into the bend. With directions 0 and then -90 degrees, b is
                // -135; on a straight line it is square to the line.
                float b = direction + WrapAngle(previous + kPi - direction) * 0.5f;
                if (std::fabs(WrapAngle(b - direction)) > kPi / 2)
                    b += kPi;
                int index = 0;
                // Steps outwards from 1 to 3 cells and stops at the first cell of known height. If
                // there is none, the last cell tried is kept, so the index is valid in either
                // case.
                for (int step = 0; step <= 20; ++step) {
                    const float r = 1.0f + 0.1f * static_cast<float>(step);
                    const int column =
                        std::clamp(RoundInt(e.xa / cell + std::cos(b) * r), 0, grid.Columns() - 1);
                    const int row = std::clamp(RoundInt(e.ya / cell + std::sin(b) * r), 0, grid.Rows() - 1);
                    index = row * grid.Columns() + column;
                    if (grid.Height(column, row) > kUnknownHeight)
                        break;
                }
                e.cell = index;
            }
            previous = direction;
        }
        // Each entry of the run is one segment, so the heights written back from `first` on land
        // in the run's own entries.
        BuildTexturedStructures(doc, options, points.data(), static_cast<int>(points.size()),
                                static_cast<uint32_t>(code), static_cast<int>(first));
    }
}

} // namespace raumblick
