// Feeds arbitrary bytes to the bitmap reader. A picture that reads must write, read back equal,
// and survive cropping, stretching and colour reduction.

#include "platform/image/bmp.h"
#include "platform/image/color_reduction.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    platform::Dib dib;
    try {
        dib = platform::ReadBmp(std::span<const uint8_t>(data, size));
    } catch (const platform::ImageError&) {
        return 0;
    }
    const std::vector<uint8_t> encoded = platform::EncodeBmp(dib);
    if (!(platform::ReadBmp(encoded) == dib))
        std::abort();
    // Keep the derived pictures small so each input stays fast.
    if (static_cast<std::size_t>(dib.Width()) * static_cast<std::size_t>(dib.Height()) <= 4096) {
        platform::DibStretch(dib, -(dib.Width() / 2 + 1), dib.Height() * 2);
        platform::DibCrop(dib, dib.Width() / 3, 0, dib.Width(), dib.Height());
        platform::DibReduceColors(dib, 4);
        platform::DibTo24Bit(dib);
    }
    return 0;
}
