#pragma once
// Culling circles for the scene's groups: each placed object, body, wall and line piece gets a
// circle on the ground that holds everything it draws, so that a ride can leave out what lies
// outside its view or looks too small, one test per group. A circle is given in the coordinates
// in force where its group or use stands; the scene's walk turns it into world coordinates.

#include "platform/scene/scene_graph.h"

#include <cfloat>
#include <unordered_map>

namespace raumblick {

class CRaumblickDoc;

// What a node's contents take up, in the coordinates in force where the node stands.
struct ContentBox {
    platform::scene::Vec3 low{FLT_MAX, FLT_MAX, FLT_MAX}, high{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // Something was met whose extent is not known (a user node): no circle can hold it.
    bool unbounded = false;
    bool Empty() const { return !unbounded && low.x > high.x; }
    void Add(const platform::scene::Vec3& p);
    void Add(const ContentBox& other);
};

// The boxes of groups measured so far, each in its own coordinates: groups placed again by use
// are measured once.
using ContentBoxes = std::unordered_map<platform::scene::NodeHandle, ContentBox>;

// The extent of a node: a group's or use's contents, a shape's points. Transforms inside a group
// that is placed by use are taken to end within it (pushed and popped), as model groups do.
ContentBox MeasureNode(const platform::scene::Scene& scene, platform::scene::NodeHandle node,
                       ContentBoxes& boxes);

// The farthest a box reaches on the ground from (x, z).
float GroundReach(const ContentBox& box, float x, float z);

// Gives a group or use the circle around (x, z) that holds all its contents and reaches at least
// `reach` (a value of the record; not finite or not above 0: none). Nothing is set where the
// contents draw nothing or cannot be bounded. The radius set, else 0.
float CircleAround(CRaumblickDoc& doc, platform::scene::NodeHandle node, float x, float z, float reach = 0);
// The same around the middle of its contents on the ground.
float CircleOverContents(CRaumblickDoc& doc, platform::scene::NodeHandle node);
// Widens the circle a node already has to at least `reach`, keeping its sign; false without a
// circle.
bool WidenCircle(CRaumblickDoc& doc, platform::scene::NodeHandle node, float reach);
// Marks a node's circle as one a rail ride leaves out (a negative radius: the object's layer
// takes no part in rides); false without a circle.
bool MarkOutOfRailRides(CRaumblickDoc& doc, platform::scene::NodeHandle node);

// A group of its own around one object as it is built. Closing it ends the group and gives it
// the circle over what went in (around the given centre, if any); the destructor closes it.
class CullGroup {
public:
    explicit CullGroup(CRaumblickDoc& doc);
    CullGroup(CRaumblickDoc& doc, float x, float z);
    ~CullGroup();
    CullGroup(const CullGroup&) = delete;
    CullGroup& operator=(const CullGroup&) = delete;
    platform::scene::NodeHandle Close();
    platform::scene::NodeHandle Handle() const { return m_group; }

private:
    CRaumblickDoc& m_doc;
    platform::scene::NodeHandle m_group = 0;
    bool m_open = false, m_centred = false;
    float m_x = 0, m_z = 0;
};

} // namespace raumblick
