/*
 * Implements the bitmap's pixel storage and the conversions, crop and scaling built on it. The
 * constructor checks size and depth and allocates the buffer; the pixel methods then find their
 * bytes through Row, which turns a y counted from the top into the bottom-up storage order.
 * Palette depths go through GetIndex and SetIndex, while 24 and 32 bits are read and written as
 * bytes. Functions that return a picture build a new Dib, so the constructor's limits hold for
 * their results too. The pixel methods do not check x and y: callers must stay inside the picture.
 */
#include "platform/image/dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool IsValidDepth(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

} // namespace

// Rounds the row's bits up to whole 32-bit words and returns bytes: 3 pixels of 24 bits are 72
// bits, (72 + 31) / 32 = 3 words, 12 bytes. The casts come before the product so that it is not
// computed in int.
std::size_t Dib::Stride(int width, int bitCount) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

Dib::Dib(int width, int height, int bitCount) : m_width(width), m_height(height), m_bitCount(bitCount) {
    if (!IsValidDepth(bitCount))
        throw ImageError("unsupported bit depth " + std::to_string(bitCount));
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw ImageError("bad picture size " + std::to_string(width) + " x " + std::to_string(height));
    // The sides must have been checked by now: Stride casts the width to size_t, which would turn
    // a negative one into a huge value.
    const std::size_t bytes = Stride(width, bitCount) * static_cast<std::size_t>(height);
    if (bytes > kMaxBytes)
        throw ImageError("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                         " too large");
    m_bits.assign(bytes, 0);
    if (bitCount <= 8)
        m_palette.assign(std::size_t{1} << bitCount, RgbQuad{});
}

void Dib::SetPalette(std::vector<RgbQuad> palette) {
    // An empty palette is accepted at 24 and 32 bits, so DibCrop and DibStretch can pass on the
    // source's palette without asking for the depth.
    if (m_bitCount > 8) {
        if (!palette.empty())
            throw ImageError("a " + std::to_string(m_bitCount) + "-bit picture has no palette");
        return;
    }
    if (palette.size() > (std::size_t{1} << m_bitCount))
        throw ImageError("palette of " + std::to_string(palette.size()) + " colours for " +
                         std::to_string(m_bitCount) + " bits");
    m_palette = std::move(palette);
}

// The leftmost pixel sits in the highest bits of its byte. At 1 bit, x = 9 reads byte 1 shifted
// right by 6; at 4 bits, an even x takes the high half and an odd x the low half. Depths without a
// palette give 0.
uint8_t Dib::GetIndex(int x, int y) const {
    const uint8_t* row = Row(y);
    switch (m_bitCount) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case 8:
        return row[x];
    default:
        return 0;
    }
}

// Pixels of 1 and 4 bits share a byte, so the neighbours' bits are masked and written back. Index
// bits above the depth are dropped: 3 stored at 1 bit becomes 1.
void Dib::SetIndex(int x, int y, uint8_t index) {
    uint8_t* row = Row(y);
    switch (m_bitCount) {
    case 1: {
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<uint8_t>((index & 1) ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask));
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0xF0) | (index & 0x0F));
        else
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0x0F) | (index << 4));
        break;
    case 8:
        row[x] = index;
        break;
    default:
        break;
    }
}

uint32_t Dib::GetPixel(int x, int y) const {
    if (m_bitCount <= 8) {
        const uint8_t i = GetIndex(x, y);
        if (i >= m_palette.size())
            return 0;
        const RgbQuad& q = m_palette[i];
        return ColorRefOf(q.red, q.green, q.blue);
    }
    const uint8_t* p = Row(y) + static_cast<std::size_t>(x) * (m_bitCount / 8);
    return ColorRefOf(p[2], p[1], p[0]);
}

void Dib::SetPixel(int x, int y, uint32_t colorRef) {
    if (m_bitCount <= 8)
        return;
    uint8_t* p = Row(y) + static_cast<std::size_t>(x) * (m_bitCount / 8);
    p[0] = BlueByte(colorRef);
    p[1] = GreenByte(colorRef);
    p[2] = RedByte(colorRef);
    if (m_bitCount == 32)
        p[3] = 0;
}

Dib DibFromArgb32(int width, int height, std::span<const uint32_t> pixels, std::size_t stride) {
    if (width < 0 || height < 0 || stride < static_cast<std::size_t>(width))
        throw ImageError("bad pixel layout");
    // The last row needs only its width, not a full stride: 2 x 2 pixels at stride 3 take 3 * 1 +
    // 2 = 5 words. The height and width tests keep height - 1 from going negative and let empty
    // pictures pass with no pixels.
    if (height > 0 && width > 0 && pixels.size() < stride * static_cast<std::size_t>(height - 1) + width)
        throw ImageError("pixel buffer too small for " + std::to_string(width) + " x " +
                         std::to_string(height));
    Dib dib(width, height, 24);
    for (int y = 0; y < height; ++y) {
        const uint32_t* src = pixels.data() + stride * static_cast<std::size_t>(y);
        uint8_t* dst = dib.Row(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = src[x];
            dst[3 * x] = static_cast<uint8_t>(v);
            dst[3 * x + 1] = static_cast<uint8_t>(v >> 8);
            dst[3 * x + 2] = static_cast<uint8_t>(v >> 16);
        }
    }
    return dib;
}

std::vector<uint32_t> DibToArgb32(const Dib& dib) {
    std::vector<uint32_t> out(static_cast<std::size_t>(dib.Width()) * static_cast<std::size_t>(dib.Height()));
    std::size_t i = 0;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x) {
            const uint32_t c = dib.GetPixel(x, y);
            out[i++] =
                0xFF000000u | (uint32_t{RedByte(c)} << 16) | (uint32_t{GreenByte(c)} << 8) | BlueByte(c);
        }
    return out;
}

Dib DibTo24Bit(const Dib& dib) {
    Dib out(dib.Width(), dib.Height(), 24);
    out.SetResolution(dib.XPelsPerMeter(), dib.YPelsPerMeter());
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            out.SetPixel(x, y, dib.GetPixel(x, y));
    return out;
}

Dib DibCrop(const Dib& dib, int x0, int y0, int x1, int y1) {
    x0 = std::clamp(x0, 0, dib.Width());
    x1 = std::clamp(x1, 0, dib.Width());
    y0 = std::clamp(y0, 0, dib.Height());
    y1 = std::clamp(y1, 0, dib.Height());
    // Clamping moves a rectangle lying wholly outside onto an edge, where it has no area; one with
    // swapped corners ends here as well.
    if (x1 <= x0 || y1 <= y0)
        throw ImageError("crop rectangle outside the picture");
    Dib out(x1 - x0, y1 - y0, dib.BitCount());
    out.SetResolution(dib.XPelsPerMeter(), dib.YPelsPerMeter());
    out.SetPalette(dib.Palette());
    // From 8 bits up a pixel fills whole bytes and a row part can be copied at once. Smaller
    // depths may start in the middle of a byte, so their indices are moved one by one.
    if (dib.BitCount() >= 8) {
        const std::size_t bpp = static_cast<std::size_t>(dib.BitCount() / 8);
        for (int y = y0; y < y1; ++y)
            std::memcpy(out.Row(y - y0), dib.Row(y) + x0 * bpp, static_cast<std::size_t>(x1 - x0) * bpp);
    } else {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                out.SetIndex(x - x0, y - y0, dib.GetIndex(x, y));
    }
    return out;
}

Dib DibStretch(const Dib& dib, int width, int height) {
    // This range check must precede std::abs, which is undefined for INT_MIN.
    if (width < -Dib::kMaxSide || width > Dib::kMaxSide || height < -Dib::kMaxSide || height > Dib::kMaxSide)
        throw ImageError("stretch to " + std::to_string(width) + " x " + std::to_string(height));
    const int w = std::abs(width);
    const int h = std::abs(height);
    Dib out(w, h, dib.BitCount());
    out.SetResolution(dib.XPelsPerMeter(), dib.YPelsPerMeter());
    out.SetPalette(dib.Palette());
    // Returning here keeps the divisions below from meeting a target side of 0 and the reads from
    // touching a source without pixels.
    if (dib.IsEmpty() || out.IsEmpty())
        return out;
    // Source pixel of each target pixel: the one under the target pixel's centre.
    std::vector<int> srcX(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        // Works in half pixels to stay in integers: the centre of target x is (2x + 1) / 2w of the
        // width. Shrinking 9 columns to 3 gives 9 / 6 = 1, 27 / 6 = 4 and 45 / 6 = 7. The result
        // stays below the source width, so mirroring it cannot go negative.
        const int s = static_cast<int>((static_cast<int64_t>(2 * x + 1) * dib.Width()) / (2 * int64_t{w}));
        srcX[static_cast<std::size_t>(x)] = width < 0 ? dib.Width() - 1 - s : s;
    }
    // This is 0 for 1 and 4 bits, which sends those depths to the index copy below.
    const std::size_t bpp = static_cast<std::size_t>(dib.BitCount() / 8);
    for (int y = 0; y < h; ++y) {
        int sy = static_cast<int>((static_cast<int64_t>(2 * y + 1) * dib.Height()) / (2 * int64_t{h}));
        if (height < 0)
            sy = dib.Height() - 1 - sy;
        const uint8_t* src = dib.Row(sy);
        uint8_t* dst = out.Row(y);
        for (int x = 0; x < w; ++x) {
            const int sx = srcX[static_cast<std::size_t>(x)];
            if (bpp > 0)
                std::memcpy(dst + x * bpp, src + sx * bpp, bpp);
            else
                out.SetIndex(x, y, dib.GetIndex(sx, sy));
        }
    }
    return out;
}

} // namespace platform
