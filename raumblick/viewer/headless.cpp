/*
 * Reads the arguments of a windowless run into a request, opens the export it names, then either
 * prints the scene's nodes to stdout or saves a drawn picture. Parsing comes first and touches no
 * files, so a request from ParseHeadlessArgs has an export path and, for a picture, a size within
 * the limits. BuildViewerScene then sets background, light and camera on the scene passed in.
 * RunHeadless turns each failure into a line on stderr and exit code 1.
 */
#include "raumblick/viewer/headless.h"

#include "platform/base/folders.h"
#include "platform/scene/scene_render.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/viewer/view_camera.h"

#include <QImage>
#include <QString>
#include <charconv>
#include <cstdio>

namespace raumblick {

namespace {

// from_chars stops at the first character that does not fit, so the end check is what refuses
// "80x". Empty text and numbers too large for int come back as an error code. A minus sign is
// accepted, so callers check the lower bound themselves.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Splits at the first x: "800x600" gives 800 and 600, while "8x6x4" leaves "6x4" for the height,
// which ParseInt refuses. The outputs are written only once both halves pass.
bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const std::optional<int> w = ParseInt(text.substr(0, x)), h = ParseInt(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > platform::scene::kMaxRenderSide ||
        *h > platform::scene::kMaxRenderSide)
        return false;
    width = *w, height = *h;
    return true;
}

} // namespace

std::optional<HeadlessRequest> ParseHeadlessArgs(const std::vector<std::string>& args, std::string& error) {
    error.clear();
    if (args.empty() || (args[0] != "--render" && args[0] != "--dump-nodes"))
        return std::nullopt;
    HeadlessRequest request;
    request.render = args[0] == "--render";
    std::size_t i = 1;
    if (request.render) {
        // A switch in this place means the path was left out; without the check, "--render --size
        // 8x6 a.tr3" would take "--size" as the picture's name.
        if (i >= args.size() || args[i].starts_with("--")) {
            error = "--render needs the path of the picture to write";
            return std::nullopt;
        }
        request.picturePath = args[i++];
    }
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Under --dump-nodes this test fails and --size ends up as an unknown switch.
        if (arg == "--size" && request.render) {
            if (i + 1 >= args.size() || !ParseSize(args[i + 1], request.width, request.height)) {
                error =
                    "--size needs WIDTHxHEIGHT, each 1 to " + std::to_string(platform::scene::kMaxRenderSide);
                return std::nullopt;
            }
            ++i;
        } else if (arg == "--camera") {
            const std::optional<int> slot = i + 1 < args.size() ? ParseInt(args[i + 1]) : std::nullopt;
            if (!slot || *slot < 0 || *slot >= kCameraSlots) {
                error = "--camera needs a camera number from 0 to " + std::to_string(kCameraSlots - 1);
                return std::nullopt;
            }
            request.camera = *slot;
            ++i;
        } else if (arg.starts_with("--")) {
            error = "unknown switch " + arg;
            return std::nullopt;
        } else if (request.exportPath.empty()) {
            request.exportPath = arg;
        } else {
            error = "only one 3D export can be given";
            return std::nullopt;
        }
    }
    if (request.exportPath.empty()) {
        error = args[0] + " needs the path of a 3D export";
        return std::nullopt;
    }
    // ParseSize lets no side below 1 through, so a width of 0 means --size was not given.
    if (request.render && request.width == 0) {
        error = "--render needs --size WIDTHxHEIGHT";
        return std::nullopt;
    }
    return request;
}

bool BuildViewerScene(const CRaumblickDoc& doc, uint32_t background, std::optional<int> camera,
                      platform::scene::Scene& scene, std::string& error) {
    return BuildViewerScene(doc, ViewerSettings{}, background, camera, scene, error);
}

bool BuildViewerScene(const CRaumblickDoc& doc, const ViewerSettings& settings, uint32_t background,
                      std::optional<int> camera, platform::scene::Scene& scene, std::string& error) {
    // Background and light are set before the camera is checked, so a false return leaves the
    // scene already changed.
    ApplyBackgroundColor(scene, background);
    ApplyLight(scene, doc.m_lighting);
    // As the window's first update: the asked slot, else the stored camera, else the start camera.
    ViewCamera view;
    if (camera) {
        // The range test stands before the lookup because callers can pass a slot that did not go
        // through ParseHeadlessArgs.
        if (*camera < 0 || *camera >= kCameraSlots || !doc.m_cameras[*camera].used) {
            error = "camera " + std::to_string(camera.value_or(-1)) + " is not set in this export";
            return false;
        }
        view.Load(doc.m_cameras[*camera]);
    } else if (doc.m_currentCamera.viewAngle != 0) {
        view.Load(doc.m_currentCamera);
    } else {
        view.HomePosition(doc, false, CameraSteps::From(settings).elevation);
    }
    view.Apply(scene, doc, false, settings.Used(&ViewerSettings::LichtVonKamera) != 0);
    return true;
}

int RunHeadless(const HeadlessRequest& request, const ViewerSettings& settings) {
    CRaumblickDoc doc;
    // Drawn as the view shows it by default: with the first texture set.
    LoadOptions options;
    options.dataFolder = platform::ProgramFolder() / "data";
    const SceneTextures textures = LoadSceneTextures(options.dataFolder, 0, true);
    options.textures = &textures;
    if (!doc.OnOpenDocument(request.exportPath, options)) {
        std::fprintf(stderr, "raumblick: the 3D export \"%s\" was not opened\n", request.exportPath.c_str());
        return 1;
    }
    // The scene belongs to the document, so the const doc passed below contains the very scene
    // that is being written.
    platform::scene::Scene& scene = doc.m_scene;
    std::string error;
    if (!BuildViewerScene(doc, settings, settings.UsedBackground(), request.camera, scene, error)) {
        std::fprintf(stderr, "raumblick: %s\n", error.c_str());
        return 1;
    }
    if (!request.render) {
        const std::string text = scene.DumpNodes();
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    const std::optional<QImage> picture =
        platform::scene::RenderSceneToImage(scene, request.width, request.height, error);
    if (!picture) {
        std::fprintf(stderr, "raumblick: the scene could not be drawn: %s\n", error.c_str());
        return 1;
    }
    // The format is named outright, so the path's ending does not choose it.
    if (!picture->save(QString::fromStdString(request.picturePath), "PNG")) {
        std::fprintf(stderr, "raumblick: the picture \"%s\" could not be written\n",
                     request.picturePath.c_str());
        return 1;
    }
    return 0;
}

} // namespace raumblick
