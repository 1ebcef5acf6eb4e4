/*
 * Keeps a scene as a tree of nodes found by handle, turns node shapes into vertex lists, and
 * flattens the tree into drawing order. The building methods go through Prepare, which either adds
 * a node at the current insertion point or refills an existing one, and draws new revision numbers
 * so that cached results can be told from stale ones. Group, GroupEnd and InsertAfter move the
 * insertion point between those calls. Walk goes down from the root, carrying transform, colour
 * and culling along, and lists the visible nodes with the state that holds at each. Tessellate
 * works on a single node in its own coordinates and knows nothing of the walk.
 */
#include "platform/scene/scene_graph.h"

#include "platform/image/dib.h"
#include "platform/scene/scene_flags.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace platform::scene {

namespace {

// Deeper nesting of groups and uses than this is taken as a use of a group inside itself.
constexpr int kMaxDepth = 64;
// Bounds slices and stacks alike, since they come unchecked from the caller. A sphere at both
// limits already takes 720 * 720 * 6 = 3,110,400 vertices.
constexpr int kMaxSlices = 720;

// ---- view and navigation ----
uint64_t NextRevision() {
    // Nodes, textures and scene stamps all draw from this one counter, so a number seen on one of
    // them does not turn up on another, even across scenes. The first number given is 1.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

Vec3 Sub(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Normalised(Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector has no direction. The z axis stands in for it, so degenerate polygons and a
    // zero rotation axis give a usable unit vector instead of a division by zero.
    return length > 0 ? Vec3{v.x / length, v.y / length, v.z / length} : Vec3{0, 0, 1};
}
Vec3 Negated(Vec3 v) {
    return {-v.x, -v.y, -v.z};
}

// Expects a, b, c counter-clockwise as seen from the side the normal points to. For an inside view
// both the corner order and the normal are turned, because turning only one would leave winding
// and normal contradicting each other.
void AddTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 normal, bool inside) {
    if (inside) {
        std::swap(b, c);
        normal = Negated(normal);
    }
    mesh.positions.insert(mesh.positions.end(), {a, b, c});
    mesh.normals.insert(mesh.normals.end(), {normal, normal, normal});
}

Mesh BoxMesh(const Node& node) {
    Mesh mesh;
    if (node.points.size() != 2)
        return mesh;
    // Sorting each coordinate lets the node hold any two opposite corners. The fixed corner orders
    // below wind outwards only if lo is not above hi on any axis.
    const Vec3 lo{std::min(node.points[0].x, node.points[1].x), std::min(node.points[0].y, node.points[1].y),
                  std::min(node.points[0].z, node.points[1].z)};
    const Vec3 hi{std::max(node.points[0].x, node.points[1].x), std::max(node.points[0].y, node.points[1].y),
                  std::max(node.points[0].z, node.points[1].z)};
    // The flag is compared as a whole value, not tested as a bit, so a combination of flags would
    // not count as inside.
    const bool inside = node.flags == kFlagInside;
    // Splits a face along its a-c diagonal, which makes six vertices a face and 36 for the box.
    // Corners are not shared, since each face needs its own normal.
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
        AddTriangle(mesh, a, b, c, normal, inside);
        AddTriangle(mesh, a, c, d, normal, inside);
    };
    quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 0, 1});
    quad({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {0, 0, -1});
    quad({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {1, 0, 0});
    quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {-1, 0, 0});
    quad({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 1, 0});
    quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0});
    return mesh;
}

// Along the z axis from 0 to the height, the bottom radius at z = 0.
Mesh CylinderMesh(const Node& node) {
    Mesh mesh;
    const int slices = std::clamp(node.slices, 3, kMaxSlices);
    const bool inside = node.flags == kFlagInside;
    // The z part of the side normal, which tilts it when the radii differ. With bottom radius 2,
    // top radius 0 and height 2 the slope is 1, so the normal at angle 0 is about (0.71, 0, 0.71).
    // A height of 0 would divide by zero and takes slope 0.
    const float slope = node.height != 0 ? (node.radiusBottom - node.radiusTop) / node.height : 0;
    auto at = [&](int i, float radius, float z) {
        const double angle = 2 * std::numbers::pi * i / slices;
        return Vec3{static_cast<float>(radius * std::cos(angle)),
                    static_cast<float>(radius * std::sin(angle)), z};
    };
    // Normals belong to the slice edge, not to the flat facet, so neighbouring facets share them
    // and the side shades as a round one.
    auto side = [&](int i) {
        const double angle = 2 * std::numbers::pi * i / slices;
        return Normalised({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), slope});
    };
    for (int i = 0; i < slices; ++i) {
        const Vec3 b0 = at(i, node.radiusBottom, 0), b1 = at(i + 1, node.radiusBottom, 0);
        const Vec3 t0 = at(i, node.radiusTop, node.height), t1 = at(i + 1, node.radiusTop, node.height);
        const Vec3 n0 = side(i), n1 = side(i + 1);
        // Two triangles a slice, b0-b1-t1 and b0-t1-t0. For a cone with top radius 0, t0 and t1
        // coincide and the second triangle has no area.
        const Vec3 a[6] = {b0, b1, t1, b0, t1, t0};
        const Vec3 n[6] = {n0, n1, n1, n0, n1, n0};
        for (int k = 0; k < 6; k += 3) {
            Vec3 p1 = a[k + 1], p2 = a[k + 2], m1 = n[k + 1], m2 = n[k + 2];
            Vec3 m0 = n[k];
            // Does the same turn as AddTriangle, written out here because the three corners carry
            // different normals, which must change places along with their points.
            if (inside) {
                std::swap(p1, p2);
                std::swap(m1, m2);
                m0 = Negated(m0), m1 = Negated(m1), m2 = Negated(m2);
            }
            mesh.positions.insert(mesh.positions.end(), {a[k], p1, p2});
            mesh.normals.insert(mesh.normals.end(), {m0, m1, m2});
        }
        // Bit 1 of caps closes the bottom and bit 2 the top, so 3 closes both. A cap is a fan
        // round the axis; the bottom one takes b1 before b0 so that it winds counter-clockwise
        // seen from below. An end of radius 0 needs no cap.
        if ((node.caps & 1) && node.radiusBottom > 0)
            AddTriangle(mesh, {0, 0, 0}, b1, b0, {0, 0, -1}, inside);
        if ((node.caps & 2) && node.radiusTop > 0)
            AddTriangle(mesh, {0, 0, node.height}, t0, t1, {0, 0, 1}, inside);
    }
    return mesh;
}

// Reads the index list as polygons separated by -1 and cuts each into a fan of triangles with one
// flat normal. Colours go by polygon, texture coordinates by point.
Mesh FaceSetMesh(const Node& node) {
    Mesh mesh;
    // Coordinates count only when there are exactly two for each point; any other length leaves
    // the mesh untextured and so avoids reading past the end.
    const bool textured = node.texCoords.size() == 2 * node.points.size();
    const bool inside = node.flags == kFlagInside;
    std::vector<int32_t> polygon;
    std::size_t polygonIndex = 0;
    auto finish = [&] {
        // A polygon with fewer than three corners or an index outside the points is dropped whole,
        // before any of its indices is used to read a point.
        const bool valid = polygon.size() >= 3 && std::all_of(polygon.begin(), polygon.end(), [&](int32_t i) {
                               return i >= 0 && static_cast<std::size_t>(i) < node.points.size();
                           });
        if (valid) {
            // Newell's normal copes with polygons that are not quite plane.
            Vec3 normal;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                // The modulo joins the last corner to the first. For the square (0,0,0), (1,0,0),
                // (1,1,0), (0,1,0) the sums come to (0, 0, 2), so counter-clockwise corners give a
                // normal towards the viewer.
                const Vec3 a = node.points[polygon[i]], b = node.points[polygon[(i + 1) % polygon.size()]];
                normal.x += (a.y - b.y) * (a.z + b.z);
                normal.y += (a.z - b.z) * (a.x + b.x);
                normal.z += (a.x - b.x) * (a.y + b.y);
            }
            normal = Normalised(normal);
            // The fan starts at the first corner and suits convex outlines: five corners give the
            // triangles 0-1-2, 0-2-3 and 0-3-4.
            for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
                int32_t corners[3] = {polygon[0], polygon[i], polygon[i + 1]};
                if (inside)
                    std::swap(corners[1], corners[2]);
                for (int32_t c : corners) {
                    mesh.positions.push_back(node.points[c]);
                    mesh.normals.push_back(inside ? Negated(normal) : normal);
                    if (polygonIndex < node.colours.size())
                        mesh.colours.push_back(node.colours[polygonIndex]);
                    if (textured)
                        mesh.texCoords.insert(mesh.texCoords.end(),
                                              {node.texCoords[2 * c], node.texCoords[2 * c + 1]});
                }
            }
        }
        polygon.clear();
        // Dropped and empty polygons are counted too, which keeps later colours with their
        // polygons. In the indices 0, 1, 2, -1, -1, 3, 4, 5 the second triangle takes colour 2,
        // not colour 1.
        ++polygonIndex;
    };
    for (int32_t index : node.indices) {
        if (index == -1)
            finish();
        else
            polygon.push_back(index);
    }
    // The last polygon may end without its -1.
    if (!polygon.empty())
        finish();
    // Colours for only some polygons would misalign: then none are used.
    if (mesh.colours.size() != mesh.positions.size())
        mesh.colours.clear();
    return mesh;
}

Mesh TetragonMesh(const Node& node) {
    Mesh mesh;
    if (node.points.size() != 4)
        return mesh;
    // The normal comes from the first three corners alone, so the fourth is expected to lie in or
    // near their plane. The corner order decides which way it points.
    const Vec3 normal =
        Normalised(Cross(Sub(node.points[1], node.points[0]), Sub(node.points[2], node.points[0])));
    const int order[6] = {0, 1, 2, 0, 2, 3};
    const bool textured = node.texCoords.size() == 8;
    for (int i : order) {
        mesh.positions.push_back(node.points[i]);
        mesh.normals.push_back(normal);
        if (textured)
            mesh.texCoords.insert(mesh.texCoords.end(), {node.texCoords[2 * i], node.texCoords[2 * i + 1]});
    }
    return mesh;
}

// The poles lie on the z axis, with j = 0 at +z. It is made of 6 * slices * stacks vertices, wound
// outwards; in the first and last stack one triangle of each pair shrinks to nothing at the pole.
Mesh SphereMesh(const Node& node) {
    Mesh mesh;
    const int slices = std::clamp(node.slices, 3, kMaxSlices),
              stacks = std::clamp(node.stacks, 2, kMaxSlices);
    const float r = node.radiusBottom;
    auto at = [&](int i, int j) {
        const double theta = 2 * std::numbers::pi * i / slices, phi = std::numbers::pi * j / stacks;
        const Vec3 n{static_cast<float>(std::sin(phi) * std::cos(theta)),
                     static_cast<float>(std::sin(phi) * std::sin(theta)), static_cast<float>(std::cos(phi))};
        // On a sphere round the origin the unit normal is also the direction of the point, so one
        // calculation serves both.
        return std::pair{Vec3{r * n.x, r * n.y, r * n.z}, n};
    };
    const bool textured = node.texture != 0;
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            const int corners[6][2] = {{i, j}, {i, j + 1},     {i + 1, j + 1},
                                       {i, j}, {i + 1, j + 1}, {i + 1, j}};
            for (const auto& c : corners) {
                const auto [p, n] = at(c[0], c[1]);
                mesh.positions.push_back(p);
                mesh.normals.push_back(n);
                // Coordinates use the uncut corner number: the last slice runs to u = 1 instead of
                // jumping back to 0, which would squeeze the whole picture into that slice. v
                // falls from 1 at +z to 0 at -z.
                if (textured)
                    mesh.texCoords.insert(mesh.texCoords.end(), {static_cast<float>(c[0]) / slices,
                                                                 1 - static_cast<float>(c[1]) / stacks});
            }
        }
    }
    return mesh;
}

Mesh LineMesh(const std::vector<Vec3>& points, bool strip) {
    Mesh mesh;
    mesh.lines = true;
    // A strip moves on by one point and separate lines by two: five points give four segments as a
    // strip, but two as separate lines, with the odd point left out. Writing i + 1 < size() keeps
    // an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < points.size(); i += strip ? 1 : 2) {
        mesh.positions.insert(mesh.positions.end(), {points[i], points[i + 1]});
        // Lines have no surface, so this normal only keeps the normals as many as the positions.
        mesh.normals.insert(mesh.normals.end(), {Vec3{0, 0, 1}, Vec3{0, 0, 1}});
    }
    return mesh;
}

Mesh PrimitiveMesh(const Node& node) {
    const std::vector<Vec3>& p = node.points;
    Mesh mesh;
    // The flat normal follows the right-hand rule on the corner order given. Inside is fixed at
    // false, so the node's flags do not affect primitives here.
    auto triangle = [&](std::size_t a, std::size_t b, std::size_t c) {
        AddTriangle(mesh, p[a], p[b], p[c], Normalised(Cross(Sub(p[b], p[a]), Sub(p[c], p[a]))), false);
    };
    switch (node.mode) {
    case PrimitiveMode::Lines:
        return LineMesh(p, false);
    case PrimitiveMode::LineStrip:
        return LineMesh(p, true);
    case PrimitiveMode::Triangles:
        // Points that do not fill a triangle are left out: seven points give two triangles. Adding
        // to i rather than subtracting from the unsigned size keeps lists of fewer than two points
        // from wrapping.
        for (std::size_t i = 0; i + 2 < p.size(); i += 3)
            triangle(i, i + 1, i + 2);
        break;
    case PrimitiveMode::TriangleStrip:
        // Every second triangle turns round so that all keep the first one's winding.
        for (std::size_t i = 0; i + 2 < p.size(); ++i)
            i % 2 == 0 ? triangle(i, i + 1, i + 2) : triangle(i + 1, i, i + 2);
        break;
    case PrimitiveMode::TriangleFan:
        for (std::size_t i = 1; i + 1 < p.size(); ++i)
            triangle(0, i, i + 1);
        break;
    }
    return mesh;
}

// Matrices are stored column by column, so the offset sits in elements 12 to 14.
Mat4 Translation(float x, float y, float z) {
    Mat4 m = Identity();
    m[12] = x, m[13] = y, m[14] = z;
    return m;
}

// The axis may have any length, and a zero axis turns round z. Positive angles turn
// counter-clockwise seen from the tip of the axis: 90 degrees round z takes (1, 0, 0) to (0, 1,
// 0).
Mat4 Rotation(float degrees, Vec3 axis) {
    const Vec3 a = Normalised(axis);
    const double r = degrees * std::numbers::pi / 180;
    const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r)), t = 1 - c;
    Mat4 m = Identity();
    m[0] = t * a.x * a.x + c, m[4] = t * a.x * a.y - s * a.z, m[8] = t * a.x * a.z + s * a.y;
    m[1] = t * a.x * a.y + s * a.z, m[5] = t * a.y * a.y + c, m[9] = t * a.y * a.z - s * a.x;
    m[2] = t * a.x * a.z - s * a.y, m[6] = t * a.y * a.z + s * a.x, m[10] = t * a.z * a.z + c;
    return m;
}

} // namespace

// Names the same kinds that Tessellate builds a mesh for. A new shape has to be added to both
// switches, because their defaults quietly treat an unknown kind as having no shape.
bool IsGeometry(NodeKind kind) {
    switch (kind) {
    case NodeKind::Box:
    case NodeKind::Cylinder:
    case NodeKind::FaceSet:
    case NodeKind::Tetragon:
    case NodeKind::Sphere:
    case NodeKind::Line:
    case NodeKind::Primitive:
    case NodeKind::Mesh:
        return true;
    default:
        return false;
    }
}

// The result says whether the node is of a transform kind, not whether anything changed; Walk uses
// false to go on and look for a colour.
bool ApplyTransform(const Node& node, Mat4& current, std::vector<Mat4>& stack) {
    switch (node.kind) {
    case NodeKind::PushMatrix:
        stack.push_back(current);
        return true;
    case NodeKind::PopMatrix:
        // A pop without a matching push leaves the transform as it is and still counts as handled.
        if (!stack.empty()) {
            current = stack.back();
            stack.pop_back();
        }
        return true;
    case NodeKind::Translate:
        // The new step is multiplied on the right, so it acts within the coordinates set up by the
        // earlier ones. Translate by 10 followed by Scale by 2 takes x = 1 to 12, not to 22.
        current = Multiply(current, Translation(node.values[0], node.values[1], node.values[2]));
        return true;
    case NodeKind::Rotate:
        current =
            Multiply(current, Rotation(node.values[0], {node.values[1], node.values[2], node.values[3]}));
        return true;
    case NodeKind::Scale: {
        Mat4 s = Identity();
        s[0] = node.values[0], s[5] = node.values[1], s[10] = node.values[2];
        current = Multiply(current, s);
        return true;
    }
    default:
        return false;
    }
}

Mat4 Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Gives a * b, which applies b to a point first and then a. The result must start at zero, since
// the inner loop adds to it.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 m{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                m[col * 4 + row] += a[k * 4 + row] * b[col * 4 + k];
    return m;
}

// Leaves out the bottom row and does not divide by w, which is right for matrices made of moves,
// turns and scales.
Vec3 TransformPoint(const Mat4& m, const Vec3& p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// DumpNodes writes these words, so changing one changes the dump text.
const char* KindName(NodeKind kind) {
    switch (kind) {
    case NodeKind::Group:
        return "group";
    case NodeKind::Use:
        return "use";
    case NodeKind::User:
        return "user";
    case NodeKind::PushMatrix:
        return "push";
    case NodeKind::PopMatrix:
        return "pop";
    case NodeKind::Translate:
        return "translate";
    case NodeKind::Rotate:
        return "rotate";
    case NodeKind::Scale:
        return "scale";
    case NodeKind::Color:
        return "colour";
    case NodeKind::Box:
        return "box";
    case NodeKind::Cylinder:
        return "cylinder";
    case NodeKind::FaceSet:
        return "faceset";
    case NodeKind::Tetragon:
        return "tetragon";
    case NodeKind::Sphere:
        return "sphere";
    case NodeKind::Line:
        return "line";
    case NodeKind::Primitive:
        return "primitive";
    case NodeKind::FaceMode:
        return "facemode";
    case NodeKind::DrawMode:
        return "drawmode";
    case NodeKind::ShadeMode:
        return "shademode";
    // ---- terrain node ----
    case NodeKind::Mesh:
        return "mesh";
    }
    // Without a default case a compiler can warn when a kind is missing above. Only a value
    // outside the listed kinds gets here.
    return "?";
}

// The mesh is in the node's own coordinates and depends on the node alone, so it can be kept for
// as long as the node's revision stays the same.
Mesh Tessellate(const Node& node) {
    switch (node.kind) {
    case NodeKind::Box:
        return BoxMesh(node);
    case NodeKind::Cylinder:
        return CylinderMesh(node);
    case NodeKind::FaceSet:
        return FaceSetMesh(node);
    case NodeKind::Tetragon:
        return TetragonMesh(node);
    case NodeKind::Sphere:
        return SphereMesh(node);
    case NodeKind::Line:
        return LineMesh(node.points, false);
    case NodeKind::Primitive:
        return PrimitiveMesh(node);
    // ---- terrain node ----
    case NodeKind::Mesh:
        // This copies the shared mesh. A node without one gives an empty mesh.
        return node.mesh ? *node.mesh : Mesh{};
    default:
        return {};
    }
}

// ---- view and navigation ----
Scene::ChangeStamp::ChangeStamp() : value(NextRevision()) {}
// A copy takes a number of its own rather than the source's. Otherwise two scenes could go on to
// change separately and still look the same to anyone comparing stamps.
Scene::ChangeStamp::ChangeStamp(const ChangeStamp&) : value(NextRevision()) {}
Scene::ChangeStamp& Scene::ChangeStamp::operator=(const ChangeStamp&) {
    Renew();
    return *this;
}
void Scene::ChangeStamp::Renew() {
    value = NextRevision();
}

// The root group exists from the start and DelNode refuses to remove it. Walk depends on this, as
// it looks the root up without testing for failure.
Scene::Scene() {
    Node root;
    root.kind = NodeKind::Group;
    root.handle = kRootGroup;
    m_nodes.emplace(kRootGroup, std::move(root));
}

// Handle 0 creates a node at the insertion point; any other handle refills that node and returns
// null if it cannot. Callers fill in the shape afterwards through the returned pointer. The
// scene's stamp is renewed even when the handle is then refused.
Node* Scene::Prepare(NodeHandle handle, NodeKind kind) {
    m_revision.Renew();
    if (handle != 0) {
        // In place: the node keeps its position, handle, tag, selection, culling, whether it is
        // hidden and (for a group) its contents.
        auto it = m_nodes.find(handle);
        // A node cannot change its kind in place, and the root cannot be refilled.
        if (it == m_nodes.end() || it->second.kind != kind || handle == kRootGroup)
            return nullptr;
        Node& node = it->second;
        // Starting from an empty node clears every shape value the previous call set, so that old
        // colours or texture coordinates do not linger. The price is that a field meant to survive
        // a refill has to be copied here by hand.
        Node fresh;
        fresh.kind = kind;
        fresh.handle = node.handle;
        fresh.parent = node.parent;
        fresh.tag = node.tag;
        fresh.selectable = node.selectable;
        fresh.hidden = node.hidden;
        fresh.cullX = node.cullX, fresh.cullZ = node.cullZ, fresh.cullRadius = node.cullRadius;
        fresh.detailSize = node.detailSize;
        fresh.children = std::move(node.children);
        // The new number tells a drawer that keeps triangles by revision to build them again.
        fresh.revision = NextRevision();
        node = std::move(fresh);
        return &node;
    }
    const NodeHandle created = m_nextHandle++;
    Node& node = m_nodes[created];
    node.kind = kind;
    node.handle = created;
    node.parent = m_currentGroup;
    node.revision = NextRevision();
    // The current group is sure to exist, because DelNode moves building back to the root when it
    // removes that group.
    std::vector<NodeHandle>& siblings = m_nodes[m_currentGroup].children;
    // If the node to insert behind is no longer in this group, for instance after MoveToEnd, the
    // search ends at end() and the new node is appended.
    auto after =
        m_insertAfter != 0 ? std::find(siblings.begin(), siblings.end(), m_insertAfter) : siblings.end();
    if (after == siblings.end()) {
        siblings.push_back(created);
    } else {
        // After InsertAfter(5), creating 8 and then 9 gives the order 5, 8, 9. Without moving the
        // mark on, it would be 5, 9, 8.
        siblings.insert(after + 1, created);
        m_insertAfter = created; // the next node follows this one
    }
    return &node;
}

NodeHandle Scene::Group(NodeHandle handle, int32_t tag) {
    Node* node = Prepare(handle, NodeKind::Group);
    if (!node)
        return 0;
    if (handle == 0)
        node->tag = tag;
    // Tag 0 means no tag given: refilling a group with it keeps the old tag. The other building
    // methods treat it the same way.
    if (tag != 0)
        node->tag = tag;
    // Saves the outer insertion point for GroupEnd. Inside the group, nodes are appended, so
    // reopening an existing group by its handle continues behind its present contents.
    m_openInserts.push_back(m_insertAfter);
    m_currentGroup = node->handle;
    m_insertAfter = 0;
    return node->handle;
}

void Scene::GroupEnd() {
    // A surplus GroupEnd is ignored.
    if (m_currentGroup == kRootGroup)
        return;
    const NodeHandle closed = m_currentGroup;
    // Building returns to the closed group's own parent, which for a group reopened by handle need
    // not be the group that was current before.
    m_currentGroup = m_nodes[closed].parent;
    const NodeHandle before = m_openInserts.empty() ? 0 : m_openInserts.back();
    if (!m_openInserts.empty())
        m_openInserts.pop_back();
    // If the outer level was inserting behind a node, it goes on behind the group just closed;
    // otherwise it goes on appending.
    m_insertAfter = before != 0 ? closed : 0;
}

NodeHandle Scene::Use(NodeHandle handle, NodeHandle group) {
    // The target is checked before Prepare, so a refused call neither creates a node nor renews
    // the stamp. The group therefore has to exist before it can be used.
    const Node* target = Find(group);
    if (!target || target->kind != NodeKind::Group)
        return 0;
    Node* node = Prepare(handle, NodeKind::Use);
    if (!node)
        return 0;
    // The link is a handle, looked up anew on each walk, so it does not dangle when the group is
    // removed.
    node->used = group;
    return node->handle;
}

bool Scene::InsertAfter(NodeHandle handle) {
    const Node* node = Find(handle);
    if (!node || handle == kRootGroup)
        return false;
    m_currentGroup = node->parent;
    m_insertAfter = handle;
    // The saved insertion points belong to groups opened elsewhere and would mislead the next
    // GroupEnd.
    m_openInserts.clear();
    return true;
}

bool Scene::DelNode(NodeHandle handle) {
    auto it = m_nodes.find(handle);
    if (it == m_nodes.end() || handle == kRootGroup)
        return false;
    m_revision.Renew();
    std::vector<NodeHandle>& siblings = m_nodes[it->second.parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    std::vector<NodeHandle> doomed{handle};
    // The list grows while it is being read, which gathers the whole subtree: a group 3 holding 4
    // and 5, where 5 holds 6, gives 3, 4, 5, 6. An index is used because growing the vector can
    // invalidate iterators.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        const Node& node = m_nodes[doomed[i]];
        doomed.insert(doomed.end(), node.children.begin(), node.children.end());
    }
    for (NodeHandle gone : doomed) {
        // Building goes on where it can: never inside or behind a removed node.
        if (m_currentGroup == gone) {
            m_currentGroup = kRootGroup;
            m_openInserts.clear();
        }
        if (m_insertAfter == gone)
            m_insertAfter = 0;
        m_nodes.erase(gone);
    }
    // Uses of a removed group now place nothing; they stay so that their handles hold.
    return true;
}

NodeHandle Scene::AddUserNode(NodeHandle handle, std::function<void()> draw, int32_t tag) {
    Node* node = Prepare(handle, NodeKind::User);
    if (!node)
        return 0;
    node->userDraw = std::move(draw);
    if (tag != 0)
        node->tag = tag;
    return node->handle;
}

// ---- placed objects ----
bool Scene::MoveToEnd(NodeHandle handle, NodeHandle group) {
    auto it = m_nodes.find(handle);
    auto target = m_nodes.find(group);
    if (it == m_nodes.end() || handle == kRootGroup || target == m_nodes.end() ||
        target->second.kind != NodeKind::Group)
        return false;
    // Climbs from the target group to the top. Meeting the node on the way means that the target
    // is the node itself or lies inside it, and the move would cut the branch off into a loop.
    for (NodeHandle up = group; up != 0; up = m_nodes[up].parent)
        if (up == handle)
            return false;
    // Taking the node out before appending it also makes a move within one group work: 4, 5, 6
    // becomes 5, 6, 4 when 4 is moved.
    std::vector<NodeHandle>& siblings = m_nodes[it->second.parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    target->second.children.push_back(handle);
    it->second.parent = group;
    // Only the scene's stamp changes. The node's own revision stays, because its shape is the same
    // and its triangles can be reused.
    m_revision.Renew();
    return true;
}

NodeHandle Scene::PushMatrix(NodeHandle handle) {
    Node* node = Prepare(handle, NodeKind::PushMatrix);
    return node ? node->handle : 0;
}

NodeHandle Scene::PopMatrix(NodeHandle handle) {
    Node* node = Prepare(handle, NodeKind::PopMatrix);
    return node ? node->handle : 0;
}

// Serves transforms, colours and modes alike. What the four numbers mean depends on the kind:
// ApplyTransform reads Rotate as the angle followed by the axis.
NodeHandle Scene::ValuesNode(NodeHandle handle, NodeKind kind, const std::array<float, 4>& values) {
    Node* node = Prepare(handle, kind);
    if (!node)
        return 0;
    node->values = values;
    return node->handle;
}

NodeHandle Scene::Translate(NodeHandle handle, float x, float y, float z) {
    return ValuesNode(handle, NodeKind::Translate, {x, y, z, 0});
}

NodeHandle Scene::Rotate(NodeHandle handle, float degrees, float x, float y, float z) {
    return ValuesNode(handle, NodeKind::Rotate, {degrees, x, y, z});
}

NodeHandle Scene::Scale(NodeHandle handle, float x, float y, float z) {
    return ValuesNode(handle, NodeKind::Scale, {x, y, z, 0});
}

NodeHandle Scene::ColorRGB(NodeHandle handle, float r, float g, float b, float a) {
    return ValuesNode(handle, NodeKind::Color, {r, g, b, a});
}

NodeHandle Scene::FaceMode(NodeHandle handle, int mode) {
    return ValuesNode(handle, NodeKind::FaceMode, {static_cast<float>(mode), 0, 0, 0});
}

NodeHandle Scene::DrawMode(NodeHandle handle, int mode) {
    return ValuesNode(handle, NodeKind::DrawMode, {static_cast<float>(mode), 0, 0, 0});
}

NodeHandle Scene::ShadeMode(NodeHandle handle, int mode) {
    return ValuesNode(handle, NodeKind::ShadeMode, {static_cast<float>(mode), 0, 0, 0});
}

NodeHandle Scene::Box(NodeHandle handle, Vec3 a, Vec3 b, int32_t flags, int32_t tag) {
    Node* node = Prepare(handle, NodeKind::Box);
    if (!node)
        return 0;
    node->points = {a, b};
    node->flags = flags;
    if (tag != 0)
        node->tag = tag;
    return node->handle;
}

NodeHandle Scene::Cylinder(NodeHandle handle, float height, float radiusBottom, float radiusTop, int caps,
                           int slices, int32_t flags, uint32_t texture, int32_t tag) {
    Node* node = Prepare(handle, NodeKind::Cylinder);
    if (!node)
        return 0;
    node->height = height;
    node->radiusBottom = radiusBottom;
    node->radiusTop = radiusTop;
    node->caps = caps;
    // Stored as given; CylinderMesh brings it into range when it builds the mesh.
    node->slices = slices;
    node->flags = flags;
    node->texture = texture;
    if (tag != 0)
        node->tag = tag;
    return node->handle;
}

NodeHandle Scene::IndexedFaceSet(NodeHandle handle, std::vector<Vec3> points, std::vector<int32_t> indices,
                                 std::vector<std::array<float, 3>> colours, uint32_t texture,
                                 std::vector<float> texCoords, int32_t tag) {
    Node* node = Prepare(handle, NodeKind::FaceSet);
    if (!node)
        return 0;
    // Nothing is checked at this point. FaceSetMesh drops bad polygons and ignores colours or
    // coordinates that do not match.
    node->points = std::move(points);
    node->indices = std::move(indices);
    node->colours = std::move(colours);
    node->texture = texture;
    node->texCoords = std::move(texCoords);
    if (tag != 0)
        node->tag = tag;
    return node->handle;
}

NodeHandle Scene::Tetragon(NodeHandle handle, const std::array<Vec3, 4>& corners, uint32_t texture,
                           std::vector<float> texCoords, int32_t tag) {
    Node* node = Prepare(handle, NodeKind::Tetragon);
    if (!node)
        return 0;
    node->points.assign(corners.begin(), corners.end());
    node->texture = texture;
    node->texCoords = std::move(texCoords);
    // Callers cannot choose the flags here. The corner order may turn the normal either way, so
    // the sheet is marked to be lit from both sides.
    node->flags = kFlagTwoSided;
    if (tag != 0)
        node->tag = tag;
    return node->handle;
}

NodeHandle Scene::Sphere(NodeHandle handle, float radius, int slices, int stacks, uint32_t texture,
                         int32_t tag) {
    Node* node = Prepare(handle, NodeKind::Sphere);
    if (!node)
        return 0;
    // A sphere has no radius field of its own; SphereMesh reads it from radiusBottom.
    node->radiusBottom = radius;
    node->slices = slices;
    node->stacks = stacks;
    node->texture = texture;
    if (tag != 0)
        node->tag = tag;
    return node->handle;
}

NodeHandle Scene::Line(NodeHandle handle, Vec3 a, Vec3 b, int32_t tag) {
    Node* node = Prepare(handle, NodeKind::Line);
    if (!node)
        return 0;
    node->points = {a, b};
    if (tag != 0)
        node->tag = tag;
    return node->handle;
}

NodeHandle Scene::Primitive(NodeHandle handle, PrimitiveMode mode, std::vector<Vec3> points, int32_t tag) {
    Node* node = Prepare(handle, NodeKind::Primitive);
    if (!node)
        return 0;
    node->mode = mode;
    node->points = std::move(points);
    if (tag != 0)
        node->tag = tag;
    return node->handle;
}

// ---- terrain node ----
NodeHandle Scene::MeshNode(NodeHandle handle, std::shared_ptr<const Mesh> mesh, uint32_t texture,
                           int32_t flags, int32_t tag) {
    Node* node = Prepare(handle, NodeKind::Mesh);
    if (!node)
        return 0;
    // Several nodes may share one mesh. Altering it through another pointer renews no revision, so
    // a changed mesh has to be handed in again through this method.
    node->mesh = std::move(mesh);
    node->texture = texture;
    node->flags = flags;
    if (tag != 0)
        node->tag = tag;
    return node->handle;
}

uint32_t Scene::CreateTexture(int width, int height, std::vector<uint8_t> rgba, bool repeat, bool linear) {
    // Four bytes a pixel, so a 2 by 2 picture needs exactly 16. The sides are tested first and the
    // product is taken as size_t, which keeps it from overflowing int. The 0 returned on refusal
    // is also the value that means no texture on a node.
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide ||
        rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return 0;
    const uint32_t id = m_nextTexture++;
    m_revision.Renew(); // a node may name the texture before it exists
    m_textures[id] = Texture{width, height, std::move(rgba), repeat, linear, NextRevision()};
    return id;
}

// The camera is not part of the laid-out nodes, so the scene's stamp is left alone and a camera
// move does not force a new layout. Light, background and fog are set in the same way.
void Scene::LookAt(Vec3 eye, Vec3 direction, Vec3 up) {
    m_camera.eye = eye, m_camera.direction = direction, m_camera.up = up;
}

void Scene::ProjectionMode(float viewAngle, float nearPlane, float farPlane) {
    // A view angle outside (0, 180) or planes in the wrong order would give no picture at all.
    m_camera.viewAngle = std::clamp(viewAngle, 1.0f, 179.0f);
    // The near plane is settled first, because the far plane is measured against it. Near 0 with
    // far 0.5 becomes near 1 and far 1000.
    m_camera.nearPlane = nearPlane > 0 ? nearPlane : 1;
    m_camera.farPlane = farPlane > m_camera.nearPlane ? farPlane : m_camera.nearPlane * 1000;
}

void Scene::LightDirection(Vec3 direction) {
    m_light.direction = direction;
}

void Scene::LightColor(float r, float g, float b, float ambient) {
    m_light.colour = {r, g, b};
    m_light.ambient = ambient;
}

void Scene::Background(float r, float g, float b) {
    m_background = {r, g, b};
}

void Scene::SetDensityFog(bool on, int mode, float density) {
    // The fog takes the background colour as it is now. A later call to Background does not reach
    // it, so set the background first.
    m_fog = Fog{on, m_background, 0, 1, mode, density};
}

void Scene::SetFog(bool on, float r, float g, float b, float start, float end) {
    // Mode and density are left out and fall back to their defaults, so nothing remains of an
    // earlier density fog.
    m_fog = Fog{on, {r, g, b}, start, end};
}

bool Scene::ShowNode(NodeHandle handle, bool shown) {
    auto it = m_nodes.find(handle);
    if (it == m_nodes.end())
        return false;
    // hidden equal to shown means that the node is in the opposite state to the one wanted. A call
    // that changes nothing leaves the stamp alone and so spares a new layout.
    if (it->second.hidden == shown) {
        it->second.hidden = !shown;
        m_revision.Renew();
    }
    return true;
}

bool Scene::CullCircle(NodeHandle handle, float x, float z, float radius) {
    auto it = m_nodes.find(handle);
    if (it == m_nodes.end())
        return false;
    Node& node = it->second;
    // The circle lies in the x-z plane of the node's own coordinates; Walk carries it into the
    // world. It takes effect on groups and uses only, and radius 0 switches it off.
    node.cullX = x;
    node.cullZ = z;
    node.cullRadius = radius;
    m_revision.Renew();
    return true;
}

bool Scene::DetailSize(NodeHandle handle, float size) {
    auto it = m_nodes.find(handle);
    if (it == m_nodes.end())
        return false;
    // Measured in the node's own units and scaled by Walk. FLT_MAX stands for no size of its own.
    it->second.detailSize = size;
    m_revision.Renew();
    return true;
}

bool Scene::SelectableNode(NodeHandle handle, bool selectable) {
    auto it = m_nodes.find(handle);
    if (it == m_nodes.end())
        return false;
    it->second.selectable = selectable;
    m_revision.Renew();
    return true;
}

const Node* Scene::Find(NodeHandle handle) const {
    auto it = m_nodes.find(handle);
    return it == m_nodes.end() ? nullptr : &it->second;
}

uint32_t Scene::CreateTexture(const platform::Dib& picture, bool repeat, bool linear) {
    if (picture.IsEmpty() || picture.Width() > kMaxTextureSide || picture.Height() > kMaxTextureSide)
        return 0;
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(picture.Width()) * picture.Height() * 4);
    // Rows go in from the last to the first, so texture coordinate v = 0 falls on row Height() -
    // 1.
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const uint32_t colour = picture.GetPixel(x, y); // 0x00BBGGRR
            // Takes red from the lowest byte and makes the pixel opaque: 0x00FF8000 becomes 0,
            // 128, 255, 255.
            rgba.insert(rgba.end(),
                        {static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
                         static_cast<uint8_t>((colour >> 16) & 0xFF), 255});
        }
    }
    return CreateTexture(picture.Width(), picture.Height(), std::move(rgba), repeat, linear);
}

const Texture* Scene::FindTexture(uint32_t texture) const {
    auto it = m_textures.find(texture);
    return it == m_textures.end() ? nullptr : &it->second;
}

std::vector<VisitedNode> Scene::Walk() const {
    std::vector<VisitedNode> out;
    Walk(out);
    return out;
}

// One state is passed by reference through the whole recursion. Transform and colour are not
// restored at the end of a group, so they carry over to the nodes after it; only a push and pop
// pair brings a transform back, while a colour lasts until the next one.
struct Scene::WalkState {
    std::vector<Mat4> stack;
    Mat4 current = Identity();
    std::array<float, 4> colour{1, 1, 1, 1};
    std::vector<VisitedNode>& out;
    CullPlace cull;
};

namespace {

// How much the transform enlarges lengths: its longest axis.
float LengthScale(const Mat4& m) {
    float longest = 0;
    for (int column = 0; column < 3; ++column) {
        const float* c = &m[static_cast<std::size_t>(column) * 4];
        // The first three columns are where the unit axes land, so their lengths are the scales
        // along them. A scale of (2, 1, 3) gives 3, and a culling radius of 5 becomes 15.
        longest = std::max(longest, std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
    }
    return longest;
}

} // namespace

// Clearing keeps the vector's memory, so a caller can reuse one list from frame to frame. The
// entries point into the scene's nodes and must not be used after those are removed.
void Scene::Walk(std::vector<VisitedNode>& out) const {
    out.clear();
    WalkState state{{}, Identity(), {1, 1, 1, 1}, out, {}};
    Walk(m_nodes.at(kRootGroup), state, 0);
}

void Scene::Walk(const Node& group, WalkState& state, int depth) const {
    // Use does not refuse a group that contains the use itself, so this limit is what ends such a
    // recursion.
    if (depth > kMaxDepth)
        return;
    Mat4& current = state.current;
    for (NodeHandle handle : group.children) {
        const Node& node = m_nodes.at(handle);
        // Skips the node along with its contents. A skipped transform or colour also loses its
        // effect on the nodes after it. The callback is not asked about hidden nodes.
        if (node.hidden || (m_callback && !m_callback(node)))
            continue;
        // Done before the node is listed, so a transform or colour node appears with its own
        // effect already included.
        if (!ApplyTransform(node, current, state.stack) && node.kind == NodeKind::Color)
            state.colour = node.values;
        // What a culling circle or size of this node says holds for it and its contents.
        const CullPlace outer = state.cull;
        // An inner circle replaces the outer one for everything below it. It also resets an
        // inherited detail size to FLT_MAX, which is why the node's own size has to be applied
        // after this step.
        if (node.cullRadius != 0 && (node.kind == NodeKind::Group || node.kind == NodeKind::Use)) {
            const Vec3 centre = TransformPoint(current, {node.cullX, 0, node.cullZ});
            state.cull = {&node, centre.x, centre.z, node.cullRadius * LengthScale(current), FLT_MAX};
        }
        if (node.detailSize != FLT_MAX)
            state.cull.detailSize = node.detailSize * LengthScale(current);
        state.out.push_back({&node, current, state.colour, state.cull});
        if (node.kind == NodeKind::Group) {
            Walk(node, state, depth + 1);
        } else if (node.kind == NodeKind::Use) {
            // Only the contents of the used group are walked, with the state at this place. The
            // group itself is not listed, and its own hidden mark, circle and detail size do not
            // count here; those of the use node do.
            const Node* used = Find(node.used);
            if (used && used->kind == NodeKind::Group)
                Walk(*used, state, depth + 1);
        }
        // Unlike transform and colour, culling ends with the node that set it.
        state.cull = outer;
    }
}

// Writes one line for each visit in walk order, so hidden nodes are absent and a group used twice
// shows its contents twice.
std::string Scene::DumpNodes() const {
    std::string text;
    char buffer[64];
    for (const VisitedNode& visit : Walk()) {
        std::snprintf(buffer, sizeof buffer, "%s tag=%d", KindName(visit.node->kind), visit.node->tag);
        text += buffer;
        text += " m=";
        for (int i = 0; i < 16; ++i) {
            std::snprintf(buffer, sizeof buffer, "%s%g", i ? "," : "",
                          static_cast<double>(visit.transform[i]));
            text += buffer;
        }
        // Builds the mesh afresh for each visit, without any cache, which makes a dump of a large
        // scene slow. Nodes without a shape go through the same call and yield an empty mesh.
        std::snprintf(buffer, sizeof buffer, " v=%zu\n", Tessellate(*visit.node).Vertices());
        text += buffer;
    }
    return text;
}

} // namespace platform::scene
