#pragma once

// A device-independent bitmap as a BMP file stores it: rows bottom-up, each padded to a multiple
// of 4 bytes; 1, 4 and 8 bits per pixel index a palette, 24 bits are B, G, R and 32 bits B, G, R
// and a fourth byte. Colours at the interface are Windows colour references 0x00BBGGRR.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A picture could not be read, made or converted; the message says why.
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One palette entry in the file's byte order.
struct RgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
    bool operator==(const RgbQuad&) const = default;
};

class Dib {
public:
    // Largest pixel buffer a picture may have (256 MiB); larger sizes are refused before allocating.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 28;
    static constexpr int kMaxSide = 65535;

    Dib() = default;
    // A picture with all pixel bytes 0; bitCount 1, 4, 8, 24 or 32. Palette pictures get a palette
    // of 2^bitCount black entries. Throws ImageError for a bad depth or size.
    Dib(int width, int height, int bitCount);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitCount() const { return m_bitCount; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    // Bytes of one stored row, padding included.
    std::size_t Stride() const { return Stride(m_width, m_bitCount); }
    static std::size_t Stride(int width, int bitCount);

    // Resolution in pixels per metre as the file gives it (0 when it gives none).
    int32_t XPelsPerMeter() const { return m_xPelsPerMeter; }
    int32_t YPelsPerMeter() const { return m_yPelsPerMeter; }
    void SetResolution(int32_t x, int32_t y) {
        m_xPelsPerMeter = x;
        m_yPelsPerMeter = y;
    }

    const std::vector<RgbQuad>& Palette() const { return m_palette; }
    // Palette pictures only, at most 2^bitCount entries.
    void SetPalette(std::vector<RgbQuad> palette);

    // The pixel bytes, bottom row first.
    const std::vector<uint8_t>& Bits() const { return m_bits; }
    std::vector<uint8_t>& Bits() { return m_bits; }
    // Row y counted from the top of the picture.
    uint8_t* Row(int y) { return m_bits.data() + RowOffset(y); }
    const uint8_t* Row(int y) const { return m_bits.data() + RowOffset(y); }

    // Colour at (x, y), y from the top; an index beyond the palette reads as black.
    uint32_t GetPixel(int x, int y) const;
    // Palette index at (x, y) of a palette picture.
    uint8_t GetIndex(int x, int y) const;
    void SetIndex(int x, int y, uint8_t index);
    // 24 and 32 bits only; 32 bits sets the fourth byte to 0.
    void SetPixel(int x, int y, uint32_t colorRef);

    bool operator==(const Dib&) const = default;

private:
    std::size_t RowOffset(int y) const { return static_cast<std::size_t>(m_height - 1 - y) * Stride(); }

    int m_width = 0;
    int m_height = 0;
    int m_bitCount = 24;
    int32_t m_xPelsPerMeter = 0;
    int32_t m_yPelsPerMeter = 0;
    std::vector<RgbQuad> m_palette;
    std::vector<uint8_t> m_bits;
};

// Colour reference from its parts and back.
constexpr uint32_t ColorRefOf(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t{r} | (uint32_t{g} << 8) | (uint32_t{b} << 16);
}
constexpr uint8_t RedByte(uint32_t c) {
    return static_cast<uint8_t>(c);
}
constexpr uint8_t GreenByte(uint32_t c) {
    return static_cast<uint8_t>(c >> 8);
}
constexpr uint8_t BlueByte(uint32_t c) {
    return static_cast<uint8_t>(c >> 16);
}

// A 24-bit picture of pixels given top row first as 0xAARRGGBB words (the layout of a 32-bit
// screen image; alpha is ignored), `stride` words apart. Stands in for turning a device bitmap
// into a device-independent one.
Dib DibFromArgb32(int width, int height, std::span<const uint32_t> pixels, std::size_t stride);
// The pixels top row first as 0xFFRRGGBB words, width * height of them.
std::vector<uint32_t> DibToArgb32(const Dib& dib);
// The same picture at 24 bits per pixel (resolution kept).
Dib DibTo24Bit(const Dib& dib);

// The part from (x0, y0) up to but not including (x1, y1), y from the top, clipped to the picture.
// Throws ImageError when nothing is left.
Dib DibCrop(const Dib& dib, int x0, int y0, int x1, int y1);
// Nearest-neighbour scaling to |width| x |height|; a negative width mirrors left-right, a negative
// height upside down. Depth, palette and resolution are kept.
Dib DibStretch(const Dib& dib, int width, int height);

} // namespace platform
