// The predicates behind the enabled state of the menu and context entries, each asked in the
// plan states where its answer changes.
#include "track/document/plan_test_fixture.h"
#include "track/document/track_doc_app.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class CommandAvailabilityTest : public PlanTest {
public:
    CommandAvailabilityTest() {
        doc.OnNewDocument();
        doc.m_nGleisSystem = 0;
        app().m_fTolLength[0] = 5.0f;
        app().m_fTolAngle[0] = 0.1f;
        // Two joined straights from the origin, a turnout apart and a symbol without ends.
        for (int i = 0; i < 2; ++i) {
            EXPECT_GE(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 0);
            line.push_back(doc.GetLastInserted());
        }
        turnout = doc.AddElement(kTurnout, 0, 500, 0, 0, 9, 0);
        symbol = doc.AddElement(kSymbol, 0, 900, 0, 0, 9, 0);
        Clear();
    }
    ~CommandAvailabilityTest() override { app().ClearClipboardList(); }

    void Clear() {
        doc.SetCurrentEnd(nullptr);
        doc.SetCurrentPos(nullptr);
        doc.ClearMarks();
        doc.CountMarked();
    }
    void EndAt(CGleis* e, int end) { doc.SetCurrentEnd(doc.LookupEndPosition(e, end)); }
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

struct Case {
    const char* name;
    std::function<void(CommandAvailabilityTest&)> state;
    std::function<bool(const CTrackDoc&)> predicate;
    bool expected;
};

} // namespace

TEST_F(CommandAvailabilityTest, EachPredicateAnswersByThePlanState) {
    using T = CommandAvailabilityTest;
    auto nothing = [](T&) {};
    auto freeEnd = [](T& t) { t.EndAt(t.line[1], 2); };
    auto joinedEnd = [](T& t) { t.EndAt(t.line[0], 2); };
    auto freeEndHidden = [](T& t) {
        t.EndAt(t.line[1], 2);
        t.doc.Layers()[9].visibility = 0;
    };
    auto freeEndInactive = [](T& t) {
        t.EndAt(t.line[1], 2);
        t.doc.Layers()[9].visibility = 2;
    };
    auto currentStraight = [](T& t) { t.doc.SetCurrentPos(t.line[0]); };
    auto currentTurnout = [](T& t) { t.doc.SetCurrentPos(t.turnout); };
    auto currentSymbol = [](T& t) { t.doc.SetCurrentPos(t.symbol); };
    auto twoStraights = [](T& t) { t.Mark({t.line[0], t.line[1]}); };
    auto straightAndTurnout = [](T& t) { t.Mark({t.line[0], t.turnout}); };
    auto threeMarked = [](T& t) { t.Mark({t.line[0], t.line[1], t.turnout}); };
    auto oneMarked = [](T& t) { t.Mark({t.symbol}); };
    auto filterHidesCatenary = [](T& t) { t.doc.m_wDisplayFilter = 0xFF7F; };

    auto selection = [](const CTrackDoc& d) { return d.HasSelection(); };
    auto endFree = [](const CTrackDoc& d) { return d.IsCurrentEndFree(); };
    auto endShown = [](const CTrackDoc& d) { return d.IsCurrentEndOnShownLayer(); };
    auto between = [](const CTrackDoc& d) { return d.CanSelectBetween(); };
    auto section = [](const CTrackDoc& d) { return d.CanSelectSection(); };
    auto straightCurve = [](const CTrackDoc& d) { return d.CanInputFlexStraightCurve(); };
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
        for (int layer = 0; layer < CTrackDoc::kLayers; ++layer)
            doc.Layers()[std::size_t(layer)].visibility = 1;
        doc.m_wDisplayFilter = 0xFFFF;
        c.state(*this);
        EXPECT_EQ(c.predicate(doc), c.expected) << c.name;
    }
}

// The flex inputs and fixed-radius connections need a track system with flex track; all but
// straight/curve also a free end.
TEST_F(CommandAvailabilityTest, FlexInputsNeedFlexTrackAndAFreeEnd) {
    UseFlexTrackSystem();
    EndAt(line[1], 2);
    EXPECT_TRUE(doc.CanConnectWithFixedRadius());
    EXPECT_TRUE(doc.CanInputFlexAtCurrentEnd());
    EXPECT_TRUE(doc.CanInputFlexStraightCurve());
    EndAt(line[0], 2);
    EXPECT_FALSE(doc.CanConnectWithFixedRadius());
    EXPECT_FALSE(doc.CanInputFlexAtCurrentEnd());
}

// Paste keeping the layers only takes what this planner's own copy put on the clipboard list.
TEST_F(CommandAvailabilityTest, PasteWithLayersNeedsTheOwnCopy) {
    EXPECT_FALSE(doc.CanPasteWithLayers());
    doc.SetCurrentPos(line[0]);
    ASSERT_TRUE(doc.OnEditCopy());
    EXPECT_TRUE(doc.CanPaste());
    EXPECT_TRUE(doc.CanPasteWithLayers());
    app().m_bClipboardHasOwnLayers = false;
    EXPECT_TRUE(doc.CanPaste());
    EXPECT_FALSE(doc.CanPasteWithLayers());
}
