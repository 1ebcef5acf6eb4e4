// How the drags of the plan view begin: moving along the alignment, the new point 0/0 from a
// ruler, the additional-information label, point handles and picture corners (the operations
// themselves are in track/view/operations); the dialogs a piece placed by the mouse gets, and the
// drags' feedback over the picture of the plan.

#include "platform/base/c_number.h"
#include "platform/base/string_table.h"
#include "platform/gdi/device.h"
#include "platform/ui/command_target.h"
#include "track/dialogs/new_origin_dlg.h"
#include "track/dialogs/property_pages.h"
#include "track/document/element_properties.h"
#include "track/document/freehand_symbol.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/reserved_keys.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/drawn_item.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QCursor>
#include <QDialog>
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

namespace {

// Half the length of the alignment line through the chosen end (plan mm).
constexpr float kAlignLineHalf = 2500.0f;
// A label is grabbed only when it lies less than this much farther than the nearest end.
constexpr float kLabelPreference = 5.0f;

int Round(float v) {
    return ViewMapping::RoundToInt(v);
}

} // namespace

// The shape text that draws the open polyline through the points, each chord turned from the
// one before, starting from the direction `start` (radians): mode 2 "T<turn>,<length>,", modes 0
// and 1 a pen-down line for the first chord, mode 0 with each chord marked by "I".
std::string CTrackView::MakePolylineText(std::span<const PlanPointF> points, int mode, float start) {
    return PolylineShapeText(points, mode, start);
}

void CTrackView::RegisterDragCommands() {
    m_commands.On(ID_EDIT_MOVE_ALONG_ALIGNMENT, [this] {
        if (!m_pDoc->HasCurrentEnd())
            return m_pDoc->Beep();
        CancelPendingOperation();
        if (!m_pDoc->StartMoveAlongAlignment() || !m_pDoc->IsMovingItems())
            return;
        ThePendingOperation().AutoScrollArmed = false;
        // The direction the items slide in: the current end's as the move begins.
        Arm(std::make_unique<MoveItemsOperation>(true, m_pDoc->GetCurrentEnd()->m_angle), true);
        ShowStatus("");
        m_pDoc->UpdateAllViews(0);
    });
    m_commands.OnUpdate(ID_EDIT_MOVE_ALONG_ALIGNMENT,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->IsCurrentEndOnShownLayer()); });
}

// ---- move along the alignment -------------------------------------------------------------------

// ---- label, origin: arming, moving, releasing --------------------------------------------------

bool CTrackView::ArmNewOrigin(DevicePoint point) {
    // A ruler hands its press to the view at (-1, -1).
    if (point.x != -1 || point.y != -1)
        return false;
    BeginNewOperation();
    m_feedback.origin = false;
    Arm(std::make_unique<NewOriginOperation>(), false);
    return true;
}

bool CTrackView::BeginLabelDrag(PlanPointF plan, LogicalPoint logical, const CVerbindPos* hit) {
    CTrackDoc& doc = *m_pDoc;
    const InfoBox& box = GetInfoBox();
    if (!doc.ShowsAdditionalInfo() || box.element == nullptr || box.element != doc.GetCurrentPos())
        return false;
    const float distance = std::hypot(plan.x - box.x, plan.y - box.y);
    const float toEnd = hit != nullptr ? std::hypot(plan.x - hit->m_x, plan.y - hit->m_y) : FLT_MAX;
    if (distance > static_cast<float>(TheTrackDocApp().m_nPickRadius) || distance >= toEnd + kLabelPreference)
        return false;
    MouseFeedback& f = m_feedback;
    f.labelElement = box.element;
    // The label hangs at its distance from the anchor in its direction.
    const float length = box.element->m_fTextSize;
    f.labelAnchor = {box.x - length * std::cos(box.direction), box.y - length * std::sin(box.direction)};
    f.labelBaseAngle = box.direction - box.element->m_fTextAngle;
    f.labelWidth = box.width;
    f.labelHeight = box.height;
    f.labelBox = false;
    Arm(std::make_unique<LabelDragOperation>(logical), false);
    return true;
}

// ---- point handles ------------------------------------------------------------------------------

int CTrackView::HitTestHandles(LogicalPoint logical, bool corners) const {
    // The handles are those the last drawing collected for the current element: the points of
    // a drawn item, or the four corners of a picture.
    const auto [element, def, item] = CurrentItemOf(*m_pDoc);
    if (item == HandleItem::None || m_planPainter.InfoElement() != element ||
        (item == HandleItem::Picture) != corners)
        return -1;
    if (corners && m_pointCount < 4)
        return -1;
    const int half = std::max(10, Round(3.0f * GetZoom()));
    const int count =
        corners ? 4 : std::clamp(m_pointCount + m_extraHandles, 0, static_cast<int>(m_points.size()));
    // A cable's two ends lie on terminals, which only a drop onto another terminal could change:
    // they are not offered.
    const bool cable = element->m_nKey == kOwnDescriptionKey;
    int hit = -1;
    for (int i = 0; i < count; ++i) {
        if (cable && (i == 0 || i == m_pointCount - 1))
            continue;
        const PlanPointF& p = m_points[static_cast<std::size_t>(i)];
        if (std::abs(Round(p.x * GetZoom()) - logical.x) <= half &&
            std::abs(Round(p.y * GetZoom()) - logical.y) <= half)
            hit = i;
    }
    return hit;
}

bool CTrackView::HoverHandles(LogicalPoint logical) {
    if (m_pDoc == nullptr)
        return false;
    if (HitTestHandles(logical) >= 0) {
        viewport()->setCursor(Qt::CrossCursor);
        // A plate's corner takes its neighbours along unless Shift is held.
        if (CurrentItemOf(*m_pDoc).kind == HandleItem::Plate)
            ShowStatus(platform::LoadString(IDS_MOVE_PLATE_POINT));
        return true;
    }
    const int corner = HitTestHandles(logical, true);
    if (corner < 0)
        return false;
    viewport()->setCursor(corner == 1 || corner == 3 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    return true;
}

bool CTrackView::BeginHandleDrag(LogicalPoint logical) {
    const int hit = HitTestHandles(logical);
    if (hit < 0)
        return BeginCornerDrag(logical);
    if (hit >= m_pointCount && m_pointCount >= kMaxItemPoints) {
        // A midpoint would add a point the item has no room for.
        m_pDoc->Beep();
        return true;
    }
    ThePendingOperation().AutoScrollArmed = false;
    m_feedback.handleLine = true;
    Arm(std::make_unique<HandleDragOperation>(hit), false);
    return true;
}

bool CTrackView::BeginCornerDrag(LogicalPoint logical) {
    const int corner = HitTestHandles(logical, true);
    if (corner < 0)
        return false;
    ThePendingOperation().AutoScrollArmed = false;
    m_points[4] = m_points[0]; // the outline closes on its first corner
    m_feedback.handleLine = true;
    m_feedback.handleClosed = true;
    viewport()->setCursor(corner == 1 || corner == 3 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    Arm(std::make_unique<PictureResizeOperation>(corner), false);
    return true;
}

// ---- a piece placed by the mouse ---------------------------------------------------------------

std::optional<CTrackDoc::PlacedPieceValues> CTrackView::AskPlacedPiece(const CGleis& element) {
    CNewOriginDlg dlg;
    dlg.m_nX = Round(element.m_x);
    dlg.m_nY = Round(element.m_y);
    dlg.m_nAngle = Round(NormWinkel(element.m_angle) * kRadToDeg);
    dlg.m_nHeight = element.m_nHeight0;
    dlg.m_pElement = &element;
    dlg.m_placeBeside = [this, &element](QWidget& window) {
        const platform::Rect& b = element.m_rcBounds;
        PlaceDialogBeside(window, static_cast<float>(b.left), static_cast<float>(b.top),
                          static_cast<float>(b.right), static_cast<float>(b.bottom));
    };
    // The piece may go anywhere inside the planning square.
    dlg.m_nPositionLimit = std::min(CNewOriginDlg::kPositionLimit, m_pDoc->GetAreaLimit() / 2);
    if (dlg.DoModal() != platform::IDOK)
        return std::nullopt; // the piece stays where it was dropped
    return CTrackDoc::PlacedPieceValues{dlg.m_nX, dlg.m_nY, dlg.m_nAngle, dlg.m_nHeight};
}

void CTrackView::OfferTurnoutAccessories() {
    SheetRunner sheets;
    // The sheet opens beside the turnout.
    sheets.prepare = [this](CEigenschaftenDlg& sheet) {
        if (CGleis* turnout = sheet.element; turnout != nullptr && !turnout->BoundsAreZero())
            sheet.placement = [this, turnout](QDialog& form) {
                const platform::Rect& b = turnout->m_rcBounds;
                PlaceDialogBeside(form, static_cast<float>(b.left), static_cast<float>(b.top),
                                  static_cast<float>(b.right), static_cast<float>(b.bottom));
            };
    };
    AskTurnoutAccessories(*m_pDoc, sheets);
}

// ---- feedback -----------------------------------------------------------------------------------

void CTrackView::DrawDragFeedback(platform::Device& dc) {
    const MouseFeedback& f = m_feedback;
    const float zoom = GetZoom();
    const auto at = [zoom](float x, float y) { return platform::Point{Round(x * zoom), Round(y * zoom)}; };
    const platform::PenGuard pen(dc, platform::Pen::Solid(0, platform::Rgb(0, 0, 0)));
    const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::NullBrush());
    if (f.alignLine) {
        const float c = std::cos(f.alignAt.m_angle), s = std::sin(f.alignAt.m_angle);
        const platform::Point a = at(f.alignAt.m_x - kAlignLineHalf * c, f.alignAt.m_y - kAlignLineHalf * s);
        const platform::Point b = at(f.alignAt.m_x + kAlignLineHalf * c, f.alignAt.m_y + kAlignLineHalf * s);
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
    }
    if (f.facing) {
        for (float r : {f.facingRadius, f.closeRadius}) {
            if (r <= 0.0f)
                continue;
            const platform::Point lo = at(f.facingAt.m_x - r, f.facingAt.m_y - r);
            const platform::Point hi = at(f.facingAt.m_x + r, f.facingAt.m_y + r);
            dc.Ellipse({lo.x, hi.y, hi.x, lo.y});
        }
    }
    if (f.labelBox) {
        const platform::Point lo = at(f.labelAt.x - f.labelWidth / 2, f.labelAt.y);
        const platform::Point hi = at(f.labelAt.x + f.labelWidth / 2, f.labelAt.y + f.labelHeight);
        dc.Rectangle({lo.x, hi.y, hi.x, lo.y});
    }
    if (f.handleLine && m_pointCount >= 2) {
        // A picture's outline closes on its first corner.
        const int count = f.handleClosed ? 5 : std::min(m_pointCount, kMaxItemPoints);
        std::vector<platform::Point> line;
        for (int i = 0; i < count; ++i)
            line.push_back(
                at(m_points[static_cast<std::size_t>(i)].x, m_points[static_cast<std::size_t>(i)].y));
        dc.Polyline(line);
    }
    if (f.origin) {
        // Two axes through the point that becomes 0/0, across the window.
        const platform::Rect client = GetClipBox(dc);
        const platform::Point o = at(f.originAt.x, f.originAt.y);
        dc.MoveTo(client.left, o.y);
        dc.LineTo(client.right, o.y);
        dc.MoveTo(o.x, client.top);
        dc.LineTo(o.x, client.bottom);
    }
    dc.SelectBrush(oldBrush);
}
