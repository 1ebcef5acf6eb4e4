#include "platform/gdi/device.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace platform {

Rect Rect::Normalized() const {
    return Rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

Pen Device::SelectPen(const Pen& pen) {
    if (!(pen == m_pen))
        ++m_stateStamp;
    Pen old = m_pen;
    m_pen = pen;
    return old;
}

Brush Device::SelectBrush(const Brush& brush) {
    if (!(brush == m_brush))
        ++m_stateStamp;
    Brush old = m_brush;
    m_brush = brush;
    return old;
}

Font Device::SelectFont(const Font& font) {
    Font old = m_font;
    m_font = font;
    return old;
}

int Device::SetROP2(int rop) {
    ++m_stateStamp;
    int old = m_rop;
    if (rop >= R2_BLACK && rop <= R2_WHITE)
        m_rop = rop;
    return old;
}

ColorRef Device::SetTextColor(ColorRef color) {
    ColorRef old = m_textColor;
    m_textColor = color;
    return old;
}

int Device::SetBkMode(int mode) {
    ++m_stateStamp;
    int old = m_bkMode;
    m_bkMode = mode;
    return old;
}

ColorRef Device::SetBkColor(ColorRef color) {
    ++m_stateStamp;
    ColorRef old = m_bkColor;
    m_bkColor = color;
    return old;
}

unsigned Device::SetTextAlign(unsigned align) {
    unsigned old = m_textAlign;
    m_textAlign = align;
    return old;
}

int Device::SetPolyFillMode(int mode) {
    ++m_stateStamp;
    int old = m_fillMode;
    m_fillMode = mode == WINDING ? WINDING : ALTERNATE;
    return old;
}

double Device::LogicalToDeviceScale() const {
    const double sx = std::abs(static_cast<double>(m_viewportExt.cx) / m_windowExt.cx);
    const double sy = std::abs(static_cast<double>(m_viewportExt.cy) / m_windowExt.cy);
    return std::min(sx, sy);
}

void Device::SetWindowOrg(Point org) {
    ++m_stateStamp;
    m_windowOrg = org;
}
void Device::SetViewportOrg(Point org) {
    ++m_stateStamp;
    m_viewportOrg = org;
}

// A zero extent would make the mapping singular; it is refused and the old one kept.
void Device::SetWindowExt(Size ext) {
    ++m_stateStamp;
    if (ext.cx != 0 && ext.cy != 0)
        m_windowExt = ext;
}

void Device::SetViewportExt(Size ext) {
    ++m_stateStamp;
    if (ext.cx != 0 && ext.cy != 0)
        m_viewportExt = ext;
}

namespace {
// (v - from) * num / den + to, rounded half away from zero, as the mapping of the drawing code
// expects. Worked out in 128 bits, so that no coordinate of a plan, however far out, overflows; a
// result past the int range is held at its end.
int Map(int v, int from, int num, int den, int to) {
    const __int128 r = (static_cast<__int128>(v) - from) * num;
    const __int128 d = den < 0 ? -static_cast<__int128>(den) : static_cast<__int128>(den);
    const __int128 q = ((r < 0 ? -r : r) * 2 + d) / (2 * d);
    const __int128 mapped = (((r < 0) != (den < 0)) ? -q : q) + to;
    return static_cast<int>(
        std::clamp<__int128>(mapped, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

Point Device::LPtoDP(Point p) const {
    return Point{Map(p.x, m_windowOrg.x, m_viewportExt.cx, m_windowExt.cx, m_viewportOrg.x),
                 Map(p.y, m_windowOrg.y, m_viewportExt.cy, m_windowExt.cy, m_viewportOrg.y)};
}

Point Device::DPtoLP(Point p) const {
    return Point{Map(p.x, m_viewportOrg.x, m_windowExt.cx, m_viewportExt.cx, m_windowOrg.x),
                 Map(p.y, m_viewportOrg.y, m_windowExt.cy, m_viewportExt.cy, m_windowOrg.y)};
}

void Device::SetClipRect(const Rect& r) {
    ++m_stateStamp;
    m_clip = r.Normalized();
    m_hasClip = true;
}

void Device::ClearClip() {
    ++m_stateStamp;
    m_hasClip = false;
}

void Device::DotGrid(std::span<const int> xs, std::span<const int> ys, int width, int height) {
    for (int y : ys)
        for (int x : xs)
            Rectangle({x, y, x + width, y + height});
}

void Device::MoveTo(int x, int y) {
    m_current = Point{x, y};
}

// Measuring without a real font: every character is half the character height wide, and the
// internal leading is a fifth of the character height. Deterministic, so tests and benchmarks
// that use the recording or null device get stable boxes.
TextMetrics Device::GetTextMetrics() const {
    // heights beyond a million units are no text a device can show; kept in range for the sums
    int h = std::clamp(m_font.height, -1000000, 1000000);
    TextMetrics tm;
    if (h < 0) {
        int ch = -h;
        tm.internalLeading = ch / 5;
        tm.height = ch + tm.internalLeading;
    } else {
        tm.height = h == 0 ? 12 : h;
        tm.internalLeading = tm.height / 6;
    }
    tm.descent = tm.height / 5;
    tm.ascent = tm.height - tm.descent;
    return tm;
}

Size Device::GetTextExtent(std::string_view text) const {
    TextMetrics tm = GetTextMetrics();
    int charHeight = tm.height - tm.internalLeading;
    long long width = static_cast<long long>(text.size()) * std::max(1, charHeight / 2);
    return Size{static_cast<int>(std::min<long long>(width, 1LL << 30)), tm.height};
}

} // namespace platform
