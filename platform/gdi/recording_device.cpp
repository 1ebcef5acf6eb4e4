#include "platform/gdi/recording_device.h"

#include <cstdio>

namespace platform {

namespace {

std::string Hex(ColorRef c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c & 0xFFFFFFu));
    return buf;
}

std::string Pt(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string Box(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string Points(std::span<const Point> points) {
    std::string s;
    for (const Point& p : points)
        s += " " + Pt(p);
    return s;
}

const char* HatchName(HatchStyle h) {
    switch (h) {
    case HatchStyle::Horizontal:
        return "horizontal";
    case HatchStyle::Vertical:
        return "vertical";
    case HatchStyle::FDiagonal:
        return "fdiagonal";
    case HatchStyle::BDiagonal:
        return "bdiagonal";
    case HatchStyle::Cross:
        return "cross";
    case HatchStyle::DiagCross:
        return "diagcross";
    }
    return "?";
}

} // namespace

std::string RecordingDevice::Describe(const Pen& pen) {
    static const char* const styles[] = {"solid",      "dash", "dot",         "dashdot",
                                         "dashdotdot", "null", "insideframe", "user"};
    std::string s = styles[static_cast<int>(pen.style)];
    if (pen.style == PenStyle::Null)
        return s;
    s += " " + std::to_string(pen.width) + " " + Hex(pen.color);
    if (pen.geometric) {
        static const char* const caps[] = {"round", "square", "flat"};
        s += std::string(" geometric ") + caps[static_cast<int>(pen.cap)];
    }
    if (pen.hatched)
        s += std::string(" hatch ") + HatchName(pen.hatch);
    for (int d : pen.dashes)
        s += " " + std::to_string(d);
    return s;
}

std::string RecordingDevice::Describe(const Brush& brush) {
    switch (brush.style) {
    case BrushStyle::Solid:
        return "solid " + Hex(brush.color);
    case BrushStyle::Hatched:
        return std::string("hatch ") + HatchName(brush.hatch) + " " + Hex(brush.color);
    case BrushStyle::Null:
        return "null";
    case BrushStyle::Pattern:
        return "pattern " + std::to_string(brush.pattern);
    }
    return "?";
}

std::string RecordingDevice::Describe(const Font& font) {
    return std::to_string(font.height) + " " + std::to_string(font.escapement) + " " +
           std::to_string(font.weight) + (font.italic ? " italic " : " ") + font.face;
}

std::vector<std::string> RecordingDevice::CallsStartingWith(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : m_calls)
        if (std::string_view(c).substr(0, prefix.size()) == prefix)
            out.push_back(c);
    return out;
}

Pen RecordingDevice::SelectPen(const Pen& pen) {
    m_calls.push_back("SelectPen " + Describe(pen));
    return Device::SelectPen(pen);
}

Brush RecordingDevice::SelectBrush(const Brush& brush) {
    m_calls.push_back("SelectBrush " + Describe(brush));
    return Device::SelectBrush(brush);
}

Font RecordingDevice::SelectFont(const Font& font) {
    m_calls.push_back("SelectFont " + Describe(font));
    return Device::SelectFont(font);
}

int RecordingDevice::SetROP2(int rop) {
    m_calls.push_back("SetROP2 " + std::to_string(rop));
    return Device::SetROP2(rop);
}

ColorRef RecordingDevice::SetTextColor(ColorRef color) {
    m_calls.push_back("SetTextColor " + Hex(color));
    return Device::SetTextColor(color);
}

unsigned RecordingDevice::SetTextAlign(unsigned align) {
    m_calls.push_back("SetTextAlign " + std::to_string(align));
    return Device::SetTextAlign(align);
}

int RecordingDevice::SetPolyFillMode(int mode) {
    m_calls.push_back("SetPolyFillMode " + std::to_string(mode));
    return Device::SetPolyFillMode(mode);
}

void RecordingDevice::MoveTo(int x, int y) {
    m_calls.push_back("MoveTo " + Pt({x, y}));
    Device::MoveTo(x, y);
}

void RecordingDevice::LineTo(int x, int y) {
    m_calls.push_back("LineTo " + Pt({x, y}));
    m_current = Point{x, y};
}

void RecordingDevice::Polyline(std::span<const Point> points) {
    m_calls.push_back("Polyline" + Points(points));
}

void RecordingDevice::Polygon(std::span<const Point> points) {
    m_calls.push_back("Polygon" + Points(points));
}

void RecordingDevice::Rectangle(const Rect& r) {
    m_calls.push_back("Rectangle " + Box(r));
}

void RecordingDevice::Ellipse(const Rect& r) {
    m_calls.push_back("Ellipse " + Box(r));
}

void RecordingDevice::Arc(const Rect& box, Point start, Point end) {
    m_calls.push_back("Arc " + Box(box) + " " + Pt(start) + " " + Pt(end));
}

void RecordingDevice::Pie(const Rect& box, Point start, Point end) {
    m_calls.push_back("Pie " + Box(box) + " " + Pt(start) + " " + Pt(end));
}

void RecordingDevice::Chord(const Rect& box, Point start, Point end) {
    m_calls.push_back("Chord " + Box(box) + " " + Pt(start) + " " + Pt(end));
}

void RecordingDevice::TextOut(int x, int y, std::string_view text) {
    m_calls.push_back("TextOut " + Pt({x, y}) + " \"" + std::string(text) + "\"");
}

void RecordingDevice::DrawImage(const Rect& dest, const Image& image) {
    m_calls.push_back("DrawImage " + Box(dest) + " " + std::to_string(image.width) + "x" +
                      std::to_string(image.height));
}

} // namespace platform
