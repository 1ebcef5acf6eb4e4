// The helix: its pieces, the even climb, the exit, the second spiral and the refusals.

#include "platform/base/message_service.h"
#include "track/document/flex_builder.h"
#include "track/document/height_profile.h"
#include "track/document/helix_builder.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"

#include <cmath>

namespace {

constexpr uint16_t kCurve30 = 2101; // 30 degrees of radius 360

} // namespace

TEST(HelixPieces, FlexSpiralsAreMadeOfPiecesOfAtMost345Degrees) {
    struct Case {
        int turns, quarters;
        std::vector<float> sweeps;
    };
    const Case cases[] = {
        {2, 0, {345, 345, 30}}, {1, 0, {345, 15}}, {0, 3, {270}}, {1, 2, {345, 195}}, {0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelixFlexSweeps(c.turns, c.quarters), c.sweeps) << c.turns << "/" << c.quarters;
    HelixValues v;
    v.turns = 2;
    v.quarterTurns = 1;
    v.radius1 = 400.0f;
    v.radius2 = 300.0f;
    EXPECT_NEAR(HelixTotalAngle(v), 810.0f * 0.01745329f, 1e-4f);
    EXPECT_NEAR(HelixSpiralLength(v, false), 810.0f * 3.14159265f / 180.0f * 400.0f, 0.01f);
    EXPECT_NEAR(HelixSpiralLength(v, true), 810.0f * 3.14159265f / 180.0f * 300.0f, 0.01f);
}

class HelixTest : public PlanTest {
protected:
    HelixTest() {
        AddDef(kCurve30, "Bogen", "R1", "", "B", 1, 188.5f, "Curve\n", "BK30,360,BE", 2)->m_nVariantCount = 1;
        app().m_fLibParam[static_cast<size_t>('c' - 'a')] = 30.0f;
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
        EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
        start = doc.GetLastInserted();
    }
    static HelixValues Flex(int turns, int quarters, int endHeight) {
        HelixValues v;
        v.turns = turns;
        v.quarterTurns = quarters;
        v.radius1 = 400.0f;
        v.endHeight = endHeight;
        v.exitLength = 100.0f;
        v.level = 12;
        return v;
    }
    // The pieces laid after the start straight, in the order they were joined.
    std::vector<CGleis*> Run() const { return JoinedRun(start); }
    static float Sweep(const CGleis* e) {
        const CGleisDef* def = TheTrackApp().FindGleisDef(e->m_nKey);
        float half = 0.0f, radius = 0.0f;
        int code = 0;
        if (def == nullptr ||
            platform::ScanC(def->m_strDescription, "B%i,Dp+,b,PNK%f,%f,", &code, &half, &radius) != 3)
            return 0.0f;
        return -2.0f * half;
    }

    CTrackDoc doc;
    CGleis* start = nullptr;
};

// Two turns of flex give pieces of 345, 345 and 30 degrees and the exit straight, climbing
// evenly from the start height to the end height over the spiral; one step "Helix".
TEST_F(HelixTest, TwoFlexTurnsRiseEvenlyToTheEndHeight) {
    const size_t steps = doc.UndoCount();
    ASSERT_TRUE(doc.InsertHelix(Flex(2, 0, 120)));
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Helix);
    EXPECT_EQ(doc.GetCurrentLayer(), 12);
    const std::vector<CGleis*> run = Run();
    ASSERT_EQ(run.size(), 4u);
    EXPECT_FLOAT_EQ(Sweep(run[0]), 345.0f);
    EXPECT_FLOAT_EQ(Sweep(run[1]), 345.0f);
    EXPECT_FLOAT_EQ(Sweep(run[2]), 30.0f);
    const CGleisDef* exitDef = app().FindGleisDef(run[3]->m_nKey);
    ASSERT_NE(exitDef, nullptr);
    EXPECT_TRUE(exitDef->m_strText == "Flexgleis R-");
    EXPECT_EQ(exitDef->m_fLength, 100.0f);
    // Heights in the walking order: each joint at the height its run length gives.
    const float spiral = HelixSpiralLength(Flex(2, 0, 120), false);
    float length = 0.0f;
    int previousEnd = 0;
    for (size_t i = 0; i < 3; ++i) {
        const CGleis* e = run[i];
        const int nearEnd = e->m_nVariant == 0 ? e->m_nHeight0 : e->m_nHeight1;
        const int farEnd = e->m_nVariant == 0 ? e->m_nHeight1 : e->m_nHeight0;
        length += app().FindGleisDef(e->m_nKey)->m_fLength;
        EXPECT_EQ(nearEnd, previousEnd) << i;
        EXPECT_EQ(farEnd, RoundInt(length * 120.0f / spiral)) << i;
        EXPECT_TRUE(e->m_wFlags & HeightProfile::kTunnel) << i;
        previousEnd = farEnd;
    }
    EXPECT_EQ(previousEnd, 120);
    EXPECT_EQ(run[3]->m_nHeight0, 120);
    EXPECT_EQ(run[3]->m_nHeight1, 120);
    EXPECT_FALSE(run[3]->m_wFlags & HeightProfile::kTunnel) << "climbing out, the exit is in the open";
    EXPECT_EQ(doc.CurrentEnd().m_pElement, run[3]);
    // Two full turns bring the exit back beside the start, facing the same way.
    const CVerbindPos* joint = doc.LookupEndPosition(start, 2);
    ASSERT_NE(joint, nullptr);
    const CVerbindPos* exitStart = doc.LookupEndPosition(run[3], 1);
    ASSERT_NE(exitStart, nullptr);
    EXPECT_NEAR(exitStart->m_x, joint->m_x, 0.5f);
    EXPECT_NEAR(exitStart->m_y, joint->m_y, 0.5f);
    EXPECT_FALSE(doc.m_bInsertAtHead);
}

// A library curve of 30 degrees: two turns take 24 copies; to the right they bend the other way.
TEST_F(HelixTest, LibraryCurvesAreCountedByTheirHalfAngle) {
    HelixValues v = Flex(2, 0, 0);
    v.spiralKey = kCurve30;
    v.spiralHalfAngle = 3.14159265f / 12.0f;
    v.exitKey = kStraight;
    v.direction = 1;
    v.tunnel = false;
    ASSERT_TRUE(doc.InsertHelix(v));
    const std::vector<CGleis*> run = Run();
    ASSERT_EQ(run.size(), 25u);
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(run[i]->m_nKey, kCurve30) << i;
        EXPECT_EQ(run[i]->m_nVariant, 0) << i;
        EXPECT_FALSE(run[i]->m_wFlags & HeightProfile::kTunnel) << i;
    }
    EXPECT_EQ(run[24]->m_nKey, kStraight);
}

// A descending helix puts its pieces at the head of the element list.
TEST_F(HelixTest, ADescendingHelixGoesToTheHeadOfTheList) {
    ASSERT_TRUE(doc.InsertHelix(Flex(0, 3, -50)));
    EXPECT_EQ(doc.Elements().back().get(), start);
    EXPECT_FALSE(doc.m_bInsertAtHead);
    const std::vector<CGleis*> run = Run();
    ASSERT_EQ(run.size(), 2u);
    EXPECT_TRUE(run[1]->m_wFlags & HeightProfile::kTunnel) << "descending, the exit stays in the tunnel";
    EXPECT_EQ(run[1]->m_nHeight0, -50);
}

// A helix starts at a free end and turns at least a quarter; a library curve without an angle
// is refused. Each refusal beeps, changes nothing and takes no step.
TEST_F(HelixTest, RefusedHelicesChangeNothing) {
    const CVerbindPos joined = *doc.LookupEndPosition(start, 2);
    EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
    const CVerbindPos free = doc.CurrentEnd();
    struct Case {
        const char* label;
        const CVerbindPos* end;
        HelixValues values;
    };
    HelixValues flat = Flex(0, 0, 100);
    HelixValues noAngle = Flex(1, 0, 100);
    noAngle.spiralKey = kCurve30;
    HelixValues noSecondAngle = Flex(1, 0, 100);
    noSecondAngle.parallel = true;
    noSecondAngle.secondSpiralKey = kCurve30;
    const Case cases[] = {
        {"no current end", nullptr, Flex(1, 0, 100)},
        {"a joined end", &joined, Flex(1, 0, 100)},
        {"no turn", &free, flat},
        {"a curve of no angle", &free, noAngle},
        {"a second curve of no angle", &free, noSecondAngle},
    };
    for (const Case& c : cases) {
        doc.SetCurrentEnd(c.end);
        const std::string before = PlanState(doc);
        const size_t steps = doc.UndoCount();
        const int beeps = doc.BeepCount();
        const int layer = doc.GetCurrentLayer();
        EXPECT_FALSE(doc.InsertHelix(c.values)) << c.label;
        EXPECT_EQ(doc.BeepCount(), beeps + 1) << c.label;
        EXPECT_EQ(doc.UndoCount(), steps) << c.label;
        EXPECT_EQ(doc.GetCurrentLayer(), layer) << c.label;
        EXPECT_TRUE(PlanState(doc) == before) << c.label;
    }
}

// With two own numbers left the helix keeps its first two pieces and tells the user; with none
// it lays nothing and takes no step.
TEST_F(HelixTest, RunningOutOfNumbersKeepsWhatWasLaid) {
    for (uint16_t key = kFirstOwnNumber + 2; key <= kLastOwnNumber; ++key)
        AddDef(key, "Own", "", "", "A", 0, 0, "", "T0,1,", 0);
    const size_t steps = doc.UndoCount();
    {
        platform::MessageRecorder messages;
        ASSERT_TRUE(doc.InsertHelix(Flex(2, 0, 120)));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, "Flex track memory is complete !");
    }
    EXPECT_EQ(Run().size(), 2u);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    const std::string before = PlanState(doc);
    platform::MessageRecorder messages;
    EXPECT_FALSE(doc.InsertHelix(Flex(2, 0, 120)));
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_TRUE(PlanState(doc) == before);
}

// The second spiral starts at the dialog's point, in the direction the helix started in, at the
// start height, and climbs over its own length.
TEST_F(HelixTest, TheSecondSpiralStartsAtTheParallelPoint) {
    const float direction = doc.CurrentEnd().m_angle;
    HelixValues v = Flex(1, 0, 100);
    v.startHeight = 20;
    v.parallel = true;
    v.radius2 = 450.0f;
    v.parallelStart = {100.0f, -50.0f};
    ASSERT_TRUE(doc.InsertHelix(v));
    EXPECT_EQ(doc.GetElementCount(), 1 + 3 + 3);
    CGleis* second = nullptr;
    for (const auto& e : doc.Elements())
        if (e->m_x == 100.0f && e->m_y == -50.0f)
            second = e.get();
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->m_angle, direction);
    EXPECT_EQ(second->m_nVariant == 0 ? second->m_nHeight0 : second->m_nHeight1, 20);
    const CGleisDef* def = app().FindGleisDef(second->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_NE(def->m_strDescription.find(",450.0,"), std::string::npos);
    EXPECT_EQ(doc.CurrentEnd().m_pElement->m_nHeight0, 100);
}
