#include "platform/scene/scene_flags.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/viewer/cab_panel.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/simulation.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"

#include <QApplication>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

// Kept to the end: destroying it would unload the GL driver before the leak check.
QApplication& App() {
    static int argc = 1;
    static char name[] = "raumblick_ride_gl_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

bool Near(QRgb a, int r, int g, int b, int tolerance) {
    return std::abs(qRed(a) - r) <= tolerance && std::abs(qGreen(a) - g) <= tolerance &&
           std::abs(qBlue(a) - b) <= tolerance;
}

// A track running north from (1000, 0) to a red box 400 to 600 ahead, a start point on it.
std::shared_ptr<CRaumblickDoc> TrackDoc() {
    auto doc = std::make_shared<CRaumblickDoc>();
    doc->m_planWidth = 2000, doc->m_planDepth = 1000;
    doc->m_farWidth = 2050, doc->m_farDepth = 1050;
    doc->m_lighting[0] = 0.7f, doc->m_lighting[1] = 0.3f, doc->m_lighting[2] = 15;
    Segment3D s;
    s.x1 = s.x2 = 1000;
    s.y2 = 1000;
    s.length = 1000;
    s.angle = static_cast<float>(M_PI / 2);
    s.kind = 1;
    s.width = 1;
    s.element = 1;
    doc->m_segments = {s};
    doc->AddStartPoint({1000, 100, s.angle, FLT_MAX, 0});
    platform::scene::Scene& scene = doc->m_scene;
    scene.Scale(0, 0.01f, 0.01f, 0.01f);
    scene.ColorRGB(0, 1, 0, 0);
    scene.Box(0, {700, 0, -600}, {1300, 300, -400}, platform::scene::kFlagOutside);
    return doc;
}

// The cab's picture covers the view but for its windows, where the scene shows.
TEST(RideGl, TheSceneShowsThroughTheCabWindows) {
    App();
    std::string reason;
    if (!platform::scene::CanCreateGlContext(reason))
        GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
    ViewerStart start;
    start.doc = TrackDoc();
    ViewerWindow window(start, ViewerSettings{}, "", SceneTextures{});
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Ride()->SetCabFolder(BRAMBEL_DATA_DIR "/cab");
    window.StartSimulation(0);
    CFuehrerstandDlg* panel = window.Ride()->Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->HasPicture());
    QTest::qWait(50);
    QTRY_VERIFY(window.View()->RenderEnabled()); // held back while the bars went
    const QImage picture = window.View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect d = panel->Destination();
    auto at = [&](int x, int y) { return QPoint(x * d.width() / 1600 + d.x(), y * d.height() / 1200); };
    // Inside the right window, near the pillar: the box, where the picture has its glass colour.
    const QRgb glass = picture.pixel(at(900, 400));
    EXPECT_FALSE(Near(glass, 150, 190, 230, 20)) << std::hex << glass;
    EXPECT_GT(qRed(glass), 120) << std::hex << glass;
    EXPECT_LT(qGreen(glass), 100) << std::hex << glass;
    // The desk below the windows is the picture's.
    const QRgb desk = picture.pixel(at(60, 1150));
    EXPECT_TRUE(Near(desk, 50, 52, 56, 25)) << std::hex << desk;
    window.Ride()->EndSimulation();
}

} // namespace
} // namespace raumblick
