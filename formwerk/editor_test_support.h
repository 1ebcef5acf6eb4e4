/*
 * Each Editor runs the application on a temporary folder of its own and records the help pages it
 * would show, so a test can drive commands and then look at the results. Construction runs
 * InitInstance and destruction runs ExitInstance, which writes the settings file. Start does not
 * call ExitInstance on an application it replaces, so a test that wants the settings kept between
 * two runs has to call it first.
 */
#pragma once
// For the editor's tests: the application on a fresh data folder, with recorded messages and help
// pages, started with the given command line.

#include "formwerk/formwerk_app.h"
#include "formwerk/formwerk_doc.h"
#include "formwerk/formwerk_view.h"
#include "formwerk/main_frame.h"
#include "platform/base/atomic_file.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"

#include <QTextBlock>
#include <QTextCursor>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace formwerk::test {

namespace fs = std::filesystem;

// ASSERT_EQ needs a function that returns void; on failure it leaves only this helper, and the
// calling test runs on.
inline void WriteBytes(const fs::path& file, std::string_view bytes) {
    ASSERT_EQ(platform::WriteFileAtomic(file, bytes), "");
}

struct Editor {
    // Declared before app, so it is destroyed after it.
    platform::TestFolder folder;
    platform::MessageRecorder messages;
    std::unique_ptr<CFormwerkApp> app;
    std::vector<fs::path> helpPages;

    explicit Editor(std::vector<std::string> args = {}) {
        fs::create_directory(folder.Path() / "data");
        Start(std::move(args));
    }
    void Start(std::vector<std::string> args) {
        app = std::make_unique<CFormwerkApp>(
            std::move(args),
            FormwerkFolders{folder.Path() / "data", fs::path(BRAMBEL_DATA_DIR).parent_path()});
        // Set before InitInstance, so that no help request can reach the desktop's browser.
        app->SetHelpOpener([this](const fs::path& page) { helpPages.push_back(page); });
        EXPECT_TRUE(app->InitInstance());
    }
    ~Editor() {
        if (app)
            app->ExitInstance();
    }
    CMainFrame& Frame() { return *app->Frame(); }
    CFormwerkView& View() { return Frame().View(); }
    CFormwerkDoc& Doc() { return Frame().Doc(); }
    fs::path File(const char* name) const { return folder.Path() / name; }
    void PutCaret(int line, int column = 0) {
        QTextCursor c(View().document()->findBlockByNumber(line));
        // Line and column count from 0. A column past the end of the line runs on into the next
        // one, since the line break counts as a character.
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        View().setTextCursor(c);
    }
};

} // namespace formwerk::test
