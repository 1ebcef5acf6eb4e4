#pragma once
// Track and road bodies: the export's straight segments are joined into polylines and a
// cross-section is swept along each one: rails, ballast bed, sleepers, slab, strip and bridge
// deck for tracks, a deck for roads. Scene points are x = plan x, y = height, z = minus plan y.

#include "platform/scene/scene_graph.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/scene_textures.h"

#include <array>
#include <vector>

namespace raumblick {

// A polyline point: plan x, height, plan y.
struct PathPoint {
    float x = 0, height = 0, y = 0;
};

// Evens out small height steps where two elements meet nearly straight on: the later one takes
// the earlier one's height at the joint.
void BalanceJointHeights(CRaumblickDoc& doc);

// Joins consecutive segments of one sort that meet within 8 degrees into polylines of fewer
// than 100 segments and builds their bodies into doc.m_scene.
void BuildSegmentBodies(CRaumblickDoc& doc, const LoadOptions& options);

// For a polyline of `count` segments (count + 1 points): the cross-section direction at each
// point (plan radians; count + 1 of them), each segment's plan length and gradient. A segment
// without length has gradient 0 and the direction of its neighbours.
void ComputeSegmentAngles(const PathPoint* points, int count, float* angles, float* lengths,
                          float* gradients);

// The bodies of a track polyline (width code 0 or 1) and of a road (width code above 1).
void ExtrudeProfile(CRaumblickDoc& doc, const LoadOptions& options, const PathPoint* points, int count,
                    uint8_t kind, int gauge, int widthCode, uint8_t flag);
void ExtrudeRoad(CRaumblickDoc& doc, const LoadOptions& options, const PathPoint* points, int count,
                 uint8_t kind, int widthCode, uint8_t flag);

// What runs on from one body to the next (and from one export to the next): where the next
// sleeper goes and how far the slab and road textures have come.
struct RunningLengths {
    float sleeper = 1.5f;
    float slab = 0;
    float road = 0;
    float ballast = 0;
};
RunningLengths& BodyRunningLengths();

// The scene texture of a role for this document's scene, made on first use; 0 with textures
// off or where the picture is missing.
uint32_t SceneTextureFor(CRaumblickDoc& doc, const LoadOptions& options, TextureRole role);

// Faces being assembled: points, polygons of point indices ended by -1, optional colour per
// polygon and texture coordinates per point.
struct FaceBuffer3D {
    std::vector<platform::scene::Vec3> points;
    std::vector<int32_t> indices;
    std::vector<std::array<float, 3>> colours;
    std::vector<float> texCoords;
    bool Empty() const { return indices.empty(); }
    void Clear() { *this = {}; }
    // Adds a polygon of the given point indices.
    void Polygon(std::initializer_list<int32_t> corners);
    // Hands the faces to an indexed face set and empties the buffer; 0 when it was empty.
    platform::scene::NodeHandle Emit(platform::scene::Scene& scene, uint32_t texture = 0);
};

} // namespace raumblick
