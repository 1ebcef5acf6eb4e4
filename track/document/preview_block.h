#pragma once
// The preview block of a plan file made from packed one-bit pixels through the picture kit's
// bitmap (kept apart from the drawing headers, whose colour helpers share names with it).

#include <cstdint>
#include <vector>

namespace platform {
class ArchiveWriter;
}

// bits: side x side pixels, rows from the top, eight to a byte, leftmost pixel in the most
// significant bit, 1 = not white. Writes 0xC8, the BYTE width and height, then the pixels.
void WriteSmallPreviewBlock(platform::ArchiveWriter& ar, const std::vector<uint8_t>& bits, int side,
                            int width, int height);
// The large form of the 3D export: side 400, the INT width and height.
void WriteLargePreviewBlock(platform::ArchiveWriter& ar, const std::vector<uint8_t>& bits, int side,
                            int width, int height);
