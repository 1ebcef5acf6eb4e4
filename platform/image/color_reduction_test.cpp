/*
 * Checks both branches of the palette reduction: a picture whose colours fit the palette must come
 * back pixel for pixel, and one with too many must stay within a set error per channel. The tests
 * fill 24-bit pictures with SetPixel, reduce them and compare GetPixel results with the source, so
 * palette and indices are checked together.
 */
#include "platform/image/color_reduction.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace platform {
namespace {

TEST(ColorReduction, FewColoursKeepAnExactPaletteInOrderOfAppearance) {
    Dib d(3, 2, 24);
    d.SetResolution(11, 22);
    const uint32_t white = ColorRefOf(255, 255, 255), red = ColorRefOf(255, 0, 0),
                   blue = ColorRefOf(0, 0, 255);
    const uint32_t pixels[2][3] = {{white, red, white}, {blue, red, white}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            d.SetPixel(x, y, pixels[y][x]);
    const Dib r = DibReduceColors(d, 8);
    EXPECT_EQ(r.BitCount(), 8);
    EXPECT_EQ(r.XPelsPerMeter(), 11);
    // Entries are blue, green, red, reserved, so {0, 0, 255, 0} is red. Scanning from the top row
    // meets white, red, then blue, which gives blue index 2.
    EXPECT_EQ(r.Palette(), (std::vector<RgbQuad>{{255, 255, 255, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}}));
    EXPECT_EQ(r.GetIndex(0, 1), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(r.GetPixel(x, y), pixels[y][x]);
}

TEST(ColorReduction, ManyColoursGetAMedianCutPalette) {
    // 4096 colours: every 16th step of red and green, blue following the row.
    Dib d(64, 64, 24);
    // Red 4x and green 4y together identify the pixel, so all 4096 colours differ; the largest
    // channel value is 252, so the casts lose nothing.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            d.SetPixel(x, y,
                       ColorRefOf(static_cast<uint8_t>(4 * x), static_cast<uint8_t>(4 * y),
                                  static_cast<uint8_t>(2 * (x + y))));
    const struct {
        int bits;
        int maxError;
    } cases[] = {{8, 24}, {4, 80}, {1, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        const Dib r = DibReduceColors(d, c.bits);
        EXPECT_EQ(r.BitCount(), c.bits);
        EXPECT_LE(r.Palette().size(), std::size_t{1} << c.bits);
        EXPECT_GE(r.Palette().size(), (std::size_t{1} << c.bits) / 2) << "the palette should be used";
        int worst = 0;
        std::set<int> used;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint32_t a = d.GetPixel(x, y), b = r.GetPixel(x, y);
                worst =
                    std::max({worst, std::abs(RedByte(a) - RedByte(b)), std::abs(GreenByte(a) - GreenByte(b)),
                              std::abs(BlueByte(a) - BlueByte(b))});
                used.insert(r.GetIndex(x, y));
            }
        EXPECT_LE(worst, c.maxError);
        EXPECT_EQ(used.size(), r.Palette().size()) << "no palette entry goes unused";
    }
}

TEST(ColorReduction, OnlyPaletteDepthsAreOffered) {
    // 24 bits is a valid Dib depth but has no palette; 2 bits is no Dib depth at all.
    EXPECT_THROW(DibReduceColors(Dib(1, 1, 24), 24), ImageError);
    EXPECT_THROW(DibReduceColors(Dib(1, 1, 24), 2), ImageError);
}

} // namespace
} // namespace platform
