#include "platform/base/test_folder.h"
#include "platform/image/bmp.h"
#include "platform/image/jpeg.h"
#include "platform/image/picture_kit.h"
#include "platform/image/png.h"

#include <fstream>
#include <gtest/gtest.h>

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

Dib Colours(int w, int h) {
    Dib d(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d.SetPixel(x, y, ColorRefOf(static_cast<uint8_t>(40 * x), static_cast<uint8_t>(60 * y), 7));
    return d;
}

Dib Indexed() {
    Dib d(3, 2, 8);
    d.SetPalette({{0, 0, 255, 0}, {0, 255, 0, 0}});
    d.SetIndex(1, 0, 1);
    return d;
}

void Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes WithWidth(Bytes bmp, uint32_t width) {
    for (int i = 0; i < 4; ++i)
        bmp[18 + std::size_t(i)] = static_cast<uint8_t>(width >> (8 * i));
    return bmp;
}

Bytes CoreHeaderBmp() {
    // 12-byte header, 2 x 1 at 24 bits: one row of two pixels padded to 8 bytes.
    Bytes b = {'B', 'M', 34, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 24, 0};
    b.insert(b.end(), {1, 2, 3, 4, 5, 6, 0, 0});
    return b;
}

TEST(PictureKit, ReadsPicturesAndTheirFileDepthAndGivesNullForBadOnes) {
    TestFolder folder;
    const Bytes bmp = EncodeBmp(Colours(4, 3));
    const struct {
        const char* name;
        std::optional<Bytes> bytes; // none: no file
        int maxSide;
        std::optional<PictureFileInfo> info;
        int readBits; // 0: null picture
        const char* says;
    } cases[] = {
        {"c24.bmp", bmp, kMaxPictureSide, PictureFileInfo{4, 3, 24}, 24, ""},
        {"p8.bmp", EncodeBmp(Indexed()), kMaxPictureSide, PictureFileInfo{3, 2, 8}, 8, ""},
        {"core.bmp", CoreHeaderBmp(), kMaxPictureSide, PictureFileInfo{2, 1, 24}, 24, ""},
        {"c.jpg", EncodeJpeg(Colours(5, 2), 90), kMaxPictureSide, PictureFileInfo{5, 2, 24}, 24, ""},
        {"c.png", EncodePng(Colours(2, 6)), kMaxPictureSide, PictureFileInfo{2, 6, 24}, 24, ""},
        {"capped.bmp", bmp, 3, PictureFileInfo{4, 3, 24}, 0, "larger than 3"},
        {"wide.bmp", WithWidth(bmp, 20000), kMaxPictureSide, PictureFileInfo{20000, 3, 24}, 0, "20000 x 3"},
        {"cut.bmp", Bytes(bmp.begin(), bmp.end() - 9), kMaxPictureSide, PictureFileInfo{4, 3, 24}, 0,
         "cut.bmp"},
        {"cut.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00}, kMaxPictureSide, std::nullopt, 0, "damaged"},
        {"nowidth.bmp", WithWidth(bmp, 0), kMaxPictureSide, std::nullopt, 0, "damaged"},
        {"head.bmp", Bytes(bmp.begin(), bmp.begin() + 20), kMaxPictureSide, std::nullopt, 0, "damaged"},
        {"text.bmp", Bytes{'h', 'e', 'l', 'l', 'o'}, kMaxPictureSide, std::nullopt, 0, "not a BMP"},
        {"empty.jpg", Bytes{}, kMaxPictureSide, std::nullopt, 0, "not a BMP"},
        {"none.bmp", std::nullopt, kMaxPictureSide, std::nullopt, 0, "cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder.Path() / c.name;
        if (c.bytes)
            Write(file, *c.bytes);
        std::string error;
        EXPECT_EQ(ReadPictureInfo(file, &error), c.info) << error;
        error.clear();
        const std::unique_ptr<Dib> picture = PictureRead(file, &error, c.maxSide);
        EXPECT_EQ(picture != nullptr, c.readBits != 0) << error;
        if (picture) {
            EXPECT_EQ(picture->BitCount(), c.readBits);
            EXPECT_EQ(picture->Width(), c.info->width);
            EXPECT_EQ(picture->Height(), c.info->height);
        } else {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            EXPECT_NE(error.find(c.name), std::string::npos) << error;
        }
    }
    EXPECT_EQ(PictureRead(folder.Path() / "c24.bmp")->GetPixel(3, 2), ColorRefOf(120, 120, 7));
}

TEST(PictureKit, CropsStretchesIntoATargetAndGivesThePalette) {
    const Dib source = Colours(4, 3);
    const std::unique_ptr<Dib> part = PictureCrop(source, 1, 1, 3, 9);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Width(), 2);
    EXPECT_EQ(part->Height(), 2);
    EXPECT_EQ(part->GetPixel(0, 0), source.GetPixel(1, 1));
    EXPECT_EQ(PictureCrop(source, 5, 0, 9, 3), nullptr);
    EXPECT_EQ(PictureCrop(source, 2, 2, 2, 3), nullptr);

    constexpr uint32_t kBack = ColorRefOf(9, 9, 9);
    const Dib two = Colours(2, 1); // (0,0,7) and (40,0,7)
    const uint32_t a = two.GetPixel(0, 0), b = two.GetPixel(1, 0);
    const struct {
        const char* name;
        int bits, x, y, w, h;
        bool drawn;
        const char* rows; // per target pixel: a, b or '.' for the background
    } cases[] = {
        {"stretched", 24, 1, 0, 4, 2, true, ".aabb.|.aabb.|......"},
        {"mirrored", 32, 0, 1, -2, 1, true, "......|ba....|......"},
        {"clipped", 24, -1, 2, 4, 3, true, "......|......|abb..."},
        {"outside", 24, 7, 0, 2, 2, true, "......|......|......"},
        {"palette target", 8, 0, 0, 2, 1, false, ""},
        {"no size", 24, 0, 0, 0, 1, false, "......|......|......"},
        {"too large", 24, 0, 0, Dib::kMaxSide + 1, 1, false, "......|......|......"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dib target(6, 3, c.bits);
        if (c.bits >= 24)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 6; ++x)
                    target.SetPixel(x, y, kBack);
        const Dib before = target;
        EXPECT_EQ(PictureStretch(target, two, c.x, c.y, c.w, c.h), c.drawn);
        if (c.bits < 24) {
            EXPECT_EQ(target, before);
            continue;
        }
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x) {
                const char want = c.rows[y * 7 + x];
                EXPECT_EQ(target.GetPixel(x, y), want == 'a' ? a : want == 'b' ? b : kBack) << x << "," << y;
            }
    }
    EXPECT_FALSE(PictureStretch(*std::make_unique<Dib>(2, 2, 24), Dib(), 0, 0, 2, 2));
    EXPECT_EQ(PicturePalette(Indexed()).size(), 2u);
    EXPECT_TRUE(PicturePalette(source).empty());
}

TEST(PictureKit, WritesBmpAndJpegAtTheExportQualityAndKeepsTheOldFileOnFailure) {
    TestFolder folder;
    const Dib picture = Colours(8, 4);
    const std::filesystem::path bmp = folder.Path() / "p.bmp", jpg = folder.Path() / "p.jpg";
    EXPECT_EQ(PictureWriteBmp(bmp, picture), "");
    EXPECT_EQ(*PictureRead(bmp), picture);
    EXPECT_EQ(PictureWriteJpg(jpg, picture), "");
    std::ifstream in(jpg, std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), EncodeJpeg(picture, 80));
    EXPECT_NE(EncodeJpeg(picture, 80), EncodeJpeg(picture, 75)); // the quality shows in the bytes
    const std::string failed = PictureWriteBmp(bmp, Dib());
    EXPECT_NE(failed.find("p.bmp"), std::string::npos) << failed;
    EXPECT_EQ(*PictureRead(bmp), picture);
    EXPECT_NE(PictureWriteJpg(folder.Path() / "no" / "p.jpg", picture), "");
}

} // namespace
} // namespace platform
