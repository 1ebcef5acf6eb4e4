#include "track/library/app_helpers.h"

#include <cmath>

std::string GetCommaField(std::string_view text, int n) {
    if (n < 0)
        return {};
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            return {};
        start = comma + 1;
    }
    const std::size_t end = text.find(',', start);
    return std::string(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

namespace {
std::size_t NameStart(std::string_view path) {
    const std::size_t sep = path.find_last_of("\\/");
    if (sep != std::string_view::npos)
        return sep + 1;
    // "C:name" has a drive but no folder.
    if (path.size() >= 2 && path[1] == ':')
        return 2;
    return 0;
}
} // namespace

std::string GetPathFileName(std::string_view path) {
    return std::string(path.substr(NameStart(path)));
}

std::string GetPathFolder(std::string_view path) {
    return std::string(path.substr(0, NameStart(path)));
}

float PointSegmentDistance(float x1, float y1, float x2, float y2, float& px, float& py, bool clamp) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float len2 = dx * dx + dy * dy;
    // A segment of no length has its one point as the foot.
    float t = len2 > 0.0f ? (dx * (px - x1) + dy * (py - y1)) / len2 : 0.0f;
    if (!clamp)
        t = t > 0.5f ? 1.0f : 0.0f;
    float fx, fy;
    if (t <= 0.0f) {
        fx = x1, fy = y1;
    } else if (t >= 1.0f) {
        fx = x2, fy = y2;
    } else {
        fx = x1 + t * dx, fy = y1 + t * dy;
    }
    const float d = std::hypot(px - fx, py - fy);
    px = fx;
    py = fy;
    return d;
}
