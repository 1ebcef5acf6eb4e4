#pragma once

// Windows bitmap files: a 14-byte file header ("BM", file size, two reserved words, offset of the
// pixels), an information header and the palette, then the pixel rows.
//
// Reading takes the 40-byte information header and its longer successors (52 to 124 bytes) and
// the 12-byte core header; 1, 4, 8, 24 and 32 bits uncompressed, 8 and 4 bits run-length encoded,
// and 16 and 32 bits with colour masks. 16-bit and masked pictures come back at 24 bits, run-length
// pictures at their own depth, top-down files as bottom-up rows.
// Writing produces the 40-byte header, uncompressed, bottom-up, at the picture's own depth.

#include "platform/image/dib.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// Throws ImageError with the reason when the bytes are not a bitmap this reader takes.
Dib ReadBmp(std::span<const uint8_t> bytes);
std::vector<uint8_t> EncodeBmp(const Dib& dib);

} // namespace platform
