/*
 * Pins down the bitmap's memory layout and the picture operations built on it. The layout tests
 * look at raw bytes through Bits, because a mistake made alike in the getter and the setter would
 * cancel out in a round trip. The crop and stretch tests use pictures whose colours carry their
 * own coordinates: Numbered writes x and y into red and green, and Coordinates reads them back, so
 * an expected result is simply a list of source positions.
 */
#include "platform/image/dib.h"

#include <climits>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Dib, RowsArePaddedToFourBytes) {
    struct Case {
        int width, bits;
        std::size_t stride;
    };
    // Widths sit around the word boundary: 32 pixels of 1 bit fill 4 bytes exactly and 33 need 8,
    // while 9 pixels of 4 bits are 36 bits and also need 8.
    const Case cases[] = {{1, 1, 4}, {32, 1, 4}, {33, 1, 8},  {9, 4, 8},   {3, 8, 4},
                          {5, 8, 8}, {1, 24, 4}, {3, 24, 12}, {5, 24, 16}, {3, 32, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.bits));
        EXPECT_EQ(Dib::Stride(c.width, c.bits), c.stride);
        EXPECT_EQ(Dib(c.width, 2, c.bits).Bits().size(), 2 * c.stride);
    }
}

TEST(Dib, BadSizesAndDepthsAreRefused) {
    EXPECT_THROW(Dib(1, 1, 16), ImageError);
    EXPECT_THROW(Dib(1, 1, 0), ImageError);
    EXPECT_THROW(Dib(-1, 1, 24), ImageError);
    EXPECT_THROW(Dib(Dib::kMaxSide + 1, 1, 24), ImageError);
    EXPECT_THROW(Dib(Dib::kMaxSide, Dib::kMaxSide, 32), ImageError) << "16 GiB must not be allocated";
    Dib d(2, 2, 4);
    // 4 bits address 16 entries, so 17 is the smallest palette that must be refused.
    EXPECT_THROW(d.SetPalette(std::vector<RgbQuad>(17)), ImageError);
    Dib rgb(2, 2, 24);
    EXPECT_THROW(rgb.SetPalette(std::vector<RgbQuad>(1)), ImageError);
}

// Row 0 is the top row but the last one stored; index bits run from the most significant bit.
TEST(Dib, PixelsAddressFromTheTopIntoBottomUpRows) {
    Dib mono(10, 2, 1);
    // Entries are given as blue, green, red: index 0 is white and index 1 is red.
    mono.SetPalette({RgbQuad{255, 255, 255, 0}, RgbQuad{0, 0, 255, 0}});
    mono.SetIndex(0, 0, 1);
    mono.SetIndex(9, 1, 1);
    EXPECT_EQ(mono.Bits()[4], 0x80); // top row is stored second
    // Pixel 9 is bit 1 of byte 1 counted from the left, 0x80 >> 1 = 0x40.
    EXPECT_EQ(mono.Bits()[1], 0x40); // pixel 9 of the bottom row
    EXPECT_EQ(mono.GetPixel(0, 0), ColorRefOf(255, 0, 0));
    EXPECT_EQ(mono.GetPixel(1, 0), ColorRefOf(255, 255, 255));
    // Writing 0 must clear a bit that was set, not only leave clear bits alone.
    mono.SetIndex(0, 0, 0);
    EXPECT_EQ(mono.Bits()[4], 0x00);

    Dib nibbles(3, 1, 4);
    nibbles.SetIndex(0, 0, 0xA);
    nibbles.SetIndex(1, 0, 0x5);
    nibbles.SetIndex(2, 0, 0xF);
    EXPECT_EQ(nibbles.Bits()[0], 0xA5);
    // The third pixel takes the high half of the next byte; the unused low half stays 0.
    EXPECT_EQ(nibbles.Bits()[1], 0xF0);
    EXPECT_EQ(nibbles.GetIndex(1, 0), 5);
    EXPECT_EQ(nibbles.GetPixel(2, 0), 0u) << "palette entries are black";

    Dib rgb(1, 1, 32);
    rgb.SetPixel(0, 0, ColorRefOf(1, 2, 3));
    EXPECT_EQ(rgb.Bits(), (std::vector<uint8_t>{3, 2, 1, 0}));
    EXPECT_EQ(rgb.GetPixel(0, 0), ColorRefOf(1, 2, 3));
}

TEST(Dib, IndexBeyondAShortPaletteReadsBlack) {
    Dib d(1, 1, 8);
    d.SetPalette({RgbQuad{9, 9, 9, 0}});
    // SetIndex does not compare the index with the palette size; the lookup in GetPixel has to
    // cope.
    d.SetIndex(0, 0, 200);
    EXPECT_EQ(d.GetPixel(0, 0), 0u);
}

// The casts limit this to 256 columns and rows before coordinates repeat.
Dib Numbered(int w, int h) {
    Dib d(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d.SetPixel(x, y, ColorRefOf(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0));
    return d;
}

std::vector<std::pair<int, int>> Coordinates(const Dib& d) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < d.Height(); ++y)
        for (int x = 0; x < d.Width(); ++x)
            out.emplace_back(RedByte(d.GetPixel(x, y)), GreenByte(d.GetPixel(x, y)));
    return out;
}

TEST(Dib, CropClipsToThePicture) {
    struct Case {
        int x0, y0, x1, y1;
        std::vector<std::pair<int, int>> pixels;
    };
    // On the 4 x 3 source the second rectangle is cut to (2, 1)-(4, 3) and the third to (0, 0)-(1,
    // 1).
    const Case cases[] = {
        {1, 0, 3, 1, {{1, 0}, {2, 0}}},
        {2, 1, 10, 10, {{2, 1}, {3, 1}, {2, 2}, {3, 2}}},
        {-5, -5, 1, 1, {{0, 0}}},
    };
    const Dib src = Numbered(4, 3);
    for (const Case& c : cases) {
        const Dib d = DibCrop(src, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(Coordinates(d), c.pixels);
    }
    // A rectangle starting at the right edge clamps to width 0; the next one has equal x bounds
    // from the start.
    EXPECT_THROW(DibCrop(src, 4, 0, 8, 3), ImageError);
    EXPECT_THROW(DibCrop(src, 2, 1, 2, 3), ImageError);

    Dib mono(12, 1, 1);
    mono.SetIndex(9, 0, 1);
    // The crop starts at bit 0 of the second byte, so source pixel 9 must arrive as pixel 1.
    const Dib part = DibCrop(mono, 8, 0, 12, 1);
    EXPECT_EQ(part.GetIndex(1, 0), 1);
    EXPECT_EQ(part.GetIndex(0, 0), 0);
    EXPECT_EQ(part.Palette().size(), 2u);
}

TEST(Dib, StretchTakesTheNearestPixelAndMirrors) {
    const Dib src = Numbered(2, 2);
    EXPECT_EQ(
        Coordinates(DibStretch(src, 4, 2)),
        (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 1}}));
    EXPECT_EQ(Coordinates(DibStretch(src, -2, 2)),
              (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}, {1, 1}, {0, 1}}));
    // One column out of two takes column 1, since (2 * 0 + 1) * 2 / 2 = 1; the negative height
    // then lists the rows from the bottom.
    EXPECT_EQ(Coordinates(DibStretch(src, 1, -2)), (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}}));
    const Dib down = DibStretch(Numbered(9, 1), 3, 1);
    // Each target pixel covers three source columns and takes the middle one: 1, 4, 7.
    EXPECT_EQ(Coordinates(down), (std::vector<std::pair<int, int>>{{1, 0}, {4, 0}, {7, 0}}));
    EXPECT_TRUE(DibStretch(src, 0, 5).IsEmpty());
    EXPECT_THROW(DibStretch(src, INT_MIN, 1), ImageError);

    Dib nib(3, 1, 4);
    nib.SetIndex(2, 0, 7);
    // Depths below a byte take the index path: target 5 maps to 11 * 3 / 12 = 2.
    EXPECT_EQ(DibStretch(nib, 6, 1).GetIndex(5, 0), 7);
}

TEST(Dib, ConversionsToAndFromScreenPixels) {
    const std::vector<uint32_t> screen{0xFF102030, 0x00405060, 0xDEADBEEF, 0x12000001, 0x12000002, 0};
    const Dib d = DibFromArgb32(2, 2, screen, 3); // stride 3: the third word of each row is skipped
    EXPECT_EQ(d.BitCount(), 24);
    EXPECT_EQ(d.GetPixel(0, 0), ColorRefOf(0x10, 0x20, 0x30));
    // Row 1 starts at word 3, so pixel (1, 1) is word 4, 0x12000002.
    EXPECT_EQ(d.GetPixel(1, 1), ColorRefOf(0, 0, 2));
    // The source alpha values are gone; the result has 0xFF throughout.
    EXPECT_EQ(DibToArgb32(d), (std::vector<uint32_t>{0xFF102030, 0xFF405060, 0xFF000001, 0xFF000002}));
    // Five words are needed here, 3 for the first row and 2 for the last, so four are one short.
    EXPECT_THROW(DibFromArgb32(2, 2, std::span(screen).first(4), 3), ImageError);

    Dib pal(2, 1, 1);
    pal.SetPalette({RgbQuad{0, 0, 0, 0}, RgbQuad{3, 2, 1, 0}});
    pal.SetIndex(1, 0, 1);
    pal.SetResolution(100, 200);
    const Dib rgb = DibTo24Bit(pal);
    EXPECT_EQ(rgb.BitCount(), 24);
    EXPECT_EQ(rgb.GetPixel(1, 0), ColorRefOf(1, 2, 3));
    EXPECT_EQ(rgb.YPelsPerMeter(), 200);
}

} // namespace
} // namespace platform
