// Parallel track, bend and the track-section commands reach the document through the view's
// command target; the section's length becomes the view's info text.

#include "platform/gdi/qt_test_environment.h"
#include "platform/ui/command_target.h"
#include "track/document/edit_prompts.h"
#include "track/document/parallel_track.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/command_ids.h"
#include "track/view/track_view.h"

#include <QApplication>

namespace {

const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

class SectionCommandsTest : public PlanTest {
protected:
    SectionCommandsTest() {
        doc.OnNewDocument();
        view = std::make_unique<CTrackView>(&doc);
        view->SetSettings(&settings);
        route.Append(&view->Commands());
    }
    ~SectionCommandsTest() override { view.reset(); }
    bool Enabled(unsigned id) const { return route.Update(id).enabled; }

    CTrackDoc doc;
    ViewSettings settings;
    std::unique_ptr<CTrackView> view;
    platform::CommandRoute route;
};

struct Prompts : CEditPrompts {
    int parallelRuns = 0, bendRuns = 0;
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    bool RunParallelTrackDialog(CTrackDoc&, ParallelTrackValues&) override { return ++parallelRuns, false; }
    bool RunBendDialog(CTrackDoc&, BendValues&, const std::function<void(float)>&) override {
        return ++bendRuns, false;
    }
};

} // namespace

// Parallel track is offered at a piece it can follow, bend only at a current end: without a
// piece they beep, with one they ask.
TEST_F(SectionCommandsTest, ParallelAndBendAskAtAPiece) {
    Prompts prompts;
    ScopedEditPrompts scope(prompts);
    EXPECT_FALSE(Enabled(ID_INSERT_PARALLEL));
    EXPECT_FALSE(Enabled(ID_BEND_TRACK));
    for (unsigned id : {ID_INSERT_PARALLEL, ID_BEND_TRACK})
        ASSERT_TRUE(route.Dispatch(id)) << id;
    EXPECT_EQ(doc.BeepCount(), 2);
    EXPECT_EQ(prompts.parallelRuns + prompts.bendRuns, 0);
    doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true);
    EXPECT_TRUE(Enabled(ID_INSERT_PARALLEL));
    EXPECT_TRUE(Enabled(ID_BEND_TRACK));
    for (unsigned id : {ID_INSERT_PARALLEL, ID_BEND_TRACK})
        ASSERT_TRUE(route.Dispatch(id)) << id;
    EXPECT_EQ(prompts.parallelRuns, 1);
    EXPECT_EQ(prompts.bendRuns, 1);
}

// Both section commands mark the run and show its length as the info text.
TEST_F(SectionCommandsTest, SectionCommandsShowTheMarkedLength) {
    for (unsigned id : {ID_EXTRAS_SECTION_LENGTH, ID_EDIT_SELECT_SECTION}) {
        doc.OnNewDocument();
        view->ShowStatusText("");
        doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true);
        doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true);
        EXPECT_TRUE(Enabled(id));
        ASSERT_TRUE(route.Dispatch(id));
        EXPECT_EQ(doc.MarkedCount(), 2) << id;
        EXPECT_EQ(view->GetStatusText(), "Marked length:  0.20 m") << id;
    }
    doc.ClearMarks();
    doc.SetCurrentEnd(nullptr);
    doc.SetCurrentPos(nullptr);
    view->ShowStatusText("");
    ASSERT_TRUE(route.Dispatch(ID_EXTRAS_SECTION_LENGTH));
    EXPECT_EQ(view->GetStatusText(), "");
    EXPECT_EQ(doc.BeepCount(), 1);
}
