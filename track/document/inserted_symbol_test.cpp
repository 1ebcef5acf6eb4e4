// Generated symbols placed as one step, with the sheet's appearance choices.

#include "track/document/inserted_symbol.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/element_flags.h"

namespace {

// Gives each test a new, empty plan and a complete symbol that it can place as it is or spoil in
// one field.
class InsertedSymbolTest : public PlanTest {
protected:
    InsertedSymbolTest() { doc.OnNewDocument(); }

    GeneratedSymbol Symbol() const {
        GeneratedSymbol s;
        s.key = 55010;
        s.designation = "Freihand";
        s.text = "Freehand line\n";
        s.description = "IT0.00,0,PL100.0,A#\n";
        return s;
    }

    CTrackDoc doc;
};

} // namespace

TEST_F(InsertedSymbolTest, TheItemTravelsWithThePlanAndUndoesInOneStep) {
    // Undo has to bring back exactly these bytes, so the comparison at the end covers the element,
    // its definition and its appearance together.
    const std::string before = SavedPlanBytes(doc);
    {
        // The block ends the edit's life before the checks and the undo run.
        PlanEdit edit(doc, UndoAction::FreehandLine);
        CGleis* e = PlaceGeneratedSymbol(doc, edit, Symbol(), 10.0f, 20.0f, 0.0f, 3, kFlagItemNumber);
        ASSERT_NE(e, nullptr);
        GeneralValues general;
        general.colour = 0x00FF00;
        general.lineThickness = 4;
        general.info = "ID";
        general.fixed = 1;
        FinishInsertedSymbol(doc, *e, &general, true);
        ASSERT_TRUE(edit.Commit(2));
    }
    const CGleis* e = doc.Elements().back().get();
    EXPECT_EQ(doc.GetCurrentPos(), e);
    // Fixed protects the item without dropping its own flags.
    EXPECT_EQ(e->m_wFlags, kFlagItemNumber | kFlagFixed | kFlagBridge);
    EXPECT_EQ(e->m_colour, 0x00FF00u);
    EXPECT_EQ(e->m_nKindValue, 4);
    EXPECT_EQ(e->m_strText, "ID");
    EXPECT_EQ(e->m_nLayer, 3);
    const CGleisDef* def = app().FindGleisDef(55010);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strKind, "F");
    // The description must be written with the plan itself, not just held in the library of the
    // running program.
    EXPECT_NE(SavedPlanBytes(doc).find("IT0.00,0,PL100.0,A#"), std::string::npos);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::FreehandLine);
    doc.Undo();
    EXPECT_EQ(SavedPlanBytes(doc), before);
}

// Key 0 stands for no reserved number. The refusal comes before the library or the plan is
// touched, so the element count stays 0.
TEST_F(InsertedSymbolTest, WithoutANumberNothingIsPlaced) {
    GeneratedSymbol s = Symbol();
    s.key = 0;
    PlanEdit edit(doc, UndoAction::FreehandLine);
    EXPECT_EQ(PlaceGeneratedSymbol(doc, edit, s, 0.0f, 0.0f, 0.0f, 0, 0), nullptr);
    EXPECT_EQ(doc.GetElementCount(), 0);
}

TEST_F(InsertedSymbolTest, NewItemsGoOnTheLayerThePlanKeepsForTheirKind) {
    struct Case {
        int stored;
        int layer;
    };
    // Stored plus one; 0 and values beyond the layers mean none.
    for (const Case c : {Case{0, 9}, Case{1, 0}, Case{5, 4}, Case{99, 98}, Case{100, 9}}) {
        // Stored 5 gives layer 4, and 99 is the last value accepted, giving layer 98. Stored 0 and
        // 100 both fall back to the current layer, which is 9 in a new plan.
        doc.Layers().standardLayers[static_cast<size_t>(StandardLayer::Cable)] = c.stored;
        EXPECT_EQ(RememberedLayer(doc, StandardLayer::Cable), c.layer) << c.stored;
    }
}
