// Drags of the plan view that end in one undo step each: the marked items moved along the
// alignment of the current end (with the free end facing a chosen end shown), the plan's new
// point 0/0 dragged from a ruler, the additional-information label of the current element, the
// point handles of the current drawn item, and the "New origin" dialog for a piece that was
// placed by the mouse. Their feedback is state that
// the paint event draws over the cached picture of the plan.

#include "platform/base/c_number.h"
#include "platform/gdi/device.h"
#include "platform/ui/command_target.h"
#include "track/dialogs/new_origin_dlg.h"
#include "track/dialogs/property_pages.h"
#include "track/document/element_properties.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/reserved_keys.h"
#include "track/library/track_app_base.h"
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

// A drawn item has at most this many points; a midpoint handle inserts one only below it.
constexpr int kMaxItemPoints = 80;

// How the points of an item are written back into its description when a handle was dragged.
enum class HandleItem { None, Polyline, GraphicLine, Platform, Cable, Picture };

// The items whose points the mouse edits: those that own their description (an own symbol used
// by this element alone, or a cable's own shape string). A library definition that other
// elements share is never rewritten.
HandleItem HandleItemOf(const CGleis& element, const CGleisDef& def) {
    if (element.m_nKey == kOwnDescriptionKey)
        return (element.m_wFlags & kFlagDeviceIds) ? HandleItem::None : HandleItem::Cable;
    if (!CGleisDef::IsOwnNumber(def.m_nKey) || def.IsPlatte() || def.IsSpante())
        return HandleItem::None;
    if (def.IsImage())
        return HandleItem::Picture;
    if (def.IsPlatform())
        return HandleItem::Platform;
    if (def.IsGraphicLine())
        return HandleItem::GraphicLine;
    return def.IsFreehandLine() ? HandleItem::Polyline : HandleItem::None;
}

// The current element, its definition and how its handles edit it.
struct CurrentItem {
    CGleis* element = nullptr;
    CGleisDef* def = nullptr;
    HandleItem kind = HandleItem::None;
};

CurrentItem CurrentItemOf(const CTrackDoc& doc) {
    CurrentItem item;
    item.element = doc.GetCurrentPos();
    item.def = item.element != nullptr ? plan_edit::FindDef(item.element->m_nKey) : nullptr;
    if (item.def != nullptr)
        item.kind = HandleItemOf(*item.element, *item.def);
    return item;
}

} // namespace

// The shape text that draws the open polyline through the points, each chord turned from the
// one before, starting from the direction `start` (radians): mode 2 "T<turn>,<length>,", modes 0
// and 1 a pen-down line for the first chord, mode 0 with each chord marked by "I".
std::string CTrackView::MakePolylineText(std::span<const PlanPointF> points, int mode, float start) {
    std::string text;
    float before = start;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float dx = points[i].x - points[i - 1].x, dy = points[i].y - points[i - 1].y;
        const float direction = std::atan2(dy, dx);
        const double turn = NormWinkel(direction - before) * kRadToDeg;
        const double length = std::hypot(dx, dy);
        if (mode == 2)
            text += platform::FormatC("T%.3f,%.3f,", turn, length);
        else
            text += std::string(mode == 0 ? "I" : "") +
                    (i == 1 ? platform::FormatC("T%.2f,0,PL%.1f,", turn, length)
                            : platform::FormatC("T%.2f,%.1f,", turn, length));
        if (i == 1)
            text += "A";
        before = direction;
    }
    return text;
}

void CTrackView::RegisterDragCommands() {
    m_commands.On(ID_EDIT_MOVE_ALONG_ALIGNMENT, [this] {
        if (!m_pDoc->HasCurrentEnd())
            return m_pDoc->Beep();
        CancelPendingOperation();
        if (!m_pDoc->StartMoveAlongAlignment() || !m_pDoc->IsMovingItems())
            return;
        PendingOperation& pending = ThePendingOperation();
        pending.AutoScrollArmed = false;
        pending.MovingItems = true;
        pending.MoveAlongAlignment = true;
        pending.ItemsMoved = false;
        // The direction the items slide in: the current end's as the move begins.
        pending.AlignAngle = m_pDoc->GetCurrentEnd()->m_angle;
        ArmFromCommand();
        ShowStatus("");
        m_pDoc->UpdateAllViews(0);
    });
    m_commands.OnUpdate(ID_EDIT_MOVE_ALONG_ALIGNMENT,
                        [this](platform::CommandUi& ui) { ui.Enable(m_pDoc->HasCurrentEnd()); });
}

// ---- move along the alignment -------------------------------------------------------------------

bool CTrackView::TakeAlignmentClick() {
    PendingOperation& pending = ThePendingOperation();
    if (!pending.MoveAlongAlignment || !pending.AlignHoverEnd)
        return false;
    // A click on a free end of the moved items chooses the end whose partner is looked for.
    pending.AlignEnd = pending.AlignHoverEnd;
    pending.AlignHoverEnd.reset();
    pending.AlignClickTaken = true;
    m_feedback.alignLine = true;
    m_feedback.alignAt = *pending.AlignEnd;
    m_feedback.facing = false;
    viewport()->update();
    return true;
}

void CTrackView::FollowAlongAlignment(unsigned flags, PlanPointF plan) {
    PendingOperation& pending = ThePendingOperation();
    CTrackDoc& doc = *m_pDoc;
    if (pending.AlignClickTaken)
        return;
    pending.AlignHoverEnd.reset();
    const CVerbindPos* hit = doc.HitTestEnd(plan.x, plan.y, true, TheTrackDocApp().m_nPickRadius);
    if (hit == nullptr || hit->m_pElement == nullptr || !hit->m_pElement->m_bMarked) {
        viewport()->setCursor(Qt::ForbiddenCursor);
    } else if (hit->m_nEnd >= 1 && !pending.AlignEnd && doc.IsEndFree(hit)) {
        viewport()->setCursor(Qt::CrossCursor);
        pending.AlignHoverEnd = *hit;
    } else {
        viewport()->setCursor(Qt::SizeAllCursor);
    }
    MouseFeedback& f = m_feedback;
    if ((flags & kMouseLeft) == 0 || !f.groupGrabbed)
        return;
    viewport()->setCursor(Qt::SizeAllCursor);
    // The pointer projected onto the line through the grab point in the alignment direction.
    const float c = std::cos(pending.AlignAngle), s = std::sin(pending.AlignAngle);
    const float t = (plan.x - f.fromX) * c + (plan.y - f.fromY) * s;
    f.toX = f.fromX + t * c;
    f.toY = f.fromY + t * s;
    f.toAngle = f.fromAngle;
    std::string status = platform::FormatC("<- %.1f mm ->", static_cast<double>(std::fabs(t)));
    f.facing = false;
    if (pending.AlignEnd) {
        CVerbindPos moved = *pending.AlignEnd;
        moved.m_x += f.toX - f.fromX;
        moved.m_y += f.toY - f.fromY;
        f.alignLine = true;
        f.alignAt = moved;
        float lateral = 0.0f;
        if (const CVerbindPos* facing = doc.FindAlignedFreeEnd(moved, &lateral)) {
            pending.AlignFacingDistance = std::hypot(facing->m_x - moved.m_x, facing->m_y - moved.m_y);
            status += platform::FormatC("/ %s: %.1f mm", "Clearence",
                                        static_cast<double>(pending.AlignFacingDistance));
            const float width = TheTrackApp().m_interpreterState.CurrentTrackWidth;
            const float tolerance = doc.ConnectDistanceTolerance();
            f.facing = true;
            f.facingAt = *facing;
            f.facingRadius = width / 2;
            // The second circle shrinks onto the first as the ends close in; a system without a
            // distance tolerance shows only the first.
            f.closeRadius = tolerance > 0.0f ? width / 2 * pending.AlignFacingDistance / tolerance : 0.0f;
        }
    }
    ShowStatus(status);
    m_moveCaptured = 1;
    viewport()->update();
}

void CTrackView::FinishAlongAlignment() {
    PendingOperation& pending = ThePendingOperation();
    pending.MoveAlongAlignment = false;
    pending.MovingItems = false;
    pending.ItemsMoved = false;
    pending.AlignEnd.reset();
    pending.AlignHoverEnd.reset();
    m_feedback.alignLine = false;
    m_feedback.facing = false;
    ReleaseCapture();
    viewport()->unsetCursor();
    m_pDoc->FinishMoveAlongAlignment();
}

// ---- label, origin: arming, moving, releasing --------------------------------------------------

bool CTrackView::ArmNewOrigin(DevicePoint point) {
    // A ruler hands its press to the view at (-1, -1).
    if (point.x != -1 || point.y != -1)
        return false;
    PendingOperation& pending = BeginNewOperation();
    pending.NewOrigin = true;
    m_feedback.origin = false;
    Capture();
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
    PendingOperation& pending = ThePendingOperation();
    pending.LabelDrag = true;
    m_moveCaptured = 0;
    m_bandStart = {logical.x, logical.y};
    MouseFeedback& f = m_feedback;
    f.labelElement = box.element;
    // The label hangs at its distance from the anchor in its direction.
    const float length = box.element->m_fTextSize;
    f.labelAnchor = {box.x - length * std::cos(box.direction), box.y - length * std::sin(box.direction)};
    f.labelBaseAngle = box.direction - box.element->m_fTextAngle;
    f.labelWidth = box.width;
    f.labelHeight = box.height;
    f.labelBox = false;
    Capture();
    return true;
}

bool CTrackView::DragMouseMove(unsigned flags, DevicePoint point, PlanPointF plan, LogicalPoint logical) {
    PendingOperation& pending = ThePendingOperation();
    MouseFeedback& f = m_feedback;
    if (pending.NewOrigin) {
        const bool inside = point.x >= 0 && point.y >= 0 && point.x < m_map.ClientWidthPx() &&
                            point.y < m_map.ClientHeightPx();
        if (!inside) {
            viewport()->setCursor(Qt::ForbiddenCursor);
            return true;
        }
        viewport()->setCursor(Qt::CrossCursor);
        m_bandPrev = SnapPoint(plan.x, plan.y, false);
        m_bandEnd = {Round(m_bandPrev.x * GetZoom()), Round(m_bandPrev.y * GetZoom())};
        f.origin = true;
        f.originAt = m_bandPrev;
        ShowStatus("Define point 0/0");
        viewport()->update();
        return true;
    }
    if (pending.HandleDrag) {
        FollowHandle(flags, plan);
        return true;
    }
    if (pending.ImageResize) {
        FollowCorner(plan);
        return true;
    }
    if (pending.LabelDrag) {
        viewport()->setCursor(Qt::SizeAllCursor);
        m_bandStart = {logical.x, logical.y};
        f.labelBox = true;
        f.labelAt = plan;
        m_moveCaptured = 1;
        viewport()->update();
        return true;
    }
    return false;
}

bool CTrackView::DragButtonUp(DevicePoint point) {
    PendingOperation& pending = ThePendingOperation();
    CTrackDoc& doc = *m_pDoc;
    MouseFeedback& f = m_feedback;
    if (pending.LabelDrag) {
        pending.LabelDrag = false;
        ReleaseCapture();
        viewport()->unsetCursor();
        CGleis* element = f.labelElement;
        f.labelBox = false;
        f.labelElement = nullptr;
        if (m_moveCaptured && element != nullptr) {
            const float zoom = GetZoom();
            const float dx = static_cast<float>(m_bandStart.x) / zoom - f.labelAnchor.x;
            const float dy = static_cast<float>(m_bandStart.y) / zoom - f.labelAnchor.y;
            doc.PlaceLabel(*element, std::hypot(dx, dy), NormWinkel(std::atan2(dy, dx) - f.labelBaseAngle));
        }
        viewport()->update();
        return true;
    }
    if (pending.HandleDrag || pending.ImageResize) {
        const bool picture = pending.ImageResize;
        pending.HandleDrag = pending.ImageResize = false;
        f.handleLine = false;
        ReleaseCapture();
        viewport()->unsetCursor();
        if (m_moveCaptured && picture)
            ResizePictureByHandle();
        else if (m_moveCaptured)
            ApplyEditedPolyline();
        viewport()->update();
        return true;
    }
    if (pending.NewOrigin) {
        const bool inside = point.x >= 0 && point.y >= 0 && point.x < m_map.ClientWidthPx() &&
                            point.y < m_map.ClientHeightPx();
        const bool chosen = inside && f.origin;
        const PlanPointF to = m_bandPrev;
        pending.NewOrigin = false;
        f.origin = false;
        ReleaseCapture();
        viewport()->unsetCursor();
        ShowStatus("");
        if (!chosen || (to.x == 0.0f && to.y == 0.0f)) {
            viewport()->update();
            return true; // nothing moved: no step, the plan stays unmodified
        }
        // The plan stays where it was on the screen: the scroll follows the shift.
        const DevicePoint oldOrigin = m_map.PlanToDevice(0.0f, 0.0f);
        const DevicePoint chosenPoint = m_map.PlanToDevice(to.x, to.y);
        const DevicePoint scroll = m_map.GetDeviceScrollPosition();
        if (!doc.MoveOriginTo(to.x, to.y)) {
            viewport()->update();
            return true;
        }
        m_map.ScrollToDevicePosition(
            {scroll.x + oldOrigin.x - chosenPoint.x, scroll.y + oldOrigin.y - chosenPoint.y});
        SyncScrollBars();
        m_cacheValid = false;
        viewport()->update();
        return true;
    }
    return false;
}

void CTrackView::CancelDrags() {
    PendingOperation& pending = ThePendingOperation();
    // Neither the label nor the origin has changed the plan before the release.
    pending.LabelDrag = false;
    pending.NewOrigin = false;
    // The handles go back to the points the last drawing collected.
    if (pending.HandleDrag || pending.ImageResize)
        m_cacheValid = false, m_pointCount = 0, m_extraHandles = 0;
    pending.HandleDrag = false;
    pending.ImageResize = false;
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
    PendingOperation& pending = ThePendingOperation();
    pending.AutoScrollArmed = false;
    pending.HandleDrag = true;
    m_hotPoint = hit;
    m_moveCaptured = 0;
    const PlanPointF& p = m_points[static_cast<std::size_t>(hit)];
    m_bandStart = {Round(p.x * GetZoom()), Round(p.y * GetZoom())};
    m_feedback.handleLine = true;
    Capture();
    return true;
}

bool CTrackView::BeginCornerDrag(LogicalPoint logical) {
    const int corner = HitTestHandles(logical, true);
    if (corner < 0)
        return false;
    PendingOperation& pending = ThePendingOperation();
    pending.AutoScrollArmed = false;
    pending.ImageResize = true;
    m_cornerHit = corner;
    m_moveCaptured = 0;
    m_points[4] = m_points[0]; // the outline closes on its first corner
    m_feedback.handleLine = true;
    viewport()->setCursor(corner == 1 || corner == 3 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    Capture();
    return true;
}

void CTrackView::FollowCorner(PlanPointF plan) {
    // Corners 0 to 3: lower left, upper left, upper right, lower right. The opposite corner stays
    // and the picture keeps its proportions as last drawn.
    PlanPointF* p = m_points.data();
    const PlanPointF fixed = p[(m_cornerHit + 2) % 4];
    const PlanPointF moving = p[m_cornerHit];
    const float oldWidth = std::fabs(p[2].x - p[1].x), oldHeight = std::fabs(p[1].y - p[0].y);
    if (oldWidth <= 0.0f || oldHeight <= 0.0f)
        return;
    const float sx = moving.x >= fixed.x ? 1.0f : -1.0f, sy = moving.y >= fixed.y ? 1.0f : -1.0f;
    float width = (plan.x - fixed.x) * sx, height = (plan.y - fixed.y) * sy;
    if (width <= 0.0f || height <= 0.0f)
        return; // past the opposite corner: no picture
    if (width / height > oldWidth / oldHeight)
        height = width * oldHeight / oldWidth;
    else
        width = height * oldWidth / oldHeight;
    const float x = fixed.x + sx * width, y = fixed.y + sy * height;
    const float left = std::min(fixed.x, x), right = std::max(fixed.x, x);
    const float bottom = std::min(fixed.y, y), top = std::max(fixed.y, y);
    p[0] = {left, bottom};
    p[1] = {left, top};
    p[2] = {right, top};
    p[3] = {right, bottom};
    p[4] = p[0];
    m_moveCaptured = 1;
    viewport()->update();
}

void CTrackView::ResizePictureByHandle() {
    const auto [element, def, item] = CurrentItemOf(*m_pDoc);
    if (item != HandleItem::Picture)
        return;
    int oldWidth = 0, oldHeight = 0, number = 0;
    float third = 0.0f;
    std::string path;
    if (platform::ScanC(def->m_strDescription, "AG%i,%i,%f,%i,%[^,]", &oldWidth, &oldHeight, &third, &number,
                        &path) != 5)
        return;
    const int width = Round(m_points[2].x - m_points[1].x);
    const int height = Round(m_points[1].y - m_points[0].y);
    // The picture hangs from its upper left corner: it moves so that the opposite corner stays.
    const float dw = static_cast<float>(width - oldWidth), dh = static_cast<float>(height - oldHeight);
    PlanPointF at{element->m_x, element->m_y};
    if (m_cornerHit == 0 || m_cornerHit == 1)
        at.x -= dw;
    if (m_cornerHit == 1 || m_cornerHit == 2)
        at.y += dh;
    m_pointCount = 0; // drawn anew, the picture gives its corners again
    m_pDoc->ChangeItemShape(*element,
                            platform::FormatC("AG%i,%i,%.4f,%i,%s,#", width, height, third, number, path),
                            false, at, UndoAction::ImageSize);
}

void CTrackView::FollowHandle(unsigned flags, PlanPointF plan) {
    viewport()->setCursor(Qt::CrossCursor);
    if (m_hotPoint >= m_pointCount) {
        // A midpoint: a new point goes in between its two neighbours.
        const int at = m_hotPoint - m_pointCount + 1;
        const PlanPointF handle = m_points[static_cast<std::size_t>(m_hotPoint)];
        for (int i = m_pointCount; i > at; --i)
            m_points[static_cast<std::size_t>(i)] = m_points[static_cast<std::size_t>(i - 1)];
        m_points[static_cast<std::size_t>(at)] = handle;
        m_hotPoint = at;
        ++m_pointCount;
        m_extraHandles = 0;
    }
    const HandleItem item = CurrentItemOf(*m_pDoc).kind;
    PlanPointF p = plan;
    if (item == HandleItem::Cable && (flags & kMouseCtrl) == 0) {
        // An inner cable point snaps, then lines up with a neighbour that lies nearer to the
        // pointer in x or in y than the snap moved it.
        p = SnapPoint(plan.x, plan.y, false);
        const PlanPointF& prev = m_points[static_cast<std::size_t>(m_hotPoint - 1)];
        const PlanPointF& next = m_points[static_cast<std::size_t>(m_hotPoint + 1)];
        const float nx = std::fabs(prev.x - plan.x) < std::fabs(next.x - plan.x) ? prev.x : next.x;
        const float ny = std::fabs(prev.y - plan.y) < std::fabs(next.y - plan.y) ? prev.y : next.y;
        if (std::fabs(nx - plan.x) < std::fabs(p.x - plan.x))
            p.x = nx;
        if (std::fabs(ny - plan.y) < std::fabs(p.y - plan.y))
            p.y = ny;
    } else if (item != HandleItem::Platform) {
        p = SnapPoint(plan.x, plan.y, (flags & kMouseCtrl) != 0);
    }
    m_points[static_cast<std::size_t>(m_hotPoint)] = p;
    m_moveCaptured = 1;
    viewport()->update();
}

void CTrackView::ApplyEditedPolyline() {
    CTrackDoc& doc = *m_pDoc;
    const auto [element, def, item] = CurrentItemOf(doc);
    const int count = std::clamp(m_pointCount, 0, kMaxItemPoints);
    if (item == HandleItem::None || item == HandleItem::Picture || count < 2)
        return;
    const std::span<const PlanPointF> points(m_points.data(), static_cast<std::size_t>(count));
    // What follows the points in the old text: the look of the item.
    auto tailFromLastI = [](const std::string& d, bool numberOnly) -> std::string {
        const std::size_t i = d.rfind('I');
        if (i == std::string::npos || i + 1 >= d.size())
            return "#\n";
        const char next = d[i + 1];
        if (numberOnly && !(std::isdigit(static_cast<unsigned char>(next)) || next == '-'))
            return "#\n";
        return d.substr(i);
    };
    auto headToN = [](const std::string& d, const char* none) {
        const std::size_t n = d.find(",N");
        return n == std::string::npos ? std::string(none) : d.substr(0, n + 2);
    };
    const float start = element->m_angle;
    const std::string& d = def->m_strDescription;
    std::string shape;
    switch (item) {
    case HandleItem::Cable:
        shape = headToN(element->m_strText, "NS0,N") + MakePolylineText(points, 2, start) + "#";
        break;
    case HandleItem::Platform:
        shape = headToN(d, "") + MakePolylineText(points, 0, start) + tailFromLastI(d, false);
        break;
    case HandleItem::GraphicLine: {
        std::size_t tail = d.find("Tp,0,");
        if (tail == std::string::npos)
            tail = d.find('Z');
        shape = MakePolylineText(points, 1, start) +
                (tail == std::string::npos ? std::string("#\n") : d.substr(tail));
        break;
    }
    case HandleItem::Polyline:
        shape = MakePolylineText(points, 0, start) + tailFromLastI(d, true);
        break;
    case HandleItem::None:
    case HandleItem::Picture:
        break;
    }
    const PlanPointF at = m_hotPoint == 0 ? points[0] : PlanPointF{element->m_x, element->m_y};
    m_pointCount = 0; // drawn anew, the item gives its handles again
    m_extraHandles = 0;
    doc.ChangeItemShape(*element, std::move(shape), item == HandleItem::Cable, at,
                        UndoAction::ChangeFreehandLine);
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
        const int count = ThePendingOperation().ImageResize ? 5 : std::min(m_pointCount, kMaxItemPoints);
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
