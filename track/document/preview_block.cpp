/*
 * Unpacks one-bit pixels into a two-colour bitmap, index 0 white and index 1 black, and passes it
 * to the picture kit to be written to the archive. The small and large forms share this path and
 * differ only in the flag handed on.
 */
#include "track/document/preview_block.h"

#include "platform/base/archive.h"
#include "platform/image/dib.h"
#include "platform/image/preview_bitmap.h"

namespace {

void WriteBlock(platform::ArchiveWriter& ar, const std::vector<uint8_t>& bits, int side, int width,
                int height, bool large) {
    platform::Dib dib(side, side, 1);
    dib.SetPalette({platform::RgbQuad{0xFF, 0xFF, 0xFF, 0}, platform::RgbQuad{0, 0, 0, 0}});
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Rows follow each other without padding: with side 10, pixel (1, 1) is bit 11, so
            // byte 1 under mask 0x10.
            const std::size_t bit = static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + x;
            if (bits[bit / 8] & (0x80 >> (bit % 8)))
                dib.SetIndex(x, y, 1);
        }
    }
    platform::WritePreviewBlock(ar, dib, width, height, large);
}

} // namespace

void WriteSmallPreviewBlock(platform::ArchiveWriter& ar, const std::vector<uint8_t>& bits, int side,
                            int width, int height) {
    WriteBlock(ar, bits, side, width, height, false);
}

void WriteLargePreviewBlock(platform::ArchiveWriter& ar, const std::vector<uint8_t>& bits, int side,
                            int width, int height) {
    WriteBlock(ar, bits, side, width, height, true);
}
