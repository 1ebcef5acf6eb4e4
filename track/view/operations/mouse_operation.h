#pragma once
// A mouse operation of the plan view as one state object: what a press, a move, a release, a
// double click or a key does while it runs, and how it ends when it is cancelled. The program
// has at most one (ThePendingOperation), owned by the view that armed it; only that view hands
// it its input. Each family of operations lives in a file of its own in this folder.

#include "track/document/plan_point.h"
#include "track/document/verbind_pos.h"
#include "track/view/view_mapping.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGleis;
class CTrackDoc;
class CTrackView;
class QKeyEvent;
struct MouseFeedback;
struct MouseSettings;

namespace platform {
class Device;
}

class MouseOperation {
public:
    virtual ~MouseOperation() = default;
    // A left-button press in the owning view, at a client pixel.
    virtual void Press(CTrackView& view, unsigned flags, DevicePoint point);
    virtual void Move(CTrackView& view, unsigned flags, DevicePoint point);
    virtual void Release(CTrackView& view, unsigned flags, DevicePoint point);
    // True when the double click was the operation's.
    virtual bool DoubleClick(CTrackView& view, unsigned flags);
    // A key while the operation runs; true when it took it. KeyFirst: whether it takes the key
    // before the menus' shortcuts see it.
    virtual bool Key(CTrackView& view, const QKeyEvent& event);
    virtual bool KeyFirst(const QKeyEvent& event) const;
    // The wheel turned by delta (120 a notch) without Ctrl; true when the operation took it, else
    // the view scrolls as always.
    virtual bool WheelTurned(CTrackView& view, int delta);
    // Esc, the right button, a click in another view, the focus gone or the view closing: the
    // plan is left as the operation found it, unless the operation has already changed it for
    // good. The view resets its feedback and the capture afterwards.
    virtual void Cancel(CTrackView& view);
    // What the operation draws over the picture of the plan besides the shared feedback (a
    // device prepared by the view's OnPrepareDC).
    virtual void DrawFeedback(CTrackView& view, platform::Device& dc);

protected:
    // The view's parts an operation works with.
    static CTrackDoc& Doc(CTrackView& view);
    static MouseFeedback& Feedback(CTrackView& view);
    static const MouseSettings& Settings(CTrackView& view);
    static ViewMapping& Map(CTrackView& view);
    // Ends the capture (and with it this operation, once its handler has returned).
    static void ReleaseCapture(CTrackView& view);
    static void ShowStatus(CTrackView& view, const std::string& text);
    static void ShowMarkedLength(CTrackView& view);
    // The mapping was scrolled: scroll bars and picture follow.
    static void Scrolled(CTrackView& view);
    // The next paint draws the picture of the plan anew with the layers (hint 4) or as the hint
    // asks.
    static void RedrawPlan(CTrackView& view);
    static void SetPaintHint(CTrackView& view, int hint);
    // The handles the drawing collected for the current item: their points, count and the
    // midpoint handles after them.
    static std::array<PlanPointF, 160>& HandlePoints(CTrackView& view);
    static int& HandleCount(CTrackView& view);
    static int& ExtraHandles(CTrackView& view);
    static void SetCursor(CTrackView& view, int shape);
    static void UnsetCursor(CTrackView& view);
    static void Repaint(CTrackView& view);
    // The plan point and logical point under a client pixel.
    static PlanPointF PlanAt(CTrackView& view, DevicePoint point);
    static LogicalPoint LogicalAt(CTrackView& view, DevicePoint point);
    static int PickRadius();
    // A click that picks a free end of another element to join to the current end: the capture
    // ends and the cursor goes back, then gives the current end and the picked one. Without a
    // current end, or off such an end, it beeps and gives none; an end of the current end's own
    // element gives none without a beep when quietOnOwnElement.
    struct EndPair {
        CVerbindPos current;
        CVerbindPos picked;
    };
    static std::optional<EndPair> PickOtherFreeEnd(CTrackView& view, DevicePoint point,
                                                   bool quietOnOwnElement);
    // Draws the elements by the view's plan painter where a move would put them: turned and moved
    // so that the reference point `from` (x, y, angle) lands on `to`, as
    // CTrackDoc::AlignElementsToEnd places marked elements. The elements are left as they were.
    static void DrawGhosts(CTrackView& view, platform::Device& dc, const std::vector<CGleis*>& elements,
                           const std::array<float, 3>& from, const std::array<float, 3>& to);
    // Wheel input as the view takes it.
    static void Wheel(CTrackView& view, class QWheelEvent& event);
};

// The program's pending mouse operation.
struct PendingOperation {
    // The view that holds the capture; no operation is pending without one (but see Arm).
    CTrackView* owner = nullptr;
    std::unique_ptr<MouseOperation> operation;
    // The command that armed the running operation (0: none, as for a drag begun by a press).
    unsigned command = 0;
    // Set once the pointer has been inside the client area away from its border; cleared when an
    // operation is armed, so that an operation armed at the border does not scroll at once.
    bool AutoScrollArmed = false;

    bool IsArmedBy(const CTrackView* view) const { return owner != nullptr && owner == view; }
    // The running operation as T, nullptr when another (or none) runs.
    template <class T> T* As() const { return dynamic_cast<T*>(operation.get()); }
    // Makes the operation the running one; the one it replaces ends after its handler returns.
    void Arm(std::unique_ptr<MouseOperation> next);
    // No operation and no owner; AutoScrollArmed is left as it is.
    void Clear();
    // Deletes the operations that have ended, once no handler of theirs runs.
    void Collect();

    // Handlers of operations running now (a handler may run another view method that ends the
    // operation).
    int running = 0;
    std::vector<std::unique_ptr<MouseOperation>> ended;
};

PendingOperation& ThePendingOperation();
