#pragma once

// Colour helpers: the DXF colour-index palette, RGB to hue/saturation/lightness, the colour
// classes by which line lengths are counted, and the nearest DXF colour index of a colour.

#include "platform/gdi/gdi_types.h"

struct RgbF {
    double r = 0, g = 0, b = 0;
};
struct HslF {
    double h = -1, s = 0, l = 0; // hue in degrees, -1 for greys
};

// DXF colour index 0..255 to red, green, blue in 0..1.
RgbF AciToRgb(int index);
HslF RgbToHsl(double r, double g, double b);
// Class 0..15: hue sectors 0..11 (4 counted as 3), 12 light, 13 dark, 14 grey, 15 brownish.
int ClassifyColor(platform::ColorRef color);
// The DXF colour index nearest to the colour: 1..254, or 7 for white.
int DxfColorIndex(platform::ColorRef color);
