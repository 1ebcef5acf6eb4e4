// Insert/Platform from the view: clicks enter the line, the rubber segment shows its measure,
// Delete takes a point back, and the double click runs the sheet and builds the platform along
// the track as one step; Esc and a lone point make nothing; without a free number the input
// does not start.

#include "platform/base/string_table.h"
#include "platform/ui/command_target.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/property_pages.h"
#include "track/dialogs/structure_pages.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/library/reserved_keys.h"
#include "track/library/string_ids.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

#include <QKeyEvent>

namespace {

// A track of 1000 along x, 30 wide, from 0/-200.
constexpr uint16_t kLongTrack = 1101;

// Joins page and control number, the form in which the script's answers and the recorded values of
// the sheet are looked up.
constexpr int P(int control) {
    return platform::PageControlId(kPagePlatform, control);
}

class PlatformEntryTest : public MouseTest {
protected:
    PlatformEntryTest() : scope(script) {
        AddDef(kLongTrack, "Gleis", "G1000", "", "G", 1, 1000, "Track\n", "B30,BL500,AL500,E", 2);
        app().RebuildSymbolMaps();
        doc.AddElement(kLongTrack, 0, -200, 0, 0, 9, 0);
        doc.RecalcAllEnds();
        // The track gets its own checkpoint, so undoing a platform later leaves the track in
        // place.
        doc.CheckPoint(UndoAction::AddTrack);
        view->RenderToImage();
    }
    bool Enabled() {
        platform::CommandUi ui;
        ui.id = ID_INSERT_PLATFORM;
        view->Commands().Update(ui);
        return ui.enabled;
    }
    const PlatformEntryOperation* Entry() const { return ThePendingOperation().As<PlatformEntryOperation>(); }
    // sendEvent delivers at once and through the view, so the point is already gone when this
    // returns.
    void Delete() {
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &del);
    }

    // Must stand before scope, which is built from it: members are constructed in declaration
    // order and destroyed in reverse, so the runner exists for the whole life of the scope.
    platform::ScriptedRunner script;
    platform::ScopedModalRunner scope;
    platform::MessageRecorder messages;
};

} // namespace

TEST_F(PlatformEntryTest, TheClickedLineBecomesAPlatformAlongTheTrack) {
    ASSERT_TRUE(Enabled());
    const size_t elements = doc.GetElementCount();
    const size_t steps = doc.UndoCount();
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_PLATFORM));
    ASSERT_NE(Entry(), nullptr);
    Click(At(100, -100));
    Move(At(250, -100));
    EXPECT_TRUE(view->Feedback().rubber);
    EXPECT_EQ(view->GetStatusText().rfind("Length=", 0), 0u) << view->GetStatusText();
    Click(At(250, -100));
    // This third point is there to be taken back; Delete leaves 100/-100 and 250/-100.
    Click(At(330, -60));
    ASSERT_EQ(Entry()->Points().size(), 3u);
    Delete();
    ASSERT_EQ(Entry()->Points().size(), 2u);
    // The points stay where they were clicked: none is snapped to the grid or a track.
    EXPECT_NEAR(Entry()->Points()[1].x, 250.0f, 2.0f);
    EXPECT_NEAR(Entry()->Points()[1].y, -100.0f, 2.0f);

    // Queued before the double click, because the sheet runs inside that event and takes its
    // answer there.
    script.Push({kPropertiesSheetId,
                 {{P(CBahnsteig2Dlg::kDistance), "10"},
                  {P(CBahnsteig2Dlg::kEdgeStone), "1"},
                  {P(CBahnsteig2Dlg::kEdges), "2"},
                  {P(CBahnsteig2Dlg::kSurfaces), "7"}},
                 platform::IDOK});
    DoubleClick(At(400, -100));
    ASSERT_EQ(script.Records().size(), 1u);
    // The answer above sets neither width nor height, so these are values the sheet offered by
    // itself.
    EXPECT_EQ(script.Records()[0].shown.at(P(CBahnsteig2Dlg::kWidth)), "300");
    EXPECT_EQ(script.Records()[0].shown.at(P(CBahnsteig2Dlg::kHeight)), "7");
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_FALSE(view->Feedback().rubber);
    EXPECT_TRUE(view->Feedback().entered.empty());

    ASSERT_EQ(doc.GetElementCount(), elements + 1);
    const CGleis* platform = doc.Elements().back().get();
    const CGleisDef* def = TheTrackApp().FindGleisDef(platform->m_nKey);
    ASSERT_NE(def, nullptr);
    ASSERT_TRUE(def->IsPlatform());
    EXPECT_EQ(def->m_strDescription.rfind("NSbahnsteig,S7,S0,S10;300;130;-6,NIT0.00,0,PL", 0), 0u)
        << def->m_strDescription;
    // The ending checked is six characters long, the line feed counting as one.
    EXPECT_EQ(def->m_strDescription.substr(def->m_strDescription.size() - 6), "I-6,#\n");
    // The near edge lies 10 from the track's side: 25 from its line.
    EXPECT_NEAR(platform->m_x, 100.0f, 3.0f);
    // The track lies at y -200 and is 30 wide, so its side is at -185 and the typed distance of 10
    // gives -175. This comes from the track and not from a pixel, hence a tighter tolerance than
    // for x, which carries the rounding of a click.
    EXPECT_NEAR(platform->m_y, -175.0f, 0.01f);
    EXPECT_EQ(doc.GetCurrentPos(), platform);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertPlatform);
    EXPECT_EQ(TheTrackDocApp().PlatformSettings().distance, 10);
    EXPECT_TRUE(view->GetStatusText().empty());
    EXPECT_FALSE(view->RenderToImage().isNull()); // the new item draws

    doc.Undo();
    EXPECT_EQ(doc.GetElementCount(), elements);
}

TEST_F(PlatformEntryTest, EscapeOrALonePointMakesNothing) {
    const std::string plan = PlanState(doc);
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_PLATFORM));
    Click(At(100, -100));
    Move(At(300, -100));
    Escape();
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_FALSE(view->Feedback().rubber);

    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_PLATFORM));
    // The double click supplies a single point, too few for a segment, so the sheet must not run
    // and its record stays empty.
    DoubleClick(At(100, -100));
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_TRUE(script.Records().empty());
    EXPECT_EQ(PlanState(doc), plan);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(PlatformEntryTest, WithoutAFreeOwnNumberTheInputDoesNotStart) {
    // Takes all 10,000 numbers from kFirstOwnNumber on. The bound has to fit into uint16_t, or key
    // would wrap and the loop would not end.
    for (uint16_t key = kFirstOwnNumber; key < kFirstOwnNumber + 10000; ++key)
        AddDef(key, "Bahnsteig", "", "", "F", 0, 0, "Platform\n", "#\n", 0);
    // Dispatch still returns true: the command was handled, and the refusal shows as one message
    // and no mouse capture.
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_PLATFORM));
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_STRUCTURE_MEMORY_FULL));
}
