#pragma once
// CRaumblickView: the 3D view of the document. An OpenGL canvas (compatibility profile) inside it
// draws the document's scene through the scene kit's drawer. The view owns the camera and turns
// the step commands, the mouse and the wheel into camera moves; every move reaches the scene
// through ApplyCamera. Where no GL context can be made (no display, the offscreen platform) it
// has no canvas, shows the background colour and navigates all the same.

#include "platform/scene/scene_draw.h"
#include "raumblick/scene/viewer_settings.h"
#include "raumblick/viewer/view_camera.h"

#include <QPoint>
#include <QWidget>
#include <climits>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QTimer;

namespace raumblick {

class CRaumblickDoc;

// Command numbers of the view's step commands (those of the navigation bar's buttons).
namespace view_command {
inline constexpr int kMoveLeft = 32775, kMoveRight = 32779;
inline constexpr int kTurnLayoutLeft = 32788, kTurnLayoutRight = 32789;
inline constexpr int kTurnLayoutUpward = 32829, kTurnLayoutDownward = 32828;
inline constexpr int kTurnCameraLeft = 32827, kTurnCameraRight = 32823;
inline constexpr int kCameraUp = 32781, kCameraDown = 32784;
inline constexpr int kCameraCloser = 32856, kCameraFarther = 32857;
inline constexpr int kZoomOut = 32786, kZoomIn = 32785;
inline constexpr int kProfileMode = 32794, kHomePosition = 32787;
} // namespace view_command

// The build progress as the first status pane shows it: tens of per cent, 1..10, give " 10 %"
// .. " 90 %" and "100 %".
QString BuildProgressText(int tens);

class CRaumblickView : public QWidget {
public:
    // The document may be null (a frame without an export): the view then shows an empty scene.
    CRaumblickView(std::shared_ptr<CRaumblickDoc> doc, const ViewerSettings& settings, bool embedded,
                   QWidget* parent = nullptr);
    ~CRaumblickView() override;

    // The one way the camera reaches the scene. Mode 0 applies; 1 also keeps it as the document's
    // current camera; 2 also takes an undo snapshot (the hook below).
    void ApplyCamera(int mode);
    void ApplyLight();
    void ApplyBackgroundColor();
    void HomePosition();
    void LoadCurrentCamera();
    void TurnLayout(bool left, int step);
    void TurnCamera(bool right, int step);
    // The zoom slider's factor: angle = 5 x factor, then ApplyCamera (2).
    void SetViewAngleFromSlider(double factor);
    // A step command by its number, with Shift and Ctrl as given.
    void Step(int command, Qt::KeyboardModifiers modifiers);

    ViewCamera& Camera() { return m_camera; }
    const ViewCamera& Camera() const { return m_camera; }
    const CameraSteps& Steps() const { return m_steps; }
    platform::scene::Scene& Scene();
    // The command's action (menu and bar share it); null for a number the view has no command for.
    QAction* Command(int command) const;
    const std::map<int, QAction*>& Commands() const { return m_commands; }
    QAction* EscapeAction() const { return m_escape; }

    // Told the slider position after every camera change (not in embedded mode).
    // Told at once, too.
    void SetZoomSliderSync(std::function<void(int)> sync);
    // Told after every camera change that the camera-position combo may show another slot.
    void SetCameraChanged(std::function<void()> changed) { m_cameraChanged = std::move(changed); }
    // Called by ApplyCamera (2) and at the end of a left drag: the camera undo takes its snapshot
    // here. Set after the first update, it is called at once for that update's snapshot.
    void SetSnapshotHook(std::function<void()> hook);
    // New step keys and background, as after the options sheet; ApplyCamera (0) follows.
    void UseSettings(const ViewerSettings& settings);
    const ViewerSettings& Settings() const { return m_settings; }

    // How many times the scene was drawn (for the tests that need to know a redraw came).
    int Paints() const { return m_paints; }
    platform::scene::SceneDrawer::Counts DrawCounts() const { return m_drawer.GetCounts(); }
    // The GL canvas; null where no GL context can be made.
    QWidget* Canvas() const;
    // Draws the scene into the current context's framebuffer (the canvas calls it).
    void PaintScene(int width, int height);
    // Frees what the drawer keeps in the canvas's context (the canvas calls it, context current).
    void ReleaseDrawer() { m_drawer.Release(); }

    // Holds drawing back until the next idle pass: frames in between show the background only
    // (the canvas calls it on every resize, so a window being dragged larger does not draw).
    void HoldRendering();
    bool RenderEnabled() const { return m_renderEnabled; }
    // Told the build progress while the scene is laid out anew ("100 %" at most), then an empty
    // text; not in embedded mode.
    void SetBuildProgress(std::function<void(const QString&)> show);

    // ---- display toggles ----
    // Told of every left press, after the drag anchor is set, at the point in view coordinates.
    void SetLeftPressHook(std::function<void(QPoint)> hook) { m_leftPress = std::move(hook); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class GlCanvas;
    void BuildCommands();
    void UpdateCommands();

    std::shared_ptr<CRaumblickDoc> m_doc;
    std::unique_ptr<platform::scene::Scene> m_emptyScene; // without a document
    ViewerSettings m_settings;
    CameraSteps m_steps;
    bool m_embedded = false;
    ViewCamera m_camera;
    platform::scene::SceneDrawer m_drawer;
    static constexpr int kNoDrag = INT_MAX;
    QPoint m_leftAnchor{kNoDrag, 0};
    QPoint m_rightAnchor{0, 0};
    std::map<int, QAction*> m_commands;
    QAction* m_escape = nullptr;
    std::function<void(int)> m_syncSlider;
    std::function<void()> m_cameraChanged;
    std::function<void()> m_snapshot;
    int m_paints = 0;
    GlCanvas* m_canvas = nullptr;
    bool m_renderEnabled = true;
    QTimer* m_renderGate = nullptr;
    int m_progressTens = 0;
    // ---- display toggles ----
    std::function<void(QPoint)> m_leftPress;
};

} // namespace raumblick
