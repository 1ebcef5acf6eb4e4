#pragma once

// GIF pictures (87a and 89a), read with our own decoder: the first image of the file becomes an
// 8-bit palette picture of the logical screen's size; the area outside that image takes the
// background colour. Transparency and later frames are ignored; GIF stores no resolution, so it
// reads as 0.

#include "platform/image/dib.h"

#include <cstdint>
#include <span>

namespace platform {

// Throws ImageError with the reason for anything that is not a readable GIF.
Dib ReadGif(std::span<const uint8_t> bytes);

} // namespace platform
