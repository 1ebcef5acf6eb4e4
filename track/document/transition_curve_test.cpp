// The transition curve: the clothoid search, the piece's shape string and name, and laying it.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/flex_builder.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/transition_curve.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <cmath>

namespace {

TransitionValues Values(int type, int direction, float angle, float radiusStart, float radiusEnd) {
    TransitionValues v;
    v.type = type;
    v.direction = direction;
    v.angle = angle;
    v.radiusStart = radiusStart;
    v.radiusEnd = radiusEnd;
    return v;
}

// The tangent direction of the polyline at point i (radians), from its neighbours.
double Tangent(const TransitionShape& s, int i) {
    const PlanPointF& a = s.points[static_cast<size_t>(std::max(i - 1, 0))];
    const PlanPointF& b = s.points[static_cast<size_t>(std::min(i + 1, 100))];
    return std::atan2(b.y - a.y, b.x - a.x);
}

} // namespace

TEST(TransitionShape, FromStraightIntoACurveNeverCutsAndTakesOnePass) {
    const TransitionShape s = ComputeTransitionShape(Values(0, 0, 30.0f, 360.0f, 500.0f));
    EXPECT_EQ(s.cut, 0);
    EXPECT_EQ(s.passes, 1);
    EXPECT_FALSE(s.hasCutRadius);
    EXPECT_FALSE(s.mirrored);
    EXPECT_EQ(s.workingType, 0);
    EXPECT_FLOAT_EQ(s.endRadius, 500.0f);
    EXPECT_NEAR(Tangent(s, 0), 0.0, 0.02);
    EXPECT_NEAR(Tangent(s, 100), 30.0 * 0.01745329, 0.02);
    // A clothoid turning by theta to radius R is 2 theta R long.
    EXPECT_NEAR(TransitionLength(s), 2.0 * 30.0 * 0.01745329 * 500.0, 1.0);
    FlexParams p;
    p.widthCode = 30.0f;
    const std::optional<std::string> d = TransitionDescription(s, p);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->rfind("B30,Dp+,b,F5,0.52360,", 0), 0u) << *d;
    EXPECT_EQ(d->size() - d->rfind("AZDp-,b,E#\n"), 11u) << *d;
    EXPECT_TRUE(TransitionText(s, 30.0f) == "Flexgleis R500- /30\xB0 TB\n");
    // To the right the same curve is mirrored and its turn is negative.
    const TransitionShape right = ComputeTransitionShape(Values(0, 1, 30.0f, 360.0f, 500.0f));
    EXPECT_TRUE(right.mirrored);
    EXPECT_NEAR(right.points[100].y, -s.points[100].y, 1e-3f);
    EXPECT_EQ(TransitionDescription(right, p)->rfind("B30,Dp+,b,F5,-0.52360,", 0), 0u);
}

// Between radii 600 and 400 for 15 degrees: cut where the clothoid's radius falls below 600,
// turning 15 degrees after the cut.
TEST(TransitionShape, BetweenTwoRadiiTheClothoidIsCutAtTheLargerOne) {
    const TransitionShape s = ComputeTransitionShape(Values(2, 0, 15.0f, 600.0f, 400.0f));
    EXPECT_TRUE(s.hasCutRadius);
    EXPECT_FLOAT_EQ(s.cutRadius, 600.0f);
    EXPECT_FLOAT_EQ(s.endRadius, 400.0f);
    EXPECT_EQ(s.workingType, 0);
    EXPECT_GT(s.cut, 0);
    EXPECT_LT(s.cut, 100);
    EXPECT_LE(s.passes, TransitionShape::kMaxPasses);
    EXPECT_NEAR(Tangent(s, s.cut), 0.0, 0.02) << "the cut is turned onto the x axis";
    EXPECT_NEAR(Tangent(s, 100) - Tangent(s, s.cut), 15.0 * 0.01745329, 0.02);
    // On a clothoid the radius is inversely proportional to the arc length: at the cut, 600.
    const double arcRatio = static_cast<double>(s.cut) / 100.0; // tau grows as the index does
    EXPECT_NEAR(400.0 / std::sqrt(arcRatio), 600.0, 30.0);
    EXPECT_TRUE(TransitionText(s, 15.0f) == "Flexgleis R600-400/15\xB0 TB\n");
    // The smaller radius first: the same piece, laid turned about.
    const TransitionShape reversed = ComputeTransitionShape(Values(2, 0, 15.0f, 400.0f, 600.0f));
    EXPECT_EQ(reversed.workingType, 1);
    EXPECT_TRUE(reversed.mirrored);
    EXPECT_EQ(reversed.cut, s.cut);
}

// Equal radii leave nothing between the cut and the end: no shape string.
TEST(TransitionShape, EqualRadiiCollapseTheSegments) {
    const TransitionShape s = ComputeTransitionShape(Values(2, 0, 15.0f, 400.0f, 400.0f));
    EXPECT_LE(s.passes, TransitionShape::kMaxPasses);
    FlexParams p;
    p.widthCode = 30.0f;
    EXPECT_FALSE(TransitionDescription(s, p).has_value()) << "cut at " << s.cut;
}

// ---- Laying a transition curve -----------------------------------------------------------

class TransitionPlanTest : public PlanTest {
protected:
    TransitionPlanTest() {
        app().m_fLibParam[static_cast<size_t>('c' - 'a')] = 30.0f;
        doc.OnNewDocument();
        EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
        start = doc.GetLastInserted();
    }
    ~TransitionPlanTest() override {
        std::error_code ec;
        std::filesystem::remove(Root() / "saved_plan.tra", ec);
    }
    CTrackDoc doc;
    CGleis* start = nullptr;
};

TEST_F(TransitionPlanTest, FromStraightIntoACurveContinuesTheEnd) {
    const CVerbindPos from = doc.CurrentEnd();
    const size_t steps = doc.UndoCount();
    ASSERT_EQ(doc.InsertTransitionCurve(Values(0, 0, 30.0f, 360.0f, 500.0f)),
              CTrackDoc::TransitionOutcome::Inserted);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    CGleis* piece = doc.GetLastInserted();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->m_arrEndLinks[0], start);
    const CGleisDef* def = app().FindGleisDef(piece->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strKind, "F");
    EXPECT_EQ(def->m_nEndCount, 2);
    EXPECT_EQ(def->m_nVariantCount, 0);
    EXPECT_TRUE(def->m_strText == "Flexgleis R500- /30\xB0 TB\n");
    const TransitionShape shape = ComputeTransitionShape(Values(0, 0, 30.0f, 360.0f, 500.0f));
    EXPECT_FLOAT_EQ(def->m_fLength, TransitionLength(shape));
    // The far end lies where the clothoid ends, turned by 30 degrees to the left.
    const CVerbindPos to = doc.CurrentEnd();
    EXPECT_EQ(to.m_pElement, piece);
    EXPECT_NEAR(to.m_x - from.m_x, shape.points[100].x, 0.5f);
    EXPECT_NEAR(to.m_y - from.m_y, shape.points[100].y, 0.5f);
    EXPECT_NEAR(to.m_angle - from.m_angle, 30.0f * 0.01745329f, 0.01f);
}

// From a curve into straight the piece is turned about: its curved end joins the current end,
// its ends are recorded afresh and its straight end becomes the current end.
TEST_F(TransitionPlanTest, FromACurveIntoStraightIsLaidTurnedAbout) {
    for (int direction : {0, 1}) {
        const CVerbindPos from = doc.CurrentEnd();
        ASSERT_EQ(doc.InsertTransitionCurve(Values(1, direction, 30.0f, 360.0f, 500.0f)),
                  CTrackDoc::TransitionOutcome::Inserted);
        CGleis* piece = doc.GetLastInserted();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->m_arrEndLinks[0], nullptr) << direction;
        EXPECT_EQ(piece->m_arrEndLinks[1], from.m_pElement) << direction;
        const CVerbindPos* curved = doc.LookupEndPosition(piece, 2);
        ASSERT_NE(curved, nullptr);
        EXPECT_NEAR(curved->m_x, from.m_x, 0.5f) << direction;
        EXPECT_NEAR(curved->m_y, from.m_y, 0.5f) << direction;
        EXPECT_NEAR(std::fabs(NormWinkel(curved->m_angle - from.m_angle)), kPi, 0.01f) << direction;
        const CVerbindPos to = doc.CurrentEnd();
        EXPECT_EQ(to.m_pElement, piece);
        EXPECT_EQ(to.m_nEnd, 1);
        const float turn = direction == 0 ? 30.0f * 0.01745329f : -30.0f * 0.01745329f;
        EXPECT_NEAR(NormWinkel(to.m_angle - from.m_angle), turn, 0.01f) << direction;
    }
}

// Equal radii: message 302; No ends the command and Yes asks for other values, neither
// changing the plan file or taking a step.
TEST_F(TransitionPlanTest, EqualRadiiAskForOtherValues) {
    const std::string before = SavedPlanBytes(doc);
    const size_t steps = doc.UndoCount();
    platform::MessageRecorder messages({platform::IDNO, platform::IDYES});
    EXPECT_EQ(doc.InsertTransitionCurve(Values(2, 0, 15.0f, 400.0f, 400.0f)),
              CTrackDoc::TransitionOutcome::Ended);
    EXPECT_EQ(doc.InsertTransitionCurve(Values(2, 1, 15.0f, 400.0f, 400.0f)),
              CTrackDoc::TransitionOutcome::Retry);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_EASEMENT_RADII_TOO_CLOSE));
    EXPECT_EQ(messages.Last().flags, platform::MB_YESNO | platform::MB_ICONERROR);
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
}

TEST_F(TransitionPlanTest, AJoinedEndTakesNoTransitionCurve) {
    const CVerbindPos joined = *doc.LookupEndPosition(start, 2);
    EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
    doc.SetCurrentEnd(&joined);
    const std::string before = PlanState(doc);
    const size_t steps = doc.UndoCount();
    const int beeps = doc.BeepCount();
    EXPECT_EQ(doc.InsertTransitionCurve(Values(0, 0, 30.0f, 360.0f, 500.0f)),
              CTrackDoc::TransitionOutcome::Refused);
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_TRUE(PlanState(doc) == before);
}
