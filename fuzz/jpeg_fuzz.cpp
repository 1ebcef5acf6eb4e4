// Feeds arbitrary bytes to the JPEG reader; a picture that reads must also write.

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
