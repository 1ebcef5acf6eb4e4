#include "track/library/color_class.h"

#include <algorithm>
#include <cmath>

RgbF AciToRgb(int i) {
    switch (i) {
    case 0:
        return {0, 0, 0};
    case 1:
        return {1, 0, 0};
    case 2:
        return {1, 1, 0};
    case 3:
        return {0, 1, 0};
    case 4:
        return {0, 1, 1};
    case 5:
        return {0, 0, 1};
    case 6:
        return {1, 0, 1};
    default:
        break;
    }
    if (i < 0)
        return {0, 0, 0};
    if (i <= 9)
        return {1, 1, 1};
    if (i >= 250) {
        double g = (i - 250) * 0.134 + 0.33;
        return {g, g, g};
    }
    int c = (i - 10) / 10;
    double h = c / 4.0;
    int e = static_cast<int>(h);
    double f = h - e;
    double s = (i % 10) % 2 ? 0.5 : 1.0;
    static const double values[] = {1.0, 0.65, 0.5, 0.3, 0.15};
    double v = values[(i % 10) / 2];
    RgbF out;
    switch (e) {
    case 0:
        out = {1, 1 - s * (1 - f), 1 - s};
        break;
    case 1:
        out = {1 - s * f, 1, 1 - s};
        break;
    case 2:
        out = {1 - s, 1, 1 - s * (1 - f)};
        break;
    case 3:
        out = {1 - s, 1 - s * f, 1};
        break;
    case 4:
        out = {1 - s * (1 - f), 1 - s, 1};
        break;
    default:
        out = {1, 1 - s, 1 - s * f};
        break;
    }
    return {out.r * v, out.g * v, out.b * v};
}

HslF RgbToHsl(double r, double g, double b) {
    double mx = std::max({r, g, b});
    double mn = std::min({r, g, b});
    HslF out;
    out.l = (mx + mn) / 2;
    out.s = mx == 0 ? 0 : (mx - mn) / mx;
    if (out.s == 0) {
        out.h = -1;
        return out;
    }
    double d = mx - mn;
    double rc = (mx - r) / d, gc = (mx - g) / d, bc = (mx - b) / d;
    double h;
    if (r == mx)
        h = bc - gc;
    else if (g == mx)
        h = 2 + rc - bc;
    else
        h = 4 + gc - rc;
    h *= 60;
    if (h < 0)
        h += 360;
    out.h = h;
    return out;
}

int ClassifyColor(platform::ColorRef color) {
    double r = platform::RedOf(color) / 256.0;
    double g = platform::GreenOf(color) / 256.0;
    double b = platform::BlueOf(color) / 256.0;
    HslF hsl = RgbToHsl(r, g, b);
    int cls = (static_cast<int>(hsl.h + 15) % 360) / 30;
    if (cls < 0)
        cls = 0;
    if (cls == 4)
        cls = 3;
    if (hsl.l <= 0.1)
        cls = 13;
    else if (hsl.l >= 0.9)
        cls = 12;
    else if (hsl.s < 0.1)
        cls = 14;
    if (cls == 1 && (hsl.s < 0.6 || hsl.l < 0.33))
        cls = 15;
    return cls;
}

int DxfColorIndex(platform::ColorRef color) {
    double r = platform::RedOf(color) / 256.0;
    double g = platform::GreenOf(color) / 256.0;
    double b = platform::BlueOf(color) / 256.0;
    int start = (r == g && g == b) ? 250 : 1;
    int best = 7;
    double bestDist = 1000.0;
    for (int i = start; i <= 255; ++i) {
        RgbF c = AciToRgb(i);
        double d = (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
        if (d < bestDist) {
            bestDist = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best == 255 ? 7 : best;
}
