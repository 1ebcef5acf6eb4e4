/*
 * Builds a small scene with neutral and effective transforms, prunes it, and checks the counts and
 * the surviving nodes.
 */
#include "raumblick/scene/scene_tidy.h"

#include <gtest/gtest.h>

namespace raumblick {
namespace {

using platform::scene::NodeKind;

TEST(PruneNeutralNodes, RemovesTransformsThatChangeNothingAtEveryDepth) {
    platform::scene::Scene scene;
    scene.Translate(0, 0, 0, 0);                   // goes
    const auto kept = scene.Translate(0, 0, 1, 0); // stays
    scene.Rotate(0, 0, 0, 1, 0);                   // goes
    scene.Rotate(0, 15, 0, 1, 0);                  // stays
    const auto group = scene.Group(0);
    scene.Translate(0, 0, 0, 0); // goes
    scene.Box(0, {0, 0, 0}, {1, 1, 1}, 0);
    scene.GroupEnd();
    // Its tag is 0, so just the selectable mark set below protects it.
    const auto tagged = scene.Translate(0, 0, 0, 0);
    scene.SelectableNode(tagged); // a node someone picks stays
    // Six nodes at the top, the group among them, and two inside it; GroupEnd adds none. Pruning
    // takes three, one of them in the group.
    EXPECT_EQ(CountSceneNodes(scene), 8u);
    EXPECT_EQ(PruneNeutralNodes(scene), 3u);
    EXPECT_EQ(CountSceneNodes(scene), 5u);
    EXPECT_NE(scene.Find(kept), nullptr);
    EXPECT_NE(scene.Find(tagged), nullptr);
    ASSERT_NE(scene.Find(group), nullptr);
    ASSERT_EQ(scene.Find(group)->children.size(), 1u);
    EXPECT_EQ(scene.Find(scene.Find(group)->children[0])->kind, NodeKind::Box);
    EXPECT_EQ(PruneNeutralNodes(scene), 0u);
}

} // namespace
} // namespace raumblick
