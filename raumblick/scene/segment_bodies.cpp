/*
 * Turns the document's straight segments into faces in its scene. BuildSegmentBodies collects
 * matching neighbours into a polyline and hands it to ExtrudeRoad or ExtrudeProfile, which place
 * cross-sections along it, let Sweep fill a FaceBuffer3D and emit that buffer as scene nodes.
 * Sleeper positions and texture offsets run on through BodyRunningLengths, so the order in which
 * bodies are built affects the result. BalanceJointHeights edits the segment heights these bodies
 * are made from, so it has an effect on them just when it runs first.
 */
#include "raumblick/scene/segment_bodies.h"

#include "raumblick/scene/cull_circles.h"
#include "raumblick/scene/segment_search.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <unordered_map>

namespace raumblick {

using platform::scene::Vec3;
using Colour = std::array<float, 3>;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kJoinCone = 0.13962632f;  // 8 degrees
constexpr float kJointCone = 0.12217303f; // 7 degrees
constexpr int kMaxPolylineSegments = 100;
// A sleeper box has 8 points, so a batch is emitted after 50 sleepers.
constexpr std::size_t kSleeperBatchPoints = 400;
constexpr double kMaxSleepersPerSegment = 100000;

// A cross-section's place: plan point, height, the plan direction to the left, and how far
// along the polyline it lies.
struct Section {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0;
    float along = 0;
};

// A point of a cross-section: sideways to the left of the axis, and up from the axis height.
struct ProfilePoint {
    float d = 0, h = 0;
};

// The u coordinate is the sideways distance times uScale; v is vStart plus the distance along the
// polyline times vScale.
struct SweepLook {
    float uScale = 0, vScale = 0, vStart = 0;
    std::span<const Colour> edgeColours; // one per profile edge; empty: the current colour
};

// Sweeps a cross-section along the sections: one quad per profile edge and step, the profile
// running from the left foot over the top to the right so that faces look outwards.
void Sweep(FaceBuffer3D& b, std::span<const Section> sections, std::span<const ProfilePoint> profile,
           bool closed, bool caps, const SweepLook& look = {}) {
    const int m = static_cast<int>(profile.size());
    if (sections.size() < 2 || m < 2)
        return;
    // The buffer may already hold other bodies, so indices count from here. Point e of section i
    // lies at base + i * m + e, which the faces below rely on.
    const int base = static_cast<int>(b.points.size());
    for (const Section& s : sections)
        for (const ProfilePoint& p : profile) {
            // Plan y is negated because the scene's second axis is height; this keeps the turn a
            // pure rotation, so the corner order still decides which side faces out.
            b.points.push_back({s.x + s.nx * p.d, s.z + p.h, -(s.y + s.ny * p.d)});
            b.texCoords.push_back(p.d * look.uScale);
            b.texCoords.push_back(look.vStart + s.along * look.vScale);
        }
    // An open profile of 4 points has 3 edges and leaves its underside out; a closed one has a
    // fourth edge from the last point back to the first.
    const int edges = closed ? m : m - 1;
    const auto colour = [&](int edge) {
        // Pushes one colour per polygon, so it must be called after each one added. When there are
        // fewer colours than edges, the last one repeats.
        if (!look.edgeColours.empty())
            b.colours.push_back(look.edgeColours[std::min<std::size_t>(edge, look.edgeColours.size() - 1)]);
    };
    for (int i = 0; i + 1 < static_cast<int>(sections.size()); ++i)
        for (int e = 0; e < edges; ++e) {
            const int a = base + i * m + e, c = base + i * m + (e + 1) % m;
            // The corners run counterclockwise seen from outside, given a profile that goes from
            // left over the top to right. A profile in the other direction would turn its faces
            // inwards.
            b.Polygon({a, c, c + m, a + m});
            colour(e);
        }
    if (!caps || m < 3)
        return;
    const int last = base + static_cast<int>(sections.size() - 1) * m;
    // The first cap takes the profile backwards and the last one forwards, so that both face away
    // from the body.
    for (int e = m - 1; e >= 0; --e)
        b.indices.push_back(base + e);
    b.indices.push_back(-1);
    colour(0);
    for (int e = 0; e < m; ++e)
        b.indices.push_back(last + e);
    b.indices.push_back(-1);
    colour(0);
}

// The sections of a polyline, with its cross-section directions.
std::vector<Section> Sections(const PathPoint* points, int count) {
    std::vector<float> angles(count + 1), lengths(count), gradients(count);
    ComputeSegmentAngles(points, count, angles.data(), lengths.data(), gradients.data());
    std::vector<Section> out(count + 1);
    float along = 0;
    for (int i = 0; i <= count; ++i) {
        // The vector to the left of heading a is (-sin a, cos a): heading 0 along plan x gives (0,
        // 1).
        out[i] = {points[i].x,          points[i].y,         points[i].height,
                  -std::sin(angles[i]), std::cos(angles[i]), along};
        if (i < count)
            along += lengths[i];
    }
    return out;
}

// Texture coordinates stay small: the running length counts only within one texture repeat.
float RunStart(float running, float scale) {
    // With 57 run so far and a scale of 0.1 this is 5.7, so the next body starts at 0.7 and
    // continues the pattern where the last one stopped.
    const float v = running * scale;
    return v - std::floor(v);
}

platform::scene::NodeHandle EmitColoured(CRaumblickDoc& doc, FaceBuffer3D& b, const Colour& c,
                                         uint32_t texture = 0) {
    // Returns before the colour is set, so an empty buffer leaves no stray colour node in the
    // scene. Otherwise the colour has to come first, because the faces have none of their own and
    // take the current one.
    if (b.Empty())
        return 0;
    doc.m_scene.ColorRGB(0, c[0], c[1], c[2]);
    return b.Emit(doc.m_scene, texture);
}

// A box of a profile across the track, standing between two places along one segment.
void SleeperBox(FaceBuffer3D& b, const Section& from, const Section& to, float half, float height) {
    const ProfilePoint box[4] = {{half, 0}, {half, height}, {-half, height}, {-half, 0}};
    const Section both[2] = {from, to};
    Sweep(b, both, box, true, true);
}

// Two straight walls on both sides of the axis, `offset` out, `thickness` thick, from the axis
// height up to `height`.
void SideWalls(FaceBuffer3D& b, std::span<const Section> sections, float offset, float thickness,
               float height) {
    for (float side : {1.0f, -1.0f}) {
        const float outer = side * (offset + thickness), inner = side * offset;
        // The profile must run from left to right on both sides. With offset 25 and thickness 1
        // the left wall runs from 26 to 25 and the right one from -25 to -26, where the outer edge
        // is the smaller number.
        const float l = std::max(outer, inner), r = std::min(outer, inner);
        const ProfilePoint wall[4] = {{l, 0}, {l, height}, {r, height}, {r, 0}};
        Sweep(b, sections, wall, true, true);
    }
}

} // namespace

void FaceBuffer3D::Polygon(std::initializer_list<int32_t> corners) {
    indices.insert(indices.end(), corners);
    indices.push_back(-1);
}

platform::scene::NodeHandle FaceBuffer3D::Emit(platform::scene::Scene& scene, uint32_t texture) {
    if (Empty()) {
        Clear();
        return 0;
    }
    // Texture coordinates are handed over just with a texture; without one they are dropped by the
    // Clear below, which also gives the moved vectors a defined empty state for the next use.
    std::vector<float> uv;
    if (texture != 0)
        uv = std::move(texCoords);
    const platform::scene::NodeHandle node = scene.IndexedFaceSet(0, std::move(points), std::move(indices),
                                                                  std::move(colours), texture, std::move(uv));
    Clear();
    return node;
}

// One instance for the whole process, shared by all documents. Nothing here resets it, so code
// that needs repeatable sleeper and texture positions must set it first.
RunningLengths& BodyRunningLengths() {
    static RunningLengths running;
    return running;
}

uint32_t SceneTextureFor(CRaumblickDoc& doc, const LoadOptions& options, TextureRole role) {
    if (!options.textures)
        return 0;
    // The cache is keyed by the shared role, so a road ballast slot and the ballast itself get one
    // scene texture between them.
    const TextureRole shared = SharedRole(role);
    const int key = static_cast<int>(shared);
    if (const auto at = doc.m_sceneTextures.find(key); at != doc.m_sceneTextures.end())
        return at->second;
    uint32_t texture = 0;
    if (const platform::Dib* picture = options.textures->Picture(shared)) {
        const TextureSampling sampling = options.textures->sampling[static_cast<std::size_t>(shared)];
        const bool linear = sampling == TextureSampling::Linear || sampling == TextureSampling::MipmapLinear;
        texture = doc.m_scene.CreateTexture(*picture, true, linear);
    }
    // A missing picture is stored as 0 too, so later calls return at the lookup. The stored values
    // belong to doc.m_scene and must not outlive that scene's textures.
    doc.m_sceneTextures.emplace(key, texture);
    return texture;
}

void BalanceJointHeights(CRaumblickDoc& doc) {
    const std::vector<JointPoint>& joints = doc.m_joints;
    std::vector<Segment3D>& segs = doc.m_segments;
    // Where each element's segments begin: they lie together in the array.
    std::unordered_map<int, int> firstOf;
    // emplace keeps the first index it is given for an element, so later segments of it don't
    // overwrite the start.
    for (int i = 0; i < static_cast<int>(segs.size()); ++i)
        firstOf.emplace(segs[i].element, i);
    for (std::size_t i = 0; i < joints.size(); ++i)
        for (std::size_t j = i + 1; j < joints.size(); ++j) {
            const JointPoint& a = joints[i];
            const JointPoint& b = joints[j];
            if (a.element == b.element)
                continue;
            // Two ends that meet straight on point in opposite directions, hence the half turn:
            // angles 0 and pi differ by 0 here. The negated comparison also skips the pair when
            // the difference is NaN.
            if (!(std::fabs(WrapAngle(WrapAngle(a.angle + kPi) - b.angle)) < kJointCone))
                continue;
            // Joints at heights 10 and 10.5 less than 7 apart are levelled to 10; a step of 2
            // stays. The joints keep their own heights, so later pairs still compare the original
            // values.
            const float step = std::fabs(a.height - b.height);
            if (!(step > 0.05f && step < 1.1f) || !(std::hypot(a.x - b.x, a.y - b.y) < 7))
                continue;
            const auto first = firstOf.find(b.element);
            if (first == firstOf.end())
                continue;
            for (int k = first->second; k < static_cast<int>(segs.size()) && segs[k].element == b.element;
                 ++k) {
                Segment3D& s = segs[k];
                // Moves just the segment end that lies at the joint in plan, so that segment's
                // gradient changes while its other end stays. When both ends are this close, the
                // start is the one moved.
                if (std::hypot(s.x1 - b.x, s.y1 - b.y) < 0.3f)
                    s.z1 = a.height;
                else if (std::hypot(s.x2 - b.x, s.y2 - b.y) < 0.3f)
                    s.z2 = a.height;
            }
        }
}

// `angles` needs room for count + 1 values, the other two arrays for `count`. With count 0 there
// is a single point, which gets angle 0.
void ComputeSegmentAngles(const PathPoint* p, int count, float* angles, float* lengths, float* gradients) {
    if (count < 1) {
        if (count == 0)
            angles[0] = 0;
        return;
    }
    std::vector<float> seg(count);
    for (int i = 0; i < count; ++i) {
        const float dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
        lengths[i] = std::hypot(dx, dy);
        // Written as a negation so that a NaN length counts as none as well; the division below
        // then never sees a zero length.
        const bool none = !(lengths[i] > 1e-4f);
        seg[i] = none ? 0.0f : std::atan2(dy, dx);
        gradients[i] = none ? 0.0f : (p[i + 1].height - p[i].height) / lengths[i];
    }
    // A piece without length takes its direction from the pieces beside it.
    for (int i = 0; i < count; ++i)
        if (!(lengths[i] > 1e-4f)) {
            // The nearest earlier piece with a length is preferred, a later one is used where
            // there is none. If no piece has a length, the direction stays 0.
            int k = i - 1;
            while (k >= 0 && !(lengths[k] > 1e-4f))
                --k;
            if (k < 0) {
                k = i + 1;
                while (k < count && !(lengths[k] > 1e-4f))
                    ++k;
            }
            if (k >= 0 && k < count)
                seg[i] = seg[k];
        }
    for (int i = 1; i < count; ++i)
        angles[i] = seg[i - 1] + WrapAngle(seg[i] - seg[i - 1]) * 0.5f;
    angles[0] = seg[0];
    angles[count] = seg[count - 1];
    if (count >= 2) {
        // The ends follow the bend of their neighbours, as far as the pieces are alike in length.
        const float l0 = lengths[0], l1 = lengths[1];
        // Two equal pieces at 0 and 10 degrees give -5, 5 and 15 at the three points, as on an
        // arc. The length condition keeps the ratio at 1.1 or less, so a short neighbour can't
        // swing the end far round.
        if (l1 > 1e-4f && l1 >= l0 / 1.1f)
            angles[0] = seg[0] - l0 / l1 * WrapAngle(seg[1] - seg[0]) * 0.5f;
        const float ll = lengths[count - 1], lp = lengths[count - 2];
        if (lp > 1e-4f && lp >= ll / 1.1f)
            angles[count] = seg[count - 1] + ll / lp * WrapAngle(seg[count - 1] - seg[count - 2]) * 0.5f;
    }
}

void ExtrudeProfile(CRaumblickDoc& doc, const LoadOptions& options, const PathPoint* points, int count,
                    uint8_t kind, int gauge, int widthCode, uint8_t flag) {
    if (count < 1)
        return;
    // Several texture scales and the strip width divide by this size, so it must not be 0.
    const float s = doc.m_fGroesse;
    // The gauge packs two numbers: the last three digits give g, the thousands n. 5028 gives g = 1
    // and n = 5, and so a third rail.
    const float g = static_cast<float>(gauge % 1000) / 28.0f;
    const float n = static_cast<float>(gauge / 1000);
    const bool texturesOn = options.textures != nullptr;
    const bool sand = options.textureSet == 2, snow = options.textureSet == 3;
    float u = doc.m_ballastHeight;
    float pitch = 7.4f * s;
    if (IsNarrowGauge(g, s)) {
        // Height 0 also switches off the ballast bed below, which is built just for a height above
        // 0.
        u = 0;
        pitch *= 1.4f;
    }
    const float halfTrack = g * doc.m_bedFactor * 0.5f;
    const std::vector<Section> sections = Sections(points, count);
    const float total = sections.back().along;
    RunningLengths& running = BodyRunningLengths();
    FaceBuffer3D b;

    if (gauge != 0 && g > 0) {
        // On a bed the rails stand 0.5 sizes above it, the height of a sleeper; on the slab they
        // start at its top, 3 sizes up.
        const float foot = widthCode == 1 ? 3 * s : u + 0.5f * s;
        const float head = widthCode == 1 ? 3.5f * s : u + 2 * s;
        // One colour for each edge of the open rail profile: left side, top, right side.
        const Colour rail[3] = {{0.5f, 0.35f, 0.15f}, {1, 1, 1}, {0.5f, 0.35f, 0.15f}};
        SweepLook look;
        look.edgeColours = rail;
        auto railAt = [&](float outer, float inner) {
            const float l = std::max(outer, inner), r = std::min(outer, inner);
            const ProfilePoint tube[4] = {{l, foot}, {l, head}, {r, head}, {r, foot}};
            Sweep(b, sections, tube, false, false, look);
        };
        railAt(9 * g, 9 * g - s);
        railAt(-9 * g, -(9 * g - s));
        if (n != 0)
            railAt(-(9 * g - s - n), -(9 * g - 2 * s - n));
        // The faces carry their own colours, so no colour node is set for them.
        b.Emit(doc.m_scene);
    }
    if (widthCode == 1) {
        const float scale = 0.05f / s;
        // The slab is 25 to each side whatever the gauge; just its thickness follows the size.
        const ProfilePoint slab[4] = {{25, 0}, {25, 3 * s}, {-25, 3 * s}, {-25, 0}};
        SweepLook look{scale, scale, RunStart(running.slab, scale), {}};
        Sweep(b, sections, slab, false, true, look);
        const Colour c = texturesOn || snow ? Colour{1, 1, 1} : Colour{0.7f, 0.7f, 0.7f};
        EmitColoured(doc, b, c, SceneTextureFor(doc, options, TextureRole::Stone));
        running.slab += total;
    }
    if (widthCode == 0 && u > 0 && kind != 3) {
        Colour c;
        if (texturesOn)
            c = options.textureSet == 1 || (snow && kind == 2) ? Colour{0.72f, 0.51f, 0.3f} : Colour{1, 1, 1};
        else if (snow && kind != 2)
            c = {1, 1, 1};
        else if (sand)
            c = {0.94f, 0.79f, 0.36f};
        else if (options.textureSet != 0)
            c = {0.65f, 0.57f, 0.54f};
        else
            c = {0.7f, 0.7f, 0.7f};
        const float scale = 0.1f / s;
        const ProfilePoint bed[4] = {
            {halfTrack + 4 * s, 0}, {halfTrack, u}, {-halfTrack, u}, {-halfTrack - 4 * s, 0}};
        SweepLook look{scale, scale, RunStart(running.ballast, scale), {}};
        Sweep(b, sections, bed, false, true, look);
        EmitColoured(doc, b, c, SceneTextureFor(doc, options, TextureRole::Ballast));
        running.ballast += total;
    }
    if ((doc.m_landscapeMode == 2 && kind != 3) || kind == 2) {
        const float half = (g / s + 1) * doc.m_sizeValue / 4;
        if (half > 0) {
            // A profile of two points gives one flat band facing up, 8 below the axis height, with
            // no sides or ends.
            const ProfilePoint strip[2] = {{half, -8}, {-half, -8}};
            Sweep(b, sections, strip, false, false);
            EmitColoured(doc, b, {0.9f, 0.78f, 0.3f});
        }
    }
    if (kind == 3 && doc.m_bridgeOption) {
        // The deck is 3 sizes thick, the walls one size.
        const float half = 25 * g, top = sand ? -s : 0.0f, bottom = top - 3 * s;
        const ProfilePoint deck[4] = {{half, bottom}, {half, top}, {-half, top}, {-half, bottom}};
        Sweep(b, sections, deck, true, true);
        // The walls go into the same buffer as the deck, so all three become one node in one
        // colour.
        SideWalls(b, sections, half + s, s, 11 * s);
        EmitColoured(doc, b, {0.5f, 0.5f, 0.5f});
    }
    if (texturesOn && widthCode == 0 && (!snow || kind == 2) && g > 0) {
        const Colour c = flag == 1   ? Colour{0.75f, 0.75f, 0.75f}
                         : flag == 2 ? Colour{0.5f, 0.35f, 0.15f}
                                     : Colour{0.27f, 0.18f, 0.07f};
        const float half = 13.5f * g, width = flag != 0 ? 2.1f * s : 3 * s, high = 0.5f * s;
        // ---- culling circles ----
        // Sleepers are a detail: from afar the rails and the bed show the track.
        auto emitSleepers = [&] {
            if (const platform::scene::NodeHandle node = EmitColoured(doc, b, c))
                doc.m_scene.DetailSize(node, 2 * half);
        };
        // A reference into the running state: the distance from the start of the current segment
        // to the next sleeper's centre. It carries over bends and from one track body to the next.
        float& at = running.sleeper;
        for (int i = 0; i < count; ++i) {
            const PathPoint& p = points[i];
            const float dx = points[i + 1].x - p.x, dy = points[i + 1].y - p.y;
            const float length = std::hypot(dx, dy);
            if (!(length > 1e-4f) || !(pitch > 0))
                continue;
            const float ux = dx / length, uy = dy / length;
            const float grade = (points[i + 1].height - p.height) / length;
            // With the next sleeper at 1.5, a length of 20 and a pitch of 7.4 this gives 3, placed
            // at 1.5, 8.9 and 16.3. The next segment then starts with 3.7. A segment shorter than
            // the distance left gets none and just uses up part of it. The count stays a double so
            // that a huge length is caught before the conversion to int.
            const double sleepers = at < length ? std::floor((length - at) / pitch) + 1 : 0.0;
            if (sleepers > kMaxSleepersPerSegment) {
                at = 1.5f; // a damaged length: no sleepers rather than no end
                continue;
            }
            auto place = [&](float t) {
                // Raised by the bed height and square to this segment, not to the averaged
                // direction at the bends. `along` stays 0 because sleepers have no texture.
                return Section{p.x + ux * t, p.y + uy * t, p.height + grade * t + u, -uy, ux, 0};
            };
            const int n = static_cast<int>(sleepers);
            for (int j = 0; j < n; ++j) {
                const float t = at + static_cast<float>(j) * pitch;
                SleeperBox(b, place(t - width / 2), place(t + width / 2), half, high);
                if (b.points.size() >= kSleeperBatchPoints)
                    emitSleepers();
            }
            at += static_cast<float>(n) * pitch - length;
        }
        // Emits the last, partly filled batch; with nothing in the buffer this does nothing.
        emitSleepers();
    }
}

// Codes above 1 are the road's full width in plan units, so 40 gives 20 to each side. Other codes
// belong to ExtrudeProfile.
void ExtrudeRoad(CRaumblickDoc& doc, const LoadOptions& options, const PathPoint* points, int count,
                 uint8_t kind, int widthCode, uint8_t flag) {
    if (count < 1 || widthCode <= 1)
        return;
    const float s = doc.m_fGroesse;
    const float half = static_cast<float>(widthCode) * 0.5f;
    const std::vector<Section> sections = Sections(points, count);
    RunningLengths& running = BodyRunningLengths();
    float scale = 0.03f / s;
    Colour c{0.753f, 0.753f, 0.753f};
    uint32_t texture = 0;
    if (flag != 0 && options.textures) {
        c = flag == 3 ? Colour{0.5f, 0.5f, 0.5f} : Colour{1, 1, 1};
        static constexpr TextureRole kRoadGroup[] = {
            TextureRole::Road1,        TextureRole::Road2,        TextureRole::RoadMarked1,
            TextureRole::RoadMarked2,  TextureRole::RoadBallast1, TextureRole::RoadBallast2,
            TextureRole::RoadBallast3,
        };
        if (flag == 1 || flag == 2) {
            scale = 0.007f / s;
            texture = SceneTextureFor(doc, options,
                                      flag == 1 ? TextureRole::RoadMarked1 : TextureRole::RoadMarked2);
        } else if (flag < std::size(kRoadGroup)) {
            // Flags from 3 up index the table directly: 3 is RoadMarked2 in the darker grey, 4 to
            // 6 are the ballast slots. From 7 on the road has no texture.
            texture = SceneTextureFor(doc, options, kRoadGroup[flag]);
        }
    }
    FaceBuffer3D b;
    const ProfilePoint slab[4] = {{half, 0}, {half, 3 * s}, {-half, 3 * s}, {-half, 0}};
    Sweep(b, sections, slab, false, true, {scale, scale, RunStart(running.road, scale), {}});
    EmitColoured(doc, b, c, texture);
    running.road += sections.back().along;
    if (kind == 3 && doc.m_bridgeOption) {
        SideWalls(b, sections, half, s, 11 * s);
        EmitColoured(doc, b, {0.5f, 0.5f, 0.5f});
    }
}

void BuildSegmentBodies(CRaumblickDoc& doc, const LoadOptions& options) {
    const std::vector<Segment3D>& segs = doc.m_segments;
    if (segs.empty())
        return;
    std::vector<PathPoint> line;
    const Segment3D* first = nullptr;
    const Segment3D* previous = nullptr;
    // Completes the polyline with the end of its last segment, since the loop adds just the
    // starts, then builds and clears it. It reads `first` and `previous`, pointers into
    // doc.m_segments, so that array must not change meanwhile.
    auto build = [&] {
        if (!first)
            return;
        line.push_back({previous->x2, previous->z2, previous->y2});
        const int count = static_cast<int>(line.size()) - 1;
        // Polylines of kind 2 are left out in landscape mode 1, and the running lengths don't
        // advance for them.
        if (!(first->kind == 2 && doc.m_landscapeMode == 1)) {
            // ---- culling circles ----
            CullGroup body(doc);
            if (first->width > 1)
                ExtrudeRoad(doc, options, line.data(), count, first->kind, first->width, first->flag);
            else
                ExtrudeProfile(doc, options, line.data(), count, first->kind, first->gauge, first->width,
                               first->flag);
        }
        line.clear();
    };
    for (const Segment3D& s : segs) {
        // Compared with the previous segment, not the first, so a long curve stays one polyline
        // while each step is under 8 degrees. `line` holds the starts so far, so a polyline ends
        // at 100 segments and the next one begins a new body.
        const bool joins = previous && s.kind == previous->kind && s.width == previous->width &&
                           s.gauge == previous->gauge && s.flag == previous->flag &&
                           RoundInt(s.x1) == RoundInt(previous->x2) &&
                           RoundInt(s.y1) == RoundInt(previous->y2) &&
                           RoundInt(s.z1) == RoundInt(previous->z2) &&
                           std::fabs(WrapAngle(s.angle - previous->angle)) < kJoinCone &&
                           static_cast<int>(line.size()) < kMaxPolylineSegments;
        if (!joins) {
            // Must run before `first` and `previous` move on, as it still needs the finished
            // polyline's own segments.
            build();
            first = &s;
        }
        line.push_back({s.x1, s.z1, s.y1});
        previous = &s;
    }
    // The last polyline has no following segment to trigger its build.
    build();
}

} // namespace raumblick
