// Divide flex symbol: the nearest point of the piece follows the pointer as a mark across the
// track, and the click divides the piece there.

#include "track/document/flex_builder.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <cmath>

void FlexDivideOperation::Follow(CTrackView& view, DevicePoint point) {
    const PlanPointF plan = PlanAt(view, point);
    // The piece may have gone meanwhile (an Undo from the menu): then there is nothing to divide.
    m_split.reset();
    if (Doc(view).GetFlexToDivide() == m_element)
        m_split = Doc(view).NearestFlexPoint(*m_element, plan.x, plan.y);
    MouseFeedback& f = Feedback(view);
    f.planPolyline.clear();
    if (m_split) {
        // A mark of one and a half track widths across the piece.
        const CGleisDef* def = plan_edit::FindDef(m_element->m_nKey);
        float width = def != nullptr ? FlexParamsOfDefinition(*def, false).widthCode : 0.0f;
        if (width <= 0.0f)
            width = 30.0f;
        const float half = 0.75f * width;
        const float nx = -std::sin(m_split->direction) * half, ny = std::cos(m_split->direction) * half;
        f.planPolyline = {{m_split->x - nx, m_split->y - ny}, {m_split->x + nx, m_split->y + ny}};
    }
    Repaint(view);
}

void FlexDivideOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    SetCursor(view, Qt::CrossCursor);
    Follow(view, point);
}

void FlexDivideOperation::Release(CTrackView& view, unsigned, DevicePoint point) {
    Follow(view, point);
    const std::optional<CTrackDoc::FlexSplitPoint> split = m_split;
    CGleis* element = m_element;
    CTrackDoc& doc = Doc(view);
    ReleaseCapture(view);
    UnsetCursor(view);
    Feedback(view).planPolyline.clear();
    if (!split) {
        doc.Beep();
        return;
    }
    doc.DivideFlexAt(*element, *split);
    doc.UpdateAllViews(0);
}
