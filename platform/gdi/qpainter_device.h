#pragma once

// The device for screen, printer and pictures: draws through a QPainter that the caller owns and
// has begun on its paint device. Raster operations map to QPainter's composition modes (exact
// on raster targets such as QImage; other targets draw R2_XORPEN and R2_NOT as plain copies).

#include "platform/gdi/device.h"

#include <QBrush>
#include <QPen>
#include <QRect>
#include <functional>

class QPainter;

namespace platform {

class QPainterDevice : public Device {
public:
    // Supplies the pattern picture of a pattern brush by its resource number; a null image
    // leaves pattern fills empty.
    using PatternProvider = std::function<Image(int)>;

    explicit QPainterDevice(QPainter& painter, bool printing = false);
    ~QPainterDevice() override;

    void SetPatternProvider(PatternProvider provider) {
        m_patterns = std::move(provider);
        m_brushCached = false;
        m_prepared = false;
    }
    // The device's own 8 x 8 pictures of the program's pattern resources (fills 238 to 253 and
    // 412 to 417: hatchings, grass, water, roads, paths, ballast), used when no provider is set;
    // a null image for any other number.
    static Image StockPattern(int resource);
    bool IsPrinting() const override { return m_printing; }
    // Limits all drawing to these device pixels (a band of a picture that several devices draw
    // at once), besides any clip rectangle. The primitives still take the course they take on
    // the whole picture: the band only keeps them out of the other rows.
    void SetDeviceBand(const QRect& band);
    bool SmoothsEdges() const override { return true; } // fills in the copying mode are smoothed

    void LineTo(int x, int y) override;
    void Polyline(std::span<const Point> points) override;
    void Polygon(std::span<const Point> points) override;
    void Rectangle(const Rect& r) override;
    void Ellipse(const Rect& r) override;
    // What Rectangle would draw, dot by dot: filled straight into a 32-bit picture where that
    // gives the painter's own pixels (see direct_dots.h), else one call of the painter for all.
    void DotGrid(std::span<const int> xs, std::span<const int> ys, int width, int height) override;
    void Arc(const Rect& box, Point start, Point end) override;
    void Pie(const Rect& box, Point start, Point end) override;
    void Chord(const Rect& box, Point start, Point end) override;
    void TextOut(int x, int y, std::string_view text) override;
    void DrawImage(const Rect& dest, const Image& image) override;

    Size GetTextExtent(std::string_view text) const override;
    TextMetrics GetTextMetrics() const override;
    // What these report for a font, without a device.
    static Size TextExtentIn(const Font& font, std::string_view text);
    static TextMetrics TextMetricsOf(const Font& font);

private:
    enum class ArcKind { Open, Pie, Chord };
    // Sets transform, clip and composition; false when the raster operation draws nothing.
    bool Prepare(bool withPen, bool withBrush);
    void DrawArcPath(const Rect& box, Point start, Point end, ArcKind kind);

    QPainter& m_painter;
    bool m_printing;
    PatternProvider m_patterns;
    // The Qt pen made for the last primitive, with what it was made from.
    QPen m_qpen;
    Pen m_cachedPen;
    ColorRef m_cachedForced = 0;
    double m_cachedPenScale = 0.0;
    bool m_penCached = false;
    // Likewise the Qt brush of the last filled primitive (pattern tiles are converted once).
    QBrush m_qbrush;
    Brush m_cachedBrush;
    ColorRef m_cachedBrushForced = 0;
    double m_cachedBrushSx = 0.0, m_cachedBrushSy = 0.0;
    bool m_brushCached = false;
    // The state the painter was last set from (Prepare).
    bool m_prepared = false;
    std::uint64_t m_preparedStamp = 0;
    bool m_preparedPen = false;
    bool m_preparedBrush = false;
    QRect m_band;
    bool m_hasBand = false;
    bool m_bandClipOnly = false; // the painter's clip is the band alone
};

} // namespace platform
