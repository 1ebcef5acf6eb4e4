// Flex input by mouse: a new flex piece from the free current end, or the flex piece being
// changed, is drawn as a smooth curve through points that follow the mouse. The document builds
// the piece at the double click on the last point; until then the plan stays as it is.

#include "platform/base/c_number.h"
#include "platform/gdi/device.h"
#include "track/document/flex_points.h"
#include "track/document/track_doc.h"
#include "track/library/geometry.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QKeyEvent>
#include <cmath>
#include <vector>

namespace {

// A point farther than this from every point grabs none (mm).
constexpr float kGrabDistance = 1000.0f;
// Half the side of the square that marks each point, in client pixels.
constexpr int kPointMark = 3;

bool RoundEndDegrees() {
    return TheTrackApp().m_interpreterState.settings.flexgleisWinkelRunden != 0;
}

// Whether the plan point lies inside the client area of the view.
bool InSight(const ViewMapping& map, PlanPointF p) {
    const DevicePoint d = map.PlanToDevice(p.x, p.y);
    return d.x >= 0 && d.y >= 0 && d.x < map.ClientWidthPx() && d.y < map.ClientHeightPx();
}

} // namespace

FlexInputOperation::FlexInputOperation(FlexPointInput input)
    : m_input(std::move(input)), m_grabbed(static_cast<int>(m_input.points.size()) - 1) {}

void FlexInputOperation::Begin(CTrackView& view) {
    Show(view);
}

void FlexInputOperation::Show(CTrackView& view) {
    MouseFeedback& f = Feedback(view);
    f.flexPoints = m_input.points;
    f.flexStartAngle = m_input.startAngle;
    f.flexEndAngle = m_input.endAngle;
    f.flexTension = m_input.tension;
    const FlexCurveMeasure measure =
        MeasureFlexCurve(m_input.points, m_input.startAngle, m_input.endAngle, m_input.tension);
    view.SetFlexLengthValue(measure.length);
    ShowStatus(view, FlexInputStatus(measure, m_input.endAngle));
    Repaint(view);
}

void FlexInputOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    const int nearest = NearestFlexPoint(m_input, PlanAt(view, point), kGrabDistance);
    if (nearest >= 0)
        m_grabbed = nearest;
}

void FlexInputOperation::Move(CTrackView& view, unsigned flags, DevicePoint point) {
    SetCursor(view, Qt::CrossCursor);
    view.AutoScroll(point);
    PlanPointF plan = PlanAt(view, point);
    if ((flags & CTrackView::kMouseLeft) == 0) {
        const int nearest = NearestFlexPoint(m_input, plan, kGrabDistance);
        if (nearest >= 0)
            m_grabbed = nearest;
        return;
    }
    // The start stays on the end it continues, and a far end that is joined stays at its joint.
    const bool last = LastGrabbed();
    if (m_grabbed <= 0 || m_grabbed >= static_cast<int>(m_input.points.size()))
        return;
    if (last && FlexFarEndJoined(m_input))
        return;
    if (last)
        m_input.target.reset(); // snapped again below when the end still lies at a free end
    m_input.points[static_cast<size_t>(m_grabbed)] = plan;
    if ((flags & CTrackView::kMouseCtrl) != 0 && FlexInputEndFree(m_input))
        AlignFlexEndAngle(m_input, RoundEndDegrees());
    if (last && Doc(view).SnapFlexEndToFreeEnd(m_input, plan)) {
        m_input.points.back() = plan;
        m_input.endAngle = NormWinkel(m_input.target->m_angle + kPi);
    }
    Show(view);
}

bool FlexInputOperation::DoubleClick(CTrackView& view, unsigned) {
    const int last = static_cast<int>(m_input.points.size()) - 1;
    if (m_grabbed == last && last > 0) {
        CTrackDoc& doc = Doc(view);
        MouseFeedback& f = Feedback(view);
        f.flexPoints.clear();
        ShowStatus(view, "");
        doc.FinishFlexInput(m_input);
        UnsetCursor(view);
        ReleaseCapture(view);
        Repaint(view);
        return true;
    }
    if (m_grabbed > 0 && m_grabbed < last) {
        DeleteFlexPoint(m_input, m_grabbed);
        m_grabbed = std::min(m_grabbed, last - 1);
    } else if (m_grabbed == 0 && !InsertFlexPoint(m_input)) {
        Doc(view).Beep(); // no room for another point
        return true;
    }
    Show(view);
    return true;
}

bool FlexInputOperation::KeyFirst(const QKeyEvent& event) const {
    return event.key() == Qt::Key_Delete;
}

bool FlexInputOperation::Key(CTrackView& view, const QKeyEvent& event) {
    if (event.key() == Qt::Key_Delete) {
        if (!DeleteFlexPoint(m_input, m_grabbed)) {
            Doc(view).Beep(); // the start and the end stay
            return true;
        }
        m_grabbed = std::min(m_grabbed, static_cast<int>(m_input.points.size()) - 1);
        Show(view);
        return true;
    }
    if (event.key() != Qt::Key_Control || !FlexInputEndFree(m_input))
        return false;
    AlignFlexEndAngle(m_input, RoundEndDegrees());
    Show(view);
    return true;
}

bool FlexInputOperation::WheelTurned(CTrackView& view, int delta) {
    WheelFlexInput(m_input, static_cast<float>(delta) / 120.0f, LastGrabbed(), RoundEndDegrees());
    Show(view);
    return true;
}

void FlexInputOperation::Cancel(CTrackView& view) {
    // Nothing was built: the plan is as the command found it.
    ShowStatus(view, "");
}

void FlexInputOperation::DrawFeedback(CTrackView& view, platform::Device& dc) {
    const MouseFeedback& f = Feedback(view);
    if (f.flexPoints.size() < 2)
        return;
    const float zoom = view.GetZoom();
    const int width = RoundInt(std::floor(static_cast<float>(view.Settings().lineWidth) / 2.0f) * zoom);
    const int old = dc.SetROP2(platform::R2_NOT);
    const platform::PenGuard pen(dc, platform::Pen::Solid(width, platform::Rgb(0, 0, 0)));
    const platform::Brush brush = dc.SelectBrush(platform::Brush::NullBrush());
    DrawFlexCurve(dc, f.flexPoints, f.flexStartAngle, f.flexEndAngle, f.flexTension, zoom);
    // Each point after the start as a small square, for grabbing.
    const LogicalPoint a = LogicalAt(view, {0, 0});
    const LogicalPoint b = LogicalAt(view, {kPointMark, 0});
    const int h = std::max(1, std::abs(b.x - a.x));
    for (size_t i = 1; i < f.flexPoints.size(); ++i) {
        const int x = RoundInt(f.flexPoints[i].x * zoom), y = RoundInt(f.flexPoints[i].y * zoom);
        dc.Rectangle({x - h, y - h, x + h, y + h});
    }
    dc.SelectBrush(brush);
    dc.SetROP2(old);
}

// ---- the commands --------------------------------------------------------------------------------

void CTrackView::OnFlexInputByMouse() {
    if (m_pDoc == nullptr)
        return;
    BeginNewOperation();
    CTrackDoc& doc = *m_pDoc;
    if (!doc.HasFreeFlexNumber())
        return; // message 36
    std::optional<FlexPointInput> input = doc.BeginFlexInput();
    if (!input)
        return;
    const PlanPointF start = input->points.front();
    if (!InSight(m_map, start)) {
        doc.Beep();
        return;
    }
    // The first chord is one flex piece long (1000 mm when the library gives none), shortened
    // millimetre by millimetre until its end is in sight. Lengths beyond the client area's
    // diagonal are never in sight and are skipped at once.
    float length = TheTrackApp().GetLibParam('f');
    if (!(length > 0.0f))
        length = 1000.0f;
    const float zoom = GetZoom() > 0.0f ? GetZoom() : 1.0f;
    const PlanPointF corner = ClientToPlan(m_map.ClientWidthPx(), m_map.ClientHeightPx());
    const PlanPointF origin = ClientToPlan(0, 0);
    const float diagonal = std::hypot(corner.x - origin.x, corner.y - origin.y) + 1.0f / zoom;
    if (length > diagonal)
        length -= std::ceil(length - diagonal);
    PlanPointF end = start;
    for (;;) {
        end = start;
        PolarStep(&end.x, &end.y, input->startAngle, length);
        if (InSight(m_map, end) || length <= 1.0f)
            break;
        length -= 1.0f;
    }
    input->points.push_back(end);
    Arm(std::make_unique<FlexInputOperation>(std::move(*input)), true);
    if (auto* operation = ThePendingOperation().As<FlexInputOperation>())
        operation->Begin(*this);
}

void CTrackView::OnChangeFlexSymbol() {
    if (m_pDoc == nullptr)
        return;
    BeginNewOperation();
    std::optional<FlexPointInput> input = m_pDoc->LoadFlexForChange();
    if (!input)
        return;
    Arm(std::make_unique<FlexInputOperation>(std::move(*input)), true);
    if (auto* operation = ThePendingOperation().As<FlexInputOperation>())
        operation->Begin(*this);
}
