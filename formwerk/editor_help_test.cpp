/*
 * Drives a real editor window with simulated clicks and keys and checks which help pages it opens,
 * then checks the shipped pages, the status bar and the desktop files. The Editor fixture records
 * opened pages in helpPages and messages in messages, and the tests compare these lists. Page
 * gives the file name of a context, used both for recorded pages and for the shipped folder. Tests
 * that send shortcuts call Activate first, because Qt delivers window shortcuts to the active
 * window.
 */
#include "formwerk/editor_help.h"
#include "formwerk/editor_test_support.h"
#include "formwerk/formwerk_commands.h"
#include "platform/base/folders.h"
#include "platform/ui/help_pointer.h"
#include "platform/ui/lock_keys.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace formwerk {
namespace {

using test::Editor;
namespace fs = std::filesystem;

// Taken from a macro and not from the running editor, so the files can be checked independently of
// HelpPage.
const fs::path kShippedHelp = fs::path(BRAMBEL_DATA_DIR) / "formwerk" / "help";

// Context 131201, the preview's, gives "131201.html".
std::string Page(unsigned context) {
    return std::to_string(context) + ".html";
}

// Drops the folders and keeps the order of opening, so a comparison also catches a page too many.
std::vector<std::string> Opened(const Editor& e) {
    std::vector<std::string> names;
    for (const fs::path& page : e.helpPages)
        names.push_back(page.filename().string());
    return names;
}

// The search covers nested menus, as findChildren is recursive. The result is null when no menu
// holds the action, so callers assert it before use.
QMenu* MenuWith(CMainFrame& frame, QAction* action) {
    for (QMenu* menu : frame.findChildren<QMenu*>())
        if (menu->actions().contains(action))
            return menu;
    return nullptr;
}

// Returns void because ASSERT_TRUE needs a function without a result.
void Activate(CMainFrame& frame) {
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
}

// "Context help" (its button or Shift+F1): the next click on a bar button or a menu entry opens
// the command's page and does not run it, a click in the text opens the index, one in the
// preview the preview's page; Esc ends it.
TEST(EditorHelp, ThePointerAnswersTheNextClickWithItsPage) {
    Editor e;
    CMainFrame& frame = e.Frame();
    Activate(frame);
    QAction* pointer = frame.Action(kContextHelp);
    ASSERT_NE(pointer, nullptr);
    ASSERT_TRUE(frame.SymbolBar()->actions().contains(pointer));
    QAction* snow = frame.Action(kViewSnow);
    QAction* syntax = frame.Action(kViewSyntaxWindow);
    QMenu* view = MenuWith(frame, syntax);
    ASSERT_TRUE(snow && syntax && view);
    // The preview window stands beside the frame.
    QWidget preview;
    // TopicOfEditorWidget recognises the preview by this name. The click goes to the child scene,
    // so the test also covers the climb to the parent.
    preview.setObjectName("previewWindow");
    auto* scene = new QWidget(&preview);
    scene->resize(100, 100);
    preview.resize(100, 100);
    preview.show();
    // Counts runs of both commands over the whole table; it has to stay 0 while the help pointer
    // takes the clicks.
    int runs = 0;
    for (QAction* a : {snow, syntax})
        QObject::connect(a, &QAction::triggered, [&runs] { ++runs; });

    // Entering and clicking are separate functions so that the mode and the cursor can be checked
    // between them.
    struct Case {
        const char* what;
        std::function<void()> enter;
        std::function<void()> click;
        std::string page; // empty: none opens
    } cases[] = {
        {"bar button",
         [&] { QTest::mouseClick(frame.SymbolBar()->widgetForAction(pointer), Qt::LeftButton); },
         [&] { QTest::mouseClick(frame.SymbolBar()->widgetForAction(snow), Qt::LeftButton); },
         Page(platform::kCommandHelpBase + kViewSnow)},
        {"menu entry", [&] { QTest::keyClick(&e.View(), Qt::Key_F1, Qt::ShiftModifier); },
         [&] {
             // The menu is opened first, so that the entry is laid out and the click lands on it.
             view->popup(QPoint(0, 0));
             QTest::mouseClick(view, Qt::LeftButton, {}, view->actionGeometry(syntax).center());
         },
         Page(platform::kCommandHelpBase + kViewSyntaxWindow)},
        {"text", [&] { QTest::keyClick(&e.View(), Qt::Key_F1, Qt::ShiftModifier); },
         [&] { QTest::mouseClick(e.View().viewport(), Qt::LeftButton, {}, QPoint(20, 20)); },
         Page(kHelpTopicsContext)},
        {"preview", [&] { pointer->trigger(); },
         [&] { QTest::mouseClick(scene, Qt::LeftButton, {}, QPoint(20, 20)); }, Page(kPreviewHelpContext)},
        {"Esc", [&] { pointer->trigger(); }, [&] { QTest::keyClick(&e.View(), Qt::Key_Escape); }, ""},
    };
    for (const Case& c : cases) {
        // Removes the previous case's page, so the comparison below sees just this one.
        e.helpPages.clear();
        c.enter();
        ASSERT_TRUE(frame.Help().InHelpMode()) << c.what;
        // overrideCursor is null when no cursor is set, hence the assertion before its shape is
        // read.
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << c.what;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor) << c.what;
        c.click();
        EXPECT_FALSE(frame.Help().InHelpMode()) << c.what;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.what;
        // For Esc the expected list is empty; for the others it holds exactly one name.
        EXPECT_EQ(Opened(e), c.page.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.page})
            << c.what;
    }
    // After the five cases neither command has run: snow is still off, the syntax window still on,
    // and the menu has closed.
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(e.View().Snow());
    EXPECT_TRUE(e.app->Settings().syntaxWindow);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(e.messages.Count(), 0u);
    // Out of the mode the button runs its command again.
    QTest::mouseClick(frame.SymbolBar()->widgetForAction(snow), Qt::LeftButton);
    // The same click as in the first case now counts, which shows that the 0 above came from the
    // help mode and not from a click that missed.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(e.View().Snow());
}

// F1 on a highlighted menu entry opens that command's page instead of running it.
TEST(EditorHelp, F1OnAMenuEntryOpensItsCommandsPage) {
    Editor e;
    CMainFrame& frame = e.Frame();
    Activate(frame);
    QAction* snow = frame.Action(kViewSnow);
    QMenu* view = MenuWith(frame, snow);
    ASSERT_NE(view, nullptr);
    view->popup(QPoint(0, 0));
    // Highlights the entry without clicking it, since F1 asks about the active entry.
    view->setActiveAction(snow);
    QTest::keyClick(view, Qt::Key_F1);
    EXPECT_EQ(Opened(e), std::vector<std::string>{Page(platform::kCommandHelpBase + kViewSnow)});
    EXPECT_FALSE(e.View().Snow());
    EXPECT_FALSE(view->isVisible());
    // F1 elsewhere is Help Topics.
    QTest::keyClick(&e.View(), Qt::Key_F1);
    // The list now holds two pages, so the last one is compared.
    EXPECT_EQ(Opened(e).back(), Page(kHelpTopicsContext));
}

// Every command of the editor has its page, every entry of its menus and bar carries its
// command, and every link between the pages leads to a page.
TEST(EditorHelp, EveryCommandHasAPage) {
    Editor e;
    std::set<unsigned> contexts;
    for (const CommandEntry& c : CommandTable())
        contexts.insert(platform::kCommandHelpBase + c.id);
    // The ids of the recent files follow one another from kFileMru1.
    for (CommandId id = kFileMru1; id < kFileMru1 + kRecentFileCount; ++id)
        contexts.insert(platform::kCommandHelpBase + id);
    // A std::function because the lambda calls itself for submenus. An action that opens a menu is
    // replaced by that menu's entries, and separators are passed over.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->menu() != nullptr) {
                walk(a->menu()->actions());
            } else if (!a->isSeparator()) {
                EXPECT_TRUE(contexts.count(platform::CommandTopic(a))) << a->text().toStdString();
            }
        }
    };
    walk(e.Frame().menuBar()->actions());
    walk(e.Frame().SymbolBar()->actions());
    // One id of the recent files is also in the table and the set merges it: 60 table entries and
    // 4 recent files would give 63. A duplicate inside the table would make the set too small and
    // fail here.
    EXPECT_EQ(contexts.size(), CommandTable().size() + kRecentFileCount - 1);
    for (unsigned context : contexts) {
        EXPECT_TRUE(fs::is_regular_file(kShippedHelp / Page(context))) << context;
        EXPECT_EQ(e.app->HelpPage(context).filename(), Page(context));
    }
    // Context 0 leads to the index.
    EXPECT_EQ(e.app->HelpPage(0).filename(), Page(kHelpTopicsContext));

    // Captures a link's target up to the closing quote. A target containing # does not match at
    // all, so links to anchors are left out of the check.
    const std::regex link(R"re(href="([^"#]+)")re");
    std::set<std::string> linkedFromIndex;
    for (const fs::directory_entry& entry : fs::directory_iterator(kShippedHelp)) {
        // An unreadable page becomes empty text and fails the heading check instead of ending the
        // test with an exception.
        const std::string text = platform::ReadFile(entry.path()).value_or("");
        EXPECT_NE(text.find("<h1>"), std::string::npos) << entry.path();
        for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m) {
            EXPECT_TRUE(fs::is_regular_file(kShippedHelp / (*m)[1].str()))
                << entry.path().filename() << " links to " << (*m)[1].str();
            if (entry.path().filename() == Page(kHelpTopicsContext))
                linkedFromIndex.insert((*m)[1].str());
        }
    }
    // The index leads to the commands of the menus and bar.
    for (CommandId id : SymbolBarButtons()) {
        if (id != 0) {
            EXPECT_TRUE(linkedFromIndex.count(Page(platform::kCommandHelpBase + id))) << id;
        }
    }
}

// The status bar: the message pane, the line indicator, Caps Lock and Num Lock.
TEST(EditorFrame, TheStatusBarPanesStandInOrderAndShowTheLockKeys) {
    Editor e;
    CMainFrame& frame = e.Frame();
    frame.show();
    // Lets the shown window process its layout events before positions are compared.
    QApplication::processEvents();
    QStatusBar* bar = frame.statusBar();
    QLabel* line = frame.LineIndicator();
    QLabel* caps = frame.LockPanes().CapsPane();
    QLabel* num = frame.LockPanes().NumPane();
    ASSERT_TRUE(line && caps && num);
    EXPECT_EQ(caps->objectName(), "capsLockPane");
    EXPECT_EQ(num->objectName(), "numLockPane");
    for (QLabel* pane : {line, caps, num})
        EXPECT_EQ(pane->parentWidget(), bar);
    // Measured with the label's own font, so the check does not depend on which font is installed.
    EXPECT_GE(line->minimumWidth(), line->fontMetrics().horizontalAdvance("Row 0000"));
    bar->showMessage("Ready");
    EXPECT_LT(line->x(), caps->x());
    EXPECT_LT(caps->x(), num->x());
    EXPECT_EQ(line->text(), "Line 1");

    platform::LockKeys lights{false, true};
    // The lambda holds lights by reference, so the later assignment changes what the reader
    // returns. Setting a reader updates the panes at once; after that assignment Refresh has to be
    // called.
    frame.LockPanes().SetReader([&] { return std::optional<platform::LockKeys>(lights); });
    EXPECT_EQ(caps->text(), "");
    EXPECT_EQ(num->text(), "NUM");
    lights = {true, false};
    frame.LockPanes().Refresh();
    EXPECT_EQ(caps->text(), "CAP");
    EXPECT_EQ(num->text(), "");
}

// ".fwk" files open in the editor through the desktop entry and the file type shipped in data/,
// which the desktop installs once (the editor registers nothing at its start).
TEST(FormwerkProgram, ShipsItsDesktopEntryAndTheFileTypeItOpens) {
    // A missing file gives empty text, which the assertion on the first line then rejects.
    const std::string entry = platform::ReadFile(BRAMBEL_DATA_DIR "/formwerk.desktop").value_or("");
    const std::string type = platform::ReadFile(BRAMBEL_DATA_DIR "/formwerk-fwk.xml").value_or("");
    ASSERT_TRUE(entry.starts_with("[Desktop Entry]\n"));
    std::map<std::string, std::string> keys;
    std::istringstream lines(entry);
    // Splits at the first '=', so "Exec=formwerk %f" gives the key Exec and the value "formwerk
    // %f". Lines without '=', such as the group header, are ignored.
    for (std::string l; std::getline(lines, l);)
        if (const std::size_t eq = l.find('='); eq != std::string::npos)
            keys[l.substr(0, eq)] = l.substr(eq + 1);
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Exec"], "formwerk %f");
    // The type named here must be the one the XML file declares below, because that name joins the
    // *.fwk pattern to the program.
    EXPECT_EQ(keys["MimeType"], "application/x-formwerk-fwk;");
    for (const char* part : {"<mime-type type=\"application/x-formwerk-fwk\">",
                             "<comment>BRAMBEL Formwerk file</comment>", "<glob pattern=\"*.fwk\"/>"})
        EXPECT_NE(type.find(part), std::string::npos) << part;
}

} // namespace
} // namespace formwerk
