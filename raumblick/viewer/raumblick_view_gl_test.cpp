#include "platform/base/test_folder.h"
#include "platform/scene/scene_flags.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"

#include <QApplication>
#include <QOpenGLWidget>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <fstream>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

// Kept to the end: destroying it would unload the GL driver before the leak check.
QApplication& App() {
    static int argc = 1;
    static char name[] = "raumblick_view_gl_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class ViewWindowGl : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        std::string reason;
        if (!platform::scene::CanCreateGlContext(reason))
            GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
    }
};

// A red box of 200 x 200 x 200 mm at the plan's middle (scene in hundredths, as the reader builds
// it), seen from the stored camera 1000 south of it.
std::shared_ptr<CRaumblickDoc> BoxDoc() {
    auto doc = std::make_shared<CRaumblickDoc>();
    doc->m_planWidth = 2000, doc->m_planDepth = 1000;
    doc->m_farWidth = 2050, doc->m_farDepth = 1050;
    doc->m_lighting[0] = 0.7f, doc->m_lighting[1] = 0.3f, doc->m_lighting[2] = 15;
    doc->m_lighting[3] = 30, doc->m_lighting[4] = 30;
    CameraPos& c = doc->m_currentCamera;
    c.eyeX = 1000, c.eyeY = 100, c.eyeZ = 500;
    c.targetX = 1000, c.targetY = 100, c.targetZ = -500;
    c.viewAngle = 30;
    platform::scene::Scene& scene = doc->m_scene;
    scene.Scale(0, 0.01f, 0.01f, 0.01f);
    scene.ColorRGB(0, 1, 0, 0);
    scene.Box(0, {900, 0, -600}, {1100, 200, -400}, platform::scene::kFlagOutside);
    return doc;
}

QImage Grab(CRaumblickView& view) {
    auto* canvas = dynamic_cast<QOpenGLWidget*>(view.Canvas());
    EXPECT_NE(canvas, nullptr);
    return canvas ? canvas->grabFramebuffer().convertToFormat(QImage::Format_RGB32) : QImage();
}

// An empty ColHintergrund in raumblick.ini draws the default sky (187, 241, 245) in the window.
TEST_F(ViewWindowGl, AnEmptyBackgroundColourDrawsTheDefaultOne) {
    platform::TestFolder folder;
    const std::filesystem::path ini = folder.Path() / "raumblick.ini";
    std::ofstream(ini, std::ios::binary) << "[Settings]\r\nColHintergrund=\r\n";
    std::string error;
    const ViewerSettings settings = LoadViewerSettings(ini, error);
    ViewerStart start;
    start.doc = BoxDoc();
    ViewerWindow window(start, settings, ini, SceneTextures{});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage picture = Grab(*window.View());
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixel(2, 2) & 0xFFFFFF, qRgb(187, 241, 245) & 0xFFFFFF)
        << std::hex << picture.pixel(2, 2);
    const QPoint middle(picture.width() / 2, picture.height() / 2);
    EXPECT_GT(qRed(picture.pixel(middle)), 150) << std::hex << picture.pixel(middle); // the box
    EXPECT_LT(qGreen(picture.pixel(middle)), 80);
}

// A key step redraws the view from the laid-out scene: the box moves, nothing is laid out anew.
TEST_F(ViewWindowGl, AStepRedrawsWithoutLayingTheSceneOutAgain) {
    ViewerStart start;
    start.doc = BoxDoc();
    ViewerWindow window(start, ViewerSettings{}, "", SceneTextures{});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    CRaumblickView& view = *window.View();
    const QImage before = Grab(view);
    const QPoint middle(before.width() / 2, before.height() / 2);
    ASSERT_GT(qRed(before.pixel(middle)), 150);
    const int rebuilds = view.DrawCounts().rebuilds;
    // Ctrl+End: the layout moves left by 4 x 5 / 40 of the view's length (500): the box leaves the middle.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    const QImage after = Grab(view);
    EXPECT_FALSE(Near(after.pixel(middle), before.pixel(middle), 30)) << std::hex << after.pixel(middle);
    EXPECT_EQ(view.DrawCounts().rebuilds, rebuilds);
    EXPECT_GT(view.Paints(), 1);
}

// A resize draws the background alone until the next idle pass; the first frame tells its build
// progress in tens of per cent and clears it at the end.
TEST_F(ViewWindowGl, AResizeDrawsNothingUntilTheNextIdlePass) {
    ViewerStart start;
    start.doc = BoxDoc();
    ViewerWindow window(start, ViewerSettings{}, "", SceneTextures{});
    CRaumblickView& view = *window.View();
    QStringList told;
    view.SetBuildProgress([&](const QString& text) { told << text; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(view.RenderEnabled());
    QTRY_VERIFY(view.Paints() > 0);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.back(), "");
    EXPECT_EQ(told[told.size() - 2], "100 %");
    for (const QString& text : told.mid(0, told.size() - 2))
        EXPECT_TRUE(QRegularExpression("^ [1-9]0 %$").match(text).hasMatch()) << text.toStdString();

    const int paints = view.Paints();
    view.Canvas()->resize(view.Canvas()->width() + 40, view.Canvas()->height() + 20);
    EXPECT_FALSE(view.RenderEnabled());
    QImage held = Grab(view);
    const QPoint middle(held.width() / 2, held.height() / 2);
    EXPECT_TRUE(Near(held.pixel(middle), qRgb(187, 241, 245), 10)) << "the sky alone while held back";
    EXPECT_EQ(view.Paints(), paints);
    QTRY_VERIFY(view.RenderEnabled());
    const QImage drawn = Grab(view);
    EXPECT_LT(qGreen(drawn.pixel(middle)), 80) << std::hex << drawn.pixel(middle); // the box
    EXPECT_GT(view.Paints(), paints);
}

// The mouse over the canvas reaches the view: a drag through the window system orbits the camera.
TEST_F(ViewWindowGl, TheMouseOverTheCanvasMovesTheCamera) {
    ViewerStart start;
    start.doc = BoxDoc();
    ViewerWindow window(start, ViewerSettings{}, "", SceneTextures{});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CRaumblickView& view = *window.View();
    QWidget* canvas = view.Canvas();
    ASSERT_NE(canvas, nullptr);
    QWindow* handle = window.windowHandle();
    const QPoint at = canvas->mapTo(&window, QPoint(canvas->width() / 2, canvas->height() / 2));
    const float eyeX = view.Camera().eye.x;
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(handle, at + QPoint(30, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 0));
    EXPECT_NE(view.Camera().eye.x, eyeX);
}

} // namespace
} // namespace raumblick
