// The flex symbol commands of the plan view: Divide by a click on the piece, Bend flex turnout by
// the wheel and the arrow keys, Combine and Replace from their menu entries.

#include "platform/base/string_table.h"
#include "track/document/flex_builder.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

#include <QWheelEvent>
#include <cmath>

namespace {

constexpr uint16_t kBendable = 2101; // a flexible turnout bending between -1 and 2 degrees

class FlexOperationsTest : public MouseTest {
protected:
    FlexOperationsTest() {
        AddBendableTurnout(kBendable);
        UseFlexTrackSystem();
        app().RebuildSymbolMaps();
    }
    bool Enabled(unsigned id) {
        platform::CommandUi ui;
        ui.id = id;
        view->Commands().Update(ui);
        return ui.enabled;
    }
    // A flex piece at b's far end, the current element.
    CGleis* LayFlex(float radiusOrLength, float angle, int direction) {
        doc.SetCurrentEnd(doc.FindEndPosition(b, 2));
        EXPECT_TRUE(doc.InsertFlexPiece(FlexPiece(radiusOrLength, angle, direction)));
        CGleis* flex = doc.GetLastInserted();
        doc.SetCurrentPos(flex);
        return flex;
    }
    void Wheel(int delta) {
        const QPointF p(400, 300);
        QWheelEvent event(p, p, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void Key(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
};

} // namespace

// The mark follows the pointer along the piece; the click divides the piece there as one step,
// Esc leaves the plan as it was.
TEST_F(FlexOperationsTest, DivideMarksTheNearestPointAndTheClickDivides) {
    CGleis* flex = LayFlex(500.0f, 30.0f, 2);
    ASSERT_TRUE(Enabled(ID_EDIT_DIVIDE_FLEX));
    const CVerbindPos e0 = *doc.FindEndPosition(flex, 1), e1 = *doc.FindEndPosition(flex, 2);
    const auto middle = doc.NearestFlexPoint(*flex, (e0.m_x + e1.m_x) / 2, (e0.m_y + e1.m_y) / 2);
    ASSERT_TRUE(middle.has_value());
    const std::string state = PlanState(doc);
    const size_t steps = doc.UndoCount();

    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_DIVIDE_FLEX));
    ASSERT_TRUE(view->HoldsCapture());
    Move(At(middle->x, middle->y + 20.0f));
    const auto* op = ThePendingOperation().As<FlexDivideOperation>();
    ASSERT_NE(op, nullptr);
    ASSERT_TRUE(op->SplitPoint().has_value());
    EXPECT_NEAR(op->SplitPoint()->x, middle->x, 5.0f);
    EXPECT_NEAR(op->SplitPoint()->y, middle->y, 5.0f);
    const auto& mark = view->Feedback().planPolyline;
    ASSERT_EQ(mark.size(), 2u);
    EXPECT_NEAR((mark[0].x + mark[1].x) / 2, op->SplitPoint()->x, 0.01f);
    EXPECT_NEAR(std::hypot(mark[1].x - mark[0].x, mark[1].y - mark[0].y), 45.0f, 0.01f) << "1.5 track widths";
    Escape();
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_TRUE(view->Feedback().planPolyline.empty());
    EXPECT_EQ(PlanState(doc), state);
    EXPECT_EQ(doc.UndoCount(), steps);

    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_DIVIDE_FLEX));
    Move(At(middle->x, middle->y));
    Click(At(middle->x, middle->y));
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.GetElementCount(), 5);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::DivideFlexTrack);

    doc.SetCurrentPos(a);
    EXPECT_FALSE(Enabled(ID_EDIT_DIVIDE_FLEX));
}

// The wheel bends the turnout by a tenth of a degree a notch within its limits, the arrow keys
// by a notch; Esc gives back the identical file, the left button keeps the bend as one step.
TEST_F(FlexOperationsTest, BendFlexTurnoutByWheelWithinItsLimitsAndCancel) {
    CGleis* turnout = doc.AddElement(kBendable, 300.0f, 100.0f, 0.0f, 0, 9, 0);
    doc.RecalcElementEnds(turnout);
    const CVerbindPos joint = *doc.FindEndPosition(turnout, 2);
    CGleis* straight = doc.AddElement(kStraight, joint.m_x, joint.m_y, joint.m_angle, 0, 9, 0);
    JoinEnds(turnout, 1, straight, 0);
    doc.RecalcElementEnds(straight);
    doc.CheckPoint(UndoAction::AddTrack);
    doc.SetCurrentPos(a);
    EXPECT_FALSE(Enabled(ID_EDIT_BEND_FLEX_TURNOUT));
    doc.SetCurrentPos(turnout);
    ASSERT_TRUE(Enabled(ID_EDIT_BEND_FLEX_TURNOUT));
    std::vector<std::string> status;
    view->SetStatusSink([&](const std::string& text) { status.push_back(text); });
    const std::string before = SavedPlanBytes(doc);
    const std::string stateBefore = PlanState(doc);
    const size_t steps = doc.UndoCount();

    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_BEND_FLEX_TURNOUT));
    ASSERT_TRUE(view->HoldsCapture());
    ASSERT_GE(status.size(), 2u);
    EXPECT_EQ(status[status.size() - 2], platform::LoadString(IDS_BEND_FLEX_TURNOUT));
    EXPECT_EQ(status.back().rfind("Curvature: 0.000000\xB0", 0), 0u) << status.back();
    struct Step {
        int delta;
        int key;
        float bend;
    };
    for (const Step& s : {Step{360, 0, 0.3f}, Step{-1800, 0, -1.0f}, Step{0, Qt::Key_Up, -0.9f},
                          Step{0, Qt::Key_Left, -1.0f}, Step{3600, 0, 2.0f}, Step{0, Qt::Key_Down, 1.9f}}) {
        if (s.key != 0)
            Key(s.key);
        else
            Wheel(s.delta);
        EXPECT_NEAR(turnout->m_fExtraFloat, s.bend, 1e-4f) << s.delta << " " << s.key;
    }
    // The joined end stays put while the turnout bends.
    EXPECT_NEAR(doc.FindEndPosition(turnout, 2)->m_x, joint.m_x, 0.01f);
    EXPECT_NEAR(doc.FindEndPosition(turnout, 2)->m_y, joint.m_y, 0.01f);
    Escape();
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_EQ(PlanState(doc), stateBefore);
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
    view->SetStatusSink({}); // the list it writes to goes with this test
}

// Combine and Replace run from their entries, each enabled only where it applies.
TEST_F(FlexOperationsTest, CombineAndReplaceRunFromTheirEntries) {
    CGleis* first = LayFlex(500.0f, 30.0f, 2);
    doc.SetCurrentEnd(doc.FindEndPosition(first, 2));
    FlexPieceValues straight;
    straight.radiusOrLength = 200.0f;
    straight.direction = 0;
    ASSERT_TRUE(doc.InsertFlexPiece(straight));
    CGleis* second = doc.GetLastInserted();
    doc.SetCurrentPos(first);
    EXPECT_TRUE(Enabled(ID_EDIT_REPLACE_FLEX));
    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_REPLACE_FLEX));
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ReplaceFlexTrack);
    doc.ClearMarks();
    EXPECT_FALSE(Enabled(ID_EDIT_COMBINE_FLEX));
    first->m_bMarked = second->m_bMarked = true;
    ASSERT_TRUE(Enabled(ID_EDIT_COMBINE_FLEX));
    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_COMBINE_FLEX));
    EXPECT_EQ(doc.GetElementCount(), 4);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::CombineFlexTrack);
    doc.SetCurrentPos(a);
    EXPECT_FALSE(Enabled(ID_EDIT_REPLACE_FLEX));
}
