// A point handle of the current drawn item (a freehand line, a graphic line, a platform, a
// cable, a framework side's corner, a rib's point) follows the mouse, snapped as the item wants
// it; a midpoint handle inserts a point. The release writes the points back into the item's
// description (a framework side or rib is fitted anew), one step; cancelled, the handles go back
// to what the last drawing collected.

#include "track/document/track_doc.h"
#include "track/view/operations/drawn_item.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>

void HandleDragOperation::Move(CTrackView& view, unsigned flags, DevicePoint point) {
    m_flags = flags;
    const PlanPointF plan = PlanAt(view, point);
    std::array<PlanPointF, 160>& pts = HandlePoints(view);
    SetCursor(view, Qt::CrossCursor);
    if (m_hot >= HandleCount(view)) {
        // A midpoint: a new point goes in between its two neighbours.
        const int at = m_hot - HandleCount(view) + 1;
        const PlanPointF handle = pts[static_cast<std::size_t>(m_hot)];
        for (int i = HandleCount(view); i > at; --i)
            pts[static_cast<std::size_t>(i)] = pts[static_cast<std::size_t>(i - 1)];
        pts[static_cast<std::size_t>(at)] = handle;
        m_hot = at;
        ++HandleCount(view);
        ExtraHandles(view) = 0;
    }
    const HandleItem item = CurrentItemOf(Doc(view)).kind;
    PlanPointF p = plan;
    if (item == HandleItem::Cable && (flags & CTrackView::kMouseCtrl) == 0) {
        // An inner cable point snaps, then lines up with a neighbour that lies nearer to the
        // pointer in x or in y than the snap moved it.
        p = view.SnapPoint(plan.x, plan.y, false);
        const PlanPointF& prev = pts[static_cast<std::size_t>(m_hot - 1)];
        const PlanPointF& next = pts[static_cast<std::size_t>(m_hot + 1)];
        const float nx = std::fabs(prev.x - plan.x) < std::fabs(next.x - plan.x) ? prev.x : next.x;
        const float ny = std::fabs(prev.y - plan.y) < std::fabs(next.y - plan.y) ? prev.y : next.y;
        if (std::fabs(nx - plan.x) < std::fabs(p.x - plan.x))
            p.x = nx;
        if (std::fabs(ny - plan.y) < std::fabs(p.y - plan.y))
            p.y = ny;
    } else if (item != HandleItem::Platform) {
        p = view.SnapPoint(plan.x, plan.y, (flags & CTrackView::kMouseCtrl) != 0);
    }
    pts[static_cast<std::size_t>(m_hot)] = p;
    m_moved = true;
    Repaint(view);
}

void HandleDragOperation::Apply(CTrackView& view) {
    const std::array<PlanPointF, 160>& pts = HandlePoints(view);
    CTrackDoc& doc = Doc(view);
    const auto [element, def, item] = CurrentItemOf(doc);
    const int count = std::clamp(HandleCount(view), 0, kMaxItemPoints);
    if (item == HandleItem::None || item == HandleItem::Picture || count < 2)
        return;
    if (item == HandleItem::Plate || item == HandleItem::Rib) {
        const PlanPointF to = pts[static_cast<std::size_t>(std::clamp(m_hot, 0, 1))];
        HandleCount(view) = 0;
        ExtraHandles(view) = 0;
        if (item == HandleItem::Plate)
            doc.MoveFrameworkCorner(*element, m_hot, to, (m_flags & CTrackView::kMouseShift) != 0);
        else
            doc.MoveRibPoint(*element, m_hot, to);
        return;
    }
    const std::span<const PlanPointF> points(pts.data(), static_cast<std::size_t>(count));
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
        shape = headToN(element->m_strText, "NS0,N") + CTrackView::MakePolylineText(points, 2, start) + "#";
        break;
    case HandleItem::Platform:
        shape = headToN(d, "") + CTrackView::MakePolylineText(points, 0, start) + tailFromLastI(d, false);
        break;
    case HandleItem::GraphicLine: {
        std::size_t tail = d.find("Tp,0,");
        if (tail == std::string::npos)
            tail = d.find('Z');
        shape = CTrackView::MakePolylineText(points, 1, start) +
                (tail == std::string::npos ? std::string("#\n") : d.substr(tail));
        break;
    }
    case HandleItem::Polyline:
        shape = CTrackView::MakePolylineText(points, 0, start) + tailFromLastI(d, true);
        break;
    case HandleItem::None:
    case HandleItem::Picture:
    case HandleItem::Plate:
    case HandleItem::Rib:
        break;
    }
    const PlanPointF at = m_hot == 0 ? points[0] : PlanPointF{element->m_x, element->m_y};
    HandleCount(view) = 0; // drawn anew, the item gives its handles again
    ExtraHandles(view) = 0;
    doc.ChangeItemShape(*element, std::move(shape), item == HandleItem::Cable, at,
                        UndoAction::ChangeFreehandLine);
}

void HandleEditOperation::Release(CTrackView& view, unsigned, DevicePoint) {
    MouseFeedback& f = Feedback(view);
    f.handleLine = false;
    f.handleClosed = false;
    ReleaseCapture(view);
    UnsetCursor(view);
    if (m_moved)
        Apply(view);
    Repaint(view);
}

void HandleEditOperation::Cancel(CTrackView& view) {
    RedrawPlan(view);
    HandleCount(view) = 0;
    ExtraHandles(view) = 0;
}
