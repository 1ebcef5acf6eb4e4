/*
 * Tests the way of the layer settings out of the plan and back: a copy is fetched, altered,
 * applied and fetched again for comparison. They check that one application makes a single undo
 * step, that equal values make none, and that unusable values are corrected or refused. Two
 * further tests follow the effect on elements, namely the loss of the current element when its
 * layer is hidden and the heights taken from the layers.
 */
#include "track/document/layer_settings.h"
#include "track/document/plan_test_fixture.h"

namespace {

class LayerSettingsTest : public PlanTest {
protected:
    // The current layer is set directly, so the checkpoint follows it: an undo in a test then
    // returns to layer 9. Clearing the modified flag lets a test see whether its own call sets it.
    LayerSettingsTest() {
        doc.InitNewPlan();
        doc.m_nCurrentLayer = 9;
        doc.CheckPoint(UndoAction::NewPlan);
        doc.SetModifiedFlag(false);
    }
    CTrackDoc doc;
};

TEST_F(LayerSettingsTest, ApplyIsOneUndoStep) {
    const LayerSettings before = doc.GetLayerSettings();
    const size_t steps = doc.UndoCount();
    LayerSettings values = before;
    values.currentLayer = 4;
    values.layers[4].visibility = 0; // hidden, but it becomes the current layer
    values.layers[5].name = "Bahnhof";
    values.layers[5].colour = 0x0000FF;
    values.layers[6].visibility = 2;
    values.layers[6].sim = 0;
    values.layers[7].fixed = 1;
    // A swap keeps the order a permutation; changing one record alone would make
    // ApplyLayerSettings keep the old order for all layers.
    std::swap(values.layers[1].order, values.layers[2].order);
    values.displayFilter = 0x7F;
    values.standardLayers = {3, 0, 2, 0, 1, -1};
    EXPECT_TRUE(doc.ApplyLayerSettings(values));
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Layers);
    EXPECT_TRUE(doc.IsModified());
    const LayerSettings after = doc.GetLayerSettings();
    EXPECT_EQ(after.currentLayer, 4);
    // Asked for as 0, but layer 4 became the current layer in the same call and is therefore
    // shown.
    EXPECT_EQ(after.layers[4].visibility, 1);
    EXPECT_EQ(after.layers[5].name, "Bahnhof");
    EXPECT_EQ(after.layers[5].colour, 0x0000FFu);
    EXPECT_EQ(after.layers[6].visibility, 2);
    EXPECT_EQ(after.layers[7].fixed, 1);
    EXPECT_EQ(after.layers[1].order, before.layers[2].order);
    // Read from the document because the settings carry only the low byte: 0x7F has replaced it
    // and the high byte 0xFF has stayed.
    EXPECT_EQ(doc.m_wDisplayFilter, 0xFF7F);
    EXPECT_EQ(after.standardLayers, values.standardLayers);
    // The same values again change nothing: no step, and the plan stays unmodified.
    doc.SetModifiedFlag(false);
    // Applies what was read back, so this also shows that the corrected values pass through
    // unchanged a second time.
    EXPECT_FALSE(doc.ApplyLayerSettings(after));
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_FALSE(doc.IsModified());
    // One undo brings every layer back.
    doc.Undo();
    // The single undo must restore the current layer, filter and standard layers along with the
    // records.
    const LayerSettings undone = doc.GetLayerSettings();
    EXPECT_EQ(undone.currentLayer, before.currentLayer);
    for (int i = 0; i < LayerSettings::kLayers; ++i) {
        EXPECT_EQ(undone.layers[size_t(i)].name, before.layers[size_t(i)].name) << i;
        EXPECT_EQ(undone.layers[size_t(i)].visibility, before.layers[size_t(i)].visibility) << i;
        EXPECT_EQ(undone.layers[size_t(i)].order, before.layers[size_t(i)].order) << i;
        EXPECT_EQ(undone.layers[size_t(i)].fixed, before.layers[size_t(i)].fixed) << i;
    }
    EXPECT_EQ(undone.displayFilter, before.displayFilter);
    EXPECT_EQ(undone.standardLayers, before.standardLayers);
}

TEST_F(LayerSettingsTest, KeepsElevationsInRangeAndTheOrderAPermutation) {
    LayerSettings values = doc.GetLayerSettings();
    values.layers[1].elevation = 99999;
    values.layers[2].elevation = -5000;
    values.layers[3].elevation = 120;
    // Layers 10 and 11 now share a place, so the whole order is refused, while the elevations in
    // the same call are still applied.
    values.layers[10].order = values.layers[11].order; // two places for one layer
    // Fetched anew, since values already holds the duplicate place and could not serve as the
    // expected order.
    const LayerSettings before = doc.GetLayerSettings();
    ASSERT_TRUE(doc.ApplyLayerSettings(values));
    const LayerSettings after = doc.GetLayerSettings();
    EXPECT_EQ(after.layers[1].elevation, 5000);
    EXPECT_EQ(after.layers[2].elevation, -1000);
    EXPECT_EQ(after.layers[3].elevation, 120);
    for (int i = 0; i < LayerSettings::kLayers; ++i)
        EXPECT_EQ(after.layers[size_t(i)].order, before.layers[size_t(i)].order) << i;
}

TEST_F(LayerSettingsTest, CurrentElementOnAHiddenLayerStopsBeingCurrent) {
    CGleis* e = doc.AddElement(kStraight, 0, 0, 0, 0, 5, 0);
    doc.SetCurrentPos(e);
    doc.CheckPoint(UndoAction::InsertTrack);
    LayerSettings values = doc.GetLayerSettings();
    // Some real change is needed here, because equal values return before the current element is
    // checked. A new name on another layer must leave the element current.
    values.layers[6].name = "elsewhere";
    ASSERT_TRUE(doc.ApplyLayerSettings(values));
    EXPECT_EQ(doc.GetCurrentPos(), e);
    // The current layer is still 9, so layer 5 really becomes hidden and is not forced back to
    // shown.
    values.layers[5].visibility = 0;
    ASSERT_TRUE(doc.ApplyLayerSettings(values));
    EXPECT_EQ(doc.GetCurrentPos(), nullptr);
}

TEST_F(LayerSettingsTest, ElementsTakeTheElevationOfTheirLayer) {
    CGleis* track = doc.AddElement(kStraight, 0, 0, 0, 0, 5, 0);
    CGleis* house = doc.AddElement(kSymbol, 500, 0, 0, 0, 5, 0);
    CGleis* raised = doc.AddElement(kSymbol, 900, 0, 0, 0, 6, 0);
    CGleis* described = doc.AddElement(kOwnDescriptionKey, 0, 0, 0, 0, 5, 0);
    // The two symbols lie on either side of the limit of 1000: 1200 leads to 40 + 10000 = 10040,
    // while 300 leads to 0.
    raised->m_nHeight1 = 1200;
    house->m_nHeight1 = 300;
    // A height that no layer has, so that an element wrongly included would show up as 80 instead
    // of 7.
    described->m_nHeight0 = 7;
    doc.CheckPoint(UndoAction::InsertTrack);
    LayerSettings values = doc.GetLayerSettings();
    values.layers[5].elevation = 80;
    values.layers[6].elevation = 40;
    // The elevations must be in the plan first, as SetElevationsFromLayers reads them from there.
    ASSERT_TRUE(doc.ApplyLayerSettings(values));
    ASSERT_TRUE(doc.SetElevationsFromLayers());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::SetElevation);
    struct Case {
        CGleis* element;
        int first, second;
    } cases[] = {{track, 80, 80}, {house, 80, 0}, {raised, 40, 10040}, {described, 7, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.element->m_nHeight0, c.first) << c.element->m_nKey;
        EXPECT_EQ(c.element->m_nHeight1, c.second) << c.element->m_nKey;
    }
    // A second run finds each height in place, including 10040, which is above 1000 and so gives
    // 40 + 10000 again.
    EXPECT_FALSE(doc.SetElevationsFromLayers());
}

} // namespace
