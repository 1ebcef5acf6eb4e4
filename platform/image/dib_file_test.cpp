/*
 * Runs the picture file functions against real files in a scratch directory: write then read back,
 * writes that must fail, and damaged input. Each test gets its own directory from the fixture, so
 * counting the directory's entries also shows whether a write left stray files behind.
 */
#include "platform/image/bmp.h"
#include "platform/image/dib_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Red grows by 8 per column and green by 8 per row, so pixels differ by position and a flipped or
// shifted picture is noticed. The casts wrap from 32 columns or rows on; the tests stay below
// that.
Dib Gradient(int w, int h) {
    Dib d(w, h, 24);
    d.SetResolution(3780, 3780);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d.SetPixel(x, y, ColorRefOf(static_cast<uint8_t>(8 * x), static_cast<uint8_t>(8 * y), 128));
    return d;
}

class DibFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart.
        m_dir = std::filesystem::temp_directory_path() /
                ("dib_file_test_" + std::to_string(::getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A directory left by an aborted run would upset the entry counts, so it is cleared first.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(DibFileTest, WritesAndReadsBothFormats) {
    const Dib d = Gradient(16, 8);
    const auto bmp = m_dir / "bild.bmp";
    EXPECT_EQ(DibWriteBmp(bmp, d), "");
    EXPECT_EQ(ReadFileBytes(bmp), EncodeBmp(d));
    std::string error;
    auto back = DibRead(bmp, &error);
    ASSERT_TRUE(back) << error;
    // Dib equality covers resolution, palette and stored bytes, not just the visible pixels.
    EXPECT_EQ(*back, d);

    const auto jpg = m_dir / "bild.jpg";
    EXPECT_EQ(DibWriteJpg(jpg, d, 100, 0), "");
    back = DibRead(jpg, &error);
    ASSERT_TRUE(back) << error;
    // JPEG is lossy even at quality 100, so only size and depth are compared.
    EXPECT_EQ(back->Width(), 16);
    EXPECT_EQ(back->Height(), 8);
    EXPECT_EQ(back->BitCount(), 24);

    const auto png = m_dir / "bild.png";
    EXPECT_EQ(DibWritePng(png, d), "");
    back = DibRead(png, &error);
    ASSERT_TRUE(back) << error;
    // Compares pixels alone, leaving depth and resolution of the PNG result open.
    EXPECT_EQ(DibToArgb32(*back), DibToArgb32(d));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 3) << "no temporary files left";
}

TEST_F(DibFileTest, FailedWritesSayWhyAndLeaveNoFile) {
    const Dib d = Gradient(2, 2);
    EXPECT_NE(DibWriteBmp(m_dir / "missing" / "x.bmp", d), "");
    EXPECT_NE(DibWriteJpg(m_dir / "missing" / "x.jpg", d, 80), "");
    // A default Dib has no pixels, and the write must report that rather than create a file.
    EXPECT_NE(DibWriteBmp(m_dir / "empty.bmp", Dib()), "");
    EXPECT_NE(DibWriteJpg(m_dir / "opt.jpg", d, 80, 1), "");
    EXPECT_NE(DibWritePng(m_dir / "missing" / "x.png", d), "");
    EXPECT_TRUE(std::filesystem::is_empty(m_dir));
}

TEST_F(DibFileTest, UnreadableFilesSayWhy) {
    struct Case {
        const char* name;
        Bytes content;
        const char* reason;
    };
    // The leading bytes choose the reader, and the reason shows which one answered. The PNG sample
    // has the four bytes DibRead looks at but not the full eight-byte signature; the empty file
    // falls through to the BMP reader.
    const Case cases[] = {
        {"a.png", {0x89, 'P', 'N', 'G', 13, 10}, "PNG: no PNG signature"},
        {"a.gif", {'G', 'I', 'F', '8', '9', 'a'}, "GIF: file cut short"},
        {"a.bmp", {'B', 'M', 1}, "too short"},
        {"a.jpg", {0xFF, 0xD8, 0xFF}, "JPEG"},
        {"empty.bmp", {}, "too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block closes the stream, which flushes the bytes before DibRead opens the
            // file.
            std::ofstream out(m_dir / c.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.content.data()),
                      static_cast<std::streamsize>(c.content.size()));
        }
        std::string error;
        EXPECT_FALSE(DibRead(m_dir / c.name, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(DibRead(m_dir / "none.bmp", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

} // namespace
} // namespace platform
