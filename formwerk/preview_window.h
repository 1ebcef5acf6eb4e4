#pragma once
// The 3D preview window: a window of its own that draws the preview scene with the scene kit's
// OpenGL renderer, turns the view with the left mouse button, moves it with the right one and
// zooms with the wheel. A click that does not move picks the node under the pointer.

#include "platform/scene/scene_graph.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace platform::scene {
class OffscreenRenderer;
}

namespace formwerk {

// Where the preview looks from: an orbit round a target point (scene units, y up).
struct Viewpoint {
    float yaw = 30;   // degrees about the vertical
    float pitch = 25; // degrees above the ground plane
    float distance = 3;
    platform::scene::Vec3 target{};
    bool operator==(const Viewpoint& o) const {
        return yaw == o.yaw && pitch == o.pitch && distance == o.distance && target.x == o.target.x &&
               target.y == o.target.y && target.z == o.target.z;
    }
};

// The eye, direction and up vector of a viewpoint.
void ApplyViewpoint(const Viewpoint& viewpoint, platform::scene::Scene& scene);

class PreviewWindow : public QWidget {
public:
    PreviewWindow(std::unique_ptr<platform::scene::Scene> scene, const Viewpoint& viewpoint,
                  QWidget* parent = nullptr);
    ~PreviewWindow() override;

    platform::scene::Scene& Scene() { return *m_scene; }
    const Viewpoint& GetViewpoint() const { return m_viewpoint; }
    void SetViewpoint(const Viewpoint& viewpoint);

    // A click: the picked node, 0 when the click hit nothing.
    void SetPickHandler(std::function<void(platform::scene::NodeHandle)> handler) {
        m_onPick = std::move(handler);
    }
    // Every change of the viewpoint (the editor keeps the last one).
    void SetViewpointHandler(std::function<void(const Viewpoint&)> handler) { m_onView = std::move(handler); }
    // The node under a point of the window; 0 for none or when nothing can be drawn.
    platform::scene::NodeHandle PickAt(QPoint point);
    // What the last paint said when it could not draw (no OpenGL here), else "".
    const std::string& DrawProblem() const { return m_problem; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool StartRenderer();

    std::unique_ptr<platform::scene::Scene> m_scene;
    std::unique_ptr<platform::scene::OffscreenRenderer> m_renderer;
    bool m_rendererTried = false;
    std::string m_problem;
    Viewpoint m_viewpoint;
    QPoint m_pressAt, m_lastAt;
    bool m_dragged = false;
    std::function<void(platform::scene::NodeHandle)> m_onPick;
    std::function<void(const Viewpoint&)> m_onView;
};

} // namespace formwerk
