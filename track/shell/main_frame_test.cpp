/*
 * Starts the planner offscreen with a small test library and drives it through its main window the
 * way a user would. The fixture's Start builds the application, adds three pieces to the active
 * plan and leaves dialogs unrun, keeping their titles in `shown`; message boxes end up in
 * `messages`. Tests reach commands by id through the frame's actions or ExecuteCommand, then read
 * the plan, the view, the settings or "track.ini". Action states and texts are refreshed by
 * UpdateCommandUi or an idle pass, so one of these comes between a change and reading an action.
 * Further tests compare pictures pixel by pixel with pictures drawn another way.
 */
#include "platform/base/folders.h"
#include "platform/base/ini_file.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/file_link.h"
#include "track/dialogs/find_dialog.h"
#include "track/dialogs/save_view_dlg.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/shell/about_box.h"
#include "track/shell/command_icons.h"
#include "track/shell/customizable_toolbar.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/hint_of_the_day.h"
#include "track/shell/main_frame.h"
#include "track/shell/main_menu.h"
#include "track/shell/ruler_splitter.h"
#include "track/shell/startup_test_fixture.h"
#include "track/shell/track_child_wnd.h"
#include "track/view/operations/operations.h"
#include "track/view/pending_operation.h"
#include "track/view/track_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using namespace shell_testing;

// A started planner with its window shown (offscreen) and one plan of a few pieces.
class FrameTest : public StartupTest {
protected:
    // The library has to lie in the program folder before Start runs, because Start adds pieces of
    // its key 24188. A test that needs other library files writes them in its own body, also ahead
    // of Start.
    void SetUp() override {
        StartupTest::SetUp();
        WriteProgram("mae_h024.trl", TinyLibrary(24188));
    }
    // Returns the running application with the plan settled: ends computed, views told and one
    // idle pass done. The dialog hook below captures the fixture, so the application must not
    // outlive it; the tests hold it in a local variable, which sees to that.
    std::unique_ptr<CTrackApp> Start(std::vector<std::string> args = {}) {
        auto app = MakeApp(std::move(args));
        app->m_bShowMainWindow = true;
        // Stands in for running a dialog: the title is noted and 0, the value of
        // QDialog::Rejected, goes back at once. No modal loop starts, so a command that opens a
        // dialog cannot block the test.
        app->runDialog = [this](QDialog& d) {
            shown.push_back(d.windowTitle().toStdString());
            return 0;
        };
        // EXPECT rather than ASSERT, since an ASSERT macro returns without a value and so compiles
        // only in a void function. The next line relies on the start having made an active plan.
        EXPECT_TRUE(app->InitInstance());
        CTrackDoc& doc = *app->m_pActiveDoc;
        // Puts pieces at x = 0, 188.3 and 376.6 on y = 0. The candidates test below looks for the
        // joint at x = 188.3, so a change of this spacing has to be made there as well.
        for (int i = 0; i < 3; ++i)
            doc.AddElement(24188, 188.3f * float(i), 0, 0, 0, 0, 0);
        doc.RecalcAllEnds(); // as the edit that put them there would
        doc.UpdateAllViews(0);
        app->RunIdle();
        return app;
    }
    // The window of the active plan. Several tests delete what this returns to get a frame without
    // a plan; after that it must not be asked for the closed plan again.
    static CTrackChildWnd* Child(CTrackApp& app) { return app.FindFrame(app.m_pActiveDoc); }
    std::vector<std::string> shown; // titles of the dialogs run
    // Takes the program's message boxes. A test queues the answer before the action that asks, and
    // checks Count and Last afterwards.
    MessageRecorder messages;
};

// Every action of a menu and its submenus, depth first.
void CollectActions(QMenu* menu, std::vector<QAction*>& out) {
    // An action that opens a submenu is replaced by the submenu's entries and is not put into the
    // list itself. What remains are the entries a user can run, and the caller counts on these
    // having a command id as their object name.
    for (QAction* a : menu->actions()) {
        if (a->menu())
            CollectActions(a->menu(), out);
        else if (!a->isSeparator())
            out.push_back(a);
    }
}

// Pins the order of the menus, the wording of chosen entries and the keys they react to. Texts are
// read through MenuTextOf and keys from the action, so a label and its shortcut are checked
// independently of each other.
TEST_F(FrameTest, MenusComeInOrderWithTheirTextsAndKeys) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    QStringList titles;
    for (QAction* a : frame.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&View", "&Insert", "E&xtras", "&Modules", "&Options",
                                   "&Window", "&?"}));
    // The modules menu is the one the module commands sit in, found by reference.
    ASSERT_NE(frame.ModuleMenu(), nullptr);
    EXPECT_EQ(frame.ModuleMenu()->title(), "&Modules");
    struct Case {
        unsigned id;
        const char* text;
        QKeySequence key;
    };
    // The part after the tab is what the user reads, `key` is what the action answers to, and the
    // two need not be spelled alike: the label "Strg+Ums+F" goes with Ctrl+Shift+F, "Atl+D" with
    // Alt+D. An empty QKeySequence means that the action must have no key at all.
    const Case cases[] = {
        {ID_FILE_NEW, "&New\tCtrl+N", QKeySequence("Ctrl+N")},
        {ID_EDIT_DELETE, "&Delete\tDel", QKeySequence(Qt::Key_Delete)},
        {ID_VIEW_ZOOM_IN, "&Zoom in\t+", QKeySequence(Qt::Key_Plus)},
        {ID_VIEW_ZOOM_OUT_CUTOUT, "Zoom out (cutout)\tAlt+-", QKeySequence("Alt+-")},
        {ID_EDIT_REPLACE_FLEX, "&Replace flex symbol\tStrg+Ums+F", QKeySequence("Ctrl+Shift+F")},
        {ID_EDIT_TRANSFER_PROPERTIES, "Transfer properties...\tAtl+D", QKeySequence("Alt+D")},
        {ID_EDIT_ROTATE, "Rotate &track/symbol\tD", QKeySequence("D")},
        {ID_VIEW_ALL_LAYERS, "All layers &visible\tCtrl+F9", QKeySequence("Ctrl+F9")},
        {ID_EDIT_MOVE_ALONG_ALIGNMENT, "Move along &alignment...\tCtrl+L", QKeySequence("Ctrl+L")},
        // The same key in a later menu stays with the first entry.
        {ID_EXTRAS_SECTION_LENGTH, "L&ength of track section\tCtrl+L", QKeySequence()},
        {ID_HINT_OF_THE_DAY, "H&int of the day", QKeySequence()},
        {ID_APP_ABOUT, "About &BRAMBEL...", QKeySequence()},
    };
    for (const Case& c : cases) {
        QAction* a = frame.FindAction(c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(MenuTextOf(c.id).toStdString(), c.text) << c.id;
        EXPECT_EQ(a->shortcut(), c.key) << c.id;
    }
    // The number pad zooms too.
    EXPECT_TRUE(frame.FindAction(ID_VIEW_ZOOM_IN)
                    ->shortcuts()
                    .contains(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)));
    app->ExitInstance();
}

// Walks the leaf entries of the menus and the buttons of three bars, once with a plan and once
// without. An enabled entry whose id has no handler on the command route would do nothing when
// clicked, and that is what fails here.
TEST_F(FrameTest, EveryMenuItemAndButtonIsHandledOrDisabled) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    std::vector<QAction*> actions;
    for (QMenu* menu : frame.Menus())
        CollectActions(menu, actions);
    // Bars and menus can share one action, so a command may be in the list twice. That does no
    // harm to the checks, but `enabled` below counts entries and not distinct commands.
    for (QToolBar* bar : {static_cast<QToolBar*>(frame.ToolBar1()), static_cast<QToolBar*>(frame.ToolBar2()),
                          frame.LayerBar()})
        for (QAction* a : bar->actions())
            if (!a->isSeparator())
                actions.push_back(a);
    // Guards the loops below: with an empty or half-filled list they would pass without having
    // checked much.
    ASSERT_GT(actions.size(), 250u);
    // Both with and without a plan: an entry that shows enabled has someone to run it.
    for (bool withPlan : {true, false}) {
        // The plan is closed in the second round and never reopened, so `true` has to stay first
        // in the list. Clearing the modified flag beforehand leaves no unsaved changes when the
        // window is deleted, and the idle pass lets the frame notice that the plan is gone.
        if (!withPlan) {
            app->m_pActiveDoc->SetModifiedFlag(false);
            delete Child(*app);
            app->RunIdle();
        }
        frame.UpdateCommandUi();
        // Taken anew in each round and after the plan was closed, since the handlers on offer
        // depend on whether there is a plan window.
        const platform::CommandRoute route = frame.Route();
        int enabled = 0;
        for (QAction* a : actions) {
            bool ok = false;
            // The object name holds the command id in decimal digits. toUInt reports through `ok`
            // whether that is so; an action without such a name stops the test with its text.
            const unsigned id = a->objectName().toUInt(&ok);
            ASSERT_TRUE(ok) << a->text().toStdString();
            if (a->isEnabled()) {
                ++enabled;
                EXPECT_TRUE(route.HasHandler(id)) << id << " " << a->text().toStdString();
            }
        }
        // A frame that greyed everything would satisfy the handler check trivially, so a few
        // entries must be enabled in both rounds, without a plan too.
        EXPECT_GT(enabled, 10);
    }
    // Without a plan the plan's commands are grey.
    EXPECT_FALSE(frame.FindAction(ID_FILE_SAVE)->isEnabled());
    // The loop ended with the round without a plan, so these lines see that state and need no
    // further refresh.
    EXPECT_FALSE(frame.FindAction(ID_VIEW_ZOOM_IN)->isEnabled());
    EXPECT_TRUE(frame.FindAction(ID_FILE_NEW)->isEnabled());
    app->ExitInstance();
}

// Follows one step through undo and redo and watches four things: the texts of the two entries,
// the number of elements, the view's last hint and a mouse operation that was waiting.
TEST_F(FrameTest, UndoAndRedoNameTheirStepAndRefreshTheViews) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    // CheckPoint closes a step and names it. The first call fixes the starting state, then a piece
    // is added, and the second call makes that addition the step "Cut". Undo therefore shows "Cut"
    // and takes one element away, although nothing was cut.
    doc.CheckPoint(UndoAction::NewPlan);
    doc.AddElement(24188, 600, 0, 0, 0, 0, 0);
    doc.CheckPoint(UndoAction::Cut); // "Cut"
    frame.UpdateCommandUi();
    QAction* undo = frame.FindAction(ID_EDIT_UNDO);
    QAction* redo = frame.FindAction(ID_EDIT_REDO);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo: Cut\tCtrl+Z");
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(redo->text(), "&Recover\tCtrl+Y");
    const int before = doc.GetElementCount();
    CTrackView* view = Child(*app)->GetView();
    view->OnUpdate(1); // an overlay update: the undo below must bring its own
    // A mouse operation that holds elements of the plan ends before they are replaced.
    doc.RecalcAllEnds();
    // The distance command needs a current end, so end 1 of the last piece is chosen first. The
    // refresh on the next line enables the action; Qt ignores trigger() on a disabled one, and no
    // operation would be waiting for the undo to end.
    doc.SetCurrentEnd(doc.LookupEndPosition(doc.Elements().back().get(), 1));
    frame.UpdateCommandUi();
    frame.FindAction(ID_EXTRAS_DISTANCE)->trigger();
    ASSERT_EQ(ThePendingOperation().owner, view);
    undo->trigger();
    EXPECT_EQ(ThePendingOperation().owner, nullptr);
    EXPECT_EQ(ThePendingOperation().operation, nullptr);
    EXPECT_EQ(doc.GetElementCount(), before - 1);
    // OnUpdate(1) above left 1 as the last hint. Reading 0 here proves that the undo sent an
    // update of its own and that this is not a leftover value.
    EXPECT_EQ(view->LastHint(), 0); // the view heard of it
    frame.UpdateCommandUi();
    EXPECT_EQ(redo->text(), "&Recover: Cut\tCtrl+Y");
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_EQ(doc.GetElementCount(), before);
    app->ExitInstance();
}

// Checks how the four flex entries are derived from the library's list, which holds three
// comma-separated fields per track: name, a number and a code for the ties. "bto" is shown as
// "Concrete ties" and "sta" as "Steel ties"; an empty code leaves the brackets out, as in "Flex
// 300 use".
TEST_F(FrameTest, FlexSymbolEntriesFollowTheLibrarysFlexTrack) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    struct Case {
        const char* list;
        const char* texts[4];
        bool enabled[4];
    };
    // A list of "0" leaves a notice in the first entry. Entries beyond the list show "%" and are
    // grey: with three tracks in the second list, that is the fourth entry.
    const Case cases[] = {
        {"0", {"no flex track available", "%", "%", "%"}, {false, false, false, false}},
        {"Flex 900,1,bto,Flex 600,2,sta,Flex 300,3,",
         {"Flex 900 use (Concrete ties)", "Flex 600 use (Steel ties)", "Flex 300 use", "%"},
         {true, true, true, false}},
    };
    for (const Case& c : cases) {
        // Library parameters are indexed by their letter counted from A, so the flex list under F
        // sits at index 5.
        app->m_strLibParam['F' - 'A'] = c.list;
        // AktFlexgleis counts from 0, so 1 means the second entry. It is checked in the second
        // case, while in the first case the same setting checks nothing because that entry is
        // disabled.
        app->m_settings.AktFlexgleis = 1;
        frame.UpdateCommandUi();
        for (unsigned n = 0; n < 4; ++n) {
            QAction* a = frame.FindAction(ID_INSERT_FLEX_1 + n);
            EXPECT_EQ(a->text().toStdString(), c.texts[n]) << c.list << " " << n;
            EXPECT_EQ(a->isEnabled(), c.enabled[n]) << c.list << " " << n;
            EXPECT_EQ(a->isChecked(), c.enabled[n] && n == 1) << c.list << " " << n;
        }
    }
    // Works on the state the last case left, where three tracks are listed. Choosing the third
    // entry stores its zero-based index, 2.
    frame.FindAction(ID_INSERT_FLEX_3)->trigger();
    EXPECT_EQ(app->m_settings.AktFlexgleis, 2);
    app->ExitInstance();
}

TEST_F(FrameTest, TheModuleMenuIsGreyWithoutTheModuleTransitionPiece) {
    // H0 (gauge class 0) joins modules with piece 9950, which only the second system has.
    WriteProgram("trix_h0c.trl", "Testbahn\nb: 12\n> Gleise\n\n1,2,3,4\n\n\n" +
                                     Record(9950, "Modul,,,G", "1,100,0", "Modul", "Dp+,b,BL100,#", 2) +
                                     Record(999, "Kopf,,,G", "0,0,0", "Kopf", "#", 0, ""));
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    ASSERT_EQ(app->m_nSystem, 0);
    EXPECT_FALSE(frame.ModuleMenu()->menuAction()->isEnabled());
    // The change to system 1 runs with the application's own hooks. No UpdateCommandUi follows, so
    // the menu must have been enabled in the course of the change itself.
    ASSERT_TRUE(ChangeLibrary(*app, 1, std::string(), app->LibraryChangeHooksFor(false)));
    EXPECT_TRUE(frame.ModuleMenu()->menuAction()->isEnabled());
    app->ExitInstance();
}

// Checks the rulers by their counters as well as by their state: TickRenders tells how often the
// ticks were drawn, LayoutCount how often the rulers were laid out. The counters reveal wasted
// work that the picture would not show.
TEST_F(FrameTest, RulersFollowTheViewAndTheRulerCommand) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackChildWnd* child = Child(*app);
    CRulerSplitter* rulers = child->Rulers();
    CTrackView* view = child->GetView();
    ASSERT_TRUE(rulers->RulersShown()); // "Lineale" is on by default
    // Drawing the view is what hands the rulers the visible part of the plan, so their rectangles
    // are read after a render and not before.
    view->RenderToImage();
    const CRulerView::PlanRect wide = rulers->HorizontalRuler()->Rect();
    ASSERT_FALSE(wide.IsEmpty());
    // Both rulers hold the whole rectangle, not just the range along their own axis, so they can
    // be compared directly.
    EXPECT_EQ(rulers->VerticalRuler()->Rect(), wide);
    // Zooming in shows less of the plan.
    frame.FindAction(ID_VIEW_ZOOM_IN)->trigger();
    view->RenderToImage();
    const CRulerView::PlanRect narrow = rulers->HorizontalRuler()->Rect();
    EXPECT_LT(narrow.right - narrow.left, wide.right - wide.left);
    // The pointer moves the markers without drawing the ticks again; a second move to the same
    // place changes nothing.
    const int renders = rulers->HorizontalRuler()->TickRenders();
    // The position is given in the viewport's pixels and sent straight to the viewport. The
    // markers are then expected at x = 40 in the upper ruler and y = 30 in the left one.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), view->viewport()->mapToGlobal(QPointF(40, 30)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_NEAR(rulers->HorizontalRuler()->MarkerPixel(), 40, 2);
    EXPECT_NEAR(rulers->VerticalRuler()->MarkerPixel(), 30, 2);
    EXPECT_EQ(rulers->HorizontalRuler()->TickRenders(), renders);
    // Resizes draw no ticks; the next paint draws them once, for the new size.
    CRulerView* ruler = rulers->HorizontalRuler();
    // Two resizes in a row, first 10 and then another 20 pixels wider, with no paint between them.
    // Drawing ticks on every resize would raise the counter by two here.
    for (int grow : {10, 20})
        ruler->resize(ruler->width() + grow, ruler->height());
    EXPECT_EQ(ruler->TickRenders(), renders);
    // grab() paints the widget, which brings the one drawing that is due. The second grab must
    // give the same picture without raising the counter, so the ticks come from a kept picture.
    const QImage grown = ruler->grab().toImage();
    EXPECT_EQ(ruler->TickRenders(), renders + 1);
    EXPECT_EQ(ruler->grab().toImage(), grown);
    EXPECT_EQ(ruler->TickRenders(), renders + 1);
    // Drawing the same part again lays out nothing.
    const int layouts = rulers->LayoutCount();
    view->RenderToImage();
    EXPECT_EQ(rulers->LayoutCount(), layouts);
    // View/Ruler hides them in every plan window and is checked while they show.
    frame.UpdateCommandUi();
    EXPECT_TRUE(frame.FindAction(ID_VIEW_RULER)->isChecked());
    frame.FindAction(ID_VIEW_RULER)->trigger();
    EXPECT_FALSE(rulers->RulersShown());
    // isVisibleTo asks whether the ruler itself was hidden, regardless of whether the windows
    // above it are on screen.
    EXPECT_FALSE(rulers->HorizontalRuler()->isVisibleTo(rulers));
    EXPECT_EQ(app->m_settings.Lineale, 0);
    // Hiding the rulers counts as one layout, although drawing the same part again counted as
    // none.
    EXPECT_EQ(rulers->LayoutCount(), layouts + 1);
    app->ExitInstance();
}

// View/Isolations/connections switches the display of isolations and connections in every
// plan; it is checked while they show.
TEST_F(FrameTest, ViewConnectionsTogglesTheSetting) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    QAction* action = frame.FindAction(ID_VIEW_ISOLATIONS);
    frame.UpdateCommandUi();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->isChecked());
    // The display starts switched on, so the first trigger must give 0 and the second 1. Setting,
    // view settings and check mark are compared each time, because they have to change together.
    for (int expected : {0, 1}) {
        action->trigger();
        frame.UpdateCommandUi();
        EXPECT_EQ(app->m_settings.ShowAnschluesse, expected);
        EXPECT_EQ(app->GetViewSettings().showConnections, expected == 1);
        EXPECT_EQ(action->isChecked(), expected == 1);
    }
    app->ExitInstance();
}

// Each row gives a scale, then the two spacings expected for it. The spacing grows with the scale
// up to 5000 and 1000: 16 has reached that step and 400 stays on it.
TEST(Ruler, TickSpacingFollowsTheScale) {
    const std::pair<double, std::pair<int, int>> cases[] = {{0.2, {50, 10}},    {0.51, {100, 50}},
                                                            {1.6, {500, 100}},  {5.5, {1000, 500}},
                                                            {16, {5000, 1000}}, {400, {5000, 1000}}};
    for (const auto& [r, spacing] : cases)
        EXPECT_EQ(CRulerView::TickSpacing(r), spacing) << r;
}

// A click in the corner between the rulers must reach the view as a press at (-1, -1), a place no
// real click in the viewport has, whatever point of the box was hit.
TEST_F(FrameTest, TheCornerBoxSendsTheViewAClickAtMinusOne) {
    auto app = Start();
    CTrackChildWnd* child = Child(*app);
    struct Spy : QObject {
        // Starts at (0, 0), so that -1, -1 can only come from a press that arrived.
        QPointF at{0, 0};
        Qt::KeyboardModifiers keys;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) {
                at = static_cast<QMouseEvent*>(e)->position();
                keys = static_cast<QMouseEvent*>(e)->modifiers();
            }
            // Returning false lets the event go on to the view; the spy watches without changing
            // what happens.
            return false;
        }
    } spy;
    child->GetView()->viewport()->installEventFilter(&spy);
    // Shift is held on purpose: the view must get the click without modifiers, so the test would
    // notice if the corner box merely passed the event on.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    QApplication::sendEvent(child->Rulers()->Corner(), &click);
    EXPECT_EQ(spy.at, QPointF(-1, -1));
    EXPECT_EQ(spy.keys, Qt::NoModifier);
    app->ExitInstance();
}

// Two ways the mouse gets its meaning: a menu command arms an operation that waits for points in
// the view, and the settings decide what a plain right click does.
TEST_F(FrameTest, ClickOperationsAreArmedFromTheMenuAndButtonsFollowTheSettings) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackView* view = Child(*app)->GetView();
    frame.UpdateCommandUi();
    EXPECT_FALSE(frame.FindAction(ID_EDIT_AUTO_CONNECT)->isEnabled()); // no current end
    QAction* select = frame.FindAction(ID_EDIT_SELECT_TRACKS);
    ASSERT_TRUE(select->isEnabled());
    select->trigger();
    // Once armed, the view takes the mouse and the operation holds no points yet. The first one
    // would come from a click in the plan.
    EXPECT_TRUE(view->HoldsCapture());
    ASSERT_NE(ThePendingOperation().As<PointEntryOperation>(), nullptr);
    EXPECT_EQ(ThePendingOperation().As<PointEntryOperation>()->Count(), 0);
    // The waiting input is ended before the next part, so that the right click below is handled by
    // the button settings and not by the operation.
    view->CancelPendingOperation();

    // With the context menu off the right button, "RButton" 2 centres the plan on the click.
    app->m_settings.MButton = 0;
    app->m_settings.RButton = 2;
    const QPoint at(view->viewport()->width() / 4, view->viewport()->height() / 4);
    // Translated before the click, because the click moves the plan under the pointer. Afterwards
    // the same plan point must be found at the middle of the viewport.
    const PlanPointF target = view->ClientToPlan(at.x(), at.y());
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(at), QPointF(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &right);
    const PlanPointF centre =
        view->ClientToPlan(view->viewport()->width() / 2, view->viewport()->height() / 2);
    EXPECT_NEAR(centre.x, target.x, 5.0f);
    EXPECT_NEAR(centre.y, target.y, 5.0f);
    app->ExitInstance();
}

// Pressing in a ruler and releasing over the plan makes the point under the pointer the plan's
// point 0/0; the plan stays where it was on the screen.
TEST_F(FrameTest, ADragFromARulerIntoThePlanSetsItsPointZero) {
    auto app = Start();
    CTrackChildWnd* child = Child(*app);
    CTrackView* view = child->GetView();
    CTrackDoc& doc = *app->m_pActiveDoc;
    child->Rulers()->ShowRulers(true, true);
    // Lets the layout after showing the rulers settle; the positions taken below depend on the
    // final places of ruler and viewport.
    QApplication::processEvents();
    CRulerView* ruler = child->Rulers()->HorizontalRuler();
    const QPoint inRuler(40, 5);
    const QPoint over = view->viewport()->rect().center();
    const PlanPointF at = view->ClientToPlan(over.x(), over.y());
    const float x0 = doc.Elements().front()->m_x;
    // Sends a mouse event to the ruler with a point in the ruler's own coordinates. Release and
    // move go there too, even for a point over the plan, since a widget in which a button was
    // pressed keeps receiving the mouse until it is let go.
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), QPointF(ruler->mapToGlobal(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(ruler, &e);
    };
    send(QEvent::MouseButtonPress, inRuler, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(view->HoldsCapture());
    const PlanPointF to = view->SnapPoint(at.x, at.y, false); // with the catch grid read at the press
    // The drag goes on in the view at the same screen point (the ruler keeps the mouse).
    const QPoint overInRuler = ruler->mapFromGlobal(view->viewport()->mapToGlobal(over));
    send(QEvent::MouseMove, overInRuler, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, overInRuler, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view->HoldsCapture());
    // Moving the zero point shifts the elements the opposite way. If the point chosen has x = 100,
    // it becomes 0 and a piece that stood at 0 ends up at -100. Snapping comes first, so the shift
    // uses `to` and not the raw pointer position.
    EXPECT_FLOAT_EQ(doc.Elements().front()->m_x, x0 - to.x);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ScrollTrackPlan);
    // The plan's point 0/0 must now lie under the pointer, within one pixel of rounding. Together
    // with the check above this shows that elements and scroll position were changed by matching
    // amounts.
    const DevicePoint origin = view->Mapping().PlanToDevice(0.0f, 0.0f);
    EXPECT_LE(std::abs(origin.x - over.x()), 1);
    EXPECT_LE(std::abs(origin.y - over.y()), 1);
    app->ExitInstance();
}

// The pointer pane values come from the last mouse move, the text from m_strStatus.
// UpdateStatusPanes brings both into the panes, so it is called after either has changed.
TEST_F(FrameTest, StatusPanesShowThePointerAndThePlansText) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackView* view = Child(*app)->GetView();
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), view->viewport()->mapToGlobal(QPointF(10, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    app->m_strStatus = "Gerade, Ebene 1";
    frame.UpdateStatusPanes();
    const PlanPointF p = view->ClientToPlan(10, 10);
    // The format gives a sign and fills with zeros to six characters: 42 appears as "+00042" and
    // -7 as "-00007". The value is rounded to the nearest whole number before that.
    EXPECT_EQ(frame.Pane(ID_INDICATOR_X)->text(), QString::asprintf("%+06i", int(std::lround(p.x))));
    EXPECT_EQ(frame.Pane(ID_INDICATOR_Y)->text(), QString::asprintf("%+06i", int(std::lround(p.y))));
    EXPECT_EQ(frame.Pane(ID_INDICATOR_STATUS)->text(), "Gerade, Ebene 1");
    EXPECT_EQ(frame.Pane(ID_INDICATOR_STATUS)->toolTip(), "Gerade, Ebene 1");
    // The panes are as wide as their sizing texts; without a plan the plan pane is empty.
    EXPECT_GT(frame.Pane(ID_INDICATOR_STATUS)->minimumWidth(),
              frame.Pane(ID_INDICATOR_X)->minimumWidth() * 3);
    // From here on there is no plan. m_strStatus still holds the old text, yet the pane must
    // become empty.
    app->m_pActiveDoc->SetModifiedFlag(false);
    delete Child(*app);
    frame.UpdateStatusPanes();
    EXPECT_EQ(frame.Pane(ID_INDICATOR_STATUS)->text(), "");
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Press F1 key for help");
    app->ExitInstance();
}

TEST_F(FrameTest, AutosaveCountsMinutesUpToTheSetting) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    const fs::path autosave = Data("AUTOSAVE.TRA");
    app->m_pActiveDoc->SetModifiedFlag(true);
    app->m_settings.AutoSave = 3;
    // With a setting of 3 the count goes 1, 2 and then, on the third minute, the plan is saved and
    // the count starts again at 0. Minutes 4 to 6 repeat this, while the file of minute 3 stays in
    // place; hence `minute >= 3` for the file and `minute % 3` for the count.
    for (int minute = 1; minute <= 6; ++minute) {
        frame.OnAutosaveMinute();
        EXPECT_EQ(fs::exists(autosave), minute >= 3) << minute;
        EXPECT_EQ(frame.AutosaveCount(), unsigned(minute % 3)) << minute;
    }
    EXPECT_TRUE(app->m_pActiveDoc->IsModified()); // the user is still asked to save
    EXPECT_TRUE(app->m_pActiveDoc->GetPathName().empty());
    // Lowering the setting below the count saves at the next minute.
    fs::remove(autosave);
    app->m_settings.AutoSave = 10;
    for (int i = 0; i < 5; ++i)
        frame.OnAutosaveMinute();
    // Five minutes have been counted when the setting drops to 2. The next minute is past the new
    // limit, so it saves and resets the count. A comparison for equality would miss this, as the
    // count would already have gone by 2.
    app->m_settings.AutoSave = 2;
    frame.OnAutosaveMinute();
    EXPECT_TRUE(fs::exists(autosave));
    EXPECT_EQ(frame.AutosaveCount(), 0u);
    // Off: the count restarts every minute and nothing is saved.
    fs::remove(autosave);
    app->m_settings.AutoSave = 0;
    for (int i = 0; i < 3; ++i) {
        frame.OnAutosaveMinute();
        EXPECT_EQ(frame.AutosaveCount(), 0u);
    }
    EXPECT_FALSE(fs::exists(autosave));
    // The minute timer keeps running with a setting of 0, so switching autosave on later needs no
    // new timer. Intervals are in milliseconds: 60000 is the minute that OnAutosaveMinute counts.
    EXPECT_TRUE(frame.Timers().IsSet(CMainFrame::kAutosaveTimer));
    EXPECT_EQ(frame.Timers().Interval(CMainFrame::kAutosaveTimer), 60000);
    EXPECT_EQ(frame.Timers().Interval(CMainFrame::kWakeTimer), 500);
    app->ExitInstance();
}

// Counts the files saved under one name in a folder: a save writes a temporary file and renames
// it onto the name.
class SaveCounter {
public:
    // IN_MOVED_TO reports a file that was renamed into the folder, under its new name, which is
    // the last act of a save. EXPECT is used because a constructor has no place for the return
    // inside ASSERT. The descriptor is non-blocking so that Count can ask for events when there
    // are none.
    SaveCounter(const fs::path& folder, std::string name) : m_name(std::move(name)) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO), 0);
    }
    // Closing the descriptor also ends the watch on the folder.
    ~SaveCounter() { ::close(m_fd); }
    // Reads the events that have gathered and adds the matching ones to a running total. The
    // result counts from construction, so callers remember an earlier value and look at the
    // difference.
    int Count() {
        // The records are read in place through a cast pointer, so the buffer needs the alignment
        // of inotify_event.
        alignas(inotify_event) char buffer[4096];
        // One read can deliver several events. The loop ends when read gives -1 because the queue
        // is empty, which it does at once on a non-blocking descriptor.
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // The name is present just when `len` is above 0. It ends with a null and may be
                // padded with more of them, which is why it is compared as a C string and not by
                // its length.
                m_count += e->len > 0 && m_name == e->name;
                // Records vary in size: the fixed part is followed by `len` bytes for the name and
                // its padding. Stepping by the fixed part alone would land inside a name.
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        return m_count;
    }

private:
    int m_fd = -1;
    int m_count = 0;
    std::string m_name;
};

// Reads the file unchanged, line ends included, for comparisons byte for byte. A file that cannot
// be opened gives an empty string.
std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Closing the main window and ending the program writes "track.ini" once, with what the parts
// written one by one give: bar places, button layouts, the symbol bar, settings, recent files
// and the connection choices. Nothing waits while the plans ask, and a refused close keeps
// nothing back.
TEST_F(FrameTest, TheEndWritesTheSettingsFileOnceWithEverythingItKeeps) {
    // Holds the file of the first run, in which the parts are saved by separate calls. The second
    // run closes the window the normal way and must end with the same bytes.
    std::string separately;
    {
        auto app = Start();
        CMainFrame& frame = *app->GetMainFrame();
        // An unmodified plan asks nothing at the end, so this run needs no queued answer.
        app->m_pActiveDoc->SetModifiedFlag(false);
        frame.SaveBarState();
        frame.ToolBar1()->SaveState("user");
        frame.ToolBar2()->SaveState("user");
        ASSERT_NE(app->m_pSymbolBar, nullptr);
        app->m_pSymbolBar->SaveBarSettings();
        app->SaveSettings();
        app->GetGleisList().SaveAutoConnectFlags();
        app->ExitInstance();
        separately = FileBytes(Data("track.ini"));
    }
    // Makes sure that the reference really contains the parts. Two files that both lacked a
    // section would compare equal below and prove nothing.
    for (const std::string section :
         {CMainFrame::kBarStateSection, CMainFrame::kToolBar1Key, CMainFrame::kToolBar2Key,
          CGleisBarSettings::kSection, "Settings", "AutoVerbind"})
        EXPECT_NE(separately.find("[" + section + "]"), std::string::npos) << section;
    // Without this the second run would start from the settings the first one wrote and could pass
    // without saving anything itself.
    fs::remove(Data("track.ini"));

    auto app = Start();
    // Created after the start, so that writes during the start are not counted.
    SaveCounter saves(m_folders.dataDir, "track.ini");
    // While a plan asks whether to save, nothing waits: a write meanwhile is in the file at once.
    std::vector<int> writtenWhileAsked;
    bool probe = true;
    // SetMessageHandler returns the handler it replaces, here the fixture's recorder. It is kept
    // in this object so that it is put back whenever the scope is left, also when an ASSERT
    // returns early; the handler set below refers to locals of this test.
    struct Restore {
        platform::MessageHandler recorder;
        ~Restore() { platform::SetMessageHandler(recorder); }
    } restore{platform::SetMessageHandler({})};
    // Wraps the recorder: while a question is open it tries two writes, then passes the message
    // on, so queued answers and the count of messages work as usual.
    platform::SetMessageHandler([&, recorder = restore.recorder](const platform::Message& m) {
        if (probe) {
            // (Counted after each write: the watch merges two like events in a row.)
            const int before = saves.Count();
            // Writing the value and deleting its section are one save each, so the differences
            // noted are 1 and then 2. The deletion also keeps the probe out of the file that is
            // compared at the end.
            app->Profile().WriteString("Probe", "Asked", "1");
            writtenWhileAsked.push_back(saves.Count() - before);
            app->Profile().DeleteSection("Probe");
            writtenWhileAsked.push_back(saves.Count() - before);
        }
        return recorder(m);
    });
    // A close that the plan refuses (its changes kept) writes the bar places at once.
    app->m_pActiveDoc->SetModifiedFlag(true);
    messages.QueueAnswer(platform::IDCANCEL);
    int written = saves.Count();
    app->GetMainFrame()->close();
    ASSERT_TRUE(app->GetMainFrame()->isVisible());
    // Two of the three saves are the probe's, made while the question was open. The third is the
    // bar places, written after the plan refused to close.
    EXPECT_EQ(saves.Count() - written, 3);
    // When that write fails, the user is told.
    fs::remove(Data("track.ini"));
    // A directory under the file's name makes the final rename fail, which is a failure that does
    // not depend on access rights.
    fs::create_directory(Data("track.ini"));
    // The probe would write to the same blocked name, so it rests during this part.
    probe = false;
    messages.QueueAnswer(platform::IDCANCEL);
    app->GetMainFrame()->close();
    ASSERT_TRUE(app->GetMainFrame()->isVisible());
    // The question of the first close, the question of the second and the warning about the failed
    // write.
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_NE(messages.Last().text.find("track.ini"), std::string::npos) << messages.Last().text;
    EXPECT_EQ(messages.Last().flags, unsigned(platform::MB_ICONWARNING));
    fs::remove(Data("track.ini"));
    probe = true;
    // An accepted close asks first and only then holds the bar places back for the rest.
    messages.QueueAnswer(platform::IDNO);
    written = saves.Count();
    app->GetMainFrame()->close();
    // Just the probe's two saves: after an accepted close the bar places are held back and not yet
    // in the file.
    EXPECT_EQ(saves.Count() - written, 2);
    app->ExitInstance();
    // ExitInstance adds a single save for everything held back, which makes three in all.
    EXPECT_EQ(saves.Count() - written, 3);
    // One pair for each question asked while the probe was on, the first close and the last. A
    // write held back during a question would show up as 0 here.
    EXPECT_EQ(writtenWhileAsked, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(FileBytes(Data("track.ini")), separately);
    EXPECT_EQ(messages.Count(), 4u) << messages.Last().text; // the questions and the failure
}

// A saved bar state is verified as a whole before it is used. The first part shows that a good
// state passes and takes effect, the table then spoils it in one place at a time, and the end
// shows that a rejected state moves nothing.
TEST_F(FrameTest, ABarStateIsAppliedOnlyWhenItFitsTheFrame) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    frame.LayerBar()->hide();
    frame.SaveBarState();
    // A separate copy of the file's contents, which serves as the good state from which the broken
    // ones are made.
    const platform::IniFile saved = app->Profile().Ini();
    EXPECT_TRUE(frame.VerifyBarState(saved, CMainFrame::kBarStateSection));
    // The bar is shown again so that the load has something to change; it must come back hidden,
    // as it was when saved.
    frame.LayerBar()->show();
    EXPECT_TRUE(frame.LoadBarState());
    EXPECT_FALSE(frame.LayerBar()->isVisibleTo(&frame));

    struct Case {
        const char* key;
        const char* value;
    };
    // "Bars" lists the bars by number and "Bar" with a number describes one of them in three
    // fields. The rows break one rule each, such as an entry for a bar that is not there or "1,4"
    // with a field too few.
    const Case broken[] = {
        {"Bars", "59392,292,312,59393"}, // the status bar recorded as a docking bar
        {"Bars", "59392,777"},           // a bar this frame does not have
        {"Bar777", "1,4,0"},
        {"Bar292", "1,3,0"}, // docked on no side
        {"Bar292", "1,4"},
        {"State", "zz-not-hex"},
        {"Bars", ""},
    };
    for (const Case& c : broken) {
        // Starts from the good state in each round, so a rejection is caused by the one value
        // replaced and not by what an earlier row did.
        platform::IniFile ini = saved;
        ini.WriteString(CMainFrame::kBarStateSection, c.key, c.value);
        EXPECT_FALSE(frame.VerifyBarState(ini, CMainFrame::kBarStateSection)) << c.key << "=" << c.value;
    }
    platform::IniFile empty;
    EXPECT_FALSE(frame.VerifyBarState(empty, CMainFrame::kBarStateSection));
    // A broken state in the file leaves the window as it is.
    app->Profile().WriteString(CMainFrame::kBarStateSection, "Bars", "59393");
    frame.LayerBar()->show();
    EXPECT_FALSE(frame.LoadBarState());
    EXPECT_TRUE(frame.LayerBar()->isVisibleTo(&frame));
    app->ExitInstance();
}

TEST_F(FrameTest, CustomizedFunctionBarsAreKeptAndResetToTheirCreation) {
    // Outlives the first run, so that the second can compare the layout it restored with the one
    // left here.
    std::vector<unsigned> customised;
    {
        auto app = Start();
        CCustomizableToolBar& bar = *app->GetMainFrame()->ToolBar2();
        const std::vector<unsigned> created = bar.Buttons();
        EXPECT_EQ(created.size(), CMainFrame::ToolBar2Buttons().size());
        CToolBarCustomizeDialog dialog(bar);
        // Remove the first button, move the new first one down, put a separator after it.
        dialog.Current()->setCurrentRow(0);
        // Traced from the front: the bar begins flex mouse, straight curve, transition curve.
        // Removing the first leaves straight curve, transition curve; moving the first down gives
        // transition curve, straight curve; a separator added at row 1 goes before that row. The
        // result is transition curve, 0, straight curve, where 0 stands for a separator.
        dialog.Remove();
        dialog.Current()->setCurrentRow(0);
        dialog.MoveDown();
        dialog.Available()->setCurrentRow(0); // "Separator"
        dialog.Current()->setCurrentRow(1);
        dialog.Add();
        // Read while the dialog is still there: its changes act on the bar directly and need no
        // confirmation.
        customised = bar.Buttons();
        ASSERT_GE(customised.size(), 3u);
        EXPECT_EQ(std::find(customised.begin(), customised.end(), ID_INSERT_FLEX_MOUSE), customised.end());
        EXPECT_EQ(customised[0], ID_INSERT_TRANSITION_CURVE);
        EXPECT_EQ(customised[1], 0u);
        EXPECT_EQ(customised[2], ID_INSERT_FLEX_STRAIGHT_CURVE);
        // Separators are actions of the bar as well, so the sizes must agree with the zeros
        // counted.
        EXPECT_EQ(bar.actions().size(), qsizetype(customised.size()));
        // The removed button is on offer again.
        bool offered = false;
        for (int i = 0; i < dialog.Available()->count(); ++i)
            offered |= dialog.Available()->item(i)->data(Qt::UserRole).toUInt() == ID_INSERT_FLEX_MOUSE;
        EXPECT_TRUE(offered);
        app->ExitInstance();
        // The layouts are kept in "track.ini" as they always were, byte for byte.
        const std::string ini = platform::ReadFile(Data("track.ini")).value();
        std::string layouts;
        for (const char* section :
             {"[Software\\Brambel\\Toolbar\\TB1]", "[Software\\Brambel\\Toolbar\\TB2]"}) {
            const std::size_t at = ini.find(section);
            ASSERT_NE(at, std::string::npos) << section;
            // Cuts out one section with its last line end. If the section begins at 100 and the
            // next "\r\n[" is at 150, the length is 150 + 2 - 100 = 52, which stops right before
            // the bracket. The last section of the file has no follower and runs to the end.
            layouts +=
                ini.substr(at, ini.find("\r\n[", at) == std::string::npos ? std::string::npos
                                                                          : ini.find("\r\n[", at) + 2 - at);
        }
        const std::filesystem::path golden = std::filesystem::path(BRAMBEL_SOURCE_DIR) / "track" / "shell" /
                                             "testdata" / "toolbar_layouts.ini";
        // A golden file that cannot be read counts as empty and fails the comparison, since
        // `layouts` holds at least the two section headings by now.
        EXPECT_EQ(layouts, platform::ReadFile(golden).value_or(""));
    }
    // The next start has the user's layout; a reset goes back to the creation's.
    auto app = Start();
    CCustomizableToolBar& bar = *app->GetMainFrame()->ToolBar2();
    EXPECT_EQ(bar.Buttons(), customised);
    bar.SaveState("user");
    bar.Reset();
    EXPECT_EQ(bar.Buttons().front(), ID_INSERT_FLEX_MOUSE);
    // Layouts that do not fit are not applied.
    for (const char* text : {"", "1,2,x", "99999999", "4711,4712"}) {
        // Covers an empty text, a part that is no number and ids that fit no command of the bar.
        // RestoreState must report false and leave the buttons of the reset in place, not a partly
        // applied layout.
        app->Profile().WriteString(CMainFrame::kToolBar2Key, "user", text);
        EXPECT_FALSE(bar.RestoreState("user")) << text;
        EXPECT_EQ(bar.Buttons().front(), ID_INSERT_FLEX_MOUSE) << text;
    }
    app->ExitInstance();
}

// Guards against three mistakes in the button pictures: a missing one, one that is blurred on a
// screen with double pixels, and one used for two commands.
TEST_F(FrameTest, EveryButtonHasItsOwnPictureCrispAtTwiceTheSize) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    std::vector<unsigned> ids = CMainFrame::ToolBar1Buttons();
    ids.insert(ids.end(), CMainFrame::ToolBar2Buttons().begin(), CMainFrame::ToolBar2Buttons().end());
    ids.insert(ids.end(), CMainFrame::LayerBarButtons().begin(), CMainFrame::LayerBarButtons().end());
    QSet<qint64> pictures;
    for (unsigned id : ids) {
        // 0 marks a separator, which has no picture.
        if (id == 0)
            continue;
        ASSERT_TRUE(HasCommandIcon(id)) << id;
        EXPECT_FALSE(frame.FindAction(id)->icon().isNull()) << id;
        for (qreal ratio : {1.0, 2.0}) {
            const QPixmap pm = CommandIcon(id).pixmap(QSize(16, 16), ratio);
            const QImage image = pm.toImage();
            // Drawn at the device's pixels, not scaled up from a small picture.
            EXPECT_EQ(image.size(), QSize(16, 16) * ratio) << id;
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    inked += qAlpha(image.pixel(x, y)) > 0;
            // More than a twentieth of the pixels must have some opacity: above 12 of 256 at
            // normal size, above 51 of 1024 at double size. This catches a picture that exists but
            // is nearly blank.
            EXPECT_GT(inked, image.width() * image.height() / 20) << id << " at " << ratio;
            if (ratio == 2.0) {
                QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
                // Pictures are compared by the hash of their pixels at double size, where small
                // differences such as digits are clearest. Equal pictures fall together in the set
                // and make it smaller.
                pictures.insert(qHash(bytes));
            }
        }
    }
    // One picture per command (the numbered buttons differ by their numbers).
    int distinct = 0;
    // Counts the entries that are not separators, repeated ids included. The comparison below
    // therefore also demands that no command stands twice in these bars.
    for (unsigned id : ids)
        distinct += id != 0;
    EXPECT_EQ(pictures.size(), distinct);
    app->ExitInstance();
}

TEST_F(FrameTest, AboutBoxTellsThePlacesAndStartsTheMaintenanceTool) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    frame.FindAction(ID_APP_ABOUT)->trigger();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "About Brambel");

    const fs::path programDir = m_folders.programDir;
    fs::remove(programDir / "general.trl");
    // Without the file there is just the path line. With it, a second line follows that gives
    // name, time and size; the time varies, so only the beginning and the end of the text are
    // compared below.
    EXPECT_EQ(CAboutDlg::SystemInfo(programDir), "AppPath: " + programDir.string());
    Write(programDir / "general.trl", std::string(1234, 'x'));
    const std::string info = CAboutDlg::SystemInfo(programDir);
    // rfind with a start position of 0 can match at the beginning alone, so this is a test for a
    // prefix.
    EXPECT_EQ(info.rfind("AppPath: " + programDir.string() + "\ngeneral.trl: ", 0), 0u) << info;
    // ", 1234 Bytes" has 12 characters, hence the 12. Another file size with a different number of
    // digits needs this number changed too.
    EXPECT_EQ(info.substr(info.size() - 12), ", 1234 Bytes");

    std::vector<fs::path> started;
    const fs::path tools = m_root.Path() / "bin";
    // The third argument is what starts a program. Here it notes the path and reports success, so
    // no process is run.
    CAboutDlg about(programDir, tools, [&](const fs::path& p) {
        started.push_back(p);
        return true;
    });
    about.InfoButton()->click();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().caption, "Info");
    EXPECT_EQ(messages.Last().text, info);
    // Without the tool a clear message; with it the tool starts.
    about.MaintenanceButton()->click();
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_NE(messages.Last().text.find("hegewart"), std::string::npos);
    // The file's presence is what changes the outcome: before this line the button gives a message
    // that names the tool, after it the path is handed to the starter and the count of messages
    // stays at 2.
    Write(tools / "hegewart", "#!/bin/sh\n");
    about.MaintenanceButton()->click();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], tools / "hegewart");
    EXPECT_EQ(messages.Count(), 2u);
    app->ExitInstance();
}

TEST_F(FrameTest, HintsComeOneAfterTheOtherAcrossRuns) {
    auto app = Start();
    const fs::path tips = m_folders.programDir / "tips.txt";
    // Four lines are hints. The comment, the empty line and the lines that begin with a space or a
    // tab have to be passed over, otherwise the sequence below would be off.
    Write(tips, "; comment\nFirst hint\n\n Indented is skipped\nSecond hint\n\tTabbed too\nThird hint\n"
                "Fourth hint\n");
    std::string firstShown;
    {
        CHintOfTheDay hints(tips, app->Profile());
        // Hint keeps the line end of the file, while the dialog shows the text without it; the
        // comparisons below differ for that reason.
        firstShown = hints.Hint();
        EXPECT_EQ(firstShown, "First hint\n");
        CHintOfTheDayDlg dialog(hints);
        // From the first hint, three clicks pass the second and third and arrive at the fourth,
        // which is the last of the file.
        for (int i = 0; i < 3; ++i)
            dialog.NextButton()->click();
        EXPECT_EQ(dialog.HintText()->text(), "Fourth hint");
        dialog.NextButton()->click(); // wraps around to the start
        EXPECT_EQ(dialog.HintText()->text(), "First hint");
        dialog.FirstButton()->click();
        EXPECT_EQ(dialog.HintText()->text(), "First hint");
        // After returning to the first hint two clicks lead to the third, and this is the one the
        // next run has to follow with the fourth.
        dialog.NextButton()->click();
        dialog.NextButton()->click();
        // Unticked and closed: no hint at the next start.
        dialog.ShowAtStartup()->setChecked(false);
        dialog.CloseButton()->click();
    }
    EXPECT_FALSE(ShowHintAtStartup(app->Profile()));
    {
        // The next run goes on after the hint shown last.
        CHintOfTheDay hints(tips, app->Profile());
        EXPECT_EQ(hints.Hint(), "Fourth hint\n");
        EXPECT_FALSE(hints.m_showAtStartup);
    }
    // A file of comments only shows no hint and does not hang; a missing file says so.
    Write(tips, ";a\n;b\n\n");
    {
        CHintOfTheDay hints(tips, app->Profile());
        EXPECT_EQ(hints.Hint(), "");
        // Next searches on from the end to the start of the file. With no hint in it the search
        // has to end after having been round once.
        hints.Next();
        EXPECT_EQ(hints.Hint(), "");
    }
    fs::remove(tips);
    {
        CHintOfTheDay hints(tips, app->Profile());
        EXPECT_EQ(hints.Hint(), "File for hints doesn't exsist in the stated folder.");
        CHintOfTheDayDlg dialog(hints);
        EXPECT_FALSE(dialog.NextButton()->isEnabled());
    }
    // The command runs the dialog always.
    app->GetMainFrame()->FindAction(ID_HINT_OF_THE_DAY)->trigger();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Hint of the day");
    app->ExitInstance();
}

// Counts the paints of widgets in a main frame.
class FramePaints : public QObject {
public:
    // A filter on the application sees the events of all its objects in this thread, so the
    // frame's child widgets are covered without naming them.
    FramePaints() { QApplication::instance()->installEventFilter(this); }
    ~FramePaints() override { QApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // Counts when a paint is about to be delivered, since a filter runs before the object
        // handles the event. The check of the window's type leaves out other top-level windows
        // such as the splash picture.
        if (event->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(object); w && dynamic_cast<CMainFrame*>(w->window()))
                ++count;
        // Never swallows an event: the widgets must really paint, as the tests wait for that.
        return false;
    }
};

TEST_F(FrameTest, TheStartupHintComesOverTheFrameOnceItHasPainted) {
    // StartUp=1 under [Tip] switches the hint off, and a missing entry leaves it on. The third row
    // has no such entry, but a start for embedding shows no hint either.
    const struct {
        std::vector<std::string> args;
        const char* settings;
        bool hint;
    } cases[] = {{{}, "", true}, {{}, "[Tip]\nStartUp=1\n", false}, {{"-Embedding"}, "", false}};
    for (const auto& c : cases) {
        // Written before the application is made, so that the start reads it.
        Write(Data("track.ini"), c.settings);
        FramePaints paints;
        int paintsAtHint = -1;
        auto app = MakeApp(c.args);
        app->m_bShowMainWindow = true;
        app->m_bStartupScreens = true;
        app->runDialog = [&](QDialog& d) {
            shown.push_back(d.windowTitle().toStdString());
            // Notes how many paints had been delivered when the dialog was asked for; above 0
            // means that the frame was already visible behind it.
            paintsAtHint = paints.count;
            return 0;
        };
        shown.clear();
        ASSERT_TRUE(app->InitInstance());
        // Not during the start: the window has not painted yet.
        EXPECT_TRUE(shown.empty());
        // Runs until the frame has painted and for at least 20 passes, so that a hint which should
        // not come would have had time to appear. The limit of 1000 passes keeps the test from
        // hanging if nothing ever paints.
        for (int pass = 0; pass < 1000 && (paints.count == 0 || pass < 20); ++pass)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_GT(paints.count, 0);
        if (c.hint) {
            ASSERT_EQ(shown, std::vector<std::string>{"Hint of the day"});
            EXPECT_GT(paintsAtHint, 0);
        } else {
            EXPECT_TRUE(shown.empty()) << c.settings;
        }
        app->ExitInstance();
        app.reset();
        // A splash picture may still be open when the application is gone, and it would stay a
        // top-level window for the next case. topLevelWidgets returns a list by value, so deleting
        // while going through it does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowType() == Qt::SplashScreen)
                delete w;
    }
}

TEST(Splash, TheCommandLineDecidesWhetherItShows) {
    // The options are matched as whole words: "/p" and "/pt" suppress the picture, but "/print"
    // does not although it begins alike. A plain file name leaves the picture on.
    const std::pair<std::vector<std::string>, bool> cases[] = {{{}, true},
                                                               {{"plan.tra"}, true},
                                                               {{"/p", "plan.tra"}, false},
                                                               {{"-Embedding"}, false},
                                                               {{"/pt", "plan.tra", "printer"}, false},
                                                               {{"/Automation"}, false},
                                                               {{"/print"}, true}};
    platform::TestFolder root;
    for (const char* sub : {"p", "d", "l"})
        fs::create_directories(root.Path() / sub);
    for (const auto& [args, allowed] : cases) {
        // The application is constructed and not started; the decision depends on the arguments
        // alone.
        CTrackApp app({root.Path() / "p", root.Path() / "d", root.Path() / "l", {}}, args);
        EXPECT_EQ(app.SplashAllowed(), allowed) << (args.empty() ? "" : args.front());
    }
    // The picture is shipped; a missing or broken file gives none.
    const QPixmap shipped = SplashPicture(fs::path(BRAMBEL_DATA_DIR) / kSplashFile);
    EXPECT_EQ(shipped.size(), QSize(420, 240));
    EXPECT_NE(shipped.toImage().pixel(5, 5), shipped.toImage().pixel(80, 116)); // the icon on the board
    Write(root.Path() / "broken.bmp", "BM short");
    for (const char* name : {"missing.bmp", "broken.bmp"})
        EXPECT_TRUE(SplashPicture(root.Path() / name).isNull()) << name;
    // A picture of full colour shows too: two pixels, red and blue, in a 24-bit file.
    std::string bmp = "BM";
    // Appends a number with its lowest byte first, as the BMP format requires: 62 in four bytes
    // becomes 3E 00 00 00.
    auto put = [&bmp](unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp += char((value >> (8 * i)) & 0xFF);
    };
    // 62 is the whole file: 14 bytes of file header, 40 of picture header and 8 of pixels. 54 is
    // where the pixels begin, 14 + 40.
    put(62, 4), put(0, 4), put(54, 4);                       // file header
    put(40, 4), put(2, 4), put(1, 4), put(1, 2), put(24, 2); // 2 x 1 pixels of 24 bits
    // The rest of the picture header: no compression, 8 bytes of pixel data, then resolution and
    // colour counts left at 0. Two pixels take 6 bytes, and a row is filled up to a multiple of
    // four, which gives the 8.
    for (unsigned v : {0u, 8u, 0u, 0u, 0u, 0u})
        put(v, 4);
    // The length is given explicitly because the data contains null bytes, at which a plain C
    // string would end.
    bmp += std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8); // red, blue (B, G, R), padding
    Write(root.Path() / "rgb.bmp", bmp);
    const QImage two = SplashPicture(root.Path() / "rgb.bmp").toImage();
    ASSERT_EQ(two.size(), QSize(2, 1));
    EXPECT_EQ(two.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(two.pixel(1, 0), qRgb(0, 0, 255));
}

TEST_F(FrameTest, TheContextMenuIsMadeOfTheMainMenusActions) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    std::unique_ptr<QMenu> menu = frame.BuildContextMenu(*Child(*app));
    ASSERT_FALSE(menu->actions().isEmpty());
    bool movesPlan = false;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->menu())
            continue;
        // Compares the pointers, not the texts. As the same action serves both menus, its state,
        // text and check mark need to be kept up in one place.
        EXPECT_EQ(a, frame.FindAction(a->objectName().toUInt())) << a->text().toStdString();
        movesPlan |= a->objectName().toUInt() == ID_MOVE_TRACK_PLAN;
    }
    EXPECT_TRUE(movesPlan); // always offered
    // Groups that have nothing to offer must not leave a separator hanging at the end.
    EXPECT_FALSE(menu->actions().back()->isSeparator());
    app->ExitInstance();
}

TEST_F(FrameTest, TheSearchDialogIsOpenedOnceAndFindsTextsOfThePlan) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    CGleis* second = nullptr;
    int i = 0;
    // GetNextElement returns an element and moves the position on. The counter is raised with each
    // one, so `second` is the element at which it reaches 2.
    for (POSITION pos = doc.GetFirstElementPosition(); pos;)
        if (CGleis* e = doc.GetNextElement(pos); ++i == 2)
            second = e;
    ASSERT_NE(second, nullptr);
    second->m_strText = "Abzweig Ost";
    EXPECT_TRUE(frame.FindAction(ID_EDIT_FIND)->shortcuts().contains(QKeySequence("Ctrl+F")));
    ASSERT_TRUE(frame.ExecuteCommand(ID_EDIT_FIND));
    CFindDialog* dialog = frame.FindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(dialog->Down()->isChecked());
    EXPECT_FALSE(dialog->FindNextButton()->isEnabled()); // nothing to look for yet
    // Asked again, the open dialog comes to the front instead of a second one.
    ASSERT_TRUE(frame.ExecuteCommand(ID_EDIT_FIND));
    EXPECT_EQ(frame.FindDialog(), dialog);
    EXPECT_EQ(frame.findChildren<CFindDialog*>().size(), 1);

    // The text in the plan is "Abzweig Ost". Small letters find it while case is ignored; with
    // Match case ticked the same search finds nothing and gives the message.
    dialog->TextEdit()->setText("ost");
    dialog->FindNextButton()->click();
    EXPECT_EQ(doc.GetCurrentPos(), second);
    EXPECT_EQ(messages.Count(), 0u);
    dialog->MatchCase()->setChecked(true);
    dialog->FindNextButton()->click();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_TEXT_NOT_FOUND));
    EXPECT_TRUE(messages.Last().flags & platform::MB_ICONEXCLAMATION);
    // Closed, it is forgotten: the next search opens a new one.
    dialog->close();
    // An object released with deleteLater goes when its event is processed, and no event loop runs
    // here. The call delivers just these events, after which the frame must have dropped its
    // pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.FindDialog(), nullptr);
    app->ExitInstance();
}

// The counts in the layer entries' tips follow every change of the plan, including changes of
// layer that make no new elements.
TEST_F(FrameTest, LayerCountsFollowEveryChangeOfThePlan) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    doc.Layers().Fill(&PlanLayer::inMenu, 0);
    doc.Layers()[0].inMenu = doc.Layers()[4].inMenu = 1;
    doc.Layers()[4].name = "Gleise";
    doc.CheckPoint(UndoAction::NewPlan); // the layers as the plan's start, for the undo below
    // Two layers are in the menu, so layer 4 is either entry 0 or entry 1. Asking for it keeps the
    // test independent of the display order.
    const int entry = doc.GetLayerOfMenuEntry(0) == 4 ? 0 : 1;
    POSITION at = doc.GetFirstElementPosition();
    CGleis* first = doc.GetNextElement(at);
    CGleis* added = nullptr;
    // Counts afresh from the elements, as a second opinion on the counts that the plan keeps with
    // its layers.
    const auto counted = [&doc] {
        std::array<int, CTrackDoc::kLayers> n{};
        for (POSITION pos = doc.GetFirstElementPosition(); pos;)
            ++n[std::size_t(doc.GetNextElement(pos)->m_nLayer)];
        return n;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        int onLayer4;
    };
    // The steps build on one another and cannot be reordered. `first` is used solely in the step
    // before the undo, because undo and redo replace the elements; `added` is set after them and
    // stays valid for the deletion.
    const Step steps[] = {
        {"start", [] {}, 0},
        {"moved by Ctrl+click",
         [&] {
             doc.SetCurrentPos(first);
             ASSERT_TRUE(doc.OnLayerMenuEntry(entry, false, true, false));
         },
         1},
        {"undone", [&] { ASSERT_TRUE(frame.ExecuteCommand(ID_EDIT_UNDO)); }, 0},
        {"redone", [&] { ASSERT_TRUE(frame.ExecuteCommand(ID_EDIT_REDO)); }, 1},
        {"added", [&] { ASSERT_NE(added = doc.AddElement(24188, 0, 400, 0, 0, 4, 0), nullptr); }, 2},
        {"deleted",
         [&] {
             doc.SetCurrentPos(added);
             ASSERT_TRUE(doc.DeleteSelected(true));
         },
         1},
    };
    for (const Step& step : steps) {
        step.act();
        // The tips follow in the idle pass and the refresh, not inside the change itself, so both
        // run before anything is compared.
        app->RunIdle();
        frame.UpdateCommandUi();
        EXPECT_EQ(doc.Layers().Column(&PlanLayer::count), counted()) << step.name;
        EXPECT_EQ(frame.FindAction(ID_LAYER_ENTRY_FIRST + unsigned(entry))->toolTip().toStdString(),
                  "Gleise (" + std::to_string(step.onLayer4) + ")")
            << step.name;
    }
    app->ExitInstance();
}

TEST_F(FrameTest, LayerEntriesAndSavedViewsShowThePlansNamesInPromptsAndTips) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    doc.Layers().Fill(&PlanLayer::inMenu, 0);
    doc.Layers()[0].inMenu = doc.Layers()[4].inMenu = 1;
    doc.Layers()[0].name = "Rahmen";
    doc.Layers()[4].name = "Gleise";
    // Moves the three pieces to layer 4, which gives the tips "Gleise (3)" and "Rahmen (0)"
    // expected below.
    for (POSITION pos = doc.GetFirstElementPosition(); pos;)
        doc.GetNextElement(pos)->m_nLayer = 4;
    doc.CheckPoint(UndoAction::NewPlan); // recorded as every change of the plan is
    doc.Layers()[4].visibility = 0;
    doc.SavedViews()[0].used = 1;
    doc.SavedViews()[0].name = "Bahnhof";
    app->RunIdle();
    frame.UpdateCommandUi();
    // The entries follow the display order of the layers whose "EL" is set.
    const int first = doc.GetLayerOfMenuEntry(0) == 0 ? 0 : 1;
    const unsigned rahmen = ID_LAYER_ENTRY_FIRST + unsigned(first);
    // With two entries numbered 0 and 1, the other one is always 1 - first.
    const unsigned gleise = ID_LAYER_ENTRY_FIRST + unsigned(1 - first);
    struct Case {
        unsigned id;
        const char* prompt;
        const char* tip;
        bool enabled;
    };
    // Kept in a variable because the table stores a bare pointer to its characters; a temporary
    // string would be gone by the time the loop reads it.
    const std::string free = CommandName(ID_VIEW_SAVED_FIRST + 1).toStdString();
    const Case cases[] = {
        {rahmen, "'Rahmen' Visible?", "Rahmen (0)", true},
        {gleise, "'Gleise' visible? Actual layer with Shift+click", "Gleise (3)", true},
        {ID_LAYER_ENTRY_FIRST + 2, "No layer defined; see menu view | Layer", "", false},
        {ID_VIEW_SAVED_FIRST,
         "Show as 'Bahnhof' saved condition (also the postion: Ctrl+Click);Delete view: Ctrl+Click",
         "Show 'Bahnhof' view", true},
        {ID_VIEW_SAVED_FIRST + 1,
         "Show as '?' saved condition (also the postion: Ctrl+Click);Delete view: Ctrl+Click", free.c_str(),
         false},
    };
    for (const Case& c : cases) {
        QAction* a = frame.FindAction(c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->statusTip().toStdString(), c.prompt) << c.id;
        // An empty tip in the table means that the tip is not checked for this entry.
        if (*c.tip) {
            EXPECT_EQ(a->toolTip().toStdString(), c.tip) << c.id;
        }
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.id;
    }
    // A hidden layer's entry is unchecked and carries the layer's name; a click shows it again.
    EXPECT_FALSE(frame.FindAction(gleise)->isChecked());
    EXPECT_EQ(frame.FindAction(gleise)->text(), "Gleise");
    ASSERT_TRUE(frame.ExecuteCommand(gleise));
    EXPECT_EQ(doc.Layers()[4].visibility, 1);
    frame.UpdateCommandUi();
    EXPECT_TRUE(frame.FindAction(gleise)->isChecked());
    // Without a plan window the prompts are empty.
    doc.SetModifiedFlag(false);
    delete Child(*app);
    app->RunIdle();
    EXPECT_EQ(frame.EntryPrompt(rahmen), "");
    app->ExitInstance();
}

TEST_F(FrameTest, AViewIsSavedUnderItsNameAndComesBackWithItsZoom) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    CTrackView* view = Child(*app)->GetView();
    // Answers dialogs from a script in the order pushed: the first call is cancelled, the second
    // gets a name and OK. The scoped runner puts it in place for the length of this test.
    platform::ScriptedRunner dialogs;
    platform::ScopedModalRunner runner(dialogs);
    dialogs.Push({CSaveViewDlg::kId, {}, platform::IDCANCEL});
    dialogs.Push({CSaveViewDlg::kId, {{CSaveViewDlg::kDescription, "Bahnhof"}}, platform::IDOK});
    frame.UpdateCommandUi();
    // Cancel keeps the slot as it was; the dialog shows the slot's name to edit.
    ASSERT_TRUE(frame.ExecuteCommand(ID_VIEW_SAVE_AS_FIRST + 2));
    EXPECT_EQ(doc.GetSavedViewName(2), "?");
    ASSERT_TRUE(frame.ExecuteCommand(ID_VIEW_SAVE_AS_FIRST + 2));
    ASSERT_EQ(dialogs.Records().size(), 2u);
    // The slot is number 2 counted from 0, so the suggested name is "View 3". GetSavedViewName
    // still gave "?" for it after the cancel, which is the mark of an unused slot.
    EXPECT_EQ(dialogs.Records()[0].shown.at(CSaveViewDlg::kDescription), "View 3");
    EXPECT_EQ(doc.GetSavedViewName(2), "Bahnhof");
    const float zoom = view->GetZoom();
    // Layer and zoom are changed after the save, so that a recall has something to restore.
    // Without this the checks below would hold even if the recall did nothing.
    doc.Layers()[9].visibility = 0;
    view->OnZoomIn();
    ASSERT_NE(view->GetZoom(), zoom);
    frame.UpdateCommandUi();
    EXPECT_TRUE(frame.FindAction(ID_VIEW_SAVED_FIRST + 2)->isEnabled());
    EXPECT_EQ(frame.FindAction(ID_VIEW_SAVED_FIRST + 2)->text(), "Show 'Bahnhof' view");
    // Shown again: the layers come back; the zoom only with Shift ("AnsichtPosition" is off).
    frame.RecallSavedView(2, Qt::NoModifier);
    EXPECT_EQ(doc.Layers()[9].visibility, 1);
    EXPECT_NE(view->GetZoom(), zoom);
    // Taken while the slot is still filled, for the Ctrl recall below empties it.
    const platform::Point saved = doc.SavedViews()[2].position;
    frame.RecallSavedView(2, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(view->GetZoom(), zoom);
    EXPECT_EQ(view->GetScrollPosition().x, saved.x);
    EXPECT_EQ(view->GetScrollPosition().y, saved.y);
    // Ctrl deletes it.
    frame.RecallSavedView(2, Qt::ControlModifier);
    EXPECT_EQ(doc.GetSavedViewName(2), "?");
    app->ExitInstance();
}

TEST_F(FrameTest, CandidatesUnderThePointerAreOfferedAndHighlightedFromTheirOwnMenu) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    CTrackChildWnd& child = *Child(*app);
    CTrackView* view = child.GetView();
    // Brings the joint into the visible part, and the render below settles the mapping that the
    // search for a pixel uses.
    view->CenterOn(188.3f, 0.0f, true);
    app->RunIdle();
    view->RenderToImage();
    // The joint between the first two straights: both ends and the pieces lie under it.
    const PlanPointF joint{188.3f, 0.0f};
    QPoint client;
    // Looks for a pixel whose plan point is within 2 of the joint in both directions. Going from
    // pixels to the plan uses the same conversion that a click goes through.
    for (int y = 0; y < view->viewport()->height() && client.isNull(); ++y)
        for (int x = 0; x < view->viewport()->width(); ++x) {
            const PlanPointF p = view->ClientToPlan(x, y);
            if (std::fabs(p.x - joint.x) < 2.0f && std::fabs(p.y - joint.y) < 2.0f) {
                client = QPoint(x, y);
                break;
            }
        }
    ASSERT_FALSE(client.isNull());
    std::unique_ptr<QMenu> menu = frame.BuildContextMenu(child, client);
    // A reference to the frame's own list, filled by BuildContextMenu. Command ids refer to
    // positions in it, so no further menu is built before the entry has been chosen.
    const std::vector<CVerbindPos>& members = frame.GroupMembers();
    ASSERT_GE(members.size(), 1u);
    ASSERT_LE(members.size(), 28u);
    std::vector<QMenu*> submenus;
    for (QAction* a : menu->actions())
        if (a->menu())
            submenus.push_back(a->menu());
    ASSERT_FALSE(submenus.empty());
    QAction* entry = submenus.front()->actions().front();
    const unsigned id = entry->objectName().toUInt();
    ASSERT_GE(id, ID_GROUP_FIRST);
    EXPECT_TRUE(entry->text().contains("/h=")) << entry->text().toStdString();
    // Hovered in its own menu it is highlighted; leaving the menu takes the highlight away.
    frame.OnCandidateHovered(submenus.front(), entry);
    EXPECT_TRUE(frame.HoverHighlightActive());
    // A hover without an action stands for the pointer having left the entries.
    frame.OnCandidateHovered(submenus.front(), nullptr);
    EXPECT_FALSE(frame.HoverHighlightActive());
    frame.OnCandidateHovered(submenus.front(), entry);
    // The menu is never opened, as that would start its own event loop. Calling the signal by name
    // gives the frame the same notice as a real close.
    QMetaObject::invokeMethod(menu.get(), "aboutToHide");
    EXPECT_FALSE(frame.HoverHighlightActive());
    // The same entry seen from another menu is no member of it.
    QMenu other;
    // An action can belong to several menus at once. The frame must look at the menu it was
    // hovered in and not at the action's id alone.
    other.addAction(entry);
    frame.OnCandidateHovered(&other, entry);
    EXPECT_FALSE(frame.HoverHighlightActive());
    // Choosing it makes the candidate current.
    ASSERT_TRUE(frame.ExecuteCommand(id));
    // The id less ID_GROUP_FIRST is the index: the first entry is members[0]. A candidate with an
    // end number above 0 is an end of a piece, and 0 stands for the piece as a whole, which
    // decides what becomes current.
    const CVerbindPos& chosen = members[id - ID_GROUP_FIRST];
    if (chosen.m_nEnd > 0) {
        ASSERT_TRUE(doc.HasCurrentEnd());
        EXPECT_EQ(doc.GetCurrentEnd()->m_pElement, chosen.m_pElement);
    } else {
        EXPECT_EQ(doc.GetCurrentPos(), chosen.m_pElement);
    }
    // An entry past the members does nothing and shows grey.
    frame.UpdateCommandUi();
    EXPECT_FALSE(frame.FindAction(ID_GROUP_LAST)->isEnabled());
    app->ExitInstance();
}

TEST_F(FrameTest, TheContextMenuOpensTheFileLinkOfTheCurrentElement) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    std::vector<std::string> opened;
    // Takes the place of opening a link for the length of the test and notes the address, so
    // nothing outside the program is started.
    ScopedLinkOpener opener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto offers = [](QMenu& menu) {
        for (QAction* a : menu.actions())
            if (a->objectName().toUInt() == ID_OPEN_FILE_LINK)
                return true;
        return false;
    };
    CGleis* first = doc.GetElement(doc.GetFirstElementPosition());
    doc.SetCurrentPos(first);
    // The temporary menu lives until the end of this statement, long enough for the check. The
    // later one is kept in a variable because more is done while it exists.
    EXPECT_FALSE(offers(*frame.BuildContextMenu(*Child(*app))));
    first->m_strText2 = "https://example.org/plan";
    std::unique_ptr<QMenu> menu = frame.BuildContextMenu(*Child(*app));
    ASSERT_TRUE(offers(*menu));
    QAction* open = frame.FindAction(ID_OPEN_FILE_LINK);
    EXPECT_EQ(open->text(), "Open file/link");
    EXPECT_EQ(open->statusTip(), "Open file/link (https://example.org/plan)");
    ASSERT_TRUE(frame.ExecuteCommand(ID_OPEN_FILE_LINK));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/plan"});
    app->ExitInstance();
}

TEST_F(FrameTest, TheContextMenuOffersTheIsolationOfTheCurrentJoint) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    // Switched off first, so that the check near the end can tell that choosing an isolation
    // switched it on.
    app->m_settings.ShowAnschluesse = 0;
    // The first two straights joined.
    std::vector<CGleis*> straights;
    for (const auto& e : doc.Elements())
        if (e->m_nKey == 24188)
            straights.push_back(e.get());
    ASSERT_GE(straights.size(), 2u);
    CGleis* first = straights[0];
    CGleis* second = straights[1];
    // A joint is recorded on both pieces. The array counts ends from 0 while FindEndPosition
    // counts from 1, so index 1 is end 2 of the first straight and index 0 is end 1 of the second.
    first->m_arrEndLinks[1] = second;
    second->m_arrEndLinks[0] = first;
    auto isolationMenu = [](QMenu& menu) -> QMenu* {
        for (QAction* a : menu.actions())
            if (a->menu() && a->text() == "Isolation")
                return a->menu();
        return nullptr;
    };
    // End 1 of the first straight is index 0, which has no link, so no isolation is offered there.
    doc.SetCurrentEnd(doc.FindEndPosition(first, 1)); // a free end
    EXPECT_EQ(isolationMenu(*frame.BuildContextMenu(*Child(*app))), nullptr);

    // The joint seen from the second straight's end 1, which faces west.
    doc.SetCurrentEnd(doc.FindEndPosition(second, 1));
    std::unique_ptr<QMenu> menu = frame.BuildContextMenu(*Child(*app));
    QMenu* isolation = isolationMenu(*menu);
    ASSERT_NE(isolation, nullptr);
    // A set, since the test is about which commands are offered and not about their order.
    std::set<unsigned> offered;
    for (QAction* a : isolation->actions())
        if (!a->isSeparator())
            offered.insert(a->objectName().toUInt());
    // Without bits there is nothing to remove; the rails are named by the joint's direction.
    EXPECT_EQ(offered,
              (std::set<unsigned>{ID_ISOLATION_THIRD_RAIL, ID_ISOLATION_THIRD_RAIL_OFF, ID_ISOLATION_RAIL_A,
                                  ID_ISOLATION_RAIL_B, ID_ISOLATION_BOTH, ID_ISOLATION_NONE}));
    EXPECT_EQ(frame.FindAction(ID_ISOLATION_RAIL_A)->text(), "Lower rail isolated");
    EXPECT_EQ(frame.FindAction(ID_ISOLATION_RAIL_B)->text(), "Upper rail isolated");
    frame.FindAction(ID_ISOLATION_RAIL_A)->trigger();
    // The choice is stored at the current end, index 0 of the second straight, and the piece on
    // the other side stays unmarked. One joint thus carries its isolation once.
    EXPECT_EQ(second->m_endAttr[0], 1);
    EXPECT_EQ(first->m_endAttr[1], 0);
    EXPECT_TRUE(doc.m_bElectricTest);
    EXPECT_EQ(app->m_settings.ShowAnschluesse, 1) << "the connections are shown with the test";
    frame.UpdateCommandUi();
    EXPECT_TRUE(frame.FindAction(ID_ISOLATION_RAIL_A)->isChecked());
    EXPECT_TRUE(frame.FindAction(ID_ISOLATION_REMOVE_ALL)->isEnabled());
    app->ExitInstance();
}

// On a point of the current freehand line the context menu offers Delete point alone, and its
// entry takes the point out.
TEST_F(FrameTest, TheContextMenuOnAPointOfALineDeletesIt) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    constexpr uint16_t kLine = 55001;
    const std::vector<PlanPointF> points = {{0, -200}, {100, -200}, {100, -150}};
    // The line's shape is part of its symbol's description, a text made from the points and closed
    // by "#". Removing a point is therefore visible as a changed description of `line`.
    auto def =
        std::make_unique<CGleisDef>(kLine, "Line", "", "", "A", 0.0f, 0.0f, 0.0f, "Line\n",
                                    CTrackView::MakePolylineText(points, 0, 0.0f) + "#\n", 0, 0, 0, 0, -1);
    CGleisDef* line = app->GetGleisList().Add(std::move(def));
    // The new symbol has to be found by its key before AddElement can use it, hence the entry in
    // the map and the rebuilding that follows.
    app->m_mapKeyToDef[kLine] = line;
    app->RebuildSymbolMaps();
    CGleis* item = doc.AddElement(kLine, 0, -200, 0, 0, 9, 0);
    doc.CheckPoint(UndoAction::AddTrack);
    doc.SetCurrentPos(item);
    CTrackChildWnd& child = *Child(*app);
    CTrackView* view = child.GetView();
    view->CenterOn(50.0f, -200.0f, true);
    view->InvalidatePlan();
    // The handles are asked for after a render, with the line in view and current: three points,
    // three handles.
    view->RenderToImage();
    ASSERT_EQ(view->HandleCount(), 3);
    // The corner at (100, -200) is the middle point. Deleting it leaves the first and last, joined
    // directly.
    const DevicePoint p = view->Mapping().PlanToDevice(100, -200);
    std::unique_ptr<QMenu> menu = frame.BuildContextMenu(child, QPoint(p.x, p.y));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->objectName().toUInt(), ID_EDIT_DELETE_POINT);
    menu->actions().front()->trigger();
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ChangeFreehandLine);
    EXPECT_EQ(line->m_strDescription,
              CTrackView::MakePolylineText({{{0, -200}, {100, -150}}}, 0, 0.0f) + "#\n");
    // Beside the line the usual menu opens.
    const DevicePoint off = view->Mapping().PlanToDevice(300, -400);
    EXPECT_GT(frame.BuildContextMenu(child, QPoint(off.x, off.y))->actions().size(), 1);
    app->ExitInstance();
}

TEST_F(FrameTest, SelectModuleListsThePlansModulesByName) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    QMenu* list = frame.ModuleListMenu();
    ASSERT_NE(list, nullptr);
    // Found in the modules menu by reference, wherever that menu stands.
    bool inModules = false;
    for (QAction* a : frame.ModuleMenu()->actions())
        inModules |= a->menu() == list;
    EXPECT_TRUE(inModules);
    // Called by hand because the menu is not opened here. The list holds one entry even without
    // modules, and that entry is disabled.
    frame.FillModuleList(*list);
    ASSERT_EQ(list->actions().size(), 1);
    EXPECT_EQ(list->actions().front()->text(), "No module in the plan");
    frame.UpdateCommandUi();
    EXPECT_FALSE(list->actions().front()->isEnabled());

    CGleis* first = doc.GetElement(doc.GetFirstElementPosition());
    // The element names its module counting from 1, so 2 belongs to Modules()[1]. Module 6 has a
    // name but no element refers to it, so it must not be listed.
    first->m_extraByte = 2;
    doc.Modules()[1].name = "Zeche\nmore";
    doc.Modules()[6].name = "no element";
    frame.FillModuleList(*list);
    ASSERT_EQ(list->actions().size(), 1);
    QAction* entry = list->actions().front();
    // The entry keeps the name with its line break, while the status tip uses the first line alone
    // as the file's name.
    EXPECT_EQ(entry->text(), "Zeche\nmore");
    EXPECT_TRUE(entry->statusTip().startsWith("Module joined from file 'Zeche' to "))
        << entry->statusTip().toStdString();
    frame.UpdateCommandUi();
    EXPECT_TRUE(entry->isEnabled());
    ASSERT_TRUE(frame.ExecuteCommand(entry->objectName().toUInt()));
    EXPECT_TRUE(first->m_bMarked);
    app->ExitInstance();
}

TEST_F(FrameTest, ALetterTypedIntoThePlanSearchesTheSymbolBar) {
    auto app = Start();
    CTrackView* view = Child(*app)->GetView();
    ASSERT_NE(app->m_pSymbolBar, nullptr);
    QLineEdit& search = app->m_pSymbolBar->SearchEdit();
    search.clear();
    // Both keys go to the view, not to the search field, and must arrive there one after the
    // other, the second appended to the first.
    for (auto [key, text] : {std::pair{Qt::Key_G, "g"}, std::pair{Qt::Key_2, "2"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(view, &press);
    }
    EXPECT_EQ(search.text(), "g2");
    // With Ctrl held a letter is no search.
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, "k");
    QApplication::sendEvent(view, &ctrl);
    EXPECT_EQ(search.text(), "g2");
    app->ExitInstance();
}

TEST_F(FrameTest, KeysScrollThePlan) {
    auto app = Start();
    CTrackView* view = Child(*app)->GetView();
    QScrollBar* v = view->verticalScrollBar();
    QScrollBar* h = view->horizontalScrollBar();
    // Starts in the middle, so that there is room on either side and a step is not cut short at
    // the end of the range.
    v->setValue((v->minimum() + v->maximum()) / 2);
    h->setValue((h->minimum() + h->maximum()) / 2);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int dv;
        int dh;
    };
    // The distances are read from the scroll bars, so they fit whatever size the window has. The
    // last two rows must not scroll: Up with Shift held, and Home.
    const Case cases[] = {
        {Qt::Key_PageDown, Qt::NoModifier, v->pageStep(), 0},
        {Qt::Key_PageUp, Qt::NoModifier, -v->pageStep(), 0},
        {Qt::Key_Down, Qt::NoModifier, v->singleStep(), 0},
        {Qt::Key_Up, Qt::NoModifier, -v->singleStep(), 0},
        {Qt::Key_Right, Qt::NoModifier, 0, h->singleStep()},
        {Qt::Key_Left, Qt::NoModifier, 0, -h->singleStep()},
        {Qt::Key_Up, Qt::ShiftModifier, 0, 0},
        {Qt::Key_Home, Qt::NoModifier, 0, 0},
    };
    for (const Case& c : cases) {
        // Measured from the value before each key, as the scroll bars are not put back between the
        // cases.
        const int v0 = v->value(), h0 = h->value();
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
        QApplication::sendEvent(view, &press);
        EXPECT_EQ(v->value() - v0, c.dv) << c.key;
        EXPECT_EQ(h->value() - h0, c.dh) << c.key;
    }
    app->ExitInstance();
}

} // namespace

namespace {

// Whether a region of a picture holds more than one colour: something was drawn there.
bool IsDrawn(const QImage& image, const QRect& area) {
    // Clipped to the picture, so reading pixels stays within bounds. An area that lies wholly
    // outside counts as not drawn.
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty())
        return false;
    const QRgb first = image.pixel(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

TEST_F(FrameTest, TheWindowShowsEveryPartOfTheFrameDrawn) {
    const fs::path example = fs::path(BRAMBEL_DATA_DIR) / "examples" / "beispiel.tra";
    ASSERT_TRUE(fs::exists(example));
    // Replaces the tiny library from SetUp with the shipped one of the same name. It has to happen
    // before the start, which reads the library for the example plan.
    fs::copy_file(fs::path(BRAMBEL_DATA_DIR) / "mae_h024.trl", m_folders.programDir / "mae_h024.trl",
                  fs::copy_options::overwrite_existing);
    auto app = Start({example.string()});
    CMainFrame& frame = *app->GetMainFrame();
    frame.resize(1280, 900);
    app->RunIdle();
    // Layout after the resize and pending paints are dealt with before the picture is taken;
    // otherwise parts could be caught at their old places.
    QApplication::processEvents();
    const QImage shot = frame.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The picture is of the whole frame, so a widget's place is translated into the frame's
    // coordinates before its area is examined.
    auto areaOf = [&frame](QWidget* w) { return QRect(w->mapTo(&frame, QPoint(0, 0)), w->size()); };
    // The menu bar with its nine menus, both function bars, the layer bar and the status bar.
    EXPECT_EQ(frame.menuBar()->actions().size(), 9);
    for (QWidget* part : {static_cast<QWidget*>(frame.menuBar()), static_cast<QWidget*>(frame.ToolBar1()),
                          static_cast<QWidget*>(frame.ToolBar2()), static_cast<QWidget*>(frame.LayerBar()),
                          static_cast<QWidget*>(frame.statusBar())}) {
        ASSERT_TRUE(part->isVisible()) << part->objectName().toStdString();
        EXPECT_TRUE(IsDrawn(shot, areaOf(part))) << part->objectName().toStdString();
    }
    EXPECT_EQ(frame.toolBarArea(frame.ToolBar1()), Qt::TopToolBarArea);
    EXPECT_EQ(frame.toolBarArea(frame.ToolBar2()), Qt::LeftToolBarArea);
    EXPECT_EQ(frame.toolBarArea(frame.LayerBar()), Qt::BottomToolBarArea);
    // The first button of function bar 1 shows its picture.
    QWidget* newButton = frame.ToolBar1()->widgetForAction(frame.FindAction(ID_FILE_NEW));
    ASSERT_NE(newButton, nullptr);
    EXPECT_TRUE(IsDrawn(shot, areaOf(newButton)));
    // The plan window: rulers with ticks, the corner box and the plan itself.
    CTrackChildWnd* child = Child(*app);
    ASSERT_TRUE(child->isMaximized());
    CRulerSplitter* rulers = child->Rulers();
    for (QWidget* part :
         {static_cast<QWidget*>(rulers->HorizontalRuler()), static_cast<QWidget*>(rulers->VerticalRuler()),
          static_cast<QWidget*>(rulers->Corner()), static_cast<QWidget*>(child->GetView()->viewport())}) {
        ASSERT_TRUE(part->isVisible());
        EXPECT_TRUE(IsDrawn(shot, areaOf(part)));
    }
    EXPECT_FALSE(rulers->HorizontalRuler()->Rect().IsEmpty());
    // The status panes are there with their widths.
    for (unsigned id : {ID_INDICATOR_STATUS, ID_INDICATOR_DISTANCE, ID_INDICATOR_X, ID_INDICATOR_Y}) {
        ASSERT_NE(frame.Pane(id), nullptr);
        EXPECT_TRUE(frame.Pane(id)->isVisible());
    }
    app->ExitInstance();
}

} // namespace

TEST_F(FrameTest, TheButtonsTakeTheirPicturesDrawnAheadWithTheSamePixels) {
    // The counter runs on across tests in the same process, so a difference is used instead of a
    // fixed number.
    const int before = PreparedCommandIconsTaken();
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    ASSERT_FALSE(frame.grab().isNull()); // paints the bars
    EXPECT_GT(PreparedCommandIconsTaken(), before);
    std::vector<unsigned> ids = CMainFrame::ToolBar1Buttons();
    ids.insert(ids.end(), CMainFrame::ToolBar2Buttons().begin(), CMainFrame::ToolBar2Buttons().end());
    const QSize size = frame.ToolBar1()->iconSize();
    for (unsigned id : ids) {
        if (id == 0)
            continue;
        const QImage shown = frame.FindAction(id)->icon().pixmap(size).toImage();
        // What a picture drawn at paint time looks like.
        QPixmap drawn(size);
        // A new pixmap has undefined contents. Filling it makes the untouched pixels transparent,
        // without which the comparison would depend on chance.
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        CommandIcon(id).paint(&painter, QRect(QPoint(0, 0), size));
        // The painter has to let go of the pixmap before the picture is read from it.
        painter.end();
        EXPECT_EQ(shown, drawn.toImage()) << id;
        // The greyed look is made from the same picture.
        EXPECT_FALSE(frame.FindAction(id)->icon().pixmap(size, QIcon::Disabled).isNull()) << id;
    }
}

TEST_F(FrameTest, PicturesDrawnAheadHaveThePixelsOfPicturesDrawnAtPaint) {
    // Every picture of the menus and bars, those with numbers and letters too, at both sizes.
    std::set<unsigned> ids;
    // A set drops ids that occur in both a menu and a bar. The count at the end of each size
    // depends on it, because every id is then looked up once.
    for (const MenuLine& line : MainMenuLines())
        if (HasCommandIcon(line.id))
            ids.insert(line.id);
    for (const auto* bar :
         {&CMainFrame::ToolBar1Buttons(), &CMainFrame::ToolBar2Buttons(), &CMainFrame::LayerBarButtons()})
        for (unsigned id : *bar)
            if (HasCommandIcon(id))
                ids.insert(id);
    for (const QSize size : {QSize(16, 15), QSize(32, 30)}) {
        const int before = PreparedCommandIconsTaken();
        PrepareCommandIcons({ids.begin(), ids.end()}, size);
        for (unsigned id : ids) {
            QPixmap drawn(size);
            drawn.fill(Qt::transparent);
            QPainter painter(&drawn);
            CommandIcon(id).paint(&painter, QRect(QPoint(0, 0), size));
            painter.end();
            EXPECT_EQ(CommandIcon(id).pixmap(size).toImage(), drawn.toImage())
                << id << " at " << size.width();
        }
        // Exactly one prepared picture was taken per id. A smaller number would mean that some
        // were drawn after all, which equal pixels alone would not reveal.
        EXPECT_EQ(PreparedCommandIconsTaken() - before, int(ids.size()));
    }
}

TEST_F(FrameTest, LayerPicturesTakeTheirNumbersDrawnAheadWithTheSamePixels) {
    const int atStart = CMainFrame::PreparedLayerNumbersTaken();
    auto app = Start();
    EXPECT_GT(CMainFrame::PreparedLayerNumbersTaken(), atStart); // the start's pictures took them
    using Look = CMainFrame::LayerEntryLook;
    // layer, colour, visibility, fixed, current: each picture takes its number drawn ahead, a
    // picture drawn again takes it once more, and with the numbers of the other size prepared
    // the picture draws its number itself.
    const Look looks[] = {
        {0, 0x0000FF, 1, false, false}, {8, 0x00FF00, 0, false, true},  {9, 0xFF0000, 2, true, false},
        {19, 0x000000, 1, true, true},  {28, 0xFFFFFF, 0, true, false}, {29, 0x808080, 2, false, true},
    };
    for (const bool large : {false, true}) {
        for (const Look& look : looks) {
            // Prepared again for each look, because the last step of the previous round prepared
            // the other size.
            CMainFrame::PrepareLayerNumbers(large);
            const int before = CMainFrame::PreparedLayerNumbersTaken();
            const QImage ahead = CMainFrame::LayerEntryPicture(look, large).toImage();
            EXPECT_EQ(CMainFrame::PreparedLayerNumbersTaken(), before + 1) << look.layer;
            const QImage again = CMainFrame::LayerEntryPicture(look, large).toImage();
            EXPECT_EQ(CMainFrame::PreparedLayerNumbersTaken(), before + 2) << look.layer;
            CMainFrame::PrepareLayerNumbers(!large);
            const QImage drawn = CMainFrame::LayerEntryPicture(look, large).toImage();
            // The counter has not moved, which proves that this picture drew its number itself and
            // is a real comparison for the two before it.
            EXPECT_EQ(CMainFrame::PreparedLayerNumbersTaken(), before + 2) << look.layer;
            EXPECT_EQ(ahead.size(), large ? QSize(32, 30) : QSize(16, 15));
            EXPECT_EQ(ahead, again) << "layer " << look.layer << (large ? " large" : "");
            EXPECT_EQ(ahead, drawn) << "layer " << look.layer << (large ? " large" : "");
        }
    }
}

TEST_F(FrameTest, LayerEntriesWithoutALayerShowTheirOwnPictures) {
    // A frame without a plan: no entry has a layer, so none gets a layer's picture.
    auto app = MakeApp({});
    // Built directly on an application that was not started, so no plan exists at any time. It is
    // declared after the application and is therefore destroyed before it.
    CMainFrame frame(*app);
    frame.UpdateCommandUi();
    ASSERT_FALSE(frame.grab().isNull()); // paints the layer bar
    const QSize size = frame.LayerBar()->iconSize();
    for (unsigned id : CMainFrame::LayerBarButtons()) {
        if (id == 0)
            continue;
        // The disabled state and the command's own picture belong together here: a layer's picture
        // on an entry without a layer would mislead the user.
        QAction* entry = frame.FindAction(id);
        EXPECT_FALSE(entry->isEnabled()) << id;
        QPixmap drawn(size);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        CommandIcon(id).paint(&painter, QRect(QPoint(0, 0), size));
        painter.end();
        EXPECT_EQ(entry->icon().pixmap(size).toImage(), drawn.toImage()) << id;
    }
}

// The program's icon draws its sizes as they are asked for; whatever is asked of it, it gives
// the pictures of the icon made of all sizes at once.
TEST(ProgramIcon, GivesThePicturesOfTheIconOfAllSizes) {
    const QIcon lazy = CMainFrame::ProgramIcon();
    const QIcon whole = CMainFrame::ProgramIconOfAllSizes();
    EXPECT_FALSE(lazy.isNull());
    EXPECT_EQ(lazy.availableSizes(), whole.availableSizes());
    EXPECT_EQ(lazy.availableSizes(QIcon::Disabled), whole.availableSizes(QIcon::Disabled));
    struct Case {
        int width, height;
        QIcon::Mode mode;
        QIcon::State state;
    };
    // Besides common square sizes there are odd ones, 20 and 100, a request that is not square and
    // several modes. An icon that draws on demand has to choose and scale for these just as the
    // one with all sizes does.
    const Case cases[] = {
        {16, 16, QIcon::Normal, QIcon::Off},   {32, 32, QIcon::Normal, QIcon::On},
        {48, 48, QIcon::Normal, QIcon::Off},   {64, 64, QIcon::Normal, QIcon::Off},
        {20, 20, QIcon::Normal, QIcon::Off},   {100, 100, QIcon::Normal, QIcon::Off},
        {64, 32, QIcon::Normal, QIcon::Off},   {16, 16, QIcon::Disabled, QIcon::Off},
        {48, 48, QIcon::Selected, QIcon::Off}, {24, 24, QIcon::Active, QIcon::Off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << c.mode);
        const QSize size(c.width, c.height);
        EXPECT_EQ(lazy.actualSize(size, c.mode, c.state), whole.actualSize(size, c.mode, c.state));
        const QImage a = lazy.pixmap(size, c.mode, c.state).toImage();
        const QImage b = whole.pixmap(size, c.mode, c.state).toImage();
        EXPECT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b);
        // paintedB starts as a copy with the same size and format. Both are then filled white, so
        // that transparent edges are compared blended on the same ground.
        QImage paintedA(size, QImage::Format_ARGB32_Premultiplied), paintedB = paintedA;
        paintedA.fill(Qt::white);
        paintedB.fill(Qt::white);
        QPainter pa(&paintedA), pb(&paintedB);
        lazy.paint(&pa, QRect(QPoint(), size), Qt::AlignCenter, c.mode, c.state);
        whole.paint(&pb, QRect(QPoint(), size), Qt::AlignCenter, c.mode, c.state);
        pa.end();
        pb.end();
        EXPECT_TRUE(paintedA == paintedB);
    }
    // The pictures differ by size: a test that compared empty pictures would pass as well.
    EXPECT_FALSE(lazy.pixmap(16, 16).toImage().isNull());
    // The middle and the corner must differ, which shows that there is a drawing and not one plain
    // area.
    EXPECT_NE(lazy.pixmap(16, 16).toImage().pixel(8, 8), lazy.pixmap(16, 16).toImage().pixel(0, 0));
}

// The framework commands are reached from their menu entries (and tool bar buttons): the side
// and the rib input start in the active view, the distance waits for a current end.
TEST_F(FrameTest, FrameworkEntriesStartTheirInputs) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackView* view = Child(*app)->GetView();
    frame.UpdateCommandUi();
    for (unsigned id : {ID_INSERT_FRAMEWORK_SIDE, ID_INSERT_RIB}) {
        QAction* action = frame.FindAction(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_TRUE(action->isEnabled()) << id;
        action->trigger();
        EXPECT_EQ(ThePendingOperation().owner, view) << id;
        EXPECT_NE(ThePendingOperation().As<FrameworkSideOperation>(), nullptr) << id;
        // Ends the input before the next command, so that the second round cannot pass on the
        // operation the first one left behind.
        view->CancelPendingOperation();
    }
    EXPECT_FALSE(frame.FindAction(ID_EXTRAS_DISTANCE_FRAMEWORK)->isEnabled());
    const auto& bar = CMainFrame::ToolBar2Buttons();
    for (unsigned id : {ID_INSERT_FRAMEWORK_SIDE, ID_INSERT_RIB, ID_EXTRAS_DISTANCE_FRAMEWORK})
        EXPECT_NE(std::find(bar.begin(), bar.end(), id), bar.end()) << id;
    app->ExitInstance();
}

TEST_F(FrameTest, TheSymbolBarTurnsToTheCurrentElementsSymbol) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    ASSERT_NE(app->m_pSymbolBar, nullptr);
    CGleisDef* def = app->FindGleisDef(24188);
    ASSERT_NE(def, nullptr);
    struct Case {
        bool current, listed, enabled;
    };
    // The command needs both a current element and a symbol that is listed in the bar; either one
    // alone leaves it grey.
    const Case cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << c.listed);
        doc.SetCurrentPos(c.current ? doc.GetFirstElementPosition() : nullptr);
        // The definition belongs to the library and is shared, so its flag is remembered and put
        // back after each case.
        const int shown = def->m_bShown;
        def->m_bShown = c.listed ? 1 : 0;
        app->RunIdle();
        EXPECT_EQ(frame.FindAction(ID_EXTRAS_SHOW_IN_SYMBOL_BAR)->isEnabled(), c.enabled);
        if (c.enabled) {
            ASSERT_TRUE(frame.ExecuteCommand(ID_EXTRAS_SHOW_IN_SYMBOL_BAR));
            // Running the command must select exactly the definition of the current piece in the
            // bar.
            EXPECT_EQ(app->m_pSymbolBar->GetSelectedGleisDef(), def);
        }
        def->m_bShown = shown;
    }
    app->ExitInstance();
}

// Save is offered while the plan has changes to save; Save as always.
TEST_F(FrameTest, SaveIsOfferedForAChangedPlan) {
    auto app = Start();
    CMainFrame& frame = *app->GetMainFrame();
    CTrackDoc& doc = *app->m_pActiveDoc;
    // Adding the pieces in Start may have changed the flag, so the test sets it explicitly for
    // both halves.
    doc.SetModifiedFlag(false);
    frame.UpdateCommandUi();
    EXPECT_FALSE(frame.FindAction(ID_FILE_SAVE)->isEnabled());
    EXPECT_TRUE(frame.FindAction(ID_FILE_SAVE_AS)->isEnabled());
    doc.SetModifiedFlag(true);
    frame.UpdateCommandUi();
    EXPECT_TRUE(frame.FindAction(ID_FILE_SAVE)->isEnabled());
    app->ExitInstance();
}
