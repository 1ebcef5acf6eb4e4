/*
 * Runs the editor inside the test process through commands, keys and timer ticks, and compares its
 * text, messages, settings and the files it leaves. A test that opens a model first writes its
 * exact bytes to a temporary folder and then passes the path to Editor as a start argument. Editor
 * brings its own folder for data and a recorder that answers messages in the user's place, so no
 * dialog waits for input. The last test starts the built program as a separate process.
 */
#include "formwerk/editor_test_support.h"
#include "formwerk/formwerk_app.h"
#include "formwerk/formwerk_commands.h"
#include "formwerk/formwerk_doc.h"
#include "formwerk/formwerk_view.h"
#include "formwerk/main_frame.h"
#include "platform/base/atomic_file.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <cstdlib>
#include <gtest/gtest.h>

namespace formwerk {
namespace {

namespace fs = std::filesystem;
using test::Editor;
using test::WriteBytes;

TEST(Editor, LoadKeepsTheGeneratedLineApartAndSaveWritesItFirst) {
    platform::TestFolder files;
    const fs::path model = files.Path() / "a.fwk";
    // The generated line stands second here so that two things show: the view leaves it out, and
    // saving moves it to the top. Line ends are CR LF in the file and a single \n in the view.
    WriteBytes(model, "COLOR 1,0,0\r\n//Formwerk_generiert:IL20,\r\nRECHTECK2D 0,0,20,10,1\r\n");
    Editor e({model.string()});
    EXPECT_EQ(e.View().GeneratedLine(), "//Formwerk_generiert:IL20,");
    EXPECT_EQ(e.View().toPlainText(), "COLOR 1,0,0\nRECHTECK2D 0,0,20,10,1\n");
    EXPECT_FALSE(e.Doc().IsModified());
    e.View().moveCursor(QTextCursor::End);
    // The text ends with a line break, so the insertion at the end forms a new last line. It has
    // no break of its own, and the saved file ends without one.
    e.View().insertPlainText("BOX 0,0,0,1,1,1");
    EXPECT_TRUE(e.Doc().IsModified());
    ASSERT_TRUE(e.Frame().ExecuteCommand(kFileSave));
    EXPECT_EQ(*platform::ReadFile(model),
              "//Formwerk_generiert:IL20,\r\nCOLOR 1,0,0\r\nRECHTECK2D 0,0,20,10,1\r\nBOX 0,0,0,1,1,1");
    EXPECT_FALSE(e.Doc().IsModified());
    EXPECT_EQ(e.app->Settings().recentFiles.front(), model);
    const QList<QAction*> recent = e.Frame().findChildren<QAction*>(QString::number(kFileMru1));
    // The action is looked up by the command number as its object name. More than one can carry
    // it, so one visible action ending in the path is enough.
    EXPECT_TRUE(std::any_of(recent.begin(), recent.end(), [&](QAction* a) {
        return a->isVisible() && a->text().endsWith(QString::fromStdString(model.string()));
    }));
}

TEST(Editor, Cp1252TextSurvivesTheView) {
    platform::TestFolder files;
    const fs::path model = files.Path() / "u.fwk";
    // In code page 1252 the byte FC is ü and 80 is €. The second matters because Latin-1 has a
    // control character there, so a conversion by Latin-1 would fail.
    WriteBytes(model, "// Gr\xFCn \x80\r\n");
    Editor e({model.string()});
    EXPECT_EQ(e.View().toPlainText(), QString::fromUtf8("// Grün €\n"));
    EXPECT_EQ(e.View().EditText(), "// Gr\xFCn \x80\r\n");
}

TEST(Editor, TheLineIndicatorAndTheSyntaxTextFollowTheCaret) {
    Editor e;
    e.View().setPlainText("// a model\nbox 0,0,0,1,1,1\n\nkugel 0,0,0,5,8\n");
    e.PutCaret(1, 3);
    EXPECT_EQ(e.Frame().LineIndicator()->text(), "Line 2");
    QTest::keyClick(&e.View(), Qt::Key_End);
    EXPECT_EQ(e.View().SyntaxText().substr(0, 5), "BOX  ");
    EXPECT_EQ(e.Frame().statusBar()->currentMessage().left(5), "BOX  ");
    QTest::keyClick(&e.View(), Qt::Key_Up);
    EXPECT_EQ(e.View().SyntaxText(), "");
    EXPECT_EQ(e.Frame().LineIndicator()->text(), "Line 1");
    QTest::keyClick(&e.View(), Qt::Key_Down);
    QTest::keyClick(&e.View(), Qt::Key_Down);
    EXPECT_EQ(e.View().SyntaxText().substr(0, 4), "//, ");
}

TEST(Editor, TheSyntaxWindowStandsTwentyPixelsBelowTheCaret) {
    Editor e;
    e.View().setPlainText("color 1,0,0\n");
    e.View().setFocus();
    QTest::keyClick(&e.View(), Qt::Key_End);
    QLabel* tip = e.View().SyntaxWindow();
    EXPECT_TRUE(tip->isVisible());
    // cursorRect is relative to the viewport, so the viewport does the conversion to screen
    // coordinates, in which the tip's position is given.
    const QPoint caret = e.View().viewport()->mapToGlobal(e.View().cursorRect().topLeft());
    EXPECT_EQ(tip->pos(), caret + QPoint(0, 20));
    // The command switches the window off, as it was on from the start, and both the label and the
    // setting have to follow.
    ASSERT_TRUE(e.Frame().ExecuteCommand(kViewSyntaxWindow));
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(e.app->Settings().syntaxWindow);
}

TEST(Editor, CommentToggleTakesTheLinesOfTheSelectionAsOneUndoStep) {
    Editor e;
    const QString text = "l1\nl2\nl3\nl4\nl5\nl6\nl7";
    // The selection ends at the start of toLine, which therefore stays as it is: 2 to 5 covers the
    // blocks 2, 3 and 4, that is l3 to l5. With equal numbers nothing is selected and the caret's
    // line is taken, even the last one without a line break.
    const struct {
        int fromLine, toLine; // selection from the start of one line to the start of another
        QString result;
    } cases[] = {
        {0, 0, "//l1\nl2\nl3\nl4\nl5\nl6\nl7"},
        {2, 5, "l1\nl2\n//l3\n//l4\n//l5\nl6\nl7"},
        {6, 6, "l1\nl2\nl3\nl4\nl5\nl6\n//l7"},
    };
    for (const auto& c : cases) {
        // setPlainText clears the undo history, so the single undo below can take back the toggle
        // alone. If the lines were changed in separate steps, the text would not be restored.
        e.View().setPlainText(text);
        QTextCursor cursor(e.View().document()->findBlockByNumber(c.fromLine));
        cursor.setPosition(e.View().document()->findBlockByNumber(c.toLine).position(),
                           QTextCursor::KeepAnchor);
        e.View().setTextCursor(cursor);
        ASSERT_TRUE(e.Frame().ExecuteCommand(kCommentLines));
        EXPECT_EQ(e.View().toPlainText(), c.result);
        e.View().undo();
        EXPECT_EQ(e.View().toPlainText(), text);
    }
}

TEST(Editor, CommentToggleByCtrlSpaceUncommentsAMixedBlock) {
    Editor e;
    e.View().setPlainText("//a\nb\n//c\n");
    e.View().selectAll();
    e.Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.Frame()));
    QTest::keyClick(&e.View(), Qt::Key_Space, Qt::ControlModifier);
    // A block with commented and plain lines loses its markers; b has none and stays unchanged.
    EXPECT_EQ(e.View().toPlainText(), "a\nb\nc\n");
}

TEST(Editor, FindSelectsTheMatchOrSaysTextNotFound) {
    Editor e;
    e.View().setPlainText("box 1\nKugel 2\n");
    // Finds "Kugel" for "kugel", so this search ignores case, and a hit gives no message.
    EXPECT_TRUE(e.View().FindText("kugel", false, false));
    EXPECT_EQ(e.View().textCursor().selectedText(), "Kugel");
    EXPECT_EQ(e.messages.Count(), 0u);
    EXPECT_FALSE(e.View().FindText("kugel", true, false));
    ASSERT_EQ(e.messages.Count(), 1u);
    EXPECT_EQ(e.messages.Last().text, "Text not found!");
    // The result is the number of replacements, here one.
    EXPECT_EQ(e.View().ReplaceAll("box", "BOX", true), 1);
    EXPECT_EQ(e.View().toPlainText(), "BOX 1\nKugel 2\n");
}

TEST(Editor, ReopeningTheChangedFileAsksWithNoAsTheDefault) {
    platform::TestFolder files;
    const fs::path model = files.Path() / "a.fwk";
    WriteBytes(model, "box 1\r\n");
    Editor e({model.string()});
    e.View().appendPlainText("edited");
    // With the default answer No the call still returns true and the edited text stays.
    EXPECT_TRUE(e.app->OpenDocumentFile(model)); // the recorder answers with the default button
    ASSERT_EQ(e.messages.Count(), 1u);
    EXPECT_EQ(e.messages.Last().text, "Restore file and discard changes ?");
    EXPECT_EQ(e.messages.Last().flags,
              platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2);
    EXPECT_TRUE(e.View().toPlainText().contains("edited"));
    // A queued answer replaces the default for the next question, so this time the file is read
    // again and the edit is lost.
    e.messages.QueueAnswer(platform::IDYES);
    EXPECT_TRUE(e.app->OpenDocumentFile(model));
    EXPECT_EQ(e.View().toPlainText(), "box 1\n");
    EXPECT_FALSE(e.Doc().IsModified());
}

TEST(Editor, AutosaveEveryFiveMinutesBesideTheFileOrInTheDataFolder) {
    platform::TestFolder files;
    const fs::path model = files.Path() / "a.fwk";
    WriteBytes(model, "box 1\r\n");
    for (bool titled : {false, true}) {
        Editor e(titled ? std::vector<std::string>{model.string()} : std::vector<std::string>{});
        e.View().appendPlainText("kugel 0,0,0,1,8");
        const fs::path autosave =
            titled ? files.Path() / "autosave.fwk" : e.folder.Path() / "data" / "autosave.fwk";
        // The ticks are called directly, so the test does not wait. One tick short of the interval
        // nothing may be written; the next one writes the file.
        for (int i = 0; i < kAutosaveInterval - 1; ++i)
            e.View().OnTimerTick();
        EXPECT_FALSE(fs::exists(autosave));
        e.View().OnTimerTick();
        ASSERT_TRUE(fs::exists(autosave)) << titled;
        EXPECT_NE(platform::ReadFile(autosave)->find("kugel"), std::string::npos);
        // An autosave is a copy: the document stays modified and keeps its title, while the
        // counter starts again at 0.
        EXPECT_TRUE(e.Doc().IsModified());
        EXPECT_EQ(e.Doc().Title(), titled ? "a.fwk" : "Untitled");
        EXPECT_EQ(e.View().SecondsCounter(), 0);
    }
}

TEST(Editor, AFailingAutosaveIsToldOnce) {
    Editor e;
    // Two folder levels are missing, so the file cannot be created. The document is untitled and
    // therefore uses the data folder.
    e.View().SetDataFolder(e.folder.Path() / "missing" / "deeper");
    e.View().appendPlainText("box 1");
    // Three intervals pass, yet one message is expected in total.
    for (int i = 0; i < 3 * kAutosaveInterval; ++i)
        e.View().OnTimerTick();
    ASSERT_EQ(e.messages.Count(), 1u);
    EXPECT_NE(e.messages.Last().text.find("autosave"), std::string::npos);
}

TEST(Editor, SettingsAreWrittenAtTheEnd) {
    Editor e;
    // Set to true first, so that the toggle has a known start and "Viewpoint=0" proves that the
    // changed value was written.
    e.app->Settings().rememberViewpoint = true;
    ASSERT_TRUE(e.Frame().ExecuteCommand(kViewRememberViewpoint)); // toggles it back off
    e.app->ExitInstance();
    const fs::path ini = e.folder.Path() / "data" / "formwerk.ini";
    const std::string text = *platform::ReadFile(ini);
    // These are searched as parts of the text: "Maximize=" accepts any value, and "SFarben=0,0,"
    // fixes just the first two numbers.
    for (const char* line : {"[Settings]", "Tooltip=1", "Viewpoint=0", "Font=Courier New,18,0,0",
                             "Maximize=", "SFarben=0,0,", "SFarben2=0,0,0,0", "Rect3d=0,0,0,0"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    e.app.reset();
}

TEST(Editor, HelpAboutAndSnow) {
    Editor e;
    ASSERT_TRUE(e.Frame().ExecuteCommand(kHelpTopics));
    ASSERT_EQ(e.helpPages.size(), 1u);
    EXPECT_EQ(e.helpPages[0].filename(), "131200.html");
    for (unsigned context = 131200; context <= 131209; ++context)
        EXPECT_TRUE(fs::exists(e.app->HelpPage(context))) << context;
    // This number lies outside the pages checked above, and the request has to end in one message.
    e.app->WinHelp(131999);
    EXPECT_EQ(e.messages.Count(), 1u);
    auto about = MakeAboutDialog(nullptr);
    EXPECT_EQ(about->windowTitle(), "Info about Formwerk");
    EXPECT_EQ(about->findChild<QLabel*>("version")->text(), "Formwerk version 1.11");
    EXPECT_EQ(e.View().TerrainColour(), (std::array<float, 3>{0.66f, 0.77f, 0.0f}));
    ASSERT_TRUE(e.Frame().ExecuteCommand(kViewSnow));
    EXPECT_TRUE(e.View().Snow());
    EXPECT_EQ(e.View().TerrainColour(), (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
}

TEST(Editor, TheFontOfTheSettingsAndSaveOnlyWhileModified) {
    Editor e;
    // Family, size in pixels, weight and italic, in this order; ApplyFont carries them over to the
    // view.
    e.app->Settings().font = {"DejaVu Sans Mono", 22, 700, 1};
    e.View().ApplyFont();
    EXPECT_EQ(e.View().font().pixelSize(), 22);
    EXPECT_EQ(e.View().font().weight(), QFont::Bold);
    EXPECT_TRUE(e.View().font().italic());
    EXPECT_EQ(e.View().lineWrapMode(), QPlainTextEdit::NoWrap);
    QAction* save = e.Frame().Action(kFileSave);
    // RunIdle brings the action's enabled state up to date, so it runs before both checks.
    e.app->RunIdle();
    EXPECT_FALSE(save->isEnabled());
    e.View().insertPlainText("x");
    e.app->RunIdle();
    EXPECT_TRUE(save->isEnabled());
}

TEST(Editor, PrintsTheModelText) {
    Editor e;
    e.View().setPlainText("BOX 0,0,0,1,1,1\n");
    const fs::path pdf = e.folder.Path() / "model.pdf";
    ASSERT_TRUE(e.View().PrintToPdf(QString::fromStdString(pdf.string())));
    // A PDF file starts with these characters, so an empty or wrong file fails even though it
    // exists.
    EXPECT_TRUE(platform::ReadFile(pdf)->starts_with("%PDF"));
    EXPECT_TRUE(e.View().Commands().HasHandler(kFilePrint));
}

TEST(Editor, CloseWithThreeDEndsAtTheFirstIdleWithoutAPreview) {
    Editor e({"/3x"});
    ASSERT_TRUE(e.Frame().isVisible());
    // The frame is still visible after the start; with no preview open, the first idle closes it.
    e.app->RunIdle();
    EXPECT_FALSE(e.Frame().isVisible());
}

TEST(FormwerkProgram, EndsWhenStartedWithCloseWithThreeD) {
    platform::TestFolder folder;
    const fs::path model = folder.Path() / "a.fwk";
    WriteBytes(model, "box 0,0,0,1,1,1\r\n");
    // The "Brambel" folder below the configuration folder is made when it is missing.
    const std::string command = "env -u BRAMBEL_SETTINGS_DIR QT_QPA_PLATFORM=offscreen "
                                "BRAMBEL_CLOSE_PREVIEW_AFTER_FIRST_PAINT=1 XDG_CONFIG_HOME='" +
                                folder.Path().string() + "' timeout 60 '" FORMWERK_PROGRAM "' /3x '" +
                                model.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::exists(folder.Path() / "Brambel" / "formwerk.ini"));
}

} // namespace
} // namespace formwerk
