// Freehand items: their descriptions from points, kind and look, and the item placed through the
// sheet as one step.

#include "platform/base/string_table.h"
#include "track/document/element_properties.h"
#include "track/document/freehand_symbol.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/element_flags.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <functional>

namespace {

// Starts from the defaults of FreehandValues, so a case states only what differs from them. An
// empty set is skipped, since calling an empty std::function throws.
FreehandValues Look(int look, std::function<void(FreehandValues&)> set = {}) {
    FreehandValues v;
    v.look = look;
    if (set)
        set(v);
    return v;
}

// One row of the table. arcAngle is in degrees and signed, and stays 0 for the lines and the
// circle; look is a full set of values, not just the look number.
struct DescriptionCase {
    const char* name;
    std::vector<PlanPointF> points;
    FreehandKind kind;
    float arcAngle;
    FreehandValues look;
    const char* expected;
};

// Whole strings are compared, so a change in the order of the parts, the number of decimals or the
// closing newline shows up here.
TEST(FreehandDescription, FollowsThePointsKindAndLook) {
    const std::vector<PlanPointF> corner{{0, 0}, {100, 0}, {100, 100}};
    const std::vector<PlanPointF> chord{{0, 0}, {100, 0}};
    const std::vector<PlanPointF> upright{{0, 0}, {0, 100}};
    // The arcs can be checked by hand: the radius is half the chord divided by the sine of half
    // the angle. For chord 100 that is 50 / sin(0.5) = 5729.65 at 1 degree, 50 at 180 degrees and
    // 50 / sin(45) = 70.71 at 90 degrees. The turn per segment is the angle over the segment count
    // with its sign reversed: 180 / 40 gives -4.50, and -90 / 40 gives 2.25.
    const DescriptionCase cases[] = {
        {"line without addition: no style code", corner, FreehandKind::Line, 0.0f, Look(0),
         "IT0.00,0,PL100.0,AIT90.00,100.0,#\n"},
        {"line with an addition", chord, FreehandKind::Line, 0.0f, Look(0, [](auto& v) { v.addition = 3; }),
         "IT0.00,0,PL100.0,AI-103,#\n"},
        {"circle over the chord", chord, FreehandKind::Circle, 0.0f, Look(0),
         "NPR31,ZT12,0,PL50.0,IRNATp+,0,R4,K90,50.0,R#\n"},
        {"arc of 1 degree: one segment", chord, FreehandKind::Arc, 1.0f, Look(0),
         "NSseg,PZT0.0000,50.00,NT179.5000,0,R4,AK0.2500,5729.65,RNIT90,5729.65,Tp,0,PR1,ZT-1.00,0,"
         "PL5729.7,IRN#\n"},
        {"arc of 180 degrees: 90 segments capped at 40", chord, FreehandKind::Arc, 180.0f, Look(0),
         "NSseg,PZT0.0000,50.00,NT90.0000,0,R4,AK45.0000,50.00,RNIT90,50.00,Tp,0,PR40,ZT-4.50,0,PL50.0,IRN#"
         "\n"},
        {"arc turning the other way", upright, FreehandKind::Arc, -90.0f, Look(0),
         "NSseg,PZT90.0000,50.00,NT225.0000,0,R4,AK-22.5000,70.71,RNIT-90,70.71,Tp,0,PR40,ZT2.25,0,PL70.7,"
         "IRN#\n"},
        {"colour fill", chord, FreehandKind::Line, 0.0f, Look(1, [](auto& v) { v.colour = 0x0000FF; }),
         "IT0.00,0,PL100.0,AI255,#\n"},
        {"first pattern", chord, FreehandKind::Line, 0.0f, Look(2), "IT0.00,0,PL100.0,AI-1,#\n"},
        {"wall with cover and pillars", chord, FreehandKind::Line, 0.0f,
         Look(3,
              [](auto& v) {
                  // Cover and pillars are set here, railing and taper in the next case, so each of
                  // the four extras is covered once.
                  v.wallTexture = 2;
                  v.thickness = 20;
                  v.cover = 1;
                  v.pillars = 1;
              }),
         "IT0.00,0,PL100.0,AI-594979,#\n"},
        {"wall of own structure with railing and taper", chord, FreehandKind::Line, 0.0f,
         Look(3,
              [](auto& v) {
                  v.wallTexture = 32;
                  v.thickness = 10;
                  v.railing = 1;
                  v.taper = 1;
              }),
         "IT0.00,0,PL100.0,AI-395841,#\n"},
    };
    // EXPECT_EQ goes on after a mismatch, so one run reports every differing row; the name tells
    // which.
    for (const DescriptionCase& c : cases)
        EXPECT_EQ(FreehandDescription(c.points, c.kind, c.arcAngle, c.look), c.expected) << c.name;
}

class FreehandSymbolTest : public PlanTest {
protected:
    // The checkpoint leaves AddTrack as the undo action before a test begins. A placed item
    // changes it to FreehandLine and a cancelled sheet leaves it, so the tests can tell the two
    // apart.
    FreehandSymbolTest() {
        doc.OnNewDocument();
        doc.CheckPoint(UndoAction::AddTrack);
    }
    FreehandInput Input(std::vector<PlanPointF> points, FreehandKind kind = FreehandKind::Line,
                        float arcAngle = 0.0f) {
        FreehandInput input;
        input.points = std::move(points);
        input.kind = kind;
        input.arcAngle = arcAngle;
        // Asked for at each call, so an Input made after an item was placed gets another key. The
        // number is not reserved: it can be taken before AddFreehandLine uses it.
        input.key = app().FindFreeOwnNumber();
        return input;
    }
    CTrackDoc doc;
    ScriptedSheet sheet;
};

} // namespace

// The sheet gets the freehand and appearance pages for the current layer; OK makes the item
// with the page's heights and flags as one step "Freehand line", undone to the same bytes.
TEST_F(FreehandSymbolTest, AnAreaIsPlacedAsOneStep) {
    doc.m_nCurrentLayer = 4;
    doc.CheckPoint(UndoAction::AddTrack); // the layer is part of the step undone to
    // Taken after the layer change and its checkpoint, as this is the state that Undo must bring
    // back.
    const std::string before = SavedPlanBytes(doc);
    sheet.answer = [](PropertyRequest& r) {
        r.freehand.look = 2;
        r.freehand.pattern = 4;
        r.freehand.navigable = 1;
        r.freehand.use3d = 1;
        r.freehand.height = 30;
        r.freehand.heightDifference = -5;
    };
    const FreehandInput input = Input({{10, 20}, {110, 20}, {110, 120}});
    CGleis* e = AddFreehandLine(doc, input, sheet);
    ASSERT_NE(e, nullptr);
    // The test stops here without a request, as seen[0] would be out of range. The record holds
    // what the sheet was offered, not what the answer made of it.
    ASSERT_EQ(sheet.seen.size(), 1u);
    const PropertyRequest& shown = sheet.seen[0];
    EXPECT_EQ(shown.pages, (std::vector<int>{kPageFreehand, kPageGeneral}));
    EXPECT_EQ(shown.mask, 0x842E1u);
    EXPECT_EQ(shown.general.mask, 0x842E1u);
    EXPECT_EQ(shown.general.name, "Freehand line");
    EXPECT_EQ(shown.general.layer, 4);

    EXPECT_EQ(e->m_nKey, input.key);
    // A line stands at its first point, and its description holds only turns and lengths from
    // there: (10, 20) to (110, 20) is a straight 100.0, then (110, 120) a turn of 90.00 and
    // another 100.0.
    EXPECT_EQ(e->m_x, 10.0f);
    EXPECT_EQ(e->m_y, 20.0f);
    EXPECT_EQ(e->m_nLayer, 4);
    EXPECT_EQ(e->m_nHeight0, 30);
    EXPECT_EQ(e->m_nHeight1, -5);
    EXPECT_EQ(e->m_wFlags, kFlagItemNumberAbove | kFlagBridge);
    EXPECT_EQ(doc.GetCurrentPos(), e);
    const CGleisDef* def = app().FindGleisDef(input.key);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strDesignation, "Freihand");
    EXPECT_EQ(def->m_strText, "Freehand line\n");
    EXPECT_EQ(def->m_strDescription, "IT0.00,0,PL100.0,AIT90.00,100.0,I-5,#\n");
    EXPECT_TRUE(def->IsFreehandLine());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::FreehandLine);
    // Undo takes the item out of the plan, so e and def are read before it and not after.
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole plans.
    doc.Undo();
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
}

// A circle and an arc stand at the middle of their chord; a line is never navigable.
TEST_F(FreehandSymbolTest, TwoPointItemsStandAtTheMiddleOfTheirChord) {
    sheet.answer = [](PropertyRequest& r) { r.freehand.navigable = 1; };
    CGleis* circle = AddFreehandLine(doc, Input({{0, 0}, {100, 40}}, FreehandKind::Circle), sheet);
    ASSERT_NE(circle, nullptr);
    // Half way along the chord: (0 + 100) / 2 = 50 and (0 + 40) / 2 = 20, not the first point as
    // for a line of several points.
    EXPECT_EQ(circle->m_x, 50.0f);
    EXPECT_EQ(circle->m_y, 20.0f);
    EXPECT_EQ(circle->m_wFlags, 0);
    CGleis* arc = AddFreehandLine(doc, Input({{0, 0}, {0, 100}}, FreehandKind::Arc, 30.0f), sheet);
    ASSERT_NE(arc, nullptr);
    // The second Input was built after the circle had taken its number, so the two items have a
    // definition each.
    EXPECT_NE(arc->m_nKey, circle->m_nKey);
    EXPECT_EQ(arc->m_x, 0.0f);
    EXPECT_EQ(arc->m_y, 50.0f);
}

TEST_F(FreehandSymbolTest, CancelInTheSheetMakesNothing) {
    sheet.ok = false;
    const std::string before = SavedPlanBytes(doc);
    // The library is counted as well as the plan, since a definition left behind by a cancelled
    // sheet would keep its own number occupied.
    const int definitions = app().GetGleisList().GetSize();
    EXPECT_EQ(AddFreehandLine(doc, Input({{0, 0}, {100, 0}}), sheet), nullptr);
    // One sheet was shown, so the null result comes from Cancel and not from a return before the
    // sheet.
    EXPECT_EQ(sheet.seen.size(), 1u);
    EXPECT_EQ(app().GetGleisList().GetSize(), definitions);
    EXPECT_EQ(doc.GetElementCount(), 0);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
}

// The next sheet offers the settings of the last wall and the remembered navigable choice; a
// line made in between leaves them, and no finish changes the navigable choice.
TEST_F(FreehandSymbolTest, TheWallSettingsAreOfferedAgain) {
    app().m_freehandMemory.navigable = 1;
    sheet.answer = [](PropertyRequest& r) {
        r.freehand.look = 3;
        r.freehand.wallTexture = 5;
        r.freehand.thickness = 25;
        r.freehand.railing = 1;
        r.freehand.taper = 1;
        r.freehand.navigable = 0;
    };
    ASSERT_NE(AddFreehandLine(doc, Input({{0, 0}, {100, 0}}), sheet), nullptr);
    // 10 is the offer before any wall was finished; the 25 set by the answer must not show in this
    // record.
    EXPECT_EQ(sheet.seen[0].freehand.thickness, 10);
    EXPECT_EQ(sheet.seen[0].freehand.navigable, 1);
    // The thickness of 50 belongs to a line, so it must not replace the remembered 25.
    sheet.answer = [](PropertyRequest& r) {
        r.freehand.look = 0;
        r.freehand.thickness = 50;
    };
    ASSERT_NE(AddFreehandLine(doc, Input({{0, 0}, {100, 0}}), sheet), nullptr);
    // The third sheet is opened only to record what it offers after the line; Cancel keeps it from
    // adding another item.
    sheet.answer = {};
    sheet.ok = false;
    AddFreehandLine(doc, Input({{0, 0}, {100, 0}}), sheet);
    ASSERT_EQ(sheet.seen.size(), 3u);
    // Request 1 follows the wall and request 2 the line, and both must offer the same. The look is
    // 0 in both, so the wall's look 3 is not remembered although its settings are.
    for (size_t i : {1u, 2u}) {
        const FreehandValues& offered = sheet.seen[i].freehand;
        EXPECT_EQ(offered.look, 0) << i;
        EXPECT_EQ(offered.wallTexture, 5) << i;
        EXPECT_EQ(offered.thickness, 25) << i;
        EXPECT_EQ(offered.railing, 1) << i;
        EXPECT_EQ(offered.taper, 1) << i;
        EXPECT_EQ(offered.cover, 0) << i;
        EXPECT_EQ(offered.navigable, 1) << i;
    }
}

// Hidden freehand lines: question 170; Cancel starts nothing, OK shows them.
TEST_F(FreehandSymbolTest, TheCommandAsksToShowHiddenFreehandLines) {
    doc.m_wDisplayFilter = static_cast<uint16_t>(doc.m_wDisplayFilter & ~0x02);
    {
        // Lives in a block of its own, so that it is gone before the next recorder with the other
        // answer is made.
        platform::MessageRecorder messages({platform::IDCANCEL});
        EXPECT_EQ(doc.OnInsertFreehandLine(), 0);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_SHOW_FREEHAND));
        EXPECT_EQ(doc.m_wDisplayFilter & 0x02, 0);
        EXPECT_FALSE(doc.IsModified());
    }
    platform::MessageRecorder messages({platform::IDOK});
    // The command returns the number for the new item without taking it, so asking the library
    // again gives the same one.
    EXPECT_EQ(doc.OnInsertFreehandLine(), app().FindFreeOwnNumber());
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(doc.m_wDisplayFilter & 0x02, 0x02);
    // Shown, the command asks nothing.
    EXPECT_NE(doc.OnInsertFreehandLine(), 0);
    EXPECT_EQ(messages.Count(), 1u);
}

// A number taken while the sheet was open is not used twice; with every own number taken the
// command says so (message 46) before it asks anything, and a finished sheet makes nothing.
TEST_F(FreehandSymbolTest, EveryItemGetsAFreeOwnNumber) {
    const FreehandInput input = Input({{0, 0}, {100, 0}});
    // Runs while the sheet is open, after input.key was drawn, and so takes that very number.
    sheet.answer = [&](PropertyRequest&) {
        AddDef(input.key, "Bild", "", "", "F", 0, 0, "x\n", "AG1,1,1,1,x,#", 0);
    };
    CGleis* e = AddFreehandLine(doc, input, sheet);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->m_nKey, input.key);
    EXPECT_EQ(app().FindGleisDef(input.key)->m_strDesignation, "Bild");

    // Fills the gaps only: the numbers of the placed item and of the "Bild" definition are passed
    // over, so neither is replaced.
    for (int key = 55000; key <= 64999; ++key)
        if (app().FindGleisDef(static_cast<uint16_t>(key)) == nullptr)
            AddDef(static_cast<uint16_t>(key), "Voll", "", "", "F", 0, 0, "x\n", "IT0,0,#", 0);
    // With the lines hidden the command would have a question to ask, so a single message with the
    // memory text proves that the check for a free number comes first.
    doc.m_wDisplayFilter = static_cast<uint16_t>(doc.m_wDisplayFilter & ~0x02);
    platform::MessageRecorder messages;
    EXPECT_EQ(doc.OnInsertFreehandLine(), 0);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_FREEHAND_MEMORY_FULL));
    const int elements = doc.GetElementCount();
    // The earlier answer would add the definition under input.key once more.
    sheet.answer = {};
    EXPECT_EQ(AddFreehandLine(doc, input, sheet), nullptr);
    EXPECT_EQ(messages.Count(), 2u);
    EXPECT_EQ(doc.GetElementCount(), elements);
}
