// Marked drawn items merged into one own symbol, and a placed composite taken apart again.

#include "track/document/composite_symbol.h"
#include "track/document/edit_prompts.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/geometry.h"
#include "track/library/model_file_symbols.h"
#include "track/library/string_ids.h"

#include <cmath>

namespace {

// The keys lie outside 55000 to 64999, the range TakeOwnNumbersButOne fills, so the definitions
// made here use up no own number.
constexpr uint16_t kLegendA = 2001;
constexpr uint16_t kLegendB = 2002;
constexpr uint16_t kTerminalIn = 2003;
constexpr uint16_t kTerminalOut = 2004;
constexpr uint16_t kNoHash = 2005;
constexpr uint16_t kTrack = 2006;

// The own-symbol page: OK or Cancel as the test says; every page shown is counted.
class OwnSymbolPrompts : public CEditPrompts {
public:
    bool ok = true;
    int shown = 0;
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    // Counts the page before answering, so a cancelled page counts as shown too. The text is
    // filled in as a user would do it, whatever the answer is.
    bool RunOwnSymbolPage(CTrackDoc&, ModelSymbolFields& fields) override {
        ++shown;
        fields.text = "Two legends";
        return ok;
    }
};

class CompositeSymbolTest : public PlanTest {
protected:
    // The descriptions pick the branch each test takes: the two legends and the two terminals can
    // become parts, the straight is the element a symbol refuses, and the house has no '#' in its
    // description, so it yields no part.
    CompositeSymbolTest() {
        AddDef(kLegendA, "Beschrift", "", "", "F", 0, 0, "Legend\n", "ASabc,-20 700 1 #0Times,#\n", 0);
        AddDef(kLegendB, "Beschrift", "", "", "F", 0, 0, "Legend\n", "ASxyz,#\n", 0);
        AddDef(kTerminalIn, "Anschluss", "", "", "F", 0, 0, "Connection\n", "X1,1,0,5,_r,In\\3,D10,#\n", 0);
        AddDef(kTerminalOut, "Anschluss", "", "", "F", 0, 0, "Connection\n", "X1,1,0,5,_r,Out\\3,D10,#\n", 0);
        AddDef(kTrack, "Gerade", "G50", "", "G", 1, 50, "Straight\n", "L25,AL25,E#\n", 2);
        AddDef(kNoHash, "Haus", "", "", "S", 0, 0, "House\n", "T0,20", 0);
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
    }
    // The mark is set on the element directly, so CountMarked must follow to bring the document's
    // own count into line before OnCreateSymbol runs.
    CGleis* Marked(uint16_t key, float x, float y, float angle = 0.0f) {
        CGleis* e = doc.AddElement(key, x, y, angle, 0, 0, 0);
        e->m_bMarked = true;
        doc.CountMarked();
        return e;
    }
    // Takes every own number but the last one free; returns that one.
    uint16_t TakeOwnNumbersButOne() {
        std::vector<uint16_t> freeKeys;
        for (int key = 55000; key <= 64999; ++key)
            if (app().FindGleisDef(static_cast<uint16_t>(key)) == nullptr)
                freeKeys.push_back(static_cast<uint16_t>(key));
        // The number dropped here is the highest free one; the loop below gives each of the others
        // a definition.
        freeKeys.pop_back();
        for (uint16_t key : freeKeys)
            AddDef(key, "Taken", "", "", "F", 0, 0, "Taken\n", "A#", 0);
        app().RebuildSymbolMaps();
        return app().FindFreeOwnNumber();
    }

    CTrackDoc doc;
    OwnSymbolPrompts prompts;
    // Declared after prompts, so it is built later and destroyed earlier: the prompts object
    // outlives its time as the current one.
    ScopedEditPrompts scoped{prompts};
};

} // namespace

// Follows one pair of legends through merging, placing with a turn, separating and undo. The
// second legend is both moved and turned against the first, so both turns of its header matter.
TEST_F(CompositeSymbolTest, TwoLegendsComeApartWhereTheTurnedSymbolDrewThem) {
    Marked(kLegendA, 100.0f, 50.0f);
    Marked(kLegendB, 100.0f, 80.0f, 0.5f);
    const uint16_t key = doc.OnCreateSymbol();
    ASSERT_NE(key, 0);
    EXPECT_EQ(prompts.shown, 1);
    const CGleisDef* own = app().FindGleisDef(key);
    ASSERT_NE(own, nullptr);
    const std::string& desc = own->m_strDescription;
    // The first legend is the origin. The second lies 30 units from it in the y direction, which
    // gives turn 90 and distance 30. Its own angle of 0.5 is 28.65 degrees, and 28.65 - 90 =
    // -61.35 is left for the second turn. The rfind with position 0 tests the beginning of the
    // text, because the closing header that follows is not compared here.
    EXPECT_EQ(desc.rfind("C0,0,0.00,PASabc,-20 700 1 #0Times,C90.00,30.0,-61.35,PASxyz,C", 0), 0u) << desc;
    EXPECT_EQ(desc.substr(desc.size() - 4), ",A#\n");
    EXPECT_TRUE(app().m_bOwnSymbolsModified);

    // the composite placed turned by 90 degrees, then separated
    doc.ClearMarks();
    CGleis* composite = doc.AddElement(key, 500.0f, 400.0f, kPi / 2, 0, 0, 0);
    composite->m_colour = 0x123456;
    // SeparateSymbol works on the current element and not on the marks, which were cleared above.
    doc.SetCurrentPos(composite);
    doc.CheckPoint(UndoAction::InsertTrack);
    ASSERT_TRUE(doc.CanSeparateSymbol());
    const auto countBefore = doc.Elements().size();
    ASSERT_TRUE(doc.SeparateSymbol());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::DissolveSymbol);
    ASSERT_EQ(doc.Elements().size(), countBefore + 1); // composite gone, two parts
    struct Expected {
        float x, y, angle;
        // The '#' inside the legend's font text must survive the split: a part may not end at the
        // first '#' found. The expected place of the second part is 90 + 90 = 180 degrees from the
        // origin at distance 30, so x is 500 - 30 = 470 and y stays 400. Its angle is 180 - 61.35
        // = 118.65 degrees, which is a quarter turn plus 0.5.
        const char* description;
    } expected[] = {{500.0f, 400.0f, kPi / 2, "ASabc,-20 700 1 #0Times,#"},
                    {470.0f, 400.0f, kPi / 2 + 0.5f, "ASxyz,#"}};
    const auto& elements = doc.Elements();
    // The parts are appended in the order of the headers, so they are the last two elements; the
    // size check above guarantees that there are two to step back over.
    auto it = std::prev(elements.end(), 2);
    for (const Expected& want : expected) {
        const CGleis& part = **it++;
        // Distances stand in the header with one decimal, so a place can be off by 0.05; the
        // tolerance is just above that.
        EXPECT_NEAR(part.m_x, want.x, 0.06f);
        EXPECT_NEAR(part.m_y, want.y, 0.06f);
        EXPECT_NEAR(part.m_angle, want.angle, 0.001f);
        EXPECT_EQ(part.m_colour, 0x123456u);
        const CGleisDef* def = app().FindGleisDef(part.m_nKey);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->m_strDescription, want.description);
        EXPECT_EQ(def->m_strDesignation, "Beschrift");
        EXPECT_TRUE(def->IsLegend());
    }
    doc.Undo();
    EXPECT_EQ(doc.Elements().size(), countBefore);
    EXPECT_EQ(doc.Elements().back()->m_nKey, key);
}

// Each refusal must come with its own message and before the own-symbol page. In the first case a
// usable legend is marked beside the straight, which shows that one foreign element stops the
// whole merge.
TEST_F(CompositeSymbolTest, MarksThatCannotBeMergedAreReported) {
    struct Case {
        uint16_t key;
        unsigned message;
        unsigned icon;
    } cases[] = {{kTrack, IDS_SYMBOL_OF_OWN_SYMBOLS, platform::MB_ICONWARNING},
                 {kNoHash, IDS_NOTHING_TO_MERGE, platform::MB_ICONINFORMATION}};
    for (const Case& c : cases) {
        doc.OnNewDocument();
        Marked(kLegendA, 0.0f, 0.0f);
        if (c.key == kNoHash)
            doc.ClearMarks(); // the legend stays unmarked
        Marked(c.key, 10.0f, 0.0f);
        // Taken before the call and compared after it, to show that a refused merge uses up no own
        // number.
        const uint16_t free = app().FindFreeOwnNumber();
        platform::MessageRecorder messages;
        EXPECT_EQ(doc.OnCreateSymbol(), 0);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, platform::LoadString(c.message));
        EXPECT_EQ(messages.Last().flags & platform::MB_ICONMASK, c.icon);
        EXPECT_EQ(prompts.shown, 0);
        EXPECT_EQ(app().FindFreeOwnNumber(), free);
    }
}

// There are two places to cancel, and both must leave the plan, the definitions and the free
// number as they were. The recorder answers the first box with Cancel and the second with OK, so
// the second call gets as far as the page, which then refuses.
TEST_F(CompositeSymbolTest, CancelLeavesNothingBehind) {
    Marked(kTerminalIn, 0.0f, 0.0f);
    Marked(kTerminalOut, 40.0f, 0.0f);
    const std::string before = SavedPlanBytes(doc);
    const uint16_t free = app().FindFreeOwnNumber();
    const int definitions = app().GetGleisList().GetSize();
    // Cancel on the internal connections box, then on the own-symbol page
    platform::MessageRecorder messages({platform::IDCANCEL, platform::IDOK});
    EXPECT_EQ(doc.OnCreateSymbol(), 0);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Last().text.find("(In --- Out)\r"), std::string::npos);
    EXPECT_EQ(prompts.shown, 0);
    prompts.ok = false;
    EXPECT_EQ(doc.OnCreateSymbol(), 0);
    EXPECT_EQ(prompts.shown, 1);
    EXPECT_EQ(SavedPlanBytes(doc), before);
    EXPECT_EQ(app().FindFreeOwnNumber(), free);
    EXPECT_EQ(app().GetGleisList().GetSize(), definitions);
    EXPECT_FALSE(app().m_bOwnSymbolsModified);
}

TEST_F(CompositeSymbolTest, OutOfNumbersSeparatingRemovesWhatItAdded) {
    Marked(kLegendA, 0.0f, 0.0f);
    Marked(kTerminalIn, 20.0f, 0.0f);
    Marked(kLegendB, 40.0f, 0.0f);
    const uint16_t key = doc.OnCreateSymbol();
    ASSERT_NE(key, 0);
    doc.ClearMarks();
    CGleis* composite = doc.AddElement(key, 0.0f, 0.0f, 0.0f, 0, 0, 0);
    doc.SetCurrentPos(composite);
    doc.CheckPoint(UndoAction::InsertTrack);
    // The first part takes this number and the second finds none, so the failure comes with one
    // part already placed and has something to take back.
    const uint16_t lastFree = TakeOwnNumbersButOne(); // room for one of the three parts
    const std::string before = SavedPlanBytes(doc);
    const int definitions = app().GetGleisList().GetSize();
    const auto action = doc.GetUndoAction();
    ASSERT_TRUE(doc.CanSeparateSymbol());
    platform::MessageRecorder messages;
    EXPECT_FALSE(doc.SeparateSymbol());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_SYMBOL_MEMORY_FULL));
    EXPECT_EQ(SavedPlanBytes(doc), before);
    EXPECT_EQ(app().GetGleisList().GetSize(), definitions);
    EXPECT_EQ(app().FindFreeOwnNumber(), lastFree);
    EXPECT_EQ(doc.GetUndoAction(), action);
    // The composite is in the plan again, but a failed separation leaves no element current.
    EXPECT_EQ(doc.GetCurrentPos(), nullptr);
}

TEST(CompositeDescription, PartsAreReadOnlyAtTheirHeaders) {
    struct Case {
        const char* description;
        std::vector<std::string> parts;
    } cases[] = {
        // a move command inside a part is no header: its letter is no 'P'
        {"C0,0,0.00,PIC10,5,0,I20,C90.00,30.0,0.00,PASa,C1.0,2.0,-1.0,A#\n", {"IC10,5,0,I20,#", "ASa,#"}},
        // without a closing header the last part is kept
        {"C0,0,10.00,PASa,C0.00,5.0,0.00,PASb,#", {"ASa,#", "ASb,#"}},
        {"ASa,#", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        // The closing header ending in 'A' produces no entry, and each part comes back with its
        // '#' whether a header or the end of the text stopped it.
        for (const CompositePart& part : SplitCompositeDescription(c.description))
            got.push_back(part.description);
        EXPECT_EQ(got, c.parts) << c.description;
    }
    const auto parts =
        SplitCompositeDescription("C0,0,45.00,PASa,C-90.00,30.0,12.50,PASb,C1.0,2.0,-1.0,A#\n");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_FLOAT_EQ(parts[1].turn1, -90.0f);
    EXPECT_FLOAT_EQ(parts[1].distance, 30.0f);
    EXPECT_FLOAT_EQ(parts[1].turn2, 12.5f);
    // The first header "C0,0,45.00,P" has its angle in third place, so it lands in turn2 while
    // turn1 and distance stay 0.
    EXPECT_FLOAT_EQ(parts[0].turn2, 45.0f);
}
