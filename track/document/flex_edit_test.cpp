// Generated flex symbols edited as a whole: divided, combined, replaced, and a flexible turnout
// referenced anew for its bend.

#include "platform/base/c_number.h"
#include "track/document/flex_builder.h"
#include "track/document/flex_points.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"

#include <cmath>

namespace {

constexpr uint16_t kBendable = 2101; // a flexible turnout bending between -1 and 2 degrees

} // namespace

class FlexEditTest : public PlanTest {
protected:
    FlexEditTest() {
        AddBendableTurnout(kBendable);
        UseFlexTrackSystem();
        app().RebuildSymbolMaps();
        NewPlan();
    }
    void NewPlan() {
        doc = std::make_unique<CTrackDoc>();
        doc->OnNewDocument();
        doc->m_nGleisSystem = 0;
    }
    // A straight, the flex piece behind it and a straight behind that; returns the flex piece.
    CGleis* LayRun(const FlexPieceValues& values, int h0, int h1) {
        EXPECT_EQ(doc->InsertElementAtCurrentEnd(kStraight, 0, 0, true), 2);
        EXPECT_TRUE(doc->InsertFlexPiece(values));
        CGleis* flex = doc->GetLastInserted();
        EXPECT_EQ(doc->InsertElementAtCurrentEnd(kStraight, 0, 0, true), 2);
        SetHeights(flex, h0, h1);
        doc->SetCurrentPos(flex);
        return flex;
    }
    // The piece's end heights, set as one edit step.
    void SetHeights(CGleis* flex, int h0, int h1) {
        PlanEdit edit(*doc, UndoAction::SetElevation);
        flex->m_nHeight0 = h0;
        flex->m_nHeight1 = h1;
        edit.Changed();
        EXPECT_TRUE(edit.Commit(0));
    }
    const CVerbindPos& EndOf(const CGleis* e, int end) {
        const CVerbindPos* p = doc->FindEndPosition(const_cast<CGleis*>(e), static_cast<uint8_t>(end + 1));
        EXPECT_NE(p, nullptr);
        static CVerbindPos none;
        return p ? *p : none;
    }

    std::unique_ptr<CTrackDoc> doc;
};

// Each kind of piece, divided at its middle, gives two halves joined where it was divided, the
// second one joined on to what followed, the heights split evenly; Undo gives the plan back
// byte for byte.
TEST_F(FlexEditTest, DividedAtTheMiddleTheHalvesMeetAndSplitTheHeights) {
    struct Case {
        const char* label;
        FlexPieceValues values;
        float halfLength;
    };
    const float arcHalf = FlexCurveLength(500.0f, 15.0f);
    for (const Case& c : {Case{"right curve", FlexPiece(500.0f, 30.0f, 2), arcHalf},
                          Case{"left curve", FlexPiece(500.0f, 30.0f, 1), arcHalf},
                          Case{"straight", FlexPiece(400.0f, 0.0f, 0), 200.0f}}) {
        SCOPED_TRACE(c.label);
        NewPlan();
        CGleis* flex = LayRun(c.values, 20, 80);
        CGleis* after = doc->Elements().back().get();
        const int k = 1 - (flex->m_nVariant == 1 ? 1 : 0);
        const CVerbindPos a = EndOf(flex, 1 - k), b = EndOf(flex, k);
        const std::string before = SavedPlanBytes(*doc);
        const size_t steps = doc->UndoCount();
        // The middle of the chord: its nearest point is the middle of the piece.
        const auto at = doc->NearestFlexPoint(*flex, (a.m_x + b.m_x) / 2.0f, (a.m_y + b.m_y) / 2.0f);
        ASSERT_TRUE(at.has_value());
        EXPECT_NEAR(at->along, c.halfLength, 2.0f);

        ASSERT_TRUE(doc->DivideFlexAt(*flex, *at));
        EXPECT_EQ(doc->UndoCount(), steps + 1);
        EXPECT_EQ(doc->GetUndoAction(), UndoAction::DivideFlexTrack);
        ASSERT_EQ(doc->GetElementCount(), 4);
        CGleis* second = doc->Elements().back().get();
        EXPECT_NE(second->m_nKey, flex->m_nKey);
        EXPECT_NEAR(app().FindGleisDef(flex->m_nKey)->m_fLength, c.halfLength, 2.0f);
        EXPECT_NEAR(app().FindGleisDef(second->m_nKey)->m_fLength, c.halfLength, 2.0f);
        const int j = 1 - (second->m_nVariant == 1 ? 1 : 0); // the second half's far end
        // The halves meet where the piece was divided, facing each other.
        const CVerbindPos split = EndOf(flex, k), join = EndOf(second, 1 - j);
        EXPECT_NEAR(split.m_x, join.m_x, 0.05f);
        EXPECT_NEAR(split.m_y, join.m_y, 0.05f);
        EXPECT_NEAR(std::fabs(NormWinkel(split.m_angle - join.m_angle)), kPi, 1e-3f);
        EXPECT_NEAR(split.m_x, at->x, 0.5f);
        EXPECT_NEAR(split.m_y, at->y, 0.5f);
        EXPECT_EQ(flex->m_arrEndLinks[size_t(k)], second);
        EXPECT_EQ(second->m_arrEndLinks[size_t(1 - j)], flex);
        // The far end is where it was, joined to what followed.
        EXPECT_NEAR(EndOf(second, j).m_x, b.m_x, 0.1f);
        EXPECT_NEAR(EndOf(second, j).m_y, b.m_y, 0.1f);
        EXPECT_EQ(second->m_arrEndLinks[size_t(j)], after);
        EXPECT_EQ(after->m_arrEndLinks[0], second);
        // 20 at end 0, 80 at end 1: 50 at the split, the outer ends unchanged.
        EXPECT_EQ(k == 1 ? flex->m_nHeight1 : flex->m_nHeight0, 50);
        EXPECT_EQ(k == 1 ? flex->m_nHeight0 : flex->m_nHeight1, k == 1 ? 20 : 80);
        EXPECT_EQ(1 - j == 0 ? second->m_nHeight0 : second->m_nHeight1, 50);
        EXPECT_EQ(j == 0 ? second->m_nHeight0 : second->m_nHeight1, k == 1 ? 80 : 20);

        doc->Undo();
        EXPECT_TRUE(SavedPlanBytes(*doc) == before);
    }
}

// A third of the way along, the heights follow the lengths.
TEST_F(FlexEditTest, TheSplitHeightFollowsTheLength) {
    CGleis* flex = LayRun(FlexPiece(300.0f, 0.0f, 0), 0, 90);
    const auto at = doc->NearestFlexPoint(*flex, flex->m_x + 100.0f, flex->m_y + 40.0f);
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->along, 100.0f, 0.01f);
    EXPECT_NEAR(at->distance, 40.0f, 0.01f);
    ASSERT_TRUE(doc->DivideFlexAt(*flex, *at));
    EXPECT_EQ(flex->m_nHeight1, 30);
    EXPECT_EQ(doc->Elements().back()->m_nHeight1, 90);
}

// A point at either end, or so near one that a part would have no length or angle, is refused
// with a beep: nothing changes and no step is taken.
TEST_F(FlexEditTest, ADivisionAtAnEndBeepsAndChangesNothing) {
    struct Case {
        const char* label;
        FlexPieceValues values;
        float along; // where on the piece, from its reference point
    };
    for (const Case& c : {Case{"curve start", FlexPiece(500.0f, 30.0f, 2), 0.0f},
                          Case{"curve end", FlexPiece(500.0f, 30.0f, 1), FlexCurveLength(500.0f, 30.0f)},
                          Case{"curve, part of no angle", FlexPiece(500.0f, 30.0f, 2), 0.3f},
                          Case{"straight start", FlexPiece(400.0f, 0.0f, 0), 0.0f},
                          Case{"straight end", FlexPiece(400.0f, 0.0f, 0), 400.0f}}) {
        SCOPED_TRACE(c.label);
        NewPlan();
        CGleis* flex = LayRun(c.values, 0, 40);
        const std::string state = PlanState(*doc);
        const size_t steps = doc->UndoCount();
        const int beeps = doc->BeepCount();
        CTrackDoc::FlexSplitPoint at;
        const float a = flex->m_angle;
        const float radius = c.values.angle > 0.0f ? c.values.radiusOrLength : 0.0f;
        const float turn = radius > 0.0f ? c.along / radius * (flex->m_nVariant == 1 ? 1.0f : -1.0f) : 0.0f;
        at.direction = NormWinkel(a + turn);
        at.along = c.along;
        at.x = flex->m_x + c.along * std::cos(a);
        at.y = flex->m_y + c.along * std::sin(a);
        EXPECT_FALSE(doc->DivideFlexAt(*flex, at));
        EXPECT_EQ(doc->BeepCount(), beeps + 1);
        EXPECT_EQ(doc->UndoCount(), steps);
        EXPECT_EQ(PlanState(*doc), state);
    }
    // The nearest point of a probe beyond the far end is that end: refused as well.
    NewPlan();
    CGleis* flex = LayRun(FlexPiece(400.0f, 0.0f, 0), 0, 0);
    const auto at = doc->NearestFlexPoint(*flex, flex->m_x + 900.0f, flex->m_y);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->along, 400.0f);
    EXPECT_FALSE(doc->DivideFlexAt(*flex, *at));
}

// Only generated flex symbols are divided.
TEST_F(FlexEditTest, OnlyAFlexSymbolCanBeDivided) {
    CGleis* flex = LayRun(FlexPiece(500.0f, 30.0f, 2), 0, 0);
    EXPECT_TRUE(doc->CanDivideFlexSymbol());
    doc->SetCurrentPos(doc->Elements().front().get());
    EXPECT_FALSE(doc->CanDivideFlexSymbol());
    EXPECT_FALSE(doc->NearestFlexPoint(*doc->Elements().front(), 0.0f, 0.0f).has_value());
    doc->SetCurrentPos(nullptr);
    EXPECT_FALSE(doc->CanDivideFlexSymbol());
    doc->SetCurrentPos(flex);
    EXPECT_EQ(doc->GetFlexToDivide(), flex);
}

// Replace: the names and width of the chosen flex track, the shape kept; a description of
// another kind keeps everything after its first comma. One step, undone byte for byte.
TEST_F(FlexEditTest, ReplaceRewritesTheDescriptionWithTheChosenFlexTrack) {
    CGleis* curve = LayRun(FlexPiece(500.0f, 30.0f, 2), 0, 0);
    const std::string before = SavedPlanBytes(*doc);
    app().m_strLibParam[static_cast<size_t>('F' - 'A')] = "Other,901,18xt";
    app().m_fLibParam[static_cast<size_t>('c' - 'a')] = 16.4f;
    ASSERT_TRUE(doc->CanReplaceFlex());
    const size_t steps = doc->UndoCount();
    ASSERT_TRUE(doc->ReplaceFlexSymbol());
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    EXPECT_EQ(doc->GetUndoAction(), UndoAction::ReplaceFlexTrack);
    EXPECT_EQ(CTrackDoc::GetActionName(UndoAction::ReplaceFlexTrack), "Flexgleis ersetzen");
    const CGleisDef* def = app().FindGleisDef(curve->m_nKey);
    EXPECT_EQ(def->m_strDesignation, "Other");
    EXPECT_EQ(def->m_strSecondName, "901");
    EXPECT_EQ(def->m_strModelFile, "18xt");
    EXPECT_TRUE(def->m_strDescription == "B16,Dp+,b,PNK-15.00,500.0,AZNBK-30.00,500.0,BDp-,b,E*Tp+,b,Tp+,0,"
                                         "K30.00,508.0,Tp+,c,Tp+,0,K-30.00,492.0,Tp+,0.0,Tp+,0,K30.00,0.0,#"
                                         "K30.00,500.0,>#\n")
        << def->m_strDescription;
    doc->Undo();
    // The plan file also holds the track system's values: back to those it was saved with.
    UseFlexTrackSystem();
    EXPECT_TRUE(SavedPlanBytes(*doc) == before);
    app().m_strLibParam[static_cast<size_t>('F' - 'A')] = "Other,901,18xt";
    app().m_fLibParam[static_cast<size_t>('c' - 'a')] = 16.4f;

    // A description of another kind: only its "B" code changes.
    CGleis* piece = doc->Elements().back().get();
    for (const auto& e : doc->Elements())
        if (CGleisDef::IsOwnNumber(e->m_nKey))
            piece = e.get();
    CGleisDef* own = app().FindGleisDef(piece->m_nKey);
    own->m_strDescription = "B13030,Dp+,b,F2,0.10000,0.050000,100.0000,2.50,2.50,AZDp-,b,E#\n";
    doc->SetCurrentPos(piece);
    ASSERT_TRUE(doc->ReplaceFlexSymbol());
    EXPECT_TRUE(own->m_strDescription == "B16,Dp+,b,F2,0.10000,0.050000,100.0000,2.50,2.50,AZDp-,b,E#\n");

    // A library piece is not replaced.
    doc->SetCurrentPos(doc->Elements().front().get());
    EXPECT_FALSE(doc->CanReplaceFlex());
    app().m_strLibParam[static_cast<size_t>('F' - 'A')] = "";
    doc->SetCurrentPos(piece);
    EXPECT_FALSE(doc->CanReplaceFlex()) << "without flex track in the track system";
}

// The bend begins at the turnout's first joined end other than its reference: the turnout is
// referenced there and lies where it lay; a cancel puts back every field, a bend is one step.
TEST_F(FlexEditTest, ABendIsReferencedAtTheJoinedEndAndCancelsExactly) {
    CGleis* turnout = doc->AddElement(kBendable, 100.0f, 50.0f, 0.3f, 0, 0, 0);
    doc->RecalcElementEnds(turnout);
    const CVerbindPos joint = EndOf(turnout, 1);
    CGleis* straight = doc->AddElement(kStraight, joint.m_x, joint.m_y, joint.m_angle, 0, 0, 0);
    JoinEnds(turnout, 1, straight, 0);
    doc->RecalcElementEnds(straight);
    const std::array<CVerbindPos, 3> ends = {EndOf(turnout, 0), EndOf(turnout, 1), EndOf(turnout, 2)};
    doc->SetCurrentPos(straight);
    EXPECT_FALSE(doc->CanBendFlexTurnout());
    doc->SetCurrentPos(turnout);
    ASSERT_TRUE(doc->CanBendFlexTurnout());
    const std::string state = PlanState(*doc);
    const size_t steps = doc->UndoCount();

    const auto start = doc->BeginFlexTurnoutBend();
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(turnout->m_nVariant, 1);
    EXPECT_NEAR(turnout->m_x, joint.m_x, 1e-3f);
    EXPECT_NEAR(turnout->m_y, joint.m_y, 1e-3f);
    for (int end = 0; end < 3; ++end) {
        EXPECT_NEAR(EndOf(turnout, end).m_x, ends[size_t(end)].m_x, 0.01f) << end;
        EXPECT_NEAR(EndOf(turnout, end).m_y, ends[size_t(end)].m_y, 0.01f) << end;
    }
    doc->SetFlexTurnoutBend(*turnout, 1.5f);
    // The joined end stays where it is while the turnout bends.
    EXPECT_NEAR(EndOf(turnout, 1).m_x, joint.m_x, 0.01f);
    EXPECT_NEAR(EndOf(turnout, 1).m_y, joint.m_y, 0.01f);
    doc->CancelFlexTurnoutBend(*start);
    EXPECT_EQ(PlanState(*doc), state);
    EXPECT_EQ(doc->UndoCount(), steps);

    const auto again = doc->BeginFlexTurnoutBend();
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(doc->FinishFlexTurnoutBend(*again)) << "not bent: no step";
    doc->SetFlexTurnoutBend(*turnout, 0.5f);
    EXPECT_TRUE(doc->FinishFlexTurnoutBend(*again));
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    EXPECT_EQ(doc->GetUndoAction(), UndoAction::BendFlexTurnout);
}

class FlexPointListTest : public FlexEditTest {
protected:
    // A straight, a point-list piece through (300, 80) to (500, 0) and a straight behind it.
    CGleis* LayPointList(int h0, int h1) {
        EXPECT_EQ(doc->InsertElementAtCurrentEnd(kStraight, 0, 0, true), 2);
        auto input = doc->BeginFlexInput();
        EXPECT_TRUE(input.has_value());
        input->points.push_back({300.0f, 80.0f});
        input->points.push_back({500.0f, 0.0f});
        EXPECT_TRUE(doc->FinishFlexInput(*input));
        CGleis* flex = input->edited;
        doc->SetCurrentEnd(doc->FindEndPosition(flex, 2));
        EXPECT_EQ(doc->InsertElementAtCurrentEnd(kStraight, 0, 0, true), 2);
        SetHeights(flex, h0, h1);
        doc->SetCurrentPos(flex);
        return flex;
    }
};

// A point-list piece is divided on its smooth curve: two point-list pieces that meet there and
// share the length and the rise; Undo gives the plan back byte for byte.
TEST_F(FlexPointListTest, APointListPieceIsDividedOnItsCurve) {
    CGleis* flex = LayPointList(0, 60);
    CGleis* after = doc->Elements().back().get();
    ASSERT_TRUE(doc->CanDivideFlexSymbol());
    const float length = app().FindGleisDef(flex->m_nKey)->m_fLength;
    const CVerbindPos far = EndOf(flex, 1);
    const std::string before = SavedPlanBytes(*doc);
    const auto at = doc->NearestFlexPoint(*flex, 300.0f, 95.0f);
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, 300.0f, 3.0f) << "the curve runs through its points";
    EXPECT_NEAR(at->y, 80.0f, 3.0f);
    EXPECT_NEAR(at->distance, std::hypot(at->x - 300.0f, at->y - 95.0f), 1e-3f);
    ASSERT_TRUE(doc->DivideFlexAt(*flex, *at));
    ASSERT_EQ(doc->GetElementCount(), 4);
    CGleis* second = doc->Elements().back().get();
    const CGleisDef* d1 = app().FindGleisDef(flex->m_nKey);
    const CGleisDef* d2 = app().FindGleisDef(second->m_nKey);
    ASSERT_TRUE(d1 && d2);
    EXPECT_TRUE(IsPointListFlex(*d1));
    EXPECT_TRUE(IsPointListFlex(*d2));
    EXPECT_NEAR(d1->m_fLength + d2->m_fLength, length, 2.0f);
    EXPECT_NEAR(d1->m_fLength, at->along, 2.0f);
    const CVerbindPos split = EndOf(flex, 1), join = EndOf(second, 0);
    EXPECT_NEAR(split.m_x, join.m_x, 0.05f);
    EXPECT_NEAR(split.m_y, join.m_y, 0.05f);
    EXPECT_NEAR(std::fabs(NormWinkel(split.m_angle - join.m_angle)), kPi, 1e-3f);
    EXPECT_NEAR(EndOf(second, 1).m_x, far.m_x, 0.1f);
    EXPECT_NEAR(EndOf(second, 1).m_y, far.m_y, 0.1f);
    EXPECT_EQ(second->m_arrEndLinks[1], after);
    EXPECT_EQ(after->m_arrEndLinks[0], second);
    const int splitHeight = RoundInt(d1->m_fLength / length * 60.0f);
    EXPECT_EQ(flex->m_nHeight1, splitHeight);
    EXPECT_EQ(second->m_nHeight0, splitHeight);
    EXPECT_EQ(second->m_nHeight1, 60);
    doc->Undo();
    EXPECT_TRUE(SavedPlanBytes(*doc) == before);
}

// Two marked joined flex pieces become one point-list piece from the one's far end to the
// other's, joined on both sides, whichever of them comes first in the plan. One step, and one
// Undo gives both back.
TEST_F(FlexEditTest, TwoJoinedFlexPiecesCombineIntoOneAndUndoGivesBothBack) {
    for (bool secondFirst : {false, true}) {
        SCOPED_TRACE(secondFirst ? "the second piece first in the plan" : "in order");
        NewPlan();
        EXPECT_EQ(doc->InsertElementAtCurrentEnd(kStraight, 0, 0, true), 2);
        CGleis* start = doc->GetLastInserted();
        ASSERT_TRUE(doc->InsertFlexPiece(FlexPiece(500.0f, 30.0f, 2)));
        CGleis* a = doc->GetLastInserted();
        ASSERT_TRUE(doc->InsertFlexPiece(FlexPiece(300.0f, 0.0f, 0)));
        CGleis* b = doc->GetLastInserted();
        EXPECT_EQ(doc->InsertElementAtCurrentEnd(kStraight, 0, 0, true), 2);
        CGleis* end = doc->GetLastInserted();
        const CVerbindPos farA = EndOf(a, 0), farB = EndOf(b, 1);
        {
            PlanEdit edit(*doc, UndoAction::SetElevation);
            start->m_nHeight0 = start->m_nHeight1 = a->m_nHeight0 = 10;
            a->m_nHeight1 = b->m_nHeight0 = 20;
            b->m_nHeight1 = end->m_nHeight0 = end->m_nHeight1 = 30;
            if (secondFirst)
                doc->MoveElementInZOrder(a, true);
            edit.Changed();
            ASSERT_TRUE(edit.Commit(0));
        }
        a->m_bMarked = b->m_bMarked = true;
        doc->CountMarked();
        ASSERT_TRUE(doc->CanCombineFlex());
        const std::string before = SavedPlanBytes(*doc);
        const size_t steps = doc->UndoCount();

        ASSERT_TRUE(doc->CombineFlexSymbols());
        EXPECT_EQ(doc->UndoCount(), steps + 1);
        EXPECT_EQ(doc->GetUndoAction(), UndoAction::CombineFlexTrack);
        ASSERT_EQ(doc->GetElementCount(), 3);
        CGleis* flex = doc->GetCurrentPos();
        ASSERT_TRUE(flex == a || flex == b);
        const CGleisDef* def = app().FindGleisDef(flex->m_nKey);
        ASSERT_NE(def, nullptr);
        EXPECT_TRUE(IsPointListFlex(*def));
        EXPECT_NEAR(def->m_fLength, FlexCurveLength(500.0f, 30.0f) + 300.0f, 5.0f);
        // The piece runs from the end of whichever came first; its ends are the old far ends.
        const int i =
            std::hypot(EndOf(flex, 0).m_x - farA.m_x, EndOf(flex, 0).m_y - farA.m_y) < 0.05f ? 0 : 1;
        EXPECT_EQ(i, secondFirst ? 1 : 0);
        for (const auto& [end, was] : {std::pair{i, farA}, std::pair{1 - i, farB}}) {
            EXPECT_NEAR(EndOf(flex, end).m_x, was.m_x, 0.05f) << end;
            EXPECT_NEAR(EndOf(flex, end).m_y, was.m_y, 0.05f) << end;
            EXPECT_NEAR(NormWinkel(EndOf(flex, end).m_angle - was.m_angle), 0.0f, 1e-3f) << end;
        }
        EXPECT_EQ(flex->m_arrEndLinks[size_t(i)], start);
        EXPECT_EQ(flex->m_arrEndLinks[size_t(1 - i)], end);
        EXPECT_EQ(start->m_arrEndLinks[1], flex);
        EXPECT_EQ(end->m_arrEndLinks[0], flex);
        EXPECT_EQ(i == 0 ? flex->m_nHeight0 : flex->m_nHeight1, 10);
        EXPECT_EQ(i == 0 ? flex->m_nHeight1 : flex->m_nHeight0, 30);

        doc->Undo();
        EXPECT_EQ(doc->GetElementCount(), 4);
        EXPECT_TRUE(SavedPlanBytes(*doc) == before);
    }
}

// Combine wants exactly two marked flex pieces joined to each other.
TEST_F(FlexEditTest, CombineNeedsTwoMarkedJoinedFlexPieces) {
    EXPECT_EQ(doc->InsertElementAtCurrentEnd(kStraight, 0, 0, true), 2);
    CGleis* straight = doc->GetLastInserted();
    ASSERT_TRUE(doc->InsertFlexPiece(FlexPiece(500.0f, 30.0f, 2)));
    CGleis* a = doc->GetLastInserted();
    ASSERT_TRUE(doc->InsertFlexPiece(FlexPiece(300.0f, 0.0f, 0)));
    CGleis* b = doc->GetLastInserted();
    doc->SetCurrentEnd(doc->FindEndPosition(straight, 1));
    ASSERT_TRUE(doc->InsertFlexPiece(FlexPiece(200.0f, 0.0f, 0)));
    CGleis* loose = doc->GetLastInserted(); // joined to the straight only
    struct Case {
        const char* label;
        std::vector<CGleis*> marked;
        bool can;
    };
    for (const Case& c :
         {Case{"joined pair", {a, b}, true}, Case{"one", {a}, false}, Case{"not joined", {b, loose}, false},
          Case{"a library piece", {straight, a}, false}, Case{"three", {a, b, loose}, false}}) {
        doc->ClearMarks();
        for (CGleis* e : c.marked)
            e->m_bMarked = true;
        EXPECT_EQ(doc->CanCombineFlex(), c.can) << c.label;
    }
    doc->ClearMarks();
    const int beeps = doc->BeepCount();
    const std::string state = PlanState(*doc);
    EXPECT_FALSE(doc->CombineFlexSymbols());
    EXPECT_EQ(doc->BeepCount(), beeps + 1);
    EXPECT_EQ(PlanState(*doc), state);
}

// A piece of many points is divided with all of them: the second part still runs through the
// far points, and the lengths add up to nearly the old one (the curve bends a little differently
// next to the split).
TEST_F(FlexPointListTest, ADividedPieceKeepsEveryPoint) {
    EXPECT_EQ(doc->InsertElementAtCurrentEnd(kStraight, 0, 0, true), 2);
    auto input = doc->BeginFlexInput();
    ASSERT_TRUE(input.has_value());
    for (int i = 1; i <= 30; ++i)
        input->points.push_back({100.0f + 120.0f * static_cast<float>(i), i % 2 == 0 ? 0.0f : 40.0f});
    ASSERT_TRUE(doc->FinishFlexInput(*input));
    CGleis* flex = input->edited;
    doc->SetCurrentPos(flex);
    const float length = app().FindGleisDef(flex->m_nKey)->m_fLength;
    const auto at = doc->NearestFlexPoint(*flex, 100.0f + 120.0f * 3.5f, 20.0f);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->segment, 3);
    ASSERT_TRUE(doc->DivideFlexAt(*flex, *at));
    const CGleis* second = doc->Elements().back().get();
    EXPECT_NEAR(app().FindGleisDef(flex->m_nKey)->m_fLength + app().FindGleisDef(second->m_nKey)->m_fLength,
                length, 20.0f);
    EXPECT_NEAR(EndOf(second, 1).m_x, 100.0f + 120.0f * 30.0f, 0.1f);
    const auto through = doc->NearestFlexPoint(*second, 100.0f + 120.0f * 25.0f, 40.0f);
    ASSERT_TRUE(through.has_value());
    EXPECT_LT(through->distance, 1.0f);
}
