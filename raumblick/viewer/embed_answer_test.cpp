#include "raumblick/viewer/embed_answer.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace raumblick {
namespace {

// The planner reads these very lines (track/document/preview3d_test.cpp holds the same bytes).
TEST(EmbedAnswer, LinesAndPath) {
    EXPECT_EQ(EmbedAnswerText(0x0000ABCDu), "embedded 0000ABCD\n");
    EXPECT_EQ(EmbedAnswerText(0xDEADBEEFu), "embedded DEADBEEF\n");
    EXPECT_EQ(EmbedAnswerText(std::nullopt), "failed\n");
    EXPECT_EQ(EmbedAnswerPath("/d/track.tr3", 0x1A2B), std::filesystem::path("/d/~embed3d_00001A2B.tmp"));
}

TEST(EmbedAnswer, WrittenWholeOrNotAtAll) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("embed_answer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WriteEmbedAnswer(dir / "track.tr3", 7, 0x42u));
    std::ifstream in(dir / "~embed3d_00000007.tmp", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "embedded 00000042\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "~embed3d_00000007.tmp.part"));
    // A folder that is not there: false, and nothing left behind.
    EXPECT_FALSE(WriteEmbedAnswer(dir / "none" / "track.tr3", 7, std::nullopt));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace raumblick
