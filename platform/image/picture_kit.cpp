#include "platform/image/picture_kit.h"

#include "platform/image/dib_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

namespace platform {

namespace {

uint32_t Le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

uint32_t Be(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

std::optional<PictureFileInfo> BmpInfo(const std::array<uint8_t, 32>& h, std::size_t got) {
    if (got < 26)
        return std::nullopt;
    const uint32_t headerSize = Le(&h[14], 4);
    if (headerSize == 12)
        return PictureFileInfo{int(Le(&h[18], 2)), int(Le(&h[20], 2)), int(Le(&h[24], 2))};
    if (headerSize < 40 || got < 30)
        return std::nullopt;
    const auto width = static_cast<int32_t>(Le(&h[18], 4));
    const auto height = static_cast<int32_t>(Le(&h[22], 4));
    if (width < 0 || height == INT32_MIN)
        return std::nullopt;
    return PictureFileInfo{width, std::abs(height), int(Le(&h[28], 2))};
}

// Walks the markers up to the first frame header.
std::optional<PictureFileInfo> JpegInfo(std::ifstream& in) {
    in.seekg(2);
    for (int segments = 0; segments < 1000; ++segments) {
        uint8_t marker[4];
        if (!in.read(reinterpret_cast<char*>(marker), 4) || marker[0] != 0xFF)
            return std::nullopt;
        while (marker[1] == 0xFF) { // fill bytes
            marker[1] = marker[2];
            marker[2] = marker[3];
            if (!in.read(reinterpret_cast<char*>(&marker[3]), 1))
                return std::nullopt;
        }
        const uint8_t kind = marker[1];
        const uint32_t length = Be(&marker[2], 2);
        if (length < 2)
            return std::nullopt;
        const bool frame = kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
        if (frame) {
            uint8_t f[6];
            if (length < 8 || !in.read(reinterpret_cast<char*>(f), 6))
                return std::nullopt;
            return PictureFileInfo{int(Be(&f[3], 2)), int(Be(&f[1], 2)), f[0] * f[5]};
        }
        if (kind == 0xD9 || kind == 0xDA) // end or scan before any frame
            return std::nullopt;
        in.seekg(length - 2, std::ios::cur);
    }
    return std::nullopt;
}

std::optional<PictureFileInfo> PngInfo(const std::array<uint8_t, 32>& h, std::size_t got) {
    if (got < 26 || Be(&h[12], 4) != 0x49484452) // "IHDR"
        return std::nullopt;
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const int type = h[25];
    if (type > 6 || channels[type] == 0 || Be(&h[16], 4) > 0x7FFFFFFF || Be(&h[20], 4) > 0x7FFFFFFF)
        return std::nullopt;
    return PictureFileInfo{int(Be(&h[16], 4)), int(Be(&h[20], 4)), h[24] * channels[type]};
}

} // namespace

std::optional<PictureFileInfo> ReadPictureInfo(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<PictureFileInfo> {
        if (error != nullptr)
            *error = path.string() + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot open the file");
    std::array<uint8_t, 32> h{};
    in.read(reinterpret_cast<char*>(h.data()), h.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    in.clear();
    std::optional<PictureFileInfo> info;
    if (got >= 3 && h[0] == 0xFF && h[1] == 0xD8)
        info = JpegInfo(in);
    else if (got >= 8 && h[0] == 0x89 && h[1] == 'P' && h[2] == 'N' && h[3] == 'G')
        info = PngInfo(h, got);
    else if (got >= 13 && h[0] == 'G' && h[1] == 'I' && h[2] == 'F')
        info = PictureFileInfo{int(Le(&h[6], 2)), int(Le(&h[8], 2)), 8};
    else if (got >= 2 && h[0] == 'B' && h[1] == 'M')
        info = BmpInfo(h, got);
    else
        return fail("not a BMP, JPEG, PNG or GIF picture");
    if (!info || info->width <= 0 || info->height <= 0 || info->bitCount <= 0)
        return fail("the picture's header is damaged");
    return info;
}

std::unique_ptr<Dib> PictureRead(const std::filesystem::path& path, std::string* error, int maxSide) {
    const std::optional<PictureFileInfo> info = ReadPictureInfo(path, error);
    if (!info)
        return nullptr;
    if (info->width > maxSide || info->height > maxSide) {
        if (error != nullptr)
            *error = path.string() + ": picture of " + std::to_string(info->width) + " x " +
                     std::to_string(info->height) + " is larger than " + std::to_string(maxSide) +
                     " on a side";
        return nullptr;
    }
    std::optional<Dib> dib = DibRead(path, error);
    if (!dib)
        return nullptr;
    return std::make_unique<Dib>(std::move(*dib));
}

std::unique_ptr<Dib> PictureCrop(const Dib& picture, int x0, int y0, int x1, int y1) {
    try {
        return std::make_unique<Dib>(DibCrop(picture, x0, y0, x1, y1));
    } catch (const ImageError&) {
        return nullptr;
    }
}

bool PictureStretch(Dib& target, const Dib& picture, int x, int y, int width, int height) {
    if ((target.BitCount() != 24 && target.BitCount() != 32) || picture.IsEmpty() || width == 0 ||
        height == 0)
        return false;
    Dib stretched;
    try {
        stretched = DibStretch(DibTo24Bit(picture), width, height);
    } catch (const ImageError&) {
        return false;
    }
    const std::size_t bpp = static_cast<std::size_t>(target.BitCount() / 8);
    const int left = std::max(x, 0);
    const int right = static_cast<int>(std::min<int64_t>(int64_t{x} + stretched.Width(), target.Width()));
    for (int ty = std::max(y, 0); ty < target.Height() && int64_t{ty} < int64_t{y} + stretched.Height();
         ++ty) {
        const uint8_t* src = stretched.Row(ty - y);
        uint8_t* dst = target.Row(ty);
        for (int tx = left; tx < right; ++tx) {
            std::copy_n(src + static_cast<std::size_t>(tx - x) * 3, 3,
                        dst + static_cast<std::size_t>(tx) * bpp);
            if (bpp == 4)
                dst[static_cast<std::size_t>(tx) * 4 + 3] = 0;
        }
    }
    return true;
}

std::vector<RgbQuad> PicturePalette(const Dib& picture) {
    return picture.BitCount() <= 8 ? picture.Palette() : std::vector<RgbQuad>{};
}

std::string PictureWriteBmp(const std::filesystem::path& path, const Dib& picture) {
    return DibWriteBmp(path, picture);
}

std::string PictureWriteJpg(const std::filesystem::path& path, const Dib& picture, int quality, int options) {
    return DibWriteJpg(path, picture, quality, options);
}

} // namespace platform
