// Insert/Freehand line/ Contour line: the points of a freehand line, area or wall are clicked in,
// snapped to the catch grid, with the rubber segment and its measure from the last point. The
// second point makes a circle with Shift held and an arc while the wheel has set an arc angle;
// both finish at once, a line ends with a double click. The properties sheet then gives the look.

#include "track/dialogs/property_pages.h"
#include "track/document/freehand_symbol.h"
#include "track/document/track_doc.h"
#include "track/library/geometry.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QDialog>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace {

// A point this near the one before adds no chord.
constexpr float kSamePoint = 0.1f;
// The wheel's notch.
constexpr int kNotch = 120;

} // namespace

// ---- the operation -------------------------------------------------------------------------

PlanPointF FreehandEntryOperation::Snapped(CTrackView& view, unsigned flags, DevicePoint point) {
    LogicalPoint logical = LogicalAt(view, point);
    return view.SnapDevicePoint(logical, 0, (flags & CTrackView::kMouseCtrl) != 0);
}

void FreehandEntryOperation::Press(CTrackView& view, unsigned flags, DevicePoint point) {
    if (!PointMayBeEntered(view, point, static_cast<int>(m_points.size())))
        return;
    const PlanPointF at = Snapped(view, flags, point);
    if (!m_points.empty() && std::hypot(at.x - m_points.back().x, at.y - m_points.back().y) < kSamePoint)
        return;
    AddPoint(view, at);
    if (m_points.size() == 2) {
        // Two points are enough for a circle or an arc.
        if (flags & CTrackView::kMouseShift)
            return Finish(view, FreehandKind::Circle);
        if (m_arcAngle != 0.0f)
            return Finish(view, FreehandKind::Arc);
    }
    m_arcAngle = 0.0f;
    m_kind = FreehandKind::Line;
    Repaint(view);
}

void FreehandEntryOperation::Move(CTrackView& view, unsigned flags, DevicePoint point) {
    view.AutoScroll(point);
    const LogicalPoint logical = LogicalAt(view, point);
    SetCursor(view, view.IsInPlanArea(logical.x, logical.y) ? Qt::CrossCursor : Qt::ForbiddenCursor);
    m_pointer = Snapped(view, flags, point);
    m_pointerShift = (flags & CTrackView::kMouseShift) != 0;
    m_pointerSeen = true;
    if (!m_points.empty())
        ShowSegment(view);
    view.RequestCrosshair(Map(view).PlanToDevice(m_pointer.x, m_pointer.y));
}

// The rubber segment from the last point to the pointer: a circle over the segment while Shift
// is held on the second point, an arc while the arc angle is set.
void FreehandEntryOperation::ShowSegment(CTrackView& view) {
    int style = 0;
    if (m_points.size() == 1 && m_pointerShift)
        style = 1;
    else if (m_arcAngle != 0.0f)
        style = 2;
    ShowRubber(view, m_pointer, style, m_arcAngle, true, Map(view).PlanToDevice(m_pointer.x, m_pointer.y));
}

bool FreehandEntryOperation::WheelTurned(CTrackView& view, int delta) {
    // Only the second point can make an arc.
    if (m_points.size() != 1)
        return false;
    m_arcAngle = StepArcAngle(m_arcAngle, delta);
    m_kind = m_arcAngle != 0.0f ? FreehandKind::Arc : FreehandKind::Line;
    if (m_pointerSeen)
        ShowSegment(view);
    return true;
}

bool FreehandEntryOperation::Key(CTrackView& view, const QKeyEvent& event) {
    // While the first point waits for the second, Up and Down are wheel notches, Page Up and
    // Down ten of them.
    if (m_points.size() == 1) {
        switch (event.key()) {
        case Qt::Key_Up:
            return WheelTurned(view, kNotch);
        case Qt::Key_Down:
            return WheelTurned(view, -kNotch);
        case Qt::Key_PageUp:
            return WheelTurned(view, 10 * kNotch);
        case Qt::Key_PageDown:
            return WheelTurned(view, -10 * kNotch);
        default:
            break;
        }
    }
    return PointPathOperation::Key(view, event);
}

bool FreehandEntryOperation::DoubleClick(CTrackView& view, unsigned) {
    Finish(view, m_kind);
    return true;
}

void FreehandEntryOperation::Finish(CTrackView& view, FreehandKind kind) {
    std::vector<PlanPointF> points = std::move(m_points);
    m_points.clear();
    const float arcAngle = m_arcAngle;
    ReleaseCapture(view);
    ClearEntry(view);
    UnsetCursor(view);
    Repaint(view);
    if (points.size() >= 2)
        view.FinishFreehandLine(points, static_cast<int>(kind), arcAngle, m_key);
}

void FreehandEntryOperation::Cancel(CTrackView& view) {
    view.DrawInfoBox("", 0, 0, 0, 0);
}

// ---- the view's part --------------------------------------------------------------------------

void CTrackView::OnInsertFreehandLine() {
    if (m_pDoc == nullptr)
        return;
    const uint16_t key = m_pDoc->OnInsertFreehandLine();
    if (key == 0)
        return;
    BeginNewOperation();
    m_pointCount = 0; // no handles while the points are entered
    Arm(std::make_unique<FreehandEntryOperation>(key), true);
}

platform::Rect CTrackView::GetPointsBounds(std::span<const PlanPointF> points) {
    if (points.empty())
        return {};
    float left = points[0].x, right = left, low = points[0].y, high = low;
    for (const PlanPointF& p : points) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        low = std::min(low, p.y), high = std::max(high, p.y);
    }
    return {RoundInt(left), RoundInt(low), RoundInt(right), RoundInt(high)};
}

bool CTrackView::FinishFreehandLine(std::span<const PlanPointF> points, int kind, float arcAngle,
                                    uint16_t key) {
    if (m_pDoc == nullptr || points.size() < 2)
        return false;
    const platform::Rect bounds = GetPointsBounds(points);
    SheetRunner runner;
    // The sheet opens beside the new item.
    runner.prepare = [this, bounds](CEigenschaftenDlg& sheet) {
        sheet.placement = [this, bounds](QDialog& form) {
            PlaceDialogBeside(form, float(bounds.left), float(bounds.top), float(bounds.right),
                              float(bounds.bottom));
        };
    };
    FreehandInput input;
    input.points.assign(points.begin(), points.end());
    input.kind = static_cast<FreehandKind>(std::clamp(kind, 0, 2));
    input.arcAngle = arcAngle;
    input.key = key;
    return AddFreehandLine(*m_pDoc, input, runner) != nullptr;
}
