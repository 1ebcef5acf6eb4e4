// The view's side of drawing the plan: the painting passes it asks its plan painter for, and the
// follow-ups of a drawing that need the window (tracking, the planning-square question, moving).

#include "platform/base/message_service.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/description_builder.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"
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

PlanPaintPass CTrackView::MakePass(const platform::Device& dc) const {
    PlanPaintPass pass;
    pass.zoom = GetZoom();
    pass.zoomSlot = m_map.m_zoomSlot;
    pass.numberZoom = m_map.m_zoom[1];
    // A piece on the mouse is drawn only as its ghost, once it has left its place.
    if (m_moving && m_feedback.dragMoved)
        pass.lifted = m_feedback.dragElement;
    pass.clip = GetClipBox(dc);
    pass.printExtent = m_printExtent;
    pass.hint = m_lastHint;
    pass.currentView = m_isCurrentView;
    pass.endsFresh = m_endsFresh;
    pass.inAreaCheck = m_inAreaCheck;
    pass.noTracking = m_noTrackOnce != 0;
    pass.background = WindowColour();
    return pass;
}

void CTrackView::OnDraw(platform::Device& dc) {
    const PlanPaintPass pass = MakePass(dc);
    if (!dc.IsPrinting() && pass.zoomSlot < kPrintScaleSlot && m_rulerSink) {
        const platform::Point a = dc.DPtoLP({0, 0});
        const platform::Point b = dc.DPtoLP({m_map.ClientWidthPx(), m_map.ClientHeightPx()});
        m_rulerSink(platform::Rect{a.x, a.y, b.x, b.y}.Normalized(), pass.zoom);
    }
    m_planPainter.Paint(dc, pass);
    m_endsFresh = false;
    if (m_planPainter.TrackingWanted())
        m_trackPending = true;
    if (m_planPainter.AreaCheckWanted())
        m_areaCheckPending = true;
    if (m_planPainter.ShowedCurrentEnd())
        m_noTrackOnce = 0;
    if (m_planPainter.HandlesCollected()) {
        const PlanHandles& h = m_planPainter.Handles();
        m_points = h.points;
        m_pointCount = h.count;
        m_extraHandles = h.extra;
    }
    m_statusText = m_planPainter.StatusText();
    if (m_statusSink && !m_statusText.empty())
        m_statusSink(m_statusText);
    m_lastHint = 4;
    m_changed = 0;
}

CTrackView::CurrentPositionKey CTrackView::CurrentKey() const {
    CurrentPositionKey key;
    if (m_pDoc == nullptr)
        return key;
    key.element = m_pDoc->GetCurrentPos();
    key.endFlag = m_pDoc->m_bCurrentEndFlag;
    if (key.endFlag) {
        key.endElement = m_pDoc->m_currentEnd.m_pElement;
        key.end = m_pDoc->m_currentEnd.m_nEnd;
        key.x = m_pDoc->m_currentEnd.m_x;
        key.y = m_pDoc->m_currentEnd.m_y;
    }
    return key;
}

void CTrackView::SetHoverHighlight(CGleis* element, const CVerbindPos* end) {
    m_planPainter.SetHoverHighlight(element, end);
    m_cacheValid = false;
    viewport()->update();
}

void CTrackView::CheckPlanningArea() {
    m_areaCheckPending = false;
    if (m_pDoc == nullptr || m_inAreaCheck || !m_pDoc->DeleteElementsOutsideArea(false))
        return;
    m_inAreaCheck = true;
    const int answer = platform::ShowMessage(IDS_OUTSIDE_PLANNING_AREA,
                                             platform::MB_OKCANCEL | platform::MB_ICONEXCLAMATION);
    if (answer == platform::IDOK)
        m_pDoc->DeleteElementsOutsideArea(true);
    else
        m_pDoc->Undo();
    m_pDoc->m_nMarkedCount = 0;
    m_pDoc->SetCurrentPos(nullptr);
    m_pDoc->ClearEndPositions();
    m_inAreaCheck = false;
    OnUpdate(0);
}

void CTrackView::AfterDrawing() {
    if (m_trackPending) {
        m_trackPending = false;
        if (m_pDoc && m_pDoc->m_bCurrentEndFlag)
            CenterOn(m_pDoc->m_currentEnd.m_x, m_pDoc->m_currentEnd.m_y, false);
    }
    if (m_areaCheckPending)
        CheckPlanningArea();
}

void CTrackView::SetPlanExtent(bool markedOnly) {
    if (m_pDoc == nullptr)
        return;
    const std::array<int, 4>& e = markedOnly ? m_pDoc->m_markedExtents : m_pDoc->m_planExtents;
    m_printExtent = {e[0] - 10, e[1] + 10, e[2] - 10, e[3] + 10};
}

void CTrackView::BeginMoveElement(CGleis* element, float offsetX, float offsetY) {
    if (m_pDoc == nullptr || element == nullptr)
        return;
    m_pDoc->SetCurrentPos(element);
    for (const auto& e : m_pDoc->Elements())
        e->m_bMarked = false;
    m_pDoc->m_nMarkedCount = 0;
    Capture();
    m_moving = 1;
    m_moveCaptured = 1;
    m_moveStarted = 1;
    m_grabPoint = {offsetX, offsetY};
    m_feedback.dragElement = element;
    m_feedback.dragX = element->m_x;
    m_feedback.dragY = element->m_y;
    m_feedback.dragAngle = element->m_angle;
    m_feedback.dragMoved = false;
}

bool CTrackView::BendFlexTurnout(int delta) {
    if (m_pDoc == nullptr)
        return false;
    CGleis* element = m_pDoc->GetCurrentPos();
    const CGleisDef* def = element ? FindDef(element->m_nKey) : nullptr;
    if (def == nullptr || !def->IsFlexTurnout())
        return false;
    TurnoutRecord limits;
    MakeFlexTurnoutDescription(*def, element->m_fExtraFloat, &limits);
    const float low = std::min(limits.values[0], limits.values[1]);
    const float high = std::max(limits.values[0], limits.values[1]);
    float bend = element->m_fExtraFloat + static_cast<float>(delta / 120) * 0.1f;
    bend = std::clamp(bend, low, high);
    if (std::fabs(bend) < 0.01f)
        bend = 0.0f;
    element->m_fExtraFloat = bend;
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
