/*
 * Tests the viewer's frame with real Qt widgets: start-up under the progress window, bars, camera
 * list, zoom slider, lock key panes, the saved layout and the embedded form, then the progress and
 * picture dialogs on their own. Most window tests take the same path: FrameFixture writes an
 * export into a temporary folder, Start reads it through PrepareViewer, and a ViewerWindow is
 * built from the result with an ini file in that folder. A QtApp has to exist before the first
 * widget, so it is the first local of each test that needs one and is destroyed last.
 */
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "platform/ui/lock_keys.h"
#include "raumblick/scene/raumblick_strings.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/scene/tr3_test_support.h"
#include "raumblick/viewer/picture_dialog.h"
#include "raumblick/viewer/progress_dialog.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <fstream>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

// QApplication keeps a reference to argc and uses argv for as long as it lives. Both are therefore
// members declared before app, which makes them valid before it is built and until after it is
// gone. The name fills its array exactly: 15 characters and the terminator.
struct QtApp {
    int argc = 1;
    char name[16] = "raumblick_frame";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
};

// Forwards to the dialog and keeps every status text the read sent.
struct SeenProgress : LoadProgress {
    // Holds the dialog by reference, so the dialog must outlive this object. CheckCancel is passed
    // on as well, so a click on Cancel still reaches the read.
    explicit SeenProgress(ProgressDialog& d) : dialog(d) {}
    void SetRange(int lower, int upper) override { dialog.SetRange(lower, upper); }
    void SetPos(int pos) override { dialog.SetPos(pos); }
    void SetStatusText(const std::string& text) override {
        texts.push_back(text);
        dialog.SetStatusText(text);
    }
    bool CheckCancel() override { return dialog.CheckCancel(); }
    ProgressDialog& dialog;
    std::vector<std::string> texts;
};

// The folder is declared first because the export path and the ini path are built from it. Each
// fixture has its own folder, so no saved layout passes from one test to another.
struct FrameFixture {
    platform::TestFolder folder;
    std::string exportPath = (folder.Path() / "track.tr3").string();
    std::filesystem::path ini = folder.Path() / "raumblick.ini";

    FrameFixture() { Write(true); }
    // An embedded view reads exports written without the preview picture.
    void Write(bool withPreview) const {
        // Three slots are filled to tell the cases apart: 3 is used and named, 7 is used without a
        // name, and 9 holds the same camera as 7 but is marked unused.
        test::Tr3TestHeader h;
        h.planPath = "C:\\Plaene\\Ost.tra";
        h.cameraNames[3] = "Bahnhof";
        h.cameras[3] = {{1, 2, 3}, {4, 5, 6}, 45, 1};
        h.cameras[7] = {{7, 8, 9}, {1, 1, 1}, 30, 1}; // used, no name
        h.cameras[9] = {{7, 8, 9}, {1, 1, 1}, 30, 0}; // not used
        // The current camera equals slot 7, which is why the camera list opens on that slot. Its
        // angle of 30 degrees also sets the slider position at which the zoom tests start.
        h.view = h.cameras[7];
        const std::vector<uint8_t> bytes = test::MakeTr3(h, test::StraightRecords(), withPreview);
        test::WriteBytesFile(exportPath, bytes);
    }
    // The error text is dropped here, so a failed read shows up only as an empty result. Tests
    // check it with ASSERT_TRUE before they use the start data.
    std::optional<ViewerStart> Start(const char* switches, LoadProgress* progress) const {
        std::string error;
        return PrepareViewer({exportPath, switches}, nullptr, error, progress);
    }
};

TEST(ViewerFrame, ReadsUnderTheProgressWindowThenShowsBothBarsAndThePlanName) {
    QtApp qt;
    FrameFixture f;
    ProgressDialog dialog;
    SeenProgress seen(dialog);
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_TRUE(dialog.isVisible());
    const std::optional<ViewerStart> start = f.Start("1-10/00000000", &seen);
    ASSERT_TRUE(start);
    // Stops the test before front() would be called on an empty list.
    ASSERT_FALSE(seen.texts.empty());
    EXPECT_EQ(seen.texts.front(), kTextLoadTrackPlan);
    EXPECT_EQ(dialog.StatusText(), kTextLoadTrackPlan);
    dialog.Destroy();
    EXPECT_FALSE(dialog.isVisible());

    ViewerWindow window(*start, ViewerSettings{}, f.ini, SceneTextures{});
    window.show();
    EXPECT_EQ(window.windowTitle(), "Raumblick - C:\\Plaene\\Ost.tra");
    for (auto [bar, title] :
         {std::pair{window.SymbolBar(), "Symbol bar"}, {window.NavigationBar(), "Navigation bar"}}) {
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible()) << title;
        EXPECT_EQ(bar->windowTitle(), title);
        EXPECT_EQ(window.toolBarArea(bar), Qt::TopToolBarArea) << title;
    }
    EXPECT_TRUE(window.statusBar()->isVisible());
    EXPECT_EQ(window.ZoomSlider()->minimum(), 0);
    EXPECT_EQ(window.ZoomSlider()->maximum(), 15);
    ASSERT_NE(window.Splitter(), nullptr);
    EXPECT_EQ(window.Splitter()->sizes().value(1), 0); // the rib row is collapsed
    EXPECT_FALSE(window.RibView()->isEnabled());
    ASSERT_NE(window.View(), nullptr);
    EXPECT_TRUE(window.View()->isVisible());
    // The 3D view is the splitter's first pane and the rib view's row the second, the one whose
    // size is 0 above.
    EXPECT_EQ(window.Splitter()->widget(0), window.View());

    // The navigation bar's menu command hides and shows it.
    window.NavigationBarAction()->trigger();
    EXPECT_FALSE(window.NavigationBar()->isVisible());
    window.NavigationBarAction()->trigger();
    EXPECT_TRUE(window.NavigationBar()->isVisible());

    // Hidden for a while, the bars come back as they were: the symbol bar stays hidden.
    window.SymbolBar()->hide();
    // ShowBars(false) has to remember which bars were visible. If it simply showed both again
    // afterwards, the symbol bar the user had hidden would reappear.
    window.ShowBars(false);
    EXPECT_FALSE(window.NavigationBar()->isVisible());
    window.ShowBars(true);
    EXPECT_TRUE(window.NavigationBar()->isVisible());
    EXPECT_FALSE(window.SymbolBar()->isVisible());
    window.close();
}

TEST(ViewerFrame, ListsTheUsedCameraSlotsAndSelectsTheCurrentOne) {
    QtApp qt;
    FrameFixture f;
    const std::optional<ViewerStart> start = f.Start("1-10/00000000", nullptr);
    ASSERT_TRUE(start);
    ViewerWindow window(*start, ViewerSettings{}, f.ini, SceneTextures{});
    QComboBox* combo = window.CameraCombo();
    // One heading entry and the two used slots, 3 and 7. The text counts from 1 and the item data
    // from 0, so slot 7 reads "8:" but carries 7.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "- Camera position -");
    EXPECT_EQ(combo->itemText(1), "4: Bahnhof");
    EXPECT_EQ(combo->itemText(2), QString("8: ") + kTextNameless);
    EXPECT_EQ(combo->itemData(2).toInt(), 7);
    EXPECT_EQ(window.SelectedCameraSlot(), 7);
    EXPECT_EQ(combo->currentIndex(), 2);
    // The buttons stand for slots 0 to 4. Slot 3 has a name and shows it in the tip, while the
    // others fall back to their number counted from 1.
    ASSERT_EQ(window.PositionButtons().size(), 5u);
    EXPECT_EQ(window.PositionButtons()[0]->toolTip(), "1 Take position");
    EXPECT_EQ(window.PositionButtons()[3]->toolTip(), "'Bahnhof' Take position");
    EXPECT_EQ(window.PositionButtons()[4]->toolTip(), "5 Take position");

    // A camera matching no slot selects the first entry.
    start->doc->m_currentCamera.eyeX += 0.01f;
    // The window works on the document that start points to, so the moved eye is seen as soon as
    // the list is filled again. A shift of 0.01 is already enough to match no slot.
    window.FillCameraPosCombo();
    EXPECT_EQ(window.SelectedCameraSlot(), -1);
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST(ViewerFrame, BarSizesFollowTheScreenResolution) {
    const struct {
        int dpi;
        QSize button, picture;
        bool large;
    } cases[] = {
        {96, {23, 21}, {16, 15}, false},
        {144, {27, 25}, {16, 15}, false},
        {191, {35, 33}, {16, 15}, false},
        {192, {48, 44}, {32, 30}, true},
    };
    // The rows for 191 and 192 dpi pin the switch to large pictures: up to 191 the picture stays
    // 16 by 15 and only the button grows, and from 192 the picture doubles.
    for (const auto& c : cases) {
        const BarMetrics m = BarMetricsForDpi(c.dpi);
        EXPECT_EQ(m.button, c.button) << c.dpi;
        EXPECT_EQ(m.picture, c.picture) << c.dpi;
        EXPECT_EQ(m.large, c.large) << c.dpi;
    }
}

TEST(ViewerFrame, ZoomSliderGivesTheViewAngleFactor) {
    QtApp qt;
    FrameFixture f;
    const std::optional<ViewerStart> start = f.Start("1-10/00000000", nullptr);
    ASSERT_TRUE(start);
    ViewerWindow window(*start, ViewerSettings{}, f.ini, SceneTextures{});
    std::vector<double> factors;
    // The handler receives a factor on the smallest view angle, not an angle: 16 to the power (15
    // - position) / 15. Position 15 gives 1, position 0 gives 16, and position 5 gives about 6.35.
    window.SetZoomHandler([&](double factor) { factors.push_back(factor); });
    const struct {
        int position;
        double factor;
    } cases[] = {{15, 1.0}, {0, 16.0}, {5, std::pow(16.0, 10.0 / 15)}};
    for (const auto& c : cases) {
        // QSlider signals only when its value changes. The window opens at position 5 for the 30
        // degree camera, so starting the cases with 5 would send nothing; in this order each step
        // is a change.
        window.ZoomSlider()->setValue(c.position);
        ASSERT_FALSE(factors.empty());
        EXPECT_NEAR(factors.back(), c.factor, 1e-9) << c.position;
        EXPECT_NEAR(SliderViewFactor(c.position), c.factor, 1e-9) << c.position;
    }
}

// The slider sets the view's angle, and every camera change shows the angle on the slider.
TEST(ViewerFrame, TheZoomSliderAndTheViewFollowEachOther) {
    QtApp qt;
    FrameFixture f;
    const std::optional<ViewerStart> start = f.Start("1-10/00000000", nullptr);
    ASSERT_TRUE(start);
    ViewerWindow window(*start, ViewerSettings{}, f.ini, SceneTextures{});
    CRaumblickView& view = *window.View();
    // The smallest angle is 5 degrees, so 30 degrees is a factor of 6. That lies 9.69 slider steps
    // from the end, rounded to 10, and 15 - 10 gives position 5.
    EXPECT_FLOAT_EQ(view.Camera().viewAngle, 30); // the export's current camera
    EXPECT_EQ(window.ZoomSlider()->value(), 5);   // 15 - round(ln 6 / ln 16^(1/15))
    window.ZoomSlider()->setValue(15);
    EXPECT_FLOAT_EQ(view.Camera().viewAngle, 5);
    // At the smallest angle there is nothing left to zoom into, so the command is disabled.
    EXPECT_FALSE(view.Command(view_command::kZoomIn)->isEnabled());
    view.Step(view_command::kZoomOut, Qt::ControlModifier); // x 3: 15 degrees
    EXPECT_FLOAT_EQ(view.Camera().viewAngle, 15);
    // 15 degrees is a factor of 3, or 5.94 steps, rounded to 6, which gives position 9.
    EXPECT_EQ(window.ZoomSlider()->value(), 9);
    // Position 9 itself stands for about 15.16 degrees. If moving the slider to show the angle
    // also set the view, the camera would drift off 15 by the rounding.
    EXPECT_FLOAT_EQ(view.Camera().viewAngle, 15); // showing it did not set it again
    // The bar's buttons are the view's commands.
    const QList<QAction*> bar = window.NavigationBar()->actions();
    EXPECT_TRUE(bar.contains(view.Command(view_command::kMoveLeft)));
    EXPECT_TRUE(bar.contains(view.Command(view_command::kHomePosition)));
    EXPECT_EQ(view.Command(view_command::kMoveRight)->text(), "Turn layout to the right");
    // The menu lists the commands that have a menu entry, with their keys.
    QList<QAction*> menu;
    // If no menu has this title the list stays empty, and the checks for contained commands below
    // fail.
    for (QAction* top : window.menuBar()->actions())
        if (top->text() == "&View")
            menu = top->menu()->actions();
    EXPECT_TRUE(menu.contains(view.Command(view_command::kMoveLeft)));
    EXPECT_TRUE(menu.contains(view.Command(view_command::kProfileMode)));
    // Turning to the right has a button on the bar but no entry in this menu.
    EXPECT_FALSE(menu.contains(view.Command(view_command::kMoveRight)));
    EXPECT_EQ(view.Command(view_command::kZoomIn)->shortcut(), QKeySequence(Qt::Key_Down));
}

TEST(ViewerFrame, TheLockKeyPanesShowTheKeyboardLights) {
    QtApp qt;
    FrameFixture f;
    const std::optional<ViewerStart> start = f.Start("1-10/00000000", nullptr);
    ASSERT_TRUE(start);
    ViewerWindow window(*start, ViewerSettings{}, f.ini, SceneTextures{});
    LockKeys lights{true, false};
    // The reader captures lights by reference, so later changes to the variable act like key
    // presses. Setting the reader already fills the panes, as the next two checks run without a
    // refresh.
    window.SetLockKeyReader([&] { return std::optional<LockKeys>(lights); });
    EXPECT_EQ(window.CapsLockPane()->text(), "CAP");
    EXPECT_EQ(window.NumLockPane()->text(), "");
    lights = {false, true};
    // A changed light shows only after the panes are refreshed.
    window.RefreshLockKeys();
    EXPECT_EQ(window.CapsLockPane()->text(), "");
    EXPECT_EQ(window.NumLockPane()->text(), "NUM");
}

TEST(ViewerFrame, KeepsTheBarLayoutOverARestartUnlessTheLayoutIsUnusable) {
    QtApp qt;
    FrameFixture f;
    const std::optional<ViewerStart> start = f.Start("1-10/00000000", nullptr);
    ASSERT_TRUE(start);
    const struct {
        const char* name;
        Qt::ToolBarArea moveTo;
        Qt::ToolBarArea afterRestart;
        bool symbolHiddenAfterRestart;
    } cases[] = {
        {"bottom", Qt::BottomToolBarArea, Qt::BottomToolBarArea, true},
        {"left, where it may not dock", Qt::LeftToolBarArea, Qt::TopToolBarArea, false},
    };
    // Each case moves a bar and hides the other in one window, closes it, and opens a second
    // window on the same ini file. The layout is kept or dropped as a whole: with the navigation
    // bar on the left, the symbol bar's hidden state is lost too, and both bars return to their
    // default.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would start from the layout saved by the first.
        std::filesystem::remove(f.ini);
        {
            ViewerWindow first(*start, ViewerSettings{}, f.ini, SceneTextures{});
            first.show();
            first.addToolBar(c.moveTo, first.NavigationBar());
            first.SymbolBar()->hide();
            first.close();
        }
        const std::string text = platform::ReadFile(f.ini).value_or("");
        // The line break in front makes sure that the key starts a line of its own after other
        // text, and is not merely part of another word.
        EXPECT_NE(text.find(std::string("\r\n") + kBarStateKey + "="), std::string::npos) << text;
        ViewerWindow again(*start, ViewerSettings{}, f.ini, SceneTextures{});
        again.show();
        EXPECT_EQ(again.toolBarArea(again.NavigationBar()), c.afterRestart);
        EXPECT_EQ(again.SymbolBar()->isHidden(), c.symbolHiddenAfterRestart);
        again.close();
    }
    // A state that is no layout at all is ignored too.
    std::ofstream(f.ini, std::ios::binary) << "[Settings]\r\nBarState=bm9uc2Vuc2U=\r\n";
    // The temporary stream above is closed at the end of its statement, so the whole text is on
    // disk before this window reads it.
    ViewerWindow garbage(*start, ViewerSettings{}, f.ini, SceneTextures{});
    garbage.show();
    EXPECT_EQ(garbage.toolBarArea(garbage.NavigationBar()), Qt::TopToolBarArea);
    EXPECT_TRUE(garbage.SymbolBar()->isVisible());
}

TEST(ViewerFrame, EmbeddedHoldsOnlyTheViewAndIgnoresAltF4) {
    QtApp qt;
    FrameFixture f;
    const struct {
        const char* switches;
        bool embedded;
    } cases[] = {{"1-19/0000002A", true}, {"1-18/0000002A", true}, {"1-10/0000002A", false}};
    // Checks of the form "(x == nullptr) equals embedded" test both directions: the part must be
    // missing when embedded and present in a window of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switches);
        // The last check looks for the saved bar state, so a file left by an earlier case must not
        // be there.
        std::filesystem::remove(f.ini);
        f.Write(!c.embedded);
        const std::optional<ViewerStart> start = f.Start(c.switches, nullptr);
        ASSERT_TRUE(start);
        ViewerWindow window(*start, ViewerSettings{}, f.ini, SceneTextures{});
        std::vector<uint32_t> activated;
        // The hex number after the slash in the switches is the host window, and 0000002A arrives
        // here as 0x2A.
        window.SetHostActivator([&](uint32_t host) { activated.push_back(host); });
        window.show();
        EXPECT_EQ(window.Embedded(), c.embedded);
        EXPECT_EQ(window.windowTitle() == kEmbeddedWindowText, c.embedded);
        EXPECT_EQ(window.SymbolBar() == nullptr, c.embedded);
        EXPECT_EQ(window.NavigationBar() == nullptr, c.embedded);
        // Searched as a child on purpose: QMainWindow::statusBar() creates a status bar when there
        // is none, so calling it would make this check fail.
        EXPECT_EQ(window.findChild<QStatusBar*>() == nullptr, c.embedded);
        EXPECT_EQ(window.findChild<QSplitter*>() == nullptr, c.embedded);
        EXPECT_EQ(window.CloseAction()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
        // Alt+F4 is assigned in both forms, but the command closes only a window of its own. The
        // embedded view stays visible until its host closes it.
        window.CloseAction()->trigger();
        EXPECT_EQ(window.isVisible(), c.embedded);
        // For a window of its own this is a second close, and the single entry expected in
        // activated shows that the planner's window is not brought to the front again.
        window.close(); // the host's own close
        EXPECT_FALSE(window.isVisible());
        // A window of its own hands the front back to the planner's window once.
        EXPECT_EQ(activated, c.embedded ? std::vector<uint32_t>{} : std::vector<uint32_t>{0x2A});
        const std::string text = platform::ReadFile(f.ini).value_or("");
        EXPECT_EQ(text.find(kBarStateKey) == std::string::npos, c.embedded) << text;
    }
}

// Covers the percent text and the bar for ordinary, empty and reversed ranges, then the owner's
// lock and the cancel flag.
TEST(ProgressDialog, ShowsThePercentWithinTheRangeAndStaysOnCancel) {
    QtApp qt;
    ProgressDialog dialog;
    // Before a range or position is set the text has a space before the sign. The computed texts
    // below have none.
    EXPECT_EQ(dialog.PercentText(), "0 %");
    const struct {
        int lower, upper, pos;
        const char* percent;
        int bar; // the bar's value; an empty range shows an empty bar
    } cases[] = {
        {0, 200, 0, "0%", 0},
        {0, 200, 100, "50%", 100},
        {0, 200, 200, "100%", 200},
        {0, 200, 300, "100%", 200},
        {0, 200, -5, "0%", 0},
        {5, 5, 5, "0%", 0},
        {10, 0, 5, "0%", 0},
        {INT32_MAX, INT32_MAX, INT32_MAX, "0%", 0},
        {0, INT32_MAX, INT32_MAX, "100%", INT32_MAX},
    };
    for (const auto& c : cases) {
        // The range goes in before the position, because the position is limited to it: 300 in 0
        // to 200 counts as 200, and -5 as 0. A range whose upper end is not above the lower one
        // gives 0%.
        dialog.SetRange(c.lower, c.upper);
        dialog.SetPos(c.pos);
        EXPECT_EQ(dialog.PercentText(), c.percent) << c.lower << ".." << c.upper << " at " << c.pos;
        // The rows with INT32_MAX guard the arithmetic: the position times 100 does not fit in 32
        // bits, and an empty range at that value cannot be widened upwards to keep the bar from
        // looking busy.
        EXPECT_EQ(dialog.Bar()->value(), c.bar) << c.lower << ".." << c.upper << " at " << c.pos;
        EXPECT_NE(dialog.Bar()->maximum(), dialog.Bar()->minimum()); // never the busy bar
    }
    dialog.SetRange(0, 4);
    dialog.SetPos(1);
    // One step moves the position by 1, here from 1 to 2 of 4.
    dialog.StepIt();
    EXPECT_EQ(dialog.Pos(), 2);
    EXPECT_EQ(dialog.PercentText(), "50%");

    QWidget owner;
    owner.show();
    ASSERT_TRUE(dialog.Create(&owner));
    // The owner is disabled while the dialog is up. Destroy has to enable it again, or the window
    // would stay locked after the read.
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_FALSE(dialog.CheckCancel());
    // Cancel only sets a flag that the running read asks for through CheckCancel. Esc sets the
    // same flag, and neither closes the dialog, which goes only with Destroy.
    dialog.CancelButton()->click();
    EXPECT_TRUE(dialog.CheckCancel());
    EXPECT_FALSE(dialog.CheckCancel()); // asked once, the flag is cleared
    dialog.reject();                    // Esc
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.CheckCancel());
    dialog.accept(); // Enter
    EXPECT_TRUE(dialog.isVisible());
    dialog.Destroy();
    EXPECT_TRUE(owner.isEnabled());
}

TEST(ProgressDialog, CancelStopsTheReadWithoutAMessage) {
    QtApp qt;
    FrameFixture f;
    ProgressDialog dialog;
    dialog.Create(nullptr);
    // Cancel is pressed before the read starts. The flag has to survive until the read first asks
    // for it, and the read then gives up.
    dialog.CancelButton()->click();
    platform::MessageRecorder messages;
    std::string error;
    EXPECT_FALSE(PrepareViewer({f.exportPath, "1-10/00000000"}, nullptr, error, &dialog));
    // The cancelled read reports through the error string alone and shows no message box.
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_NE(error.find("was not opened"), std::string::npos);
}

TEST(PictureDialog, FitsALowerCaseJpegToTheHeight) {
    QtApp qt;
    platform::TestFolder folder;
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString jpg = QString::fromStdString((folder.Path() / "cab.jpg").string());
    const QString upper = QString::fromStdString((folder.Path() / "cab.JPG").string());
    // Both files get valid JPEG data because the format is given explicitly, so the upper case
    // ending alone decides that the second is not loaded.
    ASSERT_TRUE(picture.save(jpg, "JPEG"));
    ASSERT_TRUE(picture.save(upper, "JPEG"));
    const struct {
        QString path;
        int width, height;
        bool loaded;
        QRect destination, source;
    } cases[] = {
        {jpg, 400, 100, true, {100, 0, 200, 100}, {0, 0, 200, 100}},
        {jpg, 100, 100, true, {-50, 0, 200, 100}, {50, 0, 100, 100}}, // wider than the dialog
        {upper, 400, 100, false, {0, 0, 400, 100}, {}},
        {jpg + ".missing.jpg", 400, 100, false, {0, 0, 400, 100}, {}},
    };
    // The 200 by 100 picture fits a height of 100 unscaled and is centred across the width: (400 -
    // 200) / 2 = 100, and (100 - 200) / 2 = -50. In the narrow dialog the visible part of the
    // source therefore starts at 50 and is 100 wide. Without a picture the destination is the
    // whole dialog and the source is empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        PictureDialog dialog;
        dialog.resize(c.width, c.height);
        EXPECT_EQ(dialog.LoadPicture(c.path), c.loaded);
        EXPECT_EQ(dialog.Destination(), c.destination);
        EXPECT_EQ(dialog.SourceRect(), c.source);
    }
}

} // namespace
} // namespace raumblick
