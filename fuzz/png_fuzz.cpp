// Feeds arbitrary bytes to the PNG reader. The decoding itself is the system's PNG library: what
// this target covers of ours is the wrapper around it (signature and size checks, the walk over
// the chunks for the pHYs resolution, transparency against white, the bottom-up bitmap); the
// seeds carry bit depths 1 to 16, palettes with transparency and resolution chunks before,
// after and outside the image data.

#include "platform/image/png.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Pictures up to the reader's 256 MB are legitimate, but a run of them grows the fuzzer's memory
// past its limit without any fault of ours; the paths our code takes do not depend on the size.
bool ClaimsAHugePicture(const uint8_t* data, std::size_t size) {
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const auto be32 = [&](std::size_t at) {
        return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 |
               uint32_t{data[at + 3]};
    };
    return uint64_t{be32(16)} * be32(20) * 4 > (uint64_t{1} << 24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (ClaimsAHugePicture(data, size))
        return 0;
    try {
        platform::ReadPng(std::span<const uint8_t>(data, size));
    } catch (const platform::ImageError&) {
    }
    return 0;
}
