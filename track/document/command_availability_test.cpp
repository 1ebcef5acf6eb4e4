// The predicates behind the enabled state of the menu and context entries, each asked in the
// plan states where its answer changes.
#include "track/document/plan_test_fixture.h"
#include "track/document/track_doc_app.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The members are public because the states in the tables reach them through a reference to this
// class, which protected access would not allow from a derived test.
class CommandAvailabilityTest : public PlanTest {
public:
    CommandAvailabilityTest() {
        doc.OnNewDocument();
        doc.m_nGleisSystem = 0;
        app().m_fTolLength[0] = 5.0f;
        app().m_fTolAngle[0] = 0.1f;
        // Two joined straights from the origin, a turnout apart and a symbol without ends.
        for (int i = 0; i < 2; ++i) {
            // A negative result means nothing was inserted. The check does not stop the
            // constructor, since the fatal assertions return from the function and cannot be used
            // in one.
            EXPECT_GE(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 0);
            line.push_back(doc.GetLastInserted());
        }
        // These two stand away from the line, at 500 and 900, so they join nothing. All the pieces
        // lie on layer 9, the one the visibility states change.
        turnout = doc.AddElement(kTurnout, 0, 500, 0, 0, 9, 0);
        symbol = doc.AddElement(kSymbol, 0, 900, 0, 0, 9, 0);
        // Building the plan moves the current end and position, so they are dropped before the
        // first test looks at them.
        Clear();
    }
    // The clipboard list belongs to the application, not to the document, and would otherwise
    // still hold a copied piece in the next test.
    ~CommandAvailabilityTest() override { app().ClearClipboardList(); }

    // Drops the end, the position and the marks, then counts, so that the number the predicates
    // read is taken after the marks have gone. Layers, display filter and definitions are left as
    // they are; the table loops put those back themselves.
    void Clear() {
        doc.SetCurrentEnd(nullptr);
        doc.SetCurrentPos(nullptr);
        doc.ClearMarks();
        doc.CountMarked();
    }
    // End 2 of line[0] is the joint between the straights, and end 2 of line[1] is the open end of
    // the line.
    void EndAt(CGleis* e, int end) { doc.SetCurrentEnd(doc.LookupEndPosition(e, end)); }
    // Adds to the marks already set, so a state that needs an exact number relies on Clear having
    // run before it. Counting once at the end covers the whole list.
    void Mark(std::initializer_list<CGleis*> elements) {
        for (CGleis* e : elements)
            doc.MarkElement(e, true);
        doc.CountMarked();
    }

    CTrackDoc doc;
    std::vector<CGleis*> line;
    CGleis* turnout = nullptr;
    CGleis* symbol = nullptr;
};

// One row of a table: the state changes the plan through the fixture, then the predicate reads the
// document as const. The name is printed on a failure, since the rows share one expectation.
struct Case {
    const char* name;
    std::function<void(CommandAvailabilityTest&)> state;
    std::function<bool(const CTrackDoc&)> predicate;
    bool expected;
};

} // namespace

// Each row starts from the same cleared plan, so the rows do not depend on their order.
TEST_F(CommandAvailabilityTest, EachPredicateAnswersByThePlanState) {
    using T = CommandAvailabilityTest;
    auto nothing = [](T&) {};
    auto freeEnd = [](T& t) { t.EndAt(t.line[1], 2); };
    auto joinedEnd = [](T& t) { t.EndAt(t.line[0], 2); };
    // Visibility 0 hides a layer, 1 shows it and 2 makes it inactive. The end stays current and
    // free in this state; only its layer has changed.
    auto freeEndHidden = [](T& t) {
        t.EndAt(t.line[1], 2);
        t.doc.Layers()[9].visibility = 0;
    };
    // An inactive layer does not count as shown for an end, although the catenary accepts one as
    // its standard layer.
    auto freeEndInactive = [](T& t) {
        t.EndAt(t.line[1], 2);
        t.doc.Layers()[9].visibility = 2;
    };
    auto currentStraight = [](T& t) { t.doc.SetCurrentPos(t.line[0]); };
    auto currentTurnout = [](T& t) { t.doc.SetCurrentPos(t.turnout); };
    auto currentSymbol = [](T& t) { t.doc.SetCurrentPos(t.symbol); };
    auto twoStraights = [](T& t) { t.Mark({t.line[0], t.line[1]}); };
    // Two marks are not enough for selecting between: both pieces must have exactly two ends, and
    // the turnout does not.
    auto straightAndTurnout = [](T& t) { t.Mark({t.line[0], t.turnout}); };
    auto threeMarked = [](T& t) { t.Mark({t.line[0], t.line[1], t.turnout}); };
    auto oneMarked = [](T& t) { t.Mark({t.symbol}); };
    // This is the full filter 0xFFFF without bit 0x80, which shows the street and catenary kinds.
    auto filterHidesCatenary = [](T& t) { t.doc.m_wDisplayFilter = 0xFF7F; };

    auto selection = [](const CTrackDoc& d) { return d.HasSelection(); };
    auto endFree = [](const CTrackDoc& d) { return d.IsCurrentEndFree(); };
    auto endShown = [](const CTrackDoc& d) { return d.IsCurrentEndOnShownLayer(); };
    auto between = [](const CTrackDoc& d) { return d.CanSelectBetween(); };
    auto section = [](const CTrackDoc& d) { return d.CanSelectSection(); };
    // Without a current end this is true whatever the track system. At an end it depends on the
    // flex parameters, which name no flex track in this fixture.
    auto straightCurve = [](const CTrackDoc& d) { return d.CanInputFlexStraightCurve(); };
    // The end in this row is free, so the missing flex track alone makes the answer false.
    auto fixedRadius = [](const CTrackDoc& d) { return d.CanConnectWithFixedRadius(); };
    auto catenary = [](const CTrackDoc& d) { return d.CanInsertCatenary(); };

    const Case cases[] = {
        {"nothing has no selection", nothing, selection, false},
        {"a current element is a selection", currentSymbol, selection, true},
        {"a marked element is a selection", oneMarked, selection, true},
        {"no end is not free", nothing, endFree, false},
        {"the open end is free", freeEnd, endFree, true},
        {"the joint is not free", joinedEnd, endFree, false},
        {"an end on a shown layer", joinedEnd, endShown, true},
        {"an end on a hidden layer", freeEndHidden, endShown, false},
        {"an end on an inactive layer", freeEndInactive, endShown, false},
        {"no end for connecting", currentStraight, endShown, false},
        {"two marked straights", twoStraights, between, true},
        {"a straight and a turnout", straightAndTurnout, between, false},
        {"three marked", threeMarked, between, false},
        {"one marked", oneMarked, between, false},
        {"section from a current straight", currentStraight, section, true},
        {"section from a straight's end", joinedEnd, section, true},
        {"no section from a turnout", currentTurnout, section, false},
        {"no section from a symbol", currentSymbol, section, false},
        {"no section without a piece", nothing, section, false},
        {"flex straight/curve without an end", nothing, straightCurve, true},
        {"flex straight/curve at an end without flex track", freeEnd, straightCurve, false},
        {"fixed radius without flex track", freeEnd, fixedRadius, false},
        {"catenary on a plan with elements", nothing, catenary, true},
        {"catenary filtered out", filterHidesCatenary, catenary, false},
    };
    for (const Case& c : cases) {
        Clear();
        // The hidden and inactive states change layer 9 and Clear does not restore it, so every
        // layer is shown again before the next state.
        for (int layer = 0; layer < CTrackDoc::kLayers; ++layer)
            doc.Layers()[std::size_t(layer)].visibility = 1;
        doc.m_wDisplayFilter = 0xFFFF;
        // The state has to run after the resets, which would otherwise undo what it sets up.
        c.state(*this);
        EXPECT_EQ(c.predicate(doc), c.expected) << c.name;
    }
}

// The flex inputs and fixed-radius connections need a track system with flex track; all but
// straight/curve also a free end.
TEST_F(CommandAvailabilityTest, FlexInputsNeedFlexTrackAndAFreeEnd) {
    // The fixture's own track system has no flex track, so the switch comes before the first
    // question.
    UseFlexTrackSystem();
    EndAt(line[1], 2);
    EXPECT_TRUE(doc.CanConnectWithFixedRadius());
    EXPECT_TRUE(doc.CanInputFlexAtCurrentEnd());
    EXPECT_TRUE(doc.CanInputFlexStraightCurve());
    // At the joint flex track is still available, so both answers turn false only because the end
    // is taken.
    EndAt(line[0], 2);
    EXPECT_FALSE(doc.CanConnectWithFixedRadius());
    EXPECT_FALSE(doc.CanInputFlexAtCurrentEnd());
}

// Paste keeping the layers only takes what this planner's own copy put on the clipboard list.
TEST_F(CommandAvailabilityTest, PasteWithLayersNeedsTheOwnCopy) {
    EXPECT_FALSE(doc.CanPasteWithLayers());
    // One current element without any mark is enough for the copy.
    doc.SetCurrentPos(line[0]);
    ASSERT_TRUE(doc.OnEditCopy());
    EXPECT_TRUE(doc.CanPaste());
    EXPECT_TRUE(doc.CanPasteWithLayers());
    // Only the flag changes while the list keeps its content, so plain paste stays possible and
    // the flag alone decides the difference.
    app().m_bClipboardHasOwnLayers = false;
    EXPECT_TRUE(doc.CanPaste());
    EXPECT_FALSE(doc.CanPasteWithLayers());
}

// The predicates of the entries whose rule depends on more than the marks: deleting at an end,
// properties, the symbol window, automatic connection, parallel track, the conversions and the
// catenary's standard layer.
TEST_F(CommandAvailabilityTest, EntryRulesBeyondTheMarks) {
    using T = CommandAvailabilityTest;
    auto freeEnd = [](T& t) { t.EndAt(t.line[1], 2); };
    auto joinedEnd = [](T& t) { t.EndAt(t.line[0], 2); };
    auto currentStraight = [](T& t) { t.doc.SetCurrentPos(t.line[0]); };
    auto currentTurnout = [](T& t) { t.doc.SetCurrentPos(t.turnout); };
    auto currentSymbol = [](T& t) { t.doc.SetCurrentPos(t.symbol); };
    // Adds a new plate each time the state runs. No straight is chosen in the symbol bar, so the
    // plate rule does not apply and the plate must also fail the general test of kind and state
    // count.
    auto currentPlate = [](T& t) { t.doc.SetCurrentPos(t.doc.AddElement(kPlate, 0, 2000, 0, 0, 9, 0)); };
    auto oneMarked = [](T& t) { t.Mark({t.symbol}); };
    auto nothing = [](T&) {};
    // The shown flag sits on the definition, which the application holds, so it lasts beyond this
    // row until the loop resets it.
    auto shownSymbol = [](T& t) {
        TheTrackApp().FindGleisDef(kSymbol)->m_bShown = 1;
        t.doc.SetCurrentPos(t.symbol);
    };
    // The listed symbol stays the current element here, so the current end alone turns the answer
    // to false.
    auto shownSymbolAtEnd = [](T& t) {
        TheTrackApp().FindGleisDef(kSymbol)->m_bShown = 1;
        t.doc.SetCurrentPos(t.symbol);
        t.EndAt(t.line[1], 2);
    };
    // One default record is enough, because the predicate only asks whether the list is empty.
    auto withRecords = [](T& t) {
        TheTrackApp().GetGleisList().m_arrGleisVerbind.resize(1);
        t.EndAt(t.line[1], 2);
    };
    // Records exist here too, which leaves the taken end as the only reason for a refusal.
    auto withRecordsJoined = [](T& t) {
        TheTrackApp().GetGleisList().m_arrGleisVerbind.resize(1);
        t.EndAt(t.line[0], 2);
    };
    // Builds a state for one stored value. The arguments are captured by value because they are
    // gone when the returned state runs. The stored value is the layer plus one, so 5 means layer
    // 4, the layer whose visibility is set; 0 and -1 name no layer, and hiding layer 4 must then
    // make no difference.
    auto catenaryLayer = [](int stored, uint8_t visibility) {
        return [stored, visibility](T& t) {
            t.doc.Layers().standardLayers[CTrackDoc::kCatenaryStandardLayer] = stored;
            t.doc.Layers()[4].visibility = visibility;
        };
    };
    auto gaugeOnePlan = [](T& t) { t.doc.m_nGleisSystem = 1; };

    auto canDelete = [](const CTrackDoc& d) { return d.CanDelete(); };
    auto properties = [](const CTrackDoc& d) { return d.CanShowProperties(); };
    auto symbolWindow = [](const CTrackDoc& d) { return d.CanShowInSymbolWindow(); };
    auto autoConnect = [](const CTrackDoc& d) { return d.CanConnectAutomatically(); };
    auto parallel = [](const CTrackDoc& d) { return d.CanInsertParallel(); };
    // The argument is the number of a conversion, not the plan's track-system index: conversion 1
    // needs a plan of index 0, while the gauge 1 conversion needs index 1.
    auto convertC = [](const CTrackDoc& d) { return d.CanConvertTrackSystem(1); };
    auto convertGauge1 = [](const CTrackDoc& d) {
        return d.CanConvertTrackSystem(CTrackDoc::kGaugeOneConversion);
    };
    auto catenary = [](const CTrackDoc& d) { return d.CanInsertCatenary(); };

    const Case cases[] = {
        {"delete at a free end", freeEnd, canDelete, true},
        {"no delete at a joint", joinedEnd, canDelete, false},
        {"delete a current element", currentSymbol, canDelete, true},
        {"nothing to delete", nothing, canDelete, false},
        {"properties of marked elements", oneMarked, properties, true},
        {"properties of the current element", currentSymbol, properties, true},
        {"no properties of an end", freeEnd, properties, false},
        {"a listed symbol goes to the symbol window", shownSymbol, symbolWindow, true},
        {"an unlisted symbol does not", currentSymbol, symbolWindow, false},
        {"not at a current end", shownSymbolAtEnd, symbolWindow, false},
        {"automatic connection with records", withRecords, autoConnect, true},
        {"no automatic connection without records", freeEnd, autoConnect, false},
        {"no automatic connection at a joint", withRecordsJoined, autoConnect, false},
        {"parallel to a current straight", currentStraight, parallel, true},
        {"parallel at a straight's end", joinedEnd, parallel, true},
        {"no parallel to a turnout", currentTurnout, parallel, false},
        {"no parallel to a symbol", currentSymbol, parallel, false},
        {"no parallel plate without a straight in the bar", currentPlate, parallel, false},
        {"no parallel without a piece", nothing, parallel, false},
        {"track system 0 converts C track", nothing, convertC, true},
        {"but not gauge 1", nothing, convertGauge1, false},
        {"track system 1 converts gauge 1", gaugeOnePlan, convertGauge1, true},
        {"but not C track", gaugeOnePlan, convertC, false},
        {"catenary on a shown standard layer", catenaryLayer(5, 1), catenary, true},
        {"catenary on an inactive standard layer", catenaryLayer(5, 2), catenary, true},
        {"no catenary on a hidden standard layer", catenaryLayer(5, 0), catenary, false},
        {"catenary on the piece's layer though layer 5 is hidden", catenaryLayer(0, 0), catenary, true},
        {"catenary on the current layer though layer 5 is hidden", catenaryLayer(-1, 0), catenary, true},
    };
    for (const Case& c : cases) {
        Clear();
        for (int layer = 0; layer < CTrackDoc::kLayers; ++layer)
            doc.Layers()[std::size_t(layer)].visibility = 1;
        doc.m_wDisplayFilter = 0xFFFF;
        doc.m_nGleisSystem = 0;
        // A stored 0 names no standard layer, so a catenary row depends only on what its own state
        // stores.
        doc.Layers().standardLayers = {};
        // The records belong to the application's list and outlast a row. The row that expects no
        // connection without records directly follows one that adds a record and would fail
        // without this.
        TheTrackApp().GetGleisList().m_arrGleisVerbind.clear();
        // Likewise, the unlisted symbol is asked about right after the row that lists it.
        TheTrackApp().FindGleisDef(kSymbol)->m_bShown = 0;
        c.state(*this);
        EXPECT_EQ(c.predicate(doc), c.expected) << c.name;
    }
}

// The View switches flip their flag and mark the plan modified without an undo step.
TEST_F(CommandAvailabilityTest, ViewSwitchesMarkThePlanModifiedWithoutAStep) {
    const struct {
        const char* name;
        std::function<void(CTrackDoc&)> toggle;
        std::function<bool(const CTrackDoc&)> flag;
    } switches[] = {
        {"additional information", [](CTrackDoc& d) { d.ToggleAdditionalInfo(); },
         [](const CTrackDoc& d) { return d.ShowsAdditionalInfo(); }},
        {"automatic tracking", [](CTrackDoc& d) { d.ToggleAutoTracking(); },
         [](const CTrackDoc& d) { return d.IsAutoTracking(); }},
        {"3D heights", [](CTrackDoc& d) { d.Toggle3dHeights(); },
         [](const CTrackDoc& d) { return d.Shows3dHeights(); }},
    };
    platform::MessageRecorder messages;
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        // Two rounds switch each flag away from its starting value and back, so both directions
        // are checked and the plan ends with its old setting.
        for (int round = 0; round < 2; ++round) {
            const bool before = s.flag(doc);
            const size_t steps = doc.UndoCount();
            // The toggle of the round before left the plan modified, so the flag is cleared to
            // show that this toggle sets it.
            doc.SetModifiedFlag(false);
            s.toggle(doc);
            EXPECT_NE(s.flag(doc), before);
            EXPECT_TRUE(doc.IsModified());
            EXPECT_EQ(doc.UndoCount(), steps);
        }
    }
    EXPECT_EQ(messages.Count(), 0u); // the plain application needs no filled detail
}
