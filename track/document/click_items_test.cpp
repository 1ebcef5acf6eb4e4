/*
 * Runs the three one-click commands on a small plan with a scripted sheet in place of a dialog: a
 * test sets the sheet's answer, makes the click and then reads the new element, its generated
 * definition and the undo state. The sheet also records each request in the form the command
 * opened it with, before the answer changes it, so defaults can be checked apart from the result.
 * The remembered legend font and structure colour outlast a document and pass from one click to
 * the next, which makes the order of clicks matter.
 */
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/click_items.h"
#include "track/document/element_properties.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/element_flags.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <functional>

namespace {

// The remembered font and colour are reset on both sides of a test, so that neither an earlier
// test nor this one changes the defaults a later sheet opens with.
class ClickItemTest : public PlanTest {
protected:
    ClickItemTest() {
        doc.OnNewDocument();
        doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
        LastLegendFont() = LegendFont{};
        LastStructureColour() = 0;
    }
    ~ClickItemTest() override {
        LastLegendFont() = LegendFont{};
        LastStructureColour() = 0;
    }
    // Dereferences the lookup at once, so the element's key must have a definition; callers check
    // the element itself for nullptr first.
    const CGleisDef& DefOf(const CGleis* e) const { return *TheTrackApp().FindGleisDef(e->m_nKey); }

    CTrackDoc doc;
    ScriptedSheet sheet;
};

// Index 3 has no sizes of its own and is sized like 0, with 5 and 25; index 2 gives 3 and 15,
// index 1 gives 7 and 50.
TEST_F(ClickItemTest, HeightMarkersAreSizedByTheTrackSystem) {
    const struct {
        int system;
        int height;
        const char* description;
    } cases[] = {
        {2, 120, "HS120,NTp-,3,NAD0,15,Dp-,15,Tp+,15,#\n"},
        {1, -35, "HS-35,NTp-,7,NAD0,50,Dp-,50,Tp+,50,#\n"},
        {0, 0, "HS0,NTp-,5,NAD0,25,Dp-,25,Tp+,25,#\n"},
        {3, 7, "HS7,NTp-,5,NAD0,25,Dp-,25,Tp+,25,#\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        doc.m_nGleisSystem = c.system;
        sheet.answer = [&c](PropertyRequest& r) { r.elevation = c.height; };
        // The rows share one document and each leaves its marker there, so the count is compared
        // with the one just before the click, not with a fixed number.
        const size_t steps = doc.UndoCount();
        CGleis* e = AddHeightMarker(doc, 40, -20, sheet);
        ASSERT_NE(e, nullptr);
        const CGleisDef& def = DefOf(e);
        EXPECT_EQ(def.m_strDescription, c.description);
        // The umlaut is the single byte 0xF6; the h after it is no hex digit, so the escape ends
        // there by itself.
        EXPECT_EQ(def.m_strDesignation, "H\xF6he");
        EXPECT_EQ(def.m_strText, "Height\n");
        EXPECT_TRUE(def.IsElevationMarker());
        EXPECT_EQ(e->m_wFlags, 0);
        EXPECT_FLOAT_EQ(e->m_x, 40.0f);
        EXPECT_FLOAT_EQ(e->m_y, -20.0f);
        EXPECT_EQ(doc.GetCurrentPos(), e);
        EXPECT_EQ(doc.UndoCount(), steps + 1);
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::Elevation);
    }
    const PropertyRequest& shown = sheet.seen.front();
    EXPECT_EQ(shown.pages, (std::vector<int>{kPageElevation, kPageGeneral}));
    EXPECT_EQ(shown.general.name, "Height");
    EXPECT_EQ(shown.general.mask, 0x82E1u);
}

// The first legend sets a font and an alignment, the second only its text. That shows what is
// remembered: the font comes back, while the alignment goes from 1 to 0.
TEST_F(ClickItemTest, ALegendStoresCommasAndLineBreaksAndKeepsItsFont) {
    doc.Layers().standardLayers[0] = 5; // the legend layer is layer 4
    sheet.answer = [](PropertyRequest& r) {
        r.legend.text = "a,b\r\nc";
        // These values return in the description as "-20 700 1", followed by '#' with the
        // alignment and then the font name.
        r.legend.font = {"Times", -20, 700, 1};
        r.legend.alignment = 1;
    };
    CGleis* e = AddLegend(doc, 10, 10, sheet);
    ASSERT_NE(e, nullptr);
    // The comma is stored as the byte 0xA1 and the two-character line break as the one byte 0xAC,
    // so the only plain commas left are those between fields. The literal is split after each
    // escape because b and c are hex digits and would be read as part of it.
    EXPECT_EQ(DefOf(e).m_strDescription, "ASa\xA1"
                                         "b\xAC"
                                         "c,-20 700 1 #1Times,#\n");
    EXPECT_EQ(DefOf(e).m_strDesignation, "Beschrift");
    EXPECT_EQ(DefOf(e).m_strText, "Legend\n");
    EXPECT_TRUE(DefOf(e).IsLegend());
    EXPECT_EQ(e->m_nLayer, 4);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Legend);
    ASSERT_EQ(sheet.seen.size(), 1u);
    EXPECT_EQ(sheet.seen[0].pages, (std::vector<int>{kPageLegend, kPageGeneral}));
    EXPECT_EQ(sheet.seen[0].general.mask, 0x20A1u);
    EXPECT_EQ(sheet.seen[0].general.layer, 4);
    EXPECT_EQ(sheet.seen[0].legend.font, LegendFont{});

    // The next legend starts with this font; without a remembered layer it takes the current one.
    doc.Layers().standardLayers[0] = 0;
    sheet.answer = [](PropertyRequest& r) { r.legend.text = "d"; };
    CGleis* next = AddLegend(doc, 30, 10, sheet);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(sheet.seen[1].legend.font, (LegendFont{"Times", -20, 700, 1}));
    EXPECT_EQ(sheet.seen[1].general.layer, doc.GetCurrentLayer());
    EXPECT_EQ(DefOf(next).m_strDescription, "ASd,-20 700 1 #0Times,#\n");
    // A second legend gets a key of its own instead of changing the first one's definition.
    EXPECT_NE(next->m_nKey, e->m_nKey);
}

// The snapshots are taken once before the loop, so anything one row leaves behind also shows in
// the rows after it.
TEST_F(ClickItemTest, CancelAnEmptyLegendOrAHashMakeNothing) {
    platform::MessageRecorder messages;
    const std::string before = SavedPlanBytes(doc);
    const std::string state = PlanState(doc);
    const size_t steps = doc.UndoCount();
    // An unchanged next free number shows that no generated definition stayed registered without
    // an element.
    const uint16_t free = app().FindFreeOwnNumber();
    const struct {
        const char* name;
        bool ok;
        const char* legend;
        std::function<CGleis*()> add;
        bool refused;
    } cases[] = {
        {"cancelled height", false, "", [&] { return AddHeightMarker(doc, 0, 0, sheet); }, false},
        {"cancelled legend", false, "x", [&] { return AddLegend(doc, 0, 0, sheet); }, false},
        {"cancelled structure", false, "", [&] { return AddStructure(doc, 0, 0, sheet); }, false},
        {"empty legend", true, "", [&] { return AddLegend(doc, 0, 0, sheet); }, false},
        {"blank legend", true, "  \r\n ", [&] { return AddLegend(doc, 0, 0, sheet); }, false},
        {"legend with '#'", true, "A#B", [&] { return AddLegend(doc, 0, 0, sheet); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        sheet.ok = c.ok;
        // The cancelled legend carries the text "x", so its nullptr comes from the cancel and not
        // from an empty text.
        sheet.answer = [&c](PropertyRequest& r) { r.legend.text = c.legend; };
        EXPECT_EQ(c.add(), nullptr);
        EXPECT_EQ(PlanState(doc), state);
        EXPECT_EQ(doc.UndoCount(), steps);
        EXPECT_EQ(app().FindFreeOwnNumber(), free);
        ASSERT_EQ(messages.Count(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_TEXT_WITHOUT_HASH));
        }
    }
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(SavedPlanBytes(doc), before);
}

// With mode 0 the second height is the correction itself, 15 in the first row. With mode 1 it is
// 10000 plus the height, so 300 gives 10300 and -40 gives 9960, which keeps a negative height
// apart from a small correction.
TEST_F(ClickItemTest, AStructureIsNamedBySizeAndTakesItsSecondHeightFromThe3dPage) {
    const struct {
        int kind, floors, x, y;
        int mode, correction, height;
        const char* name;
        int secondHeight;
    } cases[] = {
        {0, 60, 120, 90, 0, 15, 0, "120x90x60", 15},
        {4, 1, 200, 50, 1, 0, 300, "200x50", 10300},
        {2, 3, 100, 80, 1, 0, -40, "100x80#3", 9960},
    };
    // Follows the colour the previous row left: 0 for the first sheet, then 0x102030 for the
    // second and 0x102034 for the third.
    uint32_t colour = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.answer = [&c](PropertyRequest& r) {
            r.structure.kind = c.kind;
            r.structure.floors = c.floors;
            r.structure.x = c.x;
            r.structure.y = c.y;
            r.structure.colour = 0x102030u + uint32_t(c.kind);
            r.structure.userText = "Station, north";
            r.symbol3d.mode = c.mode;
            r.symbol3d.correction = c.correction;
            r.symbol3d.height = c.height;
        };
        // The request is appended during the click, so its index is the size taken before it.
        const size_t shown = sheet.seen.size();
        CGleis* e = AddStructure(doc, 70, 80, sheet);
        ASSERT_NE(e, nullptr);
        // It started from the defaults and the colour of the structure before.
        const PropertyRequest& r = sheet.seen[shown];
        EXPECT_EQ(r.pages, (std::vector<int>{kPageStructure, kPageGeneral, kPageSymbol3d}));
        EXPECT_EQ(r.general.mask, 0x40C02E3u);
        EXPECT_EQ(r.general.name, "Structures");
        EXPECT_EQ(r.structure.kind, 0);
        EXPECT_EQ(r.structure.floors, 1);
        EXPECT_EQ(r.structure.x, 100);
        EXPECT_EQ(r.structure.y, 80);
        EXPECT_EQ(r.structure.colour, colour);
        // Moves on only after the request was compared with the old colour, and before the
        // expected description is built with the new one.
        colour = 0x102030u + uint32_t(c.kind);

        const CGleisDef& def = DefOf(e);
        // The expected text comes from the same builder, so this checks that the sheet's values
        // reach it, not the format it writes.
        StructureValues made;
        made.kind = c.kind, made.floors = c.floors, made.x = c.x, made.y = c.y, made.colour = colour;
        EXPECT_EQ(def.m_strDescription, made.BuildDescription());
        EXPECT_TRUE(IsBuilding(def));
        EXPECT_EQ(def.m_strDesignation, c.name);
        // The comma of the user text becomes a space, which leaves two spaces in a row.
        EXPECT_EQ(def.m_strSecondName, "Station  north");
        EXPECT_EQ(def.m_strText, "Structures\n");
        EXPECT_EQ(e->m_wFlags, kFlagItemNumber);
        EXPECT_EQ(e->m_nHeight1, c.secondHeight);
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::Structure);
    }
}

// Bit 0x04 of the filter covers both heights and legends. Once OK has set it for the height
// marker, the legend passes without a question and the count stays at two.
TEST_F(ClickItemTest, TheCommandsAskForHiddenLegendsAndAFreeNumber) {
    platform::MessageRecorder messages;
    doc.m_wDisplayFilter = 0xFFFF & ~0x04;
    // Cancel keeps them hidden and ends the command; the structure does not ask.
    messages.QueueAnswer(platform::IDCANCEL);
    EXPECT_FALSE(PrepareClickItem(doc, ClickItem::Legend));
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_SHOW_LEGENDS));
    EXPECT_EQ(doc.m_wDisplayFilter & 0x04, 0);
    EXPECT_TRUE(PrepareClickItem(doc, ClickItem::Structure));
    EXPECT_EQ(messages.Count(), 1u);
    messages.QueueAnswer(platform::IDOK);
    EXPECT_TRUE(PrepareClickItem(doc, ClickItem::Elevation));
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_SHOW_ELEVATIONS));
    EXPECT_EQ(doc.m_wDisplayFilter, 0xFFFF);
    EXPECT_TRUE(PrepareClickItem(doc, ClickItem::Legend));
    EXPECT_EQ(messages.Count(), 2u);

    // With every own number taken each kind says so, and a click makes nothing.
    for (uint16_t key = 55000; key < 65000; ++key)
        AddDef(key, "Own", "", "", "F", 0, 0, "", "T0,1,", 0);
    // The loop above takes all 10000 keys from 55000 to 64999, so no own number is left for any
    // kind.
    const struct {
        ClickItem item;
        unsigned message;
        std::function<CGleis*()> add;
    } cases[] = {
        {ClickItem::Elevation, IDS_ELEVATION_MEMORY_FULL, [&] { return AddHeightMarker(doc, 0, 0, sheet); }},
        {ClickItem::Legend, IDS_LEGEND_MEMORY_FULL, [&] { return AddLegend(doc, 0, 0, sheet); }},
        {ClickItem::Structure, IDS_STRUCTURE_MEMORY_FULL, [&] { return AddStructure(doc, 0, 0, sheet); }},
    };
    for (const auto& c : cases) {
        messages.Clear();
        EXPECT_FALSE(PrepareClickItem(doc, c.item));
        EXPECT_EQ(c.add(), nullptr);
        // One message comes from the check before the click and one from the click itself, which
        // tests for a free number again.
        ASSERT_EQ(messages.Count(), 2u);
        EXPECT_EQ(messages.Messages()[0].text, platform::LoadString(c.message));
        EXPECT_EQ(messages.Last().text, platform::LoadString(c.message));
    }
    // The number is tested before the sheet opens, so nobody fills in a sheet whose item could not
    // be made.
    EXPECT_TRUE(sheet.seen.empty());
}

} // namespace
