/*
 * Draws the plan into a one-bit picture, writes it as a preview block and keeps the hashes that
 * tell whether a saved block still fits. Drawing calls map logical points to device points and
 * pass through Shape to the line and polygon routines, which end in Plot, as the flood fill does.
 * Plot alone applies the box, the measuring switch and the write mask. Both block writers bring
 * the extents up to date, take the mapping, draw, and then write the bits. PreviewCache stores a
 * state in Remember and compares against it in Matches.
 */
#include "track/document/plan_preview.h"

#include "platform/base/archive.h"
#include "track/document/plan_painter.h"
#include "track/document/preview_block.h"
#include "track/document/preview_update.h"
#include "track/library/geometry.h"
#include "track/library/gleis_list.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kPreviewSide = 200;
constexpr int kLargePreviewSide = 400;
constexpr platform::ColorRef kWhite = 0xFFFFFF;

} // namespace

// The members are initialised in the order the class declares them, so the stride and the bits can
// use the clamped sides. Rows are rounded up to whole bytes: 200 pixels take 25 bytes, 201 take
// 26.
MonoBitmapDevice::MonoBitmapDevice(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_stride((static_cast<size_t>(m_width) + 7) / 8), m_bits(m_stride * static_cast<size_t>(m_height), 0) {}

bool MonoBitmapDevice::Pixel(int x, int y) const {
    // A place outside the picture reads as white, so a caller that searches for white must test
    // the borders itself.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    // Pixel 10 of a row lies in byte 1 under mask 0x80 >> 2 = 0x20.
    return (m_bits[static_cast<size_t>(y) * m_stride + static_cast<size_t>(x) / 8] & (0x80 >> (x % 8))) != 0;
}

void MonoBitmapDevice::PixelBox::Add(const PixelBox& b) {
    if (b.Empty())
        return;
    // The empty box holds 1, 1, 0, 0, which must not enter the minima below: a box starting at 5
    // would come out starting at 1.
    if (Empty()) {
        *this = b;
        return;
    }
    left = std::min(left, b.left);
    top = std::min(top, b.top);
    right = std::max(right, b.right);
    bottom = std::max(bottom, b.bottom);
}

void MonoBitmapDevice::SetBits(const std::vector<uint8_t>& bits) {
    // Bits of another size are ignored, which keeps m_bits at the stride times height bytes that
    // Pixel and Plot index.
    if (bits.size() == m_bits.size())
        m_bits = bits;
}

void MonoBitmapDevice::Plot(int x, int y, bool black) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    if (m_box.Empty()) {
        m_box = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x),
                 static_cast<int16_t>(y)};
    } else {
        m_box.left = std::min(m_box.left, static_cast<int16_t>(x));
        m_box.right = std::max(m_box.right, static_cast<int16_t>(x));
        m_box.top = std::min(m_box.top, static_cast<int16_t>(y));
        m_box.bottom = std::max(m_box.bottom, static_cast<int16_t>(y));
    }
    // The mask has a byte for each pixel and is indexed by width, while the bits below go by
    // stride.
    if (m_measureOnly ||
        (m_mask != nullptr &&
         m_mask[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] == 0))
        return;
    uint8_t& byte = m_bits[static_cast<size_t>(y) * m_stride + static_cast<size_t>(x) / 8];
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
    // A white plot clears the bit, so a later white shape covers earlier black ones.
    byte = black ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

std::size_t MonoBitmapDevice::CountBlack() const {
    std::size_t n = 0;
    // Whole bytes are counted, including the unused bits at a row's end. Plot leaves those at 0,
    // and a picture given to SetBits must do so too.
    for (uint8_t b : m_bits)
        n += static_cast<std::size_t>(__builtin_popcount(b));
    return n;
}

void MonoBitmapDevice::FloodFill(int x, int y) {
    // The border tests are needed besides Pixel, which calls outside places white.
    if (Pixel(x, y) || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    // Scanline fill: the stack holds one seed per run, so it stays small.
    std::vector<platform::Point> stack{{x, y}};
    while (!stack.empty()) {
        const platform::Point p = stack.back();
        stack.pop_back();
        // Another run may have filled this seed's pixel since it was pushed. The fill comes to its
        // end through this test, so it relies on Plot really blackening the run.
        if (Pixel(p.x, p.y))
            continue;
        int left = p.x;
        while (left > 0 && !Pixel(left - 1, p.y))
            --left;
        int right = p.x;
        while (right + 1 < m_width && !Pixel(right + 1, p.y))
            ++right;
        for (int i = left; i <= right; ++i)
            Plot(i, p.y, true);
        for (int row : {p.y - 1, p.y + 1}) {
            if (row < 0 || row >= m_height)
                continue;
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                const bool white = !Pixel(i, row);
                // Only the first pixel of each white run becomes a seed. With left 3 and right 9,
                // white at 3 to 5 and 8 to 9 gives seeds 3 and 8; when popped, a seed widens both
                // ways, also beyond this span.
                if (white && !inRun)
                    stack.push_back({i, row});
                inRun = white;
            }
        }
    }
}

int MonoBitmapDevice::PenPixels() const {
    const platform::Pen& pen = OutlinePen();
    // A pen that is neither geometric nor forced has its width in device pixels. The others are
    // scaled from logical units: width 30 with a window of 3000 on a viewport of 200 gives 2
    // pixels. The result is at least 1.
    if (!pen.geometric && !m_penForced)
        return std::max(1, pen.width);
    const int wx = GetWindowExt().cx;
    const double scale = wx != 0 ? std::fabs(static_cast<double>(GetViewportExt().cx) / wx) : 1.0;
    return std::max(1, static_cast<int>(std::lround(pen.width * scale)));
}

bool MonoBitmapDevice::PenBlack() const {
    // The raster operation goes before the pen's colour. Otherwise every colour but exact white
    // counts as black, light greys included.
    if (GetROP2() == platform::R2_WHITE)
        return false;
    if (GetROP2() == platform::R2_BLACK)
        return true;
    return OutlinePen().color != kWhite;
}

bool MonoBitmapDevice::BrushBlack() const {
    if (GetROP2() == platform::R2_WHITE)
        return false;
    if (GetROP2() == platform::R2_BLACK)
        return true;
    return GetBrush().color != kWhite;
}

void MonoBitmapDevice::DeviceLine(platform::Point a, platform::Point b, bool black) {
    // Clip to the picture first (Liang-Barsky), so that far-away coordinates cost nothing.
    double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    const double lo = -1.0, hiX = m_width, hiY = m_height;
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    // The part inside side i is where t * p[i] <= q[i]. A negative p means the line enters there
    // and raises t0, a positive one that it leaves and lowers t1. For x from -101 to 299 on a
    // width of 200, t0 = 100 / 400 and t1 = 301 / 400, which leaves x from -1 to 200.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo, hiX - x0, y0 - lo, hiY - y0};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this side, so it lies wholly outside or the side does not
        // limit it. This also keeps a zero out of the division, as with a line of one point.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return;
    }
    long cx0 = std::lround(x0 + t0 * dx), cy0 = std::lround(y0 + t0 * dy);
    const long cx1 = std::lround(x0 + t1 * dx), cy1 = std::lround(y0 + t1 * dy);
    const long ddx = std::labs(cx1 - cx0), sx = cx0 < cx1 ? 1 : -1;
    const long ddy = -std::labs(cy1 - cy0), sy = cy0 < cy1 ? 1 : -1;
    // Bresenham with a negative ddy: both steps below may happen in one round, which gives a
    // diagonal move. From (0,0) to (4,2) err starts at 2 and the pixels after the first are (1,1),
    // (2,1), (3,2) and (4,2).
    long err = ddx + ddy;
    const int w = PenPixels();
    // The division rounds towards zero, so an even width has its extra pixel right and below:
    // width 3 covers -1 to 1, width 4 covers -1 to 2.
    const int from = -(w - 1) / 2;
    for (;;) {
        if (w == 1) {
            Plot(static_cast<int>(cx0), static_cast<int>(cy0), black);
        } else {
            for (int i = from; i < from + w; ++i)
                for (int j = from; j < from + w; ++j)
                    Plot(static_cast<int>(cx0) + i, static_cast<int>(cy0) + j, black);
        }
        // Tested after plotting, so a line of zero length still leaves a dot.
        if (cx0 == cx1 && cy0 == cy1)
            break;
        const long e2 = 2 * err;
        if (e2 >= ddy) {
            err += ddy;
            cx0 += sx;
        }
        if (e2 <= ddx) {
            err += ddx;
            cy0 += sy;
        }
    }
}

void MonoBitmapDevice::FillDevicePolygon(const std::vector<platform::Point>& points, bool black) {
    if (points.size() < 3)
        return;
    int minY = points[0].y, maxY = points[0].y;
    for (const platform::Point& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    minY = std::max(minY, 0);
    maxY = std::min(maxY, m_height - 1);
    std::vector<double> xs;
    for (int y = minY; y <= maxY; ++y) {
        xs.clear();
        // Rows are sampled at their centre. Corners have whole coordinates and never lie on it, so
        // no corner counts twice, horizontal edges drop out and the crossings come in pairs.
        const double sy = y + 0.5;
        for (size_t i = 0; i < points.size(); ++i) {
            const platform::Point& p = points[i];
            const platform::Point& q = points[(i + 1) % points.size()];
            if ((p.y <= sy) == (q.y <= sy))
                continue;
            xs.push_back(p.x + (sy - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // A pixel is filled when its centre lies between the two crossings: 2.0 and 5.0 give
            // pixels 2 to 4. Taking the crossings in pairs is the even-odd rule, so an overlap of
            // the polygon with itself can stay open.
            const int from = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5)));
            const int to = std::min(m_width - 1, static_cast<int>(std::floor(xs[i + 1] - 0.5)));
            for (int x = from; x <= to; ++x)
                Plot(x, y, black);
        }
    }
}

void MonoBitmapDevice::Shape(std::vector<platform::Point> devicePoints, bool closed, bool fill) {
    if (GetROP2() == platform::R2_NOP)
        return;
    // The fill comes before the outline, which would otherwise be painted over along its inner
    // half.
    if (fill && GetBrush().style != platform::BrushStyle::Null)
        FillDevicePolygon(devicePoints, BrushBlack());
    if (OutlinePen().style == platform::PenStyle::Null || devicePoints.empty())
        return;
    const bool black = PenBlack();
    for (size_t i = 0; i + 1 < devicePoints.size(); ++i)
        DeviceLine(devicePoints[i], devicePoints[i + 1], black);
    // With two points the closing line would only retrace the first one.
    if (closed && devicePoints.size() > 2)
        DeviceLine(devicePoints.back(), devicePoints.front(), black);
    if (devicePoints.size() == 1)
        DeviceLine(devicePoints[0], devicePoints[0], black);
}

void MonoBitmapDevice::LineTo(int x, int y) {
    Shape({LPtoDP(m_current), LPtoDP({x, y})}, false, false);
    // The current point is kept in logical units and moves on even when the pen draws nothing.
    m_current = {x, y};
}

void MonoBitmapDevice::Polyline(std::span<const platform::Point> points) {
    std::vector<platform::Point> d;
    for (const platform::Point& p : points)
        d.push_back(LPtoDP(p));
    Shape(std::move(d), false, false);
}

void MonoBitmapDevice::Polygon(std::span<const platform::Point> points) {
    std::vector<platform::Point> d;
    for (const platform::Point& p : points)
        d.push_back(LPtoDP(p));
    Shape(std::move(d), true, true);
}

void MonoBitmapDevice::Rectangle(const platform::Rect& r) {
    const platform::Point corners[4] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    Polygon(corners);
}

void MonoBitmapDevice::Ellipse(const platform::Rect& r) {
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    std::vector<platform::Point> d;
    // The start point is not repeated at the end, because Shape closes the outline.
    for (int i = 0; i < 64; ++i) {
        const double t = kTwoPi * i / 64.0;
        d.push_back(LPtoDP({static_cast<int>(std::lround(cx + rx * std::cos(t))),
                            static_cast<int>(std::lround(cy + ry * std::sin(t)))}));
    }
    Shape(std::move(d), true, true);
}

void MonoBitmapDevice::ArcShape(const platform::Rect& box, platform::Point start, platform::Point end,
                                ArcKind kind) {
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = std::fabs(box.right - box.left) / 2.0;
    const double ry = std::fabs(box.bottom - box.top) / 2.0;
    const double a0 = std::atan2(start.y - cy, start.x - cx);
    double a1 = std::atan2(end.y - cy, end.x - cx);
    // The arc runs towards growing angles. From 170 to -170 degrees the end becomes 190, a sweep
    // of 20; equal angles give the full ellipse.
    if (a1 <= a0)
        a1 += kTwoPi;
    std::vector<platform::Point> d;
    // With the centre as first point, closing the outline yields both radii. A chord has no centre
    // point, so its closing line joins the arc's ends.
    if (kind == ArcKind::Pie)
        d.push_back(LPtoDP({static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy))}));
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double t = a0 + (a1 - a0) * i / steps;
        d.push_back(LPtoDP({static_cast<int>(std::lround(cx + rx * std::cos(t))),
                            static_cast<int>(std::lround(cy + ry * std::sin(t)))}));
    }
    Shape(std::move(d), kind != ArcKind::Open, kind != ArcKind::Open);
}

void MonoBitmapDevice::Arc(const platform::Rect& box, platform::Point start, platform::Point end) {
    ArcShape(box, start, end, ArcKind::Open);
}

void MonoBitmapDevice::Pie(const platform::Rect& box, platform::Point start, platform::Point end) {
    ArcShape(box, start, end, ArcKind::Pie);
}

void MonoBitmapDevice::Chord(const platform::Rect& box, platform::Point start, platform::Point end) {
    ArcShape(box, start, end, ArcKind::Chord);
}

void WritePreviewBitmap(CTrackDoc& doc, const ViewSettings& settings, platform::ArchiveWriter& ar) {
    // The mapping is taken from the extents, so they must be fresh before it is.
    doc.RecalcExtents();
    const PreviewMapping mapping = PreviewMappingOf(doc);
    MonoBitmapDevice dc(kPreviewSide);
    DrawPreviewPicture(doc, settings, mapping, dc);
    WriteSmallPreviewBlock(ar, dc.Bits(), kPreviewSide, mapping.vw, mapping.vh);
}

void WritePreviewBitmap(CTrackDoc& doc, const ViewSettings& settings, platform::ArchiveWriter& ar,
                        bool large) {
    if (!large) {
        WritePreviewBitmap(doc, settings, ar);
        return;
    }
    doc.RecalcExtents();
    const PreviewMapping mapping = PreviewMappingOf(doc, kLargePreviewSide);
    // Tracks as single lines: at one bit a pixel the rails and sleepers only blur into each other.
    ViewSettings drawn = settings;
    drawn.detail = 0;
    MonoBitmapDevice dc(kLargePreviewSide);
    DrawPreviewPicture(doc, drawn, mapping, dc);
    WriteLargePreviewBlock(ar, dc.Bits(), kLargePreviewSide, mapping.vw, mapping.vh);
}

// A 64-bit hash of n bytes, eight at a time.
uint64_t HashPreviewBytes(const uint8_t* p, size_t n) {
    // The length enters the start value, so inputs of zeros with different lengths start apart.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        // Copying avoids an unaligned read. The word has the machine's byte order, so the hash is
        // only comparable between machines that share it.
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    // Takes the last 0 to 7 bytes singly: of 19 bytes, two words and then three bytes.
    for (; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001B3ull;
    h ^= h >> 29;
    return h * 0xC4CEB9FE1A85EC53ull;
}

namespace {

// The hash of a plan body without its last four bytes (the own-symbol offset).
uint64_t HashBody(std::span<const uint8_t> body) {
    // A body shorter than four bytes hashes as empty; Matches compares the sizes separately.
    return HashPreviewBytes(body.data(), body.size() >= 4 ? body.size() - 4 : 0);
}

} // namespace

uint64_t PreviewLibraryStamp() {
    const CGleisList& list = TheTrackApp().GetGleisList();
    uint64_t h = 0x84222325CBF29CE4ull ^ static_cast<uint64_t>(list.GetSize());
    auto mix = [&h](const void* data, size_t n) {
        // Each part is folded into the running value, so the order of the definitions counts too.
        h = (h ^ HashPreviewBytes(static_cast<const uint8_t*>(data), n)) * 0x9E3779B97F4A7C15ull;
    };
    for (int i = 0; i < list.GetSize(); ++i) {
        const CGleisDef* def = list.GetAt(i);
        // Plain arrays of one type have no padding, whose undefined bytes would otherwise get into
        // the hash.
        const float numbers[3] = {def->m_fFirstNumber, def->m_fLength, def->m_fThirdNumber};
        const int32_t codes[4] = {def->m_nKey, def->m_nCategoryCode, def->m_nEndCount, def->m_nVariantCount};
        mix(numbers, sizeof numbers);
        mix(codes, sizeof codes);
        mix(def->m_strKind.data(), def->m_strKind.size());
        mix(def->m_strDescription.data(), def->m_strDescription.size());
    }
    return h;
}

// Constructor and destructor stand here because the header only declares PreviewMemory, and
// unique_ptr needs the whole type to create and delete it.
PreviewCache::PreviewCache() : memory(std::make_unique<PreviewMemory>()) {}
PreviewCache::~PreviewCache() = default;

bool PreviewCache::Matches(const ViewSettings& s, std::span<const uint8_t> body) const {
    // The cheap comparisons stand first, so the body and the whole library are hashed only when
    // those agree. The library pointer serves as an identity and is not followed.
    return valid && body.size() == bodySize && &TheTrackApp().GetGleisList() == library && s == settings &&
           HashBody(body) == bodyHash && PreviewLibraryStamp() == libraryStamp;
}

// The picture must not be a view of block itself, since assign would overwrite its own source.
void PreviewCache::Remember(const ViewSettings& s, std::span<const uint8_t> picture,
                            std::span<const uint8_t> body) {
    valid = true;
    bodyHash = HashBody(body);
    bodySize = body.size();
    library = &TheTrackApp().GetGleisList();
    libraryStamp = PreviewLibraryStamp();
    settings = s;
    block.assign(picture.begin(), picture.end());
}
