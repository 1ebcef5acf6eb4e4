#pragma once

// The device context that all 2D drawing goes through: selected pen, brush and font, raster
// operation, text settings, a window/viewport mapping from logical to device units and a clip
// rectangle, plus the primitives. The base class keeps the state; the implementations (recording,
// null, QPainter) draw. Coordinates of the primitives are logical units.

#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class Device {
public:
    Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    virtual ~Device() = default;

    // Selection returns what was selected before, so callers can restore it.
    virtual Pen SelectPen(const Pen& pen);
    virtual Brush SelectBrush(const Brush& brush);
    virtual Font SelectFont(const Font& font);
    const Pen& GetPen() const { return m_pen; }
    const Brush& GetBrush() const { return m_brush; }
    const Font& GetFont() const { return m_font; }

    virtual int SetROP2(int rop);
    int GetROP2() const { return m_rop; }
    virtual ColorRef SetTextColor(ColorRef color);
    ColorRef GetTextColor() const { return m_textColor; }
    virtual int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    // Colour behind opaque text.
    virtual ColorRef SetBkColor(ColorRef color);
    ColorRef GetBkColor() const { return m_bkColor; }
    virtual unsigned SetTextAlign(unsigned align);
    unsigned GetTextAlign() const { return m_textAlign; }
    virtual int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_fillMode; }

    // Mapping: device = (logical - window origin) * viewport extent / window extent + viewport origin.
    virtual void SetWindowOrg(Point org);
    virtual void SetWindowExt(Size ext);
    virtual void SetViewportOrg(Point org);
    virtual void SetViewportExt(Size ext);
    Point GetWindowOrg() const { return m_windowOrg; }
    Size GetWindowExt() const { return m_windowExt; }
    Point GetViewportOrg() const { return m_viewportOrg; }
    Size GetViewportExt() const { return m_viewportExt; }
    Point LPtoDP(Point p) const;
    Point DPtoLP(Point p) const;
    // Device pixels per logical unit along the axis that shrinks most (never negative).
    double LogicalToDeviceScale() const;

    // Clipping in logical units; without a clip rectangle everything is drawn.
    virtual void SetClipRect(const Rect& r);
    virtual void ClearClip();
    bool HasClip() const { return m_hasClip; }
    const Rect& GetClipRect() const { return m_clip; }

    // True for printer devices; some marks are drawn only on screen.
    virtual bool IsPrinting() const { return false; }
    // Whether filled shapes get smoothed edges: shapes that only meet then let a trace of the
    // background through along their common edge.
    virtual bool SmoothsEdges() const { return false; }

    virtual void MoveTo(int x, int y);
    virtual void LineTo(int x, int y) = 0;
    Point GetCurrentPosition() const { return m_current; }
    virtual void Polyline(std::span<const Point> points) = 0;
    virtual void Polygon(std::span<const Point> points) = 0;
    virtual void Rectangle(const Rect& r) = 0;
    virtual void Ellipse(const Rect& r) = 0;
    // Equal rectangles at every crossing of the columns xs and the rows ys, each from (x, y) to
    // (x + width, y + height), row by row: the dots of a grid. Drawn as Rectangle draws each of
    // them, in that order; a device may hand them to its back end at once.
    virtual void DotGrid(std::span<const int> xs, std::span<const int> ys, int width, int height);
    // Elliptic arc inside the box, counter-clockwise in logical coordinates from the ray towards
    // start to the ray towards end. Pie closes it with two radii, Chord with a straight line.
    virtual void Arc(const Rect& box, Point start, Point end) = 0;
    virtual void Pie(const Rect& box, Point start, Point end) = 0;
    virtual void Chord(const Rect& box, Point start, Point end) = 0;
    // One line of text at the reference point given by the text alignment, rotated by the font's
    // escapement. The text is cp1252 bytes.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // A picture stretched into the destination rectangle (negative extents mirror it).
    virtual void DrawImage(const Rect& dest, const Image& image) = 0;

    // Extent of one line of text in the selected font, unrotated, logical units.
    virtual Size GetTextExtent(std::string_view text) const;
    virtual TextMetrics GetTextMetrics() const;

    // Grows with every change of the state that primitives draw with (pen, brush, raster
    // operation, background mode and colour, fill mode, mapping, clip): a device that prepares its
    // back end per primitive may skip that work while the stamp stands.
    std::uint64_t StateStamp() const { return m_stateStamp; }

protected:
    Point m_current;

private:
    std::uint64_t m_stateStamp = 0;
    Pen m_pen;
    Brush m_brush;
    Font m_font;
    int m_rop = R2_COPYPEN;
    ColorRef m_textColor = 0;
    int m_bkMode = OPAQUE;
    ColorRef m_bkColor = 0xFFFFFF;
    unsigned m_textAlign = TA_LEFT | TA_TOP;
    int m_fillMode = ALTERNATE;
    Point m_windowOrg;
    Size m_windowExt{1, 1};
    Point m_viewportOrg;
    Size m_viewportExt{1, 1};
    bool m_hasClip = false;
    Rect m_clip;
};

// Restores the pen selected before on every path out of a scope.
class PenGuard {
public:
    PenGuard(Device& dc, const Pen& pen) : m_dc(dc), m_old(dc.SelectPen(pen)) {}
    ~PenGuard() { m_dc.SelectPen(m_old); }
    PenGuard(const PenGuard&) = delete;
    PenGuard& operator=(const PenGuard&) = delete;

private:
    Device& m_dc;
    Pen m_old;
};

class BrushGuard {
public:
    BrushGuard(Device& dc, const Brush& brush) : m_dc(dc), m_old(dc.SelectBrush(brush)) {}
    ~BrushGuard() { m_dc.SelectBrush(m_old); }
    BrushGuard(const BrushGuard&) = delete;
    BrushGuard& operator=(const BrushGuard&) = delete;

private:
    Device& m_dc;
    Brush m_old;
};

class FontGuard {
public:
    FontGuard(Device& dc, const Font& font) : m_dc(dc), m_old(dc.SelectFont(font)) {}
    ~FontGuard() { m_dc.SelectFont(m_old); }
    FontGuard(const FontGuard&) = delete;
    FontGuard& operator=(const FontGuard&) = delete;

private:
    Device& m_dc;
    Font m_old;
};

} // namespace platform
