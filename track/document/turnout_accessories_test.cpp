#include "track/document/element_properties.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/turnout_accessories.h"
#include "track/library/gleis_def.h"

namespace {

constexpr uint16_t kDriveTurnout = 3001;
constexpr uint16_t kDrive = 3101;
constexpr uint16_t kDrive2 = 3102;
constexpr uint16_t kDecoder = 3103;
constexpr uint16_t kLamp = 3104;

class AccessoryTest : public PlanTest {
protected:
    AccessoryTest() {
        // Group 0: two drives (kind 1) and a decoder (kind 4, ticks the kind-2 rows); group 1: a
        // lamp (kind 8). Records: key, alternative key, group, kind, angle 1, distance, angle 2.
        AddDef(kDriveTurnout, "Weiche", "WA", "", "W", 1, 100, "Turnout with drive\n",
               "PAL100,EZT15,100,E~" + std::to_string(kDrive) + ",0,0,1,90,20,0,~" + std::to_string(kDrive2) +
                   ",0,0,2,90,20,0,~" + std::to_string(kDecoder) + ",0,0,4,0,30,0,~" + std::to_string(kLamp) +
                   ",0,1,8,180,10,90,~\n",
               3);
        for (uint16_t key : {kDrive, kDrive2, kDecoder, kLamp})
            AddDef(key, "Zubehoer", std::to_string(key), "", "S", 1, 0,
                   "Accessory " + std::to_string(key) + "\n", "AT0,5,T90,5,", 0);
        app().RebuildSymbolMaps();
        doc.InitNewPlan();
        turnout = doc.AddElement(kDriveTurnout, 0, 0, 0, 0, 4, kFlagTunnel);
        doc.RecalcElementEnds(turnout);
    }
    CTrackDoc doc;
    CGleis* turnout = nullptr;
};

TEST_F(AccessoryTest, ChoiceRulesOfAGroup) {
    std::vector<AccessoryRow> rows = BuildAccessoryRows(doc, *turnout, true);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].label, " -1- Zubehoer: Accessory 3101");
    EXPECT_EQ(rows[3].label, " -2- Zubehoer: Accessory 3104");
    rows[1].ticked = true;
    rows[3].ticked = true;
    rows[0].ticked = true;
    ApplyAccessoryChoiceRules(rows, 0); // a kind-1 row clears the other kind-1..7 rows of its group
    EXPECT_FALSE(rows[1].ticked);
    EXPECT_TRUE(rows[3].ticked); // another group
    rows[2].ticked = true;
    ApplyAccessoryChoiceRules(rows, 2); // a kind-4 row ticks the kind-2 rows
    EXPECT_TRUE(rows[1].ticked);
    rows[0].ticked = false;
    ApplyAccessoryChoiceRules(rows, 0); // clearing a kind-1 row clears all but kind 8
    EXPECT_FALSE(rows[1].ticked);
    EXPECT_FALSE(rows[2].ticked);
}

TEST_F(AccessoryTest, OkAddsAndDeletesAccessoriesAndRemembersTheChoice) {
    std::vector<AccessoryRow> rows = BuildAccessoryRows(doc, *turnout, true);
    rows[0].ticked = rows[3].ticked = true;
    ApplyAccessoryRows(doc, turnout, rows);
    CGleis* drive = FindAccessory(doc, kDrive, turnout, 0);
    CGleis* lamp = FindAccessory(doc, kLamp, turnout, 1);
    ASSERT_NE(drive, nullptr);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(RememberedAccessoryChoice(), ",3101,0,3104,0,");
    PlaceTurnoutAccessories(doc, turnout, false);
    EXPECT_EQ(lamp->m_nLayer, 4);
    EXPECT_EQ(lamp->m_wFlags & kFlagTunnel, kFlagTunnel);
    // The lamp: 10 mm from the turnout's first end, turned back by 180 degrees plus the end's direction.
    const CVerbindPos* e = doc.FindEndPosition(turnout, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(std::hypot(lamp->m_x - e->m_x, lamp->m_y - e->m_y), 10.0f, 1e-3f);

    // A symbol docked to the drive goes with it; the current element was the drive.
    CGleis* label = doc.AddElement(kSymbol, 5, 5, 0, 0, 4, 0);
    label->m_pAnchor1 = drive;
    doc.SetCurrentPos(drive);
    rows = BuildAccessoryRows(doc, *turnout, true);
    EXPECT_TRUE(rows[0].ticked);
    EXPECT_FALSE(rows[1].ticked);
    rows[0].ticked = false;
    const int before = doc.GetElementCount();
    ApplyAccessoryRows(doc, turnout, rows);
    EXPECT_EQ(doc.GetElementCount(), before - 2);
    EXPECT_EQ(doc.GetCurrentPos(), nullptr);
    EXPECT_EQ(FindAccessory(doc, kDrive, turnout, 0), nullptr);
    EXPECT_EQ(RememberedAccessoryChoice(), ",3104,0,");

    // The next turnout starts from the remembered choice.
    CGleis* second = doc.AddElement(kDriveTurnout, 500, 0, 0, 0, 4, 0);
    rows = BuildAccessoryRows(doc, *second, false);
    EXPECT_FALSE(rows[0].ticked);
    EXPECT_TRUE(rows[3].ticked);
}

TEST_F(AccessoryTest, ThePageAppearsForOneTurnoutWithRecordsAndCancelAddsNothing) {
    doc.SetCurrentPos(turnout);
    struct Sheet : PropertySheetRunner {
        bool ok = false;
        bool Run(CTrackDoc&, PropertyRequest& r) override {
            pages = r.pages;
            for (AccessoryRow& row : r.accessories)
                row.ticked = true;
            return ok;
        }
        std::vector<int> pages;
    } sheet;
    const int count = doc.GetElementCount();
    ApplyProperties(doc, sheet);
    EXPECT_EQ(sheet.pages.back(), kPageAccessories);
    EXPECT_EQ(doc.GetElementCount(), count);
    sheet.ok = true;
    ApplyProperties(doc, sheet);
    EXPECT_EQ(doc.GetElementCount(), count + 4);
    EXPECT_NE(FindAccessory(doc, kDecoder, turnout, 0), nullptr);

    // Marked turnouts never show the page.
    CGleis* other = doc.AddElement(kDriveTurnout, 500, 0, 0, 0, 4, 0);
    turnout->m_bMarked = other->m_bMarked = true;
    doc.m_nMarkedCount = 2;
    sheet.ok = false;
    ApplyProperties(doc, sheet);
    EXPECT_EQ(std::count(sheet.pages.begin(), sheet.pages.end(), kPageAccessories), 0);
}

// Accessories the sheet adds and places have their end records at once: they can be picked and
// docked to before anything else records ends.
TEST_F(AccessoryTest, AccessoriesPlacedByTheSheetHaveTheirEnds) {
    doc.SetCurrentPos(turnout);
    struct Sheet : PropertySheetRunner {
        bool Run(CTrackDoc&, PropertyRequest& r) override {
            for (AccessoryRow& row : r.accessories)
                row.ticked = true;
            return true;
        }
    } sheet;
    ASSERT_TRUE(ApplyProperties(doc, sheet).ok);
    CGleis* lamp = FindAccessory(doc, kLamp, turnout, 1);
    ASSERT_NE(lamp, nullptr);
    const CVerbindPos* at = doc.FindEndPosition(lamp, 0);
    ASSERT_NE(at, nullptr);
    EXPECT_NEAR(at->m_x, lamp->m_x, 0.01f);
    const CVerbindPos* hit = doc.HitTestEnd(lamp->m_x, lamp->m_y, false, 2);
    EXPECT_TRUE(hit != nullptr && hit->m_pElement == lamp);
}

TEST_F(AccessoryTest, AfterAnInsertTheSheetOffersTheRememberedChoice) {
    struct Sheet : PropertySheetRunner {
        bool Run(CTrackDoc&, PropertyRequest& r) override {
            shown = r;
            r.accessoryDialogAfterInsert = 0; // and not again
            return true;
        }
        PropertyRequest shown;
    } sheet;
    // The last OK chose the lamp alone.
    CGleis* earlier = doc.AddElement(kDriveTurnout, 900, 0, 0, 0, 4, 0);
    std::vector<AccessoryRow> rows = BuildAccessoryRows(doc, *earlier, true);
    rows[3].ticked = true;
    ApplyAccessoryRows(doc, earlier, rows);
    doc.Current().lastInserted = turnout;
    EXPECT_FALSE(AskTurnoutAccessories(doc, sheet)); // the application does not ask
    app().SetAccessoryDialogAfterInsert(true);
    ASSERT_TRUE(AskTurnoutAccessories(doc, sheet));
    EXPECT_EQ(sheet.shown.caption, 239u);
    EXPECT_EQ(sheet.shown.pages, std::vector<int>{kPageAccessories});
    EXPECT_FALSE(app().AccessoryDialogAfterInsert());
    EXPECT_NE(FindAccessory(doc, kLamp, turnout, 1), nullptr);
    EXPECT_EQ(FindAccessory(doc, kDecoder, turnout, 0), nullptr);
}

} // namespace

TEST_F(AccessoryTest, AccessoriesPlacedAfterAnInsertAreAStepOfTheirOwn) {
    struct Sheet : PropertySheetRunner {
        bool Run(CTrackDoc&, PropertyRequest& r) override {
            r.accessories[3].ticked = true; // the lamp
            return true;
        }
    } sheet;
    doc.CheckPoint(UndoAction::AddTrack);
    const std::string before = SavedPlanBytes(doc); // saved: not modified
    const auto steps = doc.CheckPointCount();
    doc.Current().lastInserted = turnout;
    app().SetAccessoryDialogAfterInsert(true);
    ASSERT_TRUE(AskTurnoutAccessories(doc, sheet));
    ASSERT_NE(FindAccessory(doc, kLamp, turnout, 1), nullptr);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.CheckPointCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Properties);
    doc.Undo();
    EXPECT_EQ(FindAccessory(doc, kLamp, doc.Elements().front().get(), 1), nullptr);
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
}
