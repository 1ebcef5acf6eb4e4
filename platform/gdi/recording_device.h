#pragma once

// A device that draws nothing and writes every selection and primitive as one line of text,
// so tests can assert the exact calls a drawing makes.

#include "platform/gdi/device.h"

#include <string>
#include <vector>

namespace platform {

class RecordingDevice : public Device {
public:
    explicit RecordingDevice(bool printing = false) : m_printing(printing) {}

    Pen SelectPen(const Pen& pen) override;
    Brush SelectBrush(const Brush& brush) override;
    Font SelectFont(const Font& font) override;
    int SetROP2(int rop) override;
    ColorRef SetTextColor(ColorRef color) override;
    unsigned SetTextAlign(unsigned align) override;
    int SetPolyFillMode(int mode) override;
    bool IsPrinting() const override { return m_printing; }

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(std::span<const Point> points) override;
    void Polygon(std::span<const Point> points) override;
    void Rectangle(const Rect& r) override;
    void Ellipse(const Rect& r) override;
    void Arc(const Rect& box, Point start, Point end) override;
    void Pie(const Rect& box, Point start, Point end) override;
    void Chord(const Rect& box, Point start, Point end) override;
    void TextOut(int x, int y, std::string_view text) override;
    void DrawImage(const Rect& dest, const Image& image) override;

    const std::vector<std::string>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }
    // Only the calls whose text begins with the prefix ("LineTo", "SelectPen").
    std::vector<std::string> CallsStartingWith(std::string_view prefix) const;

    static std::string Describe(const Pen& pen);
    static std::string Describe(const Brush& brush);
    static std::string Describe(const Font& font);

private:
    std::vector<std::string> m_calls;
    bool m_printing;
};

} // namespace platform
