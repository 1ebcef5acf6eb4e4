#include "platform/gdi/qpainter_device.h"

#include "platform/gdi/direct_dots.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QString>
#include <QVarLengthArray>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

namespace {

// cp1252 bytes 0x80-0x9F; the rest of the code page equals Latin-1. Undefined bytes show as U+FFFD.
constexpr char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QString FromCp1252(std::string_view text) {
    QString s;
    s.reserve(static_cast<qsizetype>(text.size()));
    for (unsigned char c : text)
        s.append(QChar(c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char16_t(c)));
    return s;
}

QColor ToQColor(ColorRef c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

Qt::BrushStyle ToQt(HatchStyle h) {
    switch (h) {
    case HatchStyle::Horizontal:
        return Qt::HorPattern;
    case HatchStyle::Vertical:
        return Qt::VerPattern;
    case HatchStyle::FDiagonal:
        return Qt::FDiagPattern;
    case HatchStyle::BDiagonal:
        return Qt::BDiagPattern;
    case HatchStyle::Cross:
        return Qt::CrossPattern;
    case HatchStyle::DiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

QImage ToQImage(const Image& image) {
    QImage img(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            img.setPixel(x, y, image.pixels[static_cast<size_t>(y) * image.width + x]);
    return img;
}

QFont ToQFont(const Font& f) {
    QFont font(FromCp1252(f.face));
    int h = std::abs(f.height);
    // A positive height is the cell height; the em size is roughly its internal-leading-free part.
    int px = f.height > 0 ? std::max(1, static_cast<int>(std::lround(h * 0.85))) : std::max(1, h);
    font.setPixelSize(px);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 1, 1000)));
    font.setItalic(f.italic);
    return font;
}

enum class Tile {
    Diag,
    BackDiag,
    Cross,
    DiagCross,
    HLines,
    VLines,
    Dots,
    Bricks,
    Grass,
    Waves,
    Speckle,
    Gravel
};

struct StockTile {
    int resource;
    Tile tile;
    ColorRef ink;
    ColorRef ground;
};

// Our own surface pictures; each number keeps one look wherever it is used (a fill value of a
// description and the bed of a generated track may name the same one).
constexpr StockTile kStockTiles[] = {
    {238, Tile::Diag, 0x000000, 0xFFFFFF},    {239, Tile::Cross, 0x000000, 0xFFFFFF},
    {240, Tile::Grass, 0x2E8B2E, 0x6ACD9A},   {241, Tile::HLines, 0xC06030, 0xF0C8A0},
    {242, Tile::Waves, 0xC06030, 0xF0C8A0},   {243, Tile::Bricks, 0x20306A, 0xB0C8E0},
    {244, Tile::Speckle, 0x505050, 0xA0A0A0}, {245, Tile::DiagCross, 0x000000, 0xFFFFFF},
    {246, Tile::Dots, 0x000000, 0xFFFFFF},    {247, Tile::HLines, 0x000000, 0xFFFFFF},
    {248, Tile::VLines, 0x000000, 0xFFFFFF},  {249, Tile::BackDiag, 0x000000, 0xFFFFFF},
    {250, Tile::Gravel, 0x30609A, 0xB4DCEE},  {251, Tile::Dots, 0x207020, 0xFFFFFF},
    {252, Tile::Cross, 0x808080, 0xFFFFFF},   {253, Tile::Bricks, 0x606060, 0xC8C8C8},
    {412, Tile::Speckle, 0x303030, 0x686868}, {413, Tile::Gravel, 0x505050, 0xB8B8B8},
    {414, Tile::Waves, 0x803000, 0xE0A060},   {415, Tile::Grass, 0x205020, 0x50A050},
    {416, Tile::Gravel, 0x204A80, 0x90C0E0},  {417, Tile::Bricks, 0x707070, 0xB0B0B0},
};

bool TileInk(Tile tile, int x, int y) {
    switch (tile) {
    case Tile::Diag:
        return (x + y) % 8 == 7;
    case Tile::BackDiag:
        return x == y;
    case Tile::Cross:
        return x == 0 || y == 0;
    case Tile::DiagCross:
        return x == y || x + y == 7;
    case Tile::HLines:
        return y % 4 == 0;
    case Tile::VLines:
        return x % 4 == 0;
    case Tile::Dots:
        return x % 4 == 1 && y % 4 == 1;
    case Tile::Bricks:
        return y % 4 == 3 || (y < 3 && x == 3) || (y > 3 && y < 7 && x == 7);
    case Tile::Grass:
        return (x == 1 && (y == 1 || y == 2)) || (x == 5 && (y == 5 || y == 6)) || (x == 2 && y == 6);
    case Tile::Waves: {
        static constexpr int kWave[8] = {1, 0, 0, 1, 2, 3, 3, 2};
        return y % 4 == kWave[x];
    }
    case Tile::Speckle:
        return (x * 5 + y * 3) % 7 == 0;
    case Tile::Gravel:
        return (x * 3 + y * 5) % 6 == 0 || (x * 7 + y) % 11 == 4;
    }
    return false;
}

} // namespace

Image QPainterDevice::StockPattern(int resource) {
    for (const StockTile& t : kStockTiles) {
        if (t.resource != resource)
            continue;
        Image image{8, 8, std::vector<std::uint32_t>(64)};
        auto argb = [](ColorRef c) {
            return 0xFF000000u | static_cast<std::uint32_t>(RedOf(c)) << 16 |
                   static_cast<std::uint32_t>(GreenOf(c)) << 8 | static_cast<std::uint32_t>(BlueOf(c));
        };
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.pixels[static_cast<size_t>(y * 8 + x)] = argb(TileInk(t.tile, x, y) ? t.ink : t.ground);
        return image;
    }
    return Image{};
}

QPainterDevice::QPainterDevice(QPainter& painter, bool printing) : m_painter(painter), m_printing(printing) {}

QPainterDevice::~QPainterDevice() = default;

void QPainterDevice::SetDeviceBand(const QRect& band) {
    m_band = band;
    m_hasBand = true;
    m_bandClipOnly = false;
    m_prepared = false;
}

bool QPainterDevice::Prepare(bool withPen, bool withBrush) {
    int rop = GetROP2();
    if (rop == R2_NOP)
        return false;
    // Nothing the painter is set from changed since the last primitive: it is set as it was.
    if (m_prepared && m_preparedStamp == StateStamp() && m_preparedPen == withPen &&
        m_preparedBrush == withBrush)
        return true;
    m_prepared = true;
    m_preparedStamp = StateStamp();
    m_preparedPen = withPen;
    m_preparedBrush = withBrush;
    double sx = static_cast<double>(GetViewportExt().cx) / GetWindowExt().cx;
    double sy = static_cast<double>(GetViewportExt().cy) / GetWindowExt().cy;
    QTransform t(sx, 0, 0, sy, GetViewportOrg().x - GetWindowOrg().x * sx,
                 GetViewportOrg().y - GetWindowOrg().y * sy);
    // Setting a transform, clip or hint anew costs as much as a short line; skip unchanged state.
    if (m_painter.worldTransform() != t)
        m_painter.setWorldTransform(t);
    if (HasClip()) {
        const Rect& c = GetClipRect();
        const QRect logical(c.left, c.top, c.Width(), c.Height());
        if (m_hasBand) {
            // The band in device pixels, then the clip rectangle mapped as on the whole picture.
            m_painter.setWorldTransform(QTransform());
            m_painter.setClipRect(m_band);
            m_painter.setWorldTransform(t);
            m_painter.setClipRect(logical, Qt::IntersectClip);
        } else {
            m_painter.setClipRect(logical);
        }
        m_bandClipOnly = false;
    } else if (m_hasBand) {
        if (!m_bandClipOnly) {
            m_painter.setWorldTransform(QTransform());
            m_painter.setClipRect(m_band);
            m_painter.setWorldTransform(t);
            m_bandClipOnly = true;
        }
    } else if (m_painter.hasClipping()) {
        m_painter.setClipping(false);
    }

    bool raster = m_painter.paintEngine() && m_painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    ColorRef forced = kNoColour;
    switch (rop) {
    case R2_XORPEN:
        if (raster)
            mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case R2_NOTXORPEN:
        if (raster)
            mode = QPainter::RasterOp_NotSourceXorDestination;
        break;
    case R2_NOT:
        if (raster) {
            mode = QPainter::RasterOp_NotDestination;
            forced = 0;
        }
        break;
    case R2_NOTCOPYPEN:
        if (raster)
            mode = QPainter::RasterOp_NotSource;
        break;
    case R2_MASKPEN:
        if (raster)
            mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case R2_MERGEPEN:
        if (raster)
            mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case R2_BLACK:
        forced = 0x000000;
        break;
    case R2_WHITE:
        forced = 0xFFFFFF;
        break;
    default:
        break;
    }
    if (m_painter.compositionMode() != mode)
        m_painter.setCompositionMode(mode);

    const Pen& p = GetPen();
    // Device pixels per logical unit of the pen's width.
    const double penScale = std::abs(static_cast<double>(GetViewportExt().cx) / GetWindowExt().cx);
    const bool hairline = p.width <= 0 || p.width * penScale < 1.0;
    if (!withPen || p.style == PenStyle::Null) {
        m_painter.setPen(Qt::NoPen);
    } else if (m_penCached && forced == m_cachedForced && p == m_cachedPen && penScale == m_cachedPenScale) {
        // The same pen as the last primitive: building the QPen again is most of a short line's cost.
        m_painter.setPen(m_qpen);
    } else {
        QColor color = ToQColor(forced == kNoColour ? p.color : forced);
        QPen pen(color);
        if (p.hatched)
            pen.setBrush(QBrush(color, ToQt(p.hatch)));
        // A line thinner than a pixel is drawn one pixel wide, as a plain screen device does; Qt's
        // one-pixel lines are also far cheaper than stroking a thinner outline.
        if (hairline) {
            pen.setWidth(0);
            pen.setCosmetic(true);
        } else {
            pen.setWidthF(p.width);
            pen.setCosmetic(false);
        }
        switch (p.style) {
        case PenStyle::Dash:
            pen.setStyle(Qt::DashLine);
            break;
        case PenStyle::Dot:
            pen.setStyle(Qt::DotLine);
            break;
        case PenStyle::DashDot:
            pen.setStyle(Qt::DashDotLine);
            break;
        case PenStyle::DashDotDot:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        case PenStyle::UserStyle:
            if (p.dashes.size() >= 2) {
                // Qt measures dashes in pen widths, those of a one-pixel line in pixels
                double w = hairline ? (penScale > 0.0 ? 1.0 / penScale : 1.0) : p.width;
                QList<qreal> pattern;
                for (int d : p.dashes)
                    pattern.append(std::max(0.01, d / w));
                if (pattern.size() % 2)
                    pattern.append(pattern.back());
                pen.setDashPattern(pattern);
            }
            break;
        default:
            pen.setStyle(Qt::SolidLine);
            break;
        }
        if (p.geometric)
            pen.setCapStyle(p.cap == PenCap::Flat     ? Qt::FlatCap
                            : p.cap == PenCap::Square ? Qt::SquareCap
                                                      : Qt::RoundCap);
        else
            pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        m_painter.setPen(pen);
        m_qpen = pen;
        m_cachedPen = p;
        m_cachedForced = forced;
        m_cachedPenScale = penScale;
        m_penCached = true;
    }

    const Brush& b = GetBrush();
    if (!withBrush || b.style == BrushStyle::Null) {
        m_painter.setBrush(Qt::NoBrush);
    } else {
        if (!m_brushCached || forced != m_cachedBrushForced || !(b == m_cachedBrush) ||
            sx != m_cachedBrushSx || sy != m_cachedBrushSy) {
            QColor color = ToQColor(forced == kNoColour ? b.color : forced);
            QBrush brush(Qt::NoBrush);
            switch (b.style) {
            case BrushStyle::Solid:
                brush = QBrush(color);
                break;
            case BrushStyle::Hatched:
                brush = QBrush(color, ToQt(b.hatch));
                break;
            case BrushStyle::Pattern: {
                Image pattern = m_patterns ? m_patterns(b.pattern) : StockPattern(b.pattern);
                if (!pattern.IsNull() &&
                    pattern.pixels.size() == static_cast<size_t>(pattern.width) * pattern.height) {
                    // the tile covers 8 x 8 device pixels, not logical units: undo the mapping's scale
                    brush = QBrush(ToQImage(pattern));
                    brush.setTransform(QTransform::fromScale(1.0 / sx, 1.0 / sy));
                }
                break;
            }
            case BrushStyle::Null:
                break;
            }
            m_qbrush = brush;
            m_cachedBrush = b;
            m_cachedBrushForced = forced;
            m_cachedBrushSx = sx;
            m_cachedBrushSy = sy;
            m_brushCached = true;
        }
        m_painter.setBrush(m_qbrush);
    }
    const Qt::BGMode bg = GetBkMode() == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode;
    if (m_painter.backgroundMode() != bg)
        m_painter.setBackgroundMode(bg);
    // Plain lines one pixel wide are drawn crisp, as a plain screen device draws them; smoothing
    // them costs more than the rest of a plan's drawing.
    const bool smooth =
        rop == R2_COPYPEN && !(withPen && !withBrush && hairline && p.style != PenStyle::Null);
    if (m_painter.testRenderHint(QPainter::Antialiasing) != smooth)
        m_painter.setRenderHint(QPainter::Antialiasing, smooth);
    return true;
}

void QPainterDevice::LineTo(int x, int y) {
    if (Prepare(true, false))
        m_painter.drawLine(QPoint(m_current.x, m_current.y), QPoint(x, y));
    m_current = Point{x, y};
}

void QPainterDevice::Polyline(std::span<const Point> points) {
    if (points.size() < 2 || !Prepare(true, false))
        return;
    QPolygon poly;
    for (const Point& p : points)
        poly << QPoint(p.x, p.y);
    m_painter.drawPolyline(poly);
}

void QPainterDevice::Polygon(std::span<const Point> points) {
    if (points.size() < 2 || !Prepare(true, true))
        return;
    // Plans fill many small bands: keep their corners off the heap.
    QVarLengthArray<QPoint, 32> poly;
    for (const Point& p : points)
        poly.append(QPoint(p.x, p.y));
    m_painter.drawPolygon(poly.constData(), static_cast<int>(poly.size()),
                          GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void QPainterDevice::Rectangle(const Rect& r) {
    if (!Prepare(true, true))
        return;
    Rect n = r.Normalized();
    m_painter.drawRect(QRectF(n.left, n.top, n.Width(), n.Height()));
}

void QPainterDevice::DotGrid(std::span<const int> xs, std::span<const int> ys, int width, int height) {
    if (xs.empty() || ys.empty() || !Prepare(true, true))
        return;
    // Where the painter's clip is a known rectangle of device pixels, the dots are filled straight
    // into the picture as the painter would fill them.
    const QPaintDevice* device = m_painter.device();
    const QRect picture = device ? QRect(0, 0, device->width(), device->height()) : QRect();
    if (!m_painter.hasClipping() && FillDotGridDirect(m_painter, picture, xs, ys, width, height))
        return;
    if (m_hasBand && m_bandClipOnly && !HasClip() &&
        FillDotGridDirect(m_painter, m_band & picture, xs, ys, width, height))
        return;
    std::vector<QRectF> dots;
    dots.reserve(xs.size() * ys.size());
    for (int y : ys) {
        for (int x : xs) {
            const Rect n = Rect{x, y, x + width, y + height}.Normalized();
            dots.emplace_back(n.left, n.top, n.Width(), n.Height());
        }
    }
    m_painter.drawRects(dots.data(), static_cast<int>(dots.size()));
}

void QPainterDevice::Ellipse(const Rect& r) {
    if (!Prepare(true, true))
        return;
    Rect n = r.Normalized();
    m_painter.drawEllipse(QRectF(n.left, n.top, n.Width(), n.Height()));
}

void QPainterDevice::DrawArcPath(const Rect& box, Point start, Point end, ArcKind kind) {
    if (!Prepare(true, kind != ArcKind::Open))
        return;
    Rect n = box.Normalized();
    QRectF rect(n.left, n.top, n.Width(), n.Height());
    QPointF c = rect.center();
    // Angles in logical coordinates; Qt's arc angles run the other way round in y.
    double a1 = std::atan2(start.y - c.y(), start.x - c.x()) * 180.0 / std::numbers::pi;
    double a2 = std::atan2(end.y - c.y(), end.x - c.x()) * 180.0 / std::numbers::pi;
    double sweep = a2 - a1;
    while (sweep <= 0)
        sweep += 360.0;
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        path.moveTo(c);
        path.arcTo(rect, -a1, -sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(rect, -a1);
        path.arcTo(rect, -a1, -sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    m_painter.drawPath(path);
}

void QPainterDevice::Arc(const Rect& box, Point start, Point end) {
    DrawArcPath(box, start, end, ArcKind::Open);
}
void QPainterDevice::Pie(const Rect& box, Point start, Point end) {
    DrawArcPath(box, start, end, ArcKind::Pie);
}
void QPainterDevice::Chord(const Rect& box, Point start, Point end) {
    DrawArcPath(box, start, end, ArcKind::Chord);
}

void QPainterDevice::TextOut(int x, int y, std::string_view text) {
    if (!Prepare(false, false))
        return;
    Point d = LPtoDP(Point{x, y});
    double scale = std::abs(static_cast<double>(GetViewportExt().cy) / GetWindowExt().cy);
    QFont font = ToQFont(GetFont());
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * scale))));
    QString s = FromCp1252(text);
    QFontMetricsF fm(font);
    double ox = 0;
    unsigned h = GetTextAlign() & TA_HORIZONTAL_MASK;
    if (h == TA_CENTER)
        ox = -fm.horizontalAdvance(s) / 2;
    else if (h == TA_RIGHT)
        ox = -fm.horizontalAdvance(s);
    double oy = 0;
    unsigned v = GetTextAlign() & TA_VERTICAL_MASK;
    if (v == TA_TOP)
        oy = fm.ascent();
    else if (v == TA_BOTTOM)
        oy = -fm.descent();
    m_painter.save();
    m_painter.resetTransform();
    m_painter.setFont(font);
    m_painter.setBackground(QBrush(ToQColor(GetBkColor())));
    m_painter.setPen(ToQColor(GetROP2() == R2_NOT ? 0 : GetTextColor()));
    m_painter.translate(d.x, d.y);
    m_painter.rotate(-GetFont().escapement / 10.0);
    m_painter.drawText(QPointF(ox, oy), s);
    m_painter.restore();
}

void QPainterDevice::DrawImage(const Rect& dest, const Image& image) {
    if (image.IsNull() || image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        return;
    if (!Prepare(false, false))
        return;
    QImage img = ToQImage(image).mirrored(dest.Width() < 0, dest.Height() < 0);
    Rect n = dest.Normalized();
    m_painter.drawImage(QRectF(n.left, n.top, n.Width(), n.Height()), img);
}

Size QPainterDevice::GetTextExtent(std::string_view text) const {
    return TextExtentIn(GetFont(), text);
}

TextMetrics QPainterDevice::GetTextMetrics() const {
    return TextMetricsOf(GetFont());
}

Size QPainterDevice::TextExtentIn(const Font& font, std::string_view text) {
    QFontMetricsF fm(ToQFont(font));
    return Size{static_cast<int>(std::lround(fm.horizontalAdvance(FromCp1252(text)))),
                static_cast<int>(std::lround(fm.height()))};
}

TextMetrics QPainterDevice::TextMetricsOf(const Font& font) {
    QFontMetricsF fm(ToQFont(font));
    TextMetrics tm;
    tm.ascent = static_cast<int>(std::lround(fm.ascent()));
    tm.descent = static_cast<int>(std::lround(fm.descent()));
    tm.height = tm.ascent + tm.descent;
    tm.internalLeading = std::max(0, tm.height - std::abs(font.height));
    if (font.height > 0)
        tm.internalLeading = std::max(0, tm.height - ToQFont(font).pixelSize());
    return tm;
}

} // namespace platform
