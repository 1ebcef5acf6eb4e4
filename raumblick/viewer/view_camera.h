#pragma once
// The camera of the 3D view: eye, target and view angle in plan millimetres (x = plan x,
// y = height, z = minus plan y), and every move of it that the commands, the mouse and the wheel
// make. ApplyCamera is the one way a camera reaches the scene, for the window and for the
// pictures drawn without one alike. No Qt here: what the keys and buttons mean is the view's.

#include "platform/scene/scene_graph.h"
#include "raumblick/scene/raumblick_doc.h"

#include <climits>
#include <cstdint>

namespace raumblick {

struct ViewerSettings;

inline constexpr float kMinViewAngle = 5, kMaxViewAngle = 80;
// The scene is drawn in hundredths of plan millimetres, and so is the camera handed over.
inline constexpr float kSceneUnit = 0.01f;
inline platform::scene::Vec3 InSceneUnits(platform::scene::Vec3 p) {
    return {p.x * kSceneUnit, p.y * kSceneUnit, p.z * kSceneUnit};
}

// The step settings of the view, as used (clamped to the ranges of the options page).
struct CameraSteps {
    int up = 5;         // SWOben
    int turn = 30;      // SWDreh, degrees; a negative step turns by thousandths of a degree
    int side = 5;       // SWLinks
    int zoom = 5;       // SWZoom
    int elevation = 20; // Blickwinkel, degrees above the plan of the start camera
    static CameraSteps From(const ViewerSettings& settings);
    // The factor by which one zoom step narrows or widens the view angle.
    float ZoomFactor(int multiplier = 1) const { return static_cast<float>(zoom * multiplier) * 0.1f + 1; }
};

// The step commands, each moving the camera by its step times the multiplier.
enum class ViewStep {
    MoveLeft,
    MoveRight,
    TurnLayoutLeft,
    TurnLayoutRight,
    TurnLayoutUpward,
    TurnLayoutDownward,
    CameraUp,
    CameraDown,
    TurnCameraRight,
    TurnCameraLeft,
    CameraCloser,
    CameraFarther,
    ZoomIn,
    ZoomOut,
};

// Shift doubles a step, Ctrl multiplies it by 4, both by 8.
int StepMultiplier(bool shift, bool ctrl);

// What a left drag does: orbit the target, pan (Shift) or raise the target (Ctrl).
enum class DragKind { Orbit, Pan, Raise };

struct ViewCamera {
    platform::scene::Vec3 eye{0, 0, 0}, target{0, 0, -1};
    float viewAngle = 45;
    bool profileMode = false; // the near plane lies at the target

    // The start camera over the plan (embedded: the compact preview camera).
    void HomePosition(const CRaumblickDoc& doc, bool embedded, int elevationDegrees);
    // A stored camera; its angle is brought into 5..80 (a file may hold 0 or 180).
    void Load(const CameraPos& camera);
    CameraPos Stored() const;

    void Step(ViewStep step, const CameraSteps& steps, int multiplier);
    // The eye circles the target (left: the layout turns to the left).
    void TurnLayout(bool left, int stepDegrees, int multiplier);
    // The target circles the eye.
    void TurnCamera(bool right, int stepDegrees, int multiplier);
    // A left drag by (dX, dY) pixels.
    void Drag(DragKind kind, int dX, int dY);
    // A right drag: upward (dUp > 0) narrows the angle.
    void RightDrag(int dUp);
    // A wheel turn of `delta` (120 a notch; x10 while the middle button is held).
    void Wheel(int delta, bool middleButton, const CameraSteps& steps);
    // The zoom slider's factor: angle = 5 x factor.
    void SetViewAngleFromSlider(double factor);
    // The slider position (0..15) that shows the view angle.
    int ZoomSliderPosition() const;
    bool CanZoomIn() const { return viewAngle > kMinViewAngle; }
    bool CanZoomOut() const { return viewAngle < kMaxViewAngle; }

    // Hands the camera to the scene in hundredths (the scene's scale): look-at, projection and,
    // with the light following the camera, the light. Embedded views take a far plane of their own.
    void Apply(platform::scene::Scene& scene, const CRaumblickDoc& doc, bool embedded, bool lightFromCamera);

    // The heading (radians, atan2 of the horizontal view direction) last seen, kept for the eye
    // straight above the target, where the direction has none.
    float heading = 0;

private:
    float Heading();
    void ClampAngle();
};

// The document's light record (ambient, intensity, elevation in degrees, direction x, z) as the
// scene's light.
void ApplyLight(platform::scene::Scene& scene, const float lighting[5]);
// A colour 0x00BBGGRR as the scene's background.
void ApplyBackgroundColor(platform::scene::Scene& scene, uint32_t colour);

} // namespace raumblick
