#pragma once
// Tidying the finished scene: transforms that change nothing are taken out, and the nodes left
// are counted for the drawing progress.

#include "platform/scene/scene_graph.h"

#include <cstddef>

namespace raumblick {

// Removes untagged rotations by 0 and translations by (0, 0, 0) from `group` and the groups in
// it; the number removed. Tagged nodes stay: their owners may change them later.
std::size_t PruneNeutralNodes(platform::scene::Scene& scene,
                              platform::scene::NodeHandle group = platform::scene::kRootGroup);

// The nodes in `group` and the groups in it, the group itself not counted.
std::size_t CountSceneNodes(const platform::scene::Scene& scene,
                            platform::scene::NodeHandle group = platform::scene::kRootGroup);

} // namespace raumblick
