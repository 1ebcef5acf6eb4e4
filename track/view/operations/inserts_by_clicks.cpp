// Insert/Dimensioning, Insert/Image and Insert/Camera position: the clicks that give the items'
// points. The document builds the items (track/document/drawn_inserts.h).

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/dialogs/property_pages.h"
#include "track/document/drawn_inserts.h"
#include "track/document/track_doc.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QCursor>
#include <Qt>
#include <algorithm>
#include <cmath>

namespace {

// The nearer of two points than this (mm) is taken as the same point.
constexpr float kSamePoint = 1.0f;

// FindFreeOwnNumber gives 0 when no number is left for a new item. The arming methods ask this
// before the first click, so the user gets the message at once instead of entering points for
// nothing.
bool HasFreeNumber(unsigned message) {
    if (TheTrackApp().FindFreeOwnNumber() != 0)
        return true;
    platform::ShowMessage(message, platform::MB_OK);
    return false;
}

} // namespace

// m_points tells the presses apart: while it is empty the press stores the viewing position and
// asks for the second point, and the next accepted press gives the direction and builds the item.
void CameraPositionOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    if (!PointMayBeEntered(view, point, static_cast<int>(m_points.size())))
        return;
    const PlanPointF at = PlanAt(view, point);
    if (m_points.empty()) {
        AddPoint(view, at);
        ShowStatus(view, platform::LoadString(IDS_CAMERA_SECOND_POINT));
        return;
    }
    const PlanPointF from = m_points.front();
    // Looking from a point at itself gives no direction: the entry waits for another point.
    if (std::hypot(at.x - from.x, at.y - from.y) < kSamePoint) {
        Doc(view).Beep();
        return;
    }
    // The document reference and both points are held in locals, so they remain usable after the
    // entry is cleared.
    CTrackDoc& doc = Doc(view);
    ReleaseCapture(view);
    ClearEntry(view);
    UnsetCursor(view);
    SheetRunner sheets;
    AddCameraPosition(doc, from.x, from.y, at.x, at.y, sheets);
    Repaint(view);
}

void CameraPositionOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    SetCursor(view, Qt::CrossCursor);
    view.AutoScroll(point);
    // Before the first press there is nothing to draw a line from, so only the crosshair follows
    // the pointer.
    if (!m_points.empty())
        ShowRubber(view, PlanAt(view, point), 0, 0.0f, true, point);
    view.RequestCrosshair(point);
}

void CTrackView::ArmDimensioning() {
    if (m_pDoc == nullptr || !HasFreeNumber(IDS_DIMENSION_MEMORY_FULL))
        return;
    CTrackDoc* doc = m_pDoc;
    TwoClickPlacement placement;
    placement.snapMode = -1; // a dimension measures where the user clicks
    placement.undoCode = UndoAction::InsertDimension;
    placement.arcByWheel = true;
    // Runs at a later click, after this method has returned, hence the captured document pointer.
    // AddDimensioning takes the offset before the first point, the reverse of the order given
    // here.
    placement.place = [doc](PlanPointF first, float dx, float dy, float arcAngle) {
        return AddDimensioning(*doc, dx, dy, first.x, first.y, arcAngle);
    };
    BeginNewOperation();
    Arm(std::make_unique<TwoClickOperation>(std::move(placement)), true);
}

void CTrackView::ArmImagePlacement() {
    if (m_pDoc == nullptr || !HasFreeNumber(IDS_IMAGE_MEMORY_FULL))
        return;
    CTrackDoc* doc = m_pDoc;
    SingleClickPlacement placement;
    placement.snap = true;
    placement.undoCode = UndoAction::InsertImage;
    placement.place = [doc](PlanPointF at) {
        SheetRunner sheets;
        // AddImage takes whole coordinates; lround rounds halves away from zero, so 12.5 becomes
        // 13 and -12.5 becomes -13.
        return AddImage(*doc, static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)),
                        sheets) != nullptr;
    };
    ArmSingleClickPlacement(std::move(placement));
}

void CTrackView::ArmCameraPosition() {
    if (m_pDoc == nullptr || !HasFreeNumber(IDS_CAMERA_MEMORY_FULL))
        return;
    BeginNewOperation();
    m_pointCount = 0; // no handles while the points are entered
    Arm(std::make_unique<CameraPositionOperation>(), true);
    ShowStatus(platform::LoadString(IDS_CAMERA_FIRST_POINT));
}
