#include "platform/image/gif.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Screen of w x h with a global table of four colours: black, red, green, blue.
Bytes Head(uint8_t w, uint8_t h, uint8_t background = 0) {
    return {'G', 'I', 'F', '8', '9', 'a', w, 0,   h, 0, 0x81, background, 0,
            0,   0,   0,   255, 0,   0,   0, 255, 0, 0, 0,    255};
}

Bytes Descriptor(uint8_t left, uint8_t top, uint8_t w, uint8_t h, uint8_t flags = 0) {
    return {0x2C, left, 0, top, 0, w, 0, h, 0, flags};
}

// Codes of one fixed width packed LSB first into one sub-block; a stream that sends a clear
// code before each pixel never grows its code width.
Bytes Packed(const std::vector<int>& codes, int width) {
    Bytes data;
    uint32_t acc = 0;
    int bits = 0;
    for (int c : codes) {
        acc |= static_cast<uint32_t>(c) << bits;
        bits += width;
        while (bits >= 8) {
            data.push_back(static_cast<uint8_t>(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        data.push_back(static_cast<uint8_t>(acc));
    // One sub-block holds at most 255 bytes; the block is its length, the bytes and the
    // terminator, made at its full size at once.
    EXPECT_LE(data.size(), 255u);
    Bytes block(data.size() + 2, 0);
    block[0] = static_cast<uint8_t>(data.size());
    std::copy(data.begin(), data.end(), block.begin() + 1);
    return block;
}

Bytes Uncompressed(const std::vector<int>& pixels) {
    std::vector<int> codes;
    for (int p : pixels) {
        codes.push_back(4); // clear
        codes.push_back(p);
    }
    codes.push_back(5); // end
    return Cat({{2}, Packed(codes, 3)});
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

// Hand-encoded LZW: 0 1 1 0 with the code width growing to 4 bits after the third code, and
// 0 0 0 0 using the code that is defined by its own use.
TEST(Gif, DecodesHandEncodedStreams) {
    struct Case {
        const char* name;
        Bytes data;
        std::vector<std::vector<int>> rows;
    };
    const Case cases[] = {
        {"width grows", {2, 3, 0x44, 0x02, 0x05, 0}, {{0, 1}, {1, 0}}},
        {"code defined by its use", {2, 2, 0x84, 0x51, 0}, {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib d = ReadGif(Cat({Head(2, 2), Descriptor(0, 0, 2, 2), c.data, {0x3B}}));
        EXPECT_EQ(d.BitCount(), 8);
        EXPECT_EQ(Indices(d), c.rows);
        EXPECT_EQ(d.GetPixel(1, 0), c.rows[0][1] ? ColorRefOf(255, 0, 0) : ColorRefOf(0, 0, 0));
        EXPECT_EQ(d.Palette().size(), 4u);
        EXPECT_EQ(d.XPelsPerMeter(), 0);
    }
}

TEST(Gif, InterlacedRowsAndFramesInsideTheScreen) {
    const Dib inter =
        ReadGif(Cat({Head(1, 5), Descriptor(0, 0, 1, 5, 0x40), Uncompressed({0, 1, 2, 3, 0}), {0x3B}}));
    EXPECT_EQ(Indices(inter), (std::vector<std::vector<int>>{{0}, {3}, {2}, {0}, {1}}));

    const Dib framed = ReadGif(Cat({Head(3, 2, 2), Descriptor(1, 1, 1, 1), Uncompressed({3}), {0x3B}}));
    EXPECT_EQ(Indices(framed), (std::vector<std::vector<int>>{{2, 2, 2}, {2, 3, 2}}));

    // Extensions before the image are skipped; a local table replaces the global one.
    const Bytes local{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x80, 9, 9, 9, 7, 7, 7};
    const Dib withLocal =
        ReadGif(Cat({Head(1, 1), {0x21, 0xF9, 4, 1, 0, 0, 0, 0}, local, Uncompressed({1}), {0x3B}}));
    EXPECT_EQ(withLocal.GetPixel(0, 0), ColorRefOf(7, 7, 7));
    EXPECT_EQ(withLocal.Palette().size(), 2u);

    // Missing pixels keep the background; a stream without end code keeps what it decoded.
    const Dib shortStream =
        ReadGif(Cat({Head(2, 1, 3), Descriptor(0, 0, 2, 1), {2}, Packed({4, 1}, 3), {0x3B}}));
    EXPECT_EQ(Indices(shortStream), (std::vector<std::vector<int>>{{1, 3}}));
}

TEST(Gif, BadFilesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    };
    const Bytes pixel = Uncompressed({1});
    const Case cases[] = {
        {"signature", Cat({{'G', 'I', 'F', '9', '0', 'a'}, Head(1, 1)}), "signature"},
        {"no image", Cat({Head(1, 1), {0x3B}}), "no image"},
        {"unknown block", Cat({Head(1, 1), {0x99}}), "unknown block"},
        {"no colour table",
         Cat({{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0}, Descriptor(0, 0, 1, 1), pixel}),
         "colour table"},
        {"empty image", Cat({Head(1, 1), Descriptor(0, 0, 0, 1), pixel}), "image of 0"},
        {"code size 0", Cat({Head(1, 1), Descriptor(0, 0, 1, 1), {0, 0}}), "code size"},
        {"code size 9", Cat({Head(1, 1), Descriptor(0, 0, 1, 1), {9, 0}}), "code size"},
        {"undefined first code", Cat({Head(1, 1), Descriptor(0, 0, 1, 1), {2}, Packed({4, 7, 5}, 3)}),
         "undefined"},
        {"code beyond the table", Cat({Head(2, 1), Descriptor(0, 0, 2, 1), {2}, Packed({4, 1, 7, 5}, 3)}),
         "undefined code 7"},
        {"huge screen",
         Cat({{'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0,  0,
               0,   0,   0,   255, 0,   0,   0,    255,  0,    0,    0,    255},
              {0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0},
              pixel}),
         "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadGif(c.file);
            ADD_FAILURE() << "accepted";
        } catch (const ImageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(Gif, EveryTruncationIsRefused) {
    const Bytes file = Cat({Head(2, 2), Descriptor(0, 0, 2, 2), {2, 3, 0x44, 0x02, 0x05, 0}, {0x3B}});
    // Up to the end of the image data; only the trailer may go missing.
    for (std::size_t cut = 0; cut + 1 < file.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(ReadGif(part), ImageError);
    }
}

} // namespace
} // namespace platform
