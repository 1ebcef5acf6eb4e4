// The view's side of drawing the plan: the painting passes it asks its plan painter for, and what
// follows an update of the plan (automatic tracking, a piece hung on the mouse, bending).

#include "platform/base/message_service.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/description_builder.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const CGleisDef* FindDef(uint16_t key) {
    return TheTrackApp().FindGleisDef(key);
}

// The system's window colour, the background of the plan on the screen.
platform::ColorRef WindowColour() {
    const QColor c = QApplication::palette().color(QPalette::Base);
    return platform::Rgb(c.red(), c.green(), c.blue());
}

} // namespace

// Collects the state of the view that one painting pass depends on, without changing the view.
// OnDraw has to call it before it resets the hint.
PlanPaintPass CTrackView::MakePass(const platform::Device& dc) const {
    PlanPaintPass pass;
    pass.zoom = GetZoom();
    pass.zoomSlot = m_map.m_zoomSlot;
    pass.numberZoom = m_map.m_zoom[1];
    // A piece on the mouse is drawn only as its ghost, once it has left its place.
    if (m_feedback.dragElement != nullptr && m_feedback.dragMoved)
        pass.lifted = m_feedback.dragElement;
    pass.clip = GetClipBox(dc);
    pass.printExtent = m_printExtent;
    pass.hint = m_lastHint;
    pass.currentView = m_isCurrentView;
    // Every edit records the ends of what it touched: no drawing of the view records them.
    pass.endsFresh = true;
    // Exported pictures of the plan are white behind their texts whatever the screen's colours.
    pass.background = m_map.m_zoomSlot >= kPreviewSlot ? platform::Rgb(255, 255, 255) : WindowColour();
    return pass;
}

// Paints in a fixed order: rulers, plan, page grid. The handles and the status text are results of
// the painter's pass, so they are fetched only after Paint.
void CTrackView::OnDraw(platform::Device& dc) {
    const PlanPaintPass pass = MakePass(dc);
    if (!dc.IsPrinting() && pass.zoomSlot < kPrintScaleSlot && m_rulerSink) {
        // The corners of the window in logical units. Normalized() orders them, since an axis that
        // points upwards would give a rectangle with its edges swapped.
        const platform::Point a = dc.DPtoLP({0, 0});
        const platform::Point b = dc.DPtoLP({m_map.ClientWidthPx(), m_map.ClientHeightPx()});
        m_rulerSink(platform::Rect{a.x, a.y, b.x, b.y}.Normalized(), pass.zoom);
    }
    m_planPainter.Paint(dc, pass);
    DrawPageGrid(dc);
    // A pass that collected no handles leaves those of an earlier one in place.
    if (m_planPainter.HandlesCollected()) {
        const PlanHandles& h = m_planPainter.Handles();
        m_points = h.points;
        m_pointCount = h.count;
        m_extraHandles = h.extra;
    }
    // An empty text is stored but not sent on, so the sink keeps what it showed last.
    m_statusText = m_planPainter.StatusText();
    if (m_statusSink && !m_statusText.empty())
        m_statusSink(m_statusText);
    // The hint of an update serves one drawing only. DrawExportPicture saves and restores both
    // values because this would otherwise use up the hint meant for the screen.
    m_lastHint = 4;
    m_changed = 0;
}

CTrackView::CurrentPositionKey CTrackView::CurrentKey() const {
    CurrentPositionKey key;
    if (m_pDoc == nullptr)
        return key;
    key.element = m_pDoc->GetCurrentPos();
    key.endFlag = m_pDoc->IsCurrentEndSet();
    // Without a current end the other fields keep their defaults, so leftovers of an earlier end
    // cannot make two keys differ.
    if (key.endFlag) {
        const CVerbindPos& end = m_pDoc->CurrentEnd();
        key.endElement = end.m_pElement;
        key.end = end.m_nEnd;
        key.x = end.m_x;
        key.y = end.m_y;
    }
    return key;
}

void CTrackView::SetHoverHighlight(CGleis* element, const CVerbindPos* end) {
    m_planPainter.SetHoverHighlight(element, end);
    // The plan painter draws the highlight as part of the cached picture, so repainting alone
    // would not show the change.
    m_cacheValid = false;
    viewport()->update();
}

void CTrackView::FollowCurrentEnd() {
    // Automatic tracking keeps the current end inside the middle two thirds of the window.
    if (m_pDoc == nullptr || !m_isCurrentView || !m_pDoc->IsAutoTracking() || !m_pDoc->HasCurrentEnd() ||
        m_map.m_zoomSlot >= kPrintScaleSlot)
        return;
    const int w = m_map.ClientWidthPx(), h = m_map.ClientHeightPx();
    if (w <= 0 || h <= 0)
        return;
    const LogicalPoint a = m_map.DeviceToLogical({0, 0});
    const LogicalPoint b = m_map.DeviceToLogical({w, h});
    const platform::Rect client = platform::Rect{a.x, a.y, b.x, b.y}.Normalized();
    // A sixth is kept free on each side: in a window 600 units wide the end may lie from 100 to
    // 500 before the view is centred on it.
    const int mx = client.Width() / 6, my = client.Height() / 6;
    const CVerbindPos& end = m_pDoc->CurrentEnd();
    // Plan mm times zoom gives logical units, the same as the window rectangle above.
    const int lx = ViewMapping::RoundToInt(end.m_x * GetZoom());
    const int ly = ViewMapping::RoundToInt(end.m_y * GetZoom());
    if (lx < client.left + mx || lx > client.right - mx || ly < client.top + my || ly > client.bottom - my)
        CenterOn(end.m_x, end.m_y, false);
}

// Takes the extents as the document holds them; a caller that needs them current runs
// RecalcExtents first. The result replaces the print extent, which is why ExportPicture saves and
// restores it around the call.
void CTrackView::SetPlanExtent(bool markedOnly) {
    if (m_pDoc == nullptr)
        return;
    const std::array<int, 4>& e = markedOnly ? m_pDoc->MarkedExtents() : m_pDoc->PlanExtents();
    // Order min x, max x, min y, max y, widened by 10 mm: {0, 188, -10, 10} becomes {-10, 198,
    // -20, 20}.
    m_printExtent = {e[0] - 10, e[1] + 10, e[2] - 10, e[3] + 10};
}

void CTrackView::BeginMoveElement(CGleis* element, float offsetX, float offsetY) {
    if (m_pDoc == nullptr || element == nullptr)
        return;
    if (HoldsCapture())
        CancelPendingOperation(); // one operation at a time
    // Only after the cancelling above, so that the feedback filled here belongs to the new
    // operation when it is armed.
    HoldForDrag(element);
    Arm(std::make_unique<ElementDragOperation>(PlanPointF{offsetX, offsetY}, LogicalPoint{}, true, true),
        false);
}

// Needs a document and an element; BeginMoveElement checks both before the call.
void CTrackView::HoldForDrag(CGleis* element) {
    m_pDoc->SetCurrentPos(element);
    m_pDoc->ClearMarks();
    m_feedback.dragElement = element;
    m_feedback.dragX = element->m_x;
    m_feedback.dragY = element->m_y;
    m_feedback.dragAngle = element->m_angle;
    // As long as this is false, MakePass does not lift the element and the plan shows it in its
    // place.
    m_feedback.dragMoved = false;
}

// Changes the bend of the current element if it is a flex turnout; false means that nothing was
// changed.
bool CTrackView::BendFlexTurnout(int delta) {
    if (m_pDoc == nullptr)
        return false;
    CGleis* element = m_pDoc->GetCurrentPos();
    const CGleisDef* def = element ? FindDef(element->m_nKey) : nullptr;
    if (def == nullptr || !def->IsFlexTurnout())
        return false;
    TurnoutRecord limits;
    MakeFlexTurnoutDescription(*def, element->m_fExtraFloat, &limits);
    // The two limits may come in either order, while std::clamp needs the lower one first.
    const float low = std::min(limits.values[0], limits.values[1]);
    const float high = std::max(limits.values[0], limits.values[1]);
    // Integer division counts whole steps of 120: a delta of 240 adds 0.2, -120 takes off 0.1 and
    // 100 adds nothing.
    float bend = element->m_fExtraFloat + static_cast<float>(delta / 120) * 0.1f;
    bend = std::clamp(bend, low, high);
    // Repeated float steps of 0.1 can end beside zero by a tiny rest; this brings the piece back
    // to exactly straight.
    if (std::fabs(bend) < 0.01f)
        bend = 0.0f;
    m_pDoc->SetFlexTurnoutBend(*element, bend);
    // A second record, since the first was made with the old bend and the radii shown must fit the
    // new one.
    TurnoutRecord radii;
    MakeFlexTurnoutDescription(*def, bend, &radii);
    char text[128];
    std::snprintf(text, sizeof text, "Curvature: %1f\xB0, Radius; %.0fmm/%.0fmm", static_cast<double>(bend),
                  static_cast<double>(radii.values[3]), static_cast<double>(radii.values[4]));
    m_statusText = text;
    if (m_statusSink)
        m_statusSink(m_statusText);
    OnUpdate(0);
    return true;
}
