/*
 * Gives mouse operations their default handlers and their access to the view, and keeps the
 * program's one pending operation. The defaults do nothing or report the input as not taken, so a
 * derived operation overrides just the inputs it needs. The static helpers forward to the view's
 * members, which lets derived operations work without touching those directly. PendingOperation
 * owns the running operation and parks a replaced or cleared one in a list, because one of its
 * handlers may still be executing. The list is emptied when no handler is counted as running.
 */
#include "track/view/operations/mouse_operation.h"

#include "platform/ui/command_target.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/view/track_view.h"

#include <QWheelEvent>
#include <cmath>

void MouseOperation::Press(CTrackView&, unsigned, DevicePoint) {}
void MouseOperation::Move(CTrackView&, unsigned, DevicePoint) {}
void MouseOperation::Release(CTrackView&, unsigned, DevicePoint) {}
bool MouseOperation::DoubleClick(CTrackView&, unsigned) {
    return false;
}
bool MouseOperation::Key(CTrackView&, const QKeyEvent&) {
    return false;
}
bool MouseOperation::KeyFirst(const QKeyEvent&) const {
    return false;
}
void MouseOperation::Cancel(CTrackView&) {}
void MouseOperation::DrawFeedback(CTrackView&, platform::Device&) {}

// Needs a view that has a document, since the pointer is dereferenced without a test.
CTrackDoc& MouseOperation::Doc(CTrackView& view) {
    return *view.m_pDoc;
}

MouseFeedback& MouseOperation::Feedback(CTrackView& view) {
    return view.m_feedback;
}

const MouseSettings& MouseOperation::Settings(CTrackView& view) {
    return view.m_mouseSettings;
}

ViewMapping& MouseOperation::Map(CTrackView& view) {
    return view.m_map;
}

void MouseOperation::ReleaseCapture(CTrackView& view) {
    view.ReleaseCapture();
}

void MouseOperation::ShowStatus(CTrackView& view, const std::string& text) {
    view.ShowStatus(text);
}

void MouseOperation::ShowMarkedLength(CTrackView& view) {
    view.ShowMarkedLength();
}

void MouseOperation::Scrolled(CTrackView& view) {
    view.SyncScrollBars();
    // The cached picture still shows the old scroll position, so it must not be used for the next
    // paint.
    view.m_cacheValid = false;
}

// This marks the picture as stale but asks for no paint; Repaint does that.
void MouseOperation::RedrawPlan(CTrackView& view) {
    view.m_cacheValid = false;
}

void MouseOperation::SetPaintHint(CTrackView& view, int hint) {
    view.m_lastHint = hint;
}

std::array<PlanPointF, 160>& MouseOperation::HandlePoints(CTrackView& view) {
    return view.m_points;
}

int& MouseOperation::HandleCount(CTrackView& view) {
    return view.m_pointCount;
}

int& MouseOperation::ExtraHandles(CTrackView& view) {
    return view.m_extraHandles;
}

void MouseOperation::SetCursor(CTrackView& view, int shape) {
    view.viewport()->setCursor(static_cast<Qt::CursorShape>(shape));
}

void MouseOperation::UnsetCursor(CTrackView& view) {
    view.viewport()->unsetCursor();
}

void MouseOperation::Repaint(CTrackView& view) {
    view.viewport()->update();
}

PlanPointF MouseOperation::PlanAt(CTrackView& view, DevicePoint point) {
    return view.ClientToPlan(point.x, point.y);
}

LogicalPoint MouseOperation::LogicalAt(CTrackView& view, DevicePoint point) {
    return view.m_map.DeviceToLogical(point);
}

int MouseOperation::PickRadius() {
    return TheTrackDocApp().m_nPickRadius;
}

std::optional<MouseOperation::EndPair> MouseOperation::PickOtherFreeEnd(CTrackView& view, DevicePoint point,
                                                                        bool quietOnOwnElement) {
    CTrackDoc& doc = Doc(view);
    const PlanPointF plan = PlanAt(view, point);
    // Capture and cursor are given back before the checks, so the click ends the entry whether or
    // not it hit a usable end.
    ReleaseCapture(view);
    UnsetCursor(view);
    const CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, false, PickRadius());
    if (hit == nullptr || !doc.HasCurrentEnd()) {
        doc.Beep();
        return std::nullopt;
    }
    // Both ends are copied by value, so the result does not depend on the document's pointers
    // after the return.
    const EndPair ends{*doc.GetCurrentEnd(), *hit};
    const bool ownElement = ends.picked.m_pElement == ends.current.m_pElement;
    if (ownElement && quietOnOwnElement)
        return std::nullopt;
    // A reference point or a joined end is no end to connect to.
    if (ownElement || ends.picked.m_nEnd < 1 || !doc.IsEndFree(&ends.picked)) {
        doc.Beep();
        return std::nullopt;
    }
    return ends;
}

// Each element is changed in place, drawn and put back before the next one, because the painter
// reads position, angle and bounds from the element itself. Leaving the loop body before the
// restore would leave a document element displaced.
void MouseOperation::DrawGhosts(CTrackView& view, platform::Device& dc, const std::vector<CGleis*>& elements,
                                const std::array<float, 3>& from, const std::array<float, 3>& to) {
    // The turn is from minus to, so the formulas below rotate by its negative. With from angle 0
    // and to angle 90 degrees, c is 0 and s is -1: an element 10 mm along x from the grab point
    // lands 10 mm along y from the target, its angle raised by 90 degrees.
    const float turn = NormWinkel(from[2] - to[2]);
    const float c = std::cos(turn), s = std::sin(turn);
    for (CGleis* element : elements) {
        const float x = element->m_x, y = element->m_y, angle = element->m_angle;
        const platform::Rect bounds = element->m_rcBounds;
        const float u = x - from[0], v = y - from[1];
        element->m_x = to[0] + u * c + v * s;
        element->m_y = to[1] - u * s + v * c;
        element->m_angle = NormWinkel(angle - turn);
        // A turned element needs its box computed anew from its definition. For a pure shift the
        // old box is moved by the rounded offset, which keeps its size.
        if (turn != 0.0f) {
            element->CalcBounds(plan_edit::FindDef(element->m_nKey));
        } else {
            const int dx = ViewMapping::RoundToInt(element->m_x - x);
            const int dy = ViewMapping::RoundToInt(element->m_y - y);
            element->m_rcBounds = {bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
        }
        view.Painter().DrawItem(*element, dc, nullptr, false);
        element->m_x = x;
        element->m_y = y;
        element->m_angle = angle;
        element->m_rcBounds = bounds;
    }
}

bool MouseOperation::WheelTurned(CTrackView&, int) {
    return false;
}

void MouseOperation::Wheel(CTrackView& view, QWheelEvent& event) {
    view.wheelEvent(&event);
}

// ---- the pending operation --------------------------------------------------------------------

void PendingOperation::Arm(std::unique_ptr<MouseOperation> next) {
    // The old operation is parked, not deleted, since this call may come from its own handler. The
    // test keeps null entries out of the list.
    if (operation)
        ended.push_back(std::move(operation));
    operation = std::move(next);
    // Taken at arming time, so the operation remembers the command that started it; the owner is
    // not set here.
    command = platform::CommandTarget::Running();
    Collect();
}

void PendingOperation::Clear() {
    if (operation)
        ended.push_back(std::move(operation));
    owner = nullptr;
    command = 0;
    Collect();
}

// While running is above 0 the ended operations stay alive, so Collect has to be called again once
// the last handler has returned.
void PendingOperation::Collect() {
    if (running == 0)
        ended.clear();
}

PendingOperation& ThePendingOperation() {
    // Created at the first call and shared by all callers, which is what limits the program to one
    // pending operation.
    static PendingOperation pending;
    return pending;
}
