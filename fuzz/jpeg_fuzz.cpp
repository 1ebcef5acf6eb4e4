// Feeds arbitrary bytes to the JPEG reader; a picture that reads must also write. The decoding
// itself is the system's JPEG library: what this target covers of ours is the wrapper around it
// (error handling, size limits, the JFIF resolution in dots per inch or per centimetre, the
// conversion into a bitmap and back); the seeds carry each kind of resolution header.

#include "platform/image/jpeg.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    platform::Dib dib;
    try {
        dib = platform::ReadJpeg(std::span<const uint8_t>(data, size));
    } catch (const platform::ImageError&) {
        return 0;
    }
    if (static_cast<std::size_t>(dib.Width()) * static_cast<std::size_t>(dib.Height()) <= 65536)
        platform::EncodeJpeg(dib, 50);
    return 0;
}
