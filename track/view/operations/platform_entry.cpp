// Insert/Platform/ Sidewalk: the user clicks a rough line beside a track; the double click hands
// it to the document, which runs the properties sheet and builds the platform along the track.

#include "track/dialogs/property_pages.h"
#include "track/document/platform_builder.h"
#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <Qt>
#include <memory>

void CTrackView::StartPlatformInput() {
    if (m_pDoc == nullptr || !MayInsertPlatform())
        return;
    BeginNewOperation();
    m_pointCount = 0; // no handles while the line is entered
    Arm(std::make_unique<PlatformEntryOperation>(), true);
}

void PlatformEntryOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    if (!PointMayBeEntered(view, point, static_cast<int>(m_points.size())))
        return;
    // The line only says where the platform goes: the tracks give its exact course.
    m_points.push_back(PlanAt(view, point));
    MouseFeedback& f = Feedback(view);
    f.entered = m_points;
    f.rubber = false;
    Repaint(view);
}

void PlatformEntryOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    SetCursor(view, Qt::CrossCursor);
    view.AutoScroll(point);
    if (!m_points.empty()) {
        const PlanPointF to = PlanAt(view, point);
        MouseFeedback& f = Feedback(view);
        f.rubber = true;
        f.rubberFrom = m_points.back();
        f.rubberTo = to;
        f.rubberStyle = 0;
        f.rubberArc = 0.0f;
        const std::string measure = CTrackView::SegmentMeasure(m_points.back(), to, 0, 0.0f);
        ShowStatus(view, measure);
        view.DrawInfoBox(measure, point.x + 16, point.y + 16, 0, 0);
        Repaint(view);
    }
    view.RequestCrosshair(point);
}

bool PlatformEntryOperation::DoubleClick(CTrackView& view, unsigned) {
    const std::vector<PlanPointF> line = std::move(m_points);
    m_points.clear();
    ReleaseCapture(view);
    MouseFeedback& f = Feedback(view);
    f.rubber = false;
    f.entered.clear();
    view.DrawInfoBox("", 0, 0, 0, 0);
    ShowStatus(view, "");
    UnsetCursor(view);
    if (line.size() > 1) {
        SheetRunner sheets;
        AddPlatform(Doc(view), line, sheets);
    }
    Repaint(view);
    return true;
}

void PlatformEntryOperation::Cancel(CTrackView& view) {
    view.DrawInfoBox("", 0, 0, 0, 0);
    ShowStatus(view, "");
}
