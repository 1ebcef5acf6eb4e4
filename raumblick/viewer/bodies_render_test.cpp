/*
 * Renders a small plan with the real program in a process of its own and judges the picture by its
 * colours. The plan is built in memory as an export with two tracks and one camera, written to a
 * temporary folder and passed on the command line. Counting pixels instead of comparing pictures
 * leaves room for differences between OpenGL drivers.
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

// Two straight tracks of standard gauge along plan y = 100 and 160, from x = 100 to 500.
std::vector<uint8_t> TwoTracks() {
    platform::ArchiveWriter w;
    for (float y : {100.0f, 160.0f}) {
        w.WriteByte(0x00);
        w.WriteInt(0);
        w.WriteInt(0);
        w.WriteInt(0);
        w.WriteWord(0);
        w.WriteByte(1);
        w.WriteByte(0);
        w.WriteByte(0x07);
        w.WriteFloat(1);
        w.WriteFloat(0);
        w.WriteByte(0x01);
        for (float v : {100.0f, y, 500.0f, y, 0.0f, 400.0f, 0.0f})
            w.WriteFloat(v);
    }
    test::Tr3TestHeader h;
    h.cameraOffsetX = 50; // the header's offsets come to nothing
    h.cameraOffsetZ = -50;
    // Looking down on the tracks from the south (relative plan x 400, y 180).
    Tr3Camera& c = h.cameras[0];
    // Plan y appears negated in z: the target's -180 is the y 180 named above, and the eye's -80
    // is y 80.
    c.eye[0] = 400, c.eye[1] = 200, c.eye[2] = -80;
    c.target[0] = 400, c.target[1] = 0, c.target[2] = -180;
    c.viewAngle = 50;
    c.used = 1;
    return test::MakeTr3(h, {w.Bytes().begin(), w.Bytes().end()});
}

TEST(BodiesRender, TracksShowRailsSleepersAndBallast) {
    if (std::string reason; !test::StartGl(reason))
        GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
    platform::TestFolder folder;
    const std::string exportPath = (folder.Path() / "plan.tr3").string();
    const std::string picture = (folder.Path() / "view.png").string();
    const std::vector<uint8_t> bytes = TwoTracks();
    test::WriteBytesFile(exportPath, bytes);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the program's home and configuration at the empty test folder, so settings in the
    // user's own home cannot change the background colour compared below.
    env.insert("HOME", QString::fromStdString(folder.Path().string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(folder.Path().string()));
    p.setProcessEnvironment(env);
    p.start(RAUMBLICK_PROGRAM, {"--render", QString::fromStdString(picture), "--size", "200x150", "--camera",
                                "0", QString::fromStdString(exportPath)});
    // -1 waits without a time limit; the call also gives false when the program could not be
    // started.
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage image(QString::fromStdString(picture));
    ASSERT_EQ(image.size(), QSize(200, 150));
    // The setting holds red in its lowest byte, while qRgb takes red first, so the bytes are
    // picked out singly.
    const QRgb background =
        qRgb(kDefaultBackground & 0xFF, (kDefaultBackground >> 8) & 0xFF, kDefaultBackground >> 16);
    int drawn = 0, brown = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // The top byte of a QRgb is alpha and is masked off, so only the colour counts.
            if ((c & 0xFFFFFF) == (background & 0xFFFFFF))
                continue;
            ++drawn;
            // Sleepers and rail sides: red above green above blue.
            brown += qRed(c) > qGreen(c) + 10 && qGreen(c) > qBlue(c) + 5;
        }
    // A tenth of 200 x 150 is 3000 pixels: the tracks and their ballast must fill a fair part of
    // the picture.
    EXPECT_GT(drawn, image.width() * image.height() / 10);
    EXPECT_GT(brown, 100);
}

} // namespace
} // namespace raumblick
