// Feeds arbitrary bytes to the PNG reader.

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
