// Extras/Create track in the running program: the command is offered, and the finished piece
// goes behind the own symbol selected in the symbol bar and is shown selected there.

#include "track/document/create_track.h"
#include "track/document/edit_prompts.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/library/own_symbols.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/main_frame.h"
#include "track/shell/startup_test_fixture.h"
#include "track/shell/symbol_grid.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

using namespace shell_testing;

// The wizard finishes a straight of the length the test says.
class FinishingWizard : public CEditPrompts {
public:
    float length = 100;
    int runs = 0;
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    NewTrackWizardValues started;
    bool RunNewTrackWizard(NewTrackWizardValues& values) override {
        ++runs;
        // The incoming values are copied before they are overwritten below, so a test can check
        // what the command handed to the wizard.
        started = values;
        values.piece.kind = kWizStraight;
        values.piece.road = 0;
        values.piece.length = length;
        // The length loses its fraction in the text: 100 gives "Straight 100".
        values.fields.text = "Straight " + std::to_string(int(length));
        return true;
    }
};

class CreateTrackCommandTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        WriteProgram("mae_h024.trl", TinyLibrary(24188));
        app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(app->m_pSymbolBar, nullptr);
    }
    // Google Test runs this even after a fatal failure in SetUp, when the application may not have
    // been made yet; hence the null check.
    void TearDown() override {
        if (app)
            app->ExitInstance();
    }
    // Triggers the menu action as a user would and returns the bar's selection, which is how the
    // tests get hold of the new piece. The run count is checked with EXPECT because ASSERT needs a
    // function returning void.
    CGleisDef* Create(float length) {
        wizard.length = length;
        const int runs = wizard.runs;
        app->GetMainFrame()->FindAction(ID_EXTRAS_CREATE_TRACK)->trigger();
        EXPECT_EQ(wizard.runs, runs + 1);
        return app->m_pSymbolBar->GetSelectedGleisDef();
    }
    FinishingWizard wizard;
    ScopedEditPrompts prompts{wizard};
    MessageRecorder messages;
    // Declared last and so destroyed first, while the prompts, the wizard and the message recorder
    // still exist.
    std::unique_ptr<CTrackApp> app;
};

} // namespace

TEST_F(CreateTrackCommandTest, ThePieceGoesBehindTheSelectedOwnSymbol) {
    CMainFrame& frame = *app->GetMainFrame();
    frame.UpdateCommandUi();
    EXPECT_TRUE(frame.FindAction(ID_EXTRAS_CREATE_TRACK)->isEnabled());

    CGleisDef* first = Create(100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_strText, "Straight 100\n");
    CGleisList& list = app->GetGleisList();
    // The first piece is the last entry before the index that GetKey999Index returns.
    EXPECT_EQ(list.IndexOf(first) + 1, GetKey999Index(list));
    CGleisDef* second = Create(200);
    ASSERT_NE(second, nullptr);
    // The first piece is still selected from its creation, so the second lands directly behind it.
    EXPECT_EQ(list.IndexOf(second), list.IndexOf(first) + 1);

    // With the selection back on the first piece the third goes between the two: first, third,
    // second.
    app->m_pSymbolBar->ShowDefinition(first);
    CGleisDef* third = Create(300);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->m_strText, "Straight 300\n");
    EXPECT_EQ(list.IndexOf(third), list.IndexOf(first) + 1);
    EXPECT_EQ(list.IndexOf(second), list.IndexOf(third) + 1);
    EXPECT_TRUE(app->m_bOwnSymbolsModified);
}

TEST_F(CreateTrackCommandTest, TheBarsMenuStartsASimilarTrackFromAWizardPiece) {
    CGleisDef* piece = Create(150);
    ASSERT_NE(piece, nullptr);
    CGleisList& list = app->GetGleisList();
    // The list takes over the definition and hands back a plain pointer to it. This one is built
    // by hand, without a wizard record, to contrast with the piece above.
    auto* other = list.InsertAt(
        GetKey999Index(list), std::make_unique<CGleisDef>(app->FindFreeOwnNumber(), "Mine", "", "", "A", 1.0f,
                                                          0.0f, 0.0f, "Mine\n", "T0,20,#\n", 0, 0, 0, 0, 0));
    app->RebuildSymbolMaps();
    CGleisBar& bar = *app->m_pSymbolBar;
    auto rightClick = [&](const CGleisDef* def, const QString& choose) {
        bar.ShowDefinition(def);
        // the bar lists definitions by their place in the library
        const auto& shown = bar.ShownList();
        // If the definition is not shown, the search ends at the list's size and the check below
        // fails.
        const int item = int(std::find(shown.begin(), shown.end(), list.IndexOf(def)) - shown.begin());
        EXPECT_LT(item, int(shown.size()));
        QStringList entries;
        // The menu's exec blocks inside the right click, so the code that reads and answers the
        // menu must be queued before the click and runs in the menu's own event loop.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions())
                entries << a->text();
            for (QAction* a : menu->actions())
                if (a->text() == choose)
                    menu->setActiveAction(a);
            // A menu without the wanted entry has to be closed, or its exec would never return and
            // the test would hang.
            if (menu->activeAction() != nullptr && menu->activeAction()->text() == choose)
                QTest::keyClick(menu, Qt::Key_Return);
            else
                menu->close();
        });
        bar.Grid().onRightClick(item, QPoint(5, 5));
        // The queued function refers to locals of this lambda, so it has to run before they go out
        // of scope.
        QCoreApplication::processEvents(); // a menu that did not open fails here, not later
        return entries;
    };
    const QStringList common{"&Delete symbol", "Change symbol properties...",
                             "New memorize for &3D model..."};
    // The empty choice matches no entry: the menu is closed and no command runs.
    EXPECT_EQ(rightClick(other, ""), common);
    const int runs = wizard.runs;
    EXPECT_EQ(rightClick(piece, "Create similar &track"), common + QStringList{"Create similar &track"});
    ASSERT_EQ(wizard.runs, runs + 1);
    EXPECT_TRUE(wizard.started.editing);
    // The 150 comes from the piece's stored values, since the copy was taken before the fake
    // wizard wrote its own length.
    EXPECT_FLOAT_EQ(wizard.started.piece.length, 150);
    EXPECT_EQ(messages.Count(), 0u);
}
