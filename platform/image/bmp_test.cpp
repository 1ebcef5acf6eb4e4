/*
 * Tests ReadBmp and EncodeBmp mostly against files laid out byte by byte, so that a mistake made
 * alike in reader and writer does not hide behind a round trip. Headers builds the 54 bytes before
 * the palette, PaletteFile adds a grey palette and pixel data, and Sample draws a picture with a
 * known pattern. The refusal tests spoil or shorten a good file and expect ImageError, in one case
 * with a given word in its message.
 */
#include "platform/image/bmp.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Overwrites in place, so the buffer must already reach at + 1.
void PutWord(Bytes& b, std::size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutDword(Bytes& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void AppendDword(Bytes& b, uint32_t v) {
    // The buffer grows first because PutDword only overwrites bytes that exist.
    b.resize(b.size() + 4);
    PutDword(b, b.size() - 4, v);
}

// File and information header as a hand-made file would have them.
Bytes Headers(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t offBits,
              uint32_t fileSize, uint32_t colorsUsed = 0) {
    // Fields not set below, such as image size and resolution, stay 0 until a test patches them.
    // The offset and file size are written as given, without being compared with each other.
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutDword(b, 2, fileSize);
    PutDword(b, 10, offBits);
    PutDword(b, 14, 40);
    PutDword(b, 18, static_cast<uint32_t>(width));
    PutDword(b, 22, static_cast<uint32_t>(height));
    PutWord(b, 26, 1);
    PutWord(b, 28, bits);
    PutDword(b, 30, compression);
    PutDword(b, 46, colorsUsed);
    return b;
}

Dib Sample(int width, int height, int bits) {
    Dib d(width, height, bits);
    // The two values differ, so a reader or writer that alone swapped across and down would change
    // the bytes compared in the round trip.
    d.SetResolution(3780, 2835);
    if (bits <= 8) {
        std::vector<RgbQuad> pal;
        // One bit gives 2 colours, 4 and 8 bits give 5, so the deeper palettes are short and the
        // colour count field has to survive the round trip.
        const std::size_t n = std::min<std::size_t>(std::size_t{1} << bits, 5);
        for (std::size_t i = 0; i < n; ++i)
            pal.push_back(RgbQuad{static_cast<uint8_t>(10 * i), static_cast<uint8_t>(20 * i),
                                  static_cast<uint8_t>(30 * i), 0});
        d.SetPalette(pal);
        // The remainder keeps the index inside the palette. With two colours the 2 * y term drops
        // out and all rows are alike.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                d.SetIndex(x, y, static_cast<uint8_t>((x + 2 * y) % n));
    } else {
        // Channel values wrap at 256: x = 7 gives 280, stored as 24.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                d.SetPixel(x, y,
                           ColorRefOf(static_cast<uint8_t>(40 * x), static_cast<uint8_t>(70 * y), 0x5A));
    }
    return d;
}

TEST(Bmp, HeaderFieldsOfA24BitPicture) {
    Dib d(3, 2, 24);
    d.SetResolution(2835, 2835);
    d.SetPixel(0, 0, ColorRefOf(1, 2, 3)); // top left: second stored row
    d.SetPixel(2, 1, ColorRefOf(4, 5, 6)); // bottom right: first stored row
    const Bytes file = EncodeBmp(d);
    Bytes expected = Headers(3, 2, 24, 0, 54, 54 + 24);
    PutDword(expected, 34, 24);   // image size: 2 rows of 12 bytes
    PutDword(expected, 38, 2835); // pixels per metre
    PutDword(expected, 42, 2835);
    // Pixels are stored blue, green, red. The bottom row comes first, with pixel (2, 1) in bytes 6
    // to 8 and three bytes of padding after it; pixel (0, 0) opens the second row at byte 12.
    const Bytes rows{0, 0, 0, 0, 0, 0, 6, 5, 4, 0, 0, 0, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    expected.insert(expected.end(), rows.begin(), rows.end());
    EXPECT_EQ(file, expected);
}

TEST(Bmp, PaletteSizeAndOffsetFollowTheColourCount) {
    struct Case {
        int bits;
        std::size_t paletteSize;
        uint32_t colorsUsed;
        uint32_t offBits;
    };
    // The offsets are 54 + 4 * entries: 2 entries give 62, 3 give 66, 5 give 74 and 256 give 1078.
    const Case cases[] = {
        {1, 2, 0, 62},     // full palette: count 0
        {4, 3, 3, 66},     // short palette: its count
        {8, 256, 0, 1078}, // full
        {8, 5, 5, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Dib d(9, 2, c.bits);
        d.SetPalette(std::vector<RgbQuad>(c.paletteSize, RgbQuad{1, 2, 3, 0}));
        const Bytes file = EncodeBmp(d);
        const std::size_t stride = Dib::Stride(9, c.bits);
        // Nine pixels need 9, 5 or 2 bytes at 8, 4 or 1 bits, rounded up to a multiple of 4.
        EXPECT_EQ(stride, c.bits == 8 ? 12u : c.bits == 4 ? 8u : 4u);
        // A fatal check, since the lines below index into the header and would read past a shorter
        // vector.
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(file[10] | file[11] << 8, static_cast<int>(c.offBits));
        EXPECT_EQ(file[46] | file[47] << 8, static_cast<int>(c.colorsUsed));
        EXPECT_EQ(file.size(), c.offBits + 2 * stride);
        EXPECT_EQ(file[2] | file[3] << 8 | file[4] << 16, static_cast<int>(file.size()));
    }
}

TEST(Bmp, RoundTripIsByteExactAtEveryDepth) {
    // Width 7 ends in the middle of a byte at 1 and 4 bits, and width 33 needs a fifth byte at 1
    // bit, so its row grows to 8.
    for (int bits : {1, 4, 8, 24, 32})
        for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{33, 2}}) {
            SCOPED_TRACE(std::to_string(bits) + " bits " + std::to_string(w) + "x" + std::to_string(h));
            const Dib d = Sample(w, h, bits);
            const Bytes file = EncodeBmp(d);
            const Dib back = ReadBmp(file);
            EXPECT_EQ(back, d);
            // Encoding again compares raw bytes, which covers the header fields and padding
            // whatever Dib equality looks at.
            EXPECT_EQ(EncodeBmp(back), file);
        }
}

TEST(Bmp, TopDownFileReadsAsBottomUp) {
    // The negative height marks the first stored row as the top one. Each row has 3 colour bytes
    // and 1 of padding, hence 54 + 8 = 62.
    Bytes file = Headers(1, -2, 24, 0, 54, 62);
    const Bytes rows{10, 20, 30, 0, 40, 50, 60, 0}; // top row first
    file.insert(file.end(), rows.begin(), rows.end());
    const Dib d = ReadBmp(file);
    ASSERT_EQ(d.Height(), 2);
    EXPECT_EQ(d.GetPixel(0, 0), ColorRefOf(30, 20, 10));
    EXPECT_EQ(d.GetPixel(0, 1), ColorRefOf(60, 50, 40));
    // In memory the rows have changed places: the bottom row now comes first.
    EXPECT_EQ(d.Bits(), (Bytes{40, 50, 60, 0, 10, 20, 30, 0}));
}

Bytes PaletteFile(uint16_t bits, uint32_t compression, int32_t width, int32_t height, const Bytes& data,
                  uint32_t colours) {
    const uint32_t off = 54 + 4 * colours;
    Bytes file =
        Headers(width, height, bits, compression, off, off + static_cast<uint32_t>(data.size()), colours);
    // Multiplying by 0x010101 puts i into blue, green and red and leaves the reserved byte 0.
    for (uint32_t i = 0; i < colours; ++i)
        AppendDword(file, i * 0x010101u);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

std::vector<std::vector<int>> Indices(const Dib& d) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < d.Height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < d.Width(); ++x)
            rows.back().push_back(d.GetIndex(x, y));
    }
    return rows;
}

TEST(Bmp, RunLengthPictures) {
    struct Case {
        const char* name;
        uint16_t bits;
        int width, height;
        Bytes data;
        std::vector<std::vector<int>> rows; // from the top
    };
    // In the first case 03 05 draws 5 5 5, 01 07 draws 7 and 00 00 ends the line; 00 03 brings the
    // literals 1 2 3 and a padding byte, and 00 01 ends the picture. Decoding starts at the
    // bottom, so that line is the last expected row. In the move case x is 1 after the 4, and the
    // move by 1, 1 puts the 6 at x = 2 in the upper row. The 4-bit literal 34 50 already fills a
    // word and has no padding byte.
    const Case cases[] = {
        {"RLE8 run, line end, literal",
         8,
         4,
         2,
         {0x03, 0x05, 0x01, 0x07, 0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x01},
         {{1, 2, 3, 0}, {5, 5, 5, 7}}},
        {"RLE8 move",
         8,
         3,
         2,
         {0x01, 0x04, 0x00, 0x02, 0x01, 0x01, 0x01, 0x06, 0x00, 0x01},
         {{0, 0, 6}, {4, 0, 0}}},
        {"RLE8 run clipped at the right edge", 8, 2, 1, {0x05, 0x09, 0x00, 0x01}, {{9, 9}}},
        {"RLE4 run and literal",
         4,
         6,
         1,
         {0x03, 0x12, 0x00, 0x03, 0x34, 0x50, 0x00, 0x01},
         {{1, 2, 1, 3, 4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sixteen colours are a full palette at 4 bits and a short one at 8, and cover the indices
        // used in the cases.
        const Dib d = ReadBmp(PaletteFile(c.bits, c.bits == 8 ? 1 : 2, c.width, c.height, c.data, 16));
        EXPECT_EQ(d.BitCount(), c.bits);
        EXPECT_EQ(Indices(d), c.rows);
    }
}

TEST(Bmp, MaskedAndSixteenBitPicturesBecome24Bit) {
    struct Case {
        const char* name;
        uint16_t bits;
        uint32_t compression;
        std::vector<uint32_t> masks;
        uint32_t pixel;
        uint32_t colour;
    };
    // 0x4210 holds 16 in each 5-bit channel, which scales to (16 * 255 + 15) / 31 = 132. In the
    // last case the red mask is the low byte, so 0x00332211 yields red 0x11 and blue 0x33.
    const Case cases[] = {
        {"555 red", 16, 0, {}, 0x7C00, ColorRefOf(255, 0, 0)},
        {"555 half grey", 16, 0, {}, 0x4210, ColorRefOf(132, 132, 132)},
        {"565 green", 16, 3, {0xF800, 0x07E0, 0x001F}, 0x07E0, ColorRefOf(0, 255, 0)},
        {"32 bits R G B X order",
         32,
         3,
         {0x000000FF, 0x0000FF00, 0x00FF0000},
         0x00332211,
         ColorRefOf(0x11, 0x22, 0x33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t off = 54 + 4 * static_cast<uint32_t>(c.masks.size());
        // A row is padded to 4 bytes, so a single 16-bit pixel takes as much room as a 32-bit one
        // and AppendDword serves both.
        Bytes file = Headers(1, 1, c.bits, c.compression, off, off + 4);
        for (uint32_t m : c.masks)
            AppendDword(file, m);
        AppendDword(file, c.pixel);
        const Dib d = ReadBmp(file);
        EXPECT_EQ(d.BitCount(), 24);
        EXPECT_EQ(d.GetPixel(0, 0), c.colour);
    }
}

TEST(Bmp, CoreHeaderWithThreeBytePalette) {
    // The pixel offset 32 is 14 + 12 for the headers plus two palette entries of 3 bytes; the row
    // of 4 bytes brings the file to 36. In the pixel byte 0x40 the top bit, 0, is the left pixel
    // and the next bit, 1, the right one.
    Bytes file{'B', 'M', 36, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0};
    const Bytes rest{0, 0, 0, 0x10, 0x20, 0x30, 0x40, 0, 0, 0}; // palette black, (0x30,0x20,0x10); pixels 0 1
    file.insert(file.end(), rest.begin(), rest.end());
    const Dib d = ReadBmp(file);
    EXPECT_EQ(d.BitCount(), 1);
    EXPECT_EQ(d.GetPixel(0, 0), ColorRefOf(0, 0, 0));
    EXPECT_EQ(d.GetPixel(1, 0), ColorRefOf(0x30, 0x20, 0x10));
}

TEST(Bmp, HostileHeadersAreRefusedWithAReason) {
    // This file has 5 palette entries, so its pixels start at 74 and it ends at 82. The cases
    // below patch header fields at their fixed offsets and rely on these numbers.
    const Bytes good = EncodeBmp(Sample(4, 2, 8));
    struct Case {
        const char* name;
        std::function<void(Bytes&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"signature", [](Bytes& b) { b[0] = 'X'; }, "signature"},
        {"zero width", [](Bytes& b) { PutDword(b, 18, 0); }, "width"},
        {"negative width", [](Bytes& b) { PutDword(b, 18, static_cast<uint32_t>(-4)); }, "width"},
        {"width beyond the largest side", [](Bytes& b) { PutDword(b, 18, 100000); }, "width"},
        {"zero height", [](Bytes& b) { PutDword(b, 22, 0); }, "height"},
        {"most negative height", [](Bytes& b) { PutDword(b, 22, static_cast<uint32_t>(INT_MIN)); }, "height"},
        {"huge width and height",
         [](Bytes& b) {
             // Both sides pass the range check; the refusal comes from comparing the needed size
             // with the 8 bytes of pixels present.
             PutDword(b, 18, 65535);
             PutDword(b, 22, 65535);
         },
         "bytes left"},
        {"bit depth 7", [](Bytes& b) { PutWord(b, 28, 7); }, "bit depth"},
        {"JPEG compression", [](Bytes& b) { PutDword(b, 30, 4); }, "compression"},
        {"run-length with 24 bits",
         [](Bytes& b) {
             PutWord(b, 28, 24);
             PutDword(b, 30, 1);
         },
         "run-length"},
        {"top-down run-length",
         [](Bytes& b) {
             PutDword(b, 30, 1);
             PutDword(b, 22, static_cast<uint32_t>(-2));
         },
         "top-down"},
        {"offset beyond the file", [](Bytes& b) { PutDword(b, 10, 100000); }, "offset"},
        {"offset inside the palette", [](Bytes& b) { PutDword(b, 10, 60); }, "offset"},
        {"palette larger than the depth", [](Bytes& b) { PutDword(b, 46, 300); }, "palette"},
        {"palette past the end", [](Bytes& b) { PutDword(b, 46, 250); }, "palette"},
        {"information header size 20", [](Bytes& b) { PutDword(b, 14, 20); }, "header size"},
        {"information header size 4000", [](Bytes& b) { PutDword(b, 14, 4000); }, "header size"},
        {"colour masks after a short header cut off",
         [](Bytes& b) {
             // A 44-byte header puts the masks at 58 to 69, but the file is cut to 66 bytes,
             // inside the third mask.
             PutDword(b, 14, 44);
             PutWord(b, 28, 16);
             PutDword(b, 30, 3);
             b.resize(14 + 44 + 8);
         },
         "masks"},
        {"run-length without end mark",
         [](Bytes& b) {
             PutDword(b, 30, 1);
             // The pixel bytes become four pairs of 01 01, each drawing one pixel, and the data
             // runs out while still on the first line.
             std::fill(b.begin() + 74, b.end(), uint8_t{1});
         },
         "end-of-picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = good;
        c.change(file);
        // Catching by hand gives access to the message, so a file refused for a different reason
        // fails the test too.
        try {
            ReadBmp(file);
            ADD_FAILURE() << "accepted";
        } catch (const ImageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(Bmp, EveryTruncationIsRefused) {
    for (int bits : {4, 24}) {
        const Bytes file = EncodeBmp(Sample(5, 3, bits));
        for (std::size_t cut = 0; cut < file.size(); ++cut) {
            SCOPED_TRACE(cut);
            const Bytes part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_THROW(ReadBmp(part), ImageError);
        }
    }
    // The data stays on the lower of two rows, so the decoder cannot finish early by passing the
    // top. Only the closing 00 01 ends it, and losing even one byte must be refused.
    const Bytes rle =
        PaletteFile(8, 1, 4, 2, {0x03, 0x05, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x01}, 4);
    for (std::size_t cut = 0; cut < rle.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes part(rle.begin(), rle.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(ReadBmp(part), ImageError);
    }
}

TEST(Bmp, EmptyPictureIsNotWritten) {
    EXPECT_THROW(EncodeBmp(Dib()), ImageError);
}

} // namespace
} // namespace platform
