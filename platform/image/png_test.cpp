#include "platform/image/png.h"

#include <cstring>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

Dib Picture(int w, int h) {
    Dib d(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d.SetPixel(x, y,
                       ColorRefOf(static_cast<uint8_t>(17 * x), static_cast<uint8_t>(29 * y),
                                  static_cast<uint8_t>(x ^ y)));
    return d;
}

// The same file with a pHYs chunk (x, y per metre) after the 33 bytes of signature and IHDR.
Bytes WithPhys(const Bytes& png, uint32_t x, uint32_t y, uint8_t unit) {
    Bytes chunk{0, 0, 0, 9, 'p', 'H', 'Y', 's'};
    for (uint32_t v : {x, y})
        for (int s = 24; s >= 0; s -= 8)
            chunk.push_back(static_cast<uint8_t>(v >> s));
    chunk.push_back(unit);
    const uLong crc = crc32(0, chunk.data() + 4, 13);
    for (int s = 24; s >= 0; s -= 8)
        chunk.push_back(static_cast<uint8_t>(crc >> s));
    Bytes out(png.begin(), png.begin() + 33);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

TEST(Png, RoundTripIsLossless) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{33, 5}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Dib d = Picture(w, h);
        EXPECT_EQ(ReadPng(EncodePng(d)), d);
    }
    Dib pal(5, 2, 4);
    pal.SetPalette({RgbQuad{1, 2, 3, 0}, RgbQuad{200, 100, 50, 0}});
    pal.SetIndex(3, 1, 1);
    EXPECT_EQ(ReadPng(EncodePng(pal)), DibTo24Bit(pal));
}

TEST(Png, ResolutionComesFromThePhysChunkPerMetre) {
    const Bytes file = EncodePng(Picture(4, 4));
    ASSERT_EQ(std::memcmp(file.data() + 12, "IHDR", 4), 0);
    struct Case {
        uint8_t unit;
        int32_t expected;
    };
    for (const Case& c : {Case{1, 3780}, Case{0, 0}}) {
        const Dib d = ReadPng(WithPhys(file, 3780, 3780, c.unit));
        EXPECT_EQ(d.XPelsPerMeter(), c.expected);
        EXPECT_EQ(d.YPelsPerMeter(), c.expected);
    }
    EXPECT_EQ(ReadPng(file).XPelsPerMeter(), 0);
}

TEST(Png, TransparencyIsComposedOntoWhite) {
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 128};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, rgba, 0, nullptr));
    Bytes file(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, rgba, 0, nullptr));
    file.resize(size);
    const Dib d = ReadPng(file);
    EXPECT_EQ(d.GetPixel(0, 0), ColorRefOf(255, 0, 0));
    EXPECT_EQ(d.GetPixel(1, 0), ColorRefOf(255, 255, 255));
    EXPECT_EQ(RedByte(d.GetPixel(2, 0)), GreenByte(d.GetPixel(2, 0)));
    EXPECT_GT(BlueByte(d.GetPixel(2, 0)), RedByte(d.GetPixel(2, 0))) << "half-transparent blue on white";
}

TEST(Png, BadFilesAreRefused) {
    const Bytes file = EncodePng(Picture(6, 6));
    for (std::size_t cut = 0; cut + 12 < file.size(); ++cut) { // the IEND chunk may go missing
        SCOPED_TRACE(cut);
        const Bytes part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(ReadPng(part), ImageError);
    }
    Bytes huge = file;
    huge[16] = 0x7F; // width 0x7F000006: beyond what libpng or this reader accept
    try {
        ReadPng(huge);
        ADD_FAILURE() << "accepted";
    } catch (const ImageError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("PNG: ", 0), 0u) << e.what();
    }
    EXPECT_THROW(EncodePng(Dib()), ImageError);
}

// A header that claims a picture far larger than the file could ever hold is refused before the
// picture's memory is taken (a 9000 x 9000 picture would take 243 MB).
TEST(Png, AFileTooShortForItsPictureIsRefused) {
    Bytes file = EncodePng(Picture(6, 6));
    for (int at : {16, 20}) { // width and height: 9000
        file[static_cast<std::size_t>(at) + 2] = 0x23;
        file[static_cast<std::size_t>(at) + 3] = 0x28;
    }
    const uLong crc = crc32(0, file.data() + 12, 17); // the IHDR chunk's type and data
    for (int s = 0; s < 4; ++s)
        file[29 + static_cast<std::size_t>(s)] = static_cast<uint8_t>(crc >> (24 - 8 * s));
    try {
        ReadPng(file);
        ADD_FAILURE() << "accepted";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("too short"), std::string::npos) << e.what();
    }
}

TEST(Png, AChunkLongerThanTheFileIsRefusedBeforeItsMemoryIsTaken) {
    // The first chunk after the header claims nearly 2 GB in a file of a few dozen bytes.
    Bytes file = EncodePng(Picture(6, 6));
    const std::size_t chunk = 8 + 25; // signature, then the 13-byte IHDR chunk with its frame
    file[chunk] = 0x7E;
    file[chunk + 1] = 0x00;
    file[chunk + 2] = 0x00;
    file[chunk + 3] = 0x0D;
    try {
        ReadPng(file);
        ADD_FAILURE() << "accepted";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("longer than the rest of the file"), std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace platform
