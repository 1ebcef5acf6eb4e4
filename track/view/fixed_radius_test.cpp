// Connection with a fixed radius from the view: the command arms the click on the target end,
// which runs the radius dialog and lays the flex pieces; other clicks beep and change nothing.

#include "platform/ui/command_target.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/radius_connection_dlg.h"
#include "track/document/edit_prompts.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/view/mouse_test_fixture.h"

#include <string>
#include <vector>

namespace {

class FixedRadiusTest : public MouseTest {
protected:
    FixedRadiusTest() {
        app().m_radiusSetting = {};
        // The command is offered only where the track system has flex track.
        app().m_strLibParam[static_cast<size_t>('F' - 'A')] = "Flex,900,18xs";
        // End 1 at (1100, 600) faces down to the crossing 900 mm ahead of b's free end.
        target = doc.AddElement(kStraight, 1100, 600, kPi / 2, 0, 9, 0);
        doc.RecalcAllEnds();
        doc.CheckPoint(UndoAction::AddTrack);
    }
    bool Enabled() {
        platform::CommandUi ui;
        ui.id = ID_INSERT_FIXED_RADIUS;
        view->Commands().Update(ui);
        return ui.enabled;
    }

    CGleis* target = nullptr;
    int immediate = 1, relative = 1;
    CEditDialogs dialogs{&immediate, &relative};
    ScopedEditPrompts prompts{dialogs};
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scoped{runner};
};

} // namespace

TEST_F(FixedRadiusTest, TheClickOnTheTargetEndLaysTheLargestCurve) {
    Click(At(200, 0)); // b's free end
    ASSERT_TRUE(Enabled());
    runner.Push({CRadiusConnectionDlg::kId, {}, platform::IDOK});
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_FIXED_RADIUS));
    ASSERT_TRUE(view->HoldsCapture());
    Click(At(1100, 600));
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_TRUE(runner.Exhausted());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Connect);
    // A straight of 300 and the curve of 600 mm; the straight of no length after it is left out.
    const std::vector<CGleis*> run = JoinedRun(b);
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run.back(), target);
    EXPECT_NEAR(TheTrackApp().FindGleisDef(run[0]->m_nKey)->m_fLength, 300.0f, 0.1f);
    EXPECT_FALSE(doc.HasCurrentEnd());
}

TEST_F(FixedRadiusTest, ClicksBesideAFreeEndOfAnotherElementBeep) {
    struct Case {
        const char* name;
        PlanPointF from, to; // the current end and the clicked point
    };
    const Case cases[] = {
        {"nothing under the pointer", {200, 0}, {700, -300}},
        {"a joined end", {200, 0}, {100, 0}},
        {"the other end of the same element", {500, 300}, {400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(At(c.from.x, c.from.y));
        const std::string before = SavedPlanBytes(doc);
        const int beeps = doc.BeepCount();
        ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_FIXED_RADIUS));
        Click(At(c.to.x, c.to.y));
        EXPECT_FALSE(view->HoldsCapture());
        EXPECT_EQ(doc.BeepCount(), beeps + 1);
        EXPECT_TRUE(runner.Records().empty());
        EXPECT_TRUE(SavedPlanBytes(doc) == before);
    }
}
