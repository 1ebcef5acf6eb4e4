#include "track/library/palette.h"

#include <gtest/gtest.h>

namespace {

TEST(Palette, ColoursOfTheTableAndOutside) {
    struct Case {
        int index;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {2, 0x8080FF},  {10, 0x0000FF}, {15, 0xC08000}, {42, 0x000000},  {47, 0xC0C0C0},
        {49, 0xFFFFFF}, {0, kNoColour}, {1, kNoColour}, {50, kNoColour}, {-1, kNoColour},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteColor(c.index), c.colour) << c.index;
}

TEST(Palette, NearestIndex) {
    struct Case {
        std::uint32_t colour;
        int index;
    };
    const Case cases[] = {
        {kNoColour, 0},
        {0x000000, 42}, // black is entry 42, not a no-colour entry
        {0xFFFFFF, 49},
        {0x0000FF, 10}, // pure red
        {0xFE0000, 30}, // nearly pure blue
        // 64,0,64 is both entry 40 and entry 48: the lower index wins.
        {0x400040, 40},
        // Exactly between 0,0,64 (39) and 0,0,128 (38) at 0,0,96: sums equal, lower index 38.
        {0x600000, 38},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestPaletteIndex(c.colour), c.index) << std::hex << c.colour;
    // Every table colour finds itself, or an earlier entry with the same colour.
    for (int i = 2; i <= 49; ++i)
        EXPECT_EQ(PaletteColor(NearestPaletteIndex(PaletteColor(i))), PaletteColor(i)) << i;
}

} // namespace
