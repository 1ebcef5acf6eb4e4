// A corner of the current picture follows the mouse, the opposite corner kept and the
// proportions as last drawn; the release writes the new size into the picture's description and
// moves it so that the opposite corner stays, one step.

#include "platform/base/c_number.h"
#include "track/document/track_doc.h"
#include "track/view/operations/drawn_item.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <algorithm>
#include <cmath>

namespace {

int Round(float v) {
    return ViewMapping::RoundToInt(v);
}

} // namespace

void PictureResizeOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    const PlanPointF plan = PlanAt(view, point);
    // Corners 0 to 3: lower left, upper left, upper right, lower right. The opposite corner stays
    // and the picture keeps its proportions as last drawn.
    PlanPointF* p = HandlePoints(view).data();
    const PlanPointF fixed = p[(m_corner + 2) % 4];
    const PlanPointF moving = p[m_corner];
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
    m_moved = true;
    Repaint(view);
}

void PictureResizeOperation::Apply(CTrackView& view) {
    const std::array<PlanPointF, 160>& pts = HandlePoints(view);
    const auto [element, def, item] = CurrentItemOf(Doc(view));
    if (item != HandleItem::Picture)
        return;
    int oldWidth = 0, oldHeight = 0, number = 0;
    float third = 0.0f;
    std::string path;
    if (platform::ScanC(def->m_strDescription, "AG%i,%i,%f,%i,%[^,]", &oldWidth, &oldHeight, &third, &number,
                        &path) != 5)
        return;
    const int width = Round(pts[2].x - pts[1].x);
    const int height = Round(pts[1].y - pts[0].y);
    // The picture hangs from its upper left corner: it moves so that the opposite corner stays.
    const float dw = static_cast<float>(width - oldWidth), dh = static_cast<float>(height - oldHeight);
    PlanPointF at{element->m_x, element->m_y};
    if (m_corner == 0 || m_corner == 1)
        at.x -= dw;
    if (m_corner == 1 || m_corner == 2)
        at.y += dh;
    HandleCount(view) = 0; // drawn anew, the picture gives its corners again
    Doc(view).ChangeItemShape(*element,
                              platform::FormatC("AG%i,%i,%.4f,%i,%s,#", width, height, third, number, path),
                              false, at, UndoAction::ImageSize);
}
