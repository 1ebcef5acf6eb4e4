#pragma once
// The 3D view without a window: `--render out.png --size WxH [--camera N] file.tr3` draws the
// export's scene off screen into a PNG and ends; `--dump-nodes [--camera N] file.tr3` writes the
// scene's nodes (kind, tag, transform, vertex count) as text and ends.

#include "platform/scene/scene_graph.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/viewer_settings.h"

#include <optional>
#include <string>
#include <vector>

namespace raumblick {

struct HeadlessRequest {
    bool render = false; // else dump the nodes
    std::string picturePath, exportPath;
    int width = 0, height = 0;
    std::optional<int> camera; // a camera slot, 0-59
};

// Nullopt with error empty when the arguments ask for no headless run; nullopt with error set
// when they do but are wrong.
std::optional<HeadlessRequest> ParseHeadlessArgs(const std::vector<std::string>& args, std::string& error);

// The document's scene as the 3D view's first update sets it: background (0x00BBGGRR), the light,
// and the camera of the given slot (else the stored current camera, else the start camera over
// the plan) through the view's ApplyCamera. False, with error set, when the asked camera slot
// holds no camera. The settings give the start camera's elevation and whether the light follows
// the camera (the defaults without them).
bool BuildViewerScene(const CRaumblickDoc& doc, uint32_t background, std::optional<int> camera,
                      platform::scene::Scene& scene, std::string& error);
bool BuildViewerScene(const CRaumblickDoc& doc, const ViewerSettings& settings, uint32_t background,
                      std::optional<int> camera, platform::scene::Scene& scene, std::string& error);

// Runs the request; the exit code of the program. Rendering needs a QGuiApplication.
int RunHeadless(const HeadlessRequest& request, const ViewerSettings& settings);

} // namespace raumblick
