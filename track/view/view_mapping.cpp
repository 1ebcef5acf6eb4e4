/*
 * Converts between window pixels, logical units and plan coordinates, and keeps the scroll offset
 * in step with zoom and window size. Plan coordinates times the zoom give logical units with y
 * upward; measured from the plan origin, scaled by m_pixelsPerUnit and less m_scrollDev, they
 * become pixels with y downward. A zoom change stores the new zoom, then SetScrollSizes derives
 * the range from it, and only then is the scroll set; any other order would clamp against the old
 * range.
 */
#include "track/view/view_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Slot 0 is the working zoom that the zoom methods overwrite; ApplyStoredZoom copies slots 1 to 4
// into it as presets.
ViewMapping::ViewMapping() : m_zoom{0.2f, 0.4f, 0.666667f, 1.0f, 2.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f} {}

int ViewMapping::RoundToInt(double v) {
    return static_cast<int>(std::lround(v));
}

// Multiplies in 64 bits and rounds halves away from zero: 5 * 1 / 2 gives 3, -5 * 1 / 2 gives -3.
// A zero divisor yields -1.
int ViewMapping::MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long q = c;
    long long r = (std::llabs(p) + std::llabs(q) / 2) / std::llabs(q);
    if ((p < 0) != (q < 0))
        r = -r;
    return static_cast<int>(r);
}

// A zero or negative scale is ignored, since the conversions divide by it. The scroll offset stays
// in pixels and is only clamped, not rescaled.
void ViewMapping::SetPixelsPerUnit(double ppu) {
    if (ppu > 0.0)
        m_pixelsPerUnit = ppu;
    if (m_hasScrollSizes)
        SetScrollSizes();
}

void ViewMapping::SetAreaLimit(int areaLimit) {
    m_areaLimit = areaLimit > 0 ? areaLimit : 15000;
}

// Top left corner of the plan area, with plan (0, 0) in the middle: an area of 15000 at zoom 1
// gives (-7500, 7500).
LogicalPoint ViewMapping::GetPlanOrigin() const {
    const int h = static_cast<int>(GetZoom() * static_cast<float>(m_areaLimit) / 2.0f);
    return {-h, h};
}

int ViewMapping::GetTotalSize() const {
    return static_cast<int>(GetZoom() * static_cast<float>(m_areaLimit));
}

bool ViewMapping::IsInPlanArea(int lx, int ly) const {
    const int half = static_cast<int>(static_cast<float>(m_areaLimit) * 0.5f * GetZoom());
    return lx >= -half && lx <= half && ly >= -half && ly <= half;
}

int ViewMapping::ToDeviceX(int logical) const {
    return RoundToInt(logical * m_pixelsPerUnit);
}
int ViewMapping::ToDeviceY(int logical) const {
    return RoundToInt(-logical * m_pixelsPerUnit);
}

void ViewMapping::SetClientSize(int widthPx, int heightPx) {
    m_clientW = std::max(0, widthPx);
    m_clientH = std::max(0, heightPx);
    ClampScroll();
}

// The height is negative because logical y grows upward, so adding half of this size to a scroll
// position leads to the window's middle.
LogicalPoint ViewMapping::ClientSizeLogical() const {
    return {RoundToInt(m_clientW / m_pixelsPerUnit), -RoundToInt(m_clientH / m_pixelsPerUnit)};
}

void ViewMapping::SetScrollSizes() {
    m_hasScrollSizes = true;
    m_totalDev = ToDeviceX(GetTotalSize());
    ClampScroll();
}

int ViewMapping::PageDevice() const {
    return ToDeviceX(kPageSize);
}
int ViewMapping::LineDevice() const {
    return ToDeviceX(kLineSize);
}
int ViewMapping::MaxScrollX() const {
    return std::max(0, m_totalDev - m_clientW);
}
int ViewMapping::MaxScrollY() const {
    return std::max(0, m_totalDev - m_clientH);
}

// The maxima are never below 0, so a plan smaller than the window stays at offset 0.
void ViewMapping::ClampScroll() {
    m_scrollDev.x = std::clamp(m_scrollDev.x, 0, MaxScrollX());
    m_scrollDev.y = std::clamp(m_scrollDev.y, 0, MaxScrollY());
}

void ViewMapping::ScrollToDevicePosition(DevicePoint pos) {
    m_scrollDev = pos;
    ClampScroll();
}

LogicalPoint ViewMapping::GetScrollPosition() const {
    return {RoundToInt(m_scrollDev.x / m_pixelsPerUnit), -RoundToInt(m_scrollDev.y / m_pixelsPerUnit)};
}

void ViewMapping::ScrollToPosition(LogicalPoint pos) {
    ScrollToDevicePosition({ToDeviceX(pos.x), ToDeviceY(pos.y)});
}

LogicalPoint ViewMapping::DeviceToLogical(DevicePoint p) const {
    const LogicalPoint o = GetPlanOrigin();
    return {o.x + RoundToInt((p.x + m_scrollDev.x) / m_pixelsPerUnit),
            o.y - RoundToInt((p.y + m_scrollDev.y) / m_pixelsPerUnit)};
}

DevicePoint ViewMapping::LogicalToDevice(LogicalPoint p) const {
    const LogicalPoint o = GetPlanOrigin();
    return {RoundToInt((p.x - o.x) * m_pixelsPerUnit) - m_scrollDev.x,
            RoundToInt((o.y - p.y) * m_pixelsPerUnit) - m_scrollDev.y};
}

// Logical units are whole numbers, so the result is coarse at small zooms: at 0.2 one unit spans 5
// plan units.
PlanPointF ViewMapping::DeviceToPlan(DevicePoint p) const {
    const LogicalPoint l = DeviceToLogical(p);
    const float z = GetZoom();
    return {static_cast<float>(l.x) / z, static_cast<float>(l.y) / z};
}

DevicePoint ViewMapping::PlanToDevice(float x, float y) const {
    const float z = GetZoom();
    return LogicalToDevice({RoundToInt(x * z), RoundToInt(y * z)});
}

// Expects m_zoom[0] to hold the new zoom already; factor is new over old. Scaling the window's
// middle, measured from the area's corner, keeps it in place: scroll x 1000 with a width of 800
// has its middle at 1400, which factor 1.5 takes to 2100, so the scroll becomes 1700.
void ViewMapping::ZoomBy(float factor) {
    SetScrollSizes();
    const LogicalPoint half{ClientSizeLogical().x / 2, ClientSizeLogical().y / 2};
    const LogicalPoint pos = GetScrollPosition();
    LogicalPoint p{pos.x + half.x, pos.y + half.y};
    p.x = static_cast<int>(static_cast<float>(p.x) * factor);
    p.y = static_cast<int>(static_cast<float>(p.y) * factor);
    ScrollToPosition({p.x - half.x, p.y - half.y});
}

bool ViewMapping::ZoomIn() {
    if (!CanZoomIn())
        return false;
    const float old = m_zoom[0];
    float z = old * 1.5f;
    if (z > m_maxZoom - 0.1f)
        z = m_maxZoom;
    m_zoom[0] = z;
    // The limit may have cut the step short, so the real ratio is passed, not 1.5.
    ZoomBy(z / old);
    m_cutoutZoom = 0.0f;
    return true;
}

bool ViewMapping::ZoomOut() {
    if (!CanZoomOut())
        return false;
    const float old = m_zoom[0];
    float z = old / 1.5f;
    if (z < m_minZoom)
        z = m_minZoom;
    m_zoom[0] = z;
    ZoomBy(z / old);
    return true;
}

void ViewMapping::FitToWindow(const PlanExtent& e) {
    const LogicalPoint client = ClientSizeLogical();
    const float zoom = m_zoom[0];
    // Factor relative to the present zoom, leaving a 5% margin: width 1000, extent 950 and zoom
    // 0.5 give 2, so the new zoom is 1. An axis without extent gets 1000, which leaves the choice
    // to the other axis.
    const float fx = e.minX < e.maxX ? static_cast<float>(client.x) * 0.95f /
                                           static_cast<float>(std::abs(e.maxX - e.minX)) / zoom
                                     : 1000.0f;
    const float fy = e.minY < e.maxY ? static_cast<float>(std::abs(client.y)) * 0.95f /
                                           static_cast<float>(std::abs(e.maxY - e.minY)) / zoom
                                     : 1000.0f;
    float factor = std::min(fx, fy);
    if (zoom * factor > m_maxZoom - 0.1f)
        factor = m_maxZoom / zoom;
    if (zoom * factor < m_minZoom)
        factor = m_minZoom / zoom;
    m_zoom[0] = zoom * factor;
    ZoomBy(factor);
    // Forced, because the centre may be the last one while the zoom has changed.
    CenterOn(static_cast<float>(e.minX + e.maxX) * 0.5f, static_cast<float>(e.minY + e.maxY) * 0.5f, true);
    m_cutoutZoom = 0.0f;
}

void ViewMapping::RememberCutout() {
    m_cutoutZoom = m_zoom[0];
    m_cutoutScroll = GetScrollPosition();
}

bool ViewMapping::ZoomOutCutout() {
    if (!CanZoomOutCutout())
        return false;
    m_zoom[0] = m_cutoutZoom;
    // The saved position is in logical units of the saved zoom, so that zoom and its range must be
    // in place first.
    SetScrollSizes();
    ScrollToPosition(m_cutoutScroll);
    m_cutoutZoom = 0.0f;
    return true;
}

bool ViewMapping::CenterOn(float x, float y, bool force) {
    const float dx = x - m_lastCentre.x;
    const float dy = y - m_lastCentre.y;
    // Unforced calls ignore moves of less than one plan unit from the last centre: (0.6, 0.6)
    // gives 0.72 and is skipped, (0.8, 0.8) gives 1.28 and scrolls.
    if (!force && dx * dx + dy * dy < 1.0f)
        return false;
    m_lastCentre = {x, y};
    const float z = GetZoom();
    const LogicalPoint o = GetPlanOrigin();
    const int lx = RoundToInt(x * z);
    const int ly = RoundToInt(y * z);
    // Pixel of the point inside the scrollable area, minus half the client.
    const int px = RoundToInt((lx - o.x) * m_pixelsPerUnit);
    const int py = RoundToInt((o.y - ly) * m_pixelsPerUnit);
    ScrollToDevicePosition({px - m_clientW / 2, py - m_clientH / 2});
    return true;
}

void ViewMapping::WheelZoomAt(int delta, DevicePoint cursor) {
    // Read before the zoom changes; the scroll set at the end brings this point back under the
    // cursor, replacing the middle that ZoomBy kept, as far as the scroll range allows.
    const PlanPointF plan = DeviceToPlan(cursor);
    if (delta > 0)
        ZoomIn();
    else
        ZoomOut();
    const float z = GetZoom();
    const LogicalPoint o = GetPlanOrigin();
    const int px = RoundToInt((RoundToInt(plan.x * z) - o.x) * m_pixelsPerUnit);
    const int py = RoundToInt((o.y - RoundToInt(plan.y * z)) * m_pixelsPerUnit);
    ScrollToDevicePosition({px - cursor.x, py - cursor.y});
}

int ViewMapping::WheelScrollDistance(int delta, int linesPerNotch, int lineDev, int pageDev) {
    // Turning forward scrolls up: delta 120 with 3 lines of 20 pixels gives -60. A delta of 15
    // rounds to no lines. The result is held to one page either way, so pageDev must not be
    // negative.
    const int lines = MulDiv(-delta, linesPerNotch, 120);
    const int dist = lines * lineDev;
    return std::clamp(dist, -pageDev, pageDev);
}

void ViewMapping::ApplyStoredZoom(int storedZoom, LogicalPoint storedScroll, int gaugeClass) {
    m_zoomSlot = 0;
    if (storedZoom < 0) {
        m_zoom[0] = gaugeClass == 2 ? 1.0f : 0.666f;
        SetScrollSizes();
        CenterOn(0.0f, 0.0f, false);
        return;
    }
    // 0 keeps the working zoom, 1 to 4 pick a preset, and larger values are percentages: 150
    // becomes 1.5.
    if (storedZoom <= 4)
        m_zoom[0] = m_zoom[static_cast<std::size_t>(storedZoom)];
    else
        m_zoom[0] = static_cast<float>(storedZoom) * 0.01f;
    SetScrollSizes();
    ScrollToPosition(storedScroll);
}
