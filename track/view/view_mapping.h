#pragma once

#include "track/document/plan_point.h"

#include <array>
#include <cstdint>

// Mapping between plan millimetres, logical units and client pixels of a plan view, with the
// view's zoom table and its scroll state. Plain C++ so that the maths is tested without a window.
//
// Plan coordinates are float mm, x right, y up. Logical units are 0.1 mm of screen length with the
// y axis up: logical = plan x zoom. The scrollable area is the planning square; its upper left
// corner is the logical point GetPlanOrigin() = (-h, +h), h = trunc(zoom x area / 2).
// Device (client) pixels run right and down; one logical unit is m_pixelsPerUnit pixels.
//
// The scroll position is kept in device pixels of the scrollable area (0 .. total - client),
// and handed out in logical units with y negative downwards, the form stored in plan files.

struct LogicalPoint {
    int x = 0;
    int y = 0;
    bool operator==(const LogicalPoint&) const = default;
};

struct DevicePoint {
    int x = 0;
    int y = 0;
    bool operator==(const DevicePoint&) const = default;
};

// Plan extent in whole mm, as the document keeps it.
struct PlanExtent {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
};

class ViewMapping {
public:
    static constexpr int kZoomSlots = 10;
    static constexpr int kPageSize = 500; // logical units
    static constexpr int kLineSize = 125; // logical units

    ViewMapping();

    // Pixels per logical unit of the screen (dpi / 254); 96 dpi unless the widget says otherwise.
    void SetPixelsPerUnit(double ppu);
    double PixelsPerUnit() const { return m_pixelsPerUnit; }

    void SetAreaLimit(int areaLimit);
    int AreaLimit() const { return m_areaLimit; }

    float GetZoom() const { return m_zoom[static_cast<std::size_t>(m_zoomSlot)]; }
    // Writes the screen zoom (slot 0).
    void SetScreenZoom(float zoom) { m_zoom[0] = zoom; }

    LogicalPoint GetPlanOrigin() const;
    int GetTotalSize() const; // logical units, both directions
    bool IsInPlanArea(int lx, int ly) const;

    // Client area in pixels; keeps the scroll position in range.
    void SetClientSize(int widthPx, int heightPx);
    int ClientWidthPx() const { return m_clientW; }
    int ClientHeightPx() const { return m_clientH; }
    // Client size in logical units (height negative, as the device-to-logical conversion gives it).
    LogicalPoint ClientSizeLogical() const;

    // Re-sets the scroll sizes for the current zoom: total zoom x area, page 500, line 125.
    void SetScrollSizes();
    bool HasScrollSizes() const { return m_hasScrollSizes; }
    int TotalDevice() const { return m_totalDev; }
    int PageDevice() const;
    int LineDevice() const;
    int MaxScrollX() const;
    int MaxScrollY() const;

    DevicePoint GetDeviceScrollPosition() const { return m_scrollDev; }
    void ScrollToDevicePosition(DevicePoint pos); // clamped
    LogicalPoint GetScrollPosition() const;       // logical, y <= 0
    void ScrollToPosition(LogicalPoint pos);      // logical, clamped

    // Conversions through the prepared screen mapping (rounded as a device context rounds).
    LogicalPoint DeviceToLogical(DevicePoint p) const;
    DevicePoint LogicalToDevice(LogicalPoint p) const;
    PlanPointF DeviceToPlan(DevicePoint p) const;
    DevicePoint PlanToDevice(float x, float y) const;
    static int RoundToInt(double v);

    // Scrolls after the zoom changed by factor so that the plan point in the middle stays there.
    void ZoomBy(float factor);
    // Zoom in/out by 1.5, clamped to the limits; false (and nothing changed) when disabled.
    bool CanZoomIn() const { return GetZoom() < m_maxZoom; }
    bool CanZoomOut() const { return GetZoom() > m_minZoom; }
    bool ZoomIn();
    bool ZoomOut();
    // Fit the extent into 95 % of the client area and centre on it.
    void FitToWindow(const PlanExtent& extent);
    // Zoom into a cutout remembers the zoom and scroll before it; zooming out of it restores them.
    void RememberCutout();
    bool CanZoomOutCutout() const { return m_cutoutZoom != 0.0f; }
    bool ZoomOutCutout();
    // Returns false when the point was within 1 mm of the last centre and force was not given.
    bool CenterOn(float x, float y, bool force);

    // Ctrl+wheel: zoom in (positive delta) or out at the cursor, keeping the plan point under it.
    void WheelZoomAt(int delta, DevicePoint cursor);
    // Wheel scroll distance in device pixels: MulDiv(-delta, lines, 120) lines, at most one page.
    // A part notch thus scrolls less than a whole one, in the same direction.
    static int WheelScrollDistance(int delta, int linesPerNotch, int lineDev, int pageDev);
    // Windows' MulDiv: a * b / c rounded half away from zero.
    static int MulDiv(int a, int b, int c);

    // First update of a view: the plan's stored zoom (negative = none, 0-4 slot, else zoom x 100).
    void ApplyStoredZoom(int storedZoom, LogicalPoint storedScroll, int gaugeClass);

    // Fields of the plan view that live here (names as the view uses them).
    std::array<float, kZoomSlots> m_zoom;
    int m_zoomSlot = 0;
    int m_savedZoomSlot = 0;
    int m_areaLimit = 15000;
    PlanPointF m_lastCentre{1.0f, 1.0f};
    float m_maxZoom = 8.0f;
    float m_minZoom = 0.1f;
    float m_cutoutZoom = 0.0f;
    LogicalPoint m_cutoutScroll;

private:
    int ToDeviceX(int logical) const;
    int ToDeviceY(int logical) const;
    void ClampScroll();

    double m_pixelsPerUnit = 96.0 / 254.0;
    bool m_hasScrollSizes = false;
    int m_totalDev = 0;
    int m_clientW = 0;
    int m_clientH = 0;
    DevicePoint m_scrollDev;
};
