#include "platform/base/folders.h"
#include "platform/base/test_folder.h"
#include "platform/base/text_file.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TextFile, LineEndsConvertLikeTextMode) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb\r\n", "a\nb\n"}, {"a\nb", "a\nb"}, {"a\rb\r", "a\rb\r"}, {"\r\r\n", "\r\n"}, {"", ""},
    };
    for (const auto& [file, text] : cases)
        EXPECT_EQ(FromTextMode(file), text) << file;
    EXPECT_EQ(ToTextMode("a\nb\r\nc\n\n"), "a\r\nb\r\nc\r\n\r\n");
    EXPECT_EQ(ToTextMode("\n"), "\r\n");
}

TEST(TextFile, ReadsLinesLikeFgets) {
    TextReader reader("; comment\r\n12345678\r\nlast");
    EXPECT_EQ(reader.ReadLine(), "; comment\n");
    EXPECT_EQ(reader.ReadLine(5), "1234"); // a buffer of 5 holds 4 characters
    EXPECT_EQ(reader.ReadLine(5), "5678");
    EXPECT_EQ(reader.ReadLine(5), "\n");
    EXPECT_EQ(reader.ReadLine(1), std::nullopt);
    EXPECT_EQ(reader.ReadLine(), "last");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.ReadLine(), std::nullopt);
    reader.Rewind();
    EXPECT_EQ(reader.ReadLineText(), "; comment");
    EXPECT_EQ(reader.ReadLineText(), "12345678");
    EXPECT_EQ(reader.ReadLineText(), "last");
    EXPECT_EQ(reader.ReadLineText(), std::nullopt);
    TextReader empty("");
    EXPECT_EQ(empty.ReadLineText(), std::nullopt);
    TextReader blank("\n");
    EXPECT_EQ(blank.ReadLineText(), "");
    EXPECT_EQ(blank.ReadLineText(), std::nullopt);
}

TEST(TextFile, WritesAtomicallyWithCrLf) {
    TestFolder dir;
    const auto file = dir.Path() / "tips.txt";
    {
        TextWriter writer(file);
        ASSERT_TRUE(writer.IsOpen());
        writer.Write("first\nsecond\n");
        EXPECT_EQ(writer.Commit(), "");
    }
    EXPECT_EQ(ReadFile(file), "first\r\nsecond\r\n");
    {
        TextWriter writer(file);
        writer.Write("lost\n"); // no Commit
    }
    auto reader = TextReader::Open(file);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->ReadLine(), "first\n");
    std::string error;
    EXPECT_FALSE(TextReader::Open(dir.Path() / "none.txt", &error));
    EXPECT_NE(error, "");
}

} // namespace
} // namespace platform
