#include "platform/image/preview_bitmap.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

Dib WhiteSquare(int side) {
    Dib d(side, side, 24);
    std::fill(d.Bits().begin(), d.Bits().end(), uint8_t{0xFF});
    return d;
}

TEST(PreviewBitmap, PacksRowsFromTheTopWithTheLeftPixelHigh) {
    Dib d = WhiteSquare(16);
    d.SetPixel(0, 0, ColorRefOf(0, 0, 0));
    d.SetPixel(15, 0, ColorRefOf(255, 255, 254)); // almost white still counts
    d.SetPixel(9, 1, ColorRefOf(255, 0, 0));
    const std::vector<uint8_t> bits = PackPreviewPixels(d);
    ASSERT_EQ(bits.size(), 32u);
    EXPECT_EQ(bits[0], 0x80);
    EXPECT_EQ(bits[1], 0x01);
    EXPECT_EQ(bits[2], 0x00);
    EXPECT_EQ(bits[3], 0x40);
    for (std::size_t i = 4; i < bits.size(); ++i)
        EXPECT_EQ(bits[i], 0) << i;
    EXPECT_THROW(PackPreviewPixels(WhiteSquare(12)), ImageError);
    EXPECT_THROW(PackPreviewPixels(Dib(16, 8, 24)), ImageError);
}

TEST(PreviewBitmap, BlocksOfBothFormsRoundTrip) {
    struct Case {
        bool large;
        int side;
        std::size_t size;
        std::vector<uint8_t> head;
    };
    const Case cases[] = {
        {false, 200, 5003, {0xC8, 200, 57}},
        {true, 400, 20009, {0xC8, 144, 1, 0, 0, 114, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Dib d = WhiteSquare(c.side);
        d.SetPixel(3, 0, ColorRefOf(0, 0, 0));
        d.SetPixel(c.side - 1, c.side - 1, ColorRefOf(0, 0, 0));
        ArchiveWriter w;
        const int width = c.large ? 400 : 200, height = c.large ? 114 : 57;
        WritePreviewBlock(w, d, width, height, c.large);
        const auto& bytes = w.Bytes();
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), bytes.begin()));
        EXPECT_EQ(bytes[c.head.size()], 0x10);
        EXPECT_EQ(bytes.back(), 0x01);

        ArchiveReader r(bytes);
        ASSERT_EQ(r.ReadByte(), kPreviewMark);
        const PreviewBlock block = ReadPreviewBlock(r, c.large);
        EXPECT_TRUE(r.AtEnd());
        EXPECT_EQ(block.width, width);
        EXPECT_EQ(block.height, height);
        EXPECT_EQ(block.picture.GetPixel(3, 0), ColorRefOf(0, 0, 0));
        EXPECT_EQ(block.picture.GetPixel(4, 0), ColorRefOf(255, 255, 255));
        EXPECT_EQ(PackPreviewPixels(block.picture), PackPreviewPixels(d));

        std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
        ArchiveReader short_(cut);
        short_.ReadByte();
        EXPECT_THROW(ReadPreviewBlock(short_, c.large), ArchiveError);
    }
}

TEST(PreviewBitmap, WrongSquaresAndSizesAreRefused) {
    ArchiveWriter w;
    EXPECT_THROW(WritePreviewBlock(w, WhiteSquare(400), 10, 10, false), ImageError);
    EXPECT_THROW(WritePreviewBlock(w, WhiteSquare(200), 201, 10, false), ImageError);
    EXPECT_THROW(WritePreviewBlock(w, WhiteSquare(200), 10, -1, false), ImageError);
    EXPECT_TRUE(w.Bytes().empty()) << "nothing is written for a refused block";
}

} // namespace
} // namespace platform
