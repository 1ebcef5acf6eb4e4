// The two rectangles dragged over the plan: the zoom cutout, which then fills the window, and the
// print sector, which covers whole pages at a scale the wheel chooses and is then printed.

#include "platform/base/string_table.h"
#include "track/document/track_doc_app.h"
#include "track/library/string_ids.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A press outside the window's client area ends the operation.
bool InClient(CTrackView& view, DevicePoint point) {
    // The far edges are exclusive: in a client area 800 pixels wide, x = 799 is inside and x = 800
    // is outside.
    const ViewMapping& map = view.Mapping();
    return point.x >= 0 && point.y >= 0 && point.x < map.ClientWidthPx() && point.y < map.ClientHeightPx();
}

} // namespace

// ---- zoom cutout ---------------------------------------------------------------------------------

void ZoomCutoutOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    if (!InClient(view, point))
        return view.CancelPendingOperation();
    m_start = m_end = point;
    m_pressed = true;
}

void ZoomCutoutOperation::Move(CTrackView& view, unsigned flags, DevicePoint point) {
    SetCursor(view, InClient(view, point) ? Qt::CrossCursor : Qt::ForbiddenCursor);
    // A held button is not enough: without a press taken by this operation m_start has no meaning,
    // so no band is drawn.
    if (!(flags & CTrackView::kMouseLeft) || !m_pressed)
        return;
    m_end = point;
    MouseFeedback& f = Feedback(view);
    f.band = true;
    f.bandFrom = LogicalAt(view, m_start);
    f.bandTo = LogicalAt(view, m_end);
    Repaint(view);
}

void ZoomCutoutOperation::Release(CTrackView& view, unsigned, DevicePoint point) {
    if (!m_pressed)
        return;
    m_end = point;
    Feedback(view).band = false;
    ViewMapping& map = Map(view);
    const int dx = std::abs(m_end.x - m_start.x);
    const int dy = std::abs(m_end.y - m_start.y);
    // A click without a drag zooms in as far as the largest zoom allows.
    const float fx = dx == 0 ? 1000.0f : static_cast<float>(map.ClientWidthPx()) / static_cast<float>(dx);
    const float fy = dy == 0 ? 1000.0f : static_cast<float>(map.ClientHeightPx()) / static_cast<float>(dy);
    const float zoom = view.GetZoom();
    // The smaller ratio wins, so the whole band stays visible: a band of 250 by 400 pixels in a
    // client area of 1000 by 800 gives 4 and 2, and the zoom doubles.
    float factor = std::min(fx, fy);
    // A target above the limit, or less than 0.1 below it, becomes the largest zoom itself: with
    // zoom 2, factor 1000 and a limit of 10, the factor becomes 5.
    if (zoom * factor > map.m_maxZoom - 0.1f)
        factor = map.m_maxZoom / zoom;
    // The corners must be converted while the old zoom still holds. Divided by that zoom, their
    // centre is in plan units and so stays valid after the zoom changes.
    const LogicalPoint a = LogicalAt(view, m_start);
    const LogicalPoint b = LogicalAt(view, m_end);
    const float cx = (static_cast<float>(a.x) + static_cast<float>(b.x)) * 0.5f / zoom;
    const float cy = (static_cast<float>(a.y) + static_cast<float>(b.y)) * 0.5f / zoom;
    map.RememberCutout();
    map.SetScreenZoom(zoom * factor);
    view.ZoomBy(factor);
    view.CenterOn(cx, cy, true);
    RedrawPlan(view);
    UnsetCursor(view);
    ReleaseCapture(view);
}

void CTrackView::OnZoomCutout() {
    if (m_pDoc == nullptr || !m_map.CanZoomIn())
        return;
    BeginNewOperation();
    Arm(std::make_unique<ZoomCutoutOperation>(), true);
}

// ---- print sector --------------------------------------------------------------------------------

void PrintSectorOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    if (!InClient(view, point))
        return view.CancelPendingOperation();
    m_start = m_corner = point;
    m_pressed = true;
}

// Recomputes the sector from the pointer: first the dragged rectangle, then the scale of the
// current step, then the whole pages that cover the rectangle, and last the band, the extent to
// print and the info text. Move and WheelTurned both come here. A negative m_step means that no
// drag has begun yet.
void PrintSectorOperation::Update(CTrackView& view, DevicePoint pointer, bool shift) {
    if (m_step < 0) {
        m_step = 0;
        // If the first move already has Shift down, there is no dragged size yet, so the rectangle
        // starts at 10 by 10 pixels; m_last makes that first shift zero.
        m_size = {10, 10};
        m_last = pointer;
    }
    if (shift) {
        // The whole rectangle follows the pointer; its size stays.
        m_start.x += pointer.x - m_last.x;
        m_start.y += pointer.y - m_last.y;
        m_last = pointer;
        m_corner = {m_start.x + m_size.x, m_start.y + m_size.y};
    } else {
        // m_size keeps the size as dragged, not the band rounded up to pages, so later Shift moves
        // do not make the rectangle grow.
        m_size = {pointer.x - m_start.x, pointer.y - m_start.y};
        m_last = pointer;
        m_corner = pointer;
    }
    const PrintSetting setting = TheTrackDocApp().PrintSettings();
    const float pageW = setting.paperWidth - static_cast<float>(setting.Left() + setting.Right());
    const float pageH = setting.paperHeight - static_cast<float>(setting.Top() + setting.Bottom());
    if (pageW <= 0.0f || pageH <= 0.0f)
        return;
    const float zoom = view.GetZoom();
    const LogicalPoint a = LogicalAt(view, m_start);
    const LogicalPoint b = LogicalAt(view, m_corner);
    // w and h are in plan units, so w / pageW is the scale at which the width just fills one page.
    const float w = static_cast<float>(std::abs(b.x - a.x)) / zoom;
    const float h = static_cast<float>(std::abs(b.y - a.y)) / zoom;
    // Step 0 fits everything on one page. With pages of 190 by 277, a sector of 1900 by 1385 gives
    // 10 and 5, so the scale is 10.05. The added 0.05 keeps rounding from asking for a second
    // page, and keeps the divisor below above zero when the rectangle is empty.
    if (m_step == 0)
        m_scales[0] = std::max(w / pageW, h / pageH) + 0.05f;
    const float s = m_scales[static_cast<std::size_t>(m_step)];
    // With a scale of 5, a width of 1500 needs 1500 / 5 / 190 = 1.58 pages, so two columns, and
    // the band becomes 2 * 190 * 5 = 1900 wide.
    m_columns = std::max(1, static_cast<int>(std::ceil(w / s / pageW)));
    m_rows = std::max(1, static_cast<int>(std::ceil(h / s / pageH)));
    const int dx = ViewMapping::RoundToInt(m_columns * pageW * s * zoom);
    const int dy = ViewMapping::RoundToInt(m_rows * pageH * s * zoom);
    // The band grows from the start point towards the side the pointer is on, so dragging left or
    // up works as well.
    const LogicalPoint c{b.x >= a.x ? a.x + dx : a.x - dx, b.y >= a.y ? a.y + dy : a.y - dy};
    // The order is left, right, top, bottom by value, the smaller first. The upper bounds are one
    // less than the band's edge: 0 to 1900 is stored as 0 and 1899.
    m_extent = {ViewMapping::RoundToInt(std::min(a.x, c.x) / zoom),
                ViewMapping::RoundToInt(std::max(a.x, c.x) / zoom) - 1,
                ViewMapping::RoundToInt(std::min(a.y, c.y) / zoom),
                ViewMapping::RoundToInt(std::max(a.y, c.y) / zoom) - 1};
    m_corner = Map(view).LogicalToDevice(c);
    MouseFeedback& f = Feedback(view);
    f.band = true;
    f.bandFrom = a;
    f.bandTo = c;
    const platform::StringTable& strings = platform::ActiveStringTable();
    m_info = m_step != 0
                 ? strings.Format(IDS_PRINT_SECTOR_PAGES, ViewMapping::RoundToInt(s), m_columns, m_rows)
                 : strings.Format(IDS_PRINT_SECTOR_ONE_PAGE, static_cast<double>(s));
    view.DrawInfoBox(m_info, m_start.x, m_start.y, 200, 0);
    Repaint(view);
}

void PrintSectorOperation::Move(CTrackView& view, unsigned flags, DevicePoint point) {
    SetCursor(view, InClient(view, point) ? Qt::CrossCursor : Qt::ForbiddenCursor);
    if (!(flags & CTrackView::kMouseLeft) || !m_pressed)
        return;
    Update(view, point, (flags & CTrackView::kMouseShift) != 0);
}

// Only the sign of delta counts, so each call moves one step, and at either end the step stays
// put. Before the drag begins the result is false and the wheel is not consumed.
bool PrintSectorOperation::WheelTurned(CTrackView& view, int delta) {
    if (m_step < 0 || delta == 0)
        return m_step >= 0;
    m_step = std::clamp(m_step + (delta > 0 ? 1 : -1), 0, kSteps - 1);
    // The moving corner follows the pointer as it last was.
    Update(view, m_last, false);
    return true;
}

bool PrintSectorOperation::KeyFirst(const QKeyEvent& event) const {
    const int key = event.key();
    return m_step >= 0 &&
           (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown);
}

bool PrintSectorOperation::Key(CTrackView& view, const QKeyEvent& event) {
    if (!KeyFirst(event))
        return false;
    const int key = event.key();
    return WheelTurned(view, key == Qt::Key_Up || key == Qt::Key_PageUp ? 120 : -120);
}

void PrintSectorOperation::Cancel(CTrackView& view) {
    view.DrawInfoBox(std::string(), 0, 0, 0, 0);
}

void PrintSectorOperation::Release(CTrackView& view, unsigned, DevicePoint) {
    Feedback(view).band = false;
    view.DrawInfoBox(std::string(), 0, 0, 0, 0);
    // The results are copied first, so that nothing is read from the operation once the capture is
    // released.
    const int step = m_step;
    const std::array<int, 4> extent = m_extent;
    const float scale = Scale();
    UnsetCursor(view);
    ReleaseCapture(view);
    // A press and release without a move leaves the step negative, and nothing is printed.
    if (step >= 0)
        view.PrintSector(extent, scale);
}

void CTrackView::OnFilePrintSector() {
    if (m_pDoc == nullptr || m_pDoc->GetElementCount() == 0)
        return;
    BeginNewOperation();
    Arm(std::make_unique<PrintSectorOperation>(), true);
}
