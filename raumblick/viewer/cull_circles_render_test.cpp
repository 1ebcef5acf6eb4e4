/*
 * Renders two placements of one red box off screen, one on each side of x = 0, and counts the
 * drawn pixels in each half of the image. Three renders follow each other: without culling, with a
 * rule that drops the left side, and without culling again. The renderer's counters show that
 * switching the rule skips groups but does not rebuild the layout.
 */
#include "platform/base/archive.h"
#include "platform/base/test_folder.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/tr3_test_support.h"
#include "raumblick/viewer/render_test_app.h"

#include <QGuiApplication>
#include <QImage>
#include <cfloat>
#include <fstream>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

using test::StartGl;

// A placed model file at plan (x, y), its height given.
std::vector<uint8_t> PlacedModel(float x, float y) {
    // The writes must keep this order and these widths, as the bytes are read back in sequence.
    // Only x and y differ between two calls, so both placements name the same model file.
    platform::ArchiveWriter w;
    w.WriteByte(0xFB);
    w.WriteWord(5000);
    w.WriteByte(1);
    w.WriteString("kiste.fwk");
    w.WriteFloat(0);
    w.WriteByte(0);
    w.WriteByte(1);
    for (float v : {x, y, 0.0f})
        w.WriteFloat(v);
    w.WriteInt(10000);
    w.WriteFloat(FLT_MAX);
    w.WriteFloat(0);
    return {w.Bytes().begin(), w.Bytes().end()};
}

// The pixels that are not the black background, in the left and the right half.
std::pair<int, int> DrawnHalves(const QImage& image) {
    // The mask drops the alpha byte, so an opaque black pixel counts as background. In an image
    // 160 wide, columns 0 to 79 are the left half.
    std::pair<int, int> drawn{0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                ++(x < image.width() / 2 ? drawn.first : drawn.second);
    return drawn;
}

TEST(CullCirclesRender, AModelOutsideTheCullingIsLeftOutWithoutANewLayout) {
    std::string reason;
    if (!StartGl(reason))
        GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
    platform::TestFolder folder;
    std::ofstream(folder.Path() / "kiste.fwk") << "FAKTOR 1,1\nCOLOR 1,0,0\nBOX -50,-50,0,100,100,100\n";
    test::Tr3TestHeader h;
    h.minX = 0, h.maxX = 1000, h.minY = 0, h.maxY = 500;
    // The placements name kiste.fwk without a folder, so the model is written to the folder that
    // this path points into.
    h.planPath = (folder.Path() / "plan.tra").string();
    // One placement left of x = 0, the other (a use of the same group) right of it.
    std::vector<uint8_t> placed = PlacedModel(-300, 0);
    const std::vector<uint8_t> right = PlacedModel(300, 0);
    placed.insert(placed.end(), right.begin(), right.end());
    CRaumblickDoc doc;
    ASSERT_TRUE(doc.ReadExport(test::MakeTr3Sections(h, {{}, {}, {}, placed}), "t.tr3"));
    platform::scene::Scene& scene = doc.m_scene;
    scene.Background(0, 0, 0);
    // Eye and target both have x = 0, so the plane x = 0 falls on the middle of the image and each
    // box stays in its own half.
    scene.LookAt({0, 4, 8}, {0, -0.45f, -0.9f}, {0, 1, 0});
    scene.ProjectionMode(60, 0.1f, 100);

    platform::scene::OffscreenRenderer renderer;
    ASSERT_TRUE(renderer.Start(reason)) << reason;
    auto render = [&] {
        std::string error;
        const std::optional<QImage> image = renderer.Render(scene, 160, 120, error);
        EXPECT_TRUE(image) << error;
        return image ? DrawnHalves(*image) : std::pair<int, int>{};
    };
    const auto both = render();
    // Both halves must show something first, or the zero expected later would prove nothing.
    ASSERT_GT(both.first, 50);
    ASSERT_GT(both.second, 50);
    // Taken after the first render, which has built the layout, so any later increase would come
    // from the culling.
    const int rebuilds = renderer.DrawCounts().rebuilds;
    EXPECT_EQ(renderer.DrawCounts().culled, 0);

    // Groups whose circle lies wholly at x < 0 are left out.
    scene.SetCulling([](float x, float, float radius) { return x + radius < 0 ? -1.0f : 1.0f; }, 0);
    // A circle at x = -3 with radius 1 reaches only to -2 and gets -1, which leaves it out. One at
    // x = -0.5 with radius 1 reaches across zero and stays.
    const auto culled = render();
    EXPECT_EQ(culled.first, 0);
    EXPECT_EQ(culled.second, both.second);
    EXPECT_EQ(renderer.DrawCounts().rebuilds, rebuilds);
    EXPECT_GT(renderer.DrawCounts().culled, 0);

    // Taking the rule away must bring back the same pixels from the layout already built.
    scene.SetCulling(nullptr, 0);
    EXPECT_EQ(render(), both);
    EXPECT_EQ(renderer.DrawCounts().rebuilds, rebuilds);
    EXPECT_EQ(renderer.DrawCounts().culled, 0);
}

} // namespace
} // namespace raumblick
