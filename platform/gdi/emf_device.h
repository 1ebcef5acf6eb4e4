#pragma once

// A device that records the drawing calls as an enhanced metafile: the header, one record per
// primitive and state change, and the end-of-file record, in the little-endian layout that
// metafile readers expect. Pens, brushes and fonts become objects that are created when a
// primitive first needs them and deleted once replaced. The mapping (window and viewport origin
// and extent) is written as anisotropic mapping records, so the metafile keeps the logical units
// of the drawing and a reader scales it.

#include "platform/gdi/device.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class EmfDevice : public Device {
public:
    // The application part of the metafile's description (cp1252); the picture part stays
    // empty. The reference device is a 96 dpi screen of `referencePixels`.
    explicit EmfDevice(std::string_view description, Size referencePixels = {1024, 768});

    // The whole metafile as it stands: header, the records so far, end of file.
    std::string Bytes() const;
    // Bounds of what was drawn, in device pixels, inclusive; empty (right < left) when nothing.
    Rect DrawnBounds() const { return m_bounds; }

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
    void SetWindowExt(Size ext) override;
    void SetViewportOrg(Point org) override;
    void SetViewportExt(Size ext) override;
    void SetClipRect(const Rect& r) override;
    void ClearClip() override;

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

private:
    // One record: its type, then the 32-bit fields; the size is filled in.
    class RecordWriter;
    void Put(const std::string& record);
    void Simple(std::uint32_t type, std::initializer_list<std::int32_t> values);
    // Creates and selects the objects whose state changed since the last primitive.
    void PrepareLines();
    void PrepareFill();
    void PrepareText();
    // Selects the object just made in slot `made` and deletes the one it replaced in `old`.
    void Replace(int made, int old, bool& oldExists);
    // Grows the drawn bounds by logical points (and the pen's reach).
    void Extend(std::span<const Point> logical, bool withPen);
    Rect DeviceBounds(std::span<const Point> logical) const;
    void BoxRecord(std::uint32_t type, const Rect& box);
    void ArcRecord(std::uint32_t type, const Rect& box, Point start, Point end);
    void PolyRecord(std::uint32_t type, std::span<const Point> points);

    std::string m_description;
    Size m_reference;
    std::string m_records;
    std::uint32_t m_recordCount = 0;
    Rect m_bounds{0, 0, -1, -1};
    // Object slots: two per kind, so the new object is selected before the old one is deleted.
    int m_penSlot = 0, m_brushSlot = 0, m_fontSlot = 0;
    bool m_penSent = false, m_brushSent = false, m_fontSent = false;
    bool m_penMade = false, m_brushMade = false, m_fontMade = false;
};

} // namespace platform
