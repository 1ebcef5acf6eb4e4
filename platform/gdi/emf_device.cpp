/*
 * Records drawing calls as enhanced-metafile records in one growing string, which Bytes wraps in a
 * header and an end record. Mapping, colour and mode calls append their record at once and then
 * update the base device, whose getters the rest of the code reads. Pens, brushes and fonts are
 * only marked as unsent when they change; PrepareLines, PrepareFill and PrepareText create them
 * when a primitive needs them, so these must run before the primitive's own record. Each primitive
 * that draws also widens the picture's bounds, kept in device pixels for the header.
 */
#include "platform/gdi/emf_device.h"

#include "platform/base/cp1252.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {

namespace {

// Record types.
enum : std::uint32_t {
    kHeader = 1,
    kPolygon = 3,
    kPolyline = 4,
    kEof = 14,
    kSetWindowExt = 9,
    kSetWindowOrg = 10,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveTo = 27,
    kIntersectClipRect = 30,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kLineTo = 54,
    kSetArcDirection = 57,
    kSelectClipRegion = 67,
    kStretchDibits = 81,
    kCreateFont = 82,
    kTextOutW = 84,
    kExtCreatePen = 95,
};

constexpr std::int32_t kAnisotropic = 8;
constexpr std::int32_t kCounterClockwise = 1;
constexpr std::int32_t kRegionCopy = 5;
// Object slots 1-6: pens 1 and 2, brushes 3 and 4, fonts 5 and 6; slot 0 is the metafile.
constexpr std::uint16_t kHandles = 7;

// Lowest byte first whatever the host's byte order, as the format demands: 0x464D4520 goes out as
// 20 45 4D 46.
void Put32(std::string& out, std::uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.append(b, 4);
}

void Put16(std::string& out, std::uint16_t v) {
    const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    out.append(b, 2);
}

void PutRect(std::string& out, const Rect& r) {
    for (int v : {r.left, r.top, r.right, r.bottom})
        Put32(out, static_cast<std::uint32_t>(v));
}

// Counts from the start of the string, so a field after the padding is aligned only if the string
// itself begins on a four-byte boundary of the record. Five bytes become eight; an empty string
// stays empty.
void Pad4(std::string& out) {
    while (out.size() % 4 != 0)
        out.push_back('\0');
}

// cp1252 bytes as UTF-16 code units (cp1252 holds only characters of the basic plane).
std::u16string Utf16(std::string_view cp1252) {
    // Decodes UTF-8 sequences of one to three bytes, enough for the basic plane. The euro sign,
    // byte 0x80, arrives as E2 82 AC: 0xE2 gives 2 with two bytes to follow, then 0x82, then
    // 0x20AC.
    const std::string utf8 = Cp1252ToUtf8(cp1252);
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = c;
        int extra = 0;
        if (c >= 0xE0)
            cp = c & 0x0F, extra = 2;
        else if (c >= 0xC0)
            cp = c & 0x1F, extra = 1;
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(static_cast<char16_t>(cp));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void PutUtf16(std::string& out, std::u16string_view text) {
    for (char16_t c : text)
        Put16(out, static_cast<std::uint16_t>(c));
}

// These are GDI's own pen style numbers and go into the record unchanged; a value outside the
// enumeration falls through to solid.
std::uint32_t PenStyleCode(PenStyle s) {
    switch (s) {
    case PenStyle::Solid:
        return 0;
    case PenStyle::Dash:
        return 1;
    case PenStyle::Dot:
        return 2;
    case PenStyle::DashDot:
        return 3;
    case PenStyle::DashDotDot:
        return 4;
    case PenStyle::Null:
        return 5;
    case PenStyle::InsideFrame:
        return 6;
    case PenStyle::UserStyle:
        return 7;
    }
    return 0;
}

std::uint32_t CapCode(PenCap cap) {
    switch (cap) {
    case PenCap::Round:
        return 0x000;
    case PenCap::Square:
        return 0x100;
    case PenCap::Flat:
        return 0x200;
    }
    return 0;
}

} // namespace

// Builds one record: the type, a size placeholder, then the fields; Done fills in the size.
class EmfDevice::RecordWriter {
public:
    explicit RecordWriter(std::uint32_t type) {
        Put32(m_bytes, type);
        Put32(m_bytes, 0);
    }
    RecordWriter& I(std::int32_t v) {
        Put32(m_bytes, static_cast<std::uint32_t>(v));
        return *this;
    }
    RecordWriter& U(std::uint32_t v) {
        Put32(m_bytes, v);
        return *this;
    }
    RecordWriter& R(const Rect& r) {
        PutRect(m_bytes, r);
        return *this;
    }
    // For 16-bit fields and byte payloads. Whoever appends here must get back to a multiple of
    // four bytes before adding 32-bit fields, because Done pads only at the end.
    std::string& Raw() { return m_bytes; }
    // The size covers the type, the size field itself and the padding; readers step from record to
    // record by it. The bytes are moved out, so a writer can be finished only once.
    std::string Done() {
        Pad4(m_bytes);
        const auto size = static_cast<std::uint32_t>(m_bytes.size());
        std::string sized;
        Put32(sized, size);
        m_bytes.replace(4, 4, sized);
        return std::move(m_bytes);
    }

private:
    std::string m_bytes;
};

// Writes the base device's starting state, so that a reader begins with the values the getters
// report. The mapping mode goes first because GDI lets the extents be set only in modes such as
// this one. Raster operation, colours and polygon fill mode get no record until they are set.
EmfDevice::EmfDevice(std::string_view description, Size referencePixels)
    : m_description(description), m_reference(referencePixels) {
    Simple(kSetMapMode, {kAnisotropic});
    Simple(kSetArcDirection, {kCounterClockwise});
    Simple(kSetWindowOrg, {GetWindowOrg().x, GetWindowOrg().y});
    Simple(kSetWindowExt, {GetWindowExt().cx, GetWindowExt().cy});
    Simple(kSetViewportOrg, {GetViewportOrg().x, GetViewportOrg().y});
    Simple(kSetViewportExt, {GetViewportExt().cx, GetViewportExt().cy});
    Simple(kSetBkMode, {GetBkMode()});
    Simple(kSetTextAlign, {static_cast<std::int32_t>(GetTextAlign())});
}

// Expects exactly one finished record: the header's record count comes from this counter, plus two
// for the header and the end record, which do not pass through here.
void EmfDevice::Put(const std::string& record) {
    m_records += record;
    ++m_recordCount;
}

void EmfDevice::Simple(std::uint32_t type, std::initializer_list<std::int32_t> values) {
    RecordWriter w(type);
    for (std::int32_t v : values)
        w.I(v);
    Put(w.Done());
}

// Builds the whole metafile anew on each call and leaves the recording untouched, so drawing may
// go on afterwards. The sizes are worked out first because the header at the front already holds
// the total.
std::string EmfDevice::Bytes() const {
    // Description: the application part, a null, the empty picture part, a null.
    std::u16string description = Utf16(m_description);
    description.push_back(u'\0');
    description.push_back(u'\0');
    std::string text;
    PutUtf16(text, description);
    Pad4(text);
    constexpr std::uint32_t kHeaderSize = 108;
    // For the description "ABC" the text has five units with its two nulls, ten bytes padded to
    // twelve, so the header takes 108 + 12 = 120 bytes. The character count written below stays 5,
    // without the padding.
    const auto headerSize = static_cast<std::uint32_t>(kHeaderSize + text.size());
    constexpr std::uint32_t kEofSize = 20;
    const auto total = static_cast<std::uint32_t>(headerSize + m_records.size() + kEofSize);
    // The reference device: 96 pixels to the inch.
    const int mmX = m_reference.cx * 254 / 960, mmY = m_reference.cy * 254 / 960;
    // A right side below the left marks bounds that hold nothing; the header then gets zeros
    // instead of an inverted box.
    const Rect bounds = m_bounds.right < m_bounds.left ? Rect{0, 0, 0, 0} : m_bounds;
    // The frame is in hundredths of a millimetre.
    auto frame = [](int pixels) { return static_cast<int>(static_cast<long long>(pixels) * 2540 / 96); };
    std::string out;
    out.reserve(total);
    Put32(out, kHeader);
    Put32(out, headerSize);
    PutRect(out, bounds);
    // 96 pixels give 2540, one inch. The product is formed in 64 bits so that a large coordinate
    // does not overflow before the division.
    PutRect(out, {frame(bounds.left), frame(bounds.top), frame(bounds.right), frame(bounds.bottom)});
    Put32(out, 0x464D4520); // " EMF"
    Put32(out, 0x00010000);
    Put32(out, total);
    Put32(out, m_recordCount + 2);
    Put16(out, kHandles);
    Put16(out, 0);
    Put32(out, static_cast<std::uint32_t>(description.size()));
    Put32(out, kHeaderSize);
    Put32(out, 0); // no palette
    Put32(out, static_cast<std::uint32_t>(m_reference.cx));
    Put32(out, static_cast<std::uint32_t>(m_reference.cy));
    Put32(out, static_cast<std::uint32_t>(mmX));
    Put32(out, static_cast<std::uint32_t>(mmY));
    Put32(out, 0); // no pixel format
    Put32(out, 0);
    Put32(out, 0); // no OpenGL records
    Put32(out, static_cast<std::uint32_t>(mmX * 1000));
    Put32(out, static_cast<std::uint32_t>(mmY * 1000));
    out += text;
    out += m_records;
    Put32(out, kEof);
    Put32(out, kEofSize);
    Put32(out, 0);  // no palette entries
    Put32(out, 16); // offset of the (empty) palette
    // The end record repeats its size as its last field, which lets a reader find its start from
    // the end of the data.
    Put32(out, kEofSize);
    return out;
}

// ---- state ----------------------------------------------------------------------------------------

Pen EmfDevice::SelectPen(const Pen& pen) {
    // Must be compared before the base device takes the new pen; afterwards the two would be equal
    // and the change lost. Choosing another pen and then the first again without drawing leaves
    // the flag false, so the first is written once more. Brushes and fonts work alike.
    if (!(pen == GetPen()))
        m_penSent = false;
    return Device::SelectPen(pen);
}

Brush EmfDevice::SelectBrush(const Brush& brush) {
    if (!(brush == GetBrush()))
        m_brushSent = false;
    return Device::SelectBrush(brush);
}

Font EmfDevice::SelectFont(const Font& font) {
    if (!(font == GetFont()))
        m_fontSent = false;
    return Device::SelectFont(font);
}

int EmfDevice::SetROP2(int rop) {
    Simple(kSetRop2, {rop});
    return Device::SetROP2(rop);
}

ColorRef EmfDevice::SetTextColor(ColorRef color) {
    Simple(kSetTextColor, {static_cast<std::int32_t>(color & 0xFFFFFF)});
    return Device::SetTextColor(color);
}

int EmfDevice::SetBkMode(int mode) {
    Simple(kSetBkMode, {mode});
    return Device::SetBkMode(mode);
}

ColorRef EmfDevice::SetBkColor(ColorRef color) {
    Simple(kSetBkColor, {static_cast<std::int32_t>(color & 0xFFFFFF)});
    return Device::SetBkColor(color);
}

unsigned EmfDevice::SetTextAlign(unsigned align) {
    Simple(kSetTextAlign, {static_cast<std::int32_t>(align)});
    return Device::SetTextAlign(align);
}

int EmfDevice::SetPolyFillMode(int mode) {
    Simple(kSetPolyFillMode, {mode});
    return Device::SetPolyFillMode(mode);
}

void EmfDevice::SetWindowOrg(Point org) {
    Simple(kSetWindowOrg, {org.x, org.y});
    Device::SetWindowOrg(org);
}

void EmfDevice::SetWindowExt(Size ext) {
    Simple(kSetWindowExt, {ext.cx, ext.cy});
    Device::SetWindowExt(ext);
}

void EmfDevice::SetViewportOrg(Point org) {
    Simple(kSetViewportOrg, {org.x, org.y});
    Device::SetViewportOrg(org);
}

void EmfDevice::SetViewportExt(Size ext) {
    Simple(kSetViewportExt, {ext.cx, ext.cy});
    Device::SetViewportExt(ext);
}

void EmfDevice::SetClipRect(const Rect& r) {
    // Back to the whole picture, then narrowed to the rectangle.
    Simple(kSelectClipRegion, {0, kRegionCopy});
    const Rect n = r.Normalized();
    Simple(kIntersectClipRect, {n.left, n.top, n.right, n.bottom});
    Device::SetClipRect(r);
}

void EmfDevice::ClearClip() {
    Simple(kSelectClipRegion, {0, kRegionCopy});
    Device::ClearClip();
}

// ---- objects --------------------------------------------------------------------------------------

void EmfDevice::Replace(int made, int old, bool& oldExists) {
    // The new object is selected before the old one is deleted, since GDI objects must not be
    // deleted while selected. While oldExists is false there is nothing to delete.
    Simple(kSelectObject, {made});
    if (oldExists)
        Simple(kDeleteObject, {old});
    oldExists = true;
}

// The two pen slots take turns: one pen is made in slot 1, the next in slot 2, after which slot 1
// is deleted and free for the third. Brushes and fonts do the same with their own pairs, so the
// handle count in the header stays fixed.
void EmfDevice::PrepareLines() {
    if (m_penSent)
        return;
    const Pen& pen = GetPen();
    const int slot = 1 + m_penSlot;
    // The plain pen record has no fields for end caps, hatches or custom dashes, so such pens need
    // the extended one.
    if (pen.geometric || pen.hatched || pen.style == PenStyle::UserStyle) {
        RecordWriter w(kExtCreatePen);
        // 0x10000 marks a geometric pen; with no join bits set, its joins are round. GDI requires
        // width 1 of an extended pen that is not geometric, hence the fixed 1 below.
        const std::uint32_t type = pen.geometric ? 0x10000u | CapCode(pen.cap) : 0u;
        w.I(slot).U(0).U(0).U(0).U(0); // no brush bitmap
        w.U(type | PenStyleCode(pen.style)).I(pen.geometric ? pen.width : 1);
        w.U(pen.hatched ? 2u : 0u).U(pen.color & 0xFFFFFF).U(static_cast<std::uint32_t>(pen.hatch));
        const bool dashes = pen.style == PenStyle::UserStyle;
        w.U(dashes ? static_cast<std::uint32_t>(pen.dashes.size()) : 0u);
        if (dashes)
            for (int d : pen.dashes)
                w.I(d);
        Put(w.Done());
    } else {
        RecordWriter w(kCreatePen);
        w.I(slot).U(PenStyleCode(pen.style)).I(pen.width).I(0).U(pen.color & 0xFFFFFF);
        Put(w.Done());
    }
    Replace(slot, 1 + (1 - m_penSlot), m_penMade);
    m_penSlot = 1 - m_penSlot;
    m_penSent = true;
}

void EmfDevice::PrepareFill() {
    // Filled shapes are outlined too, so the pen must be current even when the brush has already
    // been written.
    PrepareLines();
    if (m_brushSent)
        return;
    const Brush& brush = GetBrush();
    const int slot = 3 + m_brushSlot;
    // Pattern brushes name pictures of the screen's resources: the metafile fills with their colour.
    std::uint32_t style = 0;
    if (brush.style == BrushStyle::Null)
        style = 1;
    else if (brush.style == BrushStyle::Hatched)
        style = 2;
    RecordWriter w(kCreateBrush);
    w.I(slot).U(style).U(brush.color & 0xFFFFFF).U(static_cast<std::uint32_t>(brush.hatch));
    Put(w.Done());
    Replace(slot, 3 + (1 - m_brushSlot), m_brushMade);
    m_brushSlot = 1 - m_brushSlot;
    m_brushSent = true;
}

void EmfDevice::PrepareText() {
    if (m_fontSent)
        return;
    const Font& font = GetFont();
    const int slot = 5 + m_fontSlot;
    RecordWriter w(kCreateFont);
    // Width 0 leaves the proportions to the font mapper. The escapement is written twice because
    // the second field is the orientation of the single characters.
    w.I(slot).I(font.height).I(0).I(font.escapement).I(font.escapement).I(font.weight);
    std::string& raw = w.Raw();
    const char flags[8] = {char(font.italic ? 1 : 0), 0, 0, 1 /* default charset */, 0, 0, 0, 0};
    raw.append(flags, 8);
    // The face field is 32 units long with a closing null, so longer names are cut to 31. Together
    // with five 32-bit fields and eight flag bytes this makes 20 + 8 + 64 = 92 bytes, a LOGFONTW.
    std::u16string face = Utf16(font.face).substr(0, 31);
    face.resize(32, u'\0');
    PutUtf16(raw, face);
    Put(w.Done());
    Replace(slot, 5 + (1 - m_fontSlot), m_fontMade);
    m_fontSlot = 1 - m_fontSlot;
    m_fontSent = true;
}

// ---- bounds ---------------------------------------------------------------------------------------

Rect EmfDevice::DeviceBounds(std::span<const Point> logical) const {
    // The sides start reversed so that the first point sets all four. Minimum and maximum are
    // taken after the mapping because a negative extent turns an axis over, making the logical top
    // the device bottom.
    Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Point& p : logical) {
        const Point d = LPtoDP(p);
        r.left = std::min(r.left, d.x);
        r.top = std::min(r.top, d.y);
        r.right = std::max(r.right, d.x);
        r.bottom = std::max(r.bottom, d.y);
    }
    // Right below left is the mark for empty that Extend and Bytes test.
    if (logical.empty())
        r = {0, 0, -1, -1};
    return r;
}

void EmfDevice::Extend(std::span<const Point> logical, bool withPen) {
    Rect r = DeviceBounds(logical);
    if (r.right < r.left)
        return;
    if (withPen) {
        // Half the pen's width is added on each side. A geometric width is logical and gets
        // scaled: 10 at scale 0.5 gives 2.5 + 1, cut to 3 pixels. For other pens, widths 0 and 1
        // add nothing and width 3 adds 1.
        const Pen& pen = GetPen();
        const int reach = pen.style == PenStyle::Null
                              ? 0
                              : (pen.geometric ? static_cast<int>(pen.width * LogicalToDeviceScale() / 2 + 1)
                                               : std::max(1, pen.width) / 2);
        r = {r.left - reach, r.top - reach, r.right + reach, r.bottom + reach};
    }
    // The first shape replaces the empty box; merging with it would pull the empty box's own
    // corners into the picture.
    if (m_bounds.right < m_bounds.left) {
        m_bounds = r;
        return;
    }
    m_bounds = {std::min(m_bounds.left, r.left), std::min(m_bounds.top, r.top),
                std::max(m_bounds.right, r.right), std::max(m_bounds.bottom, r.bottom)};
}

// ---- primitives -----------------------------------------------------------------------------------

void EmfDevice::MoveTo(int x, int y) {
    Simple(kMoveTo, {x, y});
    Device::MoveTo(x, y);
}

void EmfDevice::LineTo(int x, int y) {
    PrepareLines();
    // The start must be read before m_current moves on below. The record itself holds only the end
    // point, as a reader tracks the position in the same way.
    const Point line[] = {m_current, {x, y}};
    Extend(line, true);
    Simple(kLineTo, {x, y});
    m_current = {x, y};
}

void EmfDevice::PolyRecord(std::uint32_t type, std::span<const Point> points) {
    // A reader takes the count from the record; the drawing never hands more than fit.
    RecordWriter w(type);
    // The record's box covers the bare points; the pen's width counts only in the picture's
    // bounds.
    w.R(DeviceBounds(points)).U(static_cast<std::uint32_t>(points.size()));
    for (const Point& p : points)
        w.I(p.x).I(p.y);
    Put(w.Done());
    Extend(points, true);
}

void EmfDevice::Polyline(std::span<const Point> points) {
    if (points.size() < 2)
        return;
    PrepareLines();
    PolyRecord(kPolyline, points);
}

void EmfDevice::Polygon(std::span<const Point> points) {
    if (points.size() < 2)
        return;
    PrepareFill();
    PolyRecord(kPolygon, points);
}

void EmfDevice::BoxRecord(std::uint32_t type, const Rect& box) {
    PrepareFill();
    RecordWriter w(type);
    w.R(box);
    Put(w.Done());
    // Two opposite corners are enough, since the window and viewport mapping only scales and
    // shifts.
    const Point corners[] = {{box.left, box.top}, {box.right, box.bottom}};
    Extend(corners, true);
}

void EmfDevice::Rectangle(const Rect& r) {
    BoxRecord(kRectangle, r);
}

void EmfDevice::Ellipse(const Rect& r) {
    BoxRecord(kEllipse, r);
}

void EmfDevice::ArcRecord(std::uint32_t type, const Rect& box, Point start, Point end) {
    // An arc is an open line and needs no brush, while pies and chords are filled.
    if (type == kArc)
        PrepareLines();
    else
        PrepareFill();
    RecordWriter w(type);
    w.R(box).I(start.x).I(start.y).I(end.x).I(end.y);
    Put(w.Done());
    // The whole box counts even if only a small piece of the ellipse is drawn. Start and end
    // merely give directions from its centre and need not lie on the curve, so they are left out.
    const Point corners[] = {{box.left, box.top}, {box.right, box.bottom}};
    Extend(corners, true);
}

void EmfDevice::Arc(const Rect& box, Point start, Point end) {
    ArcRecord(kArc, box, start, end);
}

void EmfDevice::Pie(const Rect& box, Point start, Point end) {
    ArcRecord(kPie, box, start, end);
}

void EmfDevice::Chord(const Rect& box, Point start, Point end) {
    ArcRecord(kChord, box, start, end);
}

void EmfDevice::TextOut(int x, int y, std::string_view text) {
    if (text.empty())
        return;
    PrepareText();
    const std::u16string chars = Utf16(text);
    std::string string;
    PutUtf16(string, chars);
    Pad4(string);
    constexpr std::uint32_t kFixed = 76; // the record up to its string
    const Size extent = GetTextExtent(text);
    const Point reference{x, y};
    // Reaches one extent to both sides of the reference point, so the alignment need not be looked
    // at: text 30 by 10 at (100, 50) gives 70 to 130 across and 40 to 60 down.
    const Point corners[] = {reference, {x + extent.cx, y + extent.cy}, {x - extent.cx, y - extent.cy}};
    RecordWriter w(kTextOutW);
    w.R(DeviceBounds(corners)).U(1); // compatible graphics mode
    const float scale = 0.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &scale, 4);
    w.U(bits).U(bits);
    w.I(x).I(y).U(static_cast<std::uint32_t>(chars.size())).U(kFixed).U(0).R({0, 0, 0, 0});
    // The advances follow the padded string: three characters take six bytes, padded to eight, so
    // the offset is 76 + 8 = 84.
    w.U(kFixed + static_cast<std::uint32_t>(string.size()));
    w.Raw() += string;
    // Advances: the selected font's extent of each character.
    for (std::size_t i = 0; i < chars.size(); ++i)
        w.I(GetTextExtent(text.substr(std::min(i, text.size() - 1), 1)).cx);
    Put(w.Done());
    Extend(corners, false);
}

void EmfDevice::DrawImage(const Rect& dest, const Image& image) {
    if (image.IsNull())
        return;
    constexpr std::uint32_t kFixed = 80, kInfo = 40;
    // With four bytes to a pixel, rows need no padding to reach the four-byte boundary bitmaps
    // require; 3 by 2 pixels take 24 bytes.
    const auto bits = static_cast<std::uint32_t>(image.width) * static_cast<std::uint32_t>(image.height) * 4;
    const Point corners[] = {{dest.left, dest.top}, {dest.right, dest.bottom}};
    RecordWriter w(kStretchDibits);
    w.R(DeviceBounds(corners));
    w.I(dest.left).I(dest.top).I(0).I(0).I(image.width).I(image.height);
    // Offsets from the start of the record: the bitmap header lies at 80, right after the fixed
    // fields, and the pixels at 120.
    w.U(kFixed).U(kInfo).U(kFixed + kInfo).U(bits);
    w.U(0).U(0x00CC0020); // RGB colours, source copy
    w.I(dest.Width()).I(dest.Height());
    // The picture as a 32-bit bottom-up bitmap.
    w.U(kInfo).I(image.width).I(image.height);
    std::string& raw = w.Raw();
    Put16(raw, 1);
    Put16(raw, 32);
    w.U(0).U(bits).I(0).I(0).U(0).U(0);
    for (int row = image.height - 1; row >= 0; --row)
        for (int col = 0; col < image.width; ++col)
            Put32(raw, image.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) +
                                    static_cast<std::size_t>(col)] &
                           0xFFFFFF);
    Put(w.Done());
    Extend(corners, false);
}

} // namespace platform
