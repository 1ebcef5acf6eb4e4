#include "platform/base/archive.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/tr3_test_support.h"
#include "raumblick/viewer/render_test_app.h"

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace raumblick {
namespace {

using test::StartGl;

// An area element at height 10 with one polyline of the given plan points.
std::vector<uint8_t> AreaRecords(std::initializer_list<std::pair<float, float>> points) {
    platform::ArchiveWriter w;
    w.WriteByte(0x00);
    w.WriteInt(10);
    w.WriteInt(0);
    w.WriteInt(0);
    w.WriteWord(0);
    w.WriteByte(1);
    w.WriteByte(0);
    w.WriteByte(0x02);
    w.WriteInt(0x0000FF);
    w.WriteByte(static_cast<uint8_t>(points.size()));
    for (const auto& [x, y] : points) {
        w.WriteFloat(x);
        w.WriteFloat(y);
    }
    return std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().end());
}

// The middle pixel of the scene seen straight from above the square (0, 0)-(400, 400).
QRgb MiddleSeenFromAbove(const std::vector<uint8_t>& records) {
    CRaumblickDoc doc;
    EXPECT_TRUE(doc.ReadExport(test::MakeTr3("areas.tra", records), "areas.tr3"));
    platform::scene::Scene& scene = doc.m_scene;
    scene.Background(0, 0, 0);
    // The square lies at x 1..5 and z -0.5..-4.5 in the scene's hundredths.
    scene.LookAt({3, 20, -2.5f}, {0, -1, 0}, {0, 0, -1});
    scene.ProjectionMode(20, 1, 100);
    std::string error;
    const std::optional<QImage> image = platform::scene::RenderSceneToImage(scene, 40, 40, error);
    EXPECT_TRUE(image) << error;
    return image ? image->pixel(20, 20) & 0xFFFFFF : 0;
}

TEST(TrackLinesRender, SquareAreasOfEitherOrientationAreFilledFromAbove) {
    std::string reason;
    if (!StartGl(reason))
        GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
    const QRgb anticlockwise =
        MiddleSeenFromAbove(AreaRecords({{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}}));
    const QRgb clockwise = MiddleSeenFromAbove(AreaRecords({{0, 0}, {0, 400}, {400, 400}, {400, 0}, {0, 0}}));
    // Lit from above in the sand colour of landscape kind 2: red well above blue.
    for (QRgb seen : {anticlockwise, clockwise}) {
        EXPECT_GT(qRed(seen), 100);
        EXPECT_GT(qRed(seen), qBlue(seen) + 60);
    }
    EXPECT_EQ(anticlockwise, clockwise);
    // One point draws nothing: the background shows.
    EXPECT_EQ(MiddleSeenFromAbove(AreaRecords({{200, 200}})), 0u);
}

} // namespace
} // namespace raumblick
