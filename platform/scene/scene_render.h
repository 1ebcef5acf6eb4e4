#pragma once
// Draws a scene with OpenGL (compatibility profile) into a picture, off screen: an offscreen
// surface, a context of its own and a framebuffer object read back into a QImage.

#include "platform/scene/scene_draw.h"
#include "platform/scene/scene_graph.h"

#include <QImage>
#include <QSurfaceFormat>
#include <memory>
#include <optional>
#include <string>

namespace platform::scene {

// OpenGL 2.1 in the compatibility profile with a depth buffer: what the drawing path needs.
QSurfaceFormat CompatibilityFormat();

// The largest picture side drawn; larger sizes are refused, not tried.
inline constexpr int kMaxRenderSide = 8192;

// A context kept for drawing many pictures: made once, then each Render draws the scene anew
// through the drawer it keeps (scene_draw.h).
class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False with a reason when no GL context can be made. Needs a QGuiApplication.
    bool Start(std::string& error);
    // Nullopt with a reason when not started or the size is not usable.
    std::optional<QImage> Render(const Scene& scene, int width, int height, std::string& error);
    // The selectable node seen at the picture point (x, y from the top left) of a picture of the
    // given size: a hit geometry node that is selectable or lies in a selectable group (the
    // nearest); 0 for none, a point outside the picture, or a failure (error says why).
    NodeHandle Pick(const Scene& scene, int width, int height, int x, int y, std::string& error);
    // What its drawer has laid out so far (zero counts before the first picture).
    SceneDrawer::Counts DrawCounts() const;
    // Told while a picture lays the scene out anew; only once started.
    void SetBuildProgress(SceneDrawer::BuildProgress progress);

private:
    bool BeginFrame(int width, int height, std::string& error);

    struct Session;
    std::unique_ptr<Session> m_session;
};

// Nullopt with a reason in error when no GL context can be made or the size is not usable.
// Needs a QGuiApplication.
std::optional<QImage> RenderSceneToImage(const Scene& scene, int width, int height, std::string& error);

// Whether this machine can make an OpenGL context at all (false without a display).
bool CanCreateGlContext(std::string& reason);

// ---- placed objects ----
// The largest texture side the OpenGL driver takes, asked once per process with a context of its
// own; `fallback` when no context can be made or there is no QGuiApplication.
int MaxTextureSize(int fallback);

} // namespace platform::scene
