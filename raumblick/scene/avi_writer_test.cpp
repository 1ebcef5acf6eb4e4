#include "platform/base/test_folder.h"
#include "raumblick/scene/avi_writer.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace raumblick {
namespace {

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t U32(const std::vector<uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

platform::Dib Picture(int width, int height, uint8_t shade) {
    platform::Dib dib(width, height, 24);
    std::fill(dib.Bits().begin(), dib.Bits().end(), shade);
    return dib;
}

TEST(AviWriter, NamesAndFrameCounts) {
    EXPECT_EQ(EnsureAviExtension("clip"), "clip.avi");
    EXPECT_EQ(EnsureAviExtension("clip.avi"), "clip.avi");
    EXPECT_EQ(EnsureAviExtension("navigation"), "navigation"); // "avi" anywhere counts
    EXPECT_EQ(VideoFrameCount(30, 10, 2, 1), 60);
    EXPECT_EQ(VideoFrameCount(1, 10, 2, 1), 21); // one picture: the first picture's rule
    EXPECT_EQ(VideoFrameCount(0, 10, 2, 1), 0);
}

// 10 fps, 3 s, stills 2 and 1: 60 frames of 24 bits at the chosen size, in a file whose sizes
// and index agree with its contents.
TEST(AviWriter, AnUncompressedVideoHoldsEveryFrameWithItsIndex) {
    platform::TestFolder folder;
    AviWriter avi;
    avi.SetFrameSize(66, 50); // rounded down to 64 x 48
    const int frames = VideoFrameCount(30, 10, 2, 1);
    ASSERT_EQ(avi.InitAviEngine(kFourccUncompressed, folder.Path() / "clip", 10000, 0, 10, frames), 0)
        << avi.LastError();
    EXPECT_EQ(avi.LastError(), "Ok");
    for (int i = 0; i < frames; ++i)
        ASSERT_TRUE(avi.AddAviFrame(Picture(64, 48, static_cast<uint8_t>(i * 4)))) << avi.LastError();
    ASSERT_TRUE(avi.CloseAvi());
    const std::vector<uint8_t> b = FileBytes(folder.Path() / "clip.avi");
    ASSERT_GT(b.size(), 224u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(U32(b, 48), 60u); // total frames
    EXPECT_EQ(U32(b, 64), 64u); // width
    EXPECT_EQ(U32(b, 68), 48u); // height
    EXPECT_EQ(std::memcmp(&b[112], "DIB ", 4), 0);
    EXPECT_EQ(U32(b, 140), 60u); // stream length
    EXPECT_EQ(b[186], 24);       // bits per pixel
    const uint32_t image = 64 * 3 * 48;
    const std::size_t index = 224 + 60 * (8 + image);
    EXPECT_EQ(std::memcmp(&b[index], "idx1", 4), 0);
    EXPECT_EQ(U32(b, index + 4), 60u * 16);
    EXPECT_EQ(U32(b, index + 8 + 16 * 59 + 8), 4 + 59 * (8 + image)); // offset from "movi"

    if (std::system("command -v ffprobe >/dev/null 2>&1") == 0) {
        const std::string probe = "test \"$(ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                  "stream=nb_read_frames -of csv=p=0 " +
                                  (folder.Path() / "clip.avi").string() + ")\" = 60";
        EXPECT_EQ(std::system(probe.c_str()), 0);
    }
}

// An older video of the name stays whole while the new one is written, and is replaced at the
// close.
TEST(AviWriter, AnOlderVideoStaysUntilTheNewOneIsComplete) {
    platform::TestFolder folder;
    const std::filesystem::path clip = folder.Path() / "clip.avi";
    std::ofstream(clip, std::ios::binary) << "older video";
    AviWriter avi;
    avi.SetFrameSize(64, 48);
    ASSERT_EQ(avi.InitAviEngine(kFourccUncompressed, clip, 10000, 0, 10, 2), 0) << avi.LastError();
    ASSERT_TRUE(avi.AddAviFrame(Picture(64, 48, 10)));
    EXPECT_EQ(FileBytes(clip).size(), 11u) << "untouched while recording";
    ASSERT_TRUE(avi.CloseAvi());
    const std::vector<uint8_t> b = FileBytes(clip);
    ASSERT_GT(b.size(), 224u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "clip.avi.part"));
}

TEST(AviWriter, MotionJpegAndTheRefusals) {
    platform::TestFolder folder;
    AviWriter avi;
    avi.SetFrameSize(64, 48);
    ASSERT_EQ(avi.InitAviEngine(kFourccMjpeg, folder.Path() / "mj.avi", 8000, 0, 25, 3), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(avi.AddAviFrame(Picture(64, 48, 200)));
    EXPECT_FALSE(avi.AddAviFrame(Picture(32, 48, 0))); // a picture of another size names its frame
    EXPECT_NE(avi.LastError().find("frame 4"), std::string::npos);
    ASSERT_TRUE(avi.CloseAvi());
    const std::vector<uint8_t> b = FileBytes(folder.Path() / "mj.avi");
    EXPECT_EQ(std::memcmp(&b[112], "MJPG", 4), 0);
    EXPECT_EQ(std::memcmp(&b[224], "00dc", 4), 0);
    EXPECT_EQ(b[232], 0xFF); // a JPEG begins each frame
    EXPECT_EQ(b[233], 0xD8);

    // An uncompressed video over 1 GiB is refused before anything is written.
    AviWriter big;
    big.SetFrameSize(1920, 1080);
    EXPECT_NE(big.InitAviEngine(kFourccUncompressed, folder.Path() / "big.avi", 10000, 0, 25, 200), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "big.avi"));
    // A folder that is not there.
    AviWriter lost;
    lost.SetFrameSize(64, 48);
    EXPECT_NE(lost.InitAviEngine(kFourccUncompressed, folder.Path() / "no" / "x.avi", 10000, 0, 25, 1), 0);
    EXPECT_EQ(lost.LastError().rfind("AVI Engine failed to initialize. Check filename ", 0), 0u);
}

} // namespace
} // namespace raumblick
