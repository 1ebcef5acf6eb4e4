#include "platform/image/png.h"

#include <cstring>
#include <png.h>
#include <string>

namespace platform {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t BigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Pixels per metre from the pHYs chunk, found by walking the chunks up to the image data.
void ReadResolution(std::span<const uint8_t> b, Dib& dib) {
    std::size_t at = sizeof kSignature;
    while (b.size() - at >= 12) {
        const uint32_t length = BigEndian(b.data() + at);
        const uint8_t* type = b.data() + at + 4;
        if (length > b.size() - at - 12)
            return;
        if (std::memcmp(type, "IDAT", 4) == 0)
            return;
        if (std::memcmp(type, "pHYs", 4) == 0 && length == 9) {
            const uint8_t* data = type + 4;
            const uint32_t x = BigEndian(data), y = BigEndian(data + 4);
            if (data[8] == 1 && x <= 0x7FFFFFFF && y <= 0x7FFFFFFF)
                dib.SetResolution(static_cast<int32_t>(x), static_cast<int32_t>(y));
            return;
        }
        at += 12 + length;
    }
}

// The PNG library takes a chunk's memory as its length field says before it reads the chunk: a
// few damaged bytes could make it ask for 2 GB. Every chunk up to the end must fit in the file.
void CheckChunkLengths(std::span<const uint8_t> b) {
    std::size_t at = sizeof kSignature;
    while (b.size() - at >= 12) {
        const uint32_t length = BigEndian(b.data() + at);
        if (length > b.size() - at - 12)
            throw ImageError("PNG: a chunk is longer than the rest of the file (damaged file)");
        if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0)
            return;
        at += 12 + length;
    }
}

} // namespace

Dib ReadPng(std::span<const uint8_t> bytes) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        throw ImageError("PNG: no PNG signature");
    CheckChunkLengths(bytes);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw ImageError(std::string("PNG: ") + image.message);
    const uint32_t w = image.width, h = image.height;
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(Dib::kMaxSide) ||
        h > static_cast<uint32_t>(Dib::kMaxSide) ||
        Dib::Stride(static_cast<int>(w), 24) * h > Dib::kMaxBytes) {
        png_image_free(&image);
        throw ImageError("PNG: picture of " + std::to_string(w) + " x " + std::to_string(h) + " too large");
    }
    // Deflate packs at most 1032 bytes into one: a file far too short for its picture (even at
    // one bit a pixel) is damaged, and refused before the picture's memory is taken.
    const std::uint64_t leastRaw = std::uint64_t{h} * (1 + (std::uint64_t{w} + 7) / 8);
    if (leastRaw > std::uint64_t{bytes.size()} * 1032 + 1032) {
        png_image_free(&image);
        throw ImageError("PNG: the file is too short for a picture of " + std::to_string(w) + " x " +
                         std::to_string(h));
    }
    Dib dib;
    try {
        dib = Dib(static_cast<int>(w), static_cast<int>(h), 24);
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    image.format = PNG_FORMAT_BGR;
    const png_color white{255, 255, 255};
    // A negative stride asks for the bottom row first, as the bitmap keeps its rows.
    const auto stride = -static_cast<png_int_32>(dib.Stride());
    if (!png_image_finish_read(&image, &white, dib.Bits().data(), stride, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw ImageError("PNG: " + message);
    }
    png_image_free(&image);
    ReadResolution(bytes, dib);
    return dib;
}

std::vector<uint8_t> EncodePng(const Dib& dib) {
    if (dib.IsEmpty())
        throw ImageError("PNG: cannot write an empty picture");
    const Dib converted = dib.BitCount() == 24 ? Dib() : DibTo24Bit(dib);
    const Dib& source = dib.BitCount() == 24 ? dib : converted;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.Width());
    image.height = static_cast<png_uint_32>(source.Height());
    image.format = PNG_FORMAT_BGR;
    const auto stride = -static_cast<png_int_32>(source.Stride());
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, source.Bits().data(), stride, nullptr))
        throw ImageError(std::string("PNG: ") + image.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source.Bits().data(), stride, nullptr))
        throw ImageError(std::string("PNG: ") + image.message);
    out.resize(size);
    return out;
}

} // namespace platform
