/*
 * Checks the texture tables on their own first, then the loader that works from them. The table
 * test compares chosen rows of TextureList and the role mapping of SharedRole without touching the
 * disk. The loader tests run LoadSceneTextures once on the shipped data, for the sets 0 to 3, and
 * once on a small temporary folder with one good and one bad picture, and compare its counts with
 * the length of the list.
 */
#include "platform/base/test_folder.h"
#include "platform/image/bmp.h"
#include "platform/image/picture_kit.h"
#include "raumblick/scene/scene_textures.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

// The result points into `list`, so the vector must outlive it. Roles that borrow another role's
// texture are not listed and give nullptr.
const TextureEntry* Find(const std::vector<TextureEntry>& list, TextureRole role) {
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const TextureEntry& e) { return e.role == role; });
    return it == list.end() ? nullptr : &*it;
}

TEST(SceneTextures, EachSetNamesItsOwnFiles) {
    using R = TextureRole;
    // The file counts differ by set: 39 for 0 and 1, 38 for 2, 30 for 3. The rows with 5 and -1
    // pin down numbers outside that range: 5 gives 29 files, -1 the same 39 as set 0.
    const struct {
        int set;
        std::size_t files;
        R role;
        const char* file; // nullptr: the set has no texture for the role
        TextureSampling sampling;
        int size;
    } cases[] = {
        {0, 39, R::Ballast, "models\\schotter.bmp", TextureSampling::MipmapNearest, 256},
        {1, 39, R::RockFace, "models\\felsx.bmp", TextureSampling::MipmapLinear, 256},
        {2, 38, R::RockFace, "models\\felsxw.bmp", TextureSampling::MipmapLinear, 128},
        {2, 38, R::Twig2, nullptr, {}, 0},
        {3, 30, R::Ballast, nullptr, {}, 0},
        {3, 30, R::Water, "models\\wassers.bmp", TextureSampling::Linear, 256},
        {3, 30, R::Slate, nullptr, {}, 0},
        {5, 29, R::Water, nullptr, {}, 0},
        {5, 29, R::Roof1, "models\\dach1.bmp", TextureSampling::MipmapNearest, 256},
        {-1, 39, R::Tree, "models\\baum.bmp", TextureSampling::MipmapNearest, 256},
        {0, 39, R::PlatformEdge4, "models\\textureQuader04.bmp", TextureSampling::Nearest, 256},
        {0, 39, R::RoadBallast2, nullptr, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        SCOPED_TRACE(static_cast<int>(c.role));
        const std::vector<TextureEntry> list = TextureList(c.set);
        EXPECT_EQ(list.size(), c.files);
        const TextureEntry* e = Find(list, c.role);
        // Compares presence on both sides and ends the test on a mismatch, so the block below
        // never meets a null file name.
        ASSERT_EQ(e != nullptr, c.file != nullptr);
        if (e) {
            EXPECT_EQ(e->file, c.file);
            EXPECT_EQ(e->sampling, c.sampling);
            EXPECT_EQ(e->size, c.size);
        }
    }
    EXPECT_EQ(SharedRole(R::RoadBallast3), R::Ballast);
    EXPECT_EQ(SharedRole(R::ModelSheetRoof), R::SheetRoof);
    EXPECT_EQ(SharedRole(R::Field), R::Field);
}

TEST(SceneTextures, EveryShippedTextureLoadsAndSharedRolesShareIt) {
    const std::filesystem::path data = BRAMBEL_DATA_DIR;
    for (int set = 0; set <= 3; ++set) {
        SCOPED_TRACE(set);
        const SceneTextures t = LoadSceneTextures(data, set, true);
        // The message is evaluated just when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(t.problems.empty()) << t.problems.front();
        EXPECT_EQ(t.loaded, TextureList(set).size());
        for (const TextureEntry& e : TextureList(set)) {
            ASSERT_NE(t.Picture(e.role), nullptr) << e.file;
            EXPECT_EQ(t.Picture(e.role)->BitCount(), 24) << e.file;
        }
        // Compares addresses: the roles must hold the same picture object, not equal copies. In
        // set 3 both sides are null, since that set lists no ballast.
        EXPECT_EQ(t.Picture(TextureRole::RoadBallast1), t.Picture(TextureRole::Ballast));
        EXPECT_EQ(t.Picture(TextureRole::ModelWall), t.Picture(TextureRole::Wall));
        // The comparison above would also hold for two nulls, so the wall is checked for a picture
        // too.
        EXPECT_NE(t.Picture(TextureRole::ModelWall), nullptr);
    }
    EXPECT_EQ(LoadSceneTextures(data, 3, true).Picture(TextureRole::RoadBallast1), nullptr);
    const SceneTextures off = LoadSceneTextures(data, 0, false);
    EXPECT_EQ(off.loaded, 0u);
    EXPECT_TRUE(off.problems.empty());
    EXPECT_TRUE(
        std::all_of(off.pictures.begin(), off.pictures.end(), [](const auto& p) { return p == nullptr; }));
}

TEST(SceneTextures, FindsFilesInAnyCaseAndLeavesMissingOrBadOnesEmpty) {
    platform::TestFolder folder;
    std::filesystem::create_directories(folder.Path() / "MODELS");
    ASSERT_EQ(platform::PictureWriteBmp(folder.Path() / "MODELS" / "Schotter.BMP", platform::Dib(2, 2, 24)),
              "");
    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // file before the loader reads it.
    std::ofstream(folder.Path() / "MODELS" / "kohle.bmp") << "no picture";
    const SceneTextures t = LoadSceneTextures(folder.Path(), 0, true);
    EXPECT_EQ(t.loaded, 1u);
    ASSERT_NE(t.Picture(TextureRole::Ballast), nullptr);
    EXPECT_EQ(t.Picture(TextureRole::Ballast)->Width(), 2);
    EXPECT_EQ(t.Picture(TextureRole::RoadBallast3), t.Picture(TextureRole::Ballast));
    EXPECT_EQ(t.Picture(TextureRole::Coal), nullptr);
    EXPECT_EQ(t.Picture(TextureRole::Water), nullptr);
    // One of the 39 files loads, so 38 problems are expected. The check must stop the test on
    // failure because the entries are indexed below.
    ASSERT_EQ(t.problems.size(), TextureList(0).size() - 1);
    EXPECT_NE(t.problems[0].find("kohle.bmp"), std::string::npos) << t.problems[0];
    // Problems come in loading order: ballast loads, so coal is first. Its file exists but is
    // unreadable, which must not be reported as missing.
    EXPECT_EQ(t.problems[0].find("not found"), std::string::npos) << t.problems[0];
    EXPECT_NE(t.problems[1].find("fels0.bmp: not found"), std::string::npos) << t.problems[1];
}

} // namespace
} // namespace raumblick
