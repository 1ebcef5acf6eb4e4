/*
 * Checks the windowless run at three levels: the argument parser alone, the scene built from a
 * document made in memory, and the finished program started as a process. The first two call the
 * functions directly and look at the request, the error text or the scene's values. The last
 * writes export bytes into a temporary folder and judges the program by its exit code and stderr.
 */
#include "platform/base/test_folder.h"
#include "platform/scene/scene_graph.h"
#include "raumblick/scene/tr3_test_support.h"
#include "raumblick/viewer/headless.h"

#include <QProcess>
#include <fstream>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

struct ArgsCase {
    std::vector<std::string> args;
    bool accepted;
    std::string says; // part of the error when refused; empty: not a headless run
};

TEST(Headless, ReadsItsSwitchesAndRefusesWrongOnes) {
    const std::vector<ArgsCase> cases = {
        {{"--render", "out.png", "--size", "800x600", "--camera", "3", "a.tr3"}, true, ""},
        {{"--dump-nodes", "a.tr3"}, true, ""},
        {{"a.tr3", "1-10/00000000"}, false, ""},
        {{"--render", "out.png", "a.tr3"}, false, "--render needs --size"},
        {{"--render", "--size", "8x6", "a.tr3"}, false, "path of the picture"},
        {{"--render", "out.png", "--size", "800", "a.tr3"}, false, "WIDTHxHEIGHT"},
        {{"--render", "out.png", "--size", "0x600", "a.tr3"}, false, "WIDTHxHEIGHT"},
        {{"--render", "out.png", "--size", "9000x600", "a.tr3"}, false, "WIDTHxHEIGHT"},
        {{"--dump-nodes", "--camera", "60", "a.tr3"}, false, "from 0 to 59"},
        {{"--dump-nodes", "--camera", "x", "a.tr3"}, false, "from 0 to 59"},
        {{"--dump-nodes", "--zoom", "a.tr3"}, false, "unknown switch --zoom"},
        {{"--dump-nodes", "a.tr3", "b.tr3"}, false, "only one"},
        {{"--dump-nodes"}, false, "needs the path of a 3D export"},
    };
    for (const ArgsCase& c : cases) {
        std::string error;
        const std::optional<HeadlessRequest> request = ParseHeadlessArgs(c.args, error);
        EXPECT_EQ(request.has_value(), c.accepted) << c.args[0] << " " << error;
        // An empty text is found in any string, so this line passes by itself when says is empty;
        // the next one then demands that error is empty too.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.empty(), c.says.empty()) << error;
    }
    // The table only looks at acceptance and error text, so one full command line is parsed again
    // to check where each value lands.
    std::string error;
    const HeadlessRequest request =
        *ParseHeadlessArgs({"--render", "out.png", "--size", "800x600", "--camera", "3", "a.tr3"}, error);
    EXPECT_TRUE(request.render);
    EXPECT_EQ(request.picturePath, "out.png");
    EXPECT_EQ(request.exportPath, "a.tr3");
    EXPECT_EQ(request.width, 800);
    EXPECT_EQ(request.height, 600);
    EXPECT_EQ(request.camera, 3);
}

// Writes an export in memory with a camera in the given slot and reads it back, so the tests see
// the camera as the reader delivers it. EXPECT is used because a failing ASSERT returns without a
// value, which does not compile in a function that returns a document.
CRaumblickDoc DocWithCamera(int slot) {
    test::Tr3TestHeader header;
    header.cameras[slot] = {{100, 50, 200}, {100, 0, 0}, 30, 1};
    const std::vector<uint8_t> bytes = test::MakeTr3(header);
    CRaumblickDoc doc;
    EXPECT_TRUE(doc.ReadExport(bytes, "test.tr3"));
    return doc;
}

TEST(Headless, TheSceneTakesBackgroundCameraAndLightFromTheDocument) {
    const CRaumblickDoc doc = DocWithCamera(3);
    platform::scene::Scene scene;
    std::string error;
    ASSERT_TRUE(BuildViewerScene(doc, 0x00FF8000, 3, scene, error)) << error;
    // 0x00FF8000 holds blue FF, green 80 and red 00; as red, green, blue from 0 to 1 that is 0,
    // 128/255 and 1.
    EXPECT_EQ(scene.GetBackground(), (std::array<float, 3>{0, 128 / 255.0f, 1}));
    const CameraPos& camera = doc.m_cameras[3];
    // The camera goes to the scene in hundredths, as the scene is drawn.
    EXPECT_FLOAT_EQ(scene.GetCamera().eye.x, camera.eyeX * 0.01f);
    EXPECT_FLOAT_EQ(scene.GetCamera().eye.z, camera.eyeZ * 0.01f);
    // The direction is the full way from eye to target, not a unit vector, so it carries the same
    // factor of 0.01.
    EXPECT_FLOAT_EQ(scene.GetCamera().direction.y, (camera.targetY - camera.eyeY) * 0.01f);
    EXPECT_EQ(scene.GetCamera().viewAngle, 30);
    EXPECT_LT(scene.GetLight().direction.y, 0); // from above
    EXPECT_FLOAT_EQ(scene.GetLight().ambient, doc.m_lighting[0]);

    platform::scene::Scene other;
    EXPECT_FALSE(BuildViewerScene(doc, 0, 4, other, error));
    EXPECT_EQ(error, "camera 4 is not set in this export");
    // Without a camera asked for and none stored, the start camera looks at the plan's middle
    // from its south-west corner, as the window's first update does.
    platform::scene::Scene home;
    // A view angle of 0 stands for no stored camera; with any other value the next call would not
    // reach the start camera.
    ASSERT_EQ(doc.m_currentCamera.viewAngle, 0);
    ASSERT_TRUE(BuildViewerScene(doc, 0, std::nullopt, home, error));
    EXPECT_FLOAT_EQ(home.GetCamera().eye.x, 0);
    EXPECT_FLOAT_EQ(home.GetCamera().direction.x, doc.m_planWidth * 0.5f * 0.01f);
    EXPECT_EQ(home.GetCamera().viewAngle, 45);
    // A stored current camera comes before it.
    CRaumblickDoc stored = DocWithCamera(3);
    stored.m_currentCamera = stored.m_cameras[3];
    platform::scene::Scene current;
    ASSERT_TRUE(BuildViewerScene(stored, 0, std::nullopt, current, error));
    // The reference camera points into the first document, but both documents were built from the
    // same slot data, so the eyes must match.
    EXPECT_FLOAT_EQ(current.GetCamera().eye.x, camera.eyeX * 0.01f);
}

TEST(Headless, DumpNodesEndsWithoutAWindowAndRefusesABadExport) {
    platform::TestFolder folder;
    const std::string path = (folder.Path() / "plan.tr3").string();
    const struct {
        std::vector<uint8_t> bytes;
        int exitCode;
        const char* says;
    } cases[] = {
        {test::MakeTr3("plan.tra", test::StraightRecords()), 0, ""},
        {std::vector<uint8_t>(300, 0x5A), 1, "was not opened"},
    };
    for (const auto& c : cases) {
        test::WriteBytesFile(path, c.bytes);
        QProcess p;
        p.start(RAUMBLICK_PROGRAM, {"--dump-nodes", QString::fromStdString(path)});
        ASSERT_TRUE(p.waitForFinished(-1));
        EXPECT_EQ(p.exitCode(), c.exitCode);
        EXPECT_NE(p.readAllStandardError().toStdString().find(c.says), std::string::npos);
    }
    // The file still holds the refused bytes of the last case, yet the error expected is the
    // missing size: the arguments are to be checked before the export is opened.
    QProcess p;
    p.start(RAUMBLICK_PROGRAM, {"--render", "x.png", QString::fromStdString(path)});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_NE(p.readAllStandardError().toStdString().find("--render needs --size"), std::string::npos);
}

} // namespace
} // namespace raumblick
