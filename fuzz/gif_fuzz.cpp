// Feeds arbitrary bytes to the GIF reader.

#include "platform/image/gif.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    try {
        platform::ReadGif(std::span<const uint8_t>(data, size));
    } catch (const platform::ImageError&) {
    }
    return 0;
}
