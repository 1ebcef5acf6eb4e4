/*
 * Checks the display toggles: which menu entries are enabled and checked, which nodes a scene walk
 * still meets after each switch, and which rib or start point a picked node stands for. Tests that
 * need nodes read a small exported plan through RibAndStartDoc; the others set fields of an empty
 * document. After a toggle they look at the scene itself, through Walk or Find, so that the effect
 * on the drawing is covered as well as the flag. The last test recolours a rib through
 * UpdateRibColors and uses no toggle.
 */
#include "platform/base/archive.h"
#include "raumblick/scene/display_toggles.h"
#include "raumblick/scene/finishing_passes.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/tr3_test_support.h"
#include "raumblick/scene/viewer_settings.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

using platform::scene::Node;
using platform::scene::NodeHandle;
using platform::scene::NodeKind;

// A straight over a filled landscape, one rib across it and one start point on it.
std::unique_ptr<CRaumblickDoc> RibAndStartDoc() {
    // The rib's record follows the straight's own records in one byte stream, so a single
    // ReadExport reads both.
    std::vector<uint8_t> records = test::StraightRecords(40);
    platform::ArchiveWriter w;
    w.WriteByte(0x06);
    for (float v : {90.0f, -100.0f, 90.0f, 100.0f})
        w.WriteFloat(v);
    w.WriteString("Mitte");
    records.insert(records.end(), w.Bytes().begin(), w.Bytes().end());
    test::Tr3TestHeader h;
    // Modes 0 and 1 count as a landscape in DisplayToggles::State, so "Only landscape" and the
    // transparency mode apply to this plan.
    h.landscapeMode = 0;
    auto doc = std::make_unique<CRaumblickDoc>();
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a pointer cannot do.
    EXPECT_TRUE(doc->ReadExport(test::MakeTr3(h, records), "plan.tr3"));
    doc->AddStartPoint(SimStartPoint{40, 0, 0, 0, -1});
    // Gives the start point its nodes in the scene; the tests need m_startPointGroup to be a real
    // handle.
    AddStartPointMarkers(*doc);
    return doc;
}

// How many geometry nodes a drawing pass meets in the group `group`.
int DrawnIn(const CRaumblickDoc& doc, NodeHandle group) {
    // Counts direct children only, so what a nested group holds is left out. Colour and matrix
    // nodes are passed over because they change the state without drawing; a FaceMode, DrawMode or
    // ShadeMode node in the group would be counted.
    int drawn = 0;
    for (const auto& v : doc.m_scene.Walk())
        if (v.node->parent == group && v.node->kind != NodeKind::Color &&
            v.node->kind != NodeKind::PushMatrix && v.node->kind != NodeKind::PopMatrix &&
            v.node->kind != NodeKind::Translate && v.node->kind != NodeKind::Rotate &&
            v.node->kind != NodeKind::Scale)
            ++drawn;
    return drawn;
}

// The group must exist, because the result of Find is used unchecked; 0 means it has no child of
// that kind.
NodeHandle FirstChildOfKind(const CRaumblickDoc& doc, NodeHandle group, NodeKind kind) {
    for (NodeHandle child : doc.m_scene.Find(group)->children)
        if (doc.m_scene.Find(child)->kind == kind)
            return child;
    return 0;
}

// State reads fields of the document and the settings but no scene nodes, so each row can set them
// on an empty document. The expected pairs are {enabled, checked}. The row with mode 4 fixes how a
// disabled entry shows its check: the grid entry is unchecked although the grid flag is set, while
// the backdrop entry stays checked without a backdrop, since its check follows KulissenTrans
// alone.
TEST(DisplayToggles, EnableAndCheckRulesFollowTheDocument) {
    struct Case {
        const char* name;
        int landscape, ribs, starts;
        bool backdrops, ribsShown, startsShown, grid, transparent;
        int kulissen;
        ToggleState ribsState, onlyState, gridState, transState, backState, startState;
    } cases[] = {
        {"empty plan of lines",
         2,
         0,
         0,
         false,
         false,
         false,
         false,
         false,
         0,
         {false, false},
         {false, false},
         {true, false},
         {false, false},
         {false, false},
         {false, false}},
        {"landscape with ribs shown",
         0,
         3,
         0,
         false,
         true,
         false,
         true,
         false,
         0,
         {true, true},
         {true, false},
         {true, true},
         {true, false},
         {false, false},
         {false, false}},
        {"smooth landscape, transparent",
         1,
         1,
         2,
         true,
         false,
         true,
         false,
         true,
         1,
         {true, false},
         {true, false},
         {true, false},
         {true, true},
         {true, true},
         {true, true}},
        {"grid lines only: no grid mode",
         4,
         0,
         1,
         false,
         false,
         false,
         true,
         false,
         1,
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, true},
         {true, false}},
        {"flat plan",
         3,
         0,
         0,
         true,
         false,
         false,
         false,
         false,
         0,
         {false, false},
         {false, false},
         {true, false},
         {false, false},
         {true, false},
         {false, false}},
    };
    for (const Case& c : cases) {
        CRaumblickDoc doc;
        ViewerSettings settings;
        doc.m_landscapeMode = c.landscape;
        doc.m_ribCount = c.ribs;
        doc.m_startPointCount = c.starts;
        // Any non-zero handle does: State compares it with 0 and never looks the node up.
        doc.m_backdropColour = c.backdrops ? 99 : 0;
        doc.m_ribsShown = c.ribsShown;
        doc.m_startPointsShown = c.startsShown;
        doc.m_gridShown = c.grid;
        doc.m_terrainTransparent = c.transparent;
        settings.KulissenTrans = c.kulissen;
        DisplayToggles t(doc, settings);
        EXPECT_EQ(t.State(DisplayToggle::Ribs), c.ribsState) << c.name;
        EXPECT_EQ(t.State(DisplayToggle::OnlyLandscape), c.onlyState) << c.name;
        EXPECT_EQ(t.State(DisplayToggle::GridMode), c.gridState) << c.name;
        EXPECT_EQ(t.State(DisplayToggle::TransparencyMode), c.transState) << c.name;
        EXPECT_EQ(t.State(DisplayToggle::BackdropsTransparent), c.backState) << c.name;
        EXPECT_EQ(t.State(DisplayToggle::StartPoints), c.startState) << c.name;
    }
}

TEST(DisplayToggles, HidingRibsAndStartPointsSkipsTheirGroups) {
    auto doc = RibAndStartDoc();
    ASSERT_NE(doc->m_ribGroup, 0u);
    ASSERT_NE(doc->m_startPointGroup, 0u);
    ViewerSettings settings;
    DisplayToggles t(*doc, settings);
    // Written directly and not through a toggle, so RefreshNodeFilter has to carry the flags over
    // into the scene.
    doc->m_ribsShown = false;
    doc->m_startPointsShown = false;
    t.RefreshNodeFilter();
    EXPECT_FALSE(doc->m_scene.HasCallback()) << "hidden groups leave the scene: the drawer keeps its layout";
    EXPECT_EQ(DrawnIn(*doc, doc->m_ribGroup), 0);
    EXPECT_EQ(DrawnIn(*doc, doc->m_startPointGroup), 0);
    // Flips the flag from false to true and returns the new value; the start points stay hidden,
    // as each group follows its own flag.
    EXPECT_TRUE(t.ToggleRibs());
    EXPECT_EQ(DrawnIn(*doc, doc->m_ribGroup), 1);
    EXPECT_EQ(DrawnIn(*doc, doc->m_startPointGroup), 0);
    t.ToggleStartPoints();
    EXPECT_EQ(DrawnIn(*doc, doc->m_startPointGroup), 2); // the arrow and its pole
    EXPECT_FALSE(t.ToggleRibs());
    EXPECT_EQ(DrawnIn(*doc, doc->m_ribGroup), 0);
}

TEST(DisplayToggles, OnlyLandscapeDrawsTheLandscapeAlone) {
    auto doc = RibAndStartDoc();
    ViewerSettings settings;
    DisplayToggles t(*doc, settings);
    doc->m_ribsShown = true;
    doc->m_startPointsShown = true;
    t.RefreshNodeFilter();
    EXPECT_FALSE(doc->m_scene.HasCallback()) << "nothing to skip: the drawer keeps its layout";
    // Collects the drawable nodes directly under the root, in walk order. The range test relies on
    // the NodeKind values from Box to Primitive standing together in the enum.
    auto drawnOnTop = [&] {
        std::vector<NodeHandle> out;
        for (const auto& v : doc->m_scene.Walk())
            if (v.node->parent == platform::scene::kRootGroup &&
                (v.node->kind == NodeKind::Group || v.node->kind == NodeKind::Mesh ||
                 (v.node->kind >= NodeKind::Box && v.node->kind <= NodeKind::Primitive)))
                out.push_back(v.node->handle);
        return out;
    };
    // Taken before any switch and compared again at the end: leaving both modes must bring back
    // the same nodes in the same order.
    const std::vector<NodeHandle> all = drawnOnTop();
    ASSERT_TRUE(std::count(all.begin(), all.end(), doc->m_terrainGroup));
    ASSERT_TRUE(std::count(all.begin(), all.end(), doc->m_ribGroup));
    // Collects the top-level handles from the landscape's start to its end. DrawNode then lets
    // those through, and state nodes such as colours, which drawnOnTop does not list.
    t.ToggleOnlyLandscape();
    const std::vector<NodeHandle> only = drawnOnTop();
    EXPECT_EQ(only, std::vector<NodeHandle>{doc->m_terrainGroup}) << "track bodies and ribs are hidden";
    // A pick keeps the landscape and the ribs, not the track.
    t.SetPicking(true);
    EXPECT_EQ(drawnOnTop(),
              (std::vector<NodeHandle>{doc->m_terrainGroup, doc->m_ribGroup, doc->m_startPointGroup}));
    // "Only landscape" is still on here, so ending the pick keeps the node filter; the next toggle
    // is what removes it.
    t.SetPicking(false);
    t.ToggleOnlyLandscape();
    EXPECT_EQ(drawnOnTop(), all);
}

// Switching one mode on switches the other off, but switching one off leaves the other alone.
TEST(DisplayToggles, GridAndTransparencyModeExcludeEachOther) {
    auto doc = RibAndStartDoc();
    ViewerSettings settings;
    DisplayToggles t(*doc, settings);
    // The draw mode is the first value of the node at m_terrainFillStart, which SetGridMode
    // changes under the same handle.
    auto drawMode = [&] { return static_cast<int>(doc->m_scene.Find(doc->m_terrainFillStart)->values[0]); };
    ASSERT_EQ(drawMode(), kGlFill);
    t.ToggleGridMode();
    EXPECT_TRUE(doc->m_gridShown);
    EXPECT_EQ(drawMode(), kGlLine);
    t.ToggleTransparencyMode();
    EXPECT_TRUE(doc->m_terrainTransparent);
    EXPECT_FALSE(doc->m_gridShown);
    EXPECT_EQ(drawMode(), kGlFill);
    t.ToggleGridMode();
    EXPECT_TRUE(doc->m_gridShown);
    EXPECT_FALSE(doc->m_terrainTransparent);
    // Transparency was cleared by the previous step and does not come back, so the terrain ends
    // with both modes off.
    t.ToggleGridMode();
    EXPECT_FALSE(doc->m_gridShown);
    EXPECT_EQ(drawMode(), kGlFill);
}

TEST(DisplayToggles, TransparencyRebuildsTheTerrainSeeThrough) {
    auto doc = RibAndStartDoc();
    ViewerSettings settings;
    DisplayToggles t(*doc, settings);
    // Looks the mesh up anew on each call, because the toggle updates the terrain node in between,
    // and reads the colour in force when the walk reaches it. -1 means no mesh was met.
    auto alpha = [&] {
        for (const auto& v : doc->m_scene.Walk())
            if (v.node->parent == doc->m_terrainGroup && v.node->kind == NodeKind::Mesh)
                return v.colour[3];
        return -1.0f;
    };
    EXPECT_EQ(alpha(), 1.0f);
    t.ToggleTransparencyMode();
    EXPECT_LT(alpha(), 1.0f);
    // Needed besides the upper bound, which the -1 for a missing mesh would pass.
    EXPECT_GE(alpha(), 0.0f);
    t.ToggleTransparencyMode();
    EXPECT_EQ(alpha(), 1.0f);
}

TEST(DisplayToggles, BackdropsGetAlphaSevenTenthsOrNone) {
    CRaumblickDoc doc;
    // Handle 0 asks for a new colour node; the toggle later passes the stored handle to change
    // that same node.
    doc.m_backdropColour = doc.m_scene.ColorAlphaRGB(0, 1, 1, 1, 0);
    ViewerSettings settings;
    DisplayToggles t(doc, settings);
    t.ToggleBackdropsTransparent();
    EXPECT_EQ(settings.KulissenTrans, 1);
    EXPECT_FLOAT_EQ(doc.m_scene.Find(doc.m_backdropColour)->values[3], 0.7f);
    t.ToggleBackdropsTransparent();
    EXPECT_EQ(settings.KulissenTrans, 0);
    EXPECT_FLOAT_EQ(doc.m_scene.Find(doc.m_backdropColour)->values[3], 0.0f);
}

TEST(DisplayToggles, APickedNodeNamesItsRibOrStartPoint) {
    auto doc = RibAndStartDoc();
    ViewerSettings settings;
    DisplayToggles t(*doc, settings);
    const NodeHandle panel = FirstChildOfKind(*doc, doc->m_ribGroup, NodeKind::Box);
    const NodeHandle arrow = FirstChildOfKind(*doc, doc->m_startPointGroup, NodeKind::Cylinder);
    ASSERT_TRUE(doc->m_scene.Find(panel)->selectable);
    ASSERT_TRUE(doc->m_scene.Find(arrow)->selectable);
    // A tag holds the complement of the index: index 0 is tag -1, and ~(-1) gives 0 again.
    // Classify climbs from the node to the rib or start point group and checks the index against
    // that group's count.
    EXPECT_EQ(t.Classify(panel), (PickedItem{PickedItem::Rib, 0}));
    EXPECT_EQ(t.Classify(arrow), (PickedItem{PickedItem::StartPoint, 0}));
    // A node outside both groups and handle 0 both give the default item, with kind None and index
    // -1.
    EXPECT_EQ(t.Classify(doc->m_terrainGroup), PickedItem{});
    EXPECT_EQ(t.Classify(0), PickedItem{});
}

TEST(DisplayToggles, RibColoursMarkTheSelectedOne) {
    auto doc = RibAndStartDoc();
    // Read once: the colour node keeps its handle while UpdateRibColors changes its values.
    const uint32_t colour = doc->m_ribs[0].colourNode;
    auto rgba = [&] {
        const auto& v = doc->m_scene.Find(colour)->values;
        return std::vector<float>(v.begin(), v.end());
    };
    // The index names the rib to mark, the first flag switches the mark on and the second halves
    // the alpha.
    UpdateRibColors(*doc, 0, true, false);
    EXPECT_EQ(rgba(), (std::vector<float>{1, 0, 0, 1}));
    UpdateRibColors(*doc, 0, true, true);
    EXPECT_EQ(rgba(), (std::vector<float>{1, 0, 0, 0.5f}));
    UpdateRibColors(*doc, 0, false, true);
    EXPECT_EQ(rgba(), (std::vector<float>{0.8f, 0.68f, 0.3f, 0.5f}));
    // -1 matches no rib, so the rib gets its normal colour even with the mark switched on.
    UpdateRibColors(*doc, -1, true, false);
    EXPECT_EQ(rgba(), (std::vector<float>{0.8f, 0.68f, 0.3f, 1}));
}

} // namespace
} // namespace raumblick
