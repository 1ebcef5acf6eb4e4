#include "raumblick/scene/cull_circles.h"

#include "raumblick/scene/raumblick_doc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace raumblick {

using platform::scene::Mat4;
using platform::scene::Multiply;
using platform::scene::Node;
using platform::scene::NodeHandle;
using platform::scene::NodeKind;
using platform::scene::Scene;
using platform::scene::TransformPoint;
using platform::scene::Vec3;

namespace {

// As deep as the scene's walk goes.
constexpr int kMaxDepth = 64;

// The transforms as the scene's walk applies them.
Mat4 Translation(float x, float y, float z) {
    Mat4 m = platform::scene::Identity();
    m[12] = x, m[13] = y, m[14] = z;
    return m;
}

Mat4 Rotation(float degrees, Vec3 a) {
    const float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    a = length > 0 ? Vec3{a.x / length, a.y / length, a.z / length} : Vec3{0, 0, 1};
    const double r = degrees * std::numbers::pi / 180;
    const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r)), t = 1 - c;
    Mat4 m = platform::scene::Identity();
    m[0] = t * a.x * a.x + c, m[4] = t * a.x * a.y - s * a.z, m[8] = t * a.x * a.z + s * a.y;
    m[1] = t * a.x * a.y + s * a.z, m[5] = t * a.y * a.y + c, m[9] = t * a.y * a.z - s * a.x;
    m[2] = t * a.x * a.z - s * a.y, m[6] = t * a.y * a.z + s * a.x, m[10] = t * a.z * a.z + c;
    return m;
}

bool IsShape(NodeKind kind) {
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

class Measure {
public:
    Measure(const Scene& scene, ContentBoxes& boxes) : m_scene(scene), m_boxes(boxes) {}

    // A node met with the transform in force.
    void Visit(const Node& node, int depth) {
        switch (node.kind) {
        case NodeKind::PushMatrix:
            m_stack.push_back(m_current);
            break;
        case NodeKind::PopMatrix:
            if (!m_stack.empty()) {
                m_current = m_stack.back();
                m_stack.pop_back();
            }
            break;
        case NodeKind::Translate:
            m_current = Multiply(m_current, Translation(node.values[0], node.values[1], node.values[2]));
            break;
        case NodeKind::Rotate:
            m_current = Multiply(m_current,
                                 Rotation(node.values[0], {node.values[1], node.values[2], node.values[3]}));
            break;
        case NodeKind::Scale: {
            Mat4 s = platform::scene::Identity();
            s[0] = node.values[0], s[5] = node.values[1], s[10] = node.values[2];
            m_current = Multiply(m_current, s);
            break;
        }
        case NodeKind::Group:
            if (depth < kMaxDepth)
                for (NodeHandle child : node.children)
                    if (const Node* c = m_scene.Find(child))
                        Visit(*c, depth + 1);
            break;
        case NodeKind::Use:
            AddUsed(node.used, depth + 1);
            break;
        case NodeKind::User:
            box.unbounded = true; // draws what it likes
            break;
        default:
            if (IsShape(node.kind))
                AddShape(node);
            break;
        }
    }

    ContentBox box;

private:
    void Add(const Vec3& p) { box.Add(TransformPoint(m_current, p)); }

    void AddShape(const Node& node) {
        switch (node.kind) {
        case NodeKind::FaceSet:
        case NodeKind::Tetragon:
        case NodeKind::Line:
        case NodeKind::Primitive:
            for (const Vec3& p : node.points)
                Add(p);
            break;
        case NodeKind::Mesh:
            if (node.mesh)
                for (const Vec3& p : node.mesh->positions)
                    Add(p);
            break;
        default:
            for (const Vec3& p : platform::scene::Tessellate(node).positions)
                Add(p);
            break;
        }
    }

    // A group placed again: its own box, measured once, turned into the coordinates in force.
    void AddUsed(NodeHandle used, int depth) {
        const ContentBox inner = GroupBox(used, depth);
        if (inner.unbounded) {
            box.unbounded = true;
            return;
        }
        if (inner.Empty())
            return;
        for (int corner = 0; corner < 8; ++corner)
            Add({corner & 1 ? inner.high.x : inner.low.x, corner & 2 ? inner.high.y : inner.low.y,
                 corner & 4 ? inner.high.z : inner.low.z});
    }

    ContentBox GroupBox(NodeHandle group, int depth) {
        if (const auto known = m_boxes.find(group); known != m_boxes.end())
            return known->second;
        const Node* node = m_scene.Find(group);
        if (!node || node->kind != NodeKind::Group)
            return {};
        Measure inner(m_scene, m_boxes);
        inner.Visit(*node, depth);
        m_boxes[group] = inner.box;
        return inner.box;
    }

    const Scene& m_scene;
    ContentBoxes& m_boxes;
    std::vector<Mat4> m_stack;
    Mat4 m_current = platform::scene::Identity();
};

} // namespace

void ContentBox::Add(const Vec3& p) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

void ContentBox::Add(const ContentBox& other) {
    unbounded = unbounded || other.unbounded;
    if (other.low.x <= other.high.x) {
        Add(other.low);
        Add(other.high);
    }
}

ContentBox MeasureNode(const Scene& scene, NodeHandle handle, ContentBoxes& boxes) {
    const Node* node = scene.Find(handle);
    if (!node)
        return {};
    Measure measure(scene, boxes);
    measure.Visit(*node, 0);
    return measure.box;
}

float GroundReach(const ContentBox& box, float x, float z) {
    if (box.Empty() || box.unbounded)
        return 0;
    const float dx = std::max(std::fabs(box.low.x - x), std::fabs(box.high.x - x));
    const float dz = std::max(std::fabs(box.low.z - z), std::fabs(box.high.z - z));
    return std::hypot(dx, dz);
}

namespace {

bool Circled(const Scene& scene, NodeHandle handle) {
    const Node* node = scene.Find(handle);
    return node && (node->kind == NodeKind::Group || node->kind == NodeKind::Use);
}

float SetCircle(CRaumblickDoc& doc, NodeHandle node, const ContentBox& box, float x, float z, float reach) {
    if (box.unbounded || box.Empty() || !std::isfinite(x) || !std::isfinite(z))
        return 0;
    float radius = GroundReach(box, x, z);
    if (std::isfinite(reach) && reach > radius)
        radius = reach;
    // A shape of a single point still needs a circle that is not none.
    radius = std::max(radius, FLT_MIN);
    if (!std::isfinite(radius))
        return 0;
    doc.m_scene.CullCircle(node, x, z, radius);
    return radius;
}

} // namespace

float CircleAround(CRaumblickDoc& doc, NodeHandle node, float x, float z, float reach) {
    if (!Circled(doc.m_scene, node))
        return 0;
    return SetCircle(doc, node, MeasureNode(doc.m_scene, node, doc.m_cullBoxes), x, z, reach);
}

float CircleOverContents(CRaumblickDoc& doc, NodeHandle node) {
    if (!Circled(doc.m_scene, node))
        return 0;
    const ContentBox box = MeasureNode(doc.m_scene, node, doc.m_cullBoxes);
    if (box.Empty())
        return 0;
    return SetCircle(doc, node, box, (box.low.x + box.high.x) / 2, (box.low.z + box.high.z) / 2, 0);
}

bool WidenCircle(CRaumblickDoc& doc, NodeHandle handle, float reach) {
    const Node* node = doc.m_scene.Find(handle);
    if (!node || node->cullRadius == 0)
        return false;
    if (std::isfinite(reach) && reach > std::fabs(node->cullRadius))
        doc.m_scene.CullCircle(handle, node->cullX, node->cullZ, std::copysign(reach, node->cullRadius));
    return true;
}

bool MarkOutOfRailRides(CRaumblickDoc& doc, NodeHandle handle) {
    const Node* node = doc.m_scene.Find(handle);
    if (!node || node->cullRadius == 0)
        return false;
    if (node->cullRadius > 0)
        doc.m_scene.CullCircle(handle, node->cullX, node->cullZ, -node->cullRadius);
    return true;
}

CullGroup::CullGroup(CRaumblickDoc& doc) : m_doc(doc), m_group(doc.m_scene.Group(0)), m_open(true) {}

CullGroup::CullGroup(CRaumblickDoc& doc, float x, float z) : CullGroup(doc) {
    m_centred = true;
    m_x = x;
    m_z = z;
}

CullGroup::~CullGroup() {
    Close();
}

NodeHandle CullGroup::Close() {
    if (!m_open)
        return m_group;
    m_open = false;
    m_doc.m_scene.GroupEnd();
    if (m_centred)
        CircleAround(m_doc, m_group, m_x, m_z);
    else
        CircleOverContents(m_doc, m_group);
    return m_group;
}

} // namespace raumblick
