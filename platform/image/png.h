#pragma once

// PNG pictures through libpng: read as 24-bit bitmaps (transparent parts composed onto white),
// written from 24-bit pictures.

#include "platform/image/dib.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// The resolution comes from the pHYs chunk when it is given per metre (0 otherwise). Throws
// ImageError with libpng's reason for anything unreadable.
Dib ReadPng(std::span<const uint8_t> bytes);
// Pictures of other depths are converted to 24 bits first; no resolution is written.
std::vector<uint8_t> EncodePng(const Dib& dib);

} // namespace platform
