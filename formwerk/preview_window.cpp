/*
 * Shows a scene by rendering it to an image off screen and painting that image, and turns mouse
 * input into a new viewpoint or a pick. Drags and the wheel change a copy of the viewpoint and
 * hand it to SetViewpoint, which limits it, moves the scene's camera, tells the handler and asks
 * for a repaint. The renderer is started by the first paint or pick, whichever comes first, and
 * both share it.
 */
#include "formwerk/preview_window.h"

#include "platform/scene/scene_render.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace formwerk {

namespace {

constexpr float kPi = 3.14159265358979f;
// Horizontal and vertical movement are added: 2 and 1 pixels make 3 and still pick, 2 and 2 make 4
// and start a drag.
constexpr int kClickSlack = 3; // pixels a click may move and still pick
// It must stay above zero: the wheel multiplies the distance and panning scales with it, so at 0
// neither could move the view again.
constexpr float kMinDistance = 0.05f;
constexpr float kMaxDistance = 150;

} // namespace

// The direction has length 1, so the eye sits exactly v.distance from the target. With yaw and
// pitch 0 it is on the +z side looking along -z; a yaw of 90 puts it on the +x side.
void ApplyViewpoint(const Viewpoint& v, platform::scene::Scene& scene) {
    const float yaw = v.yaw * kPi / 180;
    const float pitch = v.pitch * kPi / 180;
    // From the target towards the eye.
    const platform::scene::Vec3 back{std::cos(pitch) * std::sin(yaw), std::sin(pitch),
                                     std::cos(pitch) * std::cos(yaw)};
    const platform::scene::Vec3 eye{v.target.x + back.x * v.distance, v.target.y + back.y * v.distance,
                                    v.target.z + back.z * v.distance};
    scene.LookAt(eye, {-back.x, -back.y, -back.z}, {0, 1, 0});
}

PreviewWindow::PreviewWindow(std::unique_ptr<platform::scene::Scene> scene, const Viewpoint& viewpoint,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_scene(std::move(scene)), m_viewpoint(viewpoint) {
    setObjectName("previewWindow");
    // Qt doesn't clear the background for this widget, so each way through paintEvent has to cover
    // the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events come only while a button is down, so mouseMoveEvent can rely
    // on a press before it.
    setMouseTracking(false);
    ApplyViewpoint(m_viewpoint, *m_scene);
}

// Defined here because the header only declares OffscreenRenderer, and the unique_ptr needs the
// full type to delete it.
PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::SetViewpoint(const Viewpoint& viewpoint) {
    m_viewpoint = viewpoint;
    // At 90 degrees the view direction would be parallel to the fixed up vector 0,1,0 and the
    // camera would have no defined roll.
    m_viewpoint.pitch = std::clamp(m_viewpoint.pitch, -89.0f, 89.0f);
    m_viewpoint.distance = std::clamp(m_viewpoint.distance, kMinDistance, kMaxDistance);
    ApplyViewpoint(m_viewpoint, *m_scene);
    if (m_onView)
        m_onView(m_viewpoint);
    update();
}

bool PreviewWindow::StartRenderer() {
    if (!m_rendererTried) {
        // Set before the attempt, so a failed start isn't repeated with every paint. Its reason
        // stays in m_problem for the message.
        m_rendererTried = true;
        auto renderer = std::make_unique<platform::scene::OffscreenRenderer>();
        if (renderer->Start(m_problem))
            m_renderer = std::move(renderer);
    }
    return m_renderer != nullptr;
}

platform::scene::NodeHandle PreviewWindow::PickAt(QPoint point) {
    if (!StartRenderer())
        return 0;
    std::string error;
    // Size and point are both in the widget's logical pixels, so they fit together even where
    // paintEvent renders at a higher resolution. The error goes to a local string and leaves
    // DrawProblem to the paints.
    return m_renderer->Pick(*m_scene, std::max(width(), 1), std::max(height(), 1), point.x(), point.y(),
                            error);
}

void PreviewWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (StartRenderer()) {
        // Rendered in device pixels and drawn into the logical rectangle: at a ratio of 1.5 a 400
        // by 300 window gets a 600 by 450 image.
        const qreal ratio = devicePixelRatioF();
        const int w = std::max(1, static_cast<int>(width() * ratio));
        const int h = std::max(1, static_cast<int>(height() * ratio));
        if (std::optional<QImage> image = m_renderer->Render(*m_scene, w, h, m_problem)) {
            m_problem.clear();
            painter.drawImage(rect(), *image);
            return;
        }
    }
    // Reached when the renderer didn't start or this one rendering failed; it uses QPainter alone.
    const auto& bg = m_scene->GetBackground();
    painter.fillRect(rect(), QColor::fromRgbF(bg[0], bg[1], bg[2]));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                     QString("The 3D view cannot be drawn here: %1").arg(QString::fromStdString(m_problem)));
}

void PreviewWindow::mousePressEvent(QMouseEvent* event) {
    m_pressAt = m_lastAt = event->position().toPoint();
    m_dragged = false;
}

void PreviewWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Measured from the press, and not taken back until the next press, so returning to the start
    // doesn't turn a drag into a click.
    if ((at - m_pressAt).manhattanLength() > kClickSlack)
        m_dragged = true;
    if (!m_dragged)
        return;
    // m_lastAt stays at the press point within the slack, so the first step of a drag includes
    // those pixels too.
    const QPoint d = at - m_lastAt;
    m_lastAt = at;
    Viewpoint v = m_viewpoint;
    if (event->buttons() & Qt::LeftButton) {
        // Half a degree a pixel: 100 pixels to the right take 50 degrees off the yaw.
        v.yaw -= static_cast<float>(d.x()) * 0.5f;
        v.pitch += static_cast<float>(d.y()) * 0.5f;
    } else if (event->buttons() & (Qt::RightButton | Qt::MiddleButton)) {
        // Moves the target in the view plane, as far as the pointer moved at the target's distance.
        const float scale = v.distance / std::max(height(), 1);
        const float yaw = v.yaw * kPi / 180;
        // The x and z parts follow the camera's right-hand axis. With yaw 0, distance 4 and height
        // 200, 10 pixels to the right move the target by -0.2 in x, so the scene follows the
        // pointer.
        v.target.x -= static_cast<float>(d.x()) * scale * std::cos(yaw);
        v.target.z += static_cast<float>(d.x()) * scale * std::sin(yaw);
        v.target.y += static_cast<float>(d.y()) * scale;
    }
    SetViewpoint(v);
}

void PreviewWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragged || event->button() != Qt::LeftButton)
        return;
    const platform::scene::NodeHandle node = PickAt(event->position().toPoint());
    // A 0 is passed on too, as the owner acts on clicks that hit nothing.
    if (m_onPick)
        m_onPick(node);
}

void PreviewWindow::wheelEvent(QWheelEvent* event) {
    Viewpoint v = m_viewpoint;
    // A usual wheel notch is 120, and 0.999 to the power 120 is about 0.89, so it brings the eye
    // 11 percent nearer. A notch back undoes it, unless a limit was reached.
    v.distance *= std::pow(0.999f, static_cast<float>(event->angleDelta().y()));
    SetViewpoint(v);
}

} // namespace formwerk
