#include "track/library/palette.h"

#include <array>
#include <cstdlib>

namespace {

struct Rgb3 {
    std::uint8_t r, g, b;
};

// Entries 0 and 1 are no colours.
constexpr std::array<Rgb3, 50> kPalette = {{
    {0, 0, 0},       {0, 0, 0},       {255, 128, 128}, {255, 255, 128}, {128, 255, 128}, {0, 255, 128},
    {128, 255, 255}, {0, 128, 255},   {255, 128, 192}, {255, 128, 255}, {255, 0, 0},     {255, 255, 0},
    {128, 255, 0},   {0, 255, 64},    {0, 255, 255},   {0, 128, 192},   {128, 128, 192}, {255, 0, 255},
    {128, 64, 64},   {255, 128, 64},  {0, 255, 0},     {0, 128, 128},   {0, 64, 128},    {128, 128, 255},
    {128, 0, 64},    {255, 0, 128},   {128, 0, 0},     {255, 128, 0},   {0, 128, 0},     {0, 128, 64},
    {0, 0, 255},     {0, 0, 160},     {128, 0, 128},   {128, 0, 255},   {64, 0, 0},      {128, 64, 0},
    {0, 64, 0},      {0, 64, 64},     {0, 0, 128},     {0, 0, 64},      {64, 0, 64},     {64, 0, 128},
    {0, 0, 0},       {128, 128, 0},   {128, 128, 64},  {128, 128, 128}, {64, 128, 128},  {192, 192, 192},
    {64, 0, 64},     {255, 255, 255},
}};

} // namespace

std::uint32_t PaletteColor(int index) {
    if (index < 2 || index > 49)
        return kNoColour;
    const Rgb3& c = kPalette[static_cast<std::size_t>(index)];
    return std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16;
}

std::uint8_t NearestPaletteIndex(std::uint32_t colour) {
    if (colour == kNoColour)
        return 0;
    const int r = int(colour & 0xFF), g = int(colour >> 8 & 0xFF), b = int(colour >> 16 & 0xFF);
    int best = 2;
    int bestSum = 1 << 30;
    for (int i = 2; i <= 49; ++i) {
        const Rgb3& c = kPalette[static_cast<std::size_t>(i)];
        const int sum = std::abs(c.r - r) + std::abs(c.g - g) + std::abs(c.b - b);
        if (sum < bestSum) {
            bestSum = sum;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}
