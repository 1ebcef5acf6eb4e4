// Feeds arbitrary bytes to the PNG reader. The decoding itself is the system's PNG library: what
// this target covers of ours is the wrapper around it (signature and size checks, the walk over
// the chunks for the pHYs resolution, transparency against white, the bottom-up bitmap); the
// seeds carry bit depths 1 to 16, palettes with transparency and resolution chunks before,
// after and outside the image data.

#include "platform/image/png.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    try {
        platform::ReadPng(std::span<const uint8_t>(data, size));
    } catch (const platform::ImageError&) {
    }
    return 0;
}
