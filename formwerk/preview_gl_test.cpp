// The preview drawn with OpenGL: a box fills the middle of the window, a click there selects its
// line, a click on the background in the move-polygons mode asks nothing when no polygon was
// picked. Skips without a GL context.

#include "formwerk/editor_test_support.h"
#include "formwerk/formwerk_commands.h"
#include "formwerk/preview_controller.h"
#include "platform/scene/scene_render.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace formwerk {
namespace {

// Kept to the end of the program: destroying it unloads the GL driver before the leak check.
QApplication& App() {
    static int argc = 1;
    static char name[] = "formwerk_preview_gl_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class PreviewGl : public testing::Test {
protected:
    void SetUp() override {
        App();
        std::string reason;
        if (!platform::scene::CanCreateGlContext(reason))
            GTEST_SKIP() << "no OpenGL context: " << reason;
    }
};

TEST_F(PreviewGl, AClickOnTheBoxSelectsItsLine) {
    test::Editor e;
    e.app->Settings().rect3d = {0, 0, 320, 240};
    e.View().setPlainText("// a box\nCOLOR 1,0,0\nBOX -40,-40,-40,40,40,40\n");
    ASSERT_TRUE(e.Frame().ExecuteCommand(kView3d));
    PreviewWindow* w = e.app->Preview()->Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QImage shot = w->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(w->DrawProblem().empty()) << w->DrawProblem();
    const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    EXPECT_GT(middle.red(), 2 * middle.blue()) << "the red box fills the middle";
    EXPECT_EQ(w->PickAt(QPoint(3, 3)), 0u);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    EXPECT_EQ(e.View().document()->findBlock(e.View().textCursor().selectionStart()).blockNumber(), 2);
    EXPECT_EQ(e.View().textCursor().selectedText(),
              QString("BOX -40,-40,-40,40,40,40") + QChar::ParagraphSeparator);
    EXPECT_NE(e.app->Preview()->HighlightNode(), 0u);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(e.app->Preview()->HighlightNode(), 0u);
    EXPECT_EQ(e.messages.Count(), 0u);
}

} // namespace
} // namespace formwerk
