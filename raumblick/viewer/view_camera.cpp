/*
 * Moves an eye and a target point by steps, mouse drags and the wheel, and hands the resulting
 * view to the scene. Lengths stay in plan units until Apply scales them by kSceneUnit. Turns work
 * in the horizontal plane: the heading from eye to target is changed and one of the points is
 * placed anew at the same distance. The heading is also remembered, because it cannot be derived
 * while the eye stands straight above the target; Apply then uses it as the up direction.
 */
#include "raumblick/viewer/view_camera.h"

#include "raumblick/scene/viewer_settings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace raumblick {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
// Below this horizontal distance the eye counts as straight above (or below) the target.
constexpr float kUpright = 1e-3f;

// A step in radians: degrees times the multiplier, or a negative step in thousandths of a degree
// without it.
double StepRadians(int stepDegrees, int multiplier) {
    // A step of -500 gives half a degree, still positive, and the multiplier has no effect on it.
    if (stepDegrees < 0)
        return -static_cast<double>(stepDegrees) * 0.001 * kDegree;
    return static_cast<double>(stepDegrees) * multiplier * kDegree;
}

} // namespace

CameraSteps CameraSteps::From(const ViewerSettings& s) {
    // The values are matched by position, so their order has to follow that of the members.
    return {s.Used(&ViewerSettings::SWOben), s.Used(&ViewerSettings::SWDreh),
            s.Used(&ViewerSettings::SWLinks), s.Used(&ViewerSettings::SWZoom),
            s.Used(&ViewerSettings::Blickwinkel)};
}

int StepMultiplier(bool shift, bool ctrl) {
    // Gives 1, 2 with Shift, 4 with Ctrl and 8 with both.
    return (shift ? 2 : 1) * (ctrl ? 4 : 1);
}

void ViewCamera::ClampAngle() {
    if (!(viewAngle >= kMinViewAngle)) // NaN too
        viewAngle = kMinViewAngle;
    // Has to follow the test above: std::min with NaN as its first argument returns NaN.
    viewAngle = std::min(viewAngle, kMaxViewAngle);
}

// The angle in radians from the x axis towards z. Too close to upright, it returns the last known
// heading unchanged, so code about to move the eye over the target calls it first.
float ViewCamera::Heading() {
    const float dx = target.x - eye.x, dz = target.z - eye.z;
    if (std::hypot(dx, dz) >= kUpright)
        heading = std::atan2(dz, dx);
    return heading;
}

void ViewCamera::HomePosition(const CRaumblickDoc& doc, bool embedded, int elevationDegrees) {
    const float w = static_cast<float>(doc.m_planWidth), d = static_cast<float>(doc.m_planDepth);
    const float h = doc.m_homeTargetHeight;
    // The middle of the plan, which extends from 0 towards negative z.
    target = {w * 0.5f, h, d * -0.5f};
    if (!embedded) {
        // The eye is off the target by target.x along both x and z, a distance of 1.414 *
        // target.x, which times the tangent gives the height for the elevation. A plan 400 wide at
        // 45 degrees puts the eye about 283 above the target.
        eye = {0, static_cast<float>(std::tan(elevationDegrees * kDegree)) * 1.414f * target.x + h,
               target.x + target.z};
        viewAngle = 45;
    } else {
        target.y = 40;
        // The minimum of 75 keeps the eye at a distance from narrow plans and the division by a
        // below away from zero.
        const float a = std::max(target.x, 75.0f);
        eye.x = -2 * a;
        eye.z = 2.5f * a + target.z;
        eye.y = a * static_cast<float>(std::tan(0.3490658104419708)) * 4.5f + 40;
        viewAngle =
            static_cast<float>(2 * std::atan(std::hypot(a, 1.5f * target.z) / 4.5f / a)) * 57.2957763671875f;
        ClampAngle();
    }
    // With a plan width of 0 and not embedded, the eye stands right over the target and the
    // previous heading stays.
    Heading();
}

void ViewCamera::Load(const CameraPos& c) {
    eye = {c.eyeX, c.eyeY, c.eyeZ};
    target = {c.targetX, c.targetY, c.targetZ};
    viewAngle = c.viewAngle;
    ClampAngle();
    // No heading is read from the stored camera, so one that looks straight down keeps the heading
    // of the view before it.
    Heading();
}

CameraPos ViewCamera::Stored() const {
    CameraPos c;
    c.eyeX = eye.x, c.eyeY = eye.y, c.eyeZ = eye.z;
    c.targetX = target.x, c.targetY = target.y, c.targetZ = target.z;
    c.viewAngle = viewAngle;
    c.used = 1;
    return c;
}

// Shifts grow with the horizontal distance r: at r = 600, an up step of 1 with m = 1 rises by 10.
// Straight above the target r is 0, and moving, rising and coming closer have no effect.
void ViewCamera::Step(ViewStep step, const CameraSteps& steps, int m) {
    const float ux = target.x - eye.x, uz = target.z - eye.z;
    const float r = std::hypot(ux, uz);
    const float side = static_cast<float>(steps.side * m) / 40;
    const float rise = r / 60 * static_cast<float>(steps.up * m);
    switch (step) {
    case ViewStep::MoveLeft:
    case ViewStep::MoveRight: {
        const float sign = step == ViewStep::MoveLeft ? 1.0f : -1.0f;
        // Shifts both points at right angles to the view by the same amount, which keeps distance
        // and heading.
        eye.x -= sign * uz * side, target.x -= sign * uz * side;
        eye.z += sign * ux * side, target.z += sign * ux * side;
        break;
    }
    case ViewStep::TurnLayoutLeft:
    case ViewStep::TurnLayoutRight:
        TurnLayout(step == ViewStep::TurnLayoutLeft, steps.turn, m);
        break;
    case ViewStep::TurnLayoutUpward:
        // Both points move, so the viewing direction stays; CameraUp and CameraDown move the eye
        // alone and tilt the view.
        eye.y -= rise, target.y -= rise;
        break;
    case ViewStep::TurnLayoutDownward:
        eye.y += rise, target.y += rise;
        break;
    case ViewStep::CameraUp:
        eye.y += rise;
        break;
    case ViewStep::CameraDown:
        eye.y -= rise;
        break;
    case ViewStep::TurnCameraRight:
    case ViewStep::TurnCameraLeft:
        TurnCamera(step == ViewStep::TurnCameraRight, steps.turn, m);
        break;
    case ViewStep::CameraCloser:
        Heading(); // kept should the eye reach the point above the target
        // Covers the share side of the horizontal gap and leaves the height: a side step of 5 with
        // m = 8 gives 1 and puts the eye over the target.
        eye.x += ux * side, eye.z += uz * side;
        break;
    case ViewStep::CameraFarther:
        // Not the exact inverse of coming closer: with side at 0.1, a gap of 100 shrinks to 90 and
        // then grows to 99.
        eye.x -= ux * side, eye.z -= uz * side;
        break;
    case ViewStep::ZoomIn:
        viewAngle = std::max(kMinViewAngle, viewAngle / steps.ZoomFactor(m));
        break;
    case ViewStep::ZoomOut:
        viewAngle = std::min(kMaxViewAngle, viewAngle * steps.ZoomFactor(m));
        break;
    }
}

// Circles the eye around the fixed target. Both branches use the same formula with the sign of b
// reversed, as sin(b - h) equals -sin(h - b). The heading is set explicitly because it cannot be
// derived from the points when r is near 0.
void ViewCamera::TurnLayout(bool left, int stepDegrees, int multiplier) {
    const double r = std::hypot(target.x - eye.x, target.z - eye.z);
    const double h = Heading();
    const double b = StepRadians(stepDegrees, multiplier);
    if (left) {
        eye.x = static_cast<float>(target.x - std::cos(h - b) * r);
        eye.z = static_cast<float>(target.z + std::sin(b - h) * r);
        heading = static_cast<float>(h - b);
    } else {
        eye.x = static_cast<float>(target.x - std::cos(h + b) * r);
        eye.z = static_cast<float>(target.z - std::sin(h + b) * r);
        heading = static_cast<float>(h + b);
    }
}

// The counterpart of TurnLayout: the eye stays and the target circles it, so r has to be taken
// before the target moves.
void ViewCamera::TurnCamera(bool right, int stepDegrees, int multiplier) {
    const double r = std::hypot(target.x - eye.x, target.z - eye.z);
    const double h = Heading();
    const double b = right ? StepRadians(stepDegrees, multiplier) : -StepRadians(stepDegrees, multiplier);
    target.x = static_cast<float>(eye.x + std::cos(h + b) * r);
    target.z = static_cast<float>(eye.z + std::sin(h + b) * r);
    heading = static_cast<float>(h + b);
}

void ViewCamera::Drag(DragKind kind, int dX, int dY) {
    const float fx = static_cast<float>(dX), fy = static_cast<float>(dY);
    if (kind == DragKind::Orbit) {
        // A hundredth of a radian per unit, so a dX of 100 turns by 1 radian; a dY of 100 raises
        // the eye by half of r.
        const double a = dX * 0.01;
        const double r = std::hypot(target.x - eye.x, target.z - eye.z);
        const double h = Heading();
        eye.x = static_cast<float>(target.x - std::cos(h + a) * r);
        eye.z = static_cast<float>(target.z - std::sin(h + a) * r);
        heading = static_cast<float>(h + a); // also where the eye stands straight above the target
        eye.y += static_cast<float>(r * 0.5 * dY * 0.01);
        return;
    }
    // A drag of 400 units shifts the view by the whole horizontal distance.
    const float ux = (target.x - eye.x) / 400, uz = (target.z - eye.z) / 400;
    target.x += fx * uz, eye.x += fx * uz;
    target.z -= fx * ux, eye.z -= fx * ux;
    if (kind == DragKind::Pan) {
        target.x += fy * ux, eye.x += fy * ux;
        target.z += fy * uz, eye.z += fy * uz;
    } else {
        // Moves the target's height alone, which tilts the view.
        target.y += std::hypot(ux, uz) * fy;
    }
}

void ViewCamera::RightDrag(int dUp) {
    // A dUp of 10 widens the angle by a tenth; at -100 or below the product is zero or negative,
    // and ClampAngle lifts it to the minimum.
    viewAngle *= 1 + static_cast<float>(dUp) * 0.01f;
    ClampAngle();
}

void ViewCamera::Wheel(int delta, bool middleButton, const CameraSteps& steps) {
    // In int: ten notches with the middle button held would overflow 16 bits and turn around.
    const long long turns = static_cast<long long>(delta) * (middleButton ? 10 : 1);
    // A delta of 120 gives the exponent -0.1, so ten of them divide the angle by the zoom factor
    // once; with the middle button one is enough.
    viewAngle *= static_cast<float>(std::pow(steps.ZoomFactor(), static_cast<double>(turns) / -1200));
    ClampAngle();
}

void ViewCamera::SetViewAngleFromSlider(double factor) {
    viewAngle = static_cast<float>(5 * factor);
    ClampAngle();
}

int ViewCamera::ZoomSliderPosition() const {
    // Counts the steps of 16^(1/15) from 5 degrees up to the angle. 5 degrees gives position 15,
    // 45 gives n = 12 and position 3, and 80 gives 0.
    const double n = std::round(std::log(viewAngle / 5.0) / std::log(std::pow(16.0, 1.0 / 15)));
    return std::clamp(15 - static_cast<int>(n), 0, 15);
}

void ViewCamera::Apply(platform::scene::Scene& scene, const CRaumblickDoc& doc, bool embedded,
                       bool lightFromCamera) {
    const platform::scene::Vec3 d{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    // Straight down (or up) the up vector would lie along the view: the heading takes its place,
    // so the picture keeps the orientation it had.
    platform::scene::Vec3 up{0, 1, 0};
    const float h = Heading();
    if (std::hypot(d.x, d.z) < kUpright)
        up = {std::cos(h), 0, std::sin(h)};
    scene.LookAt({eye.x * kSceneUnit, eye.y * kSceneUnit, eye.z * kSceneUnit},
                 {d.x * kSceneUnit, d.y * kSceneUnit, d.z * kSceneUnit}, up);
    if (lightFromCamera)
        scene.LightDirection(d); // from the eye towards the target
    const float e = std::hypot(static_cast<float>(doc.m_farWidth), static_cast<float>(doc.m_farDepth));
    if (embedded) {
        scene.ProjectionMode(viewAngle, 0.1f, e / 100 + 200);
        return;
    }
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) * kSceneUnit;
    // In profile mode the near plane lies at the target's distance, so whatever is nearer to the
    // eye is cut away.
    const float nearPlane = profileMode ? dist : 0.1f;
    float farPlane = e * kSceneUnit + dist + 20;
    if (nearPlane >= farPlane)
        farPlane = nearPlane + 10;
    scene.ProjectionMode(viewAngle, nearPlane, farPlane);
}

void ApplyLight(platform::scene::Scene& scene, const float lighting[5]) {
    const float ambient = lighting[0], intensity = lighting[1];
    const float x = lighting[3], z = lighting[4];
    // Turns the elevation in degrees into a height over the horizontal length: x = 3, z = 4 and 45
    // degrees give y = 5.
    const float y = static_cast<float>(std::tan(lighting[2] * kDegree)) * std::hypot(x, z);
    // The record names where the light comes from; the scene takes where it goes.
    scene.LightDirection({-x, -y, -z});
    scene.LightColor(intensity, intensity, intensity, ambient);
}

void ApplyBackgroundColor(platform::scene::Scene& scene, uint32_t colour) {
    // Red is in the lowest byte: 0x0000FF gives full red.
    scene.Background(static_cast<float>(colour & 0xFF) / 255, static_cast<float>((colour >> 8) & 0xFF) / 255,
                     static_cast<float>((colour >> 16) & 0xFF) / 255);
}

} // namespace raumblick
