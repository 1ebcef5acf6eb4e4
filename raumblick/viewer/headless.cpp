#include "raumblick/viewer/headless.h"

#include "platform/scene/scene_render.h"

#include <QImage>
#include <QString>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace raumblick {

namespace {

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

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

// The scene is drawn in hundredths of plan millimetres, and so is the camera handed over.
constexpr float kSceneUnit = 0.01f;

platform::scene::Vec3 Eye(const CameraPos& c) {
    return {c.eyeX * kSceneUnit, c.eyeY * kSceneUnit, c.eyeZ * kSceneUnit};
}
platform::scene::Vec3 Direction(const CameraPos& c) {
    return {(c.targetX - c.eyeX) * kSceneUnit, (c.targetY - c.eyeY) * kSceneUnit,
            (c.targetZ - c.eyeZ) * kSceneUnit};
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
        if (i >= args.size() || args[i].starts_with("--")) {
            error = "--render needs the path of the picture to write";
            return std::nullopt;
        }
        request.picturePath = args[i++];
    }
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
    if (request.render && request.width == 0) {
        error = "--render needs --size WIDTHxHEIGHT";
        return std::nullopt;
    }
    return request;
}

bool BuildViewerScene(const CRaumblickDoc& doc, uint32_t background, std::optional<int> camera,
                      platform::scene::Scene& scene, std::string& error) {
    scene.Background((background & 0xFF) / 255.0f, ((background >> 8) & 0xFF) / 255.0f,
                     ((background >> 16) & 0xFF) / 255.0f);
    const CameraPos* view = nullptr;
    if (camera) {
        if (*camera < 0 || *camera >= kCameraSlots || !doc.m_cameras[*camera].used) {
            error = "camera " + std::to_string(camera.value_or(-1)) + " is not set in this export";
            return false;
        }
        view = &doc.m_cameras[*camera];
    } else if (doc.m_currentCameraValid) {
        view = &doc.m_currentCamera;
    } else {
        for (const CameraPos& slot : doc.m_cameras)
            if (slot.used && !view)
                view = &slot;
    }
    // The plan lies in x and -z; its height is y.
    const float planWidth = static_cast<float>(std::max(1, doc.m_maxX - doc.m_minX));
    const float planDepth = static_cast<float>(std::max(1, doc.m_maxY - doc.m_minY));
    const float reach = std::hypot(planWidth, planDepth) * kSceneUnit;
    const float farPlane = std::max(100.0f, 4 * reach);
    if (view) {
        scene.LookAt(Eye(*view), Direction(*view), {0, 1, 0});
        scene.ProjectionMode(view->viewAngle > 0 ? view->viewAngle : 45, 0.1f, farPlane);
    } else {
        // No camera at all: from the south, above the plan, at its middle (relative coordinates).
        const float cx = 0.5f * planWidth * kSceneUnit, cz = -0.5f * planDepth * kSceneUnit;
        const float base = static_cast<float>(doc.m_baseHeight) * kSceneUnit;
        const platform::scene::Vec3 eye{cx, base + reach * 0.6f, cz + reach};
        scene.LookAt(eye, {cx - eye.x, base - eye.y, cz - eye.z}, {0, 1, 0});
        scene.ProjectionMode(45, 0.1f, farPlane);
    }
    // The light falls at its angle above the ground from the direction (x, z).
    const float ambient = doc.m_lighting[0], intensity = doc.m_lighting[1];
    const double elevation = doc.m_lighting[2] * std::numbers::pi / 180;
    const float across = std::hypot(doc.m_lighting[3], doc.m_lighting[4]);
    const float up = across > 0 ? static_cast<float>(across * std::tan(elevation)) : 1;
    scene.LightDirection({-doc.m_lighting[3], -up, -doc.m_lighting[4]});
    scene.LightColor(ambient + intensity, ambient + intensity, ambient + intensity, ambient);
    return true;
}

int RunHeadless(const HeadlessRequest& request, uint32_t background, const LoadOptions& options) {
    CRaumblickDoc doc;
    if (!doc.OnOpenDocument(request.exportPath, options)) {
        std::fprintf(stderr, "raumblick: the 3D export \"%s\" was not opened\n", request.exportPath.c_str());
        return 1;
    }
    platform::scene::Scene& scene = doc.m_scene;
    std::string error;
    if (!BuildViewerScene(doc, background, request.camera, scene, error)) {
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
    if (!picture->save(QString::fromStdString(request.picturePath), "PNG")) {
        std::fprintf(stderr, "raumblick: the picture \"%s\" could not be written\n",
                     request.picturePath.c_str());
        return 1;
    }
    return 0;
}

} // namespace raumblick
