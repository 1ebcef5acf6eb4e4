#pragma once
// What the operations that enter a path point by point share: a click inside the planning square
// adds a point (up to kMaxPoints), the current element goes, and Delete takes back the last point
// while more than one is entered (point_path_entry.cpp).

#include "track/document/track_doc.h"
#include "track/view/operations/mouse_operation.h"

#include <vector>

class PointPathOperation : public MouseOperation {
public:
    static constexpr int kMaxPoints = 80;
    bool Key(CTrackView& view, const QKeyEvent& event) override;
    bool KeyFirst(const QKeyEvent& event) const override;
    const std::vector<PlanPointF>& Points() const { return m_points; }

protected:
    // Whether the click may enter a point: outside the planning square it beeps, at the limit it
    // does nothing; otherwise the current element and its handles go.
    static bool PointMayBeEntered(CTrackView& view, DevicePoint point, int count);
    // Adds the point; the entered polyline is shown without a rubber segment.
    void AddPoint(CTrackView& view, PlanPointF at);
    // The rubber segment from the last point to `to` (style 0 line, 1 circle over it, 2 arc with
    // the angle). A measured one shows its measure in the status and in the info box beside the
    // pixel `box`; else the status is emptied.
    void ShowRubber(CTrackView& view, PlanPointF to, int style, float arc, bool measured, DevicePoint box);
    // The entry's feedback goes: points, rubber segment, info box and status.
    static void ClearEntry(CTrackView& view);

    std::vector<PlanPointF> m_points;
};
