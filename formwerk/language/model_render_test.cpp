// A model built into the preview scene and drawn with OpenGL: the bodies land where the grid says
// and in their colours.

#include "formwerk/language/model_interpreter.h"
#include "platform/scene/scene_render.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace formwerk::language {
namespace {

// Kept to the end of the program: the GL driver's allocations stay out of the leak check.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "formwerk_language_gl_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

TEST(ModelRender, PreviewShowsTheModelBodies) {
    App();
    std::string reason;
    if (!platform::scene::CanCreateGlContext(reason))
        GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
    platform::scene::Scene scene;
    SetUpPreviewScene(scene);
    // Model units appear at 1/100 with z up: a red box on the left, a blue cylinder on the right.
    const auto result = BuildModel("COLOR 1,0,0\r\nBOX -60,0,0,-20,10,40\r\n"
                                   "COLOR 0,0,1\r\nCYLINDER 40,0,0,40,20,20,24,0,0,0\r\n",
                                   scene, {});
    ASSERT_FALSE(result.stopped) << result.errorText;
    scene.LookAt({0, 0.2f, 2}, {0, 0, -1}, {0, 1, 0});
    std::string error;
    const auto image = platform::scene::RenderSceneToImage(scene, 160, 120, error);
    ASSERT_TRUE(image) << error;
    auto dominant = [&](int x, int y) {
        const QRgb c = image->pixel(x, y);
        return qRed(c) > 2 * qBlue(c) + 20 ? 'r' : qBlue(c) > 2 * qRed(c) + 20 ? 'b' : '-';
    };
    // x -0.4 and +0.4 at distance 2 under a 45 degree view: about 80 -+ 0.4 / 0.83 * 80.
    EXPECT_EQ(dominant(42, 60), 'r');
    EXPECT_EQ(dominant(118, 60), 'b');
    EXPECT_EQ(dominant(80, 60), '-'); // the pale blue background between them
}

} // namespace
} // namespace formwerk::language
