#pragma once

// The one-bit preview picture that plan files (200 x 200 pixels) and the 3D export (400 x 400)
// carry: BYTE 0xC8, the size of the drawn area (two BYTEs in the small form, two INTs in the large
// form), then the square's pixels row by row from the top, eight to a byte with the leftmost pixel
// in the most significant bit, a bit being 1 where the pixel is not white.

#include "platform/base/archive.h"
#include "platform/image/dib.h"

#include <cstdint>
#include <vector>

namespace platform {

constexpr uint8_t kPreviewMark = 0xC8;
constexpr int kPreviewSmallSide = 200;
constexpr int kPreviewLargeSide = 400;

// The packed pixels of a square picture whose side is a multiple of 8 (side * side / 8 bytes).
std::vector<uint8_t> PackPreviewPixels(const Dib& square);

// Writes the whole block, mark included. The square must have the form's side; width and height
// are those of the drawn area (at most the side). Throws ImageError otherwise.
void WritePreviewBlock(ArchiveWriter& ar, const Dib& square, int width, int height, bool large);

struct PreviewBlock {
    int width = 0;
    int height = 0;
    Dib picture; // the square at 1 bit: index 0 white, 1 black
};

// Reads the block after its mark byte (which the caller has read to see whether a block follows).
PreviewBlock ReadPreviewBlock(ArchiveReader& ar, bool large);

} // namespace platform
