#include "platform/image/jpeg.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

Dib Picture(int w, int h, int bits) {
    Dib d(w, h, bits);
    d.SetResolution(3780, 2835); // 96 and 72 dots per inch
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (bits == 24)
                d.SetPixel(
                    x, y,
                    ColorRefOf(static_cast<uint8_t>(255 * x / w), static_cast<uint8_t>(255 * y / h), 60));
            else
                d.SetIndex(x, y, static_cast<uint8_t>((x / 4 + y / 4) & 1));
    if (bits == 1)
        d.SetPalette({RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}});
    return d;
}

int WorstChannelError(const Dib& a, const Dib& b) {
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const uint32_t p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            worst = std::max({worst, std::abs(RedByte(p) - RedByte(q)), std::abs(GreenByte(p) - GreenByte(q)),
                              std::abs(BlueByte(p) - BlueByte(q))});
        }
    return worst;
}

TEST(Jpeg, RoundTripKeepsSizeResolutionAndColours) {
    struct Case {
        int width, height, bits, quality, maxError;
    };
    const Case cases[] = {{32, 16, 24, 100, 8}, {17, 9, 24, 80, 40}, {16, 16, 1, 100, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " q" +
                     std::to_string(c.quality));
        const Dib d = Picture(c.width, c.height, c.bits);
        const Bytes file = EncodeJpeg(d, c.quality);
        ASSERT_GE(file.size(), 4u);
        EXPECT_EQ(file[0], 0xFF);
        EXPECT_EQ(file[1], 0xD8);
        const Dib back = ReadJpeg(file);
        EXPECT_EQ(back.Width(), c.width);
        EXPECT_EQ(back.Height(), c.height);
        EXPECT_EQ(back.BitCount(), 24);
        EXPECT_EQ(back.XPelsPerMeter(), 3780);
        EXPECT_EQ(back.YPelsPerMeter(), 2835);
        EXPECT_LE(WorstChannelError(d, back), c.maxError);
    }
}

TEST(Jpeg, LowerQualityWritesFewerBytes) {
    const Dib d = Picture(64, 64, 24);
    EXPECT_LT(EncodeJpeg(d, 10).size(), EncodeJpeg(d, 100).size());
    EXPECT_EQ(EncodeJpeg(d, 500), EncodeJpeg(d, 100)) << "quality is clamped";
}

TEST(Jpeg, WithoutResolutionReadsZero) {
    Dib d = Picture(8, 8, 24);
    d.SetResolution(0, 0);
    const Dib back = ReadJpeg(EncodeJpeg(d, 90));
    EXPECT_EQ(back.XPelsPerMeter(), 0);
}

TEST(Jpeg, EveryTruncationIsRefused) {
    const Bytes file = EncodeJpeg(Picture(24, 24, 24), 75);
    for (std::size_t cut = 0; cut + 2 < file.size(); ++cut) { // the final marker may go unnoticed
        SCOPED_TRACE(cut);
        const Bytes part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(ReadJpeg(part), ImageError);
    }
}

TEST(Jpeg, CorruptHeadersAreRefusedWithLibjpegsReason) {
    Bytes file = EncodeJpeg(Picture(8, 8, 24), 75);
    // Frame header: FF C0, length, precision, height, width.
    std::size_t sof = 0;
    for (std::size_t i = 2; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    ASSERT_NE(sof, 0u);
    Bytes noWidth = file;
    noWidth[sof + 7] = 0;
    noWidth[sof + 8] = 0;
    try {
        ReadJpeg(noWidth);
        ADD_FAILURE() << "a picture of width 0 was read";
    } catch (const ImageError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("JPEG: ", 0), 0u) << e.what();
        EXPECT_GT(std::string(e.what()).size(), 8u) << e.what();
    }
    EXPECT_THROW(ReadJpeg(Bytes{'B', 'M'}), ImageError);
    EXPECT_THROW(EncodeJpeg(Dib(), 80), ImageError);
}

} // namespace
} // namespace platform
