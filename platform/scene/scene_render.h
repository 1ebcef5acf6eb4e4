#pragma once
// Draws a scene with OpenGL (compatibility profile) into a picture, off screen: an offscreen
// surface, a context of its own and a framebuffer object read back into a QImage.

#include "platform/scene/scene_graph.h"

#include <QImage>
#include <optional>
#include <string>

namespace platform::scene {

// The largest picture side drawn; larger sizes are refused, not tried.
inline constexpr int kMaxRenderSide = 8192;

// Nullopt with a reason in error when no GL context can be made or the size is not usable.
// Needs a QGuiApplication.
std::optional<QImage> RenderSceneToImage(const Scene& scene, int width, int height, std::string& error);

// Whether this machine can make an OpenGL context at all (false without a display).
bool CanCreateGlContext(std::string& reason);

} // namespace platform::scene
