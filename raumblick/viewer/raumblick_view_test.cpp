#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/view_camera.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

namespace raumblick {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "raumblick_view_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A plan of 2000 x 1000 whose export holds a camera 1000 south of the middle, 600 up.
std::shared_ptr<CRaumblickDoc> Doc() {
    auto doc = std::make_shared<CRaumblickDoc>();
    doc->m_planWidth = 2000, doc->m_planDepth = 1000;
    doc->m_farWidth = 2050, doc->m_farDepth = 1050;
    doc->m_homeTargetHeight = 30;
    CameraPos& c = doc->m_currentCamera;
    c.eyeX = 1000, c.eyeY = 600, c.eyeZ = 500;
    c.targetX = 1000, c.targetY = 0, c.targetZ = -500;
    c.viewAngle = 45;
    c.used = 1;
    doc->m_lighting[0] = 0.7f, doc->m_lighting[1] = 0.3f, doc->m_lighting[2] = 15;
    doc->m_lighting[3] = 30, doc->m_lighting[4] = 30;
    return doc;
}

struct Snapshot {
    float ex, ey, ez, tx, ty, tz, angle;
};
Snapshot Of(const ViewCamera& c) {
    return {c.eye.x, c.eye.y, c.eye.z, c.target.x, c.target.y, c.target.z, c.viewAngle};
}

constexpr double kDegree = std::numbers::pi / 180;

// Each key in the window moves the camera as its command says; Shift doubles the step and Ctrl
// makes it four times. The start: eye (1000, 600, 500), target (1000, 0, -500), so the horizontal
// view runs along -z, r = 1000, and a sideways step of 5 is 1000 / 40 x 5 = 125.
TEST(RaumblickView, TheKeysMoveTheCameraAsTheirCommandsSay) {
    App();
    const double turn = 30 * kDegree, h = -std::numbers::pi / 2;
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Snapshot after;
    } cases[] = {
        // End: "Move layout to the left"; Home: the other way (its label says "turn").
        {"End", Qt::Key_End, Qt::NoModifier, {1125, 600, 500, 1125, 0, -500, 45}},
        {"Shift+End", Qt::Key_End, Qt::ShiftModifier, {1250, 600, 500, 1250, 0, -500, 45}},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, {500, 600, 500, 500, 0, -500, 45}},
        // PgDn lifts the eye by r / 60 x 5, PgUp lowers it.
        {"PgDn", Qt::Key_PageDown, Qt::NoModifier, {1000, 600 + 1000.0f / 12, 500, 1000, 0, -500, 45}},
        {"Ctrl+Shift+PgUp",
         Qt::Key_PageUp,
         Qt::ControlModifier | Qt::ShiftModifier,
         {1000, 600 - 8000.0f / 12, 500, 1000, 0, -500, 45}},
        // Down zooms in (angle / 1.5), Up zooms out (x 1.5, at most 80).
        {"Down", Qt::Key_Down, Qt::NoModifier, {1000, 600, 500, 1000, 0, -500, 30}},
        {"Up", Qt::Key_Up, Qt::NoModifier, {1000, 600, 500, 1000, 0, -500, 67.5f}},
        {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, {1000, 600, 500, 1000, 0, -500, 80}},
        // Left and Right: the eye circles the target by 30 degrees.
        {"Left",
         Qt::Key_Left,
         Qt::NoModifier,
         {static_cast<float>(1000 - std::cos(h - turn) * 1000), 600,
          static_cast<float>(-500 + std::sin(turn - h) * 1000), 1000, 0, -500, 45}},
        {"Right",
         Qt::Key_Right,
         Qt::NoModifier,
         {static_cast<float>(1000 - std::cos(h + turn) * 1000), 600,
          static_cast<float>(-500 - std::sin(h + turn) * 1000), 1000, 0, -500, 45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMainWindow window;
        auto* view = new CRaumblickView(Doc(), ViewerSettings{}, false);
        window.setCentralWidget(view);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        view->setFocus();
        QTest::keyClick(view, c.key, c.modifiers);
        const Snapshot s = Of(view->Camera());
        EXPECT_NEAR(s.ex, c.after.ex, 0.01);
        EXPECT_NEAR(s.ey, c.after.ey, 0.01);
        EXPECT_NEAR(s.ez, c.after.ez, 0.01);
        EXPECT_NEAR(s.tx, c.after.tx, 0.01);
        EXPECT_NEAR(s.ty, c.after.ty, 0.01);
        EXPECT_NEAR(s.tz, c.after.tz, 0.01);
        EXPECT_NEAR(s.angle, c.after.angle, 0.001);
    }
}

// The camera reaches the scene in hundredths, and every stored move is the document's current
// camera too.
TEST(RaumblickView, TheBuildProgressReadsInTensOfPerCent) {
    const struct {
        int tens;
        const char* text;
    } cases[] = {{1, " 10 %"}, {5, " 50 %"}, {9, " 90 %"}, {10, "100 %"}, {12, "100 %"}};
    for (const auto& c : cases)
        EXPECT_EQ(BuildProgressText(c.tens).toStdString(), c.text) << c.tens;
}

TEST(RaumblickView, TheFirstUpdateAppliesTheStoredCameraAndTheLight) {
    App();
    const std::shared_ptr<CRaumblickDoc> doc = Doc();
    CRaumblickView view(doc, ViewerSettings{}, false);
    const platform::scene::Scene::Camera& camera = view.Scene().GetCamera();
    EXPECT_FLOAT_EQ(camera.eye.y, 6);
    EXPECT_FLOAT_EQ(camera.direction.z, -10);
    EXPECT_FLOAT_EQ(camera.nearPlane, 0.1f);
    // far = plan extents' diagonal / 100 + the eye-target distance / 100 + 20
    EXPECT_NEAR(camera.farPlane, std::hypot(2050.0, 1050.0) / 100 + std::hypot(600.0, 1000.0) / 100 + 20,
                1e-3);
    EXPECT_TRUE(doc->m_currentCameraValid);
    EXPECT_FLOAT_EQ(view.Scene().GetLight().ambient, 0.7f);
    EXPECT_LT(view.Scene().GetLight().direction.y, 0); // from above

    view.Step(view_command::kCameraFarther, Qt::NoModifier);
    EXPECT_FLOAT_EQ(doc->m_currentCamera.eyeZ, 625);
    EXPECT_FLOAT_EQ(view.Scene().GetCamera().eye.z, 6.25f);

    // Profile mode puts the near plane at the target.
    view.Command(view_command::kProfileMode)->trigger();
    EXPECT_TRUE(view.Command(view_command::kProfileMode)->isChecked());
    EXPECT_NEAR(view.Scene().GetCamera().nearPlane, std::hypot(600.0, 1125.0) / 100, 1e-4);
}

TEST(RaumblickView, WithoutAStoredCameraTheHomePositionLooksAtThePlansMiddle) {
    App();
    const std::shared_ptr<CRaumblickDoc> doc = Doc();
    doc->m_currentCamera = CameraPos{};
    ViewerSettings settings;
    settings.Blickwinkel = 45;
    CRaumblickView view(doc, settings, false);
    const ViewCamera& c = view.Camera();
    EXPECT_FLOAT_EQ(c.target.x, 1000);
    EXPECT_FLOAT_EQ(c.target.y, 30);
    EXPECT_FLOAT_EQ(c.target.z, -500);
    EXPECT_FLOAT_EQ(c.eye.x, 0);
    EXPECT_NEAR(c.eye.y, 1.414 * 1000 + 30, 1e-2); // tan 45 = 1
    EXPECT_FLOAT_EQ(c.eye.z, 500);
    EXPECT_FLOAT_EQ(c.viewAngle, 45);

    // Embedded: the compact camera and a far plane of the plan's size.
    doc->m_currentCamera = CameraPos{}; // the first view stored its camera
    CRaumblickView embedded(doc, settings, true);
    const ViewCamera& e = embedded.Camera();
    EXPECT_FLOAT_EQ(e.target.y, 40);
    EXPECT_FLOAT_EQ(e.eye.x, -2000);
    EXPECT_FLOAT_EQ(e.eye.z, 2500 - 500);
    EXPECT_NEAR(e.viewAngle, 2 * std::atan(std::hypot(1000.0, 750.0) / 4.5 / 1000) / kDegree, 1e-3);
    EXPECT_NEAR(embedded.Scene().GetCamera().farPlane, std::hypot(2050.0, 1050.0) / 100 + 200, 1e-3);
}

// One wheel notch at zoom step 5 multiplies the angle by 1.5 ^ -0.1; zoom in stops at 5 and greys.
TEST(RaumblickView, TheWheelAndTheZoomCommandsKeepTheAngleWithinItsRange) {
    App();
    CRaumblickView view(Doc(), ViewerSettings{}, false);
    QWheelEvent notch(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &notch);
    EXPECT_NEAR(view.Camera().viewAngle, 45 * std::pow(1.5, -0.1), 1e-4);

    QAction* in = view.Command(view_command::kZoomIn);
    QAction* out = view.Command(view_command::kZoomOut);
    for (int i = 0; i < 10; ++i)
        view.Step(view_command::kZoomIn, Qt::NoModifier);
    EXPECT_FLOAT_EQ(view.Camera().viewAngle, 5);
    EXPECT_FALSE(in->isEnabled());
    EXPECT_TRUE(out->isEnabled());
    in->trigger(); // greyed: nothing
    EXPECT_FLOAT_EQ(view.Camera().viewAngle, 5);
    for (int i = 0; i < 10; ++i)
        view.Step(view_command::kZoomOut, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(view.Camera().viewAngle, 80);
    EXPECT_FALSE(out->isEnabled());
    EXPECT_TRUE(in->isEnabled());

    // Thirty notches at once with the middle button held: 36,000 would turn around in 16 bits.
    ViewCamera wide;
    wide.viewAngle = 80;
    wide.Wheel(3600, true, CameraSteps{});
    EXPECT_FLOAT_EQ(wide.viewAngle, 5);
}

TEST(RaumblickView, TheSliderShowsTheAngleAndSetsIt) {
    const struct {
        float angle;
        int position;
    } cases[] = {{5, 15}, {80, 0}, {45, 3}, {10, 11}, {20, 7}};
    for (const auto& c : cases) {
        ViewCamera camera;
        camera.viewAngle = c.angle;
        EXPECT_EQ(camera.ZoomSliderPosition(), c.position) << c.angle;
        camera.SetViewAngleFromSlider(std::pow(std::pow(16.0, 1.0 / 15), 15 - c.position));
        EXPECT_EQ(camera.ZoomSliderPosition(), c.position) << c.angle;
    }
    ViewCamera camera;
    camera.SetViewAngleFromSlider(100);
    EXPECT_FLOAT_EQ(camera.viewAngle, 80);
}

TEST(RaumblickView, TheMouseOrbitsPansRaisesAndZooms) {
    App();
    CRaumblickView view(Doc(), ViewerSettings{}, false);
    view.resize(400, 300);
    // A left drag of 10 pixels right and 20 down: the eye circles by 0.1 radians and rises.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QMouseEvent drag(QEvent::MouseMove, QPointF(110, 120), QPointF(110, 120), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &drag);
    const double h = -std::numbers::pi / 2;
    EXPECT_NEAR(view.Camera().eye.x, 1000 - std::cos(h + 0.1) * 1000, 0.01);
    EXPECT_NEAR(view.Camera().eye.z, -500 - std::sin(h + 0.1) * 1000, 0.01);
    EXPECT_NEAR(view.Camera().eye.y, 600 + 1000 * 0.5 * 20 * 0.01, 0.01);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(110, 120));

    // Shift pans: target and eye move together.
    ViewCamera pan;
    pan.eye = {0, 100, 400}, pan.target = {0, 0, 0};
    pan.Drag(DragKind::Pan, 4, 2); // u = (0, -1): sideways by 4, forward by 2
    EXPECT_FLOAT_EQ(pan.eye.x, -4);
    EXPECT_FLOAT_EQ(pan.target.x, -4);
    EXPECT_FLOAT_EQ(pan.eye.z, 398);
    EXPECT_FLOAT_EQ(pan.target.z, -2);
    ViewCamera raise = pan;
    raise.Drag(DragKind::Raise, 0, 10);
    EXPECT_FLOAT_EQ(raise.target.y, 10); // 10 x |u|, u = (0, -1) again
    EXPECT_FLOAT_EQ(raise.eye.y, 100);

    // A right drag after a move without a button does nothing: the drag anchor is gone.
    QMouseEvent hover(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &hover);
    const float before = view.Camera().viewAngle;
    QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    QMouseEvent up(QEvent::MouseMove, QPointF(50, 40), QPointF(50, 40), Qt::NoButton, Qt::RightButton,
                   Qt::NoModifier);
    QApplication::sendEvent(&view, &up);
    EXPECT_FLOAT_EQ(view.Camera().viewAngle, before);
    QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, QPoint(50, 40));
    // Pressed with the anchor in place (a left press first), upward by 10 narrows by 10 %.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, QPoint(50, 40));
    QMouseEvent zoom(QEvent::MouseMove, QPointF(50, 30), QPointF(50, 30), Qt::NoButton, Qt::RightButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &zoom);
    EXPECT_FLOAT_EQ(view.Camera().viewAngle, before * 1.1f);
}

TEST(RaumblickView, NegativeTurnStepsAreThousandthsOfADegreeWithoutMultipliers) {
    const struct {
        int step, multiplier;
        double degrees;
    } cases[] = {{-500, 1, 0.5}, {-500, 8, 0.5}, {30, 1, 30}, {30, 2, 60}, {30, 4, 120}};
    for (const auto& c : cases) {
        ViewCamera camera;
        camera.eye = {0, 0, 0}, camera.target = {100, 0, 0};
        camera.TurnCamera(true, c.step, c.multiplier);
        EXPECT_NEAR(std::atan2(camera.target.z, camera.target.x), c.degrees * kDegree, 1e-5) << c.step;
        EXPECT_NEAR(std::hypot(camera.target.x, camera.target.z), 100, 1e-3);
    }
    EXPECT_EQ(StepMultiplier(false, false), 1);
    EXPECT_EQ(StepMultiplier(true, false), 2);
    EXPECT_EQ(StepMultiplier(false, true), 4);
    EXPECT_EQ(StepMultiplier(true, true), 8);
}

// A stored angle of 0 or 180 (a damaged file) is brought into 5..80.
TEST(RaumblickView, StoredAnglesOutsideTheRangeAreClamped) {
    for (const auto& [stored, used] :
         {std::pair{180.0f, 80.0f}, {0.0f, 5.0f}, {-3.0f, 5.0f}, {33.0f, 33.0f}}) {
        CameraPos c;
        c.eyeX = 0, c.eyeY = 10, c.eyeZ = 100;
        c.viewAngle = stored;
        ViewCamera camera;
        camera.Load(c);
        EXPECT_FLOAT_EQ(camera.viewAngle, used) << stored;
    }
    App();
    const std::shared_ptr<CRaumblickDoc> doc = Doc();
    doc->m_currentCamera.viewAngle = 180;
    CRaumblickView view(doc, ViewerSettings{}, false);
    EXPECT_FLOAT_EQ(view.Scene().GetCamera().viewAngle, 80);
}

// With the eye straight above the target the view direction has no heading of its own: the one
// it had stays, for the picture's orientation and for the next orbit.
TEST(RaumblickView, TheEyeStraightAboveTheTargetKeepsItsHeading) {
    const std::shared_ptr<CRaumblickDoc> doc = Doc();
    ViewCamera camera;
    camera.eye = {0, 500, 0}, camera.target = {0, 0, -400}; // looking along -z
    CameraSteps steps;
    steps.side = 10;
    camera.Step(ViewStep::CameraCloser, steps, 4); // 40 / 40: onto the point above the target
    ASSERT_FLOAT_EQ(camera.eye.z, -400);
    platform::scene::Scene scene;
    camera.Apply(scene, *doc, false, false);
    const platform::scene::Vec3 up = scene.GetCamera().up;
    EXPECT_NEAR(up.x, 0, 1e-5);
    EXPECT_NEAR(up.y, 0, 1e-5);  // not along the view
    EXPECT_NEAR(up.z, -1, 1e-5); // the picture's top still points where the view went
    // An orbit from there turns the heading, and the picture with it.
    camera.Drag(DragKind::Orbit, 157, 0); // about pi / 2
    camera.Apply(scene, *doc, false, false);
    EXPECT_NEAR(scene.GetCamera().up.x, std::cos(-std::numbers::pi / 2 + 1.57), 1e-5);
    EXPECT_NEAR(scene.GetCamera().up.z, std::sin(-std::numbers::pi / 2 + 1.57), 1e-5);
}

TEST(RaumblickView, SnapshotsComeFromStepsAndTheEndOfADragNotFromEachMove) {
    App();
    CRaumblickView view(Doc(), ViewerSettings{}, false);
    int snapshots = 0;
    view.SetSnapshotHook([&] { ++snapshots; });
    EXPECT_EQ(snapshots, 1); // the first update's
    view.Step(view_command::kTurnLayoutLeft, Qt::NoModifier);
    EXPECT_EQ(snapshots, 2);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    for (int x = 11; x < 15; ++x) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 10), QPointF(x, 10), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
    }
    EXPECT_EQ(snapshots, 2);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(14, 10));
    EXPECT_EQ(snapshots, 3);

    // New steps from the options: a sideways step of 10 moves 1000 / 40 x 10 = 250.
    CRaumblickView fresh(Doc(), ViewerSettings{}, false);
    ViewerSettings wider;
    wider.SWLinks = 10;
    wider.ColHintergrund = 0x000000FF;
    fresh.UseSettings(wider);
    fresh.Step(view_command::kMoveLeft, Qt::NoModifier);
    EXPECT_FLOAT_EQ(fresh.Camera().eye.x, 1250);
    EXPECT_EQ(fresh.Scene().GetBackground(), (std::array<float, 3>{1, 0, 0}));
}

TEST(RaumblickView, EscapeClosesOnlyWhereTheExportSaysSo) {
    App();
    for (const uint8_t closeWithEsc : {uint8_t{0}, uint8_t{1}}) {
        const std::shared_ptr<CRaumblickDoc> doc = Doc();
        doc->m_closeWithEsc = closeWithEsc;
        QMainWindow window;
        auto* view = new CRaumblickView(doc, ViewerSettings{}, false);
        window.setCentralWidget(view);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_EQ(window.isVisible(), closeWithEsc == 0) << int(closeWithEsc);
    }
}

} // namespace
} // namespace raumblick
