/*
 * Builds small structures in an otherwise empty document and checks what lands in the scene and in
 * the structure lines. Most cases go through two helpers: one packs a structure code, the other
 * walks the scene and sums it up in counts and extents. Expected numbers follow from the builder's
 * own measures, such as a foot 10 below the ground and a pier every 80 sizes. Only the terrain
 * line case sets up a grid; elsewhere the ground is unknown.
 */
#include "raumblick/scene/textured_structures.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>

namespace raumblick {
namespace {

using platform::scene::NodeKind;
constexpr float kPi = std::numbers::pi_v<float>;

// The extents cover face sets only, so piers and railings do not disturb them. The box values are
// those of the last box visited.
struct Built {
    int faceSets = 0, polygons = 0, boxes = 0, cylinders = 0;
    float minY = FLT_MAX, maxY = -FLT_MAX, minZ = FLT_MAX;
    float boxHeight = 0, boxFoot = 0;
};

Built Look(const CRaumblickDoc& doc) {
    Built b;
    for (const platform::scene::VisitedNode& v : doc.m_scene.Walk()) {
        const platform::scene::Node& n = *v.node;
        if (n.kind == NodeKind::Box) {
            ++b.boxes;
            b.boxHeight = n.points[1].y - n.points[0].y;
            // Element 13 of the matrix is its shift in y; as the pier's box begins at local y 0,
            // this is the height of its foot.
            b.boxFoot = v.transform[13];
        }
        b.cylinders += n.kind == NodeKind::Cylinder;
        if (n.kind != NodeKind::FaceSet)
            continue;
        ++b.faceSets;
        // Each polygon ends with -1 in the index list, so counting those counts the faces.
        b.polygons += static_cast<int>(std::count(n.indices.begin(), n.indices.end(), -1));
        for (const auto& p : n.points) {
            b.minY = std::min(b.minY, p.y);
            b.maxY = std::max(b.maxY, p.y);
            b.minZ = std::min(b.minZ, p.z);
        }
    }
    return b;
}

uint32_t Code(char material, int thickness, uint32_t flags = 0) {
    // Goes through unsigned char, because a negative char would otherwise spread ones into the
    // thickness and flag bits.
    return static_cast<uint32_t>(static_cast<unsigned char>(material)) |
           static_cast<uint32_t>(thickness) << 8 | flags;
}

TEST(StructureMaterial, TakesMaterialZeroOutsideTheTable) {
    // '2' is 50, and 50 - 33 gives 17, the last material; '3' is just past it. The space, one
    // below '!', tests the lower end.
    const std::pair<int, int> cases[] = {{'!', 0}, {'"', 1}, {'*', 9}, {'2', 17},
                                         {' ', 0}, {'3', 0}, {200, 0}};
    for (auto [c, material] : cases)
        EXPECT_EQ(StructureMaterial(static_cast<uint32_t>(c)), material) << c;
    EXPECT_EQ(StructureMaterialFile(12), "models\\textureQuader04.bmp");
    EXPECT_EQ(StructureMaterialColour(13), (std::array<float, 3>{0.45f, 0.3f, 0.2f}));
}

TEST(BuildTexturedStructures, ReadsTheTexturesOfRareMaterialsOnFirstUse) {
    const std::filesystem::path shipped = BRAMBEL_DATA_DIR;
    // These are the materials that are not in the scene's shared texture table, so their pictures
    // come from StructureTexturePicture.
    for (int material = 9; material <= 15; ++material) {
        const platform::Dib* picture = StructureTexturePicture(shipped, material);
        ASSERT_NE(picture, nullptr) << material;
        EXPECT_EQ(StructureTexturePicture(shipped, material), picture) << "read once";
    }
    EXPECT_EQ(StructureTexturePicture("/nonexistent", 9), nullptr);
    for (const char* folder : {BRAMBEL_DATA_DIR, "/nonexistent"}) {
        CRaumblickDoc doc;
        SceneTextures none;
        LoadOptions options;
        // An empty table is enough: the pointer only has to be set for textures to be asked for,
        // and material 12 does not look into it.
        options.textures = &none;
        options.dataFolder = folder;
        const PathPoint points[2] = {{0, 10, 0}, {100, 10, 0}};
        BuildTexturedStructures(doc, options, points, 2, Code('-', 10), -1); // material 12
        uint32_t texture = 0;
        std::array<float, 4> colour{};
        for (const platform::scene::VisitedNode& v : doc.m_scene.Walk())
            if (v.node->kind == NodeKind::FaceSet) {
                texture = v.node->texture;
                colour = v.colour;
            }
        // With the unreadable folder the wall is still built, with texture 0.
        EXPECT_EQ(texture != 0, std::string(folder) == BRAMBEL_DATA_DIR) << folder;
        EXPECT_FLOAT_EQ(colour[0], 0.5f); // the material's colour either way
        EXPECT_FLOAT_EQ(colour[1], 0.3f);
    }
}

TEST(BuildTexturedStructures, WithoutARecordTheWallFollowsItsPoints) {
    CRaumblickDoc doc;
    const PathPoint points[2] = {{0, 10, 0}, {100, 20, 0}};
    BuildTexturedStructures(doc, {}, points, 2, Code('!', 10), -1);
    const Built b = Look(doc);
    EXPECT_EQ(b.faceSets, 1);
    EXPECT_EQ(b.polygons, 3 + 2); // both sides, the top, two ends
    EXPECT_FLOAT_EQ(b.maxY, 20);
    EXPECT_FLOAT_EQ(b.minY, -10); // no ground known: the foot 10 below 0
    EXPECT_FLOAT_EQ(b.minZ, -5);  // half the thickness to the left (z = minus plan y)
}

TEST(BuildTexturedStructures, ARecordGivesTheHeightsAndTakesThemBackWithinTheList) {
    CRaumblickDoc doc;
    doc.m_roughness = 4;
    // Start 50 and rise 10 over a length of 100, less half the roughness of 4, make the tops 48,
    // 53 and 58. The points' own heights of 0 play no part.
    StructureLine record;
    record.height = 50;
    record.textureLength = 10;
    doc.m_structureLines.push_back(record);
    const PathPoint points[3] = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}};
    // Three points would write two entries; the list holds one.
    BuildTexturedStructures(doc, {}, points, 3, Code('#', 4), 0);
    const Built b = Look(doc);
    EXPECT_FLOAT_EQ(b.maxY, 60 - 2); // rising by the end value, lowered by half the roughness
    ASSERT_EQ(doc.m_structureLines.size(), 1u);
    EXPECT_FLOAT_EQ(doc.m_structureLines[0].height, 48);
    // The height at the middle point, 50 + 5 - 2. The second segment's pair, 53 and 58, has no
    // entry to go to and is dropped.
    EXPECT_FLOAT_EQ(doc.m_structureLines[0].textureLength, 53);
}

TEST(BuildTexturedStructures, SharpBendsGetMitreFaces) {
    // The tangent of half the turn decides: 0.087 at 10 degrees stays under the limit of 0.13,
    // 0.268 at 30 degrees exceeds it. The sharp bend adds two polygons, an outer side face and a
    // triangle on top.
    const std::pair<float, int> cases[] = {{10, 2 * 3 + 2}, {30, 2 * 3 + 2 + 2}};
    for (auto [degrees, polygons] : cases) {
        CRaumblickDoc doc;
        const float a = degrees * kPi / 180;
        const PathPoint points[3] = {{0, 5, 0}, {100, 5, 0}, {100 + 100 * std::cos(a), 5, 100 * std::sin(a)}};
        BuildTexturedStructures(doc, {}, points, 3, Code('!', 10), -1);
        EXPECT_EQ(Look(doc).polygons, polygons) << degrees;
    }
}

TEST(BuildTexturedStructures, PiersRailingsAndBatteredFaces) {
    {
        CRaumblickDoc doc;
        const PathPoint points[2] = {{0, 100, 0}, {400, 100, 0}};
        BuildTexturedStructures(doc, {}, points, 2, Code('!', 10, kStructurePiers), -1);
        const Built b = Look(doc);
        // 400 / 80 gives five piers.
        EXPECT_EQ(b.boxes, 5);
        // Over unknown ground a pier stands on the base height: 100 high, above 60 so times
        // 0.65, less 2.
        EXPECT_FLOAT_EQ(b.boxFoot, 0);
        EXPECT_FLOAT_EQ(b.boxHeight, 63);
    }
    {
        CRaumblickDoc doc;
        const PathPoint points[2] = {{0, 0, 0}, {100, 0, 0}};
        BuildTexturedStructures(doc, {}, points, 2, Code('!', 10, kStructureRailing), -1);
        EXPECT_EQ(Look(doc).cylinders, 2 + 6); // two rails, five intervals of posts
    }
    {
        CRaumblickDoc doc;
        const PathPoint points[2] = {{0, 100, 0}, {100, 100, 0}};
        BuildTexturedStructures(doc, {}, points, 2, Code('!', 10, kStructureBattered), -1);
        // The wall reaches from -10 to 100, so its foot lies 110 * tan 10 degrees, about 19.4,
        // beyond the half thickness of 5.
        EXPECT_NEAR(Look(doc).minZ, -(110 * std::tan(10 * kPi / 180) + 5), 1e-3);
    }
}

TEST(BuildTerrainLineStructures, BuildsEachRunAndMovesItIntoTheGrid) {
    CRaumblickDoc doc;
    GridSetup setup;
    setup.planWidth = 400;
    setup.planDepth = 400;
    doc.m_grid = std::make_unique<TerrainGrid>(setup);
    const float cell = static_cast<float>(doc.m_grid->Raster());
    // A terrain line of code 40 through three points (z = minus plan y), then a wall line.
    auto entry = [](float xa, float za, float xb, float zb) {
        StructureLine e;
        e.xa = xa, e.ya = za, e.xb = xb, e.yb = zb;
        e.height = 0;
        e.textureLength = 1;
        e.sine = 40;
        // Three points, so the run takes both entries of code 40 and gives one body, hence the
        // single face set below.
        e.cosine = 3;
        e.cell = -1;
        return e;
    };
    doc.m_structureLines.push_back(entry(100, -100, 200, -100));
    doc.m_structureLines.push_back(entry(200, -100, 200, -200));
    StructureLine wall;
    // Rounds to 1, below 33, so the entry counts as a wall line.
    wall.sine = 1;
    wall.cell = -2;
    doc.m_structureLines.push_back(wall);
    BuildTerrainLineStructures(doc, {});
    EXPECT_EQ(Look(doc).faceSets, 1);
    const StructureLine& second = doc.m_structureLines[1];
    EXPECT_FLOAT_EQ(second.xa, 200 + 2 * cell);
    EXPECT_FLOAT_EQ(second.ya, -100 + static_cast<float>(doc.m_grid->Rows() - 3) * cell);
    // The second piece runs from z -100 to -200 at constant x, a direction of -90 degrees. The
    // marker 40 and the count 3 have been replaced by its sine and cosine.
    EXPECT_NEAR(second.sine, -1, 1e-6);
    EXPECT_NEAR(second.cosine, 0, 1e-6);
    EXPECT_EQ(doc.m_structureLines[0].cell, -1); // the first of a run probes no cell
    // The bend's cell is set even where no probed height is known, as the last cell tried is then
    // kept.
    EXPECT_GE(second.cell, 0);
    EXPECT_EQ(doc.m_structureLines[2].cell, -2); // wall lines are left alone
}

} // namespace
} // namespace raumblick
