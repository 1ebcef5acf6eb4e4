#pragma once
// The one drawing path of the scene kit, for the offscreen renderer and the 3D view's window
// alike. A drawer keeps what it has worked out between frames: each node's triangles (by the
// node's revision), the textures it uploaded, and the whole scene laid out in world coordinates
// as runs of one drawing state in one vertex buffer. A frame whose walk meets the same nodes
// with the same transforms and colours (a camera move) only draws those runs again.

#include "platform/scene/scene_graph.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::scene {

class SceneDrawer {
public:
    SceneDrawer();
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Draws the scene into the framebuffer bound in the current context: background, camera,
    // light, fog and every node the walk meets.
    void Draw(const Scene& scene, int width, int height);
    // Draws every geometry node flat in the 24-bit colour of its selectable owner (black: none),
    // so the pixel under a point names what is seen there.
    void DrawIds(const Scene& scene, int width, int height);
    // The background alone: a frame while drawing is held back (a window being resized).
    void DrawBackground(const Scene& scene, int width, int height);
    // Told while a frame lays the scene out anew (the long part of the first frame): the nodes
    // laid out so far of all, from 0 to all; then once with 0 of 0 when the layout is done.
    using BuildProgress = std::function<void(std::size_t done, std::size_t total)>;
    void SetBuildProgress(BuildProgress progress);
    // Frees the buffers and textures; to be called while the context they live in is current
    // (the destructor leaves GL alone).
    void Release();

    // What the last frame cost: layouts rebuilt so far, the draw calls of a frame without
    // culling, vertices held, the runs the scene's culling left out of the last picture, and the
    // runs a culled frame chooses from.
    struct Counts {
        int rebuilds = 0;
        int runs = 0;
        std::size_t vertices = 0;
        int culled = 0;
        int cullRuns = 0;
    };
    Counts GetCounts() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform::scene
