#include "platform/base/message_service.h"
#include "platform/scene/scene_flags.h"
#include "raumblick/scene/elevation_grid.h"
#include "raumblick/scene/terrain_grid.h"

#include <cmath>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

using platform::scene::Mesh;
using platform::scene::Vec3;

// Texture numbers that name their slope: 10 + the slope's index.
ElevationGridInput Grid(int columns, int rows, std::vector<float> heights, float spacing = 10) {
    ElevationGridInput in;
    in.columns = columns;
    in.rows = rows;
    in.xSpacing = in.zSpacing = spacing;
    in.heights = std::move(heights);
    for (int i = 0; i < kTerrainTextures; ++i)
        in.textures[i] = static_cast<uint32_t>(10 + i);
    in.look.slopeUnit = 10;
    in.look.sidePanels = false;
    in.look.panelBottom = -200;
    return in;
}

const ElevationGridNode::Batch* BatchOf(ElevationGridNode& node, uint32_t texture, bool twoSided = false) {
    for (const ElevationGridNode::Batch& b : node.Batches())
        if (b.texture == texture && b.twoSided == twoSided)
            return &b;
    return nullptr;
}

TEST(ElevationGrid, BadGridsAreRefusedWithAMessageAndLeaveTheNodeEmpty) {
    struct Case {
        int columns, rows;
        float spacing;
        std::size_t heights;
        bool accepted;
    };
    const Case cases[] = {
        {2, 2, 10, 4, true},    // four points are enough
        {3, 1, 10, 3, false},   // three are not
        {1, 5, 10, 5, false},   // a line of points has no cells
        {2, 2, 0, 4, false},    // no spacing
        {2, 2, -1, 4, false},   // a negative one
        {2, 2, 10, 3, false},   // fewer heights than points
        {2, 2, NAN, 4, false},  // no number
        {-2, -2, 10, 4, false}, // negative counts multiplying to a positive one
    };
    for (const Case& c : cases) {
        platform::MessageRecorder messages;
        ElevationGridNode node;
        EXPECT_EQ(node.Setup(Grid(c.columns, c.rows, std::vector<float>(c.heights, 0), c.spacing)),
                  c.accepted)
            << c.columns << "x" << c.rows;
        EXPECT_EQ(node.Empty(), !c.accepted);
        EXPECT_EQ(node.Triangles(), 0u);
        node.Batches();
        EXPECT_EQ(node.Triangles(), c.accepted ? 2u : 0u);
        if (c.accepted) {
            EXPECT_EQ(messages.Count(), 0u);
        } else {
            ASSERT_EQ(messages.Count(), 1u);
            EXPECT_EQ(messages.Last().text, "Error in ElevationBM:\nInvalid input parameter(s)");
            EXPECT_EQ(messages.Last().caption, "SceneLib Error Message");
        }
    }
}

TEST(ElevationGrid, SlopesChooseTheirTextureAndProjection) {
    struct Case {
        float rise; // of the right column over the left one (slope unit 10)
        bool ballast, steepAsMedium;
        uint32_t texture;
        float s; // texture s of the point (column 1, row 0) at k = 0.005, spacing 10, height rise
    };
    const Case cases[] = {
        {0, false, false, 10 + kFlatGround, 10 * 0.005f},
        {0, true, false, 10 + kBallastGround, 10 * 0.005f * 10},
        {2, false, false, 10 + kFlatGround, 10 * 0.005f},  // 0.2 of the unit is still flat
        {3, false, false, 10 + kGentleSlope, 10 * 0.005f}, // above 0.2
        {6, false, false, 10 + kMediumSlope, 10 * 0.005f}, // above 0.5
        {10, false, false, 10 + kSteepGround, 0},          // along z: s = row x spacing x 2k
        {10, false, true, 10 + kMediumSlope, 0},           // steep ground as medium slope
    };
    for (const Case& c : cases) {
        ElevationGridInput in = Grid(2, 2, {0, c.rise, 0, c.rise});
        in.look.cellFlags = {c.ballast ? 2 : 0};
        in.look.steepAsMedium = c.steepAsMedium;
        ElevationGridNode node;
        ASSERT_TRUE(node.Setup(std::move(in)));
        ASSERT_EQ(node.Batches().size(), 1u) << c.rise;
        const ElevationGridNode::Batch* b = BatchOf(node, c.texture);
        ASSERT_NE(b, nullptr) << c.rise;
        const Mesh& mesh = *b->mesh;
        ASSERT_EQ(mesh.texCoords.size(), 2 * mesh.positions.size());
        int seen = 0;
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            if (mesh.positions[i].x == 10 && mesh.positions[i].z == 0) {
                EXPECT_FLOAT_EQ(mesh.texCoords[2 * i], c.s) << c.rise;
                ++seen;
            }
        }
        EXPECT_GT(seen, 0);
    }
}

TEST(ElevationGrid, BarrierAndUnknownCornersAndSidePanels) {
    // 3 x 3 points: the right column unknown, one barrier point at the bottom left.
    const float u = kUnknownHeight;
    const std::vector<float> heights = {5, 5, u, 5, 5, u, -8000, 5, u};
    // The mark of a terrain line without a height counts as a barrier too.
    const std::vector<float> marked = {5, 5, u, 5, 5, u, kBarrierCodeLimit, 5, u};
    ElevationGridInput off = Grid(3, 3, heights);
    ElevationGridNode node;
    ASSERT_TRUE(node.Setup(off));
    node.Batches();
    // Of the four cells' eight triangles: two complete up top, one complete and one touching
    // the barrier below left; the right cells are unknown in part.
    EXPECT_EQ(node.Triangles(), 3u);
    EXPECT_EQ(BatchOf(node, 0, true), nullptr);
    ASSERT_TRUE(node.Setup(Grid(3, 3, marked)));
    node.Batches();
    EXPECT_EQ(node.Triangles(), 3u);

    ElevationGridInput on = Grid(3, 3, heights);
    on.look.sidePanels = true;
    ASSERT_TRUE(node.Setup(on));
    const ElevationGridNode::Batch* panels = BatchOf(node, 0, true);
    ASSERT_NE(panels, nullptr);
    float lowest = 0;
    for (const Vec3& p : panels->mesh->positions)
        lowest = std::min(lowest, p.y);
    EXPECT_EQ(lowest, -200);
    EXPECT_EQ(panels->colour, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}));
    // No triangle of the panels reaches the barrier point (0, 20).
    for (const Vec3& p : panels->mesh->positions)
        EXPECT_FALSE(p.x == 0 && p.z == 20);
}

TEST(ElevationGrid, NormalsAreSharedOnlyBelowTheCreaseAngle) {
    // A roof along x: the middle row raised by `ridge` over a spacing of 10.
    struct Case {
        float ridge;
        bool smooth;
    };
    for (const Case c : {Case{1, true}, Case{20, false}}) {
        ElevationGridInput in = Grid(2, 3, {0, 0, c.ridge, c.ridge, 0, 0});
        in.textures = {};
        ElevationGridNode node;
        ASSERT_TRUE(node.Setup(std::move(in)));
        const Mesh& mesh = *node.Batches().at(0).mesh;
        // A face's own normal leans along z by this much; a shared one at the ridge by less.
        const float faceLean = c.ridge / std::hypot(10.0f, c.ridge);
        bool shared = false;
        for (std::size_t i = 0; i < mesh.positions.size(); ++i)
            if (mesh.positions[i].z == 10 && std::fabs(mesh.normals[i].z) < 0.5f * faceLean)
                shared = true;
        EXPECT_EQ(shared, c.smooth) << c.ridge;
    }
}

TEST(ElevationGrid, PlacedOnceAndRebuiltOnlyAfterANewSetup) {
    platform::scene::Scene scene;
    ElevationGridInput in = Grid(2, 2, {0, 0, 0, 0});
    in.textures = {};
    in.look.colour = {0.1f, 0.2f, 0.3f};
    in.look.alpha = 0.4f;
    ElevationGridNode node;
    ASSERT_TRUE(node.Setup(in));
    const platform::scene::NodeHandle group = node.Place(scene, 0);
    ASSERT_NE(group, 0u);
    const std::vector<platform::scene::NodeHandle> first = scene.Find(group)->children;
    ASSERT_EQ(first.size(), 2u); // the colour with alpha, the mesh
    EXPECT_EQ(scene.Find(first[0])->values, (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(platform::scene::Tessellate(*scene.Find(first[1])).Vertices(), 6u);
    EXPECT_EQ(node.Place(scene, group), group);
    EXPECT_EQ(scene.Find(group)->children, first);              // nothing changed, nothing rebuilt
    ElevationGridInput sloped = Grid(3, 2, {0, 0, 5, 0, 0, 0}); // drawn cell by cell
    sloped.textures = {};
    ASSERT_TRUE(node.Setup(sloped));
    EXPECT_TRUE(node.Dirty());
    EXPECT_EQ(node.Place(scene, group), group);
    EXPECT_FALSE(node.Dirty());
    const std::vector<platform::scene::NodeHandle> second = scene.Find(group)->children;
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NE(second, first);
    EXPECT_EQ(platform::scene::Tessellate(*scene.Find(second[1])).Vertices(), 12u);
    EXPECT_EQ(scene.NodeCount(), 4u); // root, group, colour, mesh: the old ones are gone
}

// Flat ground is drawn in rectangles of two triangles, the rest cell by cell; either way the
// triangles cover every cell once, and the rectangles carry the cells' texture mapping.
TEST(ElevationGrid, FlatGroundIsJoinedIntoRectangles) {
    const struct {
        const char* what;
        int columns, rows;
        float raised; // the height of the middle point
        std::size_t fewest, most;
    } cases[] = {
        {"all flat", 9, 7, 0, 2, 2},
        {"a hill in the middle", 9, 7, 40, 10, 2 * 8 * 6 - 2},
        {"a long flat strip beyond the joining limit", 300, 2, 0, 4, 4},
    };
    for (const auto& c : cases) {
        std::vector<float> heights(static_cast<std::size_t>(c.columns) * c.rows, 0);
        heights[static_cast<std::size_t>(c.rows / 2) * c.columns + c.columns / 2] = c.raised;
        ElevationGridNode node;
        ASSERT_TRUE(node.Setup(Grid(c.columns, c.rows, heights)));
        double area = 0;
        for (const ElevationGridNode::Batch& b : node.Batches()) {
            const Mesh& m = *b.mesh;
            for (std::size_t i = 0; i + 2 < m.positions.size(); i += 3) {
                const Vec3 &p = m.positions[i], &q = m.positions[i + 1], &r = m.positions[i + 2];
                area += std::abs((q.x - p.x) * (r.z - p.z) - (r.x - p.x) * (q.z - p.z)) / 2;
            }
            // The flat mapping is s = k x, t = k z here, for the rectangles as for the cells.
            if (b.texture != 10 + kFlatGround)
                continue;
            for (std::size_t v = 0; v < m.positions.size(); ++v) {
                const Vec3& p = m.positions[v];
                if (p.x != 0 && p.z != 0) {
                    EXPECT_NEAR(m.texCoords[2 * v] / p.x, m.texCoords[2 * v + 1] / p.z, 1e-5) << c.what;
                }
            }
        }
        EXPECT_NEAR(area, 100.0 * (c.columns - 1) * (c.rows - 1), 1e-3) << c.what;
        EXPECT_GE(node.Triangles(), c.fewest) << c.what;
        EXPECT_LE(node.Triangles(), c.most) << c.what;
    }
}

} // namespace
} // namespace raumblick
