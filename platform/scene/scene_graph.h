#pragma once
// A retained scene graph: nodes kept in call order inside groups, each with a stable handle.
// A node call with handle 0 appends a new node at the insertion point and returns its handle;
// with an existing handle it changes that node in place and keeps its position. Transforms act
// on the nodes that follow up to the matching pop. Qt-free; scene_render draws it with OpenGL.

#include <array>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class Dib;
}

namespace platform::scene {

// Larger pictures are refused as textures: drivers take 8192 at least, and no more is needed.
inline constexpr int kMaxTextureSide = 8192;

using NodeHandle = uint32_t;
// The root group, present in every scene.
inline constexpr NodeHandle kRootGroup = 1;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// A column-major 4x4 matrix, as OpenGL loads it.
using Mat4 = std::array<float, 16>;
Mat4 Identity();
Mat4 Multiply(const Mat4& a, const Mat4& b);
Vec3 TransformPoint(const Mat4& m, const Vec3& p);

enum class NodeKind {
    Group,
    Use,
    User,
    PushMatrix,
    PopMatrix,
    Translate,
    Rotate,
    Scale,
    Color,
    Box,
    Cylinder,
    FaceSet,
    Tetragon,
    Sphere,
    Line,
    Primitive,
    // Drawing state for the nodes that follow, by its OpenGL number in values[0]: the faces drawn
    // (1028 front, 1032 front and back), the polygon fill (6912 points, 6913 lines, 6914 filled)
    // and the shading (7424 flat, 7425 smooth).
    FaceMode,
    DrawMode,
    ShadeMode,
    // ---- terrain node ----
    // A triangle mesh made by its owner (the terrain): drawn, exported and picked as it is.
    Mesh,
};

// The OpenGL primitive modes a Primitive node takes, by their GL numbers.
enum class PrimitiveMode : int32_t {
    Lines = 1,
    LineStrip = 3,
    Triangles = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};
const char* KindName(NodeKind kind);
// Whether a node of the kind draws triangles or lines of its own.
bool IsGeometry(NodeKind kind);

struct Mesh;

struct Node {
    NodeKind kind = NodeKind::Group;
    NodeHandle handle = 0;
    NodeHandle parent = 0;
    int32_t tag = 0;
    bool selectable = false;
    std::vector<NodeHandle> children; // groups only, in drawing order
    NodeHandle used = 0;              // Use: the group placed again
    std::array<float, 4> values = {}; // transforms: x, y, z (Rotate: angle, x, y, z); Color: rgba
    // Box: two corners; Cylinder: height, bottom radius, top radius, caps (bit 1 bottom, bit 2
    // top), slices; FaceSet and Tetragon: their points.
    std::vector<Vec3> points;
    float height = 0, radiusBottom = 0, radiusTop = 0;
    int caps = 0, slices = 0, stacks = 0; // Sphere: radius in radiusBottom
    PrimitiveMode mode = PrimitiveMode::Triangles;
    std::vector<int32_t> indices;              // FaceSet: polygons of point indices, each ended by -1
    std::vector<std::array<float, 3>> colours; // FaceSet: one per polygon (empty: current colour)
    std::vector<float> texCoords;              // u, v per point (Tetragon, FaceSet)
    uint32_t texture = 0;                      // 0: none
    int32_t flags = 0;                         // scene_flags.h
    std::function<void()> userDraw;            // User: called with the node's transform current
    // ---- view and navigation ----
    // Changes with every change of the node, unique over all scenes of the process: a drawer
    // keeps a node's triangles for as long as this stays.
    uint64_t revision = 0;
    std::shared_ptr<const Mesh> mesh; // Mesh: its triangles (shared, never changed)
    // ---- culling ----
    // A group or use whose contents a frame may leave out as a whole: its circle on the ground,
    // x and z in the node's own coordinates (radius 0: none; the sign is the builder's mark and
    // passed on). A node's size in the same coordinates: it is left out where it looks smaller
    // than the culling's detail threshold (FLT_MAX: never).
    float cullX = 0, cullZ = 0, cullRadius = 0;
    float detailSize = FLT_MAX;
    bool hidden = false; // left out of every walk, with its contents
};

// A triangle mesh in the node's own coordinates.
struct Mesh {
    std::vector<Vec3> positions, normals;
    std::vector<std::array<float, 3>> colours; // empty: the current colour
    std::vector<float> texCoords;              // empty or two per position
    bool lines = false;                        // pairs of positions as line segments, unlit
    std::size_t Vertices() const { return positions.size(); }
};
// The triangles of a geometry node (empty for other kinds).
Mesh Tessellate(const Node& node);
// What a push, pop, translation, rotation or scale node does to the transform in force and the
// stack of pushed ones, as a drawing pass applies it; false (nothing done) for other kinds.
bool ApplyTransform(const Node& node, Mat4& current, std::vector<Mat4>& stack);

struct Texture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows from texture coordinate v = 0 upwards, as GL takes them
    bool repeat = true;
    bool linear = true;
    // ---- view and navigation ----
    uint64_t stamp = 0; // unique over the process: a drawer keeps its upload by this
};

// What a drawing pass meets, in order: every node reached, with the transform and colour then in
// force. Groups and uses are entered, not reported as drawn.
// ---- culling ----
// Where a visited node stands for culling: the nearest node (itself or an enclosing group or use)
// with a culling circle, that circle in world coordinates, and the nearest size met on the way
// down (FLT_MAX: none), in world units.
struct CullPlace {
    const Node* group = nullptr;
    float x = 0, z = 0, radius = 0;
    float detailSize = FLT_MAX;
};

struct VisitedNode {
    const Node* node = nullptr;
    Mat4 transform;
    std::array<float, 4> colour;
    CullPlace cull;
};

// ---- culling ----
// Which culling groups a frame draws: for a group's circle in world x and z with its radius
// (signed as the builder set it), the distance from the eye its members' sizes are measured
// against, or a negative value to leave the group out.
using GroupCulling = std::function<float(float x, float z, float radius)>;

class Scene {
public:
    Scene();

    // ---- building ----
    NodeHandle Group(NodeHandle node, int32_t tag = 0); // opens it: later nodes go inside
    void GroupEnd();                                    // back to the parent group
    NodeHandle Use(NodeHandle node, NodeHandle group);
    // Later new nodes go directly behind `node` (in its group); false when it does not exist.
    bool InsertAfter(NodeHandle node);
    // Removes a node (a group with its contents); false when there is none or it is the root.
    bool DelNode(NodeHandle node);
    NodeHandle AddUserNode(NodeHandle node, std::function<void()> draw, int32_t tag = 0);
    // ---- placed objects ----
    // Takes a node (a group with its contents) out of its group and appends it at the end of
    // `group`; false when either is missing, `group` is no group or lies inside the node.
    bool MoveToEnd(NodeHandle node, NodeHandle group);

    NodeHandle PushMatrix(NodeHandle node = 0);
    NodeHandle PopMatrix(NodeHandle node = 0);
    NodeHandle Translate(NodeHandle node, float x, float y, float z);
    NodeHandle Rotate(NodeHandle node, float degrees, float x, float y, float z);
    NodeHandle Scale(NodeHandle node, float x, float y, float z);
    NodeHandle ColorRGB(NodeHandle node, float r, float g, float b, float a = 1);
    // The colour with alpha: below alpha 1 what follows is blended over what lies behind it.
    NodeHandle ColorAlphaRGB(NodeHandle node, float r, float g, float b, float a) {
        return ColorRGB(node, r, g, b, a);
    }
    NodeHandle FaceMode(NodeHandle node, int mode);
    NodeHandle DrawMode(NodeHandle node, int mode);
    NodeHandle ShadeMode(NodeHandle node, int mode);

    NodeHandle Box(NodeHandle node, Vec3 a, Vec3 b, int32_t flags, int32_t tag = 0);
    NodeHandle Cylinder(NodeHandle node, float height, float radiusBottom, float radiusTop, int caps,
                        int slices, int32_t flags, uint32_t texture = 0, int32_t tag = 0);
    NodeHandle IndexedFaceSet(NodeHandle node, std::vector<Vec3> points, std::vector<int32_t> indices,
                              std::vector<std::array<float, 3>> colours, uint32_t texture = 0,
                              std::vector<float> texCoords = {}, int32_t tag = 0);
    NodeHandle Tetragon(NodeHandle node, const std::array<Vec3, 4>& corners, uint32_t texture = 0,
                        std::vector<float> texCoords = {}, int32_t tag = 0);

    // A texture from a picture of RGBA bytes; 0 when the picture is empty or its size does not
    // match its bytes.
    NodeHandle Sphere(NodeHandle node, float radius, int slices, int stacks, uint32_t texture = 0,
                      int32_t tag = 0);
    NodeHandle Line(NodeHandle node, Vec3 a, Vec3 b, int32_t tag = 0);
    // Points in the given mode; nothing is drawn for a mode not listed in PrimitiveMode.
    NodeHandle Primitive(NodeHandle node, PrimitiveMode mode, std::vector<Vec3> points, int32_t tag = 0);
    // ---- terrain node ----
    // A ready mesh (its texture coordinates for `texture`); flags as for the other shapes.
    NodeHandle MeshNode(NodeHandle node, std::shared_ptr<const Mesh> mesh, uint32_t texture = 0,
                        int32_t flags = 0, int32_t tag = 0);

    uint32_t CreateTexture(int width, int height, std::vector<uint8_t> rgba, bool repeat = true,
                           bool linear = true);
    // A texture from a picture, its bottom row at v = 0; 0 for an empty picture or one larger
    // than kMaxTextureSide.
    uint32_t CreateTexture(const platform::Dib& picture, bool repeat = true, bool linear = true);

    // ---- scene state ----
    struct Camera {
        Vec3 eye{0, 0, 100}, direction{0, 0, -1}, up{0, 1, 0};
        float viewAngle = 45, nearPlane = 1, farPlane = 100000;
    };
    struct Light {
        Vec3 direction{0, -1, -1};
        std::array<float, 3> colour{1, 1, 1};
        float ambient = 0.3f;
    };
    struct Fog {
        bool on = false;
        std::array<float, 3> colour{1, 1, 1};
        float start = 0, end = 1;
        // The OpenGL fog mode: GL_LINEAR (9729) between start and end, GL_EXP (2048) and
        // GL_EXP2 (2049) by density.
        int mode = 9729;
        float density = 1;
    };
    void LookAt(Vec3 eye, Vec3 direction, Vec3 up);
    void ProjectionMode(float viewAngle, float nearPlane, float farPlane);
    void LightDirection(Vec3 direction);
    void LightColor(float r, float g, float b, float ambient);
    void Background(float r, float g, float b);
    void SetFog(bool on, float r, float g, float b, float start, float end);
    // Fog thickening with the distance by `density` (mode GL_EXP or GL_EXP2), in the background's
    // colour.
    void SetDensityFog(bool on, int mode, float density);
    const Camera& GetCamera() const { return m_camera; }
    const Light& GetLight() const { return m_light; }
    const std::array<float, 3>& GetBackground() const { return m_background; }
    const Fog& GetFog() const { return m_fog; }

    // ---- callbacks and picking ----
    // Asked before each node is drawn; false skips the node (a group with its contents).
    using NodeCallback = std::function<bool(const Node&)>;
    void CallbackNode(NodeCallback callback) {
        m_callback = std::move(callback);
        m_revision.Renew();
    }
    bool SelectableNode(NodeHandle node, bool selectable = true);
    // ---- culling ----
    // A node left out of the drawing (or shown again), with its contents; false without it.
    bool ShowNode(NodeHandle node, bool shown);
    // The culling circle of a group or use and the size of any node; false without the node.
    bool CullCircle(NodeHandle node, float x, float z, float radius);
    bool DetailSize(NodeHandle node, float size);
    // Set for frames that leave out what lies outside their view or looks too small (a ride);
    // empty: everything is drawn. Changes no revision: a drawer keeps its layout and leaves runs
    // out, members of a kept group when their size over the group's distance is below
    // `threshold`.
    void SetCulling(GroupCulling culling, float threshold) {
        m_culling = std::move(culling);
        m_cullThreshold = threshold;
    }
    const GroupCulling& Culling() const { return m_culling; }
    float CullThreshold() const { return m_cullThreshold; }

    // ---- reading ----
    const Node* Find(NodeHandle node) const;
    const Texture* FindTexture(uint32_t texture) const;
    std::size_t NodeCount() const { return m_nodes.size(); }
    // Every node as a drawing pass meets it; the node callback decides what is skipped.
    std::vector<VisitedNode> Walk() const;
    // ---- view and navigation ----
    // The same into `out`, whose memory is reused from frame to frame.
    void Walk(std::vector<VisitedNode>& out) const;
    // Renewed by every change of a node, the graph, a texture or the node callback, unique over
    // the process (a copy of a scene gets a stamp of its own): while it stays, so does the walk.
    uint64_t Revision() const { return m_revision.value; }
    bool HasCallback() const { return static_cast<bool>(m_callback); }
    // One line per visited node: kind, tag, transform (16 numbers), vertex count.
    std::string DumpNodes() const;

private:
    Node* Prepare(NodeHandle node, NodeKind kind);
    // A transform or colour node (new for handle 0, else changed in place) holding `values`.
    NodeHandle ValuesNode(NodeHandle handle, NodeKind kind, const std::array<float, 4>& values);
    struct WalkState;
    void Walk(const Node& group, WalkState& state, int depth) const;

    std::unordered_map<NodeHandle, Node> m_nodes;
    std::unordered_map<uint32_t, Texture> m_textures;
    NodeHandle m_nextHandle = kRootGroup + 1;
    uint32_t m_nextTexture = 1;
    NodeHandle m_currentGroup = kRootGroup;
    NodeHandle m_insertAfter = 0;          // 0: append at the end of the current group
    std::vector<NodeHandle> m_openInserts; // the insertion point outside each open group
    Camera m_camera;
    Light m_light;
    std::array<float, 3> m_background{0, 0, 0};
    Fog m_fog;
    NodeCallback m_callback;
    GroupCulling m_culling;
    float m_cullThreshold = 0;
    // ---- view and navigation ----
    struct ChangeStamp {
        ChangeStamp();
        ChangeStamp(const ChangeStamp&);
        ChangeStamp& operator=(const ChangeStamp&);
        void Renew();
        uint64_t value;
    };
    ChangeStamp m_revision;
};

} // namespace platform::scene
