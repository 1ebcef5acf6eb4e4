#include "platform/gdi/deferred_device.h"

#include "platform/gdi/qpainter_device.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>

namespace platform {

namespace {

// States looked back on for one that a drawing selects again (a fill between two lines puts
// the line pen back).
constexpr std::size_t kStateLookBack = 6;
// Bands are at least this many rows high.
constexpr int kMinBandRows = 16;
constexpr int kMaxThreads = 8;

// The band of a row when h rows are split into n bands, band k from row h * k / n on.
int BandOf(int y, int h, int n) {
    int k = static_cast<int>(static_cast<long long>(y) * n / h);
    while (k + 1 < n && h * (k + 1) / n <= y)
        ++k;
    while (k > 0 && h * k / n > y)
        --k;
    return k;
}

int FloorToInt(double v) {
    return static_cast<int>(std::clamp(std::floor(v), double{INT_MIN / 2}, double{INT_MAX / 2}));
}

} // namespace

DeferredDevice::~DeferredDevice() = default;

// ---- state ---------------------------------------------------------------------------------------

Pen DeferredDevice::SelectPen(const Pen& pen) {
    m_dirty = true;
    return Device::SelectPen(pen);
}
Brush DeferredDevice::SelectBrush(const Brush& brush) {
    m_dirty = true;
    return Device::SelectBrush(brush);
}
Font DeferredDevice::SelectFont(const Font& font) {
    m_dirty = true;
    return Device::SelectFont(font);
}
int DeferredDevice::SetROP2(int rop) {
    m_dirty = true;
    return Device::SetROP2(rop);
}
ColorRef DeferredDevice::SetTextColor(ColorRef color) {
    m_dirty = true;
    return Device::SetTextColor(color);
}
int DeferredDevice::SetBkMode(int mode) {
    m_dirty = true;
    return Device::SetBkMode(mode);
}
ColorRef DeferredDevice::SetBkColor(ColorRef color) {
    m_dirty = true;
    return Device::SetBkColor(color);
}
unsigned DeferredDevice::SetTextAlign(unsigned align) {
    m_dirty = true;
    return Device::SetTextAlign(align);
}
int DeferredDevice::SetPolyFillMode(int mode) {
    m_dirty = true;
    return Device::SetPolyFillMode(mode);
}
void DeferredDevice::SetWindowOrg(Point org) {
    m_dirty = true;
    Device::SetWindowOrg(org);
}
void DeferredDevice::SetWindowExt(platform::Size ext) {
    m_dirty = true;
    Device::SetWindowExt(ext);
}
void DeferredDevice::SetViewportOrg(Point org) {
    m_dirty = true;
    Device::SetViewportOrg(org);
}
void DeferredDevice::SetViewportExt(platform::Size ext) {
    m_dirty = true;
    Device::SetViewportExt(ext);
}
void DeferredDevice::SetClipRect(const Rect& r) {
    m_dirty = true;
    Device::SetClipRect(r);
}
void DeferredDevice::ClearClip() {
    m_dirty = true;
    Device::ClearClip();
}

DeferredDevice::State DeferredDevice::Current() const {
    State s;
    s.pen = GetPen();
    s.brush = GetBrush();
    s.font = GetFont();
    s.rop = GetROP2();
    s.textColor = GetTextColor();
    s.bkMode = GetBkMode();
    s.bkColor = GetBkColor();
    s.textAlign = GetTextAlign();
    s.fillMode = GetPolyFillMode();
    s.windowOrg = GetWindowOrg();
    s.windowExt = GetWindowExt();
    s.viewportOrg = GetViewportOrg();
    s.viewportExt = GetViewportExt();
    s.hasClip = HasClip();
    s.clip = GetClipRect();
    return s;
}

DeferredDevice::Command& DeferredDevice::Add(Op op, bool withPen) {
    if (m_dirty || m_states.empty()) {
        State s = Current();
        const std::size_t n = m_states.size();
        bool found = false;
        for (std::size_t i = n; i > 0 && i + kStateLookBack > n; --i) {
            if (m_states[i - 1] == s) {
                m_state = static_cast<std::uint32_t>(i - 1);
                found = true;
                break;
            }
        }
        if (!found) {
            m_states.push_back(std::move(s));
            m_state = static_cast<std::uint32_t>(n);
        }
        m_dirty = false;
    }
    Command& c = m_commands.emplace_back();
    c.op = op;
    c.state = m_state;
    c.first = 0;
    c.count = 0;
    c.bounded = true;
    const Pen& p = GetPen();
    const double penScale = std::abs(static_cast<double>(GetViewportExt().cx) / GetWindowExt().cx);
    c.clipFree = !withPen || p.style == PenStyle::Null || !p.geometric || p.cap == PenCap::Round ||
                 p.width <= 0 || p.width * penScale < 1.0;
    m_clipBound = m_clipBound || !c.clipFree;
    return c;
}

Rect DeferredDevice::Reach(Point lo, Point hi, bool withPen) const {
    const double sx = static_cast<double>(GetViewportExt().cx) / GetWindowExt().cx;
    const double sy = static_cast<double>(GetViewportExt().cy) / GetWindowExt().cy;
    const double ox = GetViewportOrg().x - GetWindowOrg().x * sx;
    const double oy = GetViewportOrg().y - GetWindowOrg().y * sy;
    double x0 = lo.x * sx + ox, x1 = hi.x * sx + ox;
    double y0 = lo.y * sy + oy, y1 = hi.y * sy + oy;
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    // Smoothed edges and one-pixel lines spill a pixel or two; a wide pen half its width (its
    // square caps and joins somewhat more), in device pixels along either axis.
    double margin = 3.0;
    const Pen& p = GetPen();
    if (withPen && p.style != PenStyle::Null && p.width > 0)
        margin += p.width * std::max(std::abs(sx), std::abs(sy));
    return Rect{FloorToInt(x0 - margin), FloorToInt(y0 - margin), FloorToInt(x1 + margin) + 1,
                FloorToInt(y1 + margin) + 1};
}

Rect DeferredDevice::ReachOf(std::span<const Point> points, bool withPen) const {
    Point lo{INT_MAX, INT_MAX}, hi{INT_MIN, INT_MIN};
    for (const Point& p : points) {
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.y);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.y);
    }
    return Reach(lo, hi, withPen);
}

// ---- primitives ----------------------------------------------------------------------------------

void DeferredDevice::LineTo(int x, int y) {
    Command& c = Add(Op::Line);
    c.rect = Rect{m_current.x, m_current.y, x, y};
    const Rect n = c.rect.Normalized();
    c.reach = Reach({n.left, n.top}, {n.right, n.bottom}, true);
    m_current = Point{x, y};
}

void DeferredDevice::Polyline(std::span<const Point> points) {
    if (points.size() < 2)
        return;
    Command& c = Add(Op::Polyline);
    c.first = static_cast<std::uint32_t>(m_points.size());
    c.count = static_cast<std::uint32_t>(points.size());
    m_points.insert(m_points.end(), points.begin(), points.end());
    c.reach = ReachOf(points, true);
}

void DeferredDevice::Polygon(std::span<const Point> points) {
    if (points.size() < 2)
        return;
    Command& c = Add(Op::Polygon);
    c.first = static_cast<std::uint32_t>(m_points.size());
    c.count = static_cast<std::uint32_t>(points.size());
    m_points.insert(m_points.end(), points.begin(), points.end());
    c.reach = ReachOf(points, true);
}

void DeferredDevice::Rectangle(const Rect& r) {
    Command& c = Add(Op::Rectangle);
    c.rect = r;
    const Rect n = r.Normalized();
    c.reach = Reach({n.left, n.top}, {n.right, n.bottom}, true);
}

void DeferredDevice::Ellipse(const Rect& r) {
    Command& c = Add(Op::Ellipse);
    c.rect = r;
    const Rect n = r.Normalized();
    c.reach = Reach({n.left, n.top}, {n.right, n.bottom}, true);
}

void DeferredDevice::DotGrid(std::span<const int> xs, std::span<const int> ys, int width, int height) {
    if (xs.empty() || ys.empty())
        return;
    Command& c = Add(Op::DotGrid);
    c.first = static_cast<std::uint32_t>(m_ints.size());
    c.count = static_cast<std::uint32_t>(xs.size());
    c.a = Point{width, height};
    c.b = Point{static_cast<int>(ys.size()), 0};
    m_ints.insert(m_ints.end(), xs.begin(), xs.end());
    m_ints.insert(m_ints.end(), ys.begin(), ys.end());
    const auto [x0, x1] = std::minmax_element(xs.begin(), xs.end());
    const auto [y0, y1] = std::minmax_element(ys.begin(), ys.end());
    const Rect n = Rect{*x0, *y0, *x1 + width, *y1 + height}.Normalized();
    const Rect m = Rect{*x0 + width, *y0 + height, *x1, *y1}.Normalized();
    c.reach = Reach({std::min(n.left, m.left), std::min(n.top, m.top)},
                    {std::max(n.right, m.right), std::max(n.bottom, m.bottom)}, true);
}

void DeferredDevice::Arc(const Rect& box, Point start, Point end) {
    Command& c = Add(Op::Arc);
    c.rect = box;
    c.a = start;
    c.b = end;
    const Rect n = box.Normalized();
    c.reach = Reach({n.left, n.top}, {n.right, n.bottom}, true);
}

void DeferredDevice::Pie(const Rect& box, Point start, Point end) {
    Arc(box, start, end);
    m_commands.back().op = Op::Pie;
}

void DeferredDevice::Chord(const Rect& box, Point start, Point end) {
    Arc(box, start, end);
    m_commands.back().op = Op::Chord;
}

void DeferredDevice::TextOut(int x, int y, std::string_view text) {
    Command& c = Add(Op::Text, false);
    c.a = Point{x, y};
    c.first = static_cast<std::uint32_t>(m_texts.size());
    m_texts.emplace_back(text);
    c.bounded = false;
    m_hasText = true;
}

void DeferredDevice::DrawImage(const Rect& dest, const Image& image) {
    Command& c = Add(Op::Image, false);
    c.rect = dest;
    c.first = static_cast<std::uint32_t>(m_images.size());
    m_images.push_back(image);
    const Rect n = dest.Normalized();
    c.reach = Reach({n.left, n.top}, {n.right, n.bottom}, false);
}

platform::Size DeferredDevice::GetTextExtent(std::string_view text) const {
    return QPainterDevice::TextExtentIn(GetFont(), text);
}

TextMetrics DeferredDevice::GetTextMetrics() const {
    return QPainterDevice::TextMetricsOf(GetFont());
}

// ---- drawing -------------------------------------------------------------------------------------

void DeferredDevice::Apply(Device& target, const State& s) {
    // Only what differs: setting a value anew makes a painting device prepare itself again.
    if (!(target.GetPen() == s.pen))
        target.SelectPen(s.pen);
    if (!(target.GetBrush() == s.brush))
        target.SelectBrush(s.brush);
    if (!(target.GetFont() == s.font))
        target.SelectFont(s.font);
    if (target.GetROP2() != s.rop)
        target.SetROP2(s.rop);
    if (target.GetTextColor() != s.textColor)
        target.SetTextColor(s.textColor);
    if (target.GetBkMode() != s.bkMode)
        target.SetBkMode(s.bkMode);
    if (target.GetBkColor() != s.bkColor)
        target.SetBkColor(s.bkColor);
    if (target.GetTextAlign() != s.textAlign)
        target.SetTextAlign(s.textAlign);
    if (target.GetPolyFillMode() != s.fillMode)
        target.SetPolyFillMode(s.fillMode);
    if (!(target.GetWindowOrg() == s.windowOrg))
        target.SetWindowOrg(s.windowOrg);
    if (!(target.GetWindowExt() == s.windowExt))
        target.SetWindowExt(s.windowExt);
    if (!(target.GetViewportOrg() == s.viewportOrg))
        target.SetViewportOrg(s.viewportOrg);
    if (!(target.GetViewportExt() == s.viewportExt))
        target.SetViewportExt(s.viewportExt);
    if (s.hasClip) {
        if (!target.HasClip() || !(target.GetClipRect() == s.clip))
            target.SetClipRect(s.clip);
    } else if (target.HasClip()) {
        target.ClearClip();
    }
}

void DeferredDevice::ReplayRange(Device& target, const Rect* band) const {
    std::uint32_t applied = UINT32_MAX;
    for (const Command& c : m_commands) {
        if (band && c.bounded &&
            (c.reach.right < band->left || c.reach.left > band->right || c.reach.bottom < band->top ||
             c.reach.top > band->bottom))
            continue; // draws nothing there
        if (c.state != applied) {
            Apply(target, m_states[c.state]);
            applied = c.state;
        }
        switch (c.op) {
        case Op::Line:
            target.MoveTo(c.rect.left, c.rect.top);
            target.LineTo(c.rect.right, c.rect.bottom);
            break;
        case Op::Polyline:
            target.Polyline(std::span<const Point>(m_points.data() + c.first, c.count));
            break;
        case Op::Polygon:
            target.Polygon(std::span<const Point>(m_points.data() + c.first, c.count));
            break;
        case Op::Rectangle:
            target.Rectangle(c.rect);
            break;
        case Op::Ellipse:
            target.Ellipse(c.rect);
            break;
        case Op::DotGrid:
            target.DotGrid(
                std::span<const int>(m_ints.data() + c.first, c.count),
                std::span<const int>(m_ints.data() + c.first + c.count, static_cast<std::size_t>(c.b.x)),
                c.a.x, c.a.y);
            break;
        case Op::Arc:
            target.Arc(c.rect, c.a, c.b);
            break;
        case Op::Pie:
            target.Pie(c.rect, c.a, c.b);
            break;
        case Op::Chord:
            target.Chord(c.rect, c.a, c.b);
            break;
        case Op::Text:
            target.TextOut(c.a.x, c.a.y, m_texts[c.first]);
            break;
        case Op::Image:
            target.DrawImage(c.rect, m_images[c.first]);
            break;
        }
    }
}

void DeferredDevice::Replay(Device& target) const {
    ReplayRange(target, nullptr);
}

int DeferredDevice::Render(QImage& target, int threads) const {
    if (target.isNull() || m_commands.empty())
        return 0;
    const int w = target.width();
    const int h = target.height();
    if (threads <= 0) {
        const int machine = static_cast<int>(std::thread::hardware_concurrency());
        threads = m_commands.size() < kBandedFrom ? 1 : std::clamp(machine, 1, kMaxThreads);
    }
    // Text comes out otherwise where a band's border cuts it, and a scaled picture has device
    // pixels that are not its own: those are drawn whole.
    if (m_hasText || target.devicePixelRatio() != 1.0)
        threads = 1;
    threads = std::clamp(threads, 1, std::max(1, h / kMinBandRows));
    // A primitive that the painter cuts at the clip before rasterising it would come out
    // otherwise where a band's border cuts it: such a drawing is drawn whole.
    if (threads > 1 && m_clipBound) {
        for (const Command& c : m_commands) {
            if (c.clipFree)
                continue;
            const int top = std::clamp(c.reach.top, 0, h - 1);
            const int bottom = std::clamp(c.reach.bottom, 0, h - 1);
            if (BandOf(top, h, threads) != BandOf(bottom, h, threads)) {
                threads = 1;
                break;
            }
        }
    }
    const Rect whole{0, 0, w - 1, h - 1};
    if (threads == 1) {
        QPainter painter(&target);
        QPainterDevice dc(painter);
        ReplayRange(dc, &whole); // what lies wholly outside the picture is left out
        return 1;
    }
    uchar* const bits = target.bits(); // detached here, before the threads share it
    const qsizetype stride = target.bytesPerLine();
    const QImage::Format format = target.format();
    auto drawBand = [&](int k) {
        const int y0 = h * k / threads;
        const int y1 = h * (k + 1) / threads;
        QImage view(bits, w, h, stride, format); // the whole picture, so that paths run as there
        QPainter painter(&view);
        QPainterDevice dc(painter);
        dc.SetDeviceBand(QRect(0, y0, w, y1 - y0));
        const Rect band{0, y0, w - 1, y1 - 1};
        ReplayRange(dc, &band);
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads - 1));
    for (int k = 1; k < threads; ++k)
        workers.emplace_back(drawBand, k);
    drawBand(0);
    for (std::thread& t : workers)
        t.join();
    return threads;
}

} // namespace platform
