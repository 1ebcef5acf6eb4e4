#pragma once

// A device that keeps what is drawn on it and draws it later into a picture. The picture is
// drawn through a QPainterDevice, so it looks as if the drawing had gone there directly. A large
// drawing is split into horizontal bands of the picture, each drawn by its own thread with every
// primitive that can reach the band, in the order drawn; the bands clip to their rows, which
// keeps the path of every primitive as it is on the whole picture. Drawings that hold text, or
// wide lines with flat ends across the border of two bands, are drawn whole on one thread: the
// painter cuts those at a clip before rasterising them, which would move their edge pixels.

#include "platform/gdi/device.h"

#include <cstdint>
#include <string>
#include <vector>

class QImage;

namespace platform {

class DeferredDevice : public Device {
public:
    DeferredDevice() = default;
    ~DeferredDevice() override;

    bool SmoothsEdges() const override { return true; } // as the QPainterDevice it stands for

    Pen SelectPen(const Pen& pen) override;
    Brush SelectBrush(const Brush& brush) override;
    Font SelectFont(const Font& font) override;
    int SetROP2(int rop) override;
    ColorRef SetTextColor(ColorRef color) override;
    int SetBkMode(int mode) override;
    ColorRef SetBkColor(ColorRef color) override;
    unsigned SetTextAlign(unsigned align) override;
    int SetPolyFillMode(int mode) override;
    void SetWindowOrg(Point org) override;
    void SetWindowExt(platform::Size ext) override;
    void SetViewportOrg(Point org) override;
    void SetViewportExt(platform::Size ext) override;
    void SetClipRect(const Rect& r) override;
    void ClearClip() override;

    void LineTo(int x, int y) override;
    void Polyline(std::span<const Point> points) override;
    void Polygon(std::span<const Point> points) override;
    void Rectangle(const Rect& r) override;
    void Ellipse(const Rect& r) override;
    void DotGrid(std::span<const int> xs, std::span<const int> ys, int width, int height) override;
    void Arc(const Rect& box, Point start, Point end) override;
    void Pie(const Rect& box, Point start, Point end) override;
    void Chord(const Rect& box, Point start, Point end) override;
    void TextOut(int x, int y, std::string_view text) override;
    void DrawImage(const Rect& dest, const Image& image) override;

    platform::Size GetTextExtent(std::string_view text) const override;
    TextMetrics GetTextMetrics() const override;

    // Primitives kept so far.
    std::size_t CommandCount() const { return m_commands.size(); }
    // Draws everything kept, in order, into the device (its state is changed as the drawing
    // changed it).
    void Replay(Device& target) const;
    // Draws everything kept into the picture, on up to `threads` threads: 0 chooses by the
    // machine and the size of the drawing, 1 draws on the calling thread alone. Returns the
    // number of bands drawn (0 for an empty drawing).
    int Render(QImage& target, int threads = 0) const;

    // Drawings with fewer primitives are drawn on the calling thread alone when the number of
    // threads is left to Render.
    static constexpr std::size_t kBandedFrom = 3000;

private:
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        int rop = R2_COPYPEN;
        ColorRef textColor = 0;
        int bkMode = OPAQUE;
        ColorRef bkColor = 0xFFFFFF;
        unsigned textAlign = 0;
        int fillMode = ALTERNATE;
        Point windowOrg;
        platform::Size windowExt{1, 1};
        Point viewportOrg;
        platform::Size viewportExt{1, 1};
        bool hasClip = false;
        Rect clip;
        friend bool operator==(const State&, const State&) = default;
    };
    enum class Op : std::uint8_t {
        Line,
        Polyline,
        Polygon,
        Rectangle,
        Ellipse,
        DotGrid,
        Arc,
        Pie,
        Chord,
        Text,
        Image
    };
    struct Command {
        Op op;
        std::uint32_t state; // index into m_states
        std::uint32_t first; // into m_points, m_ints, m_texts or m_images
        std::uint32_t count;
        Rect rect;    // box or rectangle, logical; Line: from left/top to right/bottom
        Point a, b;   // arc ends; DotGrid: a = dot size
        Rect reach;   // device pixels the primitive may touch, inclusive; all when unbounded
        bool bounded; // false: may draw anywhere (text)
        // Drawn the same whatever clips it: false where the painter cuts the primitive at the
        // clip before rasterising it (wide lines with flat or square ends).
        bool clipFree;
    };

    State Current() const;
    // Starts a command under the current state.
    Command& Add(Op op, bool withPen = true);
    // The device pixels that logical points between lo and hi can reach with the current pen.
    Rect Reach(Point lo, Point hi, bool withPen) const;
    Rect ReachOf(std::span<const Point> points, bool withPen) const;
    void ReplayRange(Device& target, const Rect* band) const;
    static void Apply(Device& target, const State& s);

    std::vector<State> m_states;
    std::vector<Command> m_commands;
    std::vector<Point> m_points;
    std::vector<int> m_ints;
    std::vector<std::string> m_texts;
    std::vector<Image> m_images;
    bool m_dirty = true; // the state changed since the last command
    std::uint32_t m_state = 0;
    bool m_hasText = false;
    bool m_clipBound = false; // a primitive that is not clipFree was drawn
};

} // namespace platform
