/*
 * Records primitives as commands, each pointing to the drawing state it was made under, and draws
 * them later into a QImage, on one thread or in horizontal bands on several. Each primitive goes
 * through Add, which fills in the state, and Publish, which counts it; m_published then tells the
 * bands how far they may read. Every band walks the same chain of commands in order and skips
 * those that cannot reach its rows. Commands that a clip would change bring the bands together at
 * a Sync, where one thread draws on the whole picture. Render does this after the drawing is made;
 * Stream starts the bands first, and Finish must then end them.
 */
#include "platform/gdi/deferred_device.h"

#include "platform/gdi/qpainter_device.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sched.h>
#include <thread>

namespace platform {

namespace {

// States looked back on for one that a drawing selects again (a fill between two lines puts
// the line pen back).
constexpr std::size_t kStateLookBack = 6;
// Bands are at least this many rows high.
constexpr int kMinBandRows = 16;
// Limits only what MachineBands returns; a thread count given by the caller is limited by the
// picture's height alone.
constexpr int kMaxThreads = 8;
// Commands handed to the bands of a stream at a time.
constexpr std::size_t kPublishEvery = 32;
// Must be a multiple of kPublishEvery, since Publish tests it only when it has just published.
constexpr std::size_t kWakeEvery = 1024;
constexpr std::size_t kBlockBytes = 64 * 1024;

// The band of a row when h rows are split into n bands, band k from row h * k / n on.
int BandOf(int y, int h, int n) {
    // The quotient is only a first guess, as the borders are rounded down. With h = 100 and n = 3
    // the bands start at rows 0, 33 and 66; row 33 gives 33 * 3 / 100 = 0, and the loop below
    // moves it to band 1. The result must agree with the borders RunBand computes.
    int k = static_cast<int>(static_cast<long long>(y) * n / h);
    while (k + 1 < n && h * (k + 1) / n <= y)
        ++k;
    while (k > 0 && h * k / n > y)
        --k;
    return k;
}

int FloorToInt(double v) {
    // Clamping to half the int range keeps the conversion defined for far-off coordinates and
    // leaves room for the 1 that Reach adds.
    return static_cast<int>(std::clamp(std::floor(v), double{INT_MIN / 2}, double{INT_MAX / 2}));
}

} // namespace

// The bands meet here before and after one of them draws a primitive on the whole picture.
struct DeferredDevice::Sync {
    std::mutex mutex;
    std::condition_variable arrived;
    int waiting = 0;
    std::uint64_t generation = 0;
    bool aborted = false; // a band failed: nobody waits any more
    void Wait(int n) {
        std::unique_lock lock(mutex);
        if (aborted)
            return;
        // A waiter leaves when the generation changes, not when the waiting count drops: a fast
        // band may already be counted for the next meeting before a slow one has woken from this
        // one. It also makes spurious wakeups harmless.
        const std::uint64_t gen = generation;
        if (++waiting == n) {
            waiting = 0;
            ++generation;
            arrived.notify_all();
        } else {
            arrived.wait(lock, [&] { return generation != gen || aborted; });
        }
    }
    void Abort() {
        const std::lock_guard lock(mutex);
        aborted = true;
        arrived.notify_all();
    }
    // Called only while no band is running. The generation is left as it is, because waiters
    // compare it only with the value they saw on arrival.
    void Reset() {
        const std::lock_guard lock(mutex);
        aborted = false;
        waiting = 0;
    }
};

// A painter on the whole picture.
struct DeferredDevice::Whole {
    Whole(unsigned char* bits, int w, int h, std::ptrdiff_t stride, int format)
        : view(bits, w, h, stride, static_cast<QImage::Format>(format)), painter(&view), dc(painter) {}
    // The order of these three members matters: the painter refers to the view and the device to
    // the painter, so they are built in this order and destroyed in reverse. The view uses the
    // given pixels without owning them.
    QImage view;
    QPainter painter;
    QPainterDevice dc;
    const State* applied = nullptr;
    void Draw(const Command& c) {
        // Comparing addresses is enough, since recorded states never move. Equal states at two
        // addresses cost only a pass through Apply, which then finds nothing to change.
        if (c.state != applied) {
            Apply(dc, *c.state);
            applied = c.state;
        }
        DeferredDevice::Draw(dc, c);
    }
};

DeferredDevice::DeferredDevice() : m_sync(std::make_unique<Sync>()), m_mainSync(std::make_unique<Sync>()) {
    m_chunks.push_back(std::make_unique<Chunk>());
    m_last = m_chunks.back().get();
}

// Threads still joinable when their vector is destroyed would terminate the program, so a running
// stream is finished here. Without workers nothing is drawn: a stream that fell back to drawing at
// the end needs an explicit Finish.
DeferredDevice::~DeferredDevice() {
    if (m_workers.empty())
        return;
    try {
        Finish();
    } catch (...) { // NOLINT(bugprone-empty-catch): the picture is given up with the drawing
    }
}

int DeferredDevice::MachineBands() {
    // The affinity mask, not the machine: a process limited to one processor draws on one thread.
    cpu_set_t set;
    CPU_ZERO(&set);
    int usable = 0;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        usable = CPU_COUNT(&set);
    // The call can fail where the system's mask is larger than cpu_set_t. The fallback may itself
    // answer 0 when the number is unknown, which the clamp turns into 1.
    if (usable <= 0)
        usable = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(usable, 1, kMaxThreads);
}

// ---- state ---------------------------------------------------------------------------------------

Pen DeferredDevice::SelectPen(const Pen& pen) {
    // The setters only mark the state as changed; Add takes the snapshot at the next primitive.
    // Several changes between two primitives therefore make at most one new state. A setter that
    // skipped the mark would let later commands go on under the old state.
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

// Returns a slot that is not yet counted. The caller must fill in the rest, above all reach, and
// then call Publish before adding anything else, or the next Add hands out the same slot again.
DeferredDevice::Command& DeferredDevice::Add(Op op, bool withPen) {
    if (m_dirty || m_state == nullptr) {
        State s = Current();
        const State* found = nullptr;
        const std::size_t n = m_states.size();
        // Looks at the newest state first and at no more than kStateLookBack of them: with n = 10
        // it runs i from 10 down to 5, which are elements 9 to 4. An older equal state is simply
        // stored again.
        for (std::size_t i = n; i > 0 && i + kStateLookBack > n; --i) {
            if (m_states[i - 1] == s) {
                found = &m_states[i - 1];
                break;
            }
        }
        if (found == nullptr) {
            m_states.push_back(std::move(s));
            found = &m_states.back(); // a deque keeps its elements in place as it grows
        }
        m_state = found;
        m_dirty = false;
    }
    const std::size_t j = m_count % kChunk;
    if (j == 0 && m_count > 0) {
        // The next block is linked before any command in it is handed to the bands.
        m_chunks.push_back(std::make_unique<Chunk>());
        m_last->next = m_chunks.back().get();
        m_last = m_last->next;
    }
    Command& c = m_last->items[j];
    c.op = op;
    c.state = m_state;
    c.data = nullptr;
    c.count = 0;
    c.count2 = 0;
    c.bounded = true;
    const Pen& p = GetPen();
    const double penScale = std::abs(static_cast<double>(GetViewportExt().cx) / GetWindowExt().cx);
    // A pen under one device pixel wide counts as a hairline: width 3 at a scale of 1/4 is 0.75
    // pixels. At that scale width 4 gives exactly 1.0 and is already a wide pen.
    const bool hairline = p.width <= 0 || p.width * penScale < 1.0;
    // The outline of a filled shape in a one-pixel pen is smoothed (in the copying mode): the
    // painter's smoothed one-pixel lines, like its wide lines with flat ends, start at the clip.
    const bool filled = op == Op::Polygon || op == Op::Rectangle || op == Op::Ellipse || op == Op::Pie ||
                        op == Op::Chord || op == Op::DotGrid;
    // Without a pen outline the primitive is clip-free. A hairline is too, unless it outlines a
    // filled shape in copy mode. A wide pen is clip-free if it is not geometric or has round caps.
    // An error towards true would show as changed edge pixels at band borders; towards false it
    // only costs waiting.
    c.clipFree = !withPen || p.style == PenStyle::Null ||
                 (hairline ? !(filled && GetROP2() == R2_COPYPEN) : !p.geometric || p.cap == PenCap::Round);
    return c;
}

void DeferredDevice::Publish() {
    // The count has not moved since Add, so this finds the same slot. The command must be complete
    // by now: after the release store below a band may read it at once, without a lock.
    const Command& c = m_last->items[m_count % kChunk];
    m_clipBound += !c.clipFree;
    ++m_count;
    if (!m_workers.empty() && m_count % kPublishEvery == 0) {
        m_published.store(m_count, std::memory_order_release);
        // Waking the bands costs a call into the system: they are woken for larger pieces.
        if (m_count % kWakeEvery == 0)
            m_published.notify_all();
    }
}

template <class T> T* DeferredDevice::Store(std::span<const T> values) {
    // Sizes are rounded up to a multiple of 8 so that the next array starts aligned: five ints
    // take 20 bytes and use up 24. An array that does not fit gets a new block, larger than usual
    // if need be, and the rest of the old block stays unused. Blocks never move, so the pointers
    // kept in commands stay valid.
    const std::size_t bytes = (values.size() * sizeof(T) + 7) / 8 * 8;
    if (bytes > m_freeBytes) {
        const std::size_t size = std::max(bytes, kBlockBytes);
        m_blocks.push_back(std::make_unique<char[]>(size));
        m_free = m_blocks.back().get();
        m_freeBytes = size;
    }
    T* out = reinterpret_cast<T*>(m_free);
    std::memcpy(out, values.data(), values.size() * sizeof(T));
    m_free += bytes;
    m_freeBytes -= bytes;
    return out;
}

// Maps the logical box to device pixels and widens it generously, since a reach that is too small
// makes a band leave out pixels. At scale 2 with origins at 0, a line from (10, 5) to (20, 5) in a
// pen of width 2 gets a margin of 3 + 4 = 7 and so the reach 13, 3 to 48, 18.
Rect DeferredDevice::Reach(Point lo, Point hi, bool withPen) const {
    const double sx = static_cast<double>(GetViewportExt().cx) / GetWindowExt().cx;
    const double sy = static_cast<double>(GetViewportExt().cy) / GetWindowExt().cy;
    const double ox = GetViewportOrg().x - GetWindowOrg().x * sx;
    const double oy = GetViewportOrg().y - GetWindowOrg().y * sy;
    double x0 = lo.x * sx + ox, x1 = hi.x * sx + ox;
    double y0 = lo.y * sy + oy, y1 = hi.y * sy + oy;
    // Extents of opposite sign mirror an axis, which puts the mapped ends in reverse order.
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
    // The limits start inverted so that the first point replaces them all. The span must not be
    // empty; the callers return early for fewer than two points.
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
    // Both ends are stored, so a move of the current position needs no command of its own. The
    // rectangle keeps the direction of the line; only the copy used for the reach is normalized.
    c.rect = Rect{m_current.x, m_current.y, x, y};
    const Rect n = c.rect.Normalized();
    c.reach = Reach({n.left, n.top}, {n.right, n.bottom}, true);
    Publish();
    m_current = Point{x, y};
}

void DeferredDevice::Polyline(std::span<const Point> points) {
    if (points.size() < 2)
        return;
    Command& c = Add(Op::Polyline);
    c.data = Store(points);
    c.count = static_cast<std::uint32_t>(points.size());
    c.reach = ReachOf(points, true);
    Publish();
}

void DeferredDevice::Polygon(std::span<const Point> points) {
    if (points.size() < 2)
        return;
    Command& c = Add(Op::Polygon);
    c.data = Store(points);
    c.count = static_cast<std::uint32_t>(points.size());
    c.reach = ReachOf(points, true);
    Publish();
}

void DeferredDevice::Rectangle(const Rect& r) {
    Command& c = Add(Op::Rectangle);
    c.rect = r;
    const Rect n = r.Normalized();
    c.reach = Reach({n.left, n.top}, {n.right, n.bottom}, true);
    Publish();
}

void DeferredDevice::Ellipse(const Rect& r) {
    Command& c = Add(Op::Ellipse);
    c.rect = r;
    const Rect n = r.Normalized();
    c.reach = Reach({n.left, n.top}, {n.right, n.bottom}, true);
    Publish();
}

void DeferredDevice::DotGrid(std::span<const int> xs, std::span<const int> ys, int width, int height) {
    if (xs.empty() || ys.empty())
        return;
    // Columns and rows go into one array because a command has a single data pointer. Draw finds
    // the rows count elements after the start.
    std::vector<int> both(xs.begin(), xs.end());
    both.insert(both.end(), ys.begin(), ys.end());
    Command& c = Add(Op::DotGrid);
    c.data = Store(std::span<const int>(both));
    c.count = static_cast<std::uint32_t>(xs.size());
    c.count2 = static_cast<std::uint32_t>(ys.size());
    c.a = Point{width, height};
    const auto [x0, x1] = std::minmax_element(xs.begin(), xs.end());
    const auto [y0, y1] = std::minmax_element(ys.begin(), ys.end());
    // Two boxes are needed because the dot size may be negative. For columns 10 to 50 and width
    // -3, the first box spans 10 to 47 and the second 7 to 50; together they cover every dot.
    const Rect n = Rect{*x0, *y0, *x1 + width, *y1 + height}.Normalized();
    const Rect m = Rect{*x0 + width, *y0 + height, *x1, *y1}.Normalized();
    c.reach = Reach({std::min(n.left, m.left), std::min(n.top, m.top)},
                    {std::max(n.right, m.right), std::max(n.bottom, m.bottom)}, true);
    Publish();
}

void DeferredDevice::AddArc(Op op, const Rect& box, Point start, Point end) {
    Command& c = Add(op);
    c.rect = box;
    c.a = start;
    c.b = end;
    const Rect n = box.Normalized();
    c.reach = Reach({n.left, n.top}, {n.right, n.bottom}, true);
    Publish();
}

void DeferredDevice::Arc(const Rect& box, Point start, Point end) {
    AddArc(Op::Arc, box, start, end);
}

void DeferredDevice::Pie(const Rect& box, Point start, Point end) {
    AddArc(Op::Pie, box, start, end);
}

void DeferredDevice::Chord(const Rect& box, Point start, Point end) {
    AddArc(Op::Chord, box, start, end);
}

void DeferredDevice::TextOut(int x, int y, std::string_view text) {
    Command& c = Add(Op::Text, false);
    c.a = Point{x, y};
    // The text is copied, as the view may not outlive the call. A deque keeps its elements in
    // place as it grows, so the address in the command stays valid.
    m_texts.emplace_back(text);
    c.data = &m_texts.back();
    c.bounded = false;
    c.clipFree = false; // glyphs come out otherwise where a clip cuts them
    c.reach = Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    Publish();
    if (m_workers.empty())
        return;
    // The bands stop at the text; it is drawn here on the whole picture, then they go on.
    m_published.store(m_count, std::memory_order_release);
    m_published.notify_all();
    // All bands and this thread take part. The first meeting ends when every band has drawn all
    // commands before the text; the second lets them go on once the text is in the picture.
    // RunBand makes the same two calls for each text, and the numbers on both sides must match.
    const int n = m_streamBands + 1;
    m_mainSync->Wait(n);
    if (m_failed.load(std::memory_order_acquire))
        return; // the bands stopped; Finish reports why
    if (!m_mainWhole)
        m_mainWhole = std::make_unique<Whole>(m_bits, m_width, m_height, m_stride, m_format);
    m_mainWhole->Draw(c);
    m_mainSync->Wait(n);
}

void DeferredDevice::DrawImage(const Rect& dest, const Image& image) {
    Command& c = Add(Op::Image, false);
    c.rect = dest;
    // The command points to this stored Image object and not to the caller's, so the caller's
    // object may go away before the picture is drawn.
    m_images.push_back(image);
    c.data = &m_images.back();
    const Rect n = dest.Normalized();
    c.reach = Reach({n.left, n.top}, {n.right, n.bottom}, false);
    Publish();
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

// The op alone tells what data points to, so each cast here must match what the recording method
// stored. A new op needs a case here and a method that records it.
void DeferredDevice::Draw(Device& target, const Command& c) {
    switch (c.op) {
    case Op::Line:
        target.MoveTo(c.rect.left, c.rect.top);
        target.LineTo(c.rect.right, c.rect.bottom);
        break;
    case Op::Polyline:
        target.Polyline(std::span<const Point>(static_cast<const Point*>(c.data), c.count));
        break;
    case Op::Polygon:
        target.Polygon(std::span<const Point>(static_cast<const Point*>(c.data), c.count));
        break;
    case Op::Rectangle:
        target.Rectangle(c.rect);
        break;
    case Op::Ellipse:
        target.Ellipse(c.rect);
        break;
    case Op::DotGrid: {
        const int* xs = static_cast<const int*>(c.data);
        target.DotGrid(std::span<const int>(xs, c.count), std::span<const int>(xs + c.count, c.count2), c.a.x,
                       c.a.y);
        break;
    }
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
        target.TextOut(c.a.x, c.a.y, *static_cast<const std::string*>(c.data));
        break;
    case Op::Image:
        target.DrawImage(c.rect, *static_cast<const Image*>(c.data));
        break;
    }
}

void DeferredDevice::Replay(Device& target) const {
    const State* applied = nullptr;
    std::size_t i = 0;
    for (const auto& chunk : m_chunks) {
        // Only the last block can be partly filled; the test against m_count stops before its
        // unused slots.
        for (std::size_t j = 0; j < kChunk && i < m_count; ++j, ++i) {
            const Command& c = chunk->items[j];
            if (c.state != applied) {
                Apply(target, *c.state);
                applied = c.state;
            }
            Draw(target, c);
        }
    }
}

void DeferredDevice::SetPicture(QImage& target) const {
    m_bits = target.bits(); // detached here, before the bands share it
    m_width = target.width();
    m_height = target.height();
    m_stride = target.bytesPerLine();
    m_format = static_cast<int>(target.format());
}

// Every band asks this for the same command and must get the same answer, or some would wait at a
// meeting the others never join. It therefore depends only on the command, the height and n, not
// on the band.
bool DeferredDevice::NeedsWhole(const Command& c, int n) const {
    if (c.clipFree || n <= 1)
        return false;
    if (!c.bounded)
        return true;
    // Clamping keeps BandOf within the picture. With 100 rows in 3 bands, a reach of rows 30 to 40
    // touches bands 0 and 1 and needs the whole picture, while 40 to 60 stays in band 1. A reach
    // wholly above or below the picture falls into one band.
    const int top = std::clamp(c.reach.top, 0, m_height - 1);
    const int bottom = std::clamp(c.reach.bottom, 0, m_height - 1);
    return BandOf(top, m_height, n) != BandOf(bottom, m_height, n);
}

void DeferredDevice::RunBand(int k, int n) const {
    const int y0 = m_height * k / n;
    const int y1 = m_height * (k + 1) / n;
    // The whole picture, so that paths run as there; the band clips to its rows.
    QImage view(m_bits, m_width, m_height, m_stride, static_cast<QImage::Format>(m_format));
    QPainter painter(&view);
    QPainterDevice dc(painter);
    if (n > 1)
        dc.SetDeviceBand(QRect(0, y0, m_width, y1 - y0));
    // The last row is included, because reach is inclusive too: band 1 of 3 over 100 rows is 33 to
    // 65.
    const Rect band{0, y0, m_width - 1, y1 - 1};
    const State* applied = nullptr;
    // What one band draws on the whole picture while the others wait.
    std::unique_ptr<Whole> whole;
    const bool stream = m_streaming;

    const Chunk* chunk = m_chunks.front().get();
    std::size_t j = 0;
    std::size_t i = 0;
    for (;;) {
        if (m_failed.load(std::memory_order_relaxed))
            return;
        // The acquire load pairs with the release store of the count, so all commands below it and
        // the links between their blocks can be read.
        const std::uint64_t v = m_published.load(std::memory_order_acquire);
        const std::size_t available = static_cast<std::size_t>(v & ~kEnded);
        if (i == available) {
            // The end mark and the final count arrive in one value, so a band cannot see the end
            // without also seeing the last commands.
            if (v & kEnded)
                break;
            // Sleeps only if the value is still v, so a count published since the load above is
            // not missed. The loop then reads the value anew.
            m_published.wait(v, std::memory_order_acquire);
            continue;
        }
        for (; i < available; ++i, ++j) {
            // Moves on only when a further command is known to exist, so next is already set.
            // Stepping at the end of a block instead could read the link before it is written.
            if (j == kChunk) {
                chunk = chunk->next;
                j = 0;
            }
            const Command& c = chunk->items[j];
            if (stream && c.op == Op::Text) {
                // The first call says that this band has drawn everything before the text, the
                // second waits until the text is done. Outside a stream, text takes the branch
                // below instead, or is drawn directly when there is one band.
                m_mainSync->Wait(n + 1); // the thread that makes the drawing draws it
                m_mainSync->Wait(n + 1);
                if (m_failed.load(std::memory_order_acquire))
                    return;
                continue;
            }
            if (NeedsWhole(c, n)) {
                // Meeting before the drawing lets every band finish the earlier commands, and
                // meeting after it keeps later ones from being painted under this one. Band 0 does
                // the work, which in RunBands is the calling thread.
                m_sync->Wait(n);
                if (m_failed.load(std::memory_order_acquire))
                    return;
                if (k == 0) {
                    if (!whole)
                        whole = std::make_unique<Whole>(m_bits, m_width, m_height, m_stride, m_format);
                    whole->Draw(c);
                }
                m_sync->Wait(n);
                continue;
            }
            // Tested before the state is applied, so a band does not set up pens and brushes for
            // primitives it skips.
            if (c.bounded && (c.reach.right < band.left || c.reach.left > band.right ||
                              c.reach.bottom < band.top || c.reach.top > band.bottom))
                continue; // draws nothing there
            if (c.state != applied) {
                Apply(dc, *c.state);
                applied = c.state;
            }
            Draw(dc, c);
        }
    }
}

// An exception leaving a thread's function would terminate the program. The first one is kept, and
// the failure flag is set before the meetings are aborted, so that a band released from one sees
// the flag and stops.
void DeferredDevice::GuardedBand(int k, int n) const noexcept {
    try {
        RunBand(k, n);
    } catch (...) {
        {
            const std::lock_guard lock(m_errorMutex);
            if (!m_error)
                m_error = std::current_exception();
        }
        m_failed.store(true, std::memory_order_release);
        m_sync->Abort();
        m_mainSync->Abort();
    }
}

void DeferredDevice::StartBands() const {
    m_error = nullptr;
    m_failed.store(false, std::memory_order_relaxed);
    m_sync->Reset();
    m_mainSync->Reset();
}

void DeferredDevice::RethrowBandError() const {
    // Runs after all bands are joined, so the lock is not needed. The exchange leaves no exception
    // behind, which means a failure is reported once.
    if (std::exception_ptr e = std::exchange(m_error, nullptr)) {
        m_failed.store(false, std::memory_order_relaxed);
        std::rethrow_exception(e);
    }
}

int DeferredDevice::RunBands(int n) const {
    StartBands();
    // The bands wait until all of them run: one that cannot be started would leave the others
    // waiting for it at their meetings.
    m_published.store(0, std::memory_order_release);
    std::vector<std::thread> workers;
    bool started = true;
    try {
        workers.reserve(static_cast<std::size_t>(n - 1));
        // Starts at 1 because the calling thread draws band 0 itself below.
        for (int k = 1; k < n; ++k)
            workers.emplace_back([this, k, n] { GuardedBand(k, n); });
    } catch (const std::exception&) {
        started = false; // the bands that run see an empty drawing and end
        n = 1;
    }
    if (!started) {
        m_published.store(kEnded, std::memory_order_release);
        m_published.notify_all();
        for (std::thread& t : workers)
            t.join();
        workers.clear();
    }
    // Releases the waiting bands with the whole drawing at once. If a thread could not be started,
    // none is left by now, and the single band 0 draws everything.
    m_published.store(m_count | kEnded, std::memory_order_release);
    m_published.notify_all();
    GuardedBand(0, n);
    for (std::thread& t : workers)
        t.join();
    RethrowBandError();
    return n;
}

// Does nothing while a stream is running, as its bands own the picture and the counters. When the
// number is left open, 3000 commands with 64 clip-bound ones use the machine's bands; one command
// fewer or one more clip-bound primitive means a single thread.
int DeferredDevice::Render(QImage& target, int threads) const {
    if (target.isNull() || m_count == 0 || !m_workers.empty())
        return 0;
    if (threads <= 0)
        threads = m_count < kBandedFrom || m_clipBound > kMostWhole ? 1 : MachineBands();
    // A scaled picture has device pixels that are not its own.
    if (target.devicePixelRatio() != 1.0)
        threads = 1;
    // A picture 40 rows high gets at most 40 / 16 = 2 bands; one below 16 rows still gets one.
    threads = std::clamp(threads, 1, std::max(1, target.height() / kMinBandRows));
    SetPicture(target);
    return RunBands(threads);
}

void DeferredDevice::Stream(QImage& target, int threads) {
    // The bands must follow the drawing from its first command, so a call after anything is drawn,
    // or during another stream, is ignored. The count is not reset by Finish, so a device that has
    // been drawn on cannot stream again.
    if (m_count > 0 || !m_workers.empty() || m_streamTarget != nullptr)
        return;
    // Set before the checks below, so that Finish knows the picture even when no band is started
    // and draws it on one thread.
    m_streamTarget = &target;
    threads = std::min(threads, target.height() / kMinBandRows);
    if (target.isNull() || target.devicePixelRatio() != 1.0 || threads < 2)
        return; // drawn at the end instead
    // Everything the bands read without a lock is set before the first thread starts, m_streaming
    // included, which RunBand reads only once.
    SetPicture(target);
    m_published.store(0, std::memory_order_release);
    StartBands();
    m_streamBands = threads;
    m_streaming = true;
    try {
        m_workers.reserve(static_cast<std::size_t>(threads));
        for (int k = 0; k < threads; ++k)
            m_workers.emplace_back([this, k, threads] { GuardedBand(k, threads); });
    } catch (const std::exception&) {
        // Not all bands run: those that do end at once, and Finish draws the picture instead.
        m_published.store(kEnded, std::memory_order_release);
        m_published.notify_all();
        for (std::thread& t : m_workers)
            t.join();
        m_workers.clear();
        m_streaming = false;
        m_streamBands = 0;
        m_published.store(0, std::memory_order_release);
    }
}

int DeferredDevice::Finish() {
    QImage* target = std::exchange(m_streamTarget, nullptr);
    if (m_workers.empty())
        return target ? Render(*target, 1) : 0;
    // Also hands over the commands left since the last multiple of kPublishEvery, up to 31 of
    // them, and wakes bands that slept through smaller pieces.
    m_published.store(m_count | kEnded, std::memory_order_release);
    m_published.notify_all();
    for (std::thread& t : m_workers)
        t.join();
    m_workers.clear();
    m_streaming = false;
    // Its painter must end before the picture goes back to the caller. This comes before the
    // rethrow, so it is also done when a band has failed.
    m_mainWhole.reset();
    const int bands = std::exchange(m_streamBands, 0);
    RethrowBandError();
    return bands;
}

} // namespace platform
