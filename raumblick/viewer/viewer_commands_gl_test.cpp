/*
 * Drives the viewer's commands against a real OpenGL context: saving a picture, writing a video,
 * and picking ribs and start points in the view. Each test writes a small export into a temporary
 * folder, loads it with PrepareViewer and opens a ViewerWindow on the result. Dialogs and the file
 * name chooser are replaced by lambdas, so the commands run without a user. The picking tests
 * place the scene's camera themselves, so that the middle pixel of the view must hit the wanted
 * node. Where no context can be made the tests skip.
 */
#include "platform/base/archive.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "platform/image/picture_kit.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/finishing_passes.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/scene/tr3_test_support.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/spante_view.h"
#include "raumblick/viewer/viewer_commands.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace raumblick {
namespace {

// Kept to the end: destroying it would unload the GL driver before the leak check.
QApplication& App() {
    // QApplication keeps references to argc and argv for its whole life, so both must be static;
    // as locals they would dangle after the first call.
    static int argc = 1;
    static char name[] = "raumblick_commands_gl_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A window on a small export with a view of 800 x 600, where GL can be had.
class CommandsGl : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        std::string reason;
        // The application has to exist before a context is tried. GTEST_SKIP returns from SetUp
        // and the test body is then not run, so the tests may use start and window unchecked.
        if (!platform::scene::CanCreateGlContext(reason))
            GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
        const std::string path = (folder.Path() / "track.tr3").string();
        const std::vector<uint8_t> bytes =
            test::MakeTr3(test::Tr3TestHeader{}, test::StraightRecords(), true);
        test::WriteBytesFile(path, bytes);
        std::string error;
        start = PrepareViewer({path, "1-10/00000000"}, nullptr, error, nullptr);
        ASSERT_TRUE(start) << error;
        window = std::make_unique<ViewerWindow>(*start, ViewerSettings{}, folder.Path() / "raumblick.ini",
                                                SceneTextures{});
        window->View()->resize(800, 600);
    }
    // Members are destroyed from the bottom up: the window goes before the start data it was built
    // on, and the folder with its files goes last.
    platform::TestFolder folder;
    std::optional<ViewerStart> start;
    std::unique_ptr<ViewerWindow> window;
};

// "200%..." on an 800 x 600 view writes a 1600 x 1200 picture; a name ending in ".JPG" gets ".jpg".
TEST_F(CommandsGl, APictureAtTwiceTheViewsSize) {
    ViewerWindow& window = *this->window;
    const std::string shot = (folder.Path() / "shot.JPG").string();
    // Stands in for the save dialog: it returns the name and reports filter 2 through index, which
    // the command must then keep as FilterIndex.
    window.Commands()->SetSaveNameChooser(
        [&shot](const QString&, const QString&, const QString&, int* index) {
            *index = 2;
            return QString::fromStdString(shot);
        });
    ASSERT_TRUE(window.Commands()->SavePicture(2));
    // The extension is appended, not swapped: the file on disk is "shot.JPG.jpg".
    const auto info = platform::ReadPictureInfo(shot + ".jpg");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->width, 1600);
    EXPECT_EQ(info->height, 1200);
    EXPECT_EQ(window.Settings().FilterIndex, 2);
}

// 10 fps, 3 s, stills of 2 and 1 s, uncompressed: 60 frames of the chosen size in "clip.avi".
TEST_F(CommandsGl, AVideoOfTheCameraTurningAroundTheFocus) {
    ViewerWindow& window = *this->window;
    ViewerCommands& commands = *window.Commands();
    // The runner replaces the modal loop. It fills in the video dialog, merely accepts any other
    // one, and its true means OK.
    commands.SetDialogRunner([](QDialog& d) {
        if (auto* video = dynamic_cast<CVideoDlg*>(&d)) {
            video->Length()->setValue(3);
            video->FramesPerSecond()->setValue(10);
            video->StillBefore()->setValue(2);
            video->StillAfter()->setValue(1);
            video->Movement(1)->setChecked(true);
            video->Size()->setValue(64);
        }
        d.accept();
        return true;
    });
    const std::string clip = (folder.Path() / "clip").string();
    commands.SetSaveNameChooser([&clip](const QString&, const QString&, const QString&, int*) {
        return QString::fromStdString(clip);
    });
    const CameraPos before = window.View()->Camera().Stored();
    platform::MessageRecorder messages;
    commands.CreateVideo();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, kTextVideoCreated);
    std::ifstream in(clip + ".avi", std::ios::binary);
    const std::vector<uint8_t> avi((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The headers of a plain AVI with one video stream end at byte 224, so this check also keeps
    // the fixed offsets below within the buffer.
    ASSERT_GT(avi.size(), 224u);
    // AVI numbers are little-endian. The top byte is cast first, since shifting a promoted int of
    // 128 or more by 24 would reach the sign bit.
    auto u32 = [&avi](std::size_t at) {
        return avi[at] | avi[at + 1] << 8 | avi[at + 2] << 16 | static_cast<uint32_t>(avi[at + 3]) << 24;
    };
    // Total frames in the main header: 2 s still, 3 s of movement and 1 s still make 6 s, at 10
    // frames per second 60.
    EXPECT_EQ(u32(48), 60u);
    EXPECT_EQ(u32(64), 256u); // the size slider at 64: 256 wide
    EXPECT_EQ(u32(68), 192u); // 4:3 like the view
    // Bits per pixel in the stream's bitmap header: uncompressed 24-bit colour.
    EXPECT_EQ(avi[186], 24);
    // The camera is back where it was.
    EXPECT_TRUE(IsCurrentCameraPos(before, window.View()->Camera().Stored()));
}

// ---- display toggles ----

// A click on the rib panel in the middle of the view selects the rib and opens the rib row; a
// click into the empty sky clears the selection and closes the row again.
TEST(ViewerCommandsGl, APickOnARibPanelSelectsItAndNothingClosesTheRibRow) {
    App();
    std::string reason;
    if (!platform::scene::CanCreateGlContext(reason))
        GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
    platform::TestFolder folder;
    std::vector<uint8_t> records = test::StraightRecords();
    platform::ArchiveWriter w;
    // The rib record is appended by hand to the ready-made straight: a type byte, two end points
    // as four floats, then the name.
    w.WriteByte(0x06); // a rib across the straight
    for (float v : {90.0f, -100.0f, 90.0f, 100.0f})
        w.WriteFloat(v);
    w.WriteString("Mitte");
    records.insert(records.end(), w.Bytes().begin(), w.Bytes().end());
    const std::string path = (folder.Path() / "track.tr3").string();
    const std::vector<uint8_t> bytes = test::MakeTr3(test::Tr3TestHeader{}, records, true);
    test::WriteBytesFile(path, bytes);
    std::string error;
    const std::optional<ViewerStart> start = PrepareViewer({path, "1-10/00000000"}, nullptr, error, nullptr);
    ASSERT_TRUE(start) << error;
    CRaumblickDoc& doc = *start->doc;
    ViewerWindow window(*start, ViewerSettings{}, folder.Path() / "raumblick.ini", SceneTextures{});
    window.show();
    // The splitter sizes and the view's centre are read further down, and they mean something once
    // the window has been shown and laid out.
    QApplication::processEvents();
    if (!doc.m_ribsShown)
        window.FindCommand(display_command::kRibs)->trigger();
    ASSERT_TRUE(doc.m_ribsShown);
    ASSERT_TRUE(window.FindCommand(display_command::kRibs)->isChecked());

    // Look straight at the middle of the panel from half a metre in front of it.
    platform::scene::Scene& scene = doc.m_scene;
    const platform::scene::Node* group = scene.Find(doc.m_ribGroup);
    ASSERT_NE(group, nullptr);
    using platform::scene::Vec3;
    Vec3 middle{}, normal{};
    for (const auto& v : scene.Walk())
        if (v.node->parent == doc.m_ribGroup && v.node->kind == platform::scene::NodeKind::Box) {
            // points[1] is taken as the corner opposite the box's origin, so for b = (20, 10) the
            // middle of its face is (10, 5, 0). A second point one unit along z, sent through the
            // same transform, gives the panel's direction in the world.
            const Vec3 b = v.node->points[1];
            middle = platform::scene::TransformPoint(v.transform, {b.x / 2, b.y / 2, 0});
            const Vec3 front = platform::scene::TransformPoint(v.transform, {b.x / 2, b.y / 2, 1});
            normal = {front.x - middle.x, front.y - middle.y, front.z - middle.z};
        }
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    // If no box was found the normal is still zero, and the division below would give no usable
    // direction.
    ASSERT_GT(length, 0);
    normal = {normal.x / length, normal.y / length, normal.z / length};
    // The eye stands 5 units out along the normal and looks back along it, so the panel's middle
    // falls on the centre pixel.
    scene.LookAt({middle.x + 5 * normal.x, middle.y + 5 * normal.y, middle.z + 5 * normal.z},
                 {-normal.x, -normal.y, -normal.z}, {0, 1, 0});
    scene.ProjectionMode(45, 0.1f, 1000);

    CRaumblickView& view = *window.View();
    auto press = [&view](QPoint at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    press(QPoint(view.width() / 2, view.height() / 2));
    EXPECT_EQ(window.RibPane()->SelectedRib(), 0);
    EXPECT_GT(window.Splitter()->sizes().value(1), 0);
    EXPECT_EQ(scene.Find(doc.m_ribs[0].colourNode)->values, (std::array<float, 4>{1, 0, 0, 1}));

    // ApplyCamera may have put the view's camera back; look at the panel again, click beside it.
    scene.LookAt({middle.x + 5 * normal.x, middle.y + 5 * normal.y, middle.z + 5 * normal.z},
                 {-normal.x, -normal.y, -normal.z}, {0, 1, 0});
    press(QPoint(2, 2));
    EXPECT_EQ(window.RibPane()->SelectedRib(), -1);
    EXPECT_EQ(window.Splitter()->sizes().value(1), 0);
    EXPECT_EQ(scene.Find(doc.m_ribs[0].colourNode)->values, (std::array<float, 4>{0.8f, 0.68f, 0.3f, 1}));

    // Ribs hidden: a click only anchors a drag.
    window.FindCommand(display_command::kRibs)->trigger();
    EXPECT_FALSE(doc.m_ribsShown);
    // The centre pixel hit the rib before; with the ribs hidden an empty PickedItem comes back.
    EXPECT_EQ(window.Commands()->PickAt(QPoint(view.width() / 2, view.height() / 2)), PickedItem{});
}

// A click on a start point's marker hands its number to the ride's start.
TEST(ViewerCommandsGl, APickOnAStartPointStartsTheRideThere) {
    App();
    std::string reason;
    if (!platform::scene::CanCreateGlContext(reason))
        GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
    platform::TestFolder folder;
    const std::string path = (folder.Path() / "track.tr3").string();
    test::Tr3TestHeader h;
    h.landscapeMode = 0; // the marker stands on the filled landscape
    const std::vector<uint8_t> bytes = test::MakeTr3(h, test::StraightRecords(), true);
    test::WriteBytesFile(path, bytes);
    std::string error;
    const std::optional<ViewerStart> start = PrepareViewer({path, "1-10/00000000"}, nullptr, error, nullptr);
    ASSERT_TRUE(start) << error;
    CRaumblickDoc& doc = *start->doc;
    doc.AddStartPoint(SimStartPoint{40, 0, 0, 0, -1});
    AddStartPointMarkers(doc);
    ASSERT_GT(doc.m_scene.Find(doc.m_startPointGroup)->children.size(), 1u);
    ViewerWindow window(*start, ViewerSettings{}, folder.Path() / "raumblick.ini", SceneTextures{});
    window.show();
    QApplication::processEvents();
    QAction& starts = *window.FindCommand(display_command::kStartPoints);
    ASSERT_TRUE(starts.isEnabled());
    if (!doc.m_startPointsShown)
        starts.trigger();
    ASSERT_TRUE(starts.isChecked());
    int started = -1;
    window.Commands()->SetStartSimulationHook([&started](int point) { started = point; });

    // Look down on the marker's arrow from half a metre above it.
    using platform::scene::Vec3;
    platform::scene::Scene& scene = doc.m_scene;
    Vec3 foot{};
    // The first cylinder under the marker group is taken; its local origin, moved into the world,
    // is the spot to aim at.
    for (const auto& v : scene.Walk())
        if (v.node->parent == doc.m_startPointGroup && v.node->kind == platform::scene::NodeKind::Cylinder) {
            foot = platform::scene::TransformPoint(v.transform, {0, 0, 0});
            break;
        }
    // Looking straight down, the y axis cannot be the up vector because it is parallel to the view
    // direction; -z takes its place.
    scene.LookAt({foot.x, foot.y + 5, foot.z}, {0, -1, 0}, {0, 0, -1});
    scene.ProjectionMode(45, 0.1f, 1000);
    CRaumblickView& view = *window.View();
    // No mouse event is sent: PickAt itself returns the item, calls the hook and remembers the
    // point.
    EXPECT_EQ(window.Commands()->PickAt(QPoint(view.width() / 2, view.height() / 2)),
              (PickedItem{PickedItem::StartPoint, 0}));
    EXPECT_EQ(started, 0);
    EXPECT_EQ(window.Commands()->PickedStartPoint(), 0);
}

} // namespace
} // namespace raumblick
