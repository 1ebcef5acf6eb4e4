/*
 * Draws small scenes offscreen with OpenGL and checks single pixels, a stored picture, pick
 * results and the renderer's counters. FixtureScene builds the shared scene, and kPixels lists
 * which colour must show where. SceneRender skips its tests where no GL context can be made. Its
 * Render draws one picture through RenderSceneToImage, while tests about kept state start an
 * OffscreenRenderer of their own and draw with it repeatedly. The pixel positions follow from a
 * camera at z = 200 and the picture size, so a change of either moves them off their shapes.
 */
#include "platform/scene/scene_flags.h"
#include "platform/scene/scene_graph.h"
#include "platform/scene/scene_render.h"

#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace platform::scene {
namespace {

// The pixel positions are worked out for this size: at z = 0 the 60 rows above the middle cover
// 200 * tan(22.5 degrees) = 82.8 units, so one unit is about 0.72 pixels.
constexpr int kWidth = 160, kHeight = 120;
// Marks the fixture's box so that a callback can tell it from the other nodes.
constexpr int32_t kBoxTag = 11;
// The macro must expand to a string literal, because the two parts are joined at compile time.
const char* const kReference = BRAMBEL_SOURCE_DIR "/platform/scene/testdata/scene_fixture.png";

// Kept to the end of the program: destroying it unloads the GL driver before the leak check,
// whose reports of the driver's own allocations could then no longer be told apart.
QGuiApplication& App() {
    // QGuiApplication keeps referring to argc and argv, so they must live as long as it does and
    // cannot be plain locals.
    static int argc = 1;
    static char name[] = "platform_scene_gl_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// A box, a cylinder, a textured tetragon and a coloured face set, one in each quarter, seen from
// +z with the light behind the eye.
Scene FixtureScene() {
    Scene scene;
    // 0.2 * 255 = 51, the grey that the background checks expect.
    scene.Background(0.2f, 0.2f, 0.2f);
    scene.LookAt({0, 0, 200}, {0, 0, -1}, {0, 1, 0});
    scene.ProjectionMode(45, 1, 1000);
    scene.LightDirection({0, 0, -1});
    scene.LightColor(1, 1, 1, 0.3f);
    // A colour applies to the shapes added after it. The 0 in front adds a new node; a handle in
    // its place changes that node.
    scene.ColorRGB(0, 1, 0, 0);
    scene.Box(0, {-90, 20, -10}, {-40, 70, 10}, kFlagOutside, kBoxTag);
    scene.ColorRGB(0, 0, 1, 0);
    // Push and pop keep the cylinder's move and turn away from the shapes that follow. The turn
    // acts first: the axis from z 0 to 50 becomes y 0 to 50, and the move then puts it at x = 65,
    // y 20 to 70.
    scene.PushMatrix();
    scene.Translate(0, 65, 20, 0);
    scene.Rotate(0, -90, 1, 0, 0); // the cylinder's axis from z to y
    scene.Cylinder(0, 50, 20, 20, 3, 24, kFlagOutside);
    scene.PopMatrix();
    // 2 x 2 checks of blue and white, repeated twice each way, drawn texel by texel.
    const std::vector<uint8_t> rgba = {0,   0,   255, 255, 255, 255, 255, 255,  // blue, white
                                       255, 255, 255, 255, 0,   0,   255, 255}; // white, blue
    const uint32_t texture = scene.CreateTexture(2, 2, rgba, true, false);
    scene.ColorRGB(0, 1, 1, 1);
    // The texture coordinates run from 0 to 2 over 50 units, so a texel covers 12.5 units or about
    // 9 pixels. Pixel x = 19 therefore falls into the blue check at the lower left and x = 28 into
    // the white one beside it.
    scene.Tetragon(0, {Vec3{-90, -70, 0}, {-40, -70, 0}, {-40, -20, 0}, {-90, -20, 0}}, texture,
                   {0, 0, 2, 0, 2, 2, 0, 2});
    // An index of -1 ends a face. The two triangles take one colour each: yellow below the
    // diagonal, magenta above it.
    scene.IndexedFaceSet(0, {{40, -70, 0}, {90, -70, 0}, {90, -20, 0}, {40, -20, 0}},
                         {0, 1, 2, -1, 0, 2, 3, -1}, {{1, 1, 0}, {1, 0, 1}});
    return scene;
}

class SceneRender : public ::testing::Test {
protected:
    void SetUp() override {
        // The application has to exist before a context is tried. A skip in SetUp also keeps the
        // test's body from running.
        App();
        std::string reason;
        if (!CanCreateGlContext(reason))
            GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
    }

    static QImage Render(const Scene& scene) {
        std::string error;
        std::optional<QImage> image = RenderSceneToImage(scene, kWidth, kHeight, error);
        // ASSERT cannot stand in a function that returns a value. On failure the test is marked as
        // failed and the caller gets a null image, which has no pixels to read.
        EXPECT_TRUE(image) << error;
        return image ? *image : QImage();
    }
};

struct PixelCase {
    const char* what;
    // y counts from the top, while the scene's y points up: the box at y 20 to 70 is met at row
    // 27.
    int x, y;
    QRgb colour;
};

// Where the fixture's shapes lie in a 160 x 120 picture, and their colour there.
const PixelCase kPixels[] = {
    {"box, lit front", 33, 27, qRgb(255, 0, 0)},
    {"cylinder, side towards the eye", 127, 30, qRgb(0, 255, 0)},
    {"tetragon, blue check", 19, 106, qRgb(0, 0, 255)},
    {"tetragon, white check", 28, 106, qRgb(255, 255, 255)},
    {"face set, yellow triangle", 138, 103, qRgb(255, 255, 0)},
    {"face set, magenta triangle", 116, 82, qRgb(255, 0, 255)},
    {"background", 80, 60, qRgb(51, 51, 51)},
};

// Compares channel by channel, the tolerance itself included, and ignores alpha. With 40, a red of
// 215 still passes for 255.
bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST_F(SceneRender, TheFixtureShowsEachShapeInItsColour) {
    const QImage image = Render(FixtureScene());
    // This also stops a null image before its pixels are read.
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    for (const PixelCase& c : kPixels)
        EXPECT_TRUE(Near(image.pixel(c.x, c.y), c.colour, 40))
            << c.what << ": " << std::hex << image.pixel(c.x, c.y);
}

TEST_F(SceneRender, TheFixtureMatchesItsReferencePicture) {
    const QImage image = Render(FixtureScene());
    // With the variable set, the picture is stored at that path and the test ends as skipped, so
    // such a run does not pass for a comparison.
    if (const char* write = std::getenv("BRAMBEL_WRITE_SCENE_REFERENCE")) {
        ASSERT_TRUE(image.save(QString::fromUtf8(write)));
        GTEST_SKIP() << "reference written to " << write;
    }
    // A missing file loads as a null image, whose size of 0 x 0 fails the next check.
    const QImage reference = QImage(kReference).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), image.size()) << kReference;
    // Rasterisers differ at edges: a few pixels may differ, the picture may not.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += Near(image.pixel(x, y), reference.pixel(x, y), 24) ? 0 : 1;
    // 160 * 120 / 100 = 192 pixels may be off by more than 24 in some channel.
    EXPECT_LE(differing, kWidth * kHeight / 100);
}

TEST_F(SceneRender, ASkippedNodeIsAbsent) {
    Scene scene = FixtureScene();
    // Returning false leaves a node out; nodes with another tag are still drawn.
    scene.CallbackNode([](const Node& node) { return node.tag != kBoxTag; });
    const QImage image = Render(scene);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(Near(image.pixel(33, 27), qRgb(51, 51, 51), 4)) << std::hex << image.pixel(33, 27);
    EXPECT_TRUE(Near(image.pixel(127, 30), qRgb(0, 255, 0), 40)); // the rest is still drawn
}

TEST_F(SceneRender, UnusableSizesAreRefused) {
    // Zero, a negative side and one past the largest side.
    for (const QSize size : {QSize(0, 10), QSize(10, -1), QSize(kMaxRenderSide + 1, 10)}) {
        std::string error;
        EXPECT_FALSE(RenderSceneToImage(Scene(), size.width(), size.height(), error));
        EXPECT_NE(error.find("not usable"), std::string::npos) << error;
    }
}

TEST_F(SceneRender, UserNodesAreCalledWhileDrawing) {
    Scene scene;
    scene.LookAt({0, 0, 200}, {0, 0, -1}, {0, 1, 0});
    int calls = 0;
    // The count shows that one picture calls the node exactly once.
    scene.AddUserNode(0, [&] { ++calls; });
    const QImage image = Render(scene);
    EXPECT_EQ(calls, 1);
    // No background was set, so the picture is black here.
    EXPECT_TRUE(Near(image.pixel(80, 60), qRgb(0, 0, 0), 2));
}

} // namespace
} // namespace platform::scene

namespace platform::scene {
namespace {

TEST_F(SceneRender, OneRendererDrawsPicturesOfChangingSizes) {
    OffscreenRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Start(error)) << error;
    const Scene scene = FixtureScene();
    // Going from 160 x 120 to 40 x 30 and back shows whether the renderer follows the size in both
    // directions; the pixel read after the loop checks the content too.
    for (const QSize size : {QSize(kWidth, kHeight), QSize(40, 30), QSize(kWidth, kHeight)}) {
        const std::optional<QImage> image = renderer.Render(scene, size.width(), size.height(), error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->size(), size);
    }
    EXPECT_TRUE(Near(renderer.Render(scene, kWidth, kHeight, error)->pixel(33, 27), qRgb(255, 0, 0), 40));
    // Without Start, Render gives no image.
    OffscreenRenderer unstarted;
    EXPECT_FALSE(unstarted.Render(scene, 10, 10, error));
}

// The drawer lays the scene out once and draws it again as long as nothing in it changes; a
// node changed in place, added or removed is seen at the next picture, a camera move is not one.
TEST_F(SceneRender, TheLaidOutSceneFollowsEveryChangeOfItsNodes) {
    OffscreenRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Start(error)) << error;
    Scene scene = FixtureScene();
    // Background, camera and light add no children to the root, so its first child is the first
    // ColorRGB and its second the box.
    const NodeHandle red = scene.Find(kRootGroup)->children.front(); // the box's colour
    auto boxPixel = [&] { return renderer.Render(scene, kWidth, kHeight, error)->pixel(33, 27); };
    EXPECT_TRUE(Near(boxPixel(), qRgb(255, 0, 0), 40));
    // Drawing the unchanged scene again must leave the count at 1.
    EXPECT_TRUE(Near(boxPixel(), qRgb(255, 0, 0), 40));
    EXPECT_EQ(renderer.DrawCounts().rebuilds, 1);
    // The steps build on each other: a change stays in the scene, and `rebuilds` is the running
    // total, not the number for one step.
    const struct {
        const char* what;
        std::function<void()> change;
        QRgb box;
        int rebuilds;
    } steps[] = {
        {"colour changed in place", [&] { scene.ColorRGB(red, 0, 0, 1); }, qRgb(0, 0, 255), 2},
        {"camera moved",
         [&] {
             // One unit further back is a real camera change but keeps the pixel on the box.
             scene.LookAt({0, 0, 201}, {0, 0, -1}, {0, 1, 0});
         },
         qRgb(0, 0, 255), 2},
        {"box moved away",
         [&] {
             const NodeHandle box = scene.Find(kRootGroup)->children[1];
             // Only about 80 units above the middle are visible at this depth, so a box at y 200
             // to 250 is out of the picture and the background shows.
             scene.Box(box, {-90, 200, -10}, {-40, 250, 10}, kFlagOutside, kBoxTag);
         },
         qRgb(51, 51, 51), 3},
        {"a node added in front",
         [&] {
             // Two nodes are added before the next picture, yet the total rises by one, from 3 to
             // 4.
             scene.ColorRGB(0, 1, 1, 0);
             scene.Box(0, {-100, 0, 20}, {-30, 100, 30}, kFlagOutside);
         },
         qRgb(255, 255, 0), 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_TRUE(Near(boxPixel(), step.box, 60)) << std::hex << boxPixel();
        EXPECT_EQ(renderer.DrawCounts().rebuilds, step.rebuilds);
    }
}

} // namespace
} // namespace platform::scene

namespace platform::scene {
namespace {

// Two boxes in culling groups of their own, red on the left and green on the right, the green
// one with a small yellow plate in front that has a size of its own.
struct CullScene {
    Scene scene;
    NodeHandle left = 0, right = 0, plate = 0;
    CullScene() {
        scene.Background(0.2f, 0.2f, 0.2f);
        scene.LookAt({0, 0, 200}, {0, 0, -1}, {0, 1, 0});
        scene.ProjectionMode(45, 1, 1000);
        scene.LightDirection({0, 0, -1});
        left = scene.Group(0);
        scene.ColorRGB(0, 1, 0, 0);
        scene.Box(0, {-90, -25, -10}, {-40, 25, 10}, kFlagOutside);
        scene.GroupEnd();
        right = scene.Group(0);
        scene.ColorRGB(0, 0, 1, 0);
        scene.Box(0, {40, -25, -10}, {90, 25, 10}, kFlagOutside);
        scene.ColorRGB(0, 1, 1, 0);
        // The plate belongs to the right group and vanishes with it. Its front at z = 14 lies
        // before the box's at z = 10.
        plate = scene.Box(0, {60, -5, 12}, {70, 5, 14}, kFlagOutside);
        scene.GroupEnd();
        // The circles are centred on the boxes, at x = -65 and 65, which lets a culling function
        // tell the groups apart by the sign of x.
        scene.CullCircle(left, -65, 0, 30);
        scene.CullCircle(right, 65, 0, 30);
        // The size is judged against the distance: 10 / 100 = 0.1 is above a limit of 0.05 and
        // below one of 0.2.
        scene.DetailSize(plate, 10);
    }
};

TEST_F(SceneRender, CullingLeavesGroupsOutWithoutANewLayout) {
    OffscreenRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Start(error)) << error;
    CullScene c;
    auto pixels = [&] {
        const QImage picture = *renderer.Render(c.scene, kWidth, kHeight, error);
        // The left box, the right box beside the plate, and the plate. The plate's left edge falls
        // at about x = 126.7, so the last point lies just inside it.
        return std::array<QRgb, 3>{picture.pixel(25, 60), picture.pixel(140, 50), picture.pixel(127, 60)};
    };
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), yellow = qRgb(255, 255, 0),
               background = qRgb(51, 51, 51);
    const struct {
        const char* what;
        std::function<void()> change;
        QRgb left, right, plate;
        // `rebuilds` adds up over the steps, while `culled` is for the latest picture. A negative
        // result of the culling function puts a group outside the view; otherwise it is the
        // distance. Culling leaves the layout alone, but hiding and showing a group each cost a
        // rebuild.
        int rebuilds, culled;
    } steps[] = {
        {"no culling", [] {}, red, green, yellow, 1, 0},
        {"the left group outside the view",
         [&] { c.scene.SetCulling([](float x, float, float) { return x < 0 ? -1.0f : 100.0f; }, 0.05f); },
         background, green, yellow, 1, 1},
        {"the plate too small at that distance",
         [&] { c.scene.SetCulling([](float x, float, float) { return x < 0 ? -1.0f : 100.0f; }, 0.2f); },
         background, green, green, 1, 2},
        {"culling ended", [&] { c.scene.SetCulling(nullptr, 0); }, red, green, yellow, 1, 0},
        {"the right group hidden", [&] { c.scene.ShowNode(c.right, false); }, red, background, background, 2,
         0},
        {"and shown again", [&] { c.scene.ShowNode(c.right, true); }, red, green, yellow, 3, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const std::array<QRgb, 3> seen = pixels();
        EXPECT_TRUE(Near(seen[0], step.left, 60)) << std::hex << seen[0];
        EXPECT_TRUE(Near(seen[1], step.right, 60)) << std::hex << seen[1];
        EXPECT_TRUE(Near(seen[2], step.plate, 60)) << std::hex << seen[2];
        EXPECT_EQ(renderer.DrawCounts().rebuilds, step.rebuilds);
        EXPECT_EQ(renderer.DrawCounts().culled, step.culled);
    }
}

TEST_F(SceneRender, ANewLayoutReportsItsProgress) {
    OffscreenRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Start(error)) << error;
    std::vector<std::pair<std::size_t, std::size_t>> told;
    renderer.SetBuildProgress([&](std::size_t done, std::size_t total) { told.emplace_back(done, total); });
    Scene scene = FixtureScene();
    renderer.Render(scene, kWidth, kHeight, error);
    // The start, the finish and the closing (0, 0) make three reports at least.
    ASSERT_GE(told.size(), 3u);
    const std::size_t total = told.front().second;
    EXPECT_EQ(told.front().first, 0u);
    EXPECT_EQ(told[told.size() - 2], std::make_pair(total, total));
    EXPECT_EQ(told.back(), std::make_pair(std::size_t{0}, std::size_t{0})) << "the build is over";
    // The last entry is left out, since its 0 would break the rising order.
    for (std::size_t i = 1; i + 1 < told.size(); ++i)
        EXPECT_GE(told[i].first, told[i - 1].first);
    told.clear();
    scene.LookAt({0, 0, 201}, {0, 0, -1}, {0, 1, 0});
    renderer.Render(scene, kWidth, kHeight, error);
    EXPECT_TRUE(told.empty()) << "a camera move lays nothing out";
}

TEST_F(SceneRender, PickingReportsTheSelectableNodeSeen) {
    Scene scene = FixtureScene();
    NodeHandle box = 0, cylinder = 0, faceSet = 0;
    // The fixture has one node of each of these kinds, so each handle is unique; 0 would mean that
    // none was found.
    for (const VisitedNode& visit : scene.Walk()) {
        const NodeKind kind = visit.node->kind;
        if (kind == NodeKind::Box)
            box = visit.node->handle;
        if (kind == NodeKind::Cylinder)
            cylinder = visit.node->handle;
        if (kind == NodeKind::FaceSet)
            faceSet = visit.node->handle;
    }
    ASSERT_TRUE(box && cylinder && faceSet);
    // The cylinder is left unselectable on purpose: it is visible at its pixel, but picking there
    // must give 0.
    scene.SelectableNode(box);
    scene.SelectableNode(faceSet);
    OffscreenRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Start(error)) << error;
    // A hit of 0 means no node. The last case asks for x = 160, one past the last column.
    const struct {
        const char* what;
        int x, y;
        NodeHandle hit;
    } cases[] = {
        {"selectable box", 33, 27, box},
        {"cylinder, not selectable", 127, 30, 0},
        {"selectable face set", 138, 103, faceSet},
        {"background", 80, 60, 0},
        {"outside the picture", kWidth, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(renderer.Pick(scene, kWidth, kHeight, c.x, c.y, error), c.hit) << c.what << " " << error;
    // A skipped node is not hit either.
    scene.CallbackNode([](const Node& node) { return node.tag != kBoxTag; });
    EXPECT_EQ(renderer.Pick(scene, kWidth, kHeight, 33, 27, error), 0u);
}

} // namespace
} // namespace platform::scene

namespace platform::scene {
namespace {

TEST_F(SceneRender, SpheresLinesAndPrimitivesAreDrawn) {
    Scene scene;
    // Without a ProjectionMode call the positions rest on the default projection. The line at y =
    // 60 lies 43.5 pixels above the middle, at about row 60 - 43.5 = 16.5.
    scene.LookAt({0, 0, 200}, {0, 0, -1}, {0, 1, 0});
    scene.LightDirection({0, 0, -1});
    scene.ColorRGB(0, 0, 1, 1);
    scene.Sphere(0, 30, 16, 16);
    scene.ColorRGB(0, 1, 1, 0);
    scene.Line(0, {-100, 60, 0}, {100, 60, 0});
    scene.ColorRGB(0, 1, 0, 1);
    // The fan's four points give two triangles that share the first point and fill a square; pixel
    // (140, 90) is near x = 83, y = -42, inside it.
    scene.Primitive(0, PrimitiveMode::TriangleFan,
                    {{60, -60, 0}, {100, -60, 0}, {100, -20, 0}, {60, -20, 0}});
    const QImage image = Render(scene);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(Near(image.pixel(80, 60), qRgb(0, 255, 255), 40)) << std::hex << image.pixel(80, 60);
    // Which row a thin line falls into depends on the rasteriser, so one yellow pixel in six rows
    // is enough.
    int yellowInRow = 0; // the line at y = 60 lies about 16 pixels below the top
    for (int y = 14; y <= 19; ++y)
        yellowInRow += Near(image.pixel(80, y), qRgb(255, 255, 0), 40) ? 1 : 0;
    EXPECT_GE(yellowInRow, 1);
    EXPECT_TRUE(Near(image.pixel(140, 90), qRgb(255, 0, 255), 40)) << std::hex << image.pixel(140, 90);
}

// A mesh node (the terrain) is drawn like any other geometry.
TEST_F(SceneRender, MeshNodesAreDrawn) {
    Scene scene;
    scene.LookAt({0, 0, 200}, {0, 0, -1}, {0, 1, 0});
    scene.LightDirection({0, 0, -1});
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{-50, -50, 0}, {50, -50, 0}, {0, 50, 0}};
    // One normal for each position, turned to the eye against the light's direction, gives the
    // triangle its full colour.
    mesh->normals.assign(3, Vec3{0, 0, 1});
    scene.ColorRGB(0, 0, 1, 0);
    scene.MeshNode(0, mesh);
    const QImage image = Render(scene);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(Near(image.pixel(80, 65), qRgb(0, 255, 0), 40)) << std::hex << image.pixel(80, 65);
}

} // namespace
} // namespace platform::scene

namespace platform::scene {
namespace {

TEST_F(SceneRender, LightAndFogChangeWhatTheBoxShows) {
    // The expected reds are 0.3 * 255 = 77 from the ambient part and 0.5 * 255 = 128 from the dim
    // light. The fog ends at 100, and the box's front is 190 from the eye, so only the fog's green
    // is left.
    const struct {
        const char* what;
        std::function<void(Scene&)> set;
        QRgb colour;
    } cases[] = {
        {"lit from the eye", [](Scene&) {}, qRgb(255, 0, 0)},
        {"lit from behind: ambient only",
         [](Scene& s) {
             s.LightDirection({0, 0, 1});
         },
         qRgb(77, 0, 0)},
        {"dim light", [](Scene& s) { s.LightColor(0.5f, 0.5f, 0.5f, 0); }, qRgb(128, 0, 0)},
        {"beyond the fog's end", [](Scene& s) { s.SetFog(true, 0, 1, 0, 10, 100); }, qRgb(0, 255, 0)},
    };
    for (const auto& c : cases) {
        Scene scene;
        scene.LookAt({0, 0, 200}, {0, 0, -1}, {0, 1, 0});
        scene.LightDirection({0, 0, -1});
        scene.LightColor(1, 1, 1, 0.3f);
        scene.ColorRGB(0, 1, 0, 0);
        scene.Box(0, {-30, -30, -10}, {30, 30, 10}, kFlagOutside);
        // This runs after the box was added: light and fog act on the whole scene, not just on
        // later nodes. A new scene for each case keeps settings from carrying over.
        c.set(scene);
        const QImage image = Render(scene);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(Near(image.pixel(80, 60), c.colour, 12))
            << c.what << ": " << std::hex << image.pixel(80, 60);
    }
}

// ---- placed objects ----
TEST(TextureLimit, TheDriverIsAskedOnce) {
    // A plain TEST has no SetUp of the fixture, so the application and the context check are
    // repeated here.
    App();
    std::string reason;
    if (!CanCreateGlContext(reason))
        GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
    const int side = MaxTextureSize(1);
    // Every OpenGL 2.1 driver takes 2048 at least; the answer is kept.
    EXPECT_GE(side, 2048);
    // A different argument must not change the answer once it is known.
    EXPECT_EQ(MaxTextureSize(7), side);
}

} // namespace
} // namespace platform::scene
