/*
 * Checks which built-in models are chosen and where they end up in the scene. Tests either call
 * PlaceSymbolModel on a bare document held by a Placement, or write records and let ReadWith read
 * them as an export that begins with a straight. BuiltModels then tells which models have a group,
 * and Instances gives the transform of each drawing; model points sent through it show position,
 * turn and scale. Direct calls give plan units, exports give hundredths relative to the plan box.
 */
#include "platform/base/archive.h"
#include "platform/base/message_service.h"
#include "raumblick/scene/built_in_models.h"
#include "raumblick/scene/model_placement.h"
#include "raumblick/scene/tr3_test_support.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace raumblick {
namespace {

using platform::scene::NodeKind;
using platform::scene::TransformPoint;
using platform::scene::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

// A document on its own, with the shipped models, and one record's view of it.
struct Placement {
    CRaumblickDoc doc;
    ElementState element;
    LoadOptions options;
    // Built from the three members above, which must be declared first because members are
    // initialised in declaration order. What a placer does through context.doc is then checked in
    // doc.
    RecordContext context{doc, element, options};
    explicit Placement(float size = 1) {
        options.dataFolder = BRAMBEL_DATA_DIR;
        doc.m_fGroesse = size;
        // Has to agree with m_fGroesse, since the placers apply the size scale only when this is
        // false.
        doc.m_sizeIsOne = size == 1.0f;
    }
    platform::scene::NodeHandle Group(int model) const {
        return doc.m_builtInModels.groups[static_cast<std::size_t>(model)];
    }
    // Where the first face set of a model is drawn, once per instance: the transforms in force.
    std::vector<platform::scene::Mat4> Instances(int model) const {
        // One entry per drawing: a model may hold several face sets, and counting each of them
        // would make one placement look like several.
        std::vector<platform::scene::Mat4> out;
        const auto group = Group(model);
        const platform::scene::Node* g = doc.m_scene.Find(group);
        if (!g)
            return out;
        for (const platform::scene::VisitedNode& v : doc.m_scene.Walk())
            if (v.node->kind == NodeKind::FaceSet && v.node->parent == group) {
                // Only the group's first face set counts.
                const auto first = std::find_if(g->children.begin(), g->children.end(), [&](auto h) {
                    return doc.m_scene.Find(h)->kind == NodeKind::FaceSet;
                });
                if (first != g->children.end() && *first == v.node->handle)
                    out.push_back(v.transform);
            }
        return out;
    }
};

// A handle of 0 marks a model that has not been built. The list is in model order and names a
// model once however often it is placed, so expected lists must be ascending.
std::vector<int> BuiltModels(const Placement& p) {
    std::vector<int> out;
    for (int m = 0; m < kModelCount; ++m)
        if (p.Group(m) != 0)
            out.push_back(m);
    return out;
}

TEST(SymbolModelMap, HoldsEveryEntryInOrder) {
    const auto map = SymbolModelMap();
    ASSERT_EQ(map.size(), 245u);
    EXPECT_EQ(std::count_if(map.begin(), map.end(), [](const SymbolModel& s) { return s.model < 0; }), 13);
    EXPECT_EQ(map.front().code, 911);
    // The array's size is fixed, so the size check alone would not notice a lost row: the table
    // would end in a zero entry. The checks on the last entry do.
    EXPECT_EQ(map.back().code, 30010);
    EXPECT_EQ(map.back().model, 189);
}

// 0.9 and 0.89 lie on either side of the limit for 1055, 1.99 and 2 on either side of that for
// 6135. 1555 at 0.5 shows that the step to the next entry goes by the code, not by model 118,
// which both codes name.
TEST(SymbolModelMap, ChoosesTheModelBySizeAndCode) {
    const struct {
        uint16_t code;
        float size;
        std::optional<int> model;
        bool turned;
    } cases[] = {
        {1055, 0.9f, 118, false},  {1055, 0.89f, 119, false}, {1055, 1.0f, 118, false},
        {915, 1.0f, 39, true},     {949, 1.0f, 32, true},     {950, 1.0f, 6, false},
        {12345, 1.0f, {}, false},  {6135, 1.99f, {}, false},  {6135, 2.0f, 148, false},
        {6610, 1.0f, {}, false},   {6610, 2.0f, 150, false},  {1555, 0.5f, 118, false},
        {30121, 1.0f, 175, false}, {17286, 1.0f, 21, false},
    };
    for (const auto& c : cases) {
        const std::optional<SymbolChoice> got = ModelForSymbol(c.code, c.size);
        SCOPED_TRACE("code " + std::to_string(c.code) + " size " + std::to_string(c.size));
        ASSERT_EQ(got.has_value(), c.model.has_value());
        if (got) {
            EXPECT_EQ(got->model, *c.model);
            EXPECT_EQ(got->turned, c.turned);
        }
    }
}

TEST(PlaceSymbolModel, PlacesTheChosenModelOrNothingSilently) {
    const struct {
        uint16_t code;
        float size;
        std::vector<int> models;
    } cases[] = {
        {1055, 0.9f, {118}}, {1055, 0.89f, {119}}, {915, 1.0f, {39}}, {12345, 1.0f, {}}, {6135, 1.5f, {}},
    };
    for (const auto& c : cases) {
        platform::MessageRecorder messages;
        Placement p(c.size);
        // An unchanged node count shows that a code without a model is turned down before anything
        // is added to the scene.
        const std::size_t nodes = p.doc.m_scene.NodeCount();
        PlaceSymbolModel(p.context, c.code, 100, 50, 0, FLT_MAX);
        EXPECT_EQ(BuiltModels(p), c.models) << "code " << c.code;
        EXPECT_EQ(p.doc.m_somethingBuilt, !c.models.empty());
        if (c.models.empty()) {
            EXPECT_EQ(p.doc.m_scene.NodeCount(), nodes);
        }
        EXPECT_TRUE(messages.Messages().empty());
    }
}

// 915 and 7239 both name model 39, the first with a minus sign, so the half turn is what tells the
// two runs apart.
TEST(PlaceSymbolModel, TurnsNegativeEntriesHalfRound) {
    for (const auto& [code, model, turn] : {std::tuple{915, 39, kPi}, std::tuple{7239, 39, 0.0f}}) {
        Placement p;
        PlaceSymbolModel(p.context, static_cast<uint16_t>(code), 0, 0, 1.0f, FLT_MAX);
        const auto at = p.Instances(model);
        ASSERT_EQ(at.size(), 1u);
        const Vec3 o = TransformPoint(at[0], {0, 0, 0}), x = TransformPoint(at[0], {1, 0, 0});
        // Plan y is -z, hence the minus. For 915 the expected 1 + pi, about 4.14, is the same
        // direction as atan2's -2.14, so it goes through NormWinkel before the comparison.
        EXPECT_NEAR(std::atan2(-(x.z - o.z), x.x - o.x), NormWinkel(1.0f + turn), 1e-4f) << code;
    }
}

TEST(PlaceSymbolModel, FrameCodesStandAtTheFrameAndOneComesTwice) {
    Placement p;
    p.doc.m_frameHeight = -300;
    // 799 - 49 is 750, a scale of exactly 1 for 30075, so its point at 750 lands 750 above the
    // frame.
    p.doc.m_roughness = 49;
    PlaceSymbolModel(p.context, 30121, 10, 20, 0, FLT_MAX);
    const auto twice = p.Instances(175);
    ASSERT_EQ(twice.size(), 2u);
    const Vec3 a = TransformPoint(twice[0], {0, 0, 0}), b = TransformPoint(twice[1], {0, 0, 0});
    EXPECT_FLOAT_EQ(a.y, -300);
    EXPECT_FLOAT_EQ(a.x, 10);
    EXPECT_FLOAT_EQ(a.z, -20);
    EXPECT_FLOAT_EQ(b.z - a.z, 400);

    PlaceSymbolModel(p.context, 30075, 0, 0, 0, FLT_MAX);
    const auto tall = p.Instances(177);
    ASSERT_EQ(tall.size(), 1u);
    EXPECT_FLOAT_EQ(TransformPoint(tall[0], {0, 750, 0}).y, -300 + 750);
    // The stretch stays above 0 whatever the roughness.
    p.doc.m_roughness = 5000;
    // 799 - 5000 is raised to 1, so the point at 812 lands about 1 above the frame instead of
    // below it.
    PlaceSymbolModel(p.context, 30076, 0, 0, 0, FLT_MAX);
    const auto flat = p.Instances(178);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_GT(TransformPoint(flat[0], {0, 812, 0}).y, -300);
}

TEST(PlaceSymbolModel, StandsOnATrackUnderThePoint) {
    Placement p;
    Segment3D s;
    // The track climbs from 10 to 30 over its 200 units, so at x 100, half way along, its height
    // is 20.
    s.x1 = 0, s.x2 = 200, s.y1 = s.y2 = 0, s.z1 = 10, s.z2 = 30, s.length = 200, s.angle = 0, s.width = 16;
    s.kind = 1;
    p.doc.m_segments.push_back(s);
    PlaceSymbolModel(p.context, 950, 100, 2, kPi, FLT_MAX); // on it, facing back
    PlaceSymbolModel(p.context, 951, 100, 60, 0, FLT_MAX);  // beside it
    ASSERT_EQ(p.Instances(6).size(), 1u);
    EXPECT_FLOAT_EQ(TransformPoint(p.Instances(6)[0], {0, 0, 0}).y, 20);
    // At y 60 no track is found, so the height falls back to the ground, which this bare document
    // does not know.
    EXPECT_FLOAT_EQ(TransformPoint(p.Instances(7)[0], {0, 0, 0}).y, kUnknownHeight);
}

std::vector<uint8_t> Bytes(const platform::ArchiveWriter& w) {
    return {w.Bytes().begin(), w.Bytes().end()};
}

void WritePlaced(platform::ArchiveWriter& w, uint8_t kind, float x, float y, float angle) {
    w.WriteByte(kind);
    for (float v : {x, y, angle})
        w.WriteFloat(v);
}

// The values follow the order in which ReadBuildingBlockRecord reads them: point, angle, colour,
// width, depth, height, offset. The offset 10050 is the absolute height 50, so the block needs no
// ground.
void WriteBuilding(platform::ArchiveWriter& w, uint8_t variant, int32_t height) {
    w.WriteByte(0x05);
    w.WriteByte(variant);
    for (float v : {50.0f, 300.0f, 0.0f})
        w.WriteFloat(v);
    for (int32_t v : {0x0000FF, 120, 80, height, 10050})
        w.WriteInt(v);
}

// Reads the export of a straight at height 40 followed by `records`, with the shipped models.
void ReadWith(Placement& p, const std::vector<uint8_t>& records) {
    // The straight comes first because a pier looks for a track that has already been read.
    std::vector<uint8_t> all = test::StraightRecords(40);
    all.insert(all.end(), records.begin(), records.end());
    EXPECT_TRUE(p.doc.ReadExport(test::MakeTr3("plan.tra", all), "t.tr3", p.options));
}

TEST(ModelRecords, BufferStopsStandOnTheBallast) {
    platform::MessageRecorder messages;
    platform::ArchiveWriter w;
    WritePlaced(w, 0x08, 100, 0, 0);
    WritePlaced(w, 0x09, 150, 0, 0);
    Placement p;
    ReadWith(p, Bytes(w));
    EXPECT_EQ(BuiltModels(p), (std::vector<int>{10, 190}));
    ASSERT_EQ(p.Instances(10).size(), 1u);
    // Relative to the plan box (-100, -50), in hundredths: base 40 + ballast 3 + size 1.
    const Vec3 at = TransformPoint(p.Instances(10)[0], {0, 0, 0});
    // x is (100 + 100) / 100, and plan y 0 + 50 becomes z -0.5.
    EXPECT_NEAR(at.x, 2.0f, 1e-5f);
    EXPECT_NEAR(at.y, 0.44f, 1e-5f);
    EXPECT_NEAR(at.z, -0.5f, 1e-5f);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST(ModelRecords, PiersStandOnlyUnderTracks) {
    platform::MessageRecorder messages;
    platform::ArchiveWriter w;
    WritePlaced(w, 0x04, 90, 0, 0);   // under the straight
    WritePlaced(w, 0x04, 90, 200, 0); // in the open
    Placement p;
    ReadWith(p, Bytes(w));
    const auto piers = p.Instances(11);
    ASSERT_EQ(piers.size(), 1u);
    // The pier's y scale is its reach, so the model's point at -1 is the foot. The origin is the
    // top, at the track's height 40, or 0.40 in hundredths.
    const Vec3 top = TransformPoint(piers[0], {0, 0, 0}), foot = TransformPoint(piers[0], {0, -1, 0});
    EXPECT_NEAR(top.y, 0.40f, 1e-5f);
    EXPECT_LT(foot.y, top.y);
}

TEST(ModelRecords, BuildingBlocksTakeTheirRoofs) {
    const struct {
        uint8_t variant;
        std::vector<int> models;
        std::size_t boxes;
    } cases[] = {{0, {}, 1}, {1, {}, 2}, {2, {156}, 1}, {3, {157}, 1}, {4, {}, 0}};
    for (const auto& c : cases) {
        platform::ArchiveWriter w;
        WriteBuilding(w, c.variant, 2);
        WritePlaced(w, 0x08, 100, 0, 0); // read after it: the block was read whole
        Placement p;
        ReadWith(p, Bytes(w));
        std::vector<int> roofs = BuiltModels(p);
        std::erase(roofs, 10);
        EXPECT_EQ(roofs, c.models) << int(c.variant);
        // Had a field of the block been left unread, the buffer stop's record would start at the
        // wrong byte and model 10 would be missing.
        EXPECT_NE(p.Group(10), 0u);
        std::size_t boxes = 0;
        for (const platform::scene::VisitedNode& v : p.doc.m_scene.Walk())
            boxes += v.node->kind == NodeKind::Box;
        EXPECT_EQ(boxes, c.boxes) << int(c.variant);
    }
}

} // namespace
} // namespace raumblick
