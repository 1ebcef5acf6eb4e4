/*
 * Checks the backdrop helpers with tables of fixed values and with small folders built for the
 * single test. The tests that touch files first look at the bare folder, then add files or folders
 * and call the same function again, so the order of their steps matters.
 */
#include "hegewart/pack/backdrops.h"
#include "hegewart/pack/zip_test_support.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace hegewart;
using hegewart::test::TempFolder;
using hegewart::test::WriteAll;

namespace {

TEST(Backdrops, DayStampAndAddress) {
    const struct { int month, day, stamp; } cases[] = {{1, 1, 1}, {3, 1, 63}, {12, 31, 372}, {2, 29, 60}};
    for (const auto& c : cases)
        EXPECT_EQ(DayStamp(c.month, c.day), c.stamp) << c.month << "/" << c.day;
    EXPECT_EQ(PackUrl("https://h.example", "kulissen.zip", 3, 1),
              "https://h.example/download/kulissen.zip?v=63");
    EXPECT_EQ(PackUrl("http://127.0.0.1:8/", "kulissen.zip", 1, 1),
              "http://127.0.0.1:8/download/kulissen.zip?v=1");
}

TEST(Backdrops, ProgressText) {
    // The rows cover an unknown size, a total too small to show in MiB, and one beyond 32 bits:
    // 5,000,000,000 / 1,048,576 is 4768.37.
    const struct {
        std::int64_t received, total;
        const char* text;
    } cases[] = {{0, 0, "Starte Download..."},
                 {100, -1, "Starte Download..."},
                 {512 * 1024, 2 * 1024 * 1024, "25% von 2.00MB"},
                 {1, 3, "33% von 0.00MB"},
                 {5000000000LL, 5000000000LL, "100% von 4768.37MB"}};
    for (const auto& c : cases)
        EXPECT_EQ(ProgressText(c.received, c.total), c.text);
}

TEST(Backdrops, CountsPicturesOfBothFolderNames) {
    TempFolder temp;
    EXPECT_EQ(CountBackdrops(temp.Path()), 0);
    // Makes kulissen too, and in it a folder with a picture's ending, which must not count.
    fs::create_directories(temp.Path() / "kulissen/sub.jpg");
    // The first three count; "jpg" is shorter than an ending with its dot and "e.jpeg" ends in
    // "jpeg".
    for (const char* name : {"a.jpg", "b.JPG", "c.Bmp", "d.txt", "jpg", "e.jpeg"})
        WriteAll(temp.Path() / "kulissen" / name, "x");
    EXPECT_EQ(CountBackdrops(temp.Path()), 3);
    fs::create_directories(temp.Path() / "Kulissen");
    WriteAll(temp.Path() / "Kulissen/old.bmp", "x");
    EXPECT_EQ(CountBackdrops(temp.Path()), 4);
}

TEST(Backdrops, ServerFromTheSettings) {
    TempFolder temp;
    EXPECT_EQ(ServerBase(temp.Path()), kDefaultServer);
    WriteAll(temp.Path() / kSettingsFile, "[Settings]\r\nServer=http://127.0.0.1:8080\r\n");
    EXPECT_EQ(ServerBase(temp.Path()), "http://127.0.0.1:8080");
    // The same key in another section must not be taken.
    WriteAll(temp.Path() / kSettingsFile, "[Other]\r\nServer=http://x\r\n");
    EXPECT_EQ(ServerBase(temp.Path()), kDefaultServer);
}

TEST(Backdrops, ProgramFolderIsDataWhenThere) {
    TempFolder temp;
    EXPECT_EQ(ToolProgramFolder(temp.Path()), temp.Path());
    fs::create_directory(temp.Path() / "data");
    EXPECT_EQ(ToolProgramFolder(temp.Path()), temp.Path() / "data");
}

} // namespace
