#include "raumblick/scene/view_culling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace raumblick {

namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180;

} // namespace

CullWedge MakeCullWedge(platform::scene::Vec3 eye, platform::scene::Vec3 target, float viewAngle,
                        float extraAngle, float lookDown, int mode, float threshold) {
    CullWedge w;
    w.mode = mode;
    w.threshold = threshold;
    const float heading = std::atan2(target.z - eye.z, target.x - eye.x);
    float opening = (viewAngle + extraAngle) * kDegree;
    if (mode == 3) {
        if (lookDown > 45) {
            // Looking steeply down the eye sees behind its foot: the wedge starts further back
            // and opens to a half plane.
            const float back = std::tan((lookDown - 45) * kDegree) * (eye.y - target.y);
            eye.x -= std::cos(heading) * back;
            eye.z -= std::sin(heading) * back;
            opening = std::numbers::pi_v<float>;
        } else {
            opening = (viewAngle + extraAngle + lookDown) * kDegree;
        }
    }
    // Edges wider apart than a half plane would cut away what lies between them: such a wedge
    // leaves nothing out by its sides.
    w.sides = opening <= std::numbers::pi_v<float>;
    w.eyeX = eye.x;
    w.eyeZ = eye.z;
    w.leftX = std::cos(heading + opening / 2);
    w.leftZ = std::sin(heading + opening / 2);
    w.rightX = std::cos(heading - opening / 2);
    w.rightZ = std::sin(heading - opening / 2);
    return w;
}

float CullWedge::Distance(float x, float z, float radius) const {
    if (mode == 1 && radius < 0)
        return -1; // marked as not seen from the rails
    const float r = std::abs(radius);
    const float dx = x - eyeX, dz = z - eyeZ;
    // Signed distances from the edges, positive towards the inside of the wedge.
    const float left = dx * leftZ - dz * leftX;
    const float right = dz * rightX - dx * rightZ;
    if (sides && (left + r < 0 || right + r < 0))
        return -1;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance > 0 && r / distance < threshold)
        return -1;
    return distance;
}

void ApplyCulling(platform::scene::Scene& scene, const CullWedge& wedge) {
    if (wedge.mode == 0) {
        ClearCulling(scene);
        return;
    }
    scene.SetCulling([wedge](float x, float z, float radius) { return wedge.Distance(x, z, radius); },
                     wedge.threshold);
}

void ClearCulling(platform::scene::Scene& scene) {
    scene.SetCulling(nullptr, 0);
}

} // namespace raumblick
