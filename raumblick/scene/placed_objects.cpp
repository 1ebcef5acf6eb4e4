/*
 * Turns placed-symbol and bridge records into trees, start points, models and bridge track.
 * ReadPlacedSymbol sends codes 940 to 945 through PrepareTrees, TreeSpots and DrawBaum, code 3000
 * to the document's start points and other codes to PlaceSymbolModel. Tree textures and the random
 * source live in the document's m_placed, so PrepareTrees has to run before DrawBaum. ReadBridge
 * draws nothing: it searches for the segment at a point and then retags track from there.
 */
#include "raumblick/scene/placed_objects.h"

#include "platform/base/archive.h"
#include "platform/scene/scene_flags.h"
#include "raumblick/scene/cull_circles.h"
#include "raumblick/scene/model_placement.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/scene/segment_search.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace raumblick {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegToRad = kPi / 180;
constexpr int kRandomMax = 32767;
// The tag the height lookups of trees carry.
constexpr int kTreeHeightTag = 250;
constexpr const char* kSandTreeFile = "baumw.fwk";

// The five trees of each tree group (codes 943, 944, 945): kind, distance in sizes, angle.
struct GroupTree {
    uint8_t kind;
    float distance;
    float degrees;
};
constexpr GroupTree kTreeGroups[3][5] = {
    {{2, 70, -23}, {2, 56, 37}, {2, 107, 11}, {2, 118, -22}, {2, 172, -35}},
    {{1, 136, -65}, {1, 70, -16}, {1, 78, 40}, {1, 154, -33}, {1, 110, -5}},
    {{1, 134, 24}, {2, 83, 33}, {1, 33, 0}, {1, 82, -14}, {2, 89, -45}},
};

// Before the first tree: its textures, and the random source seeded as the read asks.
void PrepareTrees(CRaumblickDoc& doc, const LoadOptions& options) {
    PlacedState& p = doc.m_placed;
    if (p.treeTexturesMade)
        return;
    p.treeTexturesMade = true;
    // Seeded once, so trees of later symbols go on in the same sequence and a tree's size depends
    // on the draws made before it.
    p.random = GridRandom(options.gridSeed);
    // Without pictures both handles stay as they are. DrawBaum takes 0 as untextured and colours
    // the crown green.
    if (!options.textures)
        return;
    if (const platform::Dib* twig = options.textures->Picture(TextureRole::Twig))
        p.twigTexture = doc.m_scene.CreateTexture(*twig, true, true);
    if (const platform::Dib* tree = options.textures->Picture(TextureRole::Tree))
        p.treeTexture = doc.m_scene.CreateTexture(*tree, true, true);
}

// An article whose lengths are given for the model scale rather than in plan units.
bool ScaledArticle(uint16_t article) {
    // Both ends of the upper range count: 999, 40000 and 44999 are scaled, 1000 and 45000 are not.
    return article < 1000 || (article >= 40000 && article <= 44999);
}

} // namespace

std::optional<float> TrackHeightUnder(CRaumblickDoc& doc, float x, float y, float angle, float heightHint) {
    if (!FindSegmentAt(doc, x, y, angle, heightHint, false))
        return std::nullopt;
    return doc.m_segmentHit.height;
}

bool DrawBaum(CRaumblickDoc& doc, uint8_t kind, float x, float y) {
    const float h = doc.GetHoehe(x, y, kTreeHeightTag);
    // Leaving before the first draw means that a tree over unknown ground takes nothing from the
    // random sequence.
    if (h == kUnknownHeight)
        return false;
    GridRandom& random = doc.m_placed.random;
    // A draw of 0 gives 0.7 and a draw of kRandomMax gives 1.0, so at size 0.5 k lies between 0.35
    // and 0.5.
    const float k = (static_cast<float>(random.Next()) * 0.3f / kRandomMax + 0.7f) * doc.m_fGroesse;
    platform::scene::Scene& scene = doc.m_scene;
    if (doc.m_textureSet3) {
        // The sand-coloured texture set has a tree of its own, a model file.
        scene.PushMatrix();
        // Height is the scene's y axis, and plan y runs against its z axis, hence -y.
        scene.Translate(0, x, h, -y);
        scene.Rotate(0, static_cast<float>(random.Next()) * 360 / kRandomMax, 0, 1, 0);
        scene.Scale(0, k, k, k);
        doc.ReadModelFile(kSandTreeFile, 0, 0, 0, 0, FLT_MAX);
        scene.PopMatrix();
        return true;
    }
    using platform::scene::kFlagOutside;
    // ---- culling circles ----
    // Trunk and crown are culled together, around where the tree stands.
    CullGroup tree(doc, x, -y);
    scene.PushMatrix();
    // The trunk starts 20 k below the ground and is 60 k long, so it ends 40 k above it, inside
    // either form of crown.
    scene.Translate(0, x, h - 20 * k, -y);
    scene.Rotate(0, -90, 1, 0, 0);
    scene.ColorRGB(0, 0.5f, 0.43f, 0.3f);
    scene.Cylinder(0, 60 * k, 6 * k, 4 * k, 0, 8, kFlagOutside);
    scene.PopMatrix();

    const PlacedState& p = doc.m_placed;
    const uint32_t texture = kind == 1 ? p.twigTexture : p.treeTexture;
    scene.PushMatrix();
    if (texture != 0)
        scene.ColorRGB(0, 1, 1, 1);
    else
        scene.ColorRGB(0, 0.1f, 0.6f, 0.1f);
    if (kind == 1) {
        scene.Translate(0, x, h + 15 * k, -y);
        scene.Rotate(0, -90, 1, 0, 0);
        scene.Cylinder(0, 100 * k, 30 * k, 0, 1, 16, kFlagOutside, texture);
    } else {
        scene.Translate(0, x, h + 70 * k, -y);
        // Kinds 2 and 3 take this second draw and kind 1 does not, so the kind of one tree shifts
        // the sequence for the next.
        scene.Rotate(0, static_cast<float>(random.Next()) * 360 / kRandomMax, 0, 1, 0);
        scene.Scale(0, 1, 1.3f, 1);
        scene.Sphere(0, 30 * k, 16, 16, texture);
        if (kind == 3) {
            // 30 k higher on the ground, inside the crown's stretch.
            scene.Translate(0, 0, 30 * k / 1.3f, 0);
            scene.Sphere(0, 25 * k, 16, 16, texture);
        }
    }
    scene.PopMatrix();
    return true;
}

std::vector<TreeSpot> TreeSpots(uint16_t code, float x, float y, float angle, float size) {
    std::vector<TreeSpot> spots;
    // An angle of 90 degrees becomes 0 here, which points along plan x.
    const float a = angle - kPi / 2;
    if (code >= 940 && code <= 942) {
        // Codes 940 to 942 become kinds 1 to 3. The 16 goes onto x and y alike and does not turn
        // with the angle.
        spots.push_back({static_cast<uint8_t>(code - 939), x + (std::cos(a) * 80 + 16) * size,
                         y + (std::sin(a) * 80 + 16) * size});
    } else if (code >= 943 && code <= 945) {
        for (const GroupTree& t : kTreeGroups[code - 943]) {
            const float b = a + t.degrees * kDegToRad;
            spots.push_back(
                {t.kind, x + std::cos(b) * size * t.distance, y + std::sin(b) * size * t.distance});
        }
    }
    return spots;
}

void ReadPlacedSymbol(RecordContext& context, platform::ArchiveReader& ar) {
    CRaumblickDoc& doc = context.doc;
    // The fields are read in full before the code is looked at, so the archive stands behind them
    // whichever branch follows.
    const uint16_t code = ar.ReadWord();
    const float x = context.RelX(ar.ReadFloat());
    const float y = context.RelY(ar.ReadFloat());
    const float angle = ar.ReadFloat();
    const float heightHint = ar.ReadFloat();
    if (code >= 940 && code <= 945) {
        doc.m_somethingBuilt = true;
        PrepareTrees(doc, context.options);
        for (const TreeSpot& spot : TreeSpots(code, x, y, angle, doc.m_fGroesse))
            DrawBaum(doc, spot.kind, spot.x, spot.y);
    } else if (code == 3000) {
        doc.AddStartPoint(SimStartPoint{x, y, angle, heightHint, -1});
    } else {
        PlaceSymbolModel(context, code, x, y, angle, heightHint);
    }
}

void ReadBridge(RecordContext& context, platform::ArchiveReader& ar) {
    CRaumblickDoc& doc = context.doc;
    const uint16_t article = ar.ReadWord();
    float x = context.RelX(ar.ReadFloat());
    float y = context.RelY(ar.ReadFloat());
    const float angle = ar.ReadFloat();
    float a = ar.ReadFloat();
    float b = ar.ReadFloat();
    float width = static_cast<float>(ar.ReadByte());
    const float heightHint = ar.ReadFloat();
    // Set before the embedded read returns, so a bridge is noted even where its track is left
    // alone.
    doc.m_bridgeSeen = true;
    if (context.options.embedded)
        return;
    if (ScaledArticle(article)) {
        a *= doc.m_fModellMassstab;
        b *= doc.m_fModellMassstab;
        width *= doc.m_fModellMassstab;
    }
    constexpr uint8_t kBridge = 3;
    // Captures x and y by reference: after they move to the second track, the same call searches
    // there.
    auto found = [&] { return FindSegmentAt(doc, x, y, angle, heightHint, false); };
    // Compared after scaling, so for a scaled article the limit of 3 is in plan units too.
    if (width >= 3) {
        // A double-track bridge: both ways from the point on the first track, then the second
        // track beside it.
        if (found())
            RetagSegments(doc, angle, kBridge, a);
        if (found())
            RetagSegments(doc, angle + kPi, kBridge, a);
        x += width * std::cos(angle + kPi / 2);
        y += width * std::sin(angle + kPi / 2);
        if (found())
            RetagSegments(doc, angle, kBridge, b);
    } else if (found()) {
        RetagSegments(doc, angle, kBridge, a);
    }
    // Serves both branches: b runs backwards on a single track, or on the second track once x and
    // y have moved.
    if (found())
        RetagSegments(doc, angle + kPi, kBridge, b);
}

} // namespace raumblick
