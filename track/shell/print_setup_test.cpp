// The page setup sheet, the printer and font services and the help commands of the planner.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/ui/help_pointer.h"
#include "track/dialogs/page_setup_dlg.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"
#include "track/shell/command_help.h"
#include "track/shell/customizable_toolbar.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/main_frame.h"
#include "track/shell/restore_dlg.h"
#include "track/shell/startup_test_fixture.h"
#include "track/shell/track_app.h"
#include "track/shell/track_child_wnd.h"
#include "track/view/operations/operations.h"
#include "track/view/print_commands.h"
#include "track/view/track_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace {

using namespace shell_testing;

// Finds a control by object name and type and gives null if either does not match. The names used
// in the tests therefore have to be the ones the dialogs set.
template <class T> T* Child(QDialog& d, const char* name) {
    return d.findChild<T*>(QString::fromLatin1(name));
}

// Runs the real application with its outside contacts replaced: dialogs are answered by a test's
// function, URLs are recorded instead of opened, and messages are collected. Each test gets a new
// application and the printer set to A4 portrait.
class PrintSetupTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // 24188 is the element number that the legend test later adds to its plan.
        WriteProgram("mae_h024.trl", TinyLibrary(24188));
        app = MakeApp();
        // Stands in for running a dialog modally. The title is recorded first, then the test's
        // answer works the controls and supplies the result; without an answer the result is 0,
        // which is QDialog::Rejected.
        app->runDialog = [this](QDialog& d) {
            shown.push_back(d.windowTitle().toStdString());
            return answer ? answer(d) : 0;
        };
        // The URL is recorded even when browserStarts is false, so a test can see which page was
        // tried although opening it failed.
        app->openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return browserStarts;
        };
        // Both hooks are in place before this call, so a dialog or page requested during start-up
        // would reach them too.
        ASSERT_TRUE(app->InitInstance());
        // With the PDF format DoPrintSetup takes its QPrintDialog branch, and the page size does
        // not depend on the system's printers.
        ThePlanPrinter().setOutputFormat(QPrinter::PdfFormat);
        ThePlanPrinter().setPageSize(QPageSize(QPageSize::A4));
        ThePlanPrinter().setPageOrientation(QPageLayout::Portrait);
        // Setting the printer directly does not touch the application's cached paper size, so it
        // is read again here.
        app->UpdatePaperSize();
    }
    void TearDown() override {
        // The pending operation lives outside the application and may refer to one of its views,
        // so it is cleared before the application is destroyed.
        ThePendingOperation().Clear();
        app.reset();
        // The default locale is process-wide; without this the German locale of one test would
        // carry over into the next.
        QLocale::setDefault(QLocale::c());
    }
    void WriteHelp(const std::string& name) { WriteProgram("help/" + name, "<html></html>"); }
    // The page named in the last URL opened.
    std::string LastPage() const {
        return opened.empty() ? std::string() : opened.back().substr(opened.back().rfind('/') + 1);
    }

    std::unique_ptr<CTrackApp> app;
    std::function<int(QDialog&)> answer;
    std::vector<std::string> shown;
    std::vector<std::string> opened;
    bool browserStarts = true;
    MessageRecorder messages;
};

TEST_F(PrintSetupTest, PageSetupStoresItsFieldsOnOkOnly) {
    CTrackSettings& s = app->m_settings;
    // The values differ from one another so that a mix-up shows. The 77 sits in a field the sheet
    // does not edit and must survive OK, and choice 0 has to appear as the button scale2.
    s.Layout = {0, 77, {1, 2, 3, 4}, 12.5f};
    s.Kleben = 0;
    s.Koordinaten = 0;
    s.KoordOft = 4;
    bool sawFifteen = false;
    answer = [&](QDialog& d) {
        sawFifteen =
            Child<QRadioButton>(d, "scale2")->isChecked() && !Child<QRadioButton>(d, "scale0")->isVisible();
        EXPECT_EQ(Child<QLineEdit>(d, "freeScale")->text(), QStringLiteral("12.5"));
        EXPECT_FALSE(Child<QSlider>(d, "coordinateEvery")->isEnabled()); // disabled, value kept
        EXPECT_EQ(Child<QSlider>(d, "coordinateEvery")->value(), 4);
        // Changes only some fields, so the checks below also show that the untouched margins keep
        // their 2 and 3.
        Child<QRadioButton>(d, "scale7")->setChecked(true);
        Child<QLineEdit>(d, "freeScale")->setText(QStringLiteral("7.5"));
        Child<QSpinBox>(d, "marginTop")->setValue(10);
        Child<QSpinBox>(d, "marginRight")->setValue(20);
        Child<QCheckBox>(d, "cutMarks")->setChecked(true);
        Child<QCheckBox>(d, "coordinates")->setChecked(true);
        EXPECT_TRUE(Child<QSlider>(d, "coordinateEvery")->isEnabled());
        d.accept();
        // Returns the sheet's own verdict rather than a fixed Accepted, so a refused entry would
        // make the test fail.
        return d.result();
    };
    app->OnFilePageSetup();
    EXPECT_TRUE(sawFifteen);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Setup page and printing options");
    EXPECT_EQ(s.Layout.scaleChoice, 7);
    EXPECT_EQ(s.Layout.field2, 77); // not the sheet's
    // Top is the first margin and right the last: {1, 2, 3, 4} becomes {10, 2, 3, 20}.
    EXPECT_EQ(s.Layout.margins, (std::array<unsigned, 4>{10, 2, 3, 20}));
    EXPECT_FLOAT_EQ(s.Layout.scale, 7.5f);
    EXPECT_EQ(s.Kleben, 1);
    EXPECT_EQ(s.Koordinaten, 1);
    // Choice 7 lies inside the clamp of PrintSettings and comes through unchanged.
    const PrintSetting p = app->PrintSettings();
    EXPECT_EQ(p.slot, 7);
    EXPECT_TRUE(p.cutMarks);

    // Cancel after changes stores nothing.
    const CTrackSettings::PageLayout before = s.Layout;
    answer = [&](QDialog& d) {
        // Both a spin box and a radio button are changed before the reject, so the checks would
        // notice a sheet that wrote through to the settings at once.
        Child<QSpinBox>(d, "marginLeft")->setValue(99);
        Child<QRadioButton>(d, "scale5")->setChecked(true);
        d.reject();
        return d.result();
    };
    app->OnFilePageSetup();
    EXPECT_EQ(s.Layout.margins, before.margins);
    EXPECT_EQ(s.Layout.scaleChoice, 7);
}

TEST_F(PrintSetupTest, TheFreeScaleIsReadInTheUsersLocaleAndChecked) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    app->m_settings.Layout.scale = 12.5f;
    // One text that is no number, one above the limit of 100, and one that is valid with the
    // German decimal comma. The flag says whether accept() may close the sheet.
    std::vector<std::pair<QString, bool>> steps = {
        {QStringLiteral("abc"), false}, {QStringLiteral("100,5"), false}, {QStringLiteral("7,5"), true}};
    QString shownText;
    answer = [&](QDialog& d) {
        auto* edit = Child<QLineEdit>(d, "freeScale");
        shownText = edit->text();
        // All three texts go into the same sheet. A refused accept() must leave its result
        // unaccepted so that the next text can be tried.
        for (const auto& [text, closes] : steps) {
            edit->setText(text);
            d.accept();
            EXPECT_EQ(d.result() == QDialog::Accepted, closes) << text.toStdString();
        }
        return d.result();
    };
    app->OnFilePageSetup();
    EXPECT_EQ(shownText, QStringLiteral("12,5"));
    // One message for each refused text, in the order they were entered; the valid one adds none.
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Messages()[0].text, "Please enter a number.");
    EXPECT_EQ(messages.Messages()[1].text, "Please enter a number between 1 and 100.");
    EXPECT_FLOAT_EQ(app->m_settings.Layout.scale, 7.5f);
}

TEST_F(PrintSetupTest, ThePrinterSetUpHoldsWhenTheSheetIsCancelled) {
    CTrackDoc* doc = app->m_pActiveDoc;
    ASSERT_NE(doc, nullptr);
    doc->SetPrintPortrait(true);
    const CTrackSettings::PageLayout before = app->m_settings.Layout;
    // This answer is called twice, nested. The sheet comes first, and the click on its printer
    // button runs DoPrintSetup, which opens a print dialog that lands here again and takes the
    // branch with a printer.
    answer = [&](QDialog& d) {
        QPrinter* printer = nullptr;
        // The kind of printer dialog depends on the output format, so both are recognised. The
        // sheet itself matches neither and leaves printer null.
        if (auto* pageSetup = dynamic_cast<QPageSetupDialog*>(&d))
            printer = pageSetup->printer();
        else if (auto* printDialog = dynamic_cast<QAbstractPrintDialog*>(&d))
            printer = printDialog->printer();
        if (printer != nullptr) {
            // The user picks A3 landscape.
            printer->setPageSize(QPageSize(QPageSize::A3));
            printer->setPageOrientation(QPageLayout::Landscape);
            return int(QDialog::Accepted);
        }
        // The margin belongs to the sheet and has to vanish with the reject, while the printer's
        // change made by the click has to stay.
        Child<QSpinBox>(d, "marginLeft")->setValue(50);
        Child<QPushButton>(d, "printer")->click();
        d.reject();
        return d.result();
    };
    app->OnFilePageSetup();
    // A3 is 297 x 420 mm, so landscape gives 420 wide. The tolerance allows for rounding in the
    // unit conversion.
    EXPECT_NEAR(app->m_fPaperWidth, 420.0f, 0.5f);
    EXPECT_NEAR(app->m_fPaperHeight, 297.0f, 0.5f);
    EXPECT_FALSE(app->IsPortraitOrientation());
    // Started as true above, so the cancelled sheet did pass the printer's orientation on to the
    // active plan.
    EXPECT_FALSE(doc->IsPortrait());
    EXPECT_EQ(app->m_settings.Layout.margins, before.margins);
    // A plan's orientation goes to the printer with its paper size.
    app->SetPrintOrientation(true);
    EXPECT_TRUE(app->IsPortraitOrientation());
    // The paper is still A3; turned back to portrait its width is 297, which shows that
    // SetPrintOrientation refreshed the cached size.
    EXPECT_NEAR(app->m_fPaperWidth, 297.0f, 0.5f);
}

TEST_F(PrintSetupTest, TheFontHintComesOnlyWhenTheFaceChanges) {
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    // An installed family, so that the dialog can hand back the same name and the first case
    // really counts as no change.
    const std::string current = families.front().toStdString();
    // The three cases are the same face with the hint on, a new face with the hint on, and a new
    // face with the hint off. Only the second may give a message.
    struct Case {
        std::string pick;
        bool hint;
        int messages;
    } cases[] = {{current, true, 0}, {"Another Face", true, 1}, {"Third Face", false, 0}};
    for (const Case& c : cases) {
        messages.Clear();
        CTrackSettings::FontRecord font{-12, 400, 0};
        std::string face = current;
        QFont picked;
        answer = [&](QDialog& d) {
            auto& dialog = dynamic_cast<QFontDialog&>(d);
            EXPECT_TRUE(dialog.testOption(QFontDialog::ScalableFonts));
            QFont f(QString::fromStdString(c.pick));
            f.setPixelSize(20);
            f.setBold(true);
            dialog.setCurrentFont(f);
            dialog.accept();
            // The dialog may settle on another family or weight than the one requested, since the
            // made-up faces need not be installed. The checks below therefore compare with what it
            // reports, not with c.pick.
            picked = dialog.selectedFont();
            return int(QDialog::Accepted);
        };
        ASSERT_TRUE(app->ChooseDefaultFont(font, face, c.hint));
        EXPECT_EQ(messages.Count(), std::size_t(c.messages)) << c.pick;
        if (c.messages == 1) {
            EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_FONT_FACE_HINT));
        }
        EXPECT_EQ(face, picked.family().toStdString());
        EXPECT_EQ(font.weight, picked.weight());
    }
    // Cancel changes nothing.
    CTrackSettings::FontRecord font{-12, 400, 0};
    std::string face = "Kept";
    // Rejecting without touching the dialog must leave the face and the weight at their starting
    // values.
    answer = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_FALSE(app->ChooseDefaultFont(font, face, true));
    EXPECT_EQ(face, "Kept");
    EXPECT_EQ(font.weight, 400);
}

TEST_F(PrintSetupTest, F1WhilePlacingALegendOpensItsPageAndEndsThePlacing) {
    // Both pages have to exist, because a missing one would give a message instead of a URL and
    // break the last check.
    WriteHelp("98322.html");
    WriteHelp("index.html");
    CTrackDoc& doc = *app->m_pActiveDoc;
    doc.AddElement(24188, 0, 0, 0, 0, 0, 0);
    CTrackView* view = app->FindFrame(&doc)->GetView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(app->GetMainFrame()->ExecuteCommand(ID_INSERT_LEGEND));
    // Makes sure the legend is really waiting to be placed; otherwise F1 would open the index and
    // the test would say nothing about pending operations.
    ASSERT_TRUE(ThePendingOperation().IsArmedBy(view));
    ASSERT_TRUE(app->GetMainFrame()->ExecuteCommand(ID_HELP));
    EXPECT_EQ(LastPage(), "98322.html");
    EXPECT_EQ(opened.back().rfind("file://", 0), 0u);
    EXPECT_FALSE(ThePendingOperation().IsArmedBy(view));
    // Nothing pending: the index.
    ASSERT_TRUE(app->GetMainFrame()->ExecuteCommand(ID_HELP));
    EXPECT_EQ(LastPage(), "index.html");
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PrintSetupTest, HelpCommandsOpenTheirPagesOrSayWhyNot) {
    WriteHelp("131075.html");
    struct Case {
        unsigned command;
        bool starts;
        std::string page; // opened
        // In the tutorial row the page is left unwritten, so nothing is opened and the message
        // says so. In the last row the page exists but the browser fails: the URL is still
        // recorded, and a different message follows.
        unsigned message; // 0: none
    } cases[] = {
        {ID_HELP_INDEX, true, "131075.html", 0},
        {ID_HELP_TUTORIAL, true, "", IDS_HELP_PAGE_MISSING}, // no page written
        {ID_HELP_INDEX, false, "131075.html", IDS_HELP_NOT_OPENED},
    };
    for (const Case& c : cases) {
        opened.clear();
        messages.Clear();
        // Decides what the openUrl hook reports for this case.
        browserStarts = c.starts;
        ASSERT_TRUE(app->GetMainFrame()->ExecuteCommand(c.command));
        EXPECT_EQ(LastPage(), c.page);
        ASSERT_EQ(messages.Count(), c.message ? 1u : 0u);
        if (c.message) {
            // Compares just the first 14 characters, so the test does not depend on how the rest
            // of the message is filled in.
            const std::string head = platform::LoadString(c.message).substr(0, 14);
            EXPECT_EQ(messages.Last().text.substr(0, 14), head);
        }
    }
}

// The help pointer: Shift+F1 or the tool bar's button turns it on; the next click on a tool bar
// button, a menu entry or the plan opens that command's or the plan window's page instead of
// running anything; Esc turns it off; a missing page gives the usual message.
TEST_F(PrintSetupTest, TheHelpPointerAnswersTheNextClickWithItsPage) {
    CMainFrame& frame = *app->GetMainFrame();
    QAction* pointer = frame.FindAction(ID_CONTEXT_HELP);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    frame.show();
    app->RunIdle();
    ASSERT_TRUE(pointer->isEnabled());
    CTrackView* view = app->FindFrame(app->m_pActiveDoc)->GetView();
    ASSERT_NE(view, nullptr);
    QAction* save = frame.FindAction(ID_FILE_SAVE);
    QAction* tutorial = frame.FindAction(ID_HELP_TUTORIAL);
    ASSERT_TRUE(save && tutorial);
    QMenu* helpMenu = nullptr;
    // Looks for the menu that contains the tutorial action; the test needs the menu itself to pop
    // it up and to click inside it.
    for (QMenu* menu : frame.findChildren<QMenu*>())
        if (menu->actions().contains(tutorial))
            helpMenu = menu;
    ASSERT_NE(helpMenu, nullptr);
    // Counts real runs of the two commands that are clicked below. It must still be 0 at the end,
    // since a click in help mode answers with a page and does not trigger the action.
    int runs = 0;
    QObject::connect(save, &QAction::triggered, [&runs] { ++runs; });
    QObject::connect(tutorial, &QAction::triggered, [&runs] { ++runs; });

    struct Case {
        const char* what;
        std::function<void()> click;
        std::string page; // written and expected; empty: none opens
        bool written;
        unsigned message;
    } cases[] = {
        {"tool bar button",
         [&] {
             QWidget* button = frame.ToolBar1()->widgetForAction(save);
             ASSERT_NE(button, nullptr);
             save->setEnabled(false); // a greyed button has its page too
             QTest::mouseClick(button, Qt::LeftButton);
         },
         std::to_string(kHelpCommandBase + ID_FILE_SAVE) + ".html", true, 0},
        {"menu entry",
         [&] {
             helpMenu->popup(QPoint(0, 0));
             tutorial->setEnabled(false);
             // A menu entry is not a widget of its own, so the click goes to the menu at the
             // centre of the entry's rectangle.
             QTest::mouseClick(helpMenu, Qt::LeftButton, {}, helpMenu->actionGeometry(tutorial).center());
         },
         std::to_string(kHelpCommandBase + ID_HELP_TUTORIAL) + ".html", true, 0},
        {"plan", [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 20)); },
         "131075.html", true, 0},
        {"symbol bar",
         [&] {
             ASSERT_NE(app->m_pSymbolBar, nullptr);
             QTest::mouseClick(&app->m_pSymbolBar->SystemCombo(), Qt::LeftButton);
         },
         "131175.html", true, 0},
        {"Esc", [&] { QTest::keyClick(view->viewport(), Qt::Key_Escape); }, "", false, 0},
        {"page missing", [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 20)); }, "",
         false, IDS_HELP_PAGE_MISSING},
    };
    // The cases share one application and one help folder, so their order matters: the plan case
    // writes 131075.html, and the rows that write nothing remove it, which the last case relies
    // on. Removing a file that is already gone is no error.
    for (Case& c : cases) {
        if (c.written)
            WriteHelp(c.page);
        else
            std::filesystem::remove(m_folders.programDir / "help" / "131075.html");
        opened.clear();
        messages.Clear();
        // Switched on anew for each case, because every answer, Esc included, ends the help mode.
        pointer->trigger();
        ASSERT_TRUE(app->InHelpMode()) << c.what;
        // overrideCursor() is null when no cursor is set. The arrow then stands in, so the check
        // fails with a message instead of reading through a null pointer.
        EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                  Qt::WhatsThisCursor);
        c.click();
        EXPECT_FALSE(app->InHelpMode()) << c.what;
        // Null means that the whole stack of override cursors is empty, so no help cursor is left
        // behind.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.what;
        EXPECT_EQ(opened.size(), c.page.empty() ? 0u : 1u) << c.what;
        EXPECT_EQ(LastPage(), c.page) << c.what;
        EXPECT_EQ(messages.Count(), c.message ? 1u : 0u) << c.what;
        // The second condition avoids asking for the last message when none came; the count check
        // above has reported that already.
        if (c.message && messages.Count()) {
            EXPECT_EQ(messages.Last().text.substr(0, 14), platform::LoadString(c.message).substr(0, 14));
        }
    }
    EXPECT_EQ(runs, 0);
    // The help click on the entry has to close the menu as well, although the entry did not run.
    EXPECT_FALSE(helpMenu->isVisible());
}

// The shell's own dialogs: their help buttons open their pages in the browser and leave the
// dialog open.
TEST_F(PrintSetupTest, TheShellDialogsHelpButtonsOpenTheirPages) {
    CCustomizableToolBar& bar = *app->GetMainFrame()->ToolBar1();
    // Each dialog is built by a function, so it is created within its own round, after its page
    // has been written, and destroyed at the end of that round.
    struct Case {
        std::function<std::unique_ptr<QDialog>()> make;
        std::string page;
    } cases[] = {
        {[] { return std::make_unique<CRestoreDlg>(BackupFolders{}, nullptr); }, "131466.html"},
        {[&bar] { return std::make_unique<CToolBarCustomizeDialog>(bar); }, "161795.html"},
    };
    for (const Case& c : cases) {
        WriteHelp(c.page);
        opened.clear();
        std::unique_ptr<QDialog> dialog = c.make();
        // Shown without a modal loop, so the click can be made from here and the later visibility
        // check has something to compare with.
        dialog->show();
        QPushButton* help = dialog->findChild<QPushButton*>("151");
        ASSERT_NE(help, nullptr) << c.page;
        EXPECT_EQ(help->text(), "&Help");
        help->click();
        // Exactly one page per click, which would also reveal a button connected twice.
        EXPECT_EQ(opened.size(), 1u) << c.page;
        EXPECT_EQ(LastPage(), c.page);
        EXPECT_TRUE(dialog->isVisible()) << c.page;
    }
    EXPECT_TRUE(messages.Messages().empty());
}

// F1 on a highlighted menu entry opens that command's page and closes the menu.
TEST_F(PrintSetupTest, F1OnAMenuEntryOpensItsCommandsPage) {
    CMainFrame& frame = *app->GetMainFrame();
    QAction* tutorial = frame.FindAction(ID_HELP_TUTORIAL);
    ASSERT_NE(tutorial, nullptr);
    QMenu* helpMenu = nullptr;
    for (QMenu* menu : frame.findChildren<QMenu*>())
        if (menu->actions().contains(tutorial))
            helpMenu = menu;
    ASSERT_NE(helpMenu, nullptr);
    // Stays 0 if F1 asks for help on the entry without running it.
    int runs = 0;
    QObject::connect(tutorial, &QAction::triggered, [&runs] { ++runs; });
    const std::string page = std::to_string(kHelpCommandBase + ID_HELP_TUTORIAL) + ".html";
    WriteHelp(page);
    frame.show();
    helpMenu->popup(QPoint(0, 0));
    // F1 refers to the highlighted entry. popup() is given no entry to highlight, so one is set by
    // hand before the key is sent.
    helpMenu->setActiveAction(tutorial);
    QTest::keyClick(helpMenu, Qt::Key_F1);
    EXPECT_EQ(LastPage(), page);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(helpMenu->isVisible());
}

// Every command that a menu entry, a bar button, the plan's context menu or the symbol bar's
// popup carries has its page
// among the shipped ones, so neither the help pointer nor F1 on a menu entry meets a missing page;
// a list's entries share the page of the list's first entry.
TEST_F(PrintSetupTest, EveryCommandOfTheMainWindowHasAPage) {
    CMainFrame& frame = *app->GetMainFrame();
    frame.show();
    app->RunIdle();
    CTrackChildWnd* child = app->FindFrame(app->m_pActiveDoc);
    ASSERT_NE(child, nullptr);
    // Built on request and owned here, so it is searched separately from the frame. It has to stay
    // alive while the list below holds pointers to its actions.
    const std::unique_ptr<QMenu> context = frame.BuildContextMenu(*child);
    QMenu ownSymbol;
    CGleisBar::FillOwnSymbolMenu(ownSymbol, true);
    // An action that sits in a menu and on a bar can appear in this list more than once. That
    // merely repeats its check, and the set of commands counts it once.
    QList<QAction*> actions = frame.findChildren<QAction*>();
    actions += context->findChildren<QAction*>();
    actions += ownSymbol.actions();
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
        actions += bar->actions();
    // The shipped pages are checked directly, not the test's own program folder, which holds just
    // what WriteHelp puts there.
    const std::filesystem::path folder = std::filesystem::path(BRAMBEL_DATA_DIR) / "help";
    std::set<unsigned> commands;
    for (const QAction* action : actions) {
        // Actions without a help topic give 0 and are passed over.
        const unsigned topic = platform::CommandTopic(action);
        if (topic == 0)
            continue;
        commands.insert(platform::CommandIdOf(action));
        const std::string page = std::to_string(CommandHelpPage(topic)) + ".html";
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / page))
            << page << " for " << action->text().toStdString();
    }
    // Guards against a hollow pass: if the search found few or no actions, the loop above would
    // succeed without having checked much.
    EXPECT_GT(commands.size(), 200u); // the menus, bars and lists were all seen

    // The help pointer on the fourth layer entry opens the layer entries' page.
    const std::string layers = std::to_string(kHelpCommandBase + ID_LAYER_ENTRY_FIRST) + ".html";
    WriteHelp(layers);
    // First entry + 3 is the fourth one. Its page is expected under the first entry's number, so
    // that is the only file written for it.
    EXPECT_TRUE(app->ShowHelp(kHelpCommandBase + ID_LAYER_ENTRY_FIRST + 3));
    EXPECT_EQ(LastPage(), layers);
}

// Every link of every shipped help page leads to a shipped page.
TEST(PlannerHelpPages, EveryLinkLeadsToAShippedPage) {
    const std::filesystem::path folder = std::filesystem::path(BRAMBEL_DATA_DIR) / "help";
    // The capture group takes the text between the quotes; it is read below as submatch 1.
    const std::regex link("href=\"([^\"]*)\"");
    int links = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ostringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        // The iterators point into this string, so it needs a name and must outlive the loop; a
        // temporary would be gone after the first step.
        const std::string page = text.str();
        for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator();
             ++it) {
            ++links;
            const std::string target = (*it)[1].str();
            // A colon marks a target with a scheme, such as a web address, and fails the check.
            // The rest must match a file name exactly, so page.html#part would fail too.
            EXPECT_TRUE(target.find(':') == std::string::npos &&
                        std::filesystem::is_regular_file(folder / target))
                << entry.path().filename() << " links " << target;
        }
    }
    // Without a lower bound the test would also pass if the pattern matched nothing or the pages
    // were empty.
    EXPECT_GT(links, 300);
}

} // namespace
