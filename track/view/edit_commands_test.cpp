// The editing commands reach the document through the view's command target, with their
// update-UI state.

#include "platform/gdi/qt_test_environment.h"
#include "platform/ui/command_target.h"
#include "track/document/edit_prompts.h"
#include "track/document/helix_builder.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/transition_curve.h"
#include "track/library/command_ids.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QTest>

namespace {

const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

class EditCommandsTest : public PlanTest {
protected:
    EditCommandsTest() {
        doc.OnNewDocument();
        view = std::make_unique<CTrackView>(&doc);
        view->SetSettings(&settings);
        route.Append(&view->Commands());
    }
    ~EditCommandsTest() override {
        view.reset();
        app().ClearClipboardList();
    }
    bool Enabled(unsigned id) const { return route.Update(id).enabled; }

    CTrackDoc doc;
    ViewSettings settings;
    std::unique_ptr<CTrackView> view;
    platform::CommandRoute route;
};

} // namespace

TEST_F(EditCommandsTest, CommandsFollowTheStateOfThePlan) {
    const unsigned needsSomething[] = {ID_EDIT_DELETE,      ID_EDIT_COPY,       ID_EDIT_CUT,
                                       ID_EDIT_PASTE,       ID_EDIT_ROTATE,     ID_EDIT_CLEAR_ALL,
                                       ID_EDIT_MOVE_DIALOG, ID_EDIT_CONNECT_END};
    for (unsigned id : needsSomething)
        EXPECT_FALSE(Enabled(id)) << id;
    doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true);
    doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true);
    EXPECT_TRUE(Enabled(ID_EDIT_DELETE));
    EXPECT_TRUE(Enabled(ID_EDIT_CONNECT_END));

    // Copy the current element, paste it free (dropped at once: one step), delete the copy.
    doc.SetCurrentPos(doc.GetLastInserted());
    ASSERT_TRUE(route.Dispatch(ID_EDIT_COPY));
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    ASSERT_TRUE(route.Dispatch(ID_EDIT_PASTE));
    EXPECT_EQ(doc.GetElementCount(), 3);
    EXPECT_FALSE(doc.m_bPasteHanging);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Paste);
    // Put down in the middle of the window, not at the far corner where a free paste starts.
    const CGleis* pasted = doc.Elements().back().get();
    const PlanPointF middle =
        view->ClientToPlan(view->viewport()->width() / 2, view->viewport()->height() / 2);
    EXPECT_NEAR(pasted->m_x, middle.x, 0.01f);
    EXPECT_NEAR(pasted->m_y, middle.y, 0.01f);
    ASSERT_TRUE(route.Dispatch(ID_EDIT_DELETE));
    EXPECT_EQ(doc.GetElementCount(), 2);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Remove);

    ASSERT_TRUE(route.Dispatch(ID_EDIT_CURVE_RIGHT));
    EXPECT_EQ(route.Update(ID_EDIT_CURVE_RIGHT).checked, 1);
    EXPECT_EQ(route.Update(ID_EDIT_CURVE_LEFT).checked, 0);
    ASSERT_TRUE(route.Dispatch(ID_VIEW_ITEMNO_FROM_TRACKS));
    EXPECT_EQ(doc.m_nItemNumberMode, 3);
    EXPECT_EQ(route.Update(ID_VIEW_ITEMNO_FROM_TRACKS).checked, 1);
}

TEST_F(EditCommandsTest, ElectricTestIsSwitchedAndShownChecked) {
    EXPECT_TRUE(Enabled(ID_VIEW_ELECTRIC_TEST));
    EXPECT_EQ(route.Update(ID_VIEW_ELECTRIC_TEST).checked, 0);
    ASSERT_TRUE(route.Dispatch(ID_VIEW_ELECTRIC_TEST));
    EXPECT_TRUE(doc.IsElectricTestOn());
    EXPECT_EQ(route.Update(ID_VIEW_ELECTRIC_TEST).checked, 1);
    ASSERT_TRUE(route.Dispatch(ID_VIEW_ELECTRIC_TEST));
    EXPECT_FALSE(doc.IsElectricTestOn());
    EXPECT_FALSE(doc.IsModified()); // a view of the plan, no change of it
}

TEST_F(EditCommandsTest, TabStepsThroughTheEndsOfTheCurrentPiece) {
    doc.InsertElementAtCurrentEnd(kTurnout, 0, 9, true);
    ASSERT_EQ(doc.GetCurrentEnd()->m_nEnd, 3);
    QTest::keyClick(view.get(), Qt::Key_Tab);
    EXPECT_EQ(doc.GetCurrentEnd()->m_nEnd, 1);
    QTest::keyClick(view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(doc.GetCurrentEnd()->m_nEnd, 3);
}

// Insert/Helix is offered at a free current end; it asks for the helix there (here the answer
// is a flex helix of one turn) and beeps without one.
TEST_F(EditCommandsTest, InsertHelixAsksAtAFreeEndAndBeepsWithoutOne) {
    struct Prompts : CEditPrompts {
        int helixRuns = 0;
        int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
        bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
        bool RunHelixDialog(CTrackDoc&, HelixValues& values) override {
            ++helixRuns;
            values.turns = 1;
            values.quarterTurns = 0;
            values.endHeight = values.startHeight + 60;
            return true;
        }
    } prompts;
    ScopedEditPrompts scope(prompts);
    EXPECT_FALSE(Enabled(ID_INSERT_HELIX));
    ASSERT_TRUE(route.Dispatch(ID_INSERT_HELIX));
    EXPECT_EQ(prompts.helixRuns, 0);
    EXPECT_EQ(doc.BeepCount(), 1);
    EXPECT_EQ(doc.GetElementCount(), 0);
    doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true);
    EXPECT_TRUE(Enabled(ID_INSERT_HELIX));
    ASSERT_TRUE(route.Dispatch(ID_INSERT_HELIX));
    EXPECT_EQ(prompts.helixRuns, 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Helix);
    EXPECT_EQ(doc.GetElementCount(), 1 + 2 + 1); // 345 and 15 degrees of flex, the exit
    EXPECT_EQ(RememberedHelixValues().turns, 1);
    RememberedHelixValues() = HelixValues();
}

// The transition curve is offered at a free current end; it asks there (here for a curve of
// 30 degrees into radius 500) and beeps without one.
TEST_F(EditCommandsTest, InsertTransitionCurveAsksAtAFreeEndAndBeepsWithoutOne) {
    struct Prompts : CEditPrompts {
        int runs = 0;
        int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
        bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
        bool RunTransitionCurveDialog(CTrackDoc&, TransitionValues& values) override {
            ++runs;
            values.radiusEnd = 500.0f;
            return true;
        }
    } prompts;
    ScopedEditPrompts scope(prompts);
    EXPECT_FALSE(Enabled(ID_INSERT_TRANSITION_CURVE));
    ASSERT_TRUE(route.Dispatch(ID_INSERT_TRANSITION_CURVE));
    EXPECT_EQ(prompts.runs, 0);
    EXPECT_EQ(doc.BeepCount(), 1);
    EXPECT_EQ(doc.GetElementCount(), 0);
    doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true);
    CGleis* straight = doc.GetLastInserted();
    ASSERT_TRUE(route.Dispatch(ID_INSERT_TRANSITION_CURVE));
    EXPECT_EQ(prompts.runs, 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    EXPECT_EQ(doc.GetElementCount(), 2);
    EXPECT_EQ(doc.GetLastInserted()->m_arrEndLinks[0], straight);
}

// Both grade commands are always offered and open their dialogs; neither changes the plan.
TEST_F(EditCommandsTest, GradeCommandsOpenTheirDialogs) {
    struct Prompts : CEditPrompts {
        int gradeRuns = 0, checkRuns = 0;
        int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
        bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
        bool RunGradeDialog(CTrackDoc&, GradeValues&) override { return ++gradeRuns, false; }
        bool RunCheckGradeDialog(CTrackDoc&, GradeCheckValues&) override { return ++checkRuns, false; }
    } prompts;
    ScopedEditPrompts scope(prompts);
    const size_t steps = doc.UndoCount();
    for (unsigned id : {ID_CALCULATE_GRADE, ID_CHECK_GRADE}) {
        EXPECT_TRUE(Enabled(id));
        ASSERT_TRUE(route.Dispatch(id));
    }
    EXPECT_EQ(prompts.gradeRuns, 1);
    EXPECT_EQ(prompts.checkRuns, 1);
    EXPECT_EQ(doc.UndoCount(), steps);
}

TEST_F(EditCommandsTest, LayerAndDockingCommandsAreReachable) {
    CGleis* track = doc.AddElement(kStraight, 0, 0, 0, 0, 5, 0);
    CGleis* house = doc.AddElement(kSymbol, 10, 10, 0, 0, 5, 0);
    house->m_pAnchor1 = track;
    doc.CheckPoint(UndoAction::InsertTrack);
    doc.Layers().Fill(&PlanLayer::visibility, 1);
    doc.m_nCurrentLayer = 9;
    doc.SetCurrentPos(house);
    struct Case {
        unsigned id;
        bool enabled;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {ID_EDIT_SHOW_DOCKING, true, [&] { return doc.GetCurrentPos() == track; }},
        {ID_EDIT_DETACH, false, [] { return true; }}, // a track is no docked symbol
        {ID_VIEW_HIDE_LAYER, true, [&] { return doc.Layers()[5].visibility == 0; }},
        {ID_VIEW_HIDE_LAYER, false, [] { return true; }}, // no current element any more
        {ID_VIEW_ALL_LAYERS, true, [&] { return doc.Layers()[5].visibility == 1; }},
        {ID_VIEW_ONLY_LAYER, true,
         [&] { return doc.Layers()[5].visibility == 0 && doc.Layers()[9].visibility == 1; }},
        {ID_INSERT_SIMULATION_START, false, [] { return true; }}, // the library has no start symbol
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Enabled(c.id), c.enabled);
        if (c.enabled) {
            ASSERT_TRUE(route.Dispatch(c.id));
        }
        EXPECT_TRUE(c.done());
    }
    EXPECT_EQ(route.Update(ID_VIEW_ALL_LAYERS).checked, 0);
    // Detaching from the menu: the docked symbol chosen again.
    house->m_pAnchor1 = track;
    doc.SetCurrentPos(house);
    ASSERT_TRUE(Enabled(ID_EDIT_DETACH));
    ASSERT_TRUE(route.Dispatch(ID_EDIT_DETACH));
    EXPECT_EQ(house->m_pAnchor1, nullptr);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::DetachDockedSymbols);
}

// The View switches reach the document from the menu, with their checks.
TEST_F(EditCommandsTest, ViewSwitchesAreReachable) {
    const struct {
        unsigned id;
        std::function<bool()> on;
    } switches[] = {
        {ID_VIEW_ADDITIONAL_INFO, [&] { return doc.ShowsAdditionalInfo(); }},
        {ID_VIEW_AUTO_TRACKING, [&] { return doc.IsAutoTracking(); }},
        {ID_VIEW_3D_HEIGHTS, [&] { return doc.Shows3dHeights(); }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.id);
        const bool before = s.on();
        EXPECT_TRUE(Enabled(s.id));
        EXPECT_EQ(route.Update(s.id).checked, before ? 1 : 0);
        ASSERT_TRUE(route.Dispatch(s.id));
        EXPECT_NE(s.on(), before);
        EXPECT_EQ(route.Update(s.id).checked, before ? 0 : 1);
    }
}
