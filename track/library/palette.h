#pragma once
// The fixed palette in which element colours are stored: one byte holds an index 2..49 of 48
// colours; 0 stands for no colour. Colours are Windows colour references (0x00BBGGRR).

#include "platform/gdi/gdi_types.h"

#include <cstdint>

using platform::kNoColour;
using platform::kPatternColour;

// The colour of entry 2..49; any other index gives kNoColour.
std::uint32_t PaletteColor(int index);
// 0 for kNoColour; otherwise the index 2..49 with the smallest sum of the absolute channel
// differences, the lowest index on equal sums.
std::uint8_t NearestPaletteIndex(std::uint32_t colour);
