#pragma once

// Value types of the device-context interface: points, rectangles, pens, brushes, fonts and the
// numeric constants (raster operations, text alignment, fill modes) the drawing code passes around.
// The numbers keep the values the drawing code was written against, so stored settings stay valid.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Windows colour reference 0x00BBGGRR.
using ColorRef = std::uint32_t;
// Values beyond the colours: no colour set, and a pattern instead of a colour. Tested before
// any conversion to a screen colour.
constexpr ColorRef kNoColour = 0x1000000;
constexpr ColorRef kPatternColour = 0x2000000;

constexpr ColorRef Rgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle in logical units; left/top are the first corner, right/bottom the second, in
// whichever direction the mapping gives them.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Both corners sorted so that left <= right and top <= bottom.
    Rect Normalized() const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Raster operations of line and fill drawing (R2_*).
enum Rop2 : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};

// Text alignment flags (TA_*): one horizontal and one vertical value or-ed together.
enum TextAlign : unsigned {
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
    TA_HORIZONTAL_MASK = 6,
    TA_VERTICAL_MASK = 24,
};

enum PolyFillMode : int { ALTERNATE = 1, WINDING = 2 };

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Null, InsideFrame, UserStyle };
enum class PenCap { Round, Square, Flat };
enum class HatchStyle { Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };
enum class BrushStyle { Solid, Hatched, Null, Pattern };

// A pen. Cosmetic pens have their width in device pixels; geometric pens in logical units with
// the given end cap. A geometric pen may paint its stroke with a hatch (wide hatched lines).
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    ColorRef color = 0;
    bool geometric = false;
    PenCap cap = PenCap::Round;
    bool hatched = false;
    HatchStyle hatch = HatchStyle::Cross;
    std::vector<int> dashes; // UserStyle: dash, gap, dash, gap ... in logical units
    friend bool operator==(const Pen&, const Pen&) = default;

    static Pen Solid(int width, ColorRef color) {
        Pen p;
        p.width = width;
        p.color = color;
        return p;
    }
    static Pen NullPen() {
        Pen p;
        p.style = PenStyle::Null;
        p.width = 0;
        return p;
    }
};

// A brush; Pattern brushes name a pattern picture by its resource number.
struct Brush {
    BrushStyle style = BrushStyle::Solid;
    ColorRef color = 0xFFFFFF;
    HatchStyle hatch = HatchStyle::Cross;
    int pattern = 0;
    friend bool operator==(const Brush&, const Brush&) = default;

    static Brush SolidBrush(ColorRef color) { return Brush{BrushStyle::Solid, color}; }
    static Brush NullBrush() { return Brush{BrushStyle::Null, 0}; }
};

// A font. A negative height asks for that character height, a positive one for that cell height,
// both in logical units. The escapement is in tenths of a degree, counter-clockwise.
struct Font {
    int height = -12;
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    std::string face = "Arial"; // cp1252 bytes
    friend bool operator==(const Font&, const Font&) = default;
};

struct TextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
};

// A device-independent picture: 32-bit pixels 0xAARRGGBB, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool IsNull() const { return width <= 0 || height <= 0; }
};

} // namespace platform
