#pragma once

// A device that keeps what is drawn on it and draws it later into a picture. The picture is
// drawn through a QPainterDevice, so it looks as if the drawing had gone there directly. A large
// drawing is split into horizontal bands of the picture, each drawn by its own thread with every
// primitive that can reach the band, in the order drawn; the bands clip to their rows, which
// keeps the path of every primitive as it is on the whole picture. Text, and wide lines with
// flat ends across the border of two bands, are drawn on the whole picture by one thread while
// the other bands wait: the painter cuts those at a clip before rasterising them, which would
// move their edge pixels. The bands may start while the drawing is still being made (Stream).
// Text is drawn by the thread that makes the drawing: glyphs rasterised on another thread may
// come out otherwise.

#include "platform/gdi/device.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QImage;

namespace platform {

class DeferredDevice : public Device {
public:
    DeferredDevice();
    ~DeferredDevice() override; // waits for the bands of a stream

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
    std::size_t CommandCount() const { return m_count; }
    // Draws everything kept, in order, into the device (its state is changed as the drawing
    // changed it).
    void Replay(Device& target) const;
    // Draws everything kept into the picture, on up to `threads` threads: 0 chooses by the
    // machine and the size of the drawing, 1 draws on the calling thread alone. Returns the
    // number of bands drawn (0 for an empty drawing).
    // An exception thrown while a band draws is thrown here once every band has stopped.
    int Render(QImage& target, int threads = 0) const;
    // Starts drawing into the picture in `threads` bands (at least 2) before anything is drawn
    // here; the bands follow the drawing as it is made, until Finish. The picture must stay
    // untouched by others until then.
    void Stream(QImage& target, int threads);
    // Ends a stream: waits until the bands have drawn everything. Returns the number of bands.
    // An exception thrown while a band drew is thrown here.
    int Finish();
    // Primitives that the painter cuts at a clip before rasterising them (text, wide lines with
    // flat ends): the bands wait while one draws those of them that cross a band's border.
    std::size_t ClipBoundCount() const { return m_clipBound; }

    // Drawings with fewer primitives are drawn on the calling thread alone when the number of
    // threads is left to Render; so are drawings with more clip-bound primitives.
    static constexpr std::size_t kBandedFrom = 3000;
    static constexpr std::size_t kMostWhole = 64;
    // A good number of bands for a large drawing: the processors this process may run on.
    static int MachineBands();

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
        // Drawn the same whatever clips it: false where the painter cuts the primitive at the
        // clip before rasterising it (wide lines with flat ends, text).
        bool clipFree;
        bool bounded; // false: may draw anywhere (text)
        std::uint32_t count;
        std::uint32_t count2;
        const State* state;
        const void* data; // points, the columns and rows of a dot grid, a text or an image
        Rect rect;        // box or rectangle, logical; Line: from left/top to right/bottom
        Point a, b;       // arc ends; DotGrid: a = dot size
        Rect reach;       // device pixels the primitive may touch, inclusive
    };
    static constexpr std::size_t kChunk = 2048;
    // Commands in a chain of fixed blocks: a band follows it while it grows.
    struct Chunk {
        Command items[kChunk];
        Chunk* next = nullptr;
    };

    State Current() const;
    // Starts a command under the current state; Publish makes it visible to the bands.
    Command& Add(Op op, bool withPen = true);
    void Publish();
    void AddArc(Op op, const Rect& box, Point start, Point end);
    template <class T> T* Store(std::span<const T> values);
    // The device pixels that logical points between lo and hi can reach with the current pen.
    Rect Reach(Point lo, Point hi, bool withPen) const;
    Rect ReachOf(std::span<const Point> points, bool withPen) const;
    static void Apply(Device& target, const State& s);
    static void Draw(Device& target, const Command& c);
    // Draws the commands as band k of n, all of them when n is 1.
    void RunBand(int k, int n) const;
    // RunBand keeping what it throws for the thread that waits for the bands.
    void GuardedBand(int k, int n) const noexcept;
    void StartBands() const;
    void RethrowBandError() const;
    int RunBands(int n) const;
    // Takes the picture's memory for the bands.
    void SetPicture(QImage& target) const;
    bool NeedsWhole(const Command& c, int n) const;

    std::deque<State> m_states;
    const State* m_state = nullptr;
    bool m_dirty = true; // the state changed since the last command
    Chunk* m_last = nullptr;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::size_t m_count = 0;
    std::size_t m_clipBound = 0;
    std::vector<std::unique_ptr<char[]>> m_blocks; // of points and numbers
    char* m_free = nullptr;
    std::size_t m_freeBytes = 0;
    std::deque<std::string> m_texts;
    std::deque<Image> m_images;

    // The stream: how many commands the bands may draw, with the top bit set once it ended.
    static constexpr std::uint64_t kEnded = std::uint64_t{1} << 63;
    mutable std::atomic<std::uint64_t> m_published{0};
    std::vector<std::thread> m_workers;
    int m_streamBands = 0;
    bool m_streaming = false; // set before the bands of a stream start, cleared after they end
    struct Sync;
    std::unique_ptr<Sync> m_sync;     // the bands among themselves
    std::unique_ptr<Sync> m_mainSync; // the bands of a stream with the thread that makes the drawing
    // The first exception of a band; once set, the bands stop and their meetings no longer wait.
    mutable std::mutex m_errorMutex;
    mutable std::exception_ptr m_error;
    mutable std::atomic<bool> m_failed{false};
    struct Whole;
    std::unique_ptr<Whole> m_mainWhole; // where that thread draws text during a stream
    QImage* m_streamTarget = nullptr;
    // The picture the bands draw into.
    mutable unsigned char* m_bits = nullptr;
    mutable int m_width = 0, m_height = 0, m_format = 0;
    mutable std::ptrdiff_t m_stride = 0;
};

} // namespace platform
