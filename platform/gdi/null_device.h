#pragma once

// A device that draws nothing and only counts primitives: for measuring passes and benchmarks.

#include "platform/gdi/device.h"

#include <cstddef>

namespace platform {

class NullDevice : public Device {
public:
    void LineTo(int x, int y) override {
        m_current = Point{x, y};
        ++m_primitives;
    }
    void Polyline(std::span<const Point> points) override { m_primitives += points.empty() ? 0 : 1; }
    void Polygon(std::span<const Point> points) override { m_primitives += points.empty() ? 0 : 1; }
    void Rectangle(const Rect&) override { ++m_primitives; }
    void Ellipse(const Rect&) override { ++m_primitives; }
    void Arc(const Rect&, Point, Point) override { ++m_primitives; }
    void Pie(const Rect&, Point, Point) override { ++m_primitives; }
    void Chord(const Rect&, Point, Point) override { ++m_primitives; }
    void TextOut(int, int, std::string_view) override { ++m_primitives; }
    void DrawImage(const Rect&, const Image&) override { ++m_primitives; }

    std::size_t PrimitiveCount() const { return m_primitives; }

private:
    std::size_t m_primitives = 0;
};

} // namespace platform
