// Distance: a click on an end shows its distance from the current end (and the angle between
// them), a click on an element the clearance between its tracks and the current end's track.

#include "platform/base/c_number.h"
#include "platform/gdi/null_device.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit_support.h"
#include "track/document/shape_runner.h"
#include "track/document/track_doc.h"
#include "track/library/draw_mode.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/interpreter_state.h"
#include "track/library/placed_element.h"
#include "track/library/smooth_curve.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The smallest distance between the track through the end and the element's track bodies;
// `fallback` when the element draws none.
double ClearanceOfTracks(const CVerbindPos& from, const CGleis& element, double fallback) {
    const CGleisDef* def = plan_edit::FindDef(element.m_nKey);
    if (def == nullptr)
        return fallback;
    InterpreterState& state = TheTrackApp().m_interpreterState;
    DrawingView probe;
    probe.probePoint = CFloatPoint(from.m_x, from.m_y);
    probe.probeAlongLine = true;
    probe.probeAngle = from.m_angle;
    DrawingView* const previous = state.drawingView;
    state.drawingView = &probe;
    PlacedElement placed;
    FillPlacedElement(element, placed);
    platform::NullDevice dc;
    def->Draw(&dc, kDrawDistanceProbe, true, placed, nullptr, 1.0f);
    state.drawingView = previous;
    return probe.probeMinDistance < FLT_MAX ? probe.probeMinDistance : fallback;
}

} // namespace

void DistanceOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    CTrackDoc& doc = Doc(view);
    const PlanPointF plan = PlanAt(view, point);
    const CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, false, PickRadius());
    if (hit == nullptr || !doc.HasCurrentEnd()) {
        doc.Beep();
    } else {
        const CVerbindPos e = *doc.GetCurrentEnd();
        const CVerbindPos t = *hit;
        // Lateral offset of E from the line through T in T's direction.
        const double lateral =
            std::fabs((e.m_x - t.m_x) * std::sin(t.m_angle) + (t.m_y - e.m_y) * std::cos(t.m_angle));
        if (t.m_nEnd >= 1) {
            const double k = std::fabs(NormWinkel(t.m_angle - e.m_angle)) * kRadToDeg;
            const double d =
                std::hypot(static_cast<double>(e.m_x - t.m_x), static_cast<double>(e.m_y - t.m_y));
            if (k < 0.1 || k > 179.9) {
                const double along = std::sqrt(std::max(0.0, d * d - lateral * lateral));
                ShowStatus(
                    view, platform::FormatC("%s: %.1fmm (=: %.1fmm/%.1fmm)", "Clearence", d, lateral, along));
            } else {
                ShowStatus(view,
                           platform::FormatC("%s: %.1fmm/%.1f\xB0 (%.1f\xB0)", "Clearence", d, k, 180.0 - k));
            }
        } else {
            ShowStatus(view, platform::FormatC("%s: %.1f mm", "Clearence of tracks",
                                               ClearanceOfTracks(e, *t.m_pElement, lateral)));
        }
    }
    ReleaseCapture(view);
    UnsetCursor(view);
}

void DistanceOperation::Move(CTrackView& view, unsigned, DevicePoint) {
    SetCursor(view, Qt::CrossCursor);
}
