// Framework sides and ribs by mouse, the side dialog loop from a click, and the distance to the
// nearest framework side, driven by synthetic events on an offscreen view.

#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/framework.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

#include <QApplication>
#include <QWheelEvent>
#include <string>
#include <vector>

namespace {

class FrameworkMouseTest : public MouseTest {
protected:
    FrameworkMouseTest() { doc.CheckPoint(UndoAction::AddTrack); }
    // The framework pieces of the plan with the designation, in plan order.
    std::vector<const CGleis*> Pieces(const char* designation) const {
        std::vector<const CGleis*> pieces;
        for (const auto& e : doc.Elements()) {
            const CGleisDef* def = TheTrackApp().FindGleisDef(e->m_nKey);
            if (def != nullptr && def->m_strDesignation == designation)
                pieces.push_back(e.get());
        }
        return pieces;
    }
    static const std::string& DescriptionOf(const CGleis* e) {
        return TheTrackApp().FindGleisDef(e->m_nKey)->m_strDescription;
    }
    void Wheel(int delta) {
        const QPointF at(10, 10);
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    }
};

// The side dialog as a script of answers.
class ScriptedSides : public CEditPrompts {
public:
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return 2; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    int RunFrameworkSideDialog(CTrackDoc&, FrameworkSideValues& values) override {
        ++asked;
        values.extendX = asked == 1 ? 30.0f : 0.0f;
        values.extendY = asked == 1 ? 0.0f : 20.0f;
        values.text = "";
        return asked == 1 ? kFrameworkSideNext : kFrameworkSideExit;
    }
    int asked = 0;
};

} // namespace

// Each second click places a side and starts the next where it ended; the wheel bends the side
// being entered; a click on the last point ends the run, which is one step.
TEST_F(FrameworkMouseTest, SidesByClicksFollowOneAnotherAsOneStep) {
    const std::string before = SavedPlanBytes(doc);
    view->Commands().Dispatch(ID_INSERT_FRAMEWORK_SIDE);
    ASSERT_NE(ThePendingOperation().As<FrameworkSideOperation>(), nullptr);
    Click(At(0, 200));
    Move(At(300, 200));
    Click(At(300, 200));
    Move(At(300, 500));
    Wheel(-120 * 90); // ninety notches: a quarter circle
    EXPECT_EQ(ThePendingOperation().As<FrameworkSideOperation>()->ArcAngle(), 90.0f);
    EXPECT_EQ(view->Feedback().rubberStyle, 2);
    Click(At(300, 500));
    EXPECT_EQ(ThePendingOperation().As<FrameworkSideOperation>()->ArcAngle(), 0.0f);
    Click(At(0, 500));
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack) << "the run takes its step when it ends";
    Click(At(0, 500)); // on the point just placed: the end
    EXPECT_FALSE(view->HoldsCapture());
    const std::vector<const CGleis*> sides = Pieces("Platte");
    ASSERT_EQ(sides.size(), 3u);
    const PlanPointF p0 = view->ClientToPlan(At(0, 200).x(), At(0, 200).y());
    const PlanPointF p1 = view->ClientToPlan(At(300, 200).x(), At(300, 200).y());
    EXPECT_NEAR(sides[0]->m_x, (p0.x + p1.x) / 2.0f, 0.01f);
    EXPECT_EQ(DescriptionOf(sides[0]).rfind("T0.0000,0,Dp,", 0), 0u);
    EXPECT_EQ(DescriptionOf(sides[1]).rfind("NT90.0000,", 0), 0u) << DescriptionOf(sides[1]);
    EXPECT_EQ(DescriptionOf(sides[2]).rfind("T180.0000,0,Dp,", 0), 0u);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Plate);
    doc.Undo();
    // The plan file after its preview picture: the picture is drawn over the plan's extents,
    // which an undo in this fixture does not bring back to what the elements added by hand had.
    constexpr size_t kPreview = 5003;
    const std::string after = SavedPlanBytes(doc);
    EXPECT_TRUE(after.substr(kPreview) == before.substr(kPreview));
    EXPECT_EQ(doc.GetElementCount(), 3);
}

// With Shift at the first click the side dialog loop places the sides from the clicked point.
TEST_F(FrameworkMouseTest, ShiftAtTheFirstClickRunsTheSideDialogLoop) {
    ScriptedSides sides;
    ScopedEditPrompts scoped{sides};
    view->Commands().Dispatch(ID_INSERT_FRAMEWORK_SIDE);
    Click(At(0, 200), Qt::ShiftModifier);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(sides.asked, 2);
    const std::vector<const CGleis*> placed = Pieces("Platte");
    ASSERT_EQ(placed.size(), 2u);
    const PlanPointF start = view->ClientToPlan(At(0, 200).x(), At(0, 200).y());
    EXPECT_NEAR(placed[1]->m_x, std::round(start.x) + 300.0f, 0.5f);
    EXPECT_NEAR(placed[1]->m_y, std::round(start.y) + 100.0f, 0.5f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Plate);
    doc.Undo();
    EXPECT_TRUE(Pieces("Platte").empty());
}

TEST_F(FrameworkMouseTest, ARibIsOneStepOfItsOwn) {
    view->Commands().Dispatch(ID_INSERT_RIB);
    Click(At(0, 200));
    Move(At(0, 400));
    Wheel(-120 * 30); // a rib stays straight
    Click(At(0, 400));
    EXPECT_FALSE(view->HoldsCapture());
    const std::vector<const CGleis*> ribs = Pieces("Spante");
    ASSERT_EQ(ribs.size(), 1u);
    EXPECT_EQ(DescriptionOf(ribs[0]).rfind("T90.0000,0,PTp,", 0), 0u) << DescriptionOf(ribs[0]);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Ribs);
}

TEST_F(FrameworkMouseTest, AHiddenFrameworkLayerStartsNoSides) {
    platform::MessageRecorder recorder;
    doc.Layers()[0].visibility = 0;
    view->Commands().Dispatch(ID_INSERT_FRAMEWORK_SIDE);
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Last().text, platform::LoadString(IDS_FRAMEWORK_LAYER_HIDDEN));
}

// Without a current end the command beeps; beside a side it shows the clearance, beyond every
// side the status stays.
TEST_F(FrameworkMouseTest, DistanceToFrameworkSideShowsTheClearance) {
    const int beeps = doc.BeepCount();
    doc.SetCurrentEnd(nullptr);
    view->Commands().Dispatch(ID_EXTRAS_DISTANCE_FRAMEWORK);
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    ASSERT_NE(doc.MakeFrameworkSymbol(1000.0f, 0.0f, -200.0f, 250.0f, nullptr, 0.0f), nullptr);
    doc.SetCurrentEnd(doc.FindEndPosition(a, 0));
    view->Commands().Dispatch(ID_EXTRAS_DISTANCE_FRAMEWORK);
    EXPECT_EQ(view->GetStatusText(), "Clearence of tracks: 250.0 mm");
    view->ShowStatusText("kept");
    const CVerbindPos beyond(2000.0f, 250.0f, 0.0f, 1, loose); // in line with the side, past its end
    doc.SetCurrentEnd(&beyond);
    view->Commands().Dispatch(ID_EXTRAS_DISTANCE_FRAMEWORK);
    EXPECT_EQ(view->GetStatusText(), "kept");
}

// Hovering a corner of the current plate side tells that Shift keeps the neighbour; dragging it
// takes the side that meets it there along, as one step.
TEST_F(FrameworkMouseTest, APlateCornerDragTakesTheNeighbourAlong) {
    CGleis* bottom = doc.MakeFrameworkSymbol(400.0f, 0.0f, 0.0f, -200.0f, nullptr, 0.0f);
    CGleis* right = doc.MakeFrameworkSymbol(0.0f, 300.0f, 400.0f, -200.0f, nullptr, 0.0f);
    ASSERT_NE(right, nullptr);
    doc.SetCurrentPos(bottom);
    view->InvalidatePlan();
    view->RenderToImage();
    ASSERT_EQ(view->HandleCount(), 2);
    EXPECT_NEAR(view->HandlePoint(1).x, 400.0f, 0.01f);
    EXPECT_NEAR(view->HandlePoint(1).y, -200.0f, 0.01f);
    Move(At(400, -200));
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(view->GetStatusText(), platform::LoadString(IDS_MOVE_PLATE_POINT));
    Press(At(400, -200));
    ASSERT_NE(ThePendingOperation().As<HandleDragOperation>(), nullptr);
    Drag(At(500, -250));
    Release(At(500, -250));
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ChangeFrameworkSides);
    const auto b = doc.FrameworkPieceEnds(*bottom);
    const auto r = doc.FrameworkPieceEnds(*right);
    EXPECT_NEAR((*b)[0].x, 0.0f, 0.01f);
    EXPECT_NEAR((*b)[1].x, (*r)[0].x, 0.01f) << "the corner stays joined";
    EXPECT_NEAR((*b)[1].y, (*r)[0].y, 0.01f);
    EXPECT_NEAR((*b)[1].x, 500.0f, 3.0f); // to the pixel
    EXPECT_NEAR((*r)[1].y, 100.0f, 0.01f) << "the neighbour's far corner stays";
}

// Each side takes an own number of its own: when the last one is used the run ends with message
// 37 and takes its step; with none left the command starts nothing.
TEST_F(FrameworkMouseTest, TheLastFreeNumberEndsTheRun) {
    for (uint16_t key = 55000; key < 64999; ++key)
        AddDef(key, "Haus", "", "", "S", 1, 0, "Own\n", "T0,20,#", 0);
    app().RebuildSymbolMaps();
    ASSERT_EQ(app().FindFreeOwnNumber(), 64999);
    platform::MessageRecorder recorder;
    view->Commands().Dispatch(ID_INSERT_FRAMEWORK_SIDE);
    ASSERT_TRUE(view->HoldsCapture());
    Click(At(0, 200));
    Click(At(300, 200));
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Last().text, platform::LoadString(IDS_PLATE_MEMORY_FULL));
    ASSERT_EQ(Pieces("Platte").size(), 1u);
    EXPECT_EQ(Pieces("Platte").front()->m_nKey, 64999);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Plate);
    view->Commands().Dispatch(ID_INSERT_FRAMEWORK_SIDE);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(recorder.Count(), 2u);
    view->Commands().Dispatch(ID_INSERT_RIB);
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_EQ(recorder.Count(), 3u);
    EXPECT_EQ(recorder.Last().text, platform::LoadString(IDS_RIB_MEMORY_FULL));
}
