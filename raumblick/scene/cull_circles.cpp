/*
 * Works out how much room a scene node's contents take and turns that into a circle on the ground
 * for culling. A walk below the node gathers points, under the transforms met on the way, into a
 * box; the box and a centre then give the radius stored on the node. Boxes of groups placed by use
 * are kept in the document's m_cullBoxes and shared by later measurements, so such a group has to
 * be complete before it is first measured. A radius of 0 stands for no circle and a negative one
 * for a circle left out of rail rides, so code that changes a radius has to respect both.
 */
#include "raumblick/scene/cull_circles.h"

#include "raumblick/scene/raumblick_doc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace raumblick {

using platform::scene::Mat4;
using platform::scene::Node;
using platform::scene::NodeHandle;
using platform::scene::NodeKind;
using platform::scene::Scene;
using platform::scene::TransformPoint;
using platform::scene::Vec3;

namespace {

// As deep as the scene's walk goes.
constexpr int kMaxDepth = 64;

// Measures one node in the coordinates where it stands, as the transform starts at identity. A
// group placed by use gets a Measure of its own that shares only the scene and the box cache, so
// the placing group's transforms do not get into the cached box.
class Measure {
public:
    Measure(const Scene& scene, ContentBoxes& boxes) : m_scene(scene), m_boxes(boxes) {}

    // A node met with the transform in force.
    void Visit(const Node& node, int depth) {
        // A transform node changes m_current for the nodes that follow it and has no extent of its
        // own.
        if (platform::scene::ApplyTransform(node, m_current, m_stack))
            return;
        switch (node.kind) {
        case NodeKind::Group:
            // Uses pass their depth on too, so a group that places itself also comes to an end
            // here.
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
            if (platform::scene::IsGeometry(node.kind))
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
        // All eight corners are needed, because a turn can make any of them the outermost. The
        // bits of corner pick low or high for x, y and z: corner 5 is high x, low y, high z. Under
        // a slanted turn the result may be larger than the contents.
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
    // An empty box has its corners reversed at FLT_MAX and -FLT_MAX; added as points they would
    // stretch this box over the whole float range.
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
    // The farther side counts on each axis. A box with x 0 to 12 and z -2 to 2, seen from (6, 0),
    // gives 6 and 2, so a reach of about 6.32.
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
    // The distance between very large coordinates can overflow to infinity; the node is then given
    // no circle.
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
    // A radius of -3 and a reach of 5 give -5. A circle that is already wide enough stays as it is
    // and still returns true.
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
    // Cleared first, so that the destructor, or a second Close, does not end another group that is
    // still open.
    m_open = false;
    m_doc.m_scene.GroupEnd();
    if (m_centred)
        CircleAround(m_doc, m_group, m_x, m_z);
    else
        CircleOverContents(m_doc, m_group);
    return m_group;
}

} // namespace raumblick
