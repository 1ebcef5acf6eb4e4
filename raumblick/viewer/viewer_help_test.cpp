#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "platform/ui/help_pointer.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/scene/tr3_test_support.h"
#include "raumblick/viewer/height_control_dlg.h"
#include "raumblick/viewer/qt_test_app.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/video_dlg.h"
#include "raumblick/viewer/viewer_commands.h"
#include "raumblick/viewer/viewer_help.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace raumblick {
namespace {

namespace fs = std::filesystem;

const fs::path kShippedHelp = fs::path(BRAMBEL_DATA_DIR) / "raumblick" / "help";

std::string Page(unsigned context) {
    return std::to_string(context) + ".html";
}

// A window on a small export (which asks Esc to close the view); its help shows the shipped
// pages and records what it would open instead of starting a browser.
struct HelpFixture {
    test::QtApp qt;
    platform::TestFolder folder;
    std::optional<ViewerStart> start;
    std::unique_ptr<ViewerWindow> window;
    std::vector<std::string> opened; // the file names of the pages shown
    platform::MessageRecorder messages;

    HelpFixture() {
        const std::string path = (folder.Path() / "track.tr3").string();
        const std::vector<uint8_t> bytes =
            test::MakeTr3(test::Tr3TestHeader{}, test::StraightRecords(), true);
        test::WriteBytesFile(path, bytes);
        std::string error;
        start = PrepareViewer({path, "1-10/00000000"}, nullptr, error, nullptr);
        EXPECT_TRUE(start) << error;
        window = std::make_unique<ViewerWindow>(*start, ViewerSettings{}, folder.Path() / "raumblick.ini",
                                                SceneTextures{});
        Help().SetHelpFolder(kShippedHelp);
        Help().SetHelpOpener([this](const fs::path& page) {
            opened.push_back(page.filename().string());
            return true;
        });
    }
    ViewerHelp& Help() { return *window->Help(); }
    QMenu* MenuWith(QAction* action) {
        for (QMenu* menu : window->findChildren<QMenu*>())
            if (menu->actions().contains(action))
                return menu;
        return nullptr;
    }
};

TEST(ViewerHelp, HelpItemsAndF1OpenTheIndexAndAMissingPageIsReported) {
    HelpFixture f;
    QAction* items = f.window->FindCommand(help_command::kHelpItems);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->text(), "&Help items");
    // In the "&?" menu, beside the About entry.
    QMenu* menu = f.MenuWith(items);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "&?");
    EXPECT_TRUE(menu->actions().contains(f.window->AboutAction()));
    items->trigger();
    EXPECT_EQ(f.opened, std::vector<std::string>{Page(kHelpIndexContext)});

    f.window->show();
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    QTest::keyClick(f.window->View(), Qt::Key_F1);
    EXPECT_EQ(f.opened.size(), 2u);
    EXPECT_EQ(f.opened.back(), Page(kHelpIndexContext));

    // Without the page nothing opens and the message names it.
    f.Help().SetHelpFolder(f.folder.Path() / "help");
    items->trigger();
    EXPECT_EQ(f.opened.size(), 2u);
    ASSERT_EQ(f.messages.Count(), 1u);
    EXPECT_NE(f.messages.Last().text.find("131200.html"), std::string::npos);
    EXPECT_NE(f.messages.Last().text.find("is missing"), std::string::npos);
    // A browser that does not start is reported as well.
    f.Help().SetHelpFolder(kShippedHelp);
    f.Help().SetHelpOpener([](const fs::path&) { return false; });
    items->trigger();
    ASSERT_EQ(f.messages.Count(), 2u);
    EXPECT_NE(f.messages.Last().text.find("could not be opened"), std::string::npos);
    f.window->close();
}

// "Context help": the next click on a bar button, a menu entry, the slider or the view opens its
// page instead of running anything; Esc ends the mode without closing the view.
TEST(ViewerHelp, TheHelpPointerAnswersTheNextClickWithItsPage) {
    HelpFixture f;
    QAction* pointer = f.window->FindCommand(help_command::kContextHelp);
    ASSERT_NE(pointer, nullptr);
    ASSERT_TRUE(f.window->SymbolBar()->actions().contains(pointer));
    EXPECT_TRUE(pointer->isEnabled());
    f.window->show();
    // Active, so that Esc would reach the view's closing key.
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    QAction* copy = f.window->FindCommand(document_command::kCopy);
    QAction* print = f.window->FindCommand(document_command::kPrint);
    ASSERT_TRUE(copy && print);
    QMenu* file = f.MenuWith(print);
    ASSERT_NE(file, nullptr);
    int runs = 0;
    for (QAction* a : {copy, print})
        QObject::connect(a, &QAction::triggered, [&runs] { ++runs; });

    struct Case {
        const char* what;
        std::function<void()> click;
        std::string page; // empty: none opens
    } cases[] = {
        {"bar button",
         [&] { QTest::mouseClick(f.window->SymbolBar()->widgetForAction(copy), Qt::LeftButton); },
         Page(platform::kCommandHelpBase + document_command::kCopy)},
        {"menu entry",
         [&] {
             file->popup(QPoint(0, 0));
             QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(print).center());
         },
         Page(platform::kCommandHelpBase + document_command::kPrint)},
        {"zoom slider", [&] { QTest::mouseClick(f.window->ZoomSlider(), Qt::LeftButton); },
         Page(platform::kCommandHelpBase + 32832)},
        {"view", [&] { QTest::mouseClick(f.window->View(), Qt::LeftButton, {}, QPoint(20, 20)); },
         Page(kHelpIndexContext)},
        {"Esc", [&] { QTest::keyClick(f.window->View(), Qt::Key_Escape); }, ""},
    };
    for (const Case& c : cases) {
        f.opened.clear();
        pointer->trigger();
        ASSERT_TRUE(f.Help().InHelpMode()) << c.what;
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << c.what;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor) << c.what;
        c.click();
        EXPECT_FALSE(f.Help().InHelpMode()) << c.what;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.what;
        EXPECT_EQ(f.opened, c.page.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.page})
            << c.what;
        EXPECT_TRUE(f.window->isVisible()) << c.what;
    }
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(file->isVisible());
    EXPECT_EQ(f.messages.Count(), 0u);
    // Out of the mode the button runs its command again.
    QTest::mouseClick(f.window->SymbolBar()->widgetForAction(copy), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    f.window->close();
}

// F1 on a highlighted menu entry opens that command's page.
TEST(ViewerHelp, F1OnAMenuEntryOpensItsCommandsPage) {
    HelpFixture f;
    QAction* fog = f.window->FindCommand(document_command::kFog);
    ASSERT_NE(fog, nullptr);
    QMenu* view = f.MenuWith(fog);
    ASSERT_NE(view, nullptr);
    f.window->show();
    view->popup(QPoint(0, 0));
    view->setActiveAction(fog);
    QTest::keyClick(view, Qt::Key_F1);
    EXPECT_EQ(f.opened, std::vector<std::string>{Page(platform::kCommandHelpBase + document_command::kFog)});
    EXPECT_FALSE(fog->isChecked());
    EXPECT_FALSE(view->isVisible());
    f.window->close();
}

// The Help buttons and F1 in the dialogs ask for the dialogs' pages and leave them open.
TEST(ViewerHelp, TheDialogsHelpButtonsAskForTheirPages) {
    HelpFixture f;
    struct Case {
        std::function<std::unique_ptr<QDialog>()> make;
        unsigned context;
    } cases[] = {
        {[] { return std::make_unique<CHoehenkontrolleDlg>(HeightControlValues{}); },
         kHeightControlHelpContext},
        {[&f] { return std::make_unique<CVideoDlg>(*f.start->doc, VideoSettings{}, 640, 480); },
         kVideoHelpContext},
    };
    for (const Case& c : cases) {
        f.opened.clear();
        std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        auto* help = dialog->findChild<QPushButton*>("151");
        ASSERT_NE(help, nullptr) << c.context;
        EXPECT_EQ(help->text(), "&Help");
        help->click();
        EXPECT_EQ(f.opened, std::vector<std::string>{Page(c.context)});
        EXPECT_TRUE(dialog->isVisible()) << c.context;
        // F1 in the dialog asks for the same page.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        QTest::keyClick(dialog.get(), Qt::Key_F1);
        EXPECT_EQ(f.opened, (std::vector<std::string>{Page(c.context), Page(c.context)}));
        EXPECT_TRUE(dialog->isVisible()) << c.context;
    }
    EXPECT_EQ(f.messages.Count(), 0u);
}

// Every page the viewer can ask for is shipped: the index, the dialogs' pages and the page of
// every command on its menus and bars; and every link between the pages leads to a page.
TEST(ViewerHelp, EveryContextTheViewerAsksForHasAPage) {
    HelpFixture f;
    std::set<unsigned> contexts = {kHelpIndexContext, kHeightControlHelpContext, kVideoHelpContext,
                                   platform::kCommandHelpBase + 32832, platform::kCommandHelpBase + 32833};
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->menu() != nullptr)
                walk(a->menu()->actions());
            else if (const unsigned topic = platform::CommandTopic(a))
                contexts.insert(topic);
        }
    };
    walk(f.window->menuBar()->actions());
    walk(f.window->SymbolBar()->actions());
    walk(f.window->NavigationBar()->actions());
    // Most entries carry their command: the navigation bar's steps, the toggles, the positions.
    EXPECT_GT(contexts.size(), 50u);
    for (int id : {32775, 32779, 32803, 32804, 32838, 32852, 57604, 57664, 57667, 57669})
        EXPECT_TRUE(contexts.count(platform::kCommandHelpBase + id)) << id;
    for (unsigned context : contexts)
        EXPECT_TRUE(fs::is_regular_file(kShippedHelp / Page(context))) << context;

    const std::regex link(R"re(href="([^"#]+)")re");
    for (const fs::directory_entry& entry : fs::directory_iterator(kShippedHelp)) {
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("<h1>"), std::string::npos) << entry.path();
        for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m)
            EXPECT_TRUE(fs::is_regular_file(kShippedHelp / (*m)[1].str()))
                << entry.path().filename() << " links to " << (*m)[1].str();
    }
}

} // namespace
} // namespace raumblick
