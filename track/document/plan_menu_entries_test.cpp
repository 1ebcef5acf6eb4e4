#include "track/document/plan_test_fixture.h"

#include <cfloat>

namespace {

class MenuEntriesTest : public PlanTest {
protected:
    MenuEntriesTest() {
        AddDef(kLegend, "Beschrift", "", "", "F", 0, 0, "Legend\n", "ASGleis Nord,10,0,", 0);
        doc.InitNewPlan();
    }
    CGleis* Add(uint16_t key, int layer, const std::string& text = {}) {
        CGleis* e = doc.AddElement(key, float(doc.GetElementCount()) * 200.0f, 0, 0, 0, layer, 0);
        e->m_strText = text;
        return e;
    }
    static constexpr uint16_t kLegend = 55001;
    CTrackDoc doc;
};

TEST_F(MenuEntriesTest, SearchWalksOnceRoundThroughLegendsAndTexts) {
    CGleis* a = Add(kStraight, 1, "Bahnhof Nord");
    CGleis* legend = Add(kLegend, 1);
    CGleis* hidden = Add(kStraight, 2, "Bahnhof Hidden");
    CGleis* b = Add(kStraight, 1, "bahnhof sued\\more");
    doc.Layers()[2].visibility = 0;
    doc.Layers()[1].visibility = 1;
    struct Step {
        const char* text;
        bool matchCase;
        bool forward;
        const CGleis* found;
    };
    const Step steps[] = {
        {"BAHNHOF", false, true, a},         // case-insensitive, from the head
        {"BAHNHOF", false, true, b},         // after the one found last; the hidden layer is left out
        {"BAHNHOF", false, true, a},         // wraps round
        {"bahnhof", true, true, b},          // a new text starts again from the head; case matters
        {"gleis nord", false, true, legend}, // a legend's text from its description
        {"Nord", false, false, legend},      // backwards from the tail
        {"Nord", false, false, a},           {"Hidden", false, true, nullptr}, {"", false, true, nullptr},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(doc.FindNextBySymbol(s.text, s.matchCase, s.forward), s.found) << s.text;
        if (s.found) {
            EXPECT_EQ(doc.GetCurrentPos(), s.found) << s.text;
        }
    }
    (void)hidden;
}

TEST_F(MenuEntriesTest, LayerEntriesFollowTheDisplayOrderAndTheirKeys) {
    doc.Layers().Fill(&PlanLayer::inMenu, 0);
    for (int i = 0; i < CTrackDoc::kLayers; ++i)
        doc.Layers()[std::size_t(i)].order = uint8_t(CTrackDoc::kLayers - 1 - i);
    doc.Layers()[3].inMenu = doc.Layers()[7].inMenu = doc.Layers()[0].inMenu = 1;
    // Display order 98 ... 0: the entries are layers 7, 3 and 0, then none.
    EXPECT_EQ(doc.GetLayerOfMenuEntry(0), 7);
    EXPECT_EQ(doc.GetLayerOfMenuEntry(1), 3);
    EXPECT_EQ(doc.GetLayerOfMenuEntry(2), 0);
    EXPECT_EQ(doc.GetLayerOfMenuEntry(3), -1);
    EXPECT_FALSE(doc.OnLayerMenuEntry(3, false, false, false));

    doc.m_nCurrentLayer = 3;
    doc.Layers()[7].visibility = 1;
    doc.Layers()[0].visibility = 1;
    CGleis* onSeven = Add(kStraight, 7);
    doc.SetCurrentPos(onSeven);
    struct Case {
        int entry;
        bool shift, ctrl, alt;
        bool changed;
        int layer, visibility, currentLayer;
    };
    const Case cases[] = {
        {1, false, false, false, false, 3, 1, 3}, // the current layer's entry does nothing
        {1, false, false, true, false, 3, 1, 3},  // nor with Alt
        {2, true, false, false, false, 0, 1, 3},  // Shift on the framework layer: nothing
        {0, false, false, true, true, 7, 2, 3},   // Alt: shown becomes inactive
        {0, false, false, true, true, 7, 1, 3},   // and back
        {0, false, false, false, true, 7, 0, 3},  // a click hides it
        {0, false, false, false, true, 7, 1, 3},  // and shows it again
        {0, true, false, false, true, 7, 1, 7},   // Shift makes it the current layer
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc.OnLayerMenuEntry(c.entry, c.shift, c.ctrl, c.alt), c.changed) << c.entry;
        EXPECT_EQ(doc.Layers()[std::size_t(c.layer)].visibility, c.visibility) << c.entry;
        EXPECT_EQ(doc.GetCurrentLayer(), c.currentLayer) << c.entry;
    }
    // Hiding the current element's layer leaves no current element; Ctrl moves the element.
    doc.m_nCurrentLayer = 3;
    doc.SetCurrentPos(onSeven);
    EXPECT_TRUE(doc.OnLayerMenuEntry(0, false, false, false));
    EXPECT_EQ(doc.GetCurrentPos(), nullptr);
    doc.SetCurrentPos(onSeven);
    EXPECT_TRUE(doc.OnLayerMenuEntry(1, false, true, false));
    EXPECT_EQ(onSeven->m_nLayer, 3);
    // Every change is one step back.
    EXPECT_TRUE(doc.CanUndo());
}

TEST_F(MenuEntriesTest, ASavedViewBringsBackLayersFilterAndItemNumbers) {
    doc.SavedViews()[1].used = 1;
    doc.SavedViews()[1].layerVisibility.fill(1);
    doc.SavedViews()[1].layerVisibility[5] = 0;
    doc.SavedViews()[1].flags = 0x00F0 | 0x1000 | 0x4000;
    doc.SavedViews()[1].layer = 12;
    doc.SavedViews()[1].zoom = FLT_MAX;
    doc.m_bAdditionalInfo = true;
    EXPECT_EQ(doc.RecallSavedView(0, false), -1); // a free slot
    EXPECT_EQ(doc.RecallSavedView(1, false), 0x50F0);
    EXPECT_EQ(doc.Layers()[5].visibility, 0);
    EXPECT_EQ(doc.m_wDisplayFilter, 0x50F0);
    EXPECT_EQ(doc.m_nItemNumberMode, 2);
    EXPECT_TRUE(doc.m_b3dHeights);
    EXPECT_FALSE(doc.m_bAdditionalInfo);
    EXPECT_EQ(doc.GetCurrentLayer(), 12);
    // Saved, each switch goes into the flags word and comes back from it.
    doc.m_nItemNumberMode = 5;
    doc.m_b3dHeights = false;
    doc.m_bAdditionalInfo = true;
    doc.m_wDisplayFilter = 0xFF3C;
    doc.SaveView(3, "Hof", true, {10, -20}, 1.5f);
    EXPECT_EQ(doc.SavedViews()[3].flags, 0x003C | 0x0800 | 0x2400 | 0x8000);
    EXPECT_EQ(doc.GetSavedViewName(3), "Hof");
    doc.m_nItemNumberMode = 0;
    doc.RecallSavedView(3, false);
    EXPECT_EQ(doc.m_nItemNumberMode, 5);
    // Ctrl frees the slot.
    EXPECT_EQ(doc.RecallSavedView(1, true), -1);
    EXPECT_EQ(doc.GetSavedViewName(1), "?");
}

TEST_F(MenuEntriesTest, ModulesAreListedByNameAndSelected) {
    CGleis* a = Add(kStraight, 1);
    CGleis* b = Add(kStraight, 1);
    Add(kStraight, 1);
    a->m_extraByte = 3;
    b->m_extraByte = 1;
    doc.Modules()[0].name = "Zeche";
    doc.Modules()[2].name = "Bahnhof";
    doc.Modules()[4].name = "unused";
    EXPECT_EQ(doc.ModulesByName(), (std::vector<int>{2, 0}));
    EXPECT_TRUE(doc.Modules()[4].name.empty());
    doc.SelectModule(3);
    EXPECT_TRUE(a->m_bMarked);
    EXPECT_FALSE(b->m_bMarked);
    EXPECT_EQ(doc.GetCurrentPos(), nullptr);
}

} // namespace
