#pragma once
// The generated bodies of the model language laid out vertex by vertex: corner bodies (boxes,
// pyramids, hexahedra) with their texture coordinate sets, hollow cylinders, tori and partial
// spheres. Each result is an indexed face set: polygons of point indices, each ended by -1.

#include "platform/scene/scene_graph.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace formwerk::language {

using platform::scene::Vec3;

struct FaceSetData {
    std::vector<Vec3> points;
    std::vector<int32_t> indices;
    std::vector<float> texCoords; // u, v per point; empty without texture
    int Faces() const;            // polygons listed
};

// How a texture lies on a body: coordinates are model coordinates times scale, u also times the
// picture's width / height ratio, turned by quarter turns (0 to 3).
struct TextureFrame {
    float scale = 0.1f;
    float ratio = 1.0f;
    int quarterTurns = 0;
};

// Corners 1 to 8 (index 0 to 7): (x1,y1,z1), (x2,y1,z1), (x2,y2,z1), (x1,y2,z1), then the same at z2.
using Corners = std::array<Vec3, 8>;
Corners BoxCorners(Vec3 a, Vec3 b);
// The same box with its corners sorted so that x1 <= x2, y1 <= y2, z1 <= z2.
Corners SortedBoxCorners(Vec3 a, Vec3 b);
// Bottom square of side a centred on (x, y) at z, top square of side b at z + h.
Corners PyramidCorners(float x, float y, float z, float h, float a, float b);

// The corners of side bit k (0 to 5: the four walls, top, bottom), in drawing order.
const std::array<int, 4>& SideCorners(int side);

// The selected sides (a six-bit mask) over the shared corners.
FaceSetData CornerBody(const Corners& corners, int mask);
// The selected sides, each with its own four points carrying their texture coordinates; `origin`
// moves every coordinate set so that its first corner gets that coordinate.
FaceSetData TexturedCornerBody(const Corners& corners, int mask, const TextureFrame& frame,
                               const std::optional<std::array<float, 2>>& origin = std::nullopt);

struct HollowCylinderShape {
    float h = 0, rx0 = 0, ry0 = 0, w = 0;
    int n = 3, m = 3; // segments of the full circle, segments drawn
    int faces = 31;   // 1 outer, 2 inner, 4 top ring, 8 bottom ring, 16 end caps
    float rx1 = 0, ry1 = 0, dx1 = 0, dy1 = 0, cb = 0, ct = 0;
};
// Counts and faces must be clamped already (n 3..360, m 1..min(32, n)); no face gives no points.
FaceSetData HollowCylinder(const HollowCylinderShape& shape, const TextureFrame* texture);

struct TorusShape {
    float R = 0, r = 0;
    int n = 3, m = 3; // ring segments of the full ring, drawn
    int k = 3, j = 3; // tube segments, drawn
    float start = 0;  // degrees, turns the tube's cross-section
    int caps = 0;     // bit 2 first end, bit 1 last end
    float shift = 0;  // added to x
};
FaceSetData Torus(const TorusShape& shape);
// The start of the torus arc's centre line, in the torus's own coordinates.
Vec3 TorusArcStart(const TorusShape& shape);

// A textured cylinder or cone along z from 0 to h: u runs once around, v from 0 at the base to 1
// at the top; caps (bit 1 base, bit 2 top) take the picture's centre at the axis.
FaceSetData TexturedCylinder(float h, float r1, float r2, int n, int caps);

// A piece of a sphere of n segments around and along its axis: `along` of them from the top down
// and `around` around the axis, with the texture coordinates of the whole sphere.
FaceSetData PartialSphere(float radius, int n, int along, int around);

// The rotation of a statement: first about z, then y, then x multiplied onto the transform, so a
// point turns about x first.
Vec3 RotateZyx(Vec3 p, float rxDegrees, float ryDegrees, float rzDegrees);

// Fill triangles of closed contours (even-odd rule), three points per triangle.
std::vector<std::array<float, 2>>
TriangulateContours(const std::vector<std::vector<std::array<float, 2>>>& contours);

} // namespace formwerk::language
