/*
 * Checks what an export's records build in the document and its scene: wires, trees, start points,
 * bridges, ribs and backdrops. Small writers produce the bytes of one record with its kind byte
 * first, Join puts records in order, and Read wraps them in an export, loads it and finds the
 * resulting nodes by kind or tag. Other tests skip the export and call layout or picture functions
 * directly. The order of records counts: the track goes into an earlier section than the symbols
 * and bridges that look for it, and a flat backdrop stands on the line before it.
 */
#include "platform/base/archive.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "platform/image/picture_kit.h"
#include "raumblick/scene/backdrops.h"
#include "raumblick/scene/catenary.h"
#include "raumblick/scene/placed_objects.h"
#include "raumblick/scene/tr3_test_support.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>

namespace raumblick {
namespace {

using platform::scene::NodeKind;
using platform::scene::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

// A plan box from (0, 0), so record coordinates are the relative ones.
test::Tr3TestHeader Header(int landscapeMode = 2) {
    test::Tr3TestHeader h;
    h.landscapeMode = landscapeMode;
    h.minX = 0, h.maxX = 1000, h.minY = 0, h.maxY = 500;
    return h;
}

std::vector<uint8_t> Bytes(const platform::ArchiveWriter& w) {
    return {w.Bytes().begin(), w.Bytes().end()};
}

// The fields follow the order in which ReadPlacedSymbol takes them: a word for the code, then four
// floats. The default hint of FLT_MAX makes the segment search consider everything but roads.
std::vector<uint8_t> Symbol(uint16_t code, float x, float y, float angle = 0, float hint = FLT_MAX) {
    platform::ArchiveWriter w;
    w.WriteByte(0xFA);
    w.WriteWord(code);
    for (float v : {x, y, angle, hint})
        w.WriteFloat(v);
    return Bytes(w);
}

struct EndRecord {
    float mastX, mastY;
    uint8_t kind;
    int32_t offset = 0;
};
// A wire between two masts on ground at their feet; wire points at the masts.
std::vector<uint8_t> Wire(const EndRecord& a, const EndRecord& b) {
    platform::ArchiveWriter w;
    w.WriteByte(0xF9);
    for (const EndRecord& e : {a, b}) {
        w.WriteFloat(e.mastX);
        w.WriteFloat(e.mastY);
        w.WriteByte(e.kind);
        // Both points repeat the mast's own coordinates, so the wire spans exactly the distance
        // between the masts.
        for (float v : {e.mastX, e.mastY, 0.0f, e.mastX, e.mastY, FLT_MAX})
            w.WriteFloat(v);
        w.WriteInt(e.offset);
    }
    return Bytes(w);
}

// The length field is worked out from the two ends, so it agrees with them: (0, 100) to (400, 100)
// gives 400. Equal ends give a segment of length 0, which one of the backdrop cases relies on.
std::vector<uint8_t> Segment(float x1, float y1, float x2, float y2) {
    platform::ArchiveWriter w;
    w.WriteByte(0x0B);
    for (float v : {x1, y1, x2, y2, 0.0f, std::hypot(x2 - x1, y2 - y1), 0.0f})
        w.WriteFloat(v);
    return Bytes(w);
}

// The defaults describe a flat, untilted backdrop that shows the whole picture, 400 long and 100
// high. A test changes just the fields it is about; the centre, radius and angles count when
// curved is set, lower and tilt when it is not.
struct BackdropFields {
    int32_t base = 0, height = 100, start = 0, crop = 0, pictureLength = 400, length = 400;
    std::string name = "berg.bmp";
    bool curved = false;
    float centreX = 500, centreY = 250, radius = 200, startAngle = 0, arc = 90;
    int32_t lower = 0, tilt = 0;
};
std::vector<uint8_t> Backdrop(const BackdropFields& f) {
    platform::ArchiveWriter w;
    w.WriteByte(0x0C);
    for (int32_t v : {f.base, f.height, f.start, f.crop, f.pictureLength, f.length})
        w.WriteInt(v);
    w.WriteString(f.name);
    w.WriteByte(f.curved ? 1 : 0);
    // The tail depends on the byte just written: five floats for a curved backdrop, two integers
    // for a flat one. Writing the wrong tail would shift whatever record comes next.
    if (f.curved) {
        for (float v : {f.centreX, f.centreY, f.radius, f.startAngle, f.arc})
            w.WriteFloat(v);
    } else {
        w.WriteInt(f.lower);
        w.WriteInt(f.tilt);
    }
    return Bytes(w);
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Reads an export whose straight (0, 0)-(180, 0) at height 0 comes first and the given
// records after the build pass; landscape mode 0 fills the ground around the straight.
struct Read {
    // Members are built in this order, so the recorder exists before the document loads anything
    // and is destroyed after it.
    platform::MessageRecorder messages;
    CRaumblickDoc doc;
    LoadOptions options;
    bool ok = false;
    explicit Read(const std::vector<uint8_t>& records, int landscapeMode = 0,
                  std::function<void(LoadOptions&)> setUp = {}, bool straight = true) {
        // Runs before the export is read, because the load takes its seed, textures and folders
        // from the options.
        if (setUp)
            setUp(options);
        test::Tr3TestHeader h = Header(landscapeMode);
        // Without the straight the first section is empty, for tests that count nodes its track
        // would add to.
        const std::vector<uint8_t> first = straight ? test::StraightRecords() : std::vector<uint8_t>{};
        // The result is kept rather than asserted, so each test can decide whether to stop on a
        // failed load.
        ok = doc.ReadExport(test::MakeTr3Sections(h, {first, {}, {}, records}), "t.tr3", options);
    }
    // Gives the nodes in the order of the scene walk, which tests rely on when they pick one by
    // index. The pointers lead into this object's document and must not outlive it.
    std::vector<const platform::scene::Node*> Nodes(NodeKind kind) const {
        std::vector<const platform::scene::Node*> out;
        for (const auto& v : doc.m_scene.Walk())
            if (v.node->kind == kind)
                out.push_back(v.node);
        return out;
    }
    // Start points and ribs are tagged with the complement of their index: ~0 is -1 and ~49 is
    // -50.
    std::vector<const platform::scene::Node*> Tagged(int32_t tag) const {
        std::vector<const platform::scene::Node*> out;
        for (const auto& v : doc.m_scene.Walk())
            if (v.node->tag == tag)
                out.push_back(v.node);
        return out;
    }
};

// ---- catenary ----

CRaumblickDoc SizedDoc(float size) {
    CRaumblickDoc doc;
    doc.m_fGroesse = size;
    // Heights in sizes, scaled by the loop below. The mast tests expect the first, 75, for an
    // ordinary contact wire, 93 or 85 for the carrier's end, and 70.85 and 60 for the contact wire
    // of mast kinds 20 to 22.
    const float heights[6] = {75, 93, 81, 85, 70.85f, 60};
    for (int i = 0; i < 6; ++i)
        doc.m_catenary[i] = size * heights[i];
    return doc;
}

TEST(Catenary, DroppersFollowTheSpanLength) {
    struct Case {
        float span; // in sizes
        int steps, droppers;
    } cases[] = {
        {100, 4, 2},      // 4 x floor(100 / 20 / 4 + 0.5)
        {0, 2, 1},        // no span at all: two steps
        {30, 2, 1},       // rounds down to 0 groups of four
        {200, 12, 6},     // 4 x floor(2.5 + 0.5)
        {400, 12, 6},     // beyond 300 sizes droppers stand 30 apart: 4 x floor(3.33 + 0.5)
        {1e7f, 400, 200}, // no span is that long: the steps stop at 400
    };
    // The spans are scaled along with the size, so the counts must be the same at both sizes. A
    // layout that measured in plan units would fail at 0.5.
    for (float size : {1.0f, 0.5f}) {
        const CRaumblickDoc doc = SizedDoc(size);
        for (const Case& c : cases) {
            WireEnd ends[2];
            ends[1].mastX = ends[1].wireX = c.span * size;
            const CatenarySpan span = LayOutCatenary(doc, ends, {0, 0});
            EXPECT_EQ(span.steps, c.steps) << c.span;
            EXPECT_EQ(span.droppers.size(), static_cast<std::size_t>(c.droppers)) << c.span;
            // The droppers cut the carrier into pieces, and n cuts leave n + 1 of them.
            EXPECT_EQ(span.carrier.size(), static_cast<std::size_t>(c.droppers + 1)) << c.span;
        }
    }
}

TEST(Catenary, MastKindsSetTheWireHeights) {
    const CRaumblickDoc doc = SizedDoc(1);
    // Heights are checked at the first end, the one with kind1. Kind 4 there brings the carrier
    // down to the contact height of 75, and two ends of kind 4 have no carrier at all. The rows
    // that start with kinds 19 to 22 have none either, and 21 at both ends gives two contact
    // wires. Where carrier is false, carrierStart is not looked at.
    struct Case {
        uint8_t kind1, kind2;
        float contact1, carrierStart; // above the base 10
        bool carrier;
        std::size_t contacts;
    } cases[] = {
        {0, 0, 75, 85, true, 1},
        {1, 1, 75, 93, true, 1},
        {2, 5, 75, 93, true, 1},
        {4, 0, 75, 75, true, 1},
        {4, 4, 75, 0, false, 1},
        {19, 0, 0, 0, false, 1},
        {20, 0, 70.85f, 0, false, 1},
        {22, 1, 60, 0, false, 1},
        {21, 21, 70.85f, 0, false, 2},
        // A kind without a carrier height of its own hangs it as kind 0 does.
        {3, 0, 75, 85, true, 1},
        {17, 1, 75, 85, true, 1},
    };
    for (const Case& c : cases) {
        WireEnd ends[2];
        ends[0].kind = c.kind1;
        ends[1].kind = c.kind2;
        ends[1].mastX = ends[1].wireX = 100;
        // A ground height of 10 at both ends shows that the heights are added to the ground and
        // not taken as absolute.
        const CatenarySpan span = LayOutCatenary(doc, ends, {10, 10});
        ASSERT_FALSE(span.contact.empty());
        EXPECT_FLOAT_EQ(span.contact[0].a.y, 10 + c.contact1) << int(c.kind1) << "/" << int(c.kind2);
        EXPECT_EQ(!span.carrier.empty(), c.carrier) << int(c.kind1) << "/" << int(c.kind2);
        // Droppers hang from the carrier, so a span without one must not have them.
        EXPECT_EQ(span.droppers.empty(), !c.carrier);
        if (c.carrier) {
            EXPECT_FLOAT_EQ(span.carrier[0].a.y, 10 + c.carrierStart) << int(c.kind1);
        }
        EXPECT_EQ(span.contact.size(), c.contacts);
    }
}

TEST(Catenary, TheCarrierSagsToTheMiddleAndTheDroppersHangFromIt) {
    const CRaumblickDoc doc = SizedDoc(1);
    WireEnd ends[2];
    ends[1].mastX = ends[1].wireX = 100;
    const CatenarySpan span = LayOutCatenary(doc, ends, {0, 0});
    ASSERT_EQ(span.droppers.size(), 2u);
    // Mid height for a short span: contact - H0 + H3 = 85, the ends at 85 too.
    for (const WirePiece& d : span.droppers) {
        // The lower end of a dropper is a, on the contact wire, and the upper end is b, on the
        // carrier.
        EXPECT_FLOAT_EQ(d.a.y, 75);
        EXPECT_FLOAT_EQ(d.b.y, 85);
        EXPECT_FLOAT_EQ(d.a.x, d.b.x);
    }
    // The span of 100 has 4 steps of 25, and the droppers stand at the odd ones: 25 and 75.
    EXPECT_FLOAT_EQ(span.droppers[0].a.x, 25);
    EXPECT_FLOAT_EQ(span.droppers[1].a.x, 75);
    // The carrier runs from end to end through the dropper tops.
    EXPECT_FLOAT_EQ(span.carrier.front().a.x, 0);
    EXPECT_FLOAT_EQ(span.carrier.back().b.x, 100);
    // Each piece has to start where the one before it ended, or the carrier would show a gap.
    // Adding 1 to i, rather than taking 1 from the size, keeps the unsigned bound right for an
    // empty list too.
    for (std::size_t i = 0; i + 1 < span.carrier.size(); ++i)
        EXPECT_FLOAT_EQ(span.carrier[i].b.x, span.carrier[i + 1].a.x);
}

TEST(WireQuads, DrawnInBatchesOfAHundredAsProperRibbons) {
    CRaumblickDoc doc;
    // The corners run lower left, lower right, upper left, upper right, so row by row and not
    // round the outline. Splitting them into triangles as if they went round would fold the
    // ribbon, which the area check below would show.
    const std::array<Vec3, 4> quad = {Vec3{0, 0, 0}, Vec3{10, 0, 0}, Vec3{0, 1, 0}, Vec3{10, 1, 0}};
    auto primitives = [&] {
        std::vector<const platform::scene::Node*> out;
        for (const auto& v : doc.m_scene.Walk())
            if (v.node->kind == NodeKind::Primitive)
                out.push_back(v.node);
        return out;
    };
    AddViereck(doc, nullptr); // nothing waits: nothing is drawn
    EXPECT_TRUE(primitives().empty());
    for (int i = 0; i < 150; ++i)
        AddViereck(doc, &quad);
    // A quad is six points, so the first hundred make a primitive of 600 as soon as the batch is
    // full. The other 50 wait until the null call draws them as 300 points.
    ASSERT_EQ(primitives().size(), 1u);
    EXPECT_EQ(primitives()[0]->points.size(), 600u);
    AddViereck(doc, nullptr);
    ASSERT_EQ(primitives().size(), 2u);
    EXPECT_EQ(primitives()[1]->points.size(), 300u);
    // Each quad covers its ribbon once: two triangles of half its area, facing one way.
    const auto mesh = platform::scene::Tessellate(*primitives()[1]);
    ASSERT_GE(mesh.positions.size(), 6u);
    float area = 0;
    for (int t = 0; t < 2; ++t) {
        const Vec3 a = mesh.positions[3 * t], b = mesh.positions[3 * t + 1], c = mesh.positions[3 * t + 2];
        // Twice the signed area of the triangle in the x-y plane, positive when its corners run
        // anticlockwise seen from +z. Each half of the 10 by 1 ribbon gives 10 here and adds 5 to
        // the area.
        const float z = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(z, 0) << t;
        area += z / 2;
    }
    EXPECT_FLOAT_EQ(area, 10);
}

TEST(CatenaryRecord, ASpanOfAHundredSizesShowsTwoDroppers) {
    Read r(Wire({100, 100, 0}, {200, 100, 0}));
    ASSERT_TRUE(r.ok);
    // Ribbons: 2 droppers x 2, 3 carrier pieces x 2 and the contact wire x 2 quads, one batch.
    const auto batches = r.Nodes(NodeKind::Primitive);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0]->points.size(), 12u * 6);
    // Upright ribbons of droppers are 0.6 wide across x: count their distinct x positions.
    int droppers = 0;
    for (std::size_t q = 0; q < batches[0]->points.size(); q += 6) {
        const Vec3 a = batches[0]->points[q], b = batches[0]->points[q + 1];
        // The first two points of a quad form an upright edge when they share x and z but differ
        // in y. Carrier and contact ribbons start with an edge along the wire, so they are not
        // counted.
        if (std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f && a.y != b.y)
            ++droppers;
    }
    EXPECT_EQ(droppers, 2 * 2); // each dropper is a cross of two ribbons
}

TEST(CatenaryRecord, DarkWiresArePlainLines) {
    platform::MessageRecorder messages;
    test::Tr3TestHeader h = Header(0);
    std::vector<uint8_t> bytes =
        test::MakeTr3Sections(h, {test::StraightRecords(), {}, {}, Wire({100, 100, 0}, {200, 100, 0})});
    CRaumblickDoc probe;
    // A read of the unchanged bytes first shows that the wires are not dark by default, so the
    // changed byte must be what makes the difference.
    ASSERT_TRUE(probe.ReadExport(bytes, "t.tr3"));
    ASSERT_FALSE(probe.m_darkWires);
    // The wire option byte follows ribs-shown, option 3 and open-view in the header.
    const std::size_t at = 1 + 8 + kTr3PreviewBytes + 9 + 7 + 4 + 4 + 4 + 4 + 1 + 1 + 4 + 4 + 12 + 3;
    // Guards the offset summed up above: if the header's layout changes, the test will most likely
    // stop here instead of altering some other field.
    ASSERT_EQ(bytes[at], 1);
    bytes[at] = 0;
    CRaumblickDoc doc;
    ASSERT_TRUE(doc.ReadExport(bytes, "t.tr3"));
    ASSERT_TRUE(doc.m_darkWires);
    int lines = 0;
    for (const auto& v : doc.m_scene.Walk())
        lines += v.node->kind == NodeKind::Line;
    // The span of 100 has three carrier pieces. Its two droppers add no lines.
    EXPECT_EQ(lines, 3 + 1); // the carrier pieces and the contact wire
}

// ---- trees and symbols ----

TEST(TreeSpots, OneTreeOrAGroupOfFive) {
    // Codes 939 and 946 lie just outside the range on either side and must give an empty list.
    struct Case {
        uint16_t code;
        std::vector<uint8_t> kinds;
    } cases[] = {
        {940, {1}},
        {941, {2}},
        {942, {3}},
        {943, {2, 2, 2, 2, 2}},
        {944, {1, 1, 1, 1, 1}},
        {945, {1, 2, 1, 1, 2}},
        {946, {}},
        {939, {}},
    };
    for (const Case& c : cases) {
        // At 90 degrees the turned angle is 0, so distances along it show up in x alone.
        const std::vector<TreeSpot> spots = TreeSpots(c.code, 100, 100, kPi / 2, 1);
        std::vector<uint8_t> kinds;
        for (const TreeSpot& s : spots)
            kinds.push_back(s.kind);
        EXPECT_EQ(kinds, c.kinds) << c.code;
    }
    // A single tree stands 80 sizes along the turned angle and 16 aside; group trees at their
    // distances: the third of group 2 is 33 sizes straight ahead.
    const TreeSpot one = TreeSpots(940, 100, 100, kPi / 2, 2)[0];
    // With size 2 the tree stands at x = 100 + 96 * 2 = 292 and y = 100 + 32 = 132. The 16 appears
    // in both coordinates.
    EXPECT_NEAR(one.x, 100 + (80 + 16) * 2, 1e-3);
    EXPECT_NEAR(one.y, 100 + 16 * 2, 1e-3);
    const TreeSpot third = TreeSpots(945, 100, 100, kPi / 2, 1)[2];
    EXPECT_NEAR(third.x, 133, 1e-3);
    EXPECT_NEAR(third.y, 100, 1e-3);
}

TEST(PlacedSymbol, TreesGrowOnKnownGroundFromTheSeed) {
    auto crowns = [](const Read& r) {
        return r.Nodes(NodeKind::Sphere).size() + r.Nodes(NodeKind::Cylinder).size();
    };
    // Read uses landscape mode 0 unless told otherwise, so there is filled ground under this tree
    // and the group.
    Read conifer(Symbol(940, 20, 100));
    ASSERT_TRUE(conifer.ok);
    EXPECT_TRUE(conifer.doc.m_somethingBuilt);
    EXPECT_EQ(conifer.Nodes(NodeKind::Cylinder).size(), 2u); // trunk and cone
    EXPECT_TRUE(conifer.Nodes(NodeKind::Sphere).empty());
    Read group(Symbol(945, 300, 200));
    // Group 945 holds kinds 1, 2, 1, 1, 2. Every tree has a trunk, the three of kind 1 add a cone
    // each, and the two of kind 2 a sphere each.
    EXPECT_EQ(group.Nodes(NodeKind::Cylinder).size(), 5u + 3); // five trunks, three cones
    EXPECT_EQ(group.Nodes(NodeKind::Sphere).size(), 2u);       // two broad-leaved crowns
    // Over unknown ground (no fill in landscape mode 2) no tree is placed.
    Read bare(Symbol(941, 300, 300), 2);
    EXPECT_EQ(crowns(bare), 0u);
    // One seed grows the same trees; another seed other sizes.
    auto dump = [](uint32_t seed) {
        Read r(Symbol(941, 20, 100), 0, [seed](LoadOptions& o) { o.gridSeed = seed; });
        // The radius of the first crown is 30 k, so it shows the random size directly. The 0
        // returned when there is no sphere is ruled out by the first check below; without that,
        // two empty scenes would count as equal.
        for (const auto* n : r.Nodes(NodeKind::Sphere))
            return n->radiusBottom;
        return 0.0f;
    };
    EXPECT_GT(dump(7), 0);
    EXPECT_EQ(dump(7), dump(7));
    EXPECT_NE(dump(7), dump(8));
}

TEST(PlacedSymbol, TreesTakeTheirTexturesWhenThereAreAny) {
    // Declared before the Read, whose options keep a pointer to it. The twig picture is the only
    // one set, so one kind of tree is textured and the other is not.
    SceneTextures textures;
    auto twig = std::make_shared<platform::Dib>(4, 4, 24);
    textures.pictures[static_cast<std::size_t>(TextureRole::Twig)] = twig;
    Read r(Join({Symbol(940, 20, 100), Symbol(941, 40, 100)}), 0,
           [&](LoadOptions& o) { o.textures = &textures; });
    // In walk order these are the conifer's trunk, its cone, and the trunk of the broad-leaved
    // tree, so index 1 is the cone.
    const auto cylinders = r.Nodes(NodeKind::Cylinder);
    ASSERT_EQ(cylinders.size(), 3u);                      // two trunks and the cone
    EXPECT_NE(cylinders[1]->texture, 0u);                 // the cone
    EXPECT_EQ(r.Nodes(NodeKind::Sphere)[0]->texture, 0u); // no baum.bmp: untextured
}

TEST(PlacedSymbol, TheSandSetTreeIsItsModelFile) {
    // Set 1 is the counter-check: the same two symbols must then build ordinary trees and leave
    // the model file unread.
    for (int set : {1, 3}) {
        Read r(Join({Symbol(941, 20, 100), Symbol(942, 60, 100)}), 0, [set](LoadOptions& o) {
            o.textureSet = set;
            o.dataFolder = BRAMBEL_DATA_DIR;
        });
        ASSERT_TRUE(r.ok) << set;
        EXPECT_EQ(r.messages.Count(), 0u) << set;
        // Read once, placed again as a use of the built group.
        EXPECT_EQ(r.doc.m_modelFiles.builds, set == 3 ? 1 : 0) << set;
        int uses = 0;
        // Goes through the handles themselves and skips those for which Find gives null. Two trees
        // make one use: the first builds the group and the second refers to it.
        for (platform::scene::NodeHandle h = 1; h < 10000; ++h)
            if (const platform::scene::Node* n = r.doc.m_scene.Find(h))
                uses += n->kind == NodeKind::Use;
        EXPECT_EQ(uses, set == 3 ? 1 : 0) << set;
    }
}

TEST(PlacedSymbol, StartPointsAreKeptAndMarkedOnTheirTrack) {
    std::vector<uint8_t> records;
    // Two more than there are slots, so the count must stop at the limit. The point (90, 0) is the
    // middle of the straight.
    for (int i = 0; i < 52; ++i)
        records = Join({records, Symbol(3000, 90, 0, 0)});
    // Mode 2 leaves the ground unfilled, so the markers have to get their height from the track.
    Read r(records, 2);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.doc.m_startPointCount, kStartPointSlots); // the rest are dropped
    EXPECT_EQ(r.doc.m_startPoints[0].segment, 0);         // on the straight
    EXPECT_TRUE(r.Tagged(~0).empty()) << "hidden until shown";
    r.doc.m_startPointsShown = true;
    // Setting the flag alone changes nothing in the scene; this call brings the groups in line
    // with it.
    r.doc.ApplyShownGroups();
    EXPECT_EQ(r.Tagged(~0).size(), 2u); // arrow and pole
    EXPECT_EQ(r.Tagged(~49).size(), 2u);
    // Off the track and over unknown ground: kept, not marked.
    Read off(Symbol(3000, 500, 300, 0), 2);
    ASSERT_EQ(off.doc.m_startPointCount, 1);
    // A segment of -1 means that no track was found under the point. The point still takes a slot.
    EXPECT_EQ(off.doc.m_startPoints[0].segment, -1);
    off.doc.m_startPointsShown = true;
    off.doc.ApplyShownGroups();
    EXPECT_TRUE(off.Tagged(~0).empty());
}

TEST(BridgeRecord, TheTrackUnderABridgeBecomesBridgeTrack) {
    platform::ArchiveWriter w;
    w.WriteByte(0x0D);
    w.WriteWord(5000); // lengths in plan units
    // In order: x, y, angle, and the lengths before and behind the point. The bridge is centred on
    // the straight, so 30 each way covers x from 60 to 120.
    for (float v : {90.0f, 0.0f, 0.0f, 30.0f, 30.0f})
        w.WriteFloat(v);
    // A width of 0 is below the limit of 3, so this is a single-track bridge and the point is not
    // moved sideways.
    w.WriteByte(0);
    w.WriteFloat(FLT_MAX);
    // Adds up lengths instead of counting segments, so it does not matter into how many pieces the
    // bridged stretch is divided.
    auto bridged = [](const CRaumblickDoc& doc) {
        float length = 0;
        for (const Segment3D& s : doc.m_segments)
            if (s.kind == 3)
                length += s.length;
        return length;
    };
    Read r(Bytes(w), 2);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.doc.m_bridgeSeen);
    EXPECT_NEAR(bridged(r.doc), 60, 0.5);
    // Embedded, the bridge is only noted.
    platform::MessageRecorder messages;
    CRaumblickDoc embedded;
    LoadOptions options;
    options.embedded = true;
    ASSERT_TRUE(embedded.ReadExport(
        test::MakeTr3Sections(Header(2), {test::StraightRecords(), {}, {}, Bytes(w)}, false), "t.tr3",
        options));
    EXPECT_TRUE(embedded.m_bridgeSeen);
    EXPECT_EQ(bridged(embedded), 0);
}

// ---- ribs ----

TEST(RibPanels, OnePanelPerRibInItsColour) {
    platform::ArchiveWriter w;
    for (int i = 0; i < 2; ++i) {
        w.WriteByte(0x06);
        // Both ribs run from x = 0 to 300, the first at y = 0 and the second at y = 100.
        for (float v : {0.0f, 100.0f * i, 300.0f, 100.0f * i})
            w.WriteFloat(v);
        w.WriteString("A");
    }
    for (bool translucent : {false, true}) {
        Read r(Bytes(w), 2, [&](LoadOptions& o) { o.ribsTranslucent = translucent; });
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.doc.m_ribsShown);
        for (int i = 0; i < 2; ++i) {
            const auto boxes = r.Tagged(~i);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NEAR(boxes[0]->points[1].x, 300, 1e-3);
            const platform::scene::Node* colour = r.doc.m_scene.Find(r.doc.m_ribs[i].colourNode);
            ASSERT_NE(colour, nullptr);
            // The fourth value of a colour node is its opacity: half for translucent ribs, full
            // otherwise.
            EXPECT_FLOAT_EQ(colour->values[3], translucent ? 0.5f : 1.0f);
        }
    }
    Read none({}, 2);
    EXPECT_FALSE(none.doc.m_ribsShown); // the header said shown, but there are no ribs
}

TEST(RibDepth, TheDeeperOfBaseAndLowestSegment) {
    // With a base of 0, a lowest segment at 50 leaves the depth at 100, while one at -30 takes it
    // to 400. FLT_MAX, higher than any segment, gives the same 100 as 50 does. In the last case
    // the base of -20 decides, as the lowest segment lies above it.
    struct Case {
        int plus, base;
        float lowest;
        int depth;
    } cases[] = {
        {1, 0, 50, 100}, {1, 0, -30, 400}, {3, 100, 0, 100}, {1, 0, FLT_MAX, 100}, {0, -20, 10, 200}};
    for (const Case& c : cases) {
        CRaumblickDoc doc;
        doc.m_baseHeight = c.base;
        doc.m_fMinHoehe = c.lowest;
        EXPECT_EQ(doc.GetSpantenUnterkante(c.plus), c.depth) << c.plus << " " << c.base << " " << c.lowest;
    }
}

// ---- backdrops ----

void WritePicture(const std::filesystem::path& file, int width, int height) {
    platform::Dib picture(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, platform::ColorRefOf(static_cast<uint8_t>(x), 0, 200));
    // Tests pass paths in folders that do not exist yet, so these are made before the file is
    // written.
    std::filesystem::create_directories(file.parent_path());
    // A failed assertion leaves this helper but not the test that called it. ASSERT macros also
    // need a function that returns void, which is why no result is handed back.
    ASSERT_EQ(platform::PictureWriteBmp(file, picture), "");
}

TEST(BackdropPicture, FoundAsGivenBesideThePlanOrInTheBackdropFolder) {
    platform::TestFolder f;
    const std::filesystem::path program = f.Path() / "program", plans = f.Path() / "plans";
    WritePicture(program / "kulissen" / "berg.bmp", 8, 4);
    // This name exists both here and beside the plan, so the result tells which folder is searched
    // first.
    WritePicture(program / "kulissen" / "wald.bmp", 8, 4);
    WritePicture(plans / "wald.bmp", 8, 4);
    WritePicture(f.Path() / "given" / "see.bmp", 8, 4);
    // The plan file itself is not written: its path serves to name the folder beside which
    // pictures are looked for.
    const std::string plan = (plans / "anlage.tra").string();
    struct Case {
        std::string name;
        std::filesystem::path found;
    } cases[] = {
        {"berg.bmp", program / "kulissen" / "berg.bmp"},
        {"C:\\Bilder\\BERG.BMP", program / "kulissen" / "berg.bmp"}, // a folder of elsewhere, any case
        {"wald.bmp", plans / "wald.bmp"},                            // beside the plan wins
        {(f.Path() / "given" / "see.bmp").string(), f.Path() / "given" / "see.bmp"},
        {"fehlt.bmp", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindBackdropPicture(c.name, plan, program), c.found) << c.name;
    // With no plan there is no folder beside it, so the copy in the backdrop folder is found
    // instead.
    EXPECT_EQ(FindBackdropPicture("wald.bmp", "", program), program / "kulissen" / "wald.bmp");
    EXPECT_EQ(FindBackdropPicture("berg.bmp", plan, {}), std::filesystem::path());
}

TEST(BackdropPicture, CutToItsStretchAndScaledToPowersOfTwo) {
    EXPECT_EQ(PowerOfTwoAtMost(300, 4096), 256);
    EXPECT_EQ(PowerOfTwoAtMost(256, 4096), 256);
    EXPECT_EQ(PowerOfTwoAtMost(5000, 4096), 4096);
    EXPECT_EQ(PowerOfTwoAtMost(1, 4096), 1);
    // The result does not fall below 1 even for 0, so a picture side scaled by it cannot vanish.
    EXPECT_EQ(PowerOfTwoAtMost(0, 4096), 1);
    platform::Dib picture(400, 100, 24);
    // The left half has red 10 and the right half 250, so the first column of a result tells on
    // which side the cut began.
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 100; ++y)
            picture.SetPixel(x, y, platform::ColorRefOf(x < 200 ? 10 : 250, 0, 0));
    // The picture's 400 columns are spread over pictureLength. A length of 400 out of 800 takes
    // 200 columns, and the largest power of two in that is 128. A crop of 300 leaves 100 columns
    // however long the backdrop is, which gives 64. The height of 100 becomes 64 throughout.
    struct Case {
        long long crop, pictureLength, length;
        int limit, width, height;
        uint8_t red; // of the first column
    } cases[] = {
        {0, 400, 400, 4096, 256, 64, 10}, {200, 400, 200, 4096, 128, 64, 250},
        {0, 400, 400, 128, 128, 64, 10},  {300, 400, 400, 4096, 64, 64, 250}, // clamped to the picture
        {0, 800, 400, 4096, 128, 64, 10},
    };
    for (const Case& c : cases) {
        const auto texture = BackdropTexturePicture(picture, c.crop, c.pictureLength, c.length, c.limit);
        ASSERT_TRUE(texture) << c.crop;
        EXPECT_EQ(texture->Width(), c.width) << c.crop;
        EXPECT_EQ(texture->Height(), c.height) << c.crop;
        EXPECT_EQ(platform::RedByte(texture->GetPixel(0, 0)), c.red) << c.crop;
    }
    // A crop of 400 starts right behind the last column, so nothing is left to show.
    EXPECT_FALSE(BackdropTexturePicture(picture, 400, 400, 100, 4096)); // past the picture's end
    EXPECT_FALSE(BackdropTexturePicture(picture, 0, 0, 100, 4096));     // no picture length
}

struct BackdropRead {
    // Declared before the read, so the folder with the picture is there for as long as the
    // document is.
    platform::TestFolder folder;
    std::unique_ptr<Read> read;
    explicit BackdropRead(const std::vector<uint8_t>& records, bool translucent = false,
                          bool straight = true) {
        WritePicture(folder.Path() / "kulissen" / "berg.bmp", 64, 16);
        // Built in the body and held by pointer, because the picture must be on disk before the
        // export is loaded.
        read = std::make_unique<Read>(
            records, 2,
            [&](LoadOptions& o) {
                o.programFolder = folder.Path().string();
                o.backdropsTranslucent = translucent;
            },
            straight);
    }
    Read& operator*() { return *read; }
};

TEST(BackdropRecord, AFlatBackdropStandsOnTheLastLineWithItsBackAtTheEnd) {
    BackdropFields f;
    f.start = 50;
    f.length = 100;
    f.base = 10;
    for (bool translucent : {false, true}) {
        BackdropRead b(Join({Segment(0, 100, 400, 100), Backdrop(f)}), translucent);
        Read& r = *b;
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.messages.Count(), 0u);
        const auto tetragons = r.Nodes(NodeKind::Tetragon);
        ASSERT_EQ(tetragons.size(), 2u);
        // From the line's end back towards its start: 350 down to 250, 10 up to 110.
        const platform::scene::Node& front = *tetragons[0];
        EXPECT_NE(front.texture, 0u);
        // The start of 50 is measured from the line's end at 400, which gives 350, and the length
        // of 100 leads back to 250. The top is the base of 10 plus the height of 100.
        EXPECT_FLOAT_EQ(front.points[0].x, 350);
        EXPECT_FLOAT_EQ(front.points[1].x, 250);
        EXPECT_FLOAT_EQ(front.points[0].z, -100);
        EXPECT_FLOAT_EQ(front.points[2].y, 110);
        EXPECT_EQ(tetragons[1]->texture, 0u);
        EXPECT_FLOAT_EQ(std::fabs(tetragons[1]->points[0].z + 100), 1); // one behind
        // The back's group is the scene's last but one node, behind the backdrop colour.
        const auto& top = r.doc.m_scene.Find(platform::scene::kRootGroup)->children;
        // The checks below index back from the end of the root's children, so there must be at
        // least three.
        ASSERT_GE(top.size(), 3u);
        EXPECT_EQ(r.doc.m_scene.Find(top[top.size() - 2])->tag, kBackdropBackTag);
        EXPECT_EQ(top[top.size() - 3], r.doc.m_backdropColour);
        // Unlike the rib colours, an opaque backdrop has 0 as its fourth value here and a
        // translucent one 0.7. The node that closes the scene has 1 again.
        EXPECT_FLOAT_EQ(r.doc.m_scene.Find(r.doc.m_backdropColour)->values[3], translucent ? 0.7f : 0.0f);
        EXPECT_FLOAT_EQ(r.doc.m_scene.Find(top.back())->values[3], 1.0f);
    }
}

TEST(BackdropRecord, BackdropsCutAlikeShareOneTexture) {
    // The first two are equal in every field. The third uses the same picture but cuts it
    // differently, so it needs a texture of its own and no second read of the file.
    BackdropFields first, again, other;
    other.crop = 100;
    other.length = 300;
    BackdropRead b(Join({Segment(0, 100, 400, 100), Backdrop(first), Backdrop(again), Backdrop(other)}));
    const auto tetragons = (*b).Nodes(NodeKind::Tetragon);
    std::vector<uint32_t> textures;
    // The backs have texture 0, so leaving them out gives one entry for each backdrop, in record
    // order.
    for (const auto* t : tetragons)
        if (t->texture != 0)
            textures.push_back(t->texture);
    ASSERT_EQ(textures.size(), 3u);
    EXPECT_EQ(textures[0], textures[1]);
    EXPECT_NE(textures[0], textures[2]);
    EXPECT_EQ((*b).doc.m_placed.backdropPictures.size(), 1u); // the picture was read once
}

TEST(BackdropRecord, ATiltedTopLeansOverItsLowerPart) {
    BackdropFields f;
    f.lower = 60;
    f.tilt = 30;
    BackdropRead b(Join({Segment(0, 100, 400, 100), Backdrop(f)}));
    const auto tetragons = (*b).Nodes(NodeKind::Tetragon);
    ASSERT_EQ(tetragons.size(), 4u); // lower and upper, front and back
    EXPECT_FLOAT_EQ(tetragons[0]->points[2].y, 60);
    // The lower part takes 60 of the 100 in height, so the picture is divided at 0.6 and the
    // tilted part carries on from there.
    EXPECT_FLOAT_EQ(tetragons[0]->texCoords[5], 0.6f);
    EXPECT_FLOAT_EQ(tetragons[1]->points[2].y, 40); // the upper 40 in its own turned frame
}

TEST(BackdropRecord, ACurvedBackdropBendsRoundItsCentre) {
    BackdropFields f;
    f.curved = true;
    // An arc of 157 at radius 200 is 0.785 radians, or 45 degrees. In half-degree slices that
    // makes 90 steps and 91 columns of two points each.
    f.length = 157; // a quarter of the circle of radius 200 is 314
    // Without the straight, whose road deck would be one more face set.
    BackdropRead b(Backdrop(f), false, false);
    const auto sets = (*b).Nodes(NodeKind::FaceSet);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_NE(sets[0]->texture, 0u);
    EXPECT_EQ(sets[0]->points.size(), 2u * (90 + 1)); // 45 degrees in half-degree slices
    EXPECT_EQ(sets[1]->texture, 0u);
    EXPECT_EQ((*b).Tagged(kBackdropBackTag).size(), 1u);
}

TEST(BackdropRecord, WhatCannotStandBuildsNothingAndSaysNothing) {
    BackdropFields missing;
    missing.name = "fehlt.bmp";
    BackdropFields noPictureLength;
    noPictureLength.pictureLength = 0;
    BackdropFields noRadius;
    noRadius.curved = true;
    noRadius.radius = 0;
    BackdropFields noArc;
    noArc.curved = true;
    noArc.arc = 0;
    BackdropFields beyond;
    beyond.crop = 400;
    // Lies within the picture's range for a flat backdrop, so the cases that use it fail for their
    // own reason and not for want of a line.
    const std::vector<uint8_t> line = Segment(0, 100, 400, 100);
    // A curved backdrop has its own centre and needs no line, so those two cases come without one.
    // The last two test the line itself: none at all, and one without a direction to stand along.
    const std::vector<std::vector<uint8_t>> cases = {
        Join({line, Backdrop(missing)}),
        Join({line, Backdrop(noPictureLength)}),
        Backdrop(noRadius),
        Backdrop(noArc),
        Join({line, Backdrop(beyond)}),
        Backdrop(BackdropFields{}),                                  // no line before it
        Join({Segment(50, 50, 50, 50), Backdrop(BackdropFields{})}), // a line of no length
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The straight is left out because it could otherwise serve as the line in the case that
        // must have none.
        BackdropRead b(cases[i], false, false);
        Read& r = *b;
        ASSERT_TRUE(r.ok) << i;
        EXPECT_EQ(r.messages.Count(), 0u) << i;
        EXPECT_TRUE(r.Nodes(NodeKind::Tetragon).empty()) << i;
        EXPECT_TRUE(r.Nodes(NodeKind::FaceSet).empty()) << i;
        // The colour node is made along with a backdrop, so a handle of 0 shows that the failed
        // record left nothing behind.
        EXPECT_EQ(r.doc.m_backdropColour, 0u) << i;
    }
}

} // namespace
} // namespace raumblick
