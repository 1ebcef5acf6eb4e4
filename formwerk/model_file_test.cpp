/*
 * Checks that a model file's bytes split into generated line and edit text, and that joining and
 * saving put them back together. One test body runs over a table of byte strings in memory; the
 * file tests each work in a temporary folder of their own and compare the bytes on disk or the
 * message returned.
 */
#include "formwerk/model_file.h"
#include "platform/base/folders.h"
#include "platform/base/test_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace formwerk {
namespace {

struct SplitCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold
    // letters, digits and underscores only.
    const char* name;
    std::string bytes;
    std::string generated;
    std::string edit;
};

class SplitModelFileTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitModelFileTest, SeparatesTheGeneratedLine) {
    // The parameter is const, so this picks the string_view overload, which copies the bytes and
    // hands the copy to the overload that takes them over; one call runs both.
    const ModelFileText text = SplitModelFile(GetParam().bytes);
    EXPECT_EQ(text.generatedLine, GetParam().generated);
    EXPECT_EQ(text.editText, GetParam().edit);
}

// Cases with CR LF breaks throughout are cut in place; "empty", "lfAndNoLastBreak" and
// "loneCrIsOneBreak" are rebuilt line by line. In "lastMarkWins" both marked lines leave the edit
// text, though only the second is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitModelFileTest,
    testing::Values(
        SplitCase{"empty", "", "", ""},
        SplitCase{"crlf", "BOX 0,0,0,1,1,1\r\nCOLOR 1,0,0\r\n", "", "BOX 0,0,0,1,1,1\r\nCOLOR 1,0,0\r\n"},
        SplitCase{"lfAndNoLastBreak", "a\nb", "", "a\r\nb\r\n"},
        SplitCase{"loneCrIsOneBreak", "a\rb\r\n\r\n", "", "a\r\nb\r\n\r\n"},
        SplitCase{"generatedNotFirst", "x\r\n//Formwerk_generiert:C1,\r\ny\r\n", "//Formwerk_generiert:C1,",
                  "x\r\ny\r\n"},
        SplitCase{"lastMarkWins", "//Formwerk_a\r\nq\r\nCOLOR 1 //Formwerk_b\r\n", "COLOR 1 //Formwerk_b",
                  "q\r\n"},
        SplitCase{"cp1252Kept", "// Gr\xFCn\r\n", "", "// Gr\xFCn\r\n"},
        SplitCase{"longLineWhole", std::string(5000, 'k') + "\r\n", "", std::string(5000, 'k') + "\r\n"}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(JoinModelFile, PutsTheGeneratedLineFirstAndAddsNothingWithoutOne) {
    EXPECT_EQ(JoinModelFile("", "a\r\n"), "a\r\n");
    EXPECT_EQ(JoinModelFile("//Formwerk_generiert:", "a\r\nb"), "//Formwerk_generiert:\r\na\r\nb");
}

TEST(ModelFileIo, SaveWritesTheGeneratedLineAsLineOneAndLoadsBack) {
    platform::TestFolder folder;
    const auto file = folder.Path() / "m.fwk";
    ASSERT_EQ(SaveModelText(file, "//Formwerk_generiert:C0.00,0.0,-0.00,", "COLOR 1,0,0\r\n"), "");
    EXPECT_EQ(*platform::ReadFile(file), "//Formwerk_generiert:C0.00,0.0,-0.00,\r\nCOLOR 1,0,0\r\n");
    std::string error;
    const std::optional<ModelFileText> back = LoadModelText(file, error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->generatedLine, "//Formwerk_generiert:C0.00,0.0,-0.00,");
    EXPECT_EQ(back->editText, "COLOR 1,0,0\r\n");
}

TEST(ModelFileIo, AMissingFileIsAMessageNamingIt) {
    platform::TestFolder folder;
    std::string error;
    EXPECT_FALSE(LoadModelText(folder.Path() / "none.fwk", error));
    EXPECT_NE(error.find("none.fwk"), std::string::npos);
}

TEST(ModelFileIo, AFailedSaveKeepsTheOldFile) {
    platform::TestFolder folder;
    const auto sub = folder.Path() / "ro";
    std::filesystem::create_directory(sub);
    const auto file = sub / "m.fwk";
    ASSERT_EQ(SaveModelText(file, "", "old\r\n"), "");
    // The file itself stays writable; it is the folder that refuses new entries, which stops the
    // temporary file.
    std::filesystem::permissions(
        sub, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                 std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                 std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // Root ignores permission bits, so the save has to run without those rights to fail.
    EXPECT_TRUE(platform::InUnprivilegedChild([&] { return !SaveModelText(file, "", "new\r\n").empty(); }));
    EXPECT_EQ(*platform::ReadFile(file), "old\r\n");
}

} // namespace
} // namespace formwerk
