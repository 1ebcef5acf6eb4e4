#pragma once
// What a ride leaves out of its frames: the groups of the scene whose circle lies wholly outside
// the horizontal wedge the eye sees, or that look smaller than the detail threshold from the eye.
// Built for each frame from the camera and the ride's angles; the scene kit asks it once a frame
// for each culling group.

#include "platform/scene/scene_graph.h"

namespace raumblick {

struct CullWedge {
    float eyeX = 0, eyeZ = 0;
    // Unit vectors along the wedge's left and right edges, on the ground.
    float leftX = 1, leftZ = 0, rightX = 1, rightZ = 0;
    bool sides = true; // false: the wedge is wider than a half plane
    float threshold = 0;
    int mode = 0; // the ride: 1 rail, 2 road, 3 free flight

    // The distance of the group's centre from the eye, or -1 when the group is left out.
    float Distance(float x, float z, float radius) const;
};

// Eye and target in world coordinates; the view angle, the ride's widening of the wedge and its
// look-down angle (free flight) in degrees.
CullWedge MakeCullWedge(platform::scene::Vec3 eye, platform::scene::Vec3 target, float viewAngle,
                        float extraAngle, float lookDown, int mode, float threshold);

// Sets the scene's culling to the wedge (nothing is culled with mode 0).
void ApplyCulling(platform::scene::Scene& scene, const CullWedge& wedge);
void ClearCulling(platform::scene::Scene& scene);

} // namespace raumblick
