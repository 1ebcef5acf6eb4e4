/*
 * Checks the floor and terrain by reading a small made-up export into a document and inspecting
 * the scene nodes it leaves. ReadInto turns a Read into the export's header and the load options,
 * so a test names only what differs from the defaults. Some tests then change the document
 * directly and call DrawBoden or UpdateTerrainNode, to show that nodes are changed in place. The
 * pictures come from the data directory, which must be present for the texture checks.
 */
#include "platform/base/message_service.h"
#include "platform/scene/scene_flags.h"
#include "raumblick/scene/floor_terrain.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/tr3_test_support.h"

#include <gtest/gtest.h>

namespace raumblick {
namespace {

using platform::scene::Node;
using platform::scene::NodeKind;
using platform::scene::VisitedNode;

// Loaded on the first call and shared by the tests. Being static, the textures outlive every
// document that receives the pointer through its options.
const SceneTextures* ShippedTextures() {
    static const SceneTextures textures = LoadSceneTextures(BRAMBEL_DATA_DIR, 0, true);
    return &textures;
}

// Landscape kind 2 draws neither terrain nor grid lines, so by default a read yields just the
// floor.
struct Read {
    int landscape = 2;
    uint8_t floor = 1;
    bool embedded = false;
    ViewerSettings settings;
};

// Fills the caller's document rather than returning one, because ASSERT_TRUE can only be used in a
// function that returns void.
void ReadInto(CRaumblickDoc& doc, const Read& r) {
    test::Tr3TestHeader h;
    h.landscapeMode = r.landscape;
    h.floorOption = r.floor;
    LoadOptions options;
    options.embedded = r.embedded;
    options.settings = r.settings;
    options.textures = ShippedTextures();
    ASSERT_TRUE(doc.ReadExport(test::MakeTr3(h, test::StraightRecords(), !r.embedded), "floor.tr3", options));
}

TEST(FloorAndTerrain, TheFloorSettingChoosesOneOfSevenFloorsAndIsClamped) {
    struct Case {
        int setting;
        std::array<float, 3> colour;
        TextureRole texture;
    };
    // The last two rows lie outside the table: 7 must look like 6, and -1 like 0.
    const Case cases[] = {
        {0, {0.6f, 0.5f, 0.3f}, TextureRole::Wood},     {1, {0.87f, 0.7f, 0.45f}, TextureRole::Wood},
        {2, {1, 1, 1}, TextureRole::WoodSlats},         {3, {0.7f, 0.65f, 0.46f}, TextureRole::Wall},
        {4, {0.7f, 0.7f, 0.7f}, TextureRole::Wall},     {5, {0.77f, 0.6f, 0.4f}, TextureRole::Clinker},
        {6, {0.77f, 0.6f, 0.4f}, TextureRole::Plaster}, {7, {0.77f, 0.6f, 0.4f}, TextureRole::Plaster},
        {-1, {0.6f, 0.5f, 0.3f}, TextureRole::Wood},
    };
    for (const Case& c : cases) {
        Read r;
        r.settings.Fussboden = c.setting;
        CRaumblickDoc doc;
        ReadInto(doc, r);
        const Node* colour = doc.m_scene.Find(doc.m_floorColour);
        const Node* plate = doc.m_scene.Find(doc.m_floorPlate);
        ASSERT_NE(colour, nullptr) << c.setting;
        ASSERT_NE(plate, nullptr) << c.setting;
        // The floor colour is set without an alpha, and the node is expected to hold 1 for it.
        EXPECT_EQ(colour->values, (std::array<float, 4>{c.colour[0], c.colour[1], c.colour[2], 1}))
            << c.setting;
        // Checked before the comparison: if no picture had loaded, both ids would be 0 and the
        // next line would pass without proving anything.
        EXPECT_NE(plate->texture, 0u) << c.setting;
        EXPECT_EQ(plate->texture, doc.TextureId(c.texture)) << c.setting;
    }
}

// Compares the plate in world coordinates, so the shift, the margin and the scene's scale are
// tested together.
TEST(FloorAndTerrain, TheFloorLiesBelowThePlanAndReachesBeyondTheGrid) {
    CRaumblickDoc doc;
    ReadInto(doc, Read{});
    // The walk supplies each node's accumulated transform. plate points into this vector, so the
    // vector has to stay alive and unchanged while plate is used.
    const std::vector<VisitedNode> visits = doc.m_scene.Walk();
    const VisitedNode* plate = nullptr;
    for (const VisitedNode& v : visits)
        if (v.node->handle == doc.m_floorPlate)
            plate = &v;
    ASSERT_NE(plate, nullptr);
    const int raster = doc.m_grid->Raster(), columns = doc.m_grid->Columns(), rows = doc.m_grid->Rows();
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, y = 0;
    for (const platform::scene::Vec3& p : plate->node->points) {
        const platform::scene::Vec3 at = platform::scene::TransformPoint(plate->transform, p);
        minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
        minZ = std::min(minZ, at.z), maxZ = std::max(maxZ, at.z);
        y = at.y;
    }
    const float unit = 0.01f; // the scene's scale
    EXPECT_NEAR(minX, (-2 * raster - 900) * unit, 1e-3);
    // In its own frame the plate ends at (columns - 1) * raster + 900; the shift by -2 * raster
    // turns this into columns - 3. With 11 columns and raster 20 that is 160 + 900 = 1060, or 10.6
    // after scaling.
    EXPECT_NEAR(maxX, ((columns - 3) * raster + 900) * unit, 1e-3);
    EXPECT_NEAR(maxZ, (2 * raster + 900) * unit, 1e-3);
    EXPECT_NEAR(minZ, ((3 - rows) * raster - 900) * unit, 1e-3);
    EXPECT_NEAR(y, (doc.m_baseHeight - 800) * unit, 1e-4);
}

TEST(FloorAndTerrain, ANewFloorSettingChangesTheFloorInPlace) {
    CRaumblickDoc doc;
    ReadInto(doc, Read{});
    const platform::scene::NodeHandle colour = doc.m_floorColour, plate = doc.m_floorPlate;
    const std::size_t nodes = doc.m_scene.NodeCount();
    // Changes the document's own settings and redraws without another read, the way a changed
    // option takes effect.
    doc.m_viewerSettings.Fussboden = 2;
    doc.DrawBoden();
    EXPECT_EQ(doc.m_floorColour, colour);
    EXPECT_EQ(doc.m_floorPlate, plate);
    // Equal handles alone would not rule out extra nodes; the unchanged count does.
    EXPECT_EQ(doc.m_scene.NodeCount(), nodes);
    EXPECT_EQ(doc.m_scene.Find(colour)->values, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(doc.m_scene.Find(plate)->texture, doc.TextureId(TextureRole::WoodSlats));
}

// The first case is the control with a floor. Each of the others changes one condition, which must
// be enough by itself to leave the plate handle at 0.
TEST(FloorAndTerrain, NoFloorWhenEmbeddedWithoutTheFlagOrForSimpleLines) {
    struct Case {
        Read read;
        bool floor;
    };
    Read embedded;
    embedded.embedded = true;
    Read noFlag;
    noFlag.floor = 0;
    Read lines;
    lines.landscape = 4;
    for (const Case& c :
         {Case{Read{}, true}, Case{embedded, false}, Case{noFlag, false}, Case{lines, false}}) {
        CRaumblickDoc doc;
        ReadInto(doc, c.read);
        EXPECT_EQ(doc.m_floorPlate != 0, c.floor);
    }
}

TEST(FloorAndTerrain, TheTerrainFollowsTheSettings) {
    struct Case {
        int panels, depth, see;
        bool transparent;
        float alpha;
    };
    // The second case hides the side panels. The third makes the terrain transparent with setting
    // 3, hence 0.7; in the others setting 5 must have no effect on the alpha.
    for (const Case c : {Case{1, 20, 5, false, 1}, Case{0, 20, 5, false, 1}, Case{1, 7, 3, true, 0.7f}}) {
        Read r;
        r.landscape = 0;
        r.settings.Seitenverkleidung = c.panels;
        r.settings.HoeheVerkleidung = c.depth;
        r.settings.HuelleTrans = c.see;
        CRaumblickDoc doc;
        ReadInto(doc, r);
        // The flag is set after the read, so the terrain has to be updated before the new alpha
        // shows. The group handle must survive that update.
        if (c.transparent) {
            const platform::scene::NodeHandle first = doc.m_terrainGroup;
            doc.m_terrainTransparent = true;
            EXPECT_EQ(doc.UpdateTerrainNode(), first); // rebuilt in place
        }
        const Node* group = doc.m_scene.Find(doc.m_terrainGroup);
        ASSERT_NE(group, nullptr);
        bool panels = false, textured = false;
        // The group's children come in pairs, a colour followed by the mesh it applies to, hence
        // the step of two.
        for (std::size_t i = 0; i + 1 < group->children.size(); i += 2) {
            const Node* colour = doc.m_scene.Find(group->children[i]);
            const Node* mesh = doc.m_scene.Find(group->children[i + 1]);
            ASSERT_EQ(mesh->kind, NodeKind::Mesh);
            EXPECT_FLOAT_EQ(colour->values[3], c.alpha);
            textured = textured || mesh->texture != 0;
            // The side panels are recognised by their two-sided flag. Their lowest point must be
            // exactly ten units per step of the setting below the base: 70 for setting 7.
            if (mesh->flags == platform::scene::kFlagTwoSided) {
                panels = true;
                float lowest = 0;
                for (const platform::scene::Vec3& p : mesh->mesh->positions)
                    lowest = std::min(lowest, p.y);
                EXPECT_EQ(lowest, static_cast<float>(doc.m_baseHeight - 10 * c.depth));
            }
        }
        EXPECT_EQ(panels, c.panels == 1);
        EXPECT_TRUE(textured);
    }
}

TEST(FloorAndTerrain, LandscapeKindFourDrawsGridLinesEveryFifthLine) {
    Read r;
    r.landscape = 4;
    CRaumblickDoc doc;
    ReadInto(doc, r);
    std::size_t lines = 0;
    for (const VisitedNode& v : doc.m_scene.Walk())
        if (v.node->kind == NodeKind::Line)
            ++lines;
    const int columns = doc.m_grid->Columns(), rows = doc.m_grid->Rows();
    EXPECT_EQ(lines, static_cast<std::size_t>((columns + 4) / 5 + (rows + 4) / 5));
    EXPECT_EQ(doc.m_terrainGroup, 0u);
}

} // namespace
} // namespace raumblick
