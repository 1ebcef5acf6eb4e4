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
    AddPoint(view, PlanAt(view, point));
}

void PlatformEntryOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    SetCursor(view, Qt::CrossCursor);
    view.AutoScroll(point);
    if (!m_points.empty())
        ShowRubber(view, PlanAt(view, point), 0, 0.0f, true, point);
    view.RequestCrosshair(point);
}

bool PlatformEntryOperation::DoubleClick(CTrackView& view, unsigned) {
    const std::vector<PlanPointF> line = std::move(m_points);
    m_points.clear();
    ReleaseCapture(view);
    ClearEntry(view);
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
