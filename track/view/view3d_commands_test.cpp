// The six View/3D view entries reach the document through the view's command target, greyed
// and checked as the document says.

#include "platform/base/string_table.h"
#include "platform/gdi/qt_test_environment.h"
#include "platform/ui/command_target.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

constexpr unsigned kEntries[] = {ID_VIEW_3D_SHOW,       ID_VIEW_3D_COMPLETE,   ID_VIEW_3D_NO_TUNNEL,
                                 ID_VIEW_3D_FROM_SHELL, ID_VIEW_3D_FROM_FRAME, ID_VIEW_3D_QUICK};

class View3dCommandsTest : public PlanTest {
protected:
    View3dCommandsTest() {
        doc.OnNewDocument();
        view = std::make_unique<CTrackView>(&doc);
        view->SetSettings(&settings);
        route.Append(&view->Commands());
        // No 3D view program: every start ends in the message, nothing keeps running.
        app().m_view3dProgram = Root() / "no raumblick";
    }

    CTrackDoc doc;
    ViewSettings settings;
    std::unique_ptr<CTrackView> view;
    platform::CommandRoute route;
};

TEST_F(View3dCommandsTest, GreyedForAnEmptyPlanAndCheckedForTheLastVariant) {
    for (unsigned id : kEntries)
        EXPECT_FALSE(route.Update(id).enabled) << id;
    doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true);
    for (unsigned id : kEntries) {
        EXPECT_TRUE(route.Update(id).enabled) << id;
        EXPECT_EQ(route.Update(id).checked, id == ID_VIEW_3D_COMPLETE ? 1 : 0) << id;
    }
    platform::MessageRecorder messages;
    ASSERT_TRUE(route.Dispatch(ID_VIEW_3D_QUICK));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, platform::LoadString(IDS_3D_VIEW_NOT_FOUND));
    for (unsigned id : kEntries)
        EXPECT_EQ(route.Update(id).checked, id == ID_VIEW_3D_QUICK ? 1 : 0) << id;
}

// Show writes the export and starts the 3D view on it: here raumblick itself, through a script
// that has it only check the export and records what it found.
TEST_F(View3dCommandsTest, TheStartedViewerReadsTheExportOfThePlan) {
    const std::filesystem::path out = Root() / "checked.txt";
    const std::filesystem::path script = Root() / "check view";
    std::ofstream(script) << "#!/bin/sh\n\"" RAUMBLICK_PROGRAM "\" --check \"$@\" > \"" << out.string()
                          << ".tmp\" 2>&1\necho \"exit $?\" >> \"" << out.string() << ".tmp\"\nmv \""
                          << out.string() << ".tmp\" \"" << out.string() << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    app().m_view3dProgram = script;
    doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true);
    platform::MessageRecorder messages;
    ASSERT_TRUE(route.Dispatch(ID_VIEW_3D_SHOW));
    // Waits for the script (a hang here fails by the test's timeout).
    while (!std::filesystem::exists(out))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("records\nexit 0\n"), std::string::npos) << text.str();
    EXPECT_TRUE(messages.Messages().empty());
    while (!doc.Start3dView(0, true))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace
