/*
 * Tests the ride and its cab panel with key presses, mouse events and waits, on a small plan of
 * two track segments and a road. The Simulation tests drive a whole ViewerWindow through
 * RideWindow; the CabPanel tests build a panel over a bare widget and read the shared state
 * directly. Ends and moving frames come from timers, so a test that expects them must let the
 * event loop run first.
 */
#include "platform/base/test_folder.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/viewer/cab_panel.h"
#include "raumblick/viewer/qt_test_app.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/simulation.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

// Length and angle follow from the end points, the kind from the width: above 1 gives 2 (road),
// else 1 (track). Straight(0, 500, 2000, 500, 2, 60) has length 2000, angle 0 and kind 2.
Segment3D Straight(float x1, float y1, float x2, float y2, uint16_t element, uint16_t width) {
    Segment3D s;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
    s.length = std::hypot(x2 - x1, y2 - y1);
    s.angle = std::atan2(y2 - y1, x2 - x1);
    s.element = element;
    s.kind = width > 1 ? 2 : 1;
    s.width = width;
    return s;
}

// A track along x from 0 to 2000 and a road beside it; start points on the track (0), on the
// road (1) and on open ground (2).
std::shared_ptr<CRaumblickDoc> RideDoc(int startPoints) {
    auto doc = std::make_shared<CRaumblickDoc>();
    doc->m_planWidth = 2000, doc->m_planDepth = 1000;
    doc->m_farWidth = 2050, doc->m_farDepth = 1050;
    doc->m_segments = {Straight(0, 0, 1000, 0, 1, 1), Straight(1000, 0, 2000, 0, 1, 1),
                       Straight(0, 500, 2000, 500, 2, 60)};
    // The last value is the segment index: 0 the first track piece, 2 the road, -1 none yet, which
    // makes StartSimulation search. At (100, 900), 400 away from the road's line, that search
    // finds nothing and the flight row is used.
    const SimStartPoint points[] = {
        {100, 0, 0, FLT_MAX, 0}, {100, 500, 0, FLT_MAX, 2}, {100, 900, 0, FLT_MAX, -1}};
    // The points are added in this order, so a flight needs all three; startPoints must lie in 0
    // to 3.
    for (int i = 0; i < startPoints; ++i)
        doc->AddStartPoint(points[i]);
    doc->m_startPointsShown = true;
    return doc;
}

// Members are built top down and destroyed bottom up, so the application and the folder with the
// settings file outlive the window. The document is shared, so tests can read it whatever becomes
// of the window.
struct RideWindow {
    test::QtApp qt;
    platform::TestFolder folder;
    ViewerStart start;
    std::unique_ptr<ViewerWindow> window;
    explicit RideWindow(int startPoints) {
        start.doc = RideDoc(startPoints);
        start.planName = "Ride";
        window = std::make_unique<ViewerWindow>(start, ViewerSettings{}, folder.Path() / "raumblick.ini",
                                                SceneTextures{});
        window->show();
        window->View()->HomePosition();
    }
    void Key(Qt::Key key, int times = 1) {
        QWidget* target =
            window->Ride()->Panel() ? static_cast<QWidget*>(window->Ride()->Panel()) : window.get();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(target, key);
    }
};

TEST(Simulation, StartCommandNeedsAStartPoint) {
    for (int points : {0, 1}) {
        RideWindow w(points);
        QAction* start = w.window->StartSimulationAction();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->text(), "Start sim&ulation");
        EXPECT_EQ(start->shortcut(), QKeySequence(Qt::Key_F5));
        EXPECT_EQ(start->isEnabled(), points > 0);
        // Called directly, past the disabled action: with no start points index 0 is already out
        // of range, and no ride begins.
        w.window->StartSimulation(0);
        EXPECT_EQ(w.window->Ride()->Running(), points > 0);
    }
}

TEST(Simulation, ARideSavesAndRestoresCameraBarsAndStartPoints) {
    RideWindow w(1);
    // A copy, not a reference, as the ride writes into the view's own camera.
    const ViewCamera before = w.window->View()->Camera();
    ASSERT_TRUE(w.window->SymbolBar()->isVisible());
    w.window->StartSimulationAction()->trigger();
    Simulation* ride = w.window->Ride();
    ASSERT_TRUE(ride->Running());
    EXPECT_EQ(ride->CabRow(), 0);
    EXPECT_FALSE(w.window->SymbolBar()->isVisible());
    EXPECT_FALSE(w.window->NavigationBar()->isVisible());
    EXPECT_FALSE(w.start.doc->m_startPointsShown);
    EXPECT_FLOAT_EQ(w.window->View()->Camera().viewAngle, 70);
    // The first frame stands at the start of the segment, 40 above it, looking along it.
    EXPECT_FLOAT_EQ(w.window->View()->Camera().eye.x, 0);
    EXPECT_FLOAT_EQ(w.window->View()->Camera().eye.y, 40);
    EXPECT_GT(w.window->View()->Camera().target.x, 0);

    // Up held: the throttle stops at 27, the top speed of the row.
    w.Key(Qt::Key_Up, 30);
    CFuehrerstandDlg* panel = ride->Panel();
    EXPECT_EQ(panel->Throttle()->value(), 27);
    EXPECT_EQ(ride->State().speedStep, 27);
    EXPECT_EQ(panel->SpeedText(), "250 km/h");
    EXPECT_EQ(ride->Mode(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.window->View()->Camera().eye.x > 30; }, 3000)); // moving

    w.Key(Qt::Key_Escape);
    // Escape only queues the end, so the event loop has to run before the panel is gone.
    QTest::qWait(20);
    EXPECT_FALSE(ride->Running());
    EXPECT_EQ(ride->Mode(), 0);
    const ViewCamera& after = w.window->View()->Camera();
    EXPECT_FLOAT_EQ(after.eye.x, before.eye.x);
    EXPECT_FLOAT_EQ(after.eye.z, before.eye.z);
    EXPECT_FLOAT_EQ(after.target.y, before.target.y);
    EXPECT_FLOAT_EQ(after.viewAngle, before.viewAngle);
    EXPECT_TRUE(w.window->SymbolBar()->isVisible());
    EXPECT_TRUE(w.window->NavigationBar()->isVisible());
    EXPECT_TRUE(w.start.doc->m_startPointsShown);
    EXPECT_TRUE(w.window->RidePane()->text().isEmpty());
}

TEST(Simulation, TheRateShowsEveryTenFrames) {
    RideWindow w(1);
    w.window->StartSimulation(0);
    w.Key(Qt::Key_Up); // starts moving; at step 1 a segment takes many frames
    // Ten frames at 25 per second take 400 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.window->RidePane()->text().isEmpty(); }, 3000));
    // Only the two ends of the text are checked, since the measured rate between them depends on
    // the machine. 25 is the wanted rate from the default settings.
    EXPECT_TRUE(w.window->RidePane()->text().startsWith("fps: "))
        << w.window->RidePane()->text().toStdString();
    EXPECT_TRUE(w.window->RidePane()->text().endsWith("(Soll=25)"));
}

TEST(Simulation, RowAndControlsByTheGroundUnderTheStartPoint) {
    RideWindow w(3);
    const struct {
        int point, row;
        bool changeEnds, turnouts, throttle;
    } cases[] = {{0, 0, true, true, true},
                 {1, kRoadCabRow, false, false, true},
                 {2, kFlightCabRow, false, false, false}};
    for (const auto& c : cases) {
        w.window->StartSimulation(c.point);
        Simulation* ride = w.window->Ride();
        ASSERT_TRUE(ride->Running()) << c.point;
        EXPECT_EQ(ride->CabRow(), c.row);
        CFuehrerstandDlg* panel = ride->Panel();
        EXPECT_EQ(panel->Button("changeEnds")->isVisibleTo(panel), c.changeEnds) << c.point;
        EXPECT_EQ(panel->Button("turnoutStraight")->isVisibleTo(panel), c.turnouts) << c.point;
        EXPECT_EQ(panel->Throttle()->isVisibleTo(panel), c.throttle) << c.point;
        w.Key(Qt::Key_Escape);
        // The ride must be over before the next case, since StartSimulation refuses while one
        // runs.
        QTest::qWait(10);
        EXPECT_FALSE(ride->Running());
    }
}

TEST(Simulation, CabKeysTurnoutsAndReversal) {
    RideWindow w(1);
    w.window->StartSimulation(0);
    // Each start assigns into this same member, so the reference stays valid as long as the
    // window.
    SimulationState& s = w.window->Ride()->State();
    CFuehrerstandDlg* panel = w.window->Ride()->Panel();
    EXPECT_EQ(s.turnoutChoice, 1);
    // From 1, three presses stop at 0 and five the other way stop at 2: the choice is held at its
    // ends and does not wrap.
    w.Key(Qt::Key_Left, 3);
    EXPECT_EQ(s.turnoutChoice, 0);
    EXPECT_TRUE(panel->Button("turnoutLeft")->isChecked());
    w.Key(Qt::Key_Right, 5);
    EXPECT_EQ(s.turnoutChoice, 2);
    w.Key(Qt::Key_Up, 5);
    w.Key(Qt::Key_Down, 2);
    EXPECT_EQ(s.speedStep, 3);
    w.Key(Qt::Key_Return);
    EXPECT_FALSE(s.lookForward);
    EXPECT_EQ(s.speedStep, 0);
    EXPECT_EQ(panel->Button("reverse")->text(), "<--");
    w.Key(Qt::Key_Up, 2);
    w.Key(Qt::Key_Space);
    EXPECT_EQ(panel->Throttle()->value(), 0);
    w.Key(Qt::Key_F5); // swallowed: no second ride
    EXPECT_EQ(w.window->Ride()->Panel(), panel);
}

// Each key is pressed more often than its range allows: 30 against 27 for speed, 45 against 40 for
// the turn, 20 against 13 for the climb. Left counts upward here, so the turn ends at plus 40.
TEST(Simulation, FlightKeysStayInTheirRanges) {
    RideWindow w(3);
    w.window->StartSimulation(2);
    SimulationState& s = w.window->Ride()->State();
    CFuehrerstandDlg* panel = w.window->Ride()->Panel();
    w.Key(Qt::Key_Up, 30);
    EXPECT_EQ(s.speedStep, 27);
    w.Key(Qt::Key_Left, 45);
    EXPECT_FLOAT_EQ(s.steering, 40);
    w.Key(Qt::Key_PageUp, 20);
    EXPECT_EQ(s.gradientStep, 13);
    EXPECT_TRUE(panel->Started());
    EXPECT_EQ(w.window->Ride()->Mode(), 3);
    w.Key(Qt::Key_Space); // the climb first
    EXPECT_EQ(s.gradientStep, 0);
    EXPECT_EQ(s.speedStep, 27);
    w.Key(Qt::Key_Space); // then speed and turn
    EXPECT_EQ(s.speedStep, 0);
    EXPECT_FLOAT_EQ(s.steering, 0);
}

TEST(Simulation, ClosingDuringARideEndsItFirst) {
    RideWindow w(1);
    // Read before the start, because the first still frame already moves the camera to the track.
    const float eyeX = w.window->View()->Camera().eye.x;
    w.window->StartSimulation(0);
    w.Key(Qt::Key_Up, 10);
    QTest::qWait(60);
    // Closing writes the camera into the document, so the ride has to end first or the cab's
    // position would be kept.
    EXPECT_TRUE(w.window->close());
    EXPECT_FALSE(w.window->Ride()->Running());
    EXPECT_FLOAT_EQ(w.start.doc->m_currentCamera.eyeX, eyeX); // the camera from before the ride
    w.window.reset();
}

// The picture is scaled to the view's height of 600, so by half to 800 x 600, and centred. A view
// 1200 wide leaves (1200 - 800) / 2 = 200 at each side; one 400 wide gives (400 - 800) / 2 = -200,
// so the picture spans -200 to 600 and the region must be clipped to the view.
TEST(CabPanel, TheWindowsAreCutOutWhereverThePictureSits) {
    test::QtApp qt;
    SimulationState state;
    // Row 0's left window holds picture point (450, 380) of 1600 x 1200; the desk (800, 1100).
    const struct { int width, height, x; } cases[] = {{800, 600, 0}, {1200, 600, 200}, {400, 600, -200}};
    for (const auto& c : cases) {
        QWidget view;
        view.resize(c.width, c.height);
        CFuehrerstandDlg panel(state, kCabTypes[0], 1, false, BRAMBEL_DATA_DIR "/cab", {}, &view);
        ASSERT_TRUE(panel.HasPicture());
        EXPECT_EQ(panel.Destination().x(), c.x);
        const QRegion region = panel.CabRegion();
        // At width 400 the window point lands at x = 225 - 200 = 25 and the desk point at 400 -
        // 200 = 200, both still inside the view.
        EXPECT_FALSE(region.contains(QPoint(450 / 2 + c.x, 380 / 2))) << c.width;
        EXPECT_TRUE(region.contains(QPoint(800 / 2 + c.x, 1100 / 2))) << c.width;
        EXPECT_TRUE(QRect(0, 0, c.width, c.height).contains(region.boundingRect())) << c.width;
        EXPECT_EQ(panel.LowestWindowPoint(), 700 / 2);
    }
}

TEST(CabPanel, WithoutAPictureTheTopOpensToTheScene) {
    test::QtApp qt;
    SimulationState state;
    QWidget view;
    view.resize(800, 600);
    CFuehrerstandDlg panel(state, kCabTypes[7], 1, false, "/nonexistent", {}, &view);
    EXPECT_FALSE(panel.HasPicture());
    const QRegion region = panel.CabRegion();
    EXPECT_FALSE(region.contains(QPoint(400, 300)));
    EXPECT_FALSE(region.contains(QPoint(790, 10)));
    EXPECT_TRUE(region.contains(QPoint(400, 590)));
    // No horn on this row: the button is off and F3 plays nothing.
    EXPECT_FALSE(panel.Button("horn")->isEnabled());
    EXPECT_FALSE(panel.Button("sound2")->isEnabled());
    // The folder is just as absent here, so the horn button depends on the row and not on finding
    // a sound file.
    CFuehrerstandDlg cab(state, kCabTypes[0], 1, false, "/nonexistent", {}, &view);
    EXPECT_TRUE(cab.Button("horn")->isEnabled());
}

TEST(CabPanel, TheClimbWarningSoundsOnlyWhileClimbingAndWithBeep) {
    test::QtApp qt;
    for (bool beep : {true, false}) {
        SimulationState state;
        QWidget view;
        view.resize(800, 600);
        CFuehrerstandDlg panel(state, kCabTypes[kFlightCabRow], 1, beep, BRAMBEL_DATA_DIR "/cab", {}, &view);
        panel.ChangeGradient(1);
        EXPECT_EQ(panel.BeepSounding(), beep);
        // Two steps down after one up leave the climb below where it began, and the warning goes
        // on: sinking counts as well.
        panel.ChangeGradient(-2);
        EXPECT_EQ(panel.BeepSounding(), beep);
        // The flight touching the ground clears the step and redraws.
        state.gradientStep = 0;
        panel.DrawFahrpult();
        EXPECT_FALSE(panel.BeepSounding());
    }
}

// Dragging from 300 to 400 steers by 100, one per pixel. ReturnWheel takes its amount off only
// once the button is up: 100 - 30 = 70, then 70 - 100 stops at 0 and does not swing to -30.
TEST(CabPanel, TheWheelSpringsBackUnlessHeld) {
    test::QtApp qt;
    SimulationState state;
    QWidget view;
    view.resize(800, 600);
    CFuehrerstandDlg panel(state, kCabTypes[kRoadCabRow], 1, false, BRAMBEL_DATA_DIR "/cab", {}, &view);
    view.show();
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(300, 500));
    QTest::mouseMove(&panel, QPoint(400, 500));
    EXPECT_FLOAT_EQ(state.steering, 100);
    panel.ReturnWheel(30);
    EXPECT_FLOAT_EQ(state.steering, 100); // held
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(400, 500));
    panel.ReturnWheel(30);
    EXPECT_FLOAT_EQ(state.steering, 70);
    panel.ReturnWheel(100);
    EXPECT_FLOAT_EQ(state.steering, 0); // never past the middle
}

} // namespace
} // namespace raumblick
