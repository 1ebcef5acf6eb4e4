// Flex pieces through a list of points: thinning, the shape string and title, building at the
// current end and into a changed element, and loading an element for a change.

#include "platform/base/c_number.h"
#include "track/document/flex_builder.h"
#include "track/document/flex_points.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"

#include <cmath>

namespace {

FlexParams Plain(float width) {
    FlexParams p;
    p.widthCode = width;
    return p;
}

std::string Points(const std::vector<PlanPointF>& points) {
    std::string text;
    for (const PlanPointF& p : points)
        text += platform::FormatC("(%g,%g)", p.x, p.y);
    return text;
}

} // namespace

TEST(FlexPointsShape, ThinningKeepsTheStartAndTheLastPoint) {
    struct Case {
        std::vector<PlanPointF> in;
        double spacing;
        const char* kept;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {10, 0}, {20, 0}}, 0.0, "(0,0)(10,0)(20,0)"},
        {{{0, 0}, {10, 0}, {10, 0}}, 0.0, "(0,0)(10,0)"},
        // Spacing is measured from the input point before, not from the last one kept.
        {{{0, 0}, {50, 0}, {150, 0}, {180, 0}}, 100.0, "(0,0)(180,0)"},
        {{{0, 0}, {150, 0}, {300, 0}, {350, 0}}, 100.0, "(0,0)(150,0)(350,0)"},
        {{{0, 0}, {150, 0}, {300, 0}, {450, 0}}, 100.0, "(0,0)(150,0)(300,0)(450,0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Points(ThinFlexPoints(c.in, c.spacing)), c.kept) << c.spacing << " " << Points(c.in);
}

TEST(FlexPointsShape, TheShapeStringListsChordsThenTensions) {
    const std::vector<PlanPointF> kept{{0, 0}, {100, 0}, {200, 100}};
    EXPECT_EQ(FlexPointsShape(Plain(30), kept, 0.0f, kHalfPi, 2.5f),
              "B30,Dp+,b,F3,1.57080,0.000000,100.0000,0.785398,141.4214,2.50,2.50,2.50,2.50,AZDp-,b,E#\n");
    // Chord directions are relative to the start direction, wrapped.
    FlexParams kind = Plain(30);
    kind.kindCode = 13;
    EXPECT_EQ(FlexPointsShape(kind, std::vector<PlanPointF>{{0, 0}, {-100, 0}}, kHalfPi, kPi, 1.0f),
              "B13030,Dp+,b,F2,1.57080,1.570796,100.0000,1.00,1.00,AZDp-,b,E#\n");
}

TEST(FlexPointsShape, TitleAndStatusTellTheSmallestRadius) {
    EXPECT_EQ(FlexPointsTitle(9999.9f), "Flexgleis R-\n");
    EXPECT_EQ(FlexPointsTitle(1.0e8f), "Flexgleis R-\n");
    EXPECT_EQ(FlexPointsTitle(512.345f), "Flexgleis Rmin512.3\n");
    EXPECT_EQ(FlexInputStatus({261.84f, 512.4f}, kHalfPi), "Flex track 261.8mm, 90.0\xB0/Rmin=512mm");
    EXPECT_EQ(FlexInputStatus({300.0f, 9999.1f}, 0.0f), "Flex track 300.0mm, 0.0\xB0");
}

// ---- Building and changing in a plan ---------------------------------------------------------

class FlexPointsPlanTest : public PlanTest {
protected:
    FlexPointsPlanTest() {
        UseFlexTrackSystem();
        app().RebuildSymbolMaps();
        doc->OnNewDocument();
    }
    ~FlexPointsPlanTest() override {
        doc.reset();
        std::error_code ec;
        std::filesystem::remove(Root() / "saved_plan.tra", ec);
    }
    // A straight from the origin whose far end (100, 0) is the current end.
    CGleis* StartLine() {
        EXPECT_EQ(doc->InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
        return doc->GetLastInserted();
    }
    // A new piece from the current end through the points, ending in direction endAngle.
    CGleis* BuildThrough(const std::vector<PlanPointF>& more, float endAngle) {
        std::optional<FlexPointInput> input = doc->BeginFlexInput();
        EXPECT_TRUE(input.has_value());
        if (!input)
            return nullptr;
        input->points.insert(input->points.end(), more.begin(), more.end());
        input->endAngle = endAngle;
        EXPECT_TRUE(doc->FinishFlexInput(*input));
        return input->edited;
    }
    const CVerbindPos& End(CGleis* e, int end) {
        const CVerbindPos* p = doc->LookupEndPosition(e, end);
        EXPECT_NE(p, nullptr);
        static const CVerbindPos none;
        return p != nullptr ? *p : none;
    }

    std::unique_ptr<CTrackDoc> doc = std::make_unique<CTrackDoc>();
};

TEST_F(FlexPointsPlanTest, AStraightRunMeasuresItsLengthAndNoRadius) {
    const std::vector<PlanPointF> line{{0, 0}, {100, 0}, {300, 0}};
    const FlexCurveMeasure m = MeasureFlexCurve(line, 0.0f, 0.0f, 2.5f);
    EXPECT_NEAR(m.length, 300.0f, 0.01f);
    EXPECT_GE(m.smallestRadius, 9999.9f);
    // Through three points of a quarter circle of radius 500: about its arc length, and a
    // smallest radius of that size (the curve is no exact circle).
    const float s = 500.0f * std::sqrt(0.5f);
    const std::vector<PlanPointF> arc{{0, 0}, {s, 500.0f - s}, {500, 500}};
    const FlexCurveMeasure q = MeasureFlexCurve(arc, 0.0f, kHalfPi, 2.5f);
    EXPECT_NEAR(q.length, 500.0f * kHalfPi, 15.0f);
    EXPECT_GT(q.smallestRadius, 300.0f);
    EXPECT_LT(q.smallestRadius, 600.0f);
}

// A new piece at the current end: one step "Add track", its definition as written, its ends where
// the points and angles put them when the shape string is drawn again.
TEST_F(FlexPointsPlanTest, ANewPieceContinuesTheCurrentEndInOneStep) {
    CGleis* first = StartLine();
    const size_t steps = doc->UndoCount();
    const std::string before = SavedPlanBytes(*doc);
    CGleis* flex = BuildThrough({{200, 0}, {200, 0}, {300, 100}}, kHalfPi);
    ASSERT_NE(flex, nullptr);
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    EXPECT_EQ(doc->GetUndoAction(), UndoAction::AddTrack);
    EXPECT_EQ(flex->m_nKey, 55000);
    EXPECT_EQ(flex->m_arrEndLinks[0], first);
    EXPECT_EQ(first->m_arrEndLinks[1], flex);
    const CGleisDef* def = app().FindGleisDef(55000);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strDescription,
              "B30,Dp+,b,F3,1.57080,0.000000,100.0000,0.785398,141.4214,2.50,2.50,2.50,2.50,AZDp-,b,E#\n");
    EXPECT_EQ(def->m_strText.substr(0, 14), "Flexgleis Rmin");
    EXPECT_EQ(def->m_strKind, "F");
    EXPECT_EQ(def->m_strDesignation, "Flex");
    EXPECT_EQ(def->m_nEndCount, 2);
    EXPECT_EQ(def->m_nVariantCount, 0);
    EXPECT_NEAR(
        def->m_fLength,
        MeasureFlexCurve(std::vector<PlanPointF>{{100, 0}, {200, 0}, {300, 100}}, 0.0f, kHalfPi, 2.5f).length,
        0.01f);
    EXPECT_TRUE(IsPointListFlex(*def));
    EXPECT_TRUE(IsGeneratedFlex(*def));
    const CVerbindPos& far = End(flex, 2);
    EXPECT_NEAR(far.m_x, 300.0f, 0.01f);
    EXPECT_NEAR(far.m_y, 100.0f, 0.01f);
    EXPECT_NEAR(far.m_angle, kHalfPi, 1e-4f);
    EXPECT_EQ(doc->CurrentEnd().m_pElement, flex);

    doc->Undo();
    EXPECT_EQ(app().FindGleisDef(55000), nullptr);
    EXPECT_TRUE(SavedPlanBytes(*doc) == before);
}

TEST_F(FlexPointsPlanTest, ANewPieceNeedsAFreeCurrentEnd) {
    StartLine();
    FlexPointInput input = *doc->BeginFlexInput();
    input.points.push_back({300, 0});
    const CVerbindPos end = doc->CurrentEnd();
    doc->SetCurrentEnd(nullptr);
    const size_t steps = doc->UndoCount();
    const int beeps = doc->BeepCount();
    EXPECT_FALSE(doc->FinishFlexInput(input));
    EXPECT_EQ(doc->BeepCount(), beeps + 1);
    EXPECT_EQ(doc->UndoCount(), steps);
    EXPECT_EQ(doc->GetElementCount(), 1);
    EXPECT_FALSE(doc->BeginFlexInput().has_value());

    // A curve of no length is no piece.
    doc->SetCurrentEnd(&end);
    input.points = {input.points[0], input.points[0]};
    EXPECT_FALSE(doc->FinishFlexInput(input));
    EXPECT_EQ(doc->BeepCount(), beeps + 3);
    EXPECT_EQ(doc->UndoCount(), steps);
    EXPECT_EQ(doc->GetElementCount(), 1);
    EXPECT_EQ(app().FindFreeOwnNumber(), 55000);
}

// A snapped end is joined at end 1 and hands its height over.
TEST_F(FlexPointsPlanTest, ASnappedTargetEndIsJoinedWithItsHeight) {
    StartLine();
    const CVerbindPos start = doc->CurrentEnd();
    CGleis* other = doc->AddElement(kStraight, 400, 100, kPi, 0, 9, 0);
    other->m_nHeight0 = 55;
    other->m_nHeight1 = 55;
    doc->RecalcElementEnds(other);
    doc->SetCurrentEnd(&start);
    FlexPointInput input = *doc->BeginFlexInput();
    input.points.push_back({400, 100});
    input.endAngle = 0.0f;
    input.target = End(other, 1);
    ASSERT_TRUE(doc->FinishFlexInput(input));
    CGleis* flex = input.edited;
    EXPECT_EQ(flex->m_arrEndLinks[1], other);
    EXPECT_EQ(other->m_arrEndLinks[0], flex);
    EXPECT_EQ(flex->m_nHeight1, 55);
}

// Changing a piece whose end 0 is open and end 1 joined turns it end for end: it starts at its
// old far end, its links and heights swap, in one step "Change flex track".
TEST_F(FlexPointsPlanTest, ChangingAReversedPieceSwapsItsEnds) {
    CGleis* first = StartLine();
    CGleis* flex = BuildThrough({{200, 50}, {300, 100}}, 0.0f);
    ASSERT_NE(flex, nullptr);
    ASSERT_EQ(doc->InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
    CGleis* after = doc->GetLastInserted();
    first->m_arrEndLinks[1] = nullptr;
    flex->m_arrEndLinks[0] = nullptr;
    flex->m_nHeight0 = 10;
    flex->m_nHeight1 = 20;
    doc->CheckPoint(UndoAction::AddTrack);
    doc->SetCurrentPos(flex);
    ASSERT_TRUE(doc->CanChangeFlexSymbol());

    std::optional<FlexPointInput> input = doc->LoadFlexForChange();
    ASSERT_TRUE(input.has_value());
    EXPECT_TRUE(input->reversed);
    EXPECT_EQ(input->edited, flex);
    ASSERT_EQ(input->points.size(), 3u);
    EXPECT_NEAR(input->points[0].x, 300.0f, 0.01f);
    EXPECT_NEAR(input->points[0].y, 100.0f, 0.01f);
    EXPECT_NEAR(input->points[2].x, 100.0f, 0.01f);
    EXPECT_NEAR(input->points[2].y, 0.0f, 0.01f);
    EXPECT_NEAR(input->startAngle, kPi, 1e-4f);
    EXPECT_NEAR(std::fabs(input->endAngle), kPi, 1e-4f);
    EXPECT_FLOAT_EQ(input->tension, 2.5f);

    const size_t steps = doc->UndoCount();
    ASSERT_TRUE(doc->FinishFlexInput(*input));
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    EXPECT_EQ(doc->GetUndoAction(), UndoAction::ChangeFlexTrack);
    EXPECT_EQ(input->edited, flex);
    EXPECT_NEAR(flex->m_x, 300.0f, 0.01f);
    EXPECT_NEAR(flex->m_y, 100.0f, 0.01f);
    EXPECT_EQ(flex->m_arrEndLinks[0], after);
    EXPECT_EQ(flex->m_arrEndLinks[1], nullptr);
    EXPECT_EQ(flex->m_nHeight0, 20);
    EXPECT_EQ(flex->m_nHeight1, 10);
    const CVerbindPos& far = End(flex, 2);
    EXPECT_NEAR(far.m_x, 100.0f, 0.01f);
    EXPECT_NEAR(far.m_y, 0.0f, 0.01f);
}

// A flex curve is taken by its two ends, its tension from its turn; a long point list brings at
// most 20 points after its start, the last its far end.
TEST_F(FlexPointsPlanTest, LoadingACurveOrALongPointList) {
    StartLine();
    ASSERT_TRUE(doc->InsertFlexPiece(FlexPiece(500.0f, 30.0f, 2)));
    CGleis* arc = doc->GetLastInserted();
    const CVerbindPos far = End(arc, 2);
    doc->SetCurrentPos(arc);
    std::optional<FlexPointInput> input = doc->LoadFlexForChange();
    ASSERT_TRUE(input.has_value());
    EXPECT_FALSE(input->reversed);
    ASSERT_EQ(input->points.size(), 2u);
    EXPECT_NEAR(input->points[0].x, 100.0f, 0.01f);
    EXPECT_NEAR(input->points[1].x, far.m_x, 0.01f);
    EXPECT_NEAR(input->points[1].y, far.m_y, 0.01f);
    EXPECT_NEAR(input->startAngle, 0.0f, 1e-4f);
    EXPECT_NEAR(input->endAngle, far.m_angle, 1e-4f);
    EXPECT_NEAR(input->tension, 3.2f - 1.3f / 6.0f, 1e-3f);

    std::vector<PlanPointF> many;
    for (int i = 1; i <= 30; ++i)
        many.push_back({far.m_x + 50.0f * static_cast<float>(i), far.m_y});
    doc->SetCurrentEnd(&far);
    CGleis* longOne = BuildThrough(many, far.m_angle);
    ASSERT_NE(longOne, nullptr);
    doc->SetCurrentPos(longOne);
    input = doc->LoadFlexForChange();
    ASSERT_TRUE(input.has_value());
    ASSERT_EQ(input->points.size(), 21u);
    EXPECT_NEAR(input->points[19].x, far.m_x + 950.0f, 0.1f);
    EXPECT_NEAR(input->points[20].x, far.m_x + 1500.0f, 0.1f);

    doc->SetCurrentPos(doc->Elements().front().get());
    EXPECT_FALSE(doc->CanChangeFlexSymbol()) << "a library straight is no flex piece";
    EXPECT_FALSE(doc->LoadFlexForChange().has_value());
}

// A mirrored flex curve changed without moving a point becomes a point-list piece of variant 0
// whose ends lie where the curve's ends lay. The mirrored curve's end 0 is its far end, so it is
// taken from end 1 and turned: its joint to the line becomes end 0.
TEST_F(FlexPointsPlanTest, AMirroredCurveKeepsItsEndsWhenChanged) {
    CGleis* first = StartLine();
    ASSERT_TRUE(doc->InsertFlexPiece(FlexPiece(500.0f, 30.0f, 1)));
    CGleis* arc = doc->GetLastInserted();
    ASSERT_EQ(arc->m_nVariant, 1);
    ASSERT_EQ(arc->m_arrEndLinks[1], first);
    const CVerbindPos far = End(arc, 1);
    const CVerbindPos joint = End(arc, 2);
    doc->SetCurrentPos(arc);
    std::optional<FlexPointInput> input = doc->LoadFlexForChange();
    ASSERT_TRUE(input.has_value());
    EXPECT_TRUE(input->reversed);
    ASSERT_TRUE(doc->FinishFlexInput(*input));
    EXPECT_EQ(arc->m_nVariant, 0);
    EXPECT_TRUE(IsPointListFlex(*app().FindGleisDef(arc->m_nKey)));
    EXPECT_EQ(arc->m_arrEndLinks[0], first);
    EXPECT_EQ(arc->m_arrEndLinks[1], nullptr);
    for (const auto& [before, end] : {std::pair{joint, 1}, std::pair{far, 2}}) {
        const CVerbindPos& after = End(arc, end);
        EXPECT_NEAR(after.m_x, before.m_x, 0.01f) << end;
        EXPECT_NEAR(after.m_y, before.m_y, 0.01f) << end;
        EXPECT_NEAR(std::fabs(NormWinkel(after.m_angle - before.m_angle)), 0.0f, 1e-4f) << end;
    }
}

// A point list keeps the tension it was written with; one written without tensions (as the
// transition curves are) is drawn, and so loaded, with 3.0.
TEST_F(FlexPointsPlanTest, AChangedPointListKeepsItsTension) {
    struct Case {
        const char* shape;
        size_t points;
        float tension;
    };
    const Case cases[] = {
        {"B30,Dp+,b,F3,0.00000,0.000000,100.0000,0.000000,100.0000,4.20,4.20,4.20,4.20,AZDp-,b,E#\n", 3,
         4.2f},
        {"B30,Dp+,b,F3,0.00000,0.000000,100.0000,0.000000,100.0000,AZDp-,b,E#\n", 3, 3.0f},
        {"B30,Dp+,b,F2,0.00000,0.000000,100.0000,9.00,9.00,AZDp-,b,E#\n", 2, 5.0f},
    };
    uint16_t key = 55100;
    for (const Case& c : cases) {
        AddDef(key, "Flex", "", "18xs", "F", 0, 200, "Flexgleis R-\n", c.shape, 2);
        CGleis* piece = doc->AddElement(key, 0, 500, 0, 0, 9, 0);
        doc->RecalcElementEnds(piece);
        doc->SetCurrentPos(piece);
        std::optional<FlexPointInput> input = doc->LoadFlexForChange();
        ASSERT_TRUE(input.has_value()) << c.shape;
        EXPECT_EQ(input->points.size(), c.points) << c.shape;
        EXPECT_FLOAT_EQ(input->tension, c.tension) << c.shape;
        EXPECT_NEAR(input->points.back().x, 100.0f * static_cast<float>(c.points - 1), 0.01f);
        ++key;
    }
}
