// File/Load macro and File/Save macro from the main window, and the module join entries.

#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/shell/main_frame.h"
#include "track/shell/startup_test_fixture.h"
#include "track/shell/track_app.h"

#include <QAction>
#include <filesystem>

using namespace shell_testing;

namespace {

class MacroFilePrompts : public CEditPrompts {
public:
    std::string file;
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    std::string AskMacroFile(CTrackDoc*, bool, const std::string&, const std::string&) override {
        return file;
    }
};

class MacroCommandsTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        WriteProgram("mae_h024.trl", TinyLibrary(24188));
    }
};

} // namespace

TEST_F(MacroCommandsTest, SaveMacroNeedsClipboardContentAndLoadFillsIt) {
    auto app = MakeApp();
    app->m_bShowMainWindow = true;
    ASSERT_TRUE(app->InitInstance());
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    CGleis* piece = doc.AddElement(24188, 0, 0, 0, 0, 0, 0);
    doc.RecalcAllEnds();
    MacroFilePrompts prompts;
    ScopedEditPrompts scoped(prompts);
    platform::MessageRecorder messages;

    app->ClearClipboardList();
    frame.UpdateCommandUi();
    EXPECT_FALSE(frame.FindAction(ID_FILE_SAVE_MACRO)->isEnabled());
    EXPECT_TRUE(frame.FindAction(ID_FILE_LOAD_MACRO)->isEnabled());
    EXPECT_TRUE(frame.FindAction(ID_MODULE_JOIN_FIRST)->isEnabled());
    EXPECT_FALSE(frame.FindAction(ID_MODULE_JOIN)->isEnabled()) << "no module transition end";

    doc.SetCurrentPos(piece);
    ASSERT_TRUE(doc.OnEditCopy());
    frame.UpdateCommandUi();
    ASSERT_TRUE(frame.FindAction(ID_FILE_SAVE_MACRO)->isEnabled());
    prompts.file = (m_root.Path() / "one piece.tra").string();
    frame.FindAction(ID_FILE_SAVE_MACRO)->trigger();
    EXPECT_TRUE(std::filesystem::exists(prompts.file));

    app->ClearClipboardList();
    frame.FindAction(ID_FILE_LOAD_MACRO)->trigger();
    ASSERT_EQ(app->m_listClipboard.size(), 1u);
    EXPECT_EQ(app->m_listClipboard.front()->m_nKey, 24188);
    EXPECT_EQ(messages.Count(), 0u);
    std::filesystem::remove(prompts.file);
    app->ExitInstance();
}
