/*
 * Walks the scene's group tree by handle, either deleting transforms without effect or counting
 * nodes. Both walks recurse into child groups and return 0 for a handle that is not a group.
 */
#include "raumblick/scene/scene_tidy.h"

#include <vector>

namespace raumblick {

using platform::scene::Node;
using platform::scene::NodeHandle;
using platform::scene::NodeKind;

namespace {

bool Neutral(const Node& n) {
    if (n.tag != 0 || n.selectable)
        return false;
    // The first value is the angle; a turn by 0 changes nothing whatever its axis.
    if (n.kind == NodeKind::Rotate)
        return n.values[0] == 0;
    if (n.kind == NodeKind::Translate)
        return n.values[0] == 0 && n.values[1] == 0 && n.values[2] == 0;
    return false;
}

} // namespace

std::size_t PruneNeutralNodes(platform::scene::Scene& scene, NodeHandle group) {
    const Node* g = scene.Find(group);
    if (!g || g->kind != NodeKind::Group)
        return 0;
    const std::vector<NodeHandle> children = g->children; // DelNode changes the list
    std::size_t removed = 0;
    for (NodeHandle child : children) {
        const Node* n = scene.Find(child);
        if (!n)
            continue;
        // A group is never deleted itself, even when this leaves it empty.
        if (n->kind == NodeKind::Group)
            removed += PruneNeutralNodes(scene, child);
        else if (Neutral(*n) && scene.DelNode(child))
            ++removed;
    }
    return removed;
}

std::size_t CountSceneNodes(const platform::scene::Scene& scene, NodeHandle group) {
    const Node* g = scene.Find(group);
    if (!g || g->kind != NodeKind::Group)
        return 0;
    std::size_t count = 0;
    for (NodeHandle child : g->children) {
        // Counted before the lookup, so a handle that finds no node still adds one.
        ++count;
        const Node* n = scene.Find(child);
        if (n && n->kind == NodeKind::Group)
            count += CountSceneNodes(scene, child);
    }
    return count;
}

} // namespace raumblick
