#include "track/library/color_class.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorClassTest, AciPalette) {
    struct Case {
        int index;
        double r, g, b;
    };
    const Case cases[] = {{1, 1, 0, 0},
                          {5, 0, 0, 1},
                          {8, 1, 1, 1},
                          {30, 1, 0.5, 0},
                          {15, 0.5, 0.25, 0.25},
                          {252, 0.598, 0.598, 0.598},
                          {250, 0.33, 0.33, 0.33},
                          {0, 0, 0, 0}};
    for (const Case& c : cases) {
        RgbF v = AciToRgb(c.index);
        EXPECT_NEAR(v.r, c.r, 1e-9) << c.index;
        EXPECT_NEAR(v.g, c.g, 1e-9) << c.index;
        EXPECT_NEAR(v.b, c.b, 1e-9) << c.index;
    }
}

TEST(ColorClassTest, HueSaturationLightness) {
    HslF red = RgbToHsl(1, 0, 0);
    EXPECT_DOUBLE_EQ(red.h, 0);
    EXPECT_DOUBLE_EQ(red.s, 1);
    EXPECT_DOUBLE_EQ(red.l, 0.5);
    EXPECT_DOUBLE_EQ(RgbToHsl(0, 0, 1).h, 240);
    EXPECT_DOUBLE_EQ(RgbToHsl(1, 0, 1).h, 300);
    EXPECT_DOUBLE_EQ(RgbToHsl(0.5, 0.5, 0.5).h, -1);
    EXPECT_DOUBLE_EQ(RgbToHsl(0, 0, 0).s, 0);
}

TEST(ColorClassTest, Classes) {
    const std::pair<platform::ColorRef, int> cases[] = {{0xFFFFFF, 12}, {0x000000, 13}, {0x808080, 14},
                                                        {0x0000FF, 0},  {0x00FF00, 3},  {0xFF0000, 8},
                                                        {0x0080FF, 1},  {0x204060, 15}};
    for (auto [colour, cls] : cases)
        EXPECT_EQ(ClassifyColor(colour), cls) << std::hex << colour;
}

TEST(ColorClassTest, DxfColorIndex) {
    const std::pair<platform::ColorRef, int> cases[] = {{0x0000FF, 1}, {0x00FFFF, 2},   {0xFF0000, 5},
                                                        {0xFFFFFF, 7}, {0x000000, 250}, {0x999999, 252}};
    for (auto [colour, index] : cases)
        EXPECT_EQ(DxfColorIndex(colour), index) << std::hex << colour;
}

} // namespace
