/*
 * Runs the built program on a small export and checks the size and background of the picture it
 * writes. The cases differ only in the settings file in a temporary folder, which the program is
 * pointed to through an environment variable. The test is skipped where OpenGL cannot be started.
 */
#include "platform/base/test_folder.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/tr3_test_support.h"
#include "raumblick/scene/viewer_settings.h"
#include "raumblick/viewer/render_test_app.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <fstream>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

TEST(HeadlessRender, RendersAnExportIntoAPictureOfTheAskedSize) {
    if (std::string reason; !test::StartGl(reason))
        GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
    platform::TestFolder folder;
    const std::string exportPath = (folder.Path() / "plan.tr3").string();
    const std::string picture = (folder.Path() / "view.png").string();
    const std::vector<uint8_t> bytes = test::MakeTr3("plan.tra", test::StraightRecords());
    test::WriteBytesFile(exportPath, bytes);
    // No settings file, an empty colour, and a colour of its own (0x00BBGGRR).
    const struct {
        const char* ini;
        QRgb expected;
    } cases[] = {
        {nullptr, qRgb(187, 241, 245)},
        {"[Settings]\r\nColHintergrund=\r\n", qRgb(187, 241, 245)},
        {"[Settings]\r\nColHintergrund=255\r\n", qRgb(255, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no file");
        // Clears the previous case's file, so a null ini really runs without one.
        std::filesystem::remove(folder.Path() / kViewerSettingsFile);
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before the program starts.
        if (c.ini)
            std::ofstream(folder.Path() / kViewerSettingsFile, std::ios::binary) << c.ini;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("BRAMBEL_SETTINGS_DIR", QString::fromStdString(folder.Path().string()));
        p.setProcessEnvironment(env);
        p.start(RAUMBLICK_PROGRAM, {"--render", QString::fromStdString(picture), "--size", "80x60",
                                    QString::fromStdString(exportPath)});
        ASSERT_TRUE(p.waitForFinished(-1));
        // The cases share one picture path, so a failed run has to stop here or the previous
        // picture would be checked.
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QImage image(QString::fromStdString(picture));
        ASSERT_EQ(image.size(), QSize(80, 60));
        // The mask drops alpha. The setting 255 is 0x000000FF, whose low byte is red, hence the
        // expected (255, 0, 0).
        EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, c.expected & 0xFFFFFF) << std::hex << image.pixel(2, 2);
    }
}

} // namespace
} // namespace raumblick
