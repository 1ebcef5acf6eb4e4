#pragma once

// Reducing a picture to a palette picture for the 8-bit picture export.

#include "platform/image/dib.h"

namespace platform {

// A palette picture of bitCount 1, 4 or 8 bits showing `dib`. When the picture has no more colours
// than the palette holds, the palette is exactly those colours in the order they first occur (top
// row first), so line drawings keep every colour. Otherwise the palette comes from a median cut of
// the colours and each pixel takes its nearest palette colour; there is no dithering, which would
// break thin lines into dots. Resolution is kept.
Dib DibReduceColors(const Dib& dib, int bitCount = 8);

} // namespace platform
