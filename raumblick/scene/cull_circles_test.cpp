/*
 * Tests the culling circles in two ways: on small exports built byte by byte, and on scene nodes
 * made directly. The record helpers return bytes that a Case sorts into line records and placed
 * objects; CaseRead writes the model and picture files those records name, assembles the export
 * and reads it in its constructor. The tests then walk the loaded scene, where each visited node
 * comes with its transform and the circle in force, and compare these with what the records ask
 * for. Plan lengths are hundredths of a scene unit, and plan y becomes minus z.
 */
#include "platform/base/archive.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "platform/image/picture_kit.h"
#include "raumblick/scene/cull_circles.h"
#include "raumblick/scene/placed_objects.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/tr3_test_support.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace raumblick {
namespace {

using platform::scene::Node;
using platform::scene::NodeKind;
using platform::scene::Vec3;
using platform::scene::VisitedNode;

// ---- records as the planner writes them ----

struct Writer {
    platform::ArchiveWriter w;
    Writer& Byte(uint8_t v) { return w.WriteByte(v), *this; }
    Writer& Word(uint16_t v) { return w.WriteWord(v), *this; }
    Writer& Int(int32_t v) { return w.WriteInt(v), *this; }
    Writer& Floats(std::initializer_list<float> vs) {
        for (float v : vs)
            w.WriteFloat(v);
        return *this;
    }
    Writer& Text(const std::string& s) { return w.WriteString(s), *this; }
    std::vector<uint8_t> Bytes() const { return {w.Bytes().begin(), w.Bytes().end()}; }
};

std::vector<uint8_t> Symbol(uint16_t code, float x, float y) {
    return Writer().Byte(0xFA).Word(code).Floats({x, y, 0, FLT_MAX}).Bytes();
}

// The circle depends on two of these values: reach sets its least radius, and inRides, when 0,
// makes it negative.
std::vector<uint8_t> ModelFile(float x, float y, float reach = 0, uint8_t inRides = 1,
                               const std::string& file = "haus.fwk") {
    return Writer()
        .Byte(0xFB)
        .Word(5000)
        .Byte(1)
        .Text(file)
        .Floats({reach})
        .Byte(0)
        .Byte(inRides)
        .Floats({x, y, 0})
        .Int(10500)
        .Floats({FLT_MAX, 0})
        .Bytes();
}

// Both ends get the same kind, and mast, wire and ground point coincide. The height offset of 0 is
// added to the ground height, as only values above 1000 are taken as absolute. Kind 2 makes
// ReadCatenaryWire draw a mast at each end; kind 0 gives the wires alone.
std::vector<uint8_t> Wire(float x1, float y1, float x2, float y2, uint8_t kind) {
    Writer w;
    w.Byte(0xF9);
    for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}})
        w.Floats({x, y}).Byte(kind).Floats({x, y, 0, x, y, FLT_MAX}).Int(0);
    return w.Bytes();
}

std::vector<uint8_t> BuildingBlock(float x, float y) {
    return Writer()
        .Byte(0x05)
        .Byte(0)
        .Floats({x, y, 0.5f})
        .Int(0x204080)
        .Int(60)
        .Int(40)
        .Int(30)
        .Int(0)
        .Bytes();
}

std::vector<uint8_t> BufferStop(float x, float y) {
    return Writer().Byte(0x08).Floats({x, y, 0}).Bytes();
}

// A flat backdrop on the line of the segment before it.
std::vector<uint8_t> Backdrop() {
    return Writer()
        .Byte(0x0C)
        .Int(0)
        .Int(100)
        .Int(0)
        .Int(0)
        .Int(400)
        .Int(160)
        .Text("berg.bmp")
        .Byte(0)
        .Int(0)
        .Int(0)
        .Bytes();
}

std::vector<uint8_t> Element(int base, uint16_t width, uint8_t kind) {
    return Writer().Byte(0x00).Int(base).Int(0).Int(0).Word(width).Byte(kind).Byte(0).Bytes();
}

// A track of standard gauge (width code 0) from (x1, y1) to (x2, y2).
std::vector<uint8_t> Track(float x1, float y1, float x2, float y2) {
    // The element record comes before the segment that is built with it. Angle in degrees and
    // length are worked out from the end points so that the record agrees with itself: (100, 100)
    // to (400, 300) gives about 33.69 and 360.56.
    Writer w;
    const std::vector<uint8_t> element = Element(0, 0, 1);
    w.w.WriteBytes(element.data(), element.size());
    w.Byte(0x07).Floats({16.5f / 28, 0});
    w.Byte(0x0B).Floats(
        {x1, y1, x2, y2, std::atan2(y2 - y1, x2 - x1) * 57.29578f, std::hypot(x2 - x1, y2 - y1), 0});
    return w.Bytes();
}

std::vector<uint8_t> Joint(float x, float y) {
    return Writer().Byte(0x0F).Floats({x, y, 0.5f, FLT_MAX}).Bytes();
}

// The point count is a single byte, so at most 255 points fit. A closed outline repeats its first
// point at the end: the area case passes five points for four corners.
std::vector<uint8_t> Polyline(int32_t code, std::initializer_list<std::pair<float, float>> points) {
    Writer w;
    w.Byte(0x02).Int(code).Byte(static_cast<uint8_t>(points.size()));
    for (const auto& [x, y] : points)
        w.Floats({x, y});
    return w.Bytes();
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// ---- the fixture ----

struct Case {
    // The table below fills cases by position, so a new field belongs at the end with a default,
    // as details and darkWires have; elsewhere it would shift the values after it.
    const char* name;
    int landscapeMode;
    bool straight;                                // the straight (0, 0)-(180, 0) first
    std::vector<uint8_t> lines;                   // records of the first section, after the straight
    std::vector<uint8_t> placed;                  // records after the build pass
    std::set<NodeKind> kinds;                     // the shapes the object draws
    std::vector<std::pair<float, float>> centres; // where its parts stand (plan); empty: anywhere
    bool details = false;                         // some of them carry a detail size
    bool darkWires = false;
};

struct CaseRead {
    // Members are built in this order and destroyed in reverse, so the folder and the textures
    // exist before the document that is read with them, and outlive it.
    platform::TestFolder folder;
    platform::MessageRecorder messages;
    SceneTextures textures;
    CRaumblickDoc doc;
    bool ok = false;
    explicit CaseRead(const Case& c) {
        // haus.fwk is a single box; zug.fwk has a box of its own and attaches haus.fwk, which
        // gives the reach test a model in two parts.
        std::ofstream(folder.Path() / "haus.fwk") << "FAKTOR 1,1\nCOLOR 1,0,0\nBOX 0,0,0,10,20,30\n";
        std::ofstream(folder.Path() / "zug.fwk")
            << "FAKTOR 1,1\nBOX 0,0,0,10,10,10\nPLUSFWK 100,0,0,haus.fwk\n";
        platform::Dib picture(64, 16, 24);
        std::filesystem::create_directories(folder.Path() / "kulissen");
        EXPECT_EQ(platform::PictureWriteBmp(folder.Path() / "kulissen" / "berg.bmp", picture), "");
        test::Tr3TestHeader h;
        h.landscapeMode = c.landscapeMode;
        h.minX = 0, h.maxX = 1000, h.minY = 0, h.maxY = 500;
        h.floorOption = 1;
        h.planPath = (folder.Path() / "plan.tra").string();
        std::vector<uint8_t> first = c.straight ? test::StraightRecords() : std::vector<uint8_t>{};
        first.insert(first.end(), c.lines.begin(), c.lines.end());
        std::vector<uint8_t> bytes = test::MakeTr3Sections(h, {first, {}, {}, c.placed});
        // The byte is patched in the finished export, where 0 selects plain lines. Its offset
        // includes the length of planPath, which depends on the temporary folder, so it cannot be
        // one constant.
        if (c.darkWires) {
            // The wire option byte follows ribs-shown, option 3 and open-view in the header.
            bytes[1 + 8 + kTr3PreviewBytes + 1 + h.planPath.size() + 7 + 4 + 4 + 4 + 4 + 1 + 1 + 4 + 4 + 12 +
                  3] = 0;
        }
        LoadOptions options;
        options.textures = &textures; // none of them found: sleepers, but no pictures
        options.dataFolder = BRAMBEL_DATA_DIR;
        options.programFolder = folder.Path().string();
        ok = doc.ReadExport(bytes, "t.tr3", options);
    }
    // Terrain and floor, seen from everywhere.
    bool Landscape(const VisitedNode& v) const {
        return v.node->kind == NodeKind::Mesh || v.node->handle == doc.m_floorPlate;
    }
};

bool IsShape(NodeKind kind) {
    return kind == NodeKind::Box || kind == NodeKind::Cylinder || kind == NodeKind::FaceSet ||
           kind == NodeKind::Tetragon || kind == NodeKind::Sphere || kind == NodeKind::Line ||
           kind == NodeKind::Primitive || kind == NodeKind::Mesh;
}

TEST(CullCircles, EachObjectAndBodyHasACircleAroundWhereItStandsTheLandscapeNone) {
    const std::vector<TreeSpot> tree = TreeSpots(940, 20, 100, 0, 1);
    // Exactly one spot is required because the tree case reads tree[0] and expects a single
    // centre.
    ASSERT_EQ(tree.size(), 1u);
    const std::vector<Case> cases = {
        {"built-in model", 2, false, {}, Symbol(911, 600, 300), {NodeKind::FaceSet}, {{600, 300}}},
        {"model file twice",
         2,
         false,
         {},
         Join({ModelFile(100, 50), ModelFile(300, 50)}),
         {NodeKind::FaceSet, NodeKind::Box},
         {{100, 50}, {300, 50}}},
        {"building block", 2, false, {}, BuildingBlock(500, 200), {NodeKind::Box}, {{500, 200}}},
        {"buffer stop", 2, false, {}, BufferStop(700, 100), {NodeKind::FaceSet}, {{700, 100}}},
        {"tree", 0, true, {}, Symbol(940, 20, 100), {NodeKind::Cylinder}, {{tree[0].x, tree[0].y}}},
        {"masts",
         2,
         false,
         {},
         Wire(100, 100, 400, 100, 2),
         {NodeKind::FaceSet, NodeKind::Box, NodeKind::Cylinder, NodeKind::Sphere, NodeKind::Tetragon},
         {{100, 100}, {400, 100}}},
        {"wire ribbons", 2, false, {}, Wire(100, 100, 400, 100, 0), {NodeKind::Primitive}, {}},
        {"plain wires", 2, false, {}, Wire(100, 100, 400, 100, 0), {NodeKind::Line}, {}, false, true},
        {"backdrop", 2, true, {}, Backdrop(), {NodeKind::Tetragon}, {}},
        {"track body", 2, false, Track(100, 100, 400, 300), {}, {NodeKind::FaceSet}, {}, true},
        {"road body", 2, true, {}, {}, {NodeKind::FaceSet}, {}},
        {"simple line", 4, true, {}, {}, {NodeKind::Tetragon}, {}},
        {"joint bar",
         4,
         false,
         Join({Track(100, 100, 400, 100), Joint(400, 100)}),
         {},
         {NodeKind::Box},
         {{400, 100}}},
        {"area",
         2,
         false,
         Join({Element(10, 0, 1), Polyline(0xFF, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}})}),
         {},
         {NodeKind::FaceSet},
         {}},
        {"wall with railing",
         2,
         false,
         Join({Element(30, 0, 1), Polyline(-119, {{0, 0}, {200, 0}, {0, 0}})}),
         {},
         {NodeKind::FaceSet, NodeKind::Cylinder},
         {},
         true},
    };
    // Gathered over all cases, these two show at the end that the check for no circle really met
    // both the floor plate and a terrain mesh.
    bool floorSeen = false, terrainSeen = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRead r(c);
        ASSERT_TRUE(r.ok);
        std::size_t parts = 0, details = 0;
        std::set<std::pair<long, long>> centres;
        for (const VisitedNode& v : r.doc.m_scene.Walk()) {
            if (!IsShape(v.node->kind))
                continue;
            if (r.Landscape(v)) {
                // No circle: the landscape is drawn whatever the view.
                EXPECT_EQ(v.cull.group, nullptr);
                floorSeen = floorSeen || v.node->handle == r.doc.m_floorPlate;
                terrainSeen = terrainSeen || v.node->kind == NodeKind::Mesh;
                continue;
            }
            // Other kinds, such as shapes of a straight that is only there to carry the object,
            // would spoil the counts and centres of the case.
            if (!c.kinds.contains(v.node->kind))
                continue;
            ++parts;
            ASSERT_NE(v.cull.group, nullptr) << platform::scene::KindName(v.node->kind);
            // Every point drawn lies within the circle.
            for (const Vec3& p : platform::scene::Tessellate(*v.node).positions) {
                const Vec3 q = platform::scene::TransformPoint(v.transform, p);
                // The factor and the small addend allow for rounding: a radius of 5 accepts points
                // up to 5.0006 away.
                EXPECT_LE(std::hypot(q.x - v.cull.x, q.z - v.cull.z), v.cull.radius * 1.0001f + 1e-4f);
            }
            // In world units: hundredths of the plan, z minus plan y.
            centres.insert({std::lround(v.cull.x * 100), std::lround(-v.cull.z * 100)});
            // A detail size of FLT_MAX means the part has none, so this adds 1 only for parts that
            // carry one.
            details += v.cull.detailSize != FLT_MAX;
        }
        EXPECT_GT(parts, 0u);
        if (!c.centres.empty()) {
            // Comparing sets lets the many parts of one object count once, while a part circled
            // around any other point fails the case. The built-in model at (600, 300) has its
            // centre at x 6 and z -3 in the scene, which was turned back into 600 and 300 above.
            std::set<std::pair<long, long>> expected;
            for (auto [x, y] : c.centres)
                expected.insert({std::lround(x), std::lround(y)});
            EXPECT_EQ(centres, expected);
        }
        EXPECT_EQ(details > 0, c.details);
        EXPECT_LT(details, parts); // the details are some parts, not all
    }
    EXPECT_TRUE(floorSeen);
    EXPECT_TRUE(terrainSeen);
}

TEST(CullCircles, AModelFileReachesAsFarAsItsRecordSaysSignedByItsPartInRides) {
    struct Reach {
        const char* file;
        float reach;
        uint8_t inRides;
        float radius; // expected, in scene units; 0: the model's own reach, below 1
        std::size_t circles;
    };
    // The box reaches about 0.3 from its corner; the record may say more.
    const Reach cases[] = {
        {"haus.fwk", 0, 1, 0, 1},
        {"haus.fwk", 500, 1, 5, 1},
        {"haus.fwk", 500, 0, -5, 1}, // its layer takes no part in rides
        {"zug.fwk", 0, 0, 0, 2},     // the model it attaches neither
    };
    for (const Reach& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.reach) + " " + std::to_string(c.inRides));
        // Kinds and centres stay empty because this test makes its own checks. A reach of 500 in
        // the record is expected as a radius of 5.
        CaseRead r(Case{"reach", 2, false, {}, ModelFile(100, 50, c.reach, c.inRides, c.file), {}, {}});
        ASSERT_TRUE(r.ok);
        std::set<const Node*> circles;
        for (const VisitedNode& v : r.doc.m_scene.Walk()) {
            if (!v.cull.group || !IsShape(v.node->kind))
                continue;
            // The address of a group identifies its circle, so several shapes in one group count
            // once. zug.fwk is expected to give two circles, its own and that of the attached
            // haus.fwk.
            circles.insert(v.cull.group);
            EXPECT_EQ(v.cull.radius < 0, c.inRides == 0);
            if (c.radius != 0)
                EXPECT_FLOAT_EQ(v.cull.radius, c.radius);
            else
                EXPECT_LT(std::fabs(v.cull.radius), 1.0f);
            // Rejects a circle that has shrunk to almost nothing, which the upper bound alone
            // would accept.
            EXPECT_GT(std::fabs(v.cull.radius), 0.1f);
        }
        EXPECT_EQ(circles.size(), c.circles);
    }
}

TEST(CullCircles, MeasuringFollowsTransformsAndUsesAndGivesUpOnUserNodes) {
    CRaumblickDoc doc;
    platform::scene::Scene& scene = doc.m_scene;
    const auto model = scene.Group(0);
    scene.Box(0, {-1, 0, -1}, {1, 1, 1}, 0);
    scene.GroupEnd();
    // Placed again 10 along x, turned a quarter about y and doubled.
    CullGroup placed(doc);
    scene.PushMatrix();
    scene.Translate(0, 10, 0, 0);
    scene.Rotate(0, 90, 0, 1, 0);
    scene.Scale(0, 2, 2, 2);
    const auto use = scene.Use(0, model);
    scene.PopMatrix();
    scene.Line(0, {0, 0, 0}, {0, 0, 0}); // after the pop: at the origin
    placed.Close();
    // Turned and doubled, the model covers x 8 to 12 and z -2 to 2; the line at the origin
    // stretches x down to 0.
    const ContentBox box = MeasureNode(scene, placed.Handle(), doc.m_cullBoxes);
    EXPECT_NEAR(box.low.x, 0, 1e-4f);
    EXPECT_NEAR(box.high.x, 12, 1e-4f);
    EXPECT_NEAR(box.low.z, -2, 1e-4f);
    EXPECT_NEAR(box.high.z, 2, 1e-4f);
    // Only groups reached through a use enter the cache; the placed group itself is measured
    // directly and is not stored.
    EXPECT_TRUE(doc.m_cullBoxes.contains(model)); // measured once, for every use
    const Node* group = scene.Find(placed.Handle());
    // Close put the centre in the middle of the box, at (0 + 12) / 2 = 6 in x and 0 in z, from
    // where the corners lie 6 and 2 away.
    EXPECT_FLOAT_EQ(group->cullX, 6);
    EXPECT_FLOAT_EQ(group->cullRadius, std::hypot(6.0f, 2.0f));
    // A use in its own coordinates; a user node's extent is not known.
    EXPECT_FLOAT_EQ(CircleAround(doc, use, 0, 0), std::hypot(1.0f, 1.0f));
    CullGroup user(doc);
    scene.AddUserNode(0, [] {});
    // Close has already met the user node and set nothing. Asking again gives 0 as well, since
    // SetCircle returns for an unbounded box before it touches the node.
    EXPECT_EQ(CircleOverContents(doc, user.Close()), 0);
    EXPECT_EQ(scene.Find(user.Handle())->cullRadius, 0);
    // A shape is no group: it takes no circle.
    EXPECT_EQ(CircleAround(doc, scene.Line(0, {0, 0, 0}, {1, 0, 0}), 0, 0), 0);
}

} // namespace
} // namespace raumblick
