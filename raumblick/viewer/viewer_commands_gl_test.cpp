#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "platform/image/picture_kit.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/scene/tr3_test_support.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/viewer_commands.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"

#include <QApplication>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace raumblick {
namespace {

// Kept to the end: destroying it would unload the GL driver before the leak check.
QApplication& App() {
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
        if (!platform::scene::CanCreateGlContext(reason))
            GTEST_SKIP() << "no OpenGL context on this machine: " << reason;
        const std::string path = (folder.Path() / "track.tr3").string();
        const std::vector<uint8_t> bytes =
            test::MakeTr3(test::Tr3TestHeader{}, test::StraightRecords(), true);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::string error;
        start = PrepareViewer({path, "1-10/00000000"}, nullptr, error, nullptr);
        ASSERT_TRUE(start) << error;
        window = std::make_unique<ViewerWindow>(*start, ViewerSettings{}, folder.Path() / "raumblick.ini",
                                                SceneTextures{});
        window->View()->resize(800, 600);
    }
    platform::TestFolder folder;
    std::optional<ViewerStart> start;
    std::unique_ptr<ViewerWindow> window;
};

// "200%..." on an 800 x 600 view writes a 1600 x 1200 picture; a name ending in ".JPG" gets ".jpg".
TEST_F(CommandsGl, APictureAtTwiceTheViewsSize) {
    ViewerWindow& window = *this->window;
    const std::string shot = (folder.Path() / "shot.JPG").string();
    window.Commands()->SetSaveNameChooser(
        [&shot](const QString&, const QString&, const QString&, int* index) {
            *index = 2;
            return QString::fromStdString(shot);
        });
    ASSERT_TRUE(window.Commands()->SavePicture(2));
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
    ASSERT_GT(avi.size(), 224u);
    auto u32 = [&avi](std::size_t at) {
        return avi[at] | avi[at + 1] << 8 | avi[at + 2] << 16 | static_cast<uint32_t>(avi[at + 3]) << 24;
    };
    EXPECT_EQ(u32(48), 60u);
    EXPECT_EQ(u32(64), 256u); // the size slider at 64: 256 wide
    EXPECT_EQ(u32(68), 192u); // 4:3 like the view
    EXPECT_EQ(avi[186], 24);
    // The camera is back where it was.
    EXPECT_TRUE(IsCurrentCameraPos(before, window.View()->Camera().Stored()));
}

} // namespace
} // namespace raumblick
