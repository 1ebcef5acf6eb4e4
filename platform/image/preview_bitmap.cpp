#include "platform/image/preview_bitmap.h"

#include <algorithm>
#include <string>

namespace platform {

std::vector<uint8_t> PackPreviewPixels(const Dib& square) {
    const int n = square.Width();
    if (n != square.Height() || n % 8 != 0)
        throw ImageError("preview: picture of " + std::to_string(square.Width()) + " x " +
                         std::to_string(square.Height()) + " is not a square of whole bytes");
    constexpr uint32_t kWhite = 0xFFFFFF;
    std::vector<uint8_t> out(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) / 8, 0);
    std::size_t i = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; x += 8, ++i)
            for (int b = 0; b < 8; ++b)
                if (square.GetPixel(x + b, y) != kWhite)
                    out[i] |= static_cast<uint8_t>(0x80 >> b);
    return out;
}

void WritePreviewBlock(ArchiveWriter& ar, const Dib& square, int width, int height, bool large) {
    const int side = large ? kPreviewLargeSide : kPreviewSmallSide;
    if (square.Width() != side || square.Height() != side)
        throw ImageError("preview: the picture must be " + std::to_string(side) + " pixels square");
    if (width < 0 || height < 0 || width > side || height > side)
        throw ImageError("preview: drawn area " + std::to_string(width) + " x " + std::to_string(height) +
                         " outside the square");
    const std::vector<uint8_t> bits = PackPreviewPixels(square);
    ar.WriteByte(kPreviewMark);
    if (large) {
        ar.WriteInt(width);
        ar.WriteInt(height);
    } else {
        ar.WriteByte(static_cast<uint8_t>(width));
        ar.WriteByte(static_cast<uint8_t>(height));
    }
    ar.WriteBytes(bits);
}

PreviewBlock ReadPreviewBlock(ArchiveReader& ar, bool large) {
    PreviewBlock block;
    const int side = large ? kPreviewLargeSide : kPreviewSmallSide;
    if (large) {
        block.width = ar.ReadInt();
        block.height = ar.ReadInt();
    } else {
        block.width = ar.ReadByte();
        block.height = ar.ReadByte();
    }
    const std::size_t rowBytes = static_cast<std::size_t>(side) / 8;
    const std::vector<uint8_t> bits = ar.ReadBytes(rowBytes * static_cast<std::size_t>(side));
    block.picture = Dib(side, side, 1);
    block.picture.SetPalette({RgbQuad{0xFF, 0xFF, 0xFF, 0}, RgbQuad{0, 0, 0, 0}});
    // Both forms are whole bytes per row, so a preview row is a picture row without padding.
    for (int y = 0; y < side; ++y)
        std::copy_n(bits.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes, block.picture.Row(y));
    return block;
}

} // namespace platform
