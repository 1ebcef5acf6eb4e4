// The small plan queries the neighbours call: texts of an element, variant counts, the catenary
// length and the redraw of one element.
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"

#include <stdexcept>
#include <vector>

namespace {

// Keeps, for each update, the hint and whether a rectangle came with it, in two vectors that share
// their indexes. Asking for the drawing settings throws, so a test that starts to draw fails.
class RecordingView : public CPlanViewLink {
public:
    float GetZoom() const override { return 1.0f; }
    platform::Point GetScrollPosition() const override { return {}; }
    const ViewSettings& DrawingSettings() const override { throw std::logic_error("not drawn"); }
    void OnUpdate(int hint, const int* rect) override {
        hints.push_back(hint);
        // Only the presence is kept: the array belongs to RedrawElement and is gone once that
        // returns.
        withRect.push_back(rect != nullptr);
    }
    std::vector<int> hints;
    std::vector<bool> withRect;
};

class PlanServicesTest : public PlanTest {
protected:
    PlanServicesTest() {
        doc.OnNewDocument();
        // Added after OnNewDocument, so the updates of starting a new plan are not recorded.
        doc.AddView(&view);
    }
    // The view is declared after doc and destroyed before it, so it must be taken out while both
    // still exist.
    ~PlanServicesTest() override { doc.RemoveView(&view); }
    CTrackDoc doc;
    RecordingView view;
};

TEST_F(PlanServicesTest, TextHeadIsTheTextUpToTheFirstBackslash) {
    const struct {
        const char* text;
        const char* head;
        // Without a backslash the tail is the whole text, just like the head.
        const char* tail;
    } cases[] = {{"Signal\\S12", "Signal", "S12"},
                 {"plain", "plain", "plain"},
                 {"", "", ""},
                 {"\\only tail", "", "only tail"},
                 {"a\\b\\c", "a", "b\\c"}};
    CGleis* e = doc.AddElement(kSymbol, 0, 0, 0, 0, 9, 0);
    for (const auto& c : cases) {
        e->m_strText = c.text;
        EXPECT_EQ(e->GetTextHead(), c.head) << c.text;
        EXPECT_EQ(e->GetTextTail(), c.tail) << c.text;
    }
}

TEST_F(PlanServicesTest, VariantCountIsTheNumberOfPartsLessOne) {
    const struct {
        const char* description;
        int count;
    } cases[] = {{"L50,AL50,E", 0}, {"L50,#", 1}, {"PAL100,E#PAL100,EZT15,100,E#", 2}, {"", 0}};
    for (const auto& c : cases) {
        CGleisDef def;
        def.m_strDescription = c.description;
        EXPECT_EQ(def.GetVariantCount(), c.count) << c.description;
    }
}

TEST_F(PlanServicesTest, CatenaryLengthSumsTheWiresOnly) {
    constexpr uint16_t kWire = 30001;
    AddDef(kWire, "Fahrdraht", "FD", "", "D", 1, 0, "Wire\n", "L10,#", 0);
    app().RebuildSymbolMaps();
    EXPECT_EQ(doc.GetCatenaryLength(), 0.0f);
    // The wires add up to 350 + 125.5 = 475.5. The straight's 1000 would show as 1475.5 if the
    // kind of piece were not tested.
    doc.AddElement(kWire, 0, 0, 0, 0, 9, 0)->m_fExtraFloat = 350.0f;
    doc.AddElement(kWire, 0, 100, 0, 0, 9, 0)->m_fExtraFloat = 125.5f;
    doc.AddElement(kStraight, 0, 200, 0, 0, 9, 0)->m_fExtraFloat = 1000.0f; // no wire
    EXPECT_FLOAT_EQ(doc.GetCatenaryLength(), 475.5f);
}

TEST_F(PlanServicesTest, RedrawElementUpdatesItsAreaOrTheWholeViews) {
    CGleis* piece = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
    CGleis* unbounded = doc.AddElement(kSymbol, 0, 0, 0, 0, 9, 0);
    // The bounds are set by hand; the empty ones fail the width test in RedrawElement and so lead
    // to a full redraw.
    piece->m_rcBounds = {0, -5, 100, 5};
    unbounded->m_rcBounds = {};
    const struct {
        const char* name;
        CGleis* element;
        bool wiring, electricTest;
        bool wantRect;
    } cases[] = {
        {"a piece with bounds", piece, false, false, true},
        {"a piece with bounds and the test on", piece, false, true, true},
        {"a wiring change with the test on", piece, true, true, false},
        {"a wiring change with the test off", piece, true, false, true},
        {"an element without bounds", unbounded, false, false, false},
        {"no element", nullptr, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.m_bElectricTest = c.electricTest;
        view.hints.clear();
        view.withRect.clear();
        doc.RedrawElement(c.element, c.wiring);
        // ASSERT ends the test here, so the lines below never index an empty vector.
        ASSERT_EQ(view.hints.size(), 1u);
        EXPECT_EQ(view.hints[0], 4);
        EXPECT_EQ(view.withRect[0], c.wantRect);
    }
}

} // namespace
