#pragma once

// JPEG pictures through libjpeg: reading into 24-bit bitmaps, writing 24-bit pictures.

#include "platform/image/dib.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// Colour or grey pictures come back at 24 bits with the resolution of their JFIF header (0 when it
// gives only an aspect ratio). A truncated or corrupt file throws ImageError with libjpeg's reason.
Dib ReadJpeg(std::span<const uint8_t> bytes);
// Quality 1 to 100 (clamped); pictures of other depths are converted to 24 bits first.
std::vector<uint8_t> EncodeJpeg(const Dib& dib, int quality);

} // namespace platform
