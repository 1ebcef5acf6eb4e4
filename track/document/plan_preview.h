#pragma once
// The small one-bit preview picture of the plan that every plan file begins with, and the
// device that draws it.

#include "platform/base/byte_buffer.h"
#include "platform/gdi/device.h"
#include "track/document/track_doc.h"
#include "track/document/view_settings.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {
class ArchiveWriter;
}
class PreviewMemory;
struct PreviewMapping;

// A one-bit picture in the preview's own layout: rows top to bottom, eight pixels to a byte, the
// leftmost pixel in the most significant bit; a set bit is a pixel that is not white.
class MonoBitmapDevice : public platform::Device {
public:
    explicit MonoBitmapDevice(int side) : MonoBitmapDevice(side, side) {}
    MonoBitmapDevice(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Pixel(int x, int y) const;
    const std::vector<uint8_t>& Bits() const { return m_bits; }
    std::size_t CountBlack() const;
    // Fills the white region around (x, y) (device pixels, 4-connected) with black.
    void FloodFill(int x, int y);
    // Draws every outline with this pen whatever the drawing code selects.
    void ForcePen(const platform::Pen& pen) {
        m_forcedPen = pen;
        m_penForced = true;
    }

    // The pixels a drawing reaches: every plot inside the picture widens the box, also one that
    // changes nothing (measuring, or outside the write mask). Corners inclusive; empty when
    // left > right.
    struct PixelBox {
        int16_t left = 1;
        int16_t top = 1;
        int16_t right = 0;
        int16_t bottom = 0;
        bool Empty() const { return left > right; }
        void Add(const PixelBox& b);
    };
    void StartBox() { m_box = PixelBox{}; }
    const PixelBox& Box() const { return m_box; }
    // Measuring only: plots widen the box and change no pixel.
    void SetMeasureOnly(bool on) { m_measureOnly = on; }
    // Plots change only the pixels whose byte in mask (one per pixel, rows from the top) is not
    // 0; null lets every plot through.
    void SetWriteMask(const uint8_t* mask) { m_mask = mask; }
    // Starts from this picture (the layout of Bits()) instead of white.
    void SetBits(const std::vector<uint8_t>& bits);

    void LineTo(int x, int y) override;
    void Polyline(std::span<const platform::Point> points) override;
    void Polygon(std::span<const platform::Point> points) override;
    void Rectangle(const platform::Rect& r) override;
    void Ellipse(const platform::Rect& r) override;
    void Arc(const platform::Rect& box, platform::Point start, platform::Point end) override;
    void Pie(const platform::Rect& box, platform::Point start, platform::Point end) override;
    void Chord(const platform::Rect& box, platform::Point start, platform::Point end) override;
    // Texts and pictures stay out of the preview.
    void TextOut(int, int, std::string_view) override {}
    void DrawImage(const platform::Rect&, const platform::Image&) override {}

private:
    enum class ArcKind { Open, Pie, Chord };
    void Plot(int x, int y, bool black);
    void DeviceLine(platform::Point a, platform::Point b, bool black);
    void FillDevicePolygon(const std::vector<platform::Point>& points, bool black);
    void Shape(std::vector<platform::Point> devicePoints, bool closed, bool fill);
    bool PenBlack() const;
    const platform::Pen& OutlinePen() const { return m_penForced ? m_forcedPen : GetPen(); }
    int PenPixels() const;
    bool BrushBlack() const;
    void ArcShape(const platform::Rect& box, platform::Point start, platform::Point end, ArcKind kind);

    int m_width;
    int m_height;
    std::size_t m_stride;
    std::vector<uint8_t> m_bits;
    platform::Pen m_forcedPen;
    bool m_penForced = false;
    PixelBox m_box;
    bool m_measureOnly = false;
    const uint8_t* m_mask = nullptr;
};

// A 64-bit hash of n bytes.
uint64_t HashPreviewBytes(const uint8_t* p, size_t n);
// A stamp of what the library gives the drawing: every definition's key, kind, numbers and
// shape. A definition edited in place changes it as much as one added or removed.
uint64_t PreviewLibraryStamp();

// The preview block of a plan's last save and what it was drawn from: the bytes of the file after
// it (but the own-symbol offset in the last four, which moves with the preview), the drawing
// settings and the library's definitions. Saving a plan whose bytes, settings and library are still the same
// writes the same block again without drawing it. The current format draws through the memory,
// which draws again only what changed.
struct PreviewCache {
    PreviewCache();
    ~PreviewCache();

    bool Matches(const ViewSettings& settings, std::span<const uint8_t> body) const;
    void Remember(const ViewSettings& settings, std::span<const uint8_t> block,
                  std::span<const uint8_t> body);

    bool valid = false;
    uint64_t bodyHash = 0;
    size_t bodySize = 0;
    const void* library = nullptr;
    uint64_t libraryStamp = 0; // what the definitions give the drawing (plan_preview.cpp)
    ViewSettings settings;
    std::vector<uint8_t> block;
    std::unique_ptr<PreviewMemory> memory;
    platform::ByteBuffer buffer; // the file's bytes of the last save, for the next one to write into
};

// Writes the small preview block (0xC8, width, height, 5000 bytes of 200 x 200 pixels) of the
// plan as the plan painter draws it with the settings.
void WritePreviewBitmap(CTrackDoc& doc, const ViewSettings& settings, platform::ArchiveWriter& ar);
// The small form (large false) as above, or the large form that the 3D export carries: 0xC8, INT
// width and height of the drawn area, 20000 bytes of 400 x 400 pixels, drawn at detail 0.
void WritePreviewBitmap(CTrackDoc& doc, const ViewSettings& settings, platform::ArchiveWriter& ar,
                        bool large);
// Draws the preview picture of the plan, whose extents lie on it as mapping says, into dc (200 x 200).
void DrawPreviewPicture(CTrackDoc& doc, const ViewSettings& settings, const PreviewMapping& mapping,
                        MonoBitmapDevice& dc);

// A view stand-in for programs without a window (tools, tests): zoom 1, no scroll, the default
// drawing settings.
class CPreviewOnlyView : public CPlanViewLink {
public:
    float GetZoom() const override { return 1.0f; }
    platform::Point GetScrollPosition() const override { return {}; }
    const ViewSettings& DrawingSettings() const override { return m_settings; }

private:
    ViewSettings m_settings;
};
