/*
 * Exercises the scene tree through its public calls: building and moving nodes, walking them,
 * turning geometry into vertices, storing textures and printing a dump. Tests build their own
 * Scene, so handles and the insertion point do not carry over between them. Where a build call
 * takes a handle first, 0 adds a new node at the insertion point, an existing handle changes that
 * node, and a result of 0 means refusal. Results are read back through Walk, which gives the
 * transform and colour in force at each visit, through Find for the stored node, or through
 * Tessellate for its mesh.
 */
#include "platform/image/dib.h"
#include "platform/scene/scene_flags.h"
#include "platform/scene/scene_graph.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace platform::scene {
namespace {

// Lists handles as Walk visits them, so structure and skipping can be checked with one comparison.
// The root is not listed, and the contents of a group placed again by Use appear once per
// placement.
std::vector<NodeHandle> Order(const Scene& scene) {
    std::vector<NodeHandle> handles;
    for (const VisitedNode& visit : scene.Walk())
        handles.push_back(visit.node->handle);
    return handles;
}

std::vector<NodeKind> Kinds(const Scene& scene) {
    std::vector<NodeKind> kinds;
    for (const VisitedNode& visit : scene.Walk())
        kinds.push_back(visit.node->kind);
    return kinds;
}

TEST(SceneGraph, FlagsHaveOneMeaningEach) {
    // A set drops duplicates, so two flags sharing a value would leave fewer than three elements
    // and fail the comparison.
    const std::set<int32_t> flags{kFlagTwoSided, kFlagOutside, kFlagInside};
    EXPECT_EQ(flags, (std::set<int32_t>{16, 100020, 100021}));
}

TEST(SceneGraph, HandleZeroAddsAnExistingHandleChangesInPlace) {
    Scene scene;
    const NodeHandle colour = scene.ColorRGB(0, 1, 0, 0);
    const NodeHandle box = scene.Box(0, {0, 0, 0}, {1, 1, 1}, kFlagOutside, 7);
    ASSERT_NE(colour, 0u);
    ASSERT_NE(box, colour);
    EXPECT_EQ(scene.ColorRGB(colour, 0, 0, 1), colour);
    EXPECT_EQ(scene.Box(box, {0, 0, 0}, {2, 2, 2}, kFlagOutside), box);
    EXPECT_EQ(Order(scene), (std::vector<NodeHandle>{colour, box}));
    const std::vector<VisitedNode> visits = scene.Walk();
    // Colour is state carried along the walk: the box sees the blue written by the in-place
    // change, not the first red. ColorRGB takes three components, and the fourth reads back as 1.
    EXPECT_EQ(visits[1].colour, (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ(visits[1].node->points[1].x, 2);
    EXPECT_EQ(visits[1].node->tag, 7); // the tag survives the change
    // A handle of another kind, an unknown one or the root changes nothing.
    EXPECT_EQ(scene.Box(colour, {0, 0, 0}, {1, 1, 1}, 0), 0u);
    EXPECT_EQ(scene.ColorRGB(999, 1, 1, 1), 0u);
    EXPECT_EQ(scene.Group(kRootGroup), 0u);
    // Root, colour and box make 3; neither the changes in place nor the refused calls added a
    // node.
    EXPECT_EQ(scene.NodeCount(), 3u);
}

TEST(SceneGraph, InsertAfterPlacesLaterNodesBehindTheGivenOne) {
    Scene scene;
    const NodeHandle a = scene.PushMatrix();
    const NodeHandle b = scene.PopMatrix();
    // The insertion point moves on with each new node. After InsertAfter(a), c lands behind a and
    // d behind c, giving a, c, d, b rather than a, d, c, b.
    ASSERT_TRUE(scene.InsertAfter(a));
    const NodeHandle c = scene.Translate(0, 1, 0, 0);
    const NodeHandle d = scene.Scale(0, 2, 2, 2);
    EXPECT_EQ(Order(scene), (std::vector<NodeHandle>{a, c, d, b}));
    EXPECT_FALSE(scene.InsertAfter(12345));
    // The root is refused too, as it has no parent whose list could take a node behind it.
    EXPECT_FALSE(scene.InsertAfter(kRootGroup));
}

TEST(SceneGraph, GroupsNestAndDeleteWithTheirContents) {
    Scene scene;
    const NodeHandle group = scene.Group(0, 5);
    const NodeHandle inner = scene.Box(0, {0, 0, 0}, {1, 1, 1}, kFlagOutside);
    // Without this the cylinder would become a child of the group and vanish with it in the
    // deletion below.
    scene.GroupEnd();
    const NodeHandle after = scene.Cylinder(0, 1, 1, 1, 3, 8, kFlagOutside);
    EXPECT_EQ(Order(scene), (std::vector<NodeHandle>{group, inner, after}));
    // The walk lists a group before its contents, so the order above would look the same without
    // nesting; the parent proves it.
    EXPECT_EQ(scene.Find(inner)->parent, group);
    EXPECT_TRUE(scene.DelNode(group));
    EXPECT_EQ(Order(scene), (std::vector<NodeHandle>{after}));
    EXPECT_EQ(scene.Find(inner), nullptr);
    // The handle died with the first deletion, so deleting it again is refused.
    EXPECT_FALSE(scene.DelNode(group));
    EXPECT_FALSE(scene.DelNode(kRootGroup));
}

TEST(SceneGraph, DeletingTheOpenGroupSendsBuildingBackToTheRoot) {
    Scene scene;
    const NodeHandle group = scene.Group(0);
    // The group is still open, with no GroupEnd yet, so the insertion point lies inside the node
    // being deleted and has to move to one that still exists.
    ASSERT_TRUE(scene.DelNode(group));
    const NodeHandle next = scene.PushMatrix();
    ASSERT_NE(next, 0u);
    EXPECT_EQ(scene.Find(next)->parent, kRootGroup);
    EXPECT_EQ(Order(scene), (std::vector<NodeHandle>{next}));
}

TEST(SceneGraph, UsePlacesAGroupAgainUnderTheTransformThenInForce) {
    Scene scene;
    const NodeHandle group = scene.Group(0);
    scene.Box(0, {0, 0, 0}, {1, 1, 1}, kFlagOutside);
    scene.GroupEnd();
    // Comes after the group has ended, so it leaves the first drawing at x = 0 and moves only what
    // follows, here the placement by Use.
    scene.Translate(0, 10, 0, 0);
    const NodeHandle use = scene.Use(0, group);
    ASSERT_NE(use, 0u);
    std::vector<float> boxX;
    for (const VisitedNode& visit : scene.Walk())
        if (visit.node->kind == NodeKind::Box)
            boxX.push_back(visit.transform[12]);
    // Matrices are column-major, so element 12 is the x translation: 0 where the group was built,
    // 10 where it is used again.
    EXPECT_EQ(boxX, (std::vector<float>{0, 10}));
    EXPECT_EQ(scene.Use(0, use), 0u); // only groups are placed
    // A group placed inside itself stops at the depth limit instead of recursing for ever.
    ASSERT_TRUE(scene.InsertAfter(scene.Find(group)->children.front()));
    ASSERT_NE(scene.Use(0, group), 0u);
    EXPECT_LT(scene.Walk().size(), 1000u);
}

TEST(SceneGraph, PushAndPopBoundTheTransforms) {
    Scene scene;
    scene.PushMatrix();
    scene.Translate(0, 5, 0, 0);
    // The later transform acts on a point first: (1, 0, 0) turns 90 degrees about z to (0, 1, 0),
    // then moves by 5 to (5, 1, 0). The other order would give (0, 6, 0).
    scene.Rotate(0, 90, 0, 0, 1);
    const NodeHandle inside = scene.Box(0, {0, 0, 0}, {1, 1, 1}, kFlagOutside);
    scene.PopMatrix();
    const NodeHandle outside = scene.Box(0, {0, 0, 0}, {1, 1, 1}, kFlagOutside);
    for (const VisitedNode& visit : scene.Walk()) {
        const Vec3 p = TransformPoint(visit.transform, {1, 0, 0});
        if (visit.node->handle == inside) {
            // A tolerance is needed because the sine and cosine of 90 degrees are not exact in
            // floating point.
            EXPECT_NEAR(p.x, 5, 1e-5);
            EXPECT_NEAR(p.y, 1, 1e-5);
        }
        if (visit.node->handle == outside) {
            // Exact comparison works here, since the pop brings back the untouched matrix saved by
            // the push.
            EXPECT_EQ(p.x, 1);
            EXPECT_EQ(p.y, 0);
        }
    }
    // A pop without its push changes nothing.
    Scene unbalanced;
    unbalanced.PopMatrix();
    unbalanced.Scale(0, 2, 2, 2);
    // The visit of a transform node already includes its own effect, so the last visit shows the x
    // scale of 2 in element 0.
    EXPECT_EQ(unbalanced.Walk().back().transform[0], 2);
}

TEST(SceneGraph, TheNodeCallbackSkipsANodeOrAWholeGroup) {
    Scene scene;
    const NodeHandle group = scene.Group(0, 1099);
    scene.Box(0, {0, 0, 0}, {1, 1, 1}, kFlagOutside);
    scene.GroupEnd();
    const NodeHandle skipped = scene.Box(0, {0, 0, 0}, {1, 1, 1}, kFlagOutside, 42);
    const NodeHandle kept = scene.Tetragon(0, {Vec3{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // False skips a node. The box inside the group carries neither tag and would pass by itself,
    // so its absence below shows that skipping a group skips its contents.
    scene.CallbackNode([](const Node& node) { return node.tag != 42 && node.tag != 1099; });
    EXPECT_EQ(Order(scene), (std::vector<NodeHandle>{kept}));
    scene.CallbackNode(nullptr);
    // An empty callback lifts the filter: group, inner box, tagged box and tetragon are all
    // visited again.
    EXPECT_EQ(Order(scene).size(), 4u);
    EXPECT_NE(group, skipped);
}

TEST(SceneGraph, SelectableNodesAndUserNodes) {
    Scene scene;
    int drawn = 0;
    const NodeHandle user = scene.AddUserNode(
        0, [&] { ++drawn; }, 3);
    EXPECT_TRUE(scene.SelectableNode(user));
    EXPECT_TRUE(scene.Find(user)->selectable);
    EXPECT_FALSE(scene.SelectableNode(777));
    EXPECT_EQ(Kinds(scene), (std::vector<NodeKind>{NodeKind::User}));
    // The walk in Kinds does not run the user function; the count is 1 only because of this direct
    // call.
    scene.Find(user)->userDraw();
    EXPECT_EQ(drawn, 1);
}

// One geometry case: name labels a failure, build adds the node and returns its handle, and
// vertices is the expected unshared count, 3 per triangle or 2 per line segment.
struct MeshCase {
    const char* name;
    std::function<NodeHandle(Scene&)> build;
    std::size_t vertices;
};

TEST(SceneGraph, GeometryNodesTessellateToTheirTriangles) {
    // Counts written as products are slices times vertices per slice. A cylinder slice has two
    // side triangles and one per cap, so 4 * 3 = 12; the cone loses its top cap and has 9. The
    // open tube asks for 1 slice, gets 3, and has 6 vertices in each. The sphere has 8 * 4 patches
    // of two triangles, those at the poles included.
    const std::vector<MeshCase> cases = {
        {"box",
         [](Scene& s) {
             // Six faces of two triangles each: 6 * 2 * 3 = 36.
             return s.Box(0, {0, 0, 0}, {1, 2, 3}, kFlagOutside);
         },
         36},
        {"cylinder, both caps", [](Scene& s) { return s.Cylinder(0, 5, 2, 2, 3, 8, kFlagOutside); }, 8 * 12},
        {"cone, bottom cap", [](Scene& s) { return s.Cylinder(0, 5, 2, 0, 3, 8, kFlagOutside); }, 8 * 9},
        {"open tube, slices below 3", [](Scene& s) { return s.Cylinder(0, 5, 2, 2, 0, 1, kFlagInside); },
         3 * 6},
        {"face set: a quad and a triangle",
         [](Scene& s) {
             // An index of -1 closes a polygon. The quad splits into two triangles and the second
             // polygon is one, so 6 + 3 = 9; the two colours go one to each polygon.
             return s.IndexedFaceSet(0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                     {0, 1, 2, 3, -1, 0, 1, 2, -1}, {{1, 0, 0}, {0, 1, 0}});
         },
         9},
        {"face set: an index out of range drops its polygon",
         [](Scene& s) {
             // Index 9 exceeds the three points, which drops that polygon only. The second one has
             // no closing -1 and still counts, leaving 3 vertices.
             return s.IndexedFaceSet(0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 9, -1, 0, 1, 2}, {});
         },
         3},
        {"tetragon",
         [](Scene& s) {
             return s.Tetragon(0, {Vec3{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
         },
         6},
        {"sphere", [](Scene& s) { return s.Sphere(0, 5, 8, 4); }, 8 * 4 * 6},
        {"line",
         [](Scene& s) {
             return s.Line(0, {0, 0, 0}, {1, 1, 1});
         },
         2},
        {"triangle fan of 5 points",
         [](Scene& s) {
             // A fan of n points gives n - 2 triangles: 5 points make 3, or 9 vertices.
             return s.Primitive(0, PrimitiveMode::TriangleFan,
                                {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}});
         },
         9},
        {"triangle strip of 4 points",
         [](Scene& s) {
             return s.Primitive(0, PrimitiveMode::TriangleStrip,
                                {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
         },
         6},
        {"line strip of 4 points",
         [](Scene& s) {
             // Strips are split into separate segments: 4 points make 3 segments of 2 vertices.
             return s.Primitive(0, PrimitiveMode::LineStrip, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
         },
         6},
        {"unknown primitive mode",
         [](Scene& s) {
             return s.Primitive(0, static_cast<PrimitiveMode>(9), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
         },
         0},
        {"transform", [](Scene& s) { return s.Translate(0, 1, 2, 3); }, 0},
    };
    for (const MeshCase& c : cases) {
        Scene scene;
        // The build call has to return a live handle even for cases that draw nothing, because the
        // result of Find is dereferenced at once.
        const Mesh mesh = Tessellate(*scene.Find(c.build(scene)));
        EXPECT_EQ(mesh.Vertices(), c.vertices) << c.name;
        EXPECT_EQ(mesh.normals.size(), mesh.positions.size()) << c.name;
    }
}

TEST(SceneGraph, AStripKeepsTheWindingOfItsFirstTriangle) {
    Scene scene;
    const Mesh mesh = Tessellate(*scene.Find(scene.Primitive(
        0, PrimitiveMode::TriangleStrip, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}})));
    ASSERT_EQ(mesh.Vertices(), 9u);
    // The triangles use points 0-1-2, 1-2-3 and 2-3-4. Taken in that order the middle one runs
    // clockwise and would get z = -1, so every second triangle needs two corners swapped.
    for (const Vec3& normal : mesh.normals)
        EXPECT_EQ(normal.z, 1);
}

TEST(SceneGraph, FaceSetColoursFollowTheirPolygons) {
    Scene scene;
    const NodeHandle set = scene.IndexedFaceSet(0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                                {0, 1, 2, -1, 0, 2, 3, -1}, {{1, 1, 0}, {1, 0, 1}});
    const Mesh mesh = Tessellate(*scene.Find(set));
    // Colours are stored per vertex: entries 0 to 2 repeat the first polygon's colour, 3 to 5 the
    // second's.
    ASSERT_EQ(mesh.colours.size(), 6u);
    EXPECT_EQ(mesh.colours[0], (std::array<float, 3>{1, 1, 0}));
    EXPECT_EQ(mesh.colours[5], (std::array<float, 3>{1, 0, 1}));
    EXPECT_EQ(mesh.normals[0].z, 1); // counter-clockwise seen from +z
}

TEST(SceneGraph, InsideTurnsTheNormalsTowardsTheBody) {
    Scene scene;
    const Mesh outside = Tessellate(*scene.Find(scene.Box(0, {0, 0, 0}, {1, 1, 1}, kFlagOutside)));
    const Mesh inside = Tessellate(*scene.Find(scene.Box(0, {0, 0, 0}, {1, 1, 1}, kFlagInside)));
    ASSERT_EQ(outside.Vertices(), inside.Vertices());
    EXPECT_EQ(outside.normals[0].z, 1); // the face at z = 1
    EXPECT_EQ(inside.normals[0].z, -1);
}

TEST(SceneGraph, TexturesNeedBytesThatMatchTheirSize) {
    Scene scene;
    // Four bytes per pixel: 2 * 2 * 4 = 16, so 15 are refused.
    EXPECT_EQ(scene.CreateTexture(2, 2, std::vector<uint8_t>(15)), 0u);
    // Zero bytes would match a width of 0, but an empty side is refused anyway.
    EXPECT_EQ(scene.CreateTexture(0, 2, {}), 0u);
    const uint32_t texture = scene.CreateTexture(2, 1, std::vector<uint8_t>(8, 255), false, false);
    ASSERT_NE(texture, 0u);
    EXPECT_FALSE(scene.FindTexture(texture)->repeat);
    EXPECT_EQ(scene.FindTexture(texture + 1), nullptr);
}

TEST(SceneGraph, APictureBecomesATextureWithItsBottomRowFirst) {
    platform::Dib picture(2, 2, 24);
    picture.SetPixel(0, 0, 0x0000FF); // top left red (0x00BBGGRR)
    picture.SetPixel(1, 1, 0xFF0000); // bottom right blue
    Scene scene;
    const Texture* texture = scene.FindTexture(scene.CreateTexture(picture, false, true));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 2);
    // RGBA rows from the bottom up: black, blue, then red, black. Alpha is 255 throughout, as the
    // 24-bit picture has none.
    const std::vector<uint8_t> expected = {0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 0, 255};
    EXPECT_EQ(texture->rgba, expected);
    EXPECT_EQ(scene.CreateTexture(platform::Dib()), 0u);
}

TEST(SceneGraph, ProjectionKeepsAUsableFrustum) {
    Scene scene;
    // None of these values is usable as given, so the checks below hold only if the camera
    // corrects them.
    scene.ProjectionMode(0, -5, -10);
    EXPECT_GT(scene.GetCamera().viewAngle, 0);
    EXPECT_GT(scene.GetCamera().nearPlane, 0);
    EXPECT_GT(scene.GetCamera().farPlane, scene.GetCamera().nearPlane);
}

TEST(SceneGraph, DumpListsKindTagTransformAndVertexCount) {
    Scene scene;
    scene.Translate(0, 3, 0, 0);
    scene.Box(0, {0, 0, 0}, {1, 1, 1}, kFlagOutside, -4);
    // The matrix prints column by column, which puts the x shift of 3 in thirteenth place. The
    // translate line already includes its own shift, and the box inherits it.
    EXPECT_EQ(scene.DumpNodes(), "translate tag=0 m=1,0,0,0,0,1,0,0,0,0,1,0,3,0,0,1 v=0\n"
                                 "box tag=-4 m=1,0,0,0,0,1,0,0,0,0,1,0,3,0,0,1 v=36\n");
}

// ---- terrain node ----
TEST(SceneGraph, MeshNodeGivesItsOwnTrianglesAndIsReplacedInPlace) {
    Scene scene;
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh->normals.assign(3, Vec3{0, 1, 0});
    // Texture coordinates are a flat list, two numbers per vertex, unlike the positions and
    // normals.
    mesh->texCoords = {0, 0, 1, 0, 0, 1};
    const NodeHandle node = scene.MeshNode(0, mesh, 5, kFlagTwoSided, 9);
    ASSERT_NE(node, 0u);
    const Mesh drawn = Tessellate(*scene.Find(node));
    ASSERT_EQ(drawn.Vertices(), 3u);
    EXPECT_EQ(drawn.positions[1].x, 1);
    EXPECT_EQ(drawn.texCoords, mesh->texCoords);
    EXPECT_EQ(scene.Find(node)->texture, 5u);
    EXPECT_EQ(scene.Find(node)->flags, kFlagTwoSided);
    EXPECT_NE(scene.DumpNodes().find("mesh tag=9"), std::string::npos);
    // A new mesh in place keeps the handle and the tag; no mesh draws nothing.
    EXPECT_EQ(scene.MeshNode(node, nullptr), node);
    EXPECT_EQ(Tessellate(*scene.Find(node)).Vertices(), 0u);
    // The call in place passed no tag, and the 9 given at creation stays.
    EXPECT_EQ(scene.Find(node)->tag, 9);
}

// ---- placed objects ----
TEST(SceneGraph, MoveToEndTakesANodeWithItsContentsBehindTheRest) {
    Scene scene;
    const NodeHandle group = scene.Group(0, 7);
    const NodeHandle inside = scene.Box(0, {0, 0, 0}, {1, 1, 1}, kFlagOutside);
    scene.GroupEnd();
    const NodeHandle after = scene.Translate(0, 1, 0, 0);
    // Taken before the move, since only a change in value matters and not its size.
    const uint64_t revision = scene.Revision();
    EXPECT_TRUE(scene.MoveToEnd(group, kRootGroup));
    EXPECT_NE(scene.Revision(), revision) << "a drawer must lay the scene out anew";
    EXPECT_EQ(scene.Find(kRootGroup)->children, (std::vector<NodeHandle>{after, group}));
    EXPECT_EQ(scene.Find(group)->children, std::vector<NodeHandle>{inside});
    // Nodes built later still go to the end, after the moved one.
    const NodeHandle later = scene.Scale(0, 1, 1, 1);
    EXPECT_EQ(scene.Find(kRootGroup)->children.back(), later);
    // A group cannot go inside itself, nor anything into a node that is no group.
    EXPECT_FALSE(scene.MoveToEnd(group, group));
    EXPECT_FALSE(scene.MoveToEnd(after, later));
    // The root cannot be moved, even into a valid group.
    EXPECT_FALSE(scene.MoveToEnd(kRootGroup, group));
    EXPECT_FALSE(scene.MoveToEnd(999, kRootGroup));
    EXPECT_TRUE(scene.MoveToEnd(after, group));
    EXPECT_EQ(scene.Find(after)->parent, group);
}

// A group changed in place stays hidden and keeps its culling circle and size.
TEST(SceneGraph, AChangeInPlaceKeepsHidingAndCulling) {
    Scene scene;
    const NodeHandle group = scene.Group(0, 3);
    scene.GroupEnd();
    // Hiding, culling circle and detail size are set by calls of their own and are not arguments
    // of Group, so changing the group in place must not reset them to defaults.
    scene.ShowNode(group, false);
    scene.CullCircle(group, 1, 2, 3);
    scene.DetailSize(group, 4);
    ASSERT_EQ(scene.Group(group, 5), group);
    // Group on an existing handle is paired with GroupEnd just as for a new one.
    scene.GroupEnd();
    const Node& n = *scene.Find(group);
    EXPECT_EQ(n.tag, 5);
    EXPECT_TRUE(n.hidden);
    EXPECT_EQ(n.cullRadius, 3);
    EXPECT_EQ(n.cullX, 1);
    EXPECT_EQ(n.detailSize, 4);
}

} // namespace
} // namespace platform::scene
