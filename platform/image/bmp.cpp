/*
 * Turns the bytes of a Windows bitmap into a Dib and a Dib back into file bytes. Reading keeps a
 * strict order: ParseHeader gathers the fields from either header layout, CheckHeader limits their
 * ranges, and ReadBmp then checks palette and pixel offset against the file size before it creates
 * the picture. From there the pixels take one of three ways: run-length decoding, a straight copy
 * of rows, or unpacking through channel masks to 24 bits. EncodeBmp shares only constants with
 * that path and writes a single layout.
 */
#include "platform/image/bmp.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>

namespace platform {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kMaxInfoHeaderSize = 124;

// Little-endian read with no bounds check of its own: the caller must know that at + 1 lies inside
// b. Bytes 0x34 0x12 give 0x1234.
uint16_t Word(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Widening to uint32_t before the shift matters for the top byte, since 0x80 shifted left by 24 as
// a plain int would land in the sign bit. The caller guarantees that at + 3 is inside b.
uint32_t Dword(std::span<const uint8_t> b, std::size_t at) {
    return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
           (uint32_t{b[at + 3]} << 24);
}

[[noreturn]] void Bad(const std::string& why) {
    throw ImageError("bitmap: " + why);
}

// One colour channel of a masked pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m) : mask(m) {
        if (m != 0) {
            // Mask 0x07E0 gives shift 5 and, from the remaining 0x3F, 6 bits. A zero mask must not
            // get here: countr_zero would return 32, and shifting a 32-bit value that far is
            // undefined.
            shift = std::countr_zero(m);
            bits = std::bit_width(m >> shift);
        }
    }
    uint8_t Get(uint32_t px) const {
        // A channel without a mask reads as 0; this also keeps max below from being 0 and dividing
        // by it.
        if (bits == 0)
            return 0;
        const uint32_t v = (px & mask) >> shift;
        // Wide channels keep their top 8 bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
        if (bits >= 8)
            return static_cast<uint8_t>(v >> (bits - 8));
        // Narrow channels are stretched with rounding so that full scale reaches 255. A 5-bit 16
        // gives (16 * 255 + 15) / 31 = 132.
        const uint32_t max = (uint32_t{1} << bits) - 1;
        return static_cast<uint8_t>((v * 255 + max / 2) / max);
    }
};

struct Header {
    int32_t width = 0;
    int32_t height = 0; // negative: rows stored top-down
    int bitCount = 0;
    uint32_t compression = kBiRgb;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    // Zero stands for the full palette of the bit depth.
    uint32_t colorsUsed = 0;
    uint32_t masks[3] = {0, 0, 0};
    // Counted from the start of the file, past the header and any masks that follow it.
    std::size_t paletteOffset = 0;
    std::size_t paletteEntrySize = 4;
};

Header ParseHeader(std::span<const uint8_t> b) {
    // These 18 bytes cover the header size read below and also the pixel offset at 10, which
    // ReadBmp reads without another check.
    if (b.size() < kFileHeaderSize + 4)
        Bad("file of " + std::to_string(b.size()) + " bytes is too short for a header");
    if (b[0] != 'B' || b[1] != 'M')
        Bad("no \"BM\" signature");
    const uint32_t infoSize = Dword(b, 14);
    Header h;
    if (infoSize == kCoreHeaderSize) {
        if (b.size() < kFileHeaderSize + kCoreHeaderSize)
            Bad("header cut short");
        // The sides are unsigned 16-bit words here, so a core header cannot ask for top-down rows.
        // Compression keeps its default, kBiRgb.
        h.width = Word(b, 18);
        h.height = Word(b, 20);
        h.bitCount = Word(b, 24);
        h.paletteEntrySize = 3;
        h.paletteOffset = kFileHeaderSize + kCoreHeaderSize;
        return h;
    }
    if (infoSize < kInfoHeaderSize || infoSize > kMaxInfoHeaderSize)
        Bad("unknown information header size " + std::to_string(infoSize));
    if (b.size() < kFileHeaderSize + infoSize)
        Bad("header cut short");
    h.width = static_cast<int32_t>(Dword(b, 18));
    h.height = static_cast<int32_t>(Dword(b, 22));
    h.bitCount = Word(b, 28);
    h.compression = Dword(b, 30);
    h.sizeImage = Dword(b, 34);
    h.xPelsPerMeter = static_cast<int32_t>(Dword(b, 38));
    h.yPelsPerMeter = static_cast<int32_t>(Dword(b, 42));
    h.colorsUsed = Dword(b, 46);
    h.paletteOffset = kFileHeaderSize + infoSize;
    if (h.compression == kBiBitfields) {
        // Headers of 52 bytes and more hold the three masks; shorter ones are followed by them.
        const std::size_t at =
            infoSize >= 52 ? kFileHeaderSize + kInfoHeaderSize : kFileHeaderSize + infoSize;
        if (infoSize < 52) {
            if (b.size() < at + 12)
                Bad("colour masks cut short");
            // The palette starts after the masks: with a 40-byte header they fill 54 to 65 and the
            // palette offset becomes 66. ReadBmp then refuses a pixel offset that points into
            // them.
            h.paletteOffset += 12;
        }
        for (int i = 0; i < 3; ++i)
            h.masks[i] = Dword(b, at + 4 * static_cast<std::size_t>(i));
    }
    return h;
}

// ReadBmp does its size arithmetic and picks its decoding path on the strength of the ranges and
// combinations enforced here, so this has to run first.
void CheckHeader(const Header& h) {
    if (h.width <= 0 || h.width > Dib::kMaxSide)
        Bad("bad width " + std::to_string(h.width));
    // The lower bound also shuts out the most negative int32_t, which ReadBmp could not negate.
    if (h.height == 0 || h.height < -Dib::kMaxSide || h.height > Dib::kMaxSide)
        Bad("bad height " + std::to_string(h.height));
    switch (h.compression) {
    case kBiRgb:
        if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 && h.bitCount != 24 &&
            h.bitCount != 32)
            Bad("unsupported bit depth " + std::to_string(h.bitCount));
        break;
    case kBiRle8:
    case kBiRle4:
        if (h.bitCount != (h.compression == kBiRle8 ? 8 : 4))
            Bad("run-length encoding with " + std::to_string(h.bitCount) + " bits");
        if (h.height < 0)
            Bad("run-length encoded picture stored top-down");
        break;
    case kBiBitfields:
        if (h.bitCount != 16 && h.bitCount != 32)
            Bad("colour masks with " + std::to_string(h.bitCount) + " bits");
        break;
    default:
        Bad("unsupported compression " + std::to_string(h.compression));
    }
    // The depth is at most 8 when the shift is evaluated. At 8 bits 256 colours pass and 257 do
    // not, which also bounds the palette that ReadBmp allocates.
    if (h.bitCount <= 8 && h.colorsUsed > (1u << h.bitCount))
        Bad("palette of " + std::to_string(h.colorsUsed) + " colours for " + std::to_string(h.bitCount) +
            " bits");
}

// Decodes run-length data into the palette picture; rows count from the bottom.
void DecodeRle(std::span<const uint8_t> data, bool fourBit, Dib& dib) {
    std::size_t p = 0;
    // Runs without a line end keep adding to x, so the position is held in 64 bits.
    int64_t x = 0;
    int64_t y = 0;
    const int64_t w = dib.Width();
    const int64_t hgt = dib.Height();
    // Pixels outside the picture are dropped, yet x still advances: a run of 5 in a picture 2 wide
    // stores 2 pixels and leaves x at 5 until the line ends.
    auto put = [&](uint8_t index) {
        if (x < w && y < hgt)
            dib.SetIndex(static_cast<int>(x), static_cast<int>(hgt - 1 - y), index);
        ++x;
    };
    for (;;) {
        // p never passes data.size(), because each advance is checked first; the unsigned
        // subtraction therefore cannot wrap.
        if (data.size() - p < 2)
            Bad("run-length data ends without end-of-picture mark");
        const uint8_t n = data[p];
        const uint8_t c = data[p + 1];
        p += 2;
        if (n > 0) {
            // In 4-bit data the byte holds two indices used in turn, high half first: a count of 3
            // with 0x12 draws 1, 2, 1.
            for (int i = 0; i < n; ++i)
                put(fourBit ? static_cast<uint8_t>((i & 1) ? (c & 0x0F) : (c >> 4)) : c);
            continue;
        }
        if (c == 0) { // end of line
            x = 0;
            ++y;
        } else if (c == 1) { // end of picture
            return;
        } else if (c == 2) { // move right and up
            // The pixels passed over are not written and keep the value the new Dib gave them.
            if (data.size() - p < 2)
                Bad("run-length move cut short");
            x += data[p];
            y += data[p + 1];
            p += 2;
        } else { // c literal pixels, padded to a word
            // Five 4-bit pixels take 3 bytes and are padded to 4; three 8-bit pixels also occupy
            // 4. Advancing by the unpadded size would put the next code pair out of step.
            const std::size_t bytes = fourBit ? (static_cast<std::size_t>(c) + 1) / 2 : c;
            const std::size_t padded = (bytes + 1) & ~std::size_t{1};
            if (data.size() - p < padded)
                Bad("run-length literal cut short");
            for (int i = 0; i < c; ++i) {
                const uint8_t byte =
                    data[p + (fourBit ? static_cast<std::size_t>(i) / 2 : static_cast<std::size_t>(i))];
                put(fourBit ? static_cast<uint8_t>((i & 1) ? (byte & 0x0F) : (byte >> 4)) : byte);
            }
            p += padded;
        }
        // Once a line end or move takes y past the top row, decoding succeeds even if no
        // end-of-picture mark follows.
        if (y >= hgt) // nothing more can be drawn
            return;
    }
}

} // namespace

Dib ReadBmp(std::span<const uint8_t> b) {
    const Header h = ParseHeader(b);
    CheckHeader(h);
    const uint32_t offBits = Dword(b, 10);

    std::size_t paletteCount = 0;
    if (h.bitCount <= 8)
        paletteCount = h.colorsUsed != 0 ? h.colorsUsed : (std::size_t{1} << h.bitCount);
    const std::size_t paletteEnd = h.paletteOffset + paletteCount * h.paletteEntrySize;
    if (paletteEnd > b.size())
        Bad("palette of " + std::to_string(paletteCount) + " colours runs past the end");
    // A gap after the palette is allowed. An offset equal to the file size passes too, but leaves
    // no data, which both the size check and DecodeRle refuse.
    if (offBits < paletteEnd || offBits > b.size())
        Bad("pixel data offset " + std::to_string(offBits) + " outside " + std::to_string(paletteEnd) +
            " to " + std::to_string(b.size()));

    const int width = h.width;
    const int height = h.height < 0 ? -h.height : h.height;
    const std::size_t fileStride = Dib::Stride(width, h.bitCount);
    const std::span<const uint8_t> data = b.subspan(offBits);
    const bool compressed = h.compression == kBiRle8 || h.compression == kBiRle4;
    // Comparing with the real data before creating the Dib keeps a tiny file with huge sides from
    // causing a large allocation. Run-length data has no predictable size, so there only the
    // kMaxBytes limit applies.
    if (!compressed && fileStride * static_cast<std::size_t>(height) > data.size())
        Bad("pixel data of " + std::to_string(fileStride * static_cast<std::size_t>(height)) + " bytes for " +
            std::to_string(width) + " x " + std::to_string(height) + " but " + std::to_string(data.size()) +
            " bytes left");

    // Masked and 16-bit pictures are unpacked to 24 bits unless they are plain B, G, R, X.
    const bool plain32 =
        h.bitCount == 32 &&
        (h.compression == kBiRgb || (h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF));
    const int outBits = h.bitCount == 16 || (h.bitCount == 32 && !plain32) ? 24 : h.bitCount;
    if (Dib::Stride(width, outBits) * static_cast<std::size_t>(height) > Dib::kMaxBytes)
        Bad("picture of " + std::to_string(width) + " x " + std::to_string(height) + " too large");
    Dib dib(width, height, outBits);
    dib.SetResolution(h.xPelsPerMeter, h.yPelsPerMeter);
    if (h.bitCount <= 8) {
        std::vector<RgbQuad> palette(paletteCount);
        for (std::size_t i = 0; i < paletteCount; ++i) {
            // Core header entries have three bytes; reading e[3] there would take the next entry's
            // blue, so reserved is set to 0.
            const uint8_t* e = b.data() + h.paletteOffset + i * h.paletteEntrySize;
            palette[i] = RgbQuad{e[0], e[1], e[2], h.paletteEntrySize == 4 ? e[3] : uint8_t{0}};
        }
        dib.SetPalette(std::move(palette));
    }

    if (compressed) {
        std::span<const uint8_t> rle = data;
        // The stated size can only shorten the data; zero or a larger value leaves everything up
        // to the end of the file.
        if (h.sizeImage != 0 && h.sizeImage < rle.size())
            rle = rle.first(h.sizeImage);
        DecodeRle(rle, h.compression == kBiRle4, dib);
        return dib;
    }

    // File row r (0 = first stored) is the picture's bottom row unless the file is top-down.
    auto fileRow = [&](int y) { // y from the top
        const int r = h.height < 0 ? y : height - 1 - y;
        return data.data() + static_cast<std::size_t>(r) * fileStride;
    };
    // With the depth unchanged, file rows and Dib rows have the same layout, so whole rows are
    // copied, padding included.
    if (outBits == h.bitCount) {
        const std::size_t rowBytes = dib.Stride();
        for (int y = 0; y < height; ++y)
            std::copy_n(fileRow(y), rowBytes, dib.Row(y));
        return dib;
    }
    uint32_t masks[3] = {h.masks[0], h.masks[1], h.masks[2]};
    // Only 16-bit pictures arrive here with kBiRgb, since 32-bit ones count as plain and were
    // copied above.
    if (h.compression == kBiRgb) { // 16 bits without masks: 5, 5, 5
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    const std::size_t bytesPerPixel = static_cast<std::size_t>(h.bitCount / 8);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = fileRow(y);
        for (int x = 0; x < width; ++x) {
            const uint8_t* s = src + static_cast<std::size_t>(x) * bytesPerPixel;
            const uint32_t px =
                bytesPerPixel == 2 ? uint32_t{Word(std::span(s, 2), 0)} : Dword(std::span(s, 4), 0);
            dib.SetPixel(x, y, ColorRefOf(red.Get(px), green.Get(px), blue.Get(px)));
        }
    }
    return dib;
}

std::vector<uint8_t> EncodeBmp(const Dib& dib) {
    if (dib.IsEmpty())
        throw ImageError("bitmap: cannot write an empty picture");
    std::vector<RgbQuad> palette = dib.Palette();
    // The header will say 0 colours, meaning a full palette, so a picture without one gets that
    // many default entries to keep the pixel offset true.
    if (dib.BitCount() <= 8 && palette.empty())
        palette.assign(std::size_t{1} << dib.BitCount(), RgbQuad{});
    const std::size_t offBits = kFileHeaderSize + kInfoHeaderSize + 4 * palette.size();
    const std::size_t imageSize = dib.Bits().size();
    const std::size_t fileSize = offBits + imageSize;
    // The size field has 32 bits; past this check the narrowing casts below lose nothing.
    if (fileSize > std::numeric_limits<uint32_t>::max())
        throw ImageError("bitmap: picture too large for a file");
    // A full palette is written as 0, a short one as its length: 5 entries at 8 bits give 5.
    const uint32_t colorsUsed =
        dib.BitCount() <= 8 && palette.size() != (std::size_t{1} << dib.BitCount()) ? palette.size() : 0;

    std::vector<uint8_t> out;
    out.reserve(fileSize);
    auto word = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto dword = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    out.push_back('B');
    out.push_back('M');
    dword(static_cast<uint32_t>(fileSize));
    word(0);
    word(0);
    dword(static_cast<uint32_t>(offBits));
    dword(kInfoHeaderSize);
    dword(static_cast<uint32_t>(dib.Width()));
    // A positive height declares bottom-up rows, matching the order in which Bits() is appended at
    // the end.
    dword(static_cast<uint32_t>(dib.Height()));
    word(1);
    word(static_cast<uint16_t>(dib.BitCount()));
    dword(kBiRgb);
    dword(static_cast<uint32_t>(imageSize));
    dword(static_cast<uint32_t>(dib.XPelsPerMeter()));
    dword(static_cast<uint32_t>(dib.YPelsPerMeter()));
    dword(colorsUsed);
    dword(0);
    for (const RgbQuad& q : palette) {
        out.push_back(q.blue);
        out.push_back(q.green);
        out.push_back(q.red);
        out.push_back(q.reserved);
    }
    out.insert(out.end(), dib.Bits().begin(), dib.Bits().end());
    return out;
}

} // namespace platform
