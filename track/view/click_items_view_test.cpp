// Height markers, legends and structures placed by the view's click through the properties sheet.

#include "platform/ui/scripted_runner.h"
#include "track/dialogs/property_pages.h"
#include "track/document/click_items.h"
#include "track/library/command_ids.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/view/mouse_test_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::PageControlId;

// Arms the view with an insert command, queues a scripted answer for the properties sheet, then
// clicks and looks at the element, its definition and the undo steps that result. The answer must
// be queued before the click, because the sheet opens and closes within it. The last legend font
// and structure colour live outside the fixture, so they are reset on both sides of a test. The
// runner is declared ahead of the scope that refers to it, and so outlives it.
class ClickItemViewTest : public MouseTest {
protected:
    ClickItemViewTest() : scope(script) {
        // Gives the fixture's plan a step of its own, so that undoing a placed item comes back to
        // this state.
        doc.CheckPoint(UndoAction::NewPlan);
        LastLegendFont() = LegendFont{};
        LastStructureColour() = 0;
    }
    ~ClickItemViewTest() override {
        LastLegendFont() = LegendFont{};
        LastStructureColour() = 0;
    }
    bool Enabled(unsigned id) {
        // Update must also report the command as handled; otherwise an unknown id would pass for a
        // merely disabled one.
        platform::CommandUi ui;
        ui.id = id;
        EXPECT_TRUE(view->Commands().Update(ui)) << id;
        return ui.enabled;
    }
    // The new element at the click, as the plan point of the click in whole millimetres.
    CGleis* ClickAndFind(QPoint p) {
        const int count = doc.GetElementCount();
        // Taken before the click, so that nothing the click does to the view can shift the
        // expected point.
        const PlanPointF at = view->ClientToPlan(p.x(), p.y());
        Click(p);
        // Null stands for "nothing placed": a cancelled sheet leaves the count as it was, and the
        // callers test for that.
        if (doc.GetElementCount() != count + 1)
            return nullptr;
        CGleis* e = doc.GetCurrentPos();
        EXPECT_NE(e, nullptr);
        if (e != nullptr) {
            EXPECT_EQ(e->m_x, float(RoundInt(at.x)));
            EXPECT_EQ(e->m_y, float(RoundInt(at.y)));
        }
        return e;
    }
    // The element's key must be known to the app, as the result of the lookup is dereferenced at
    // once.
    const CGleisDef& DefOf(const CGleis* e) const { return *TheTrackApp().FindGleisDef(e->m_nKey); }

    platform::ScriptedRunner script;
    platform::ScopedModalRunner scope;
};

TEST_F(ClickItemViewTest, AStructureByClickIsOneStepThatUndoesToTheSameFile) {
    ASSERT_TRUE(Enabled(ID_INSERT_STRUCTURE));
    // The saved picture is drawn over the elements' bounds; a step brings its elements back with
    // the bounds the plan computes, not those the view drew, so the plan starts from those.
    for (const auto& e : doc.Elements())
        e->m_rcBounds = {};
    const std::string before = SavedPlanBytes(doc);
    const size_t steps = doc.UndoCount();
    view->Commands().Dispatch(ID_INSERT_STRUCTURE);
    ASSERT_TRUE(view->HoldsCapture());
    script.Push({kPropertiesSheetId,
                 {{PageControlId(kPageStructure, 181), "4"},
                  {PageControlId(kPageStructure, 196), "150"},
                  {PageControlId(kPageStructure, 197), "60"},
                  {PageControlId(kPageStructure, 190), "Shed"},
                  {PageControlId(kPageSymbol3d, 620), "1"},
                  {PageControlId(kPageSymbol3d, 630), "25"}},
                 platform::IDOK});
    CGleis* e = ClickAndFind(At(250, 150));
    // The runner's record is looked at before the element, so a control the script could not fill
    // shows its own error and not just a missing element.
    ASSERT_EQ(script.Records().size(), 1u);
    EXPECT_TRUE(script.Records()[0].error.empty()) << script.Records()[0].error;
    ASSERT_NE(e, nullptr);
    // The page started from its defaults.
    const auto& shown = script.Records()[0].shown;
    // The record holds what the page showed before the entries went in: 100 here, although the
    // script enters 150.
    EXPECT_EQ(shown.at(PageControlId(kPageStructure, 196)), "100");
    EXPECT_EQ(shown.at(PageControlId(kPageStructure, 197)), "80");
    EXPECT_EQ(shown.at(PageControlId(kPageStructure, 187)), "1");

    const CGleisDef& def = DefOf(e);
    // The entered 150 and 60 return as the sides of the outline, and their halves, 75 and 30, in
    // the moves after it.
    EXPECT_EQ(def.m_strDescription,
              "I4,I1,I0,IL150,ITp+,60,ITp+,150,ITp+,60,I0,NTp+,75,Tp+,30,Tp-,0,ANS,#\n");
    EXPECT_EQ(def.m_strDesignation, "150x60");
    EXPECT_EQ(def.m_strSecondName, "Shed");
    EXPECT_EQ(e->m_wFlags, kFlagItemNumber);
    // The 25 entered on the 3D page comes back on top of 10000.
    EXPECT_EQ(e->m_nHeight1, 10025);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Structure);

    // Undo reads the plan back, so e is not used after this.
    doc.Undo();
    const std::string after = SavedPlanBytes(doc);
    // The form with both ends copes with files of different length; if one is the start of the
    // other, the offset reported is the shorter size.
    const auto differ = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    EXPECT_TRUE(after == before) << "sizes " << before.size() << ", " << after.size()
                                 << "; first difference at " << (differ.first - before.begin());
}

TEST_F(ClickItemViewTest, TheCommandsPlaceTheirItemsAndCancelMakesNothing) {
    // In the legend's text the comma becomes \xA1 and the line break \xAC, which keeps them apart
    // from the commas between the description's fields. The literal is split after each escape
    // because b and c are hex digits and would be read as part of it.
    const struct {
        const char* name;
        unsigned command;
        std::map<int, std::string> entered;
        int button;
        const char* description; // nullptr: nothing made
    } cases[] = {
        {"legend",
         ID_INSERT_LEGEND,
         {{PageControlId(kPageLegend, 190), "a,b\nc"}},
         platform::IDOK,
         "ASa\xA1"
         "b\xAC"
         "c,-12 400 0 #0Arial,#\n"},
        {"height",
         ID_INSERT_ELEVATION,
         {{PageControlId(kPageElevation, 187), "85"}},
         platform::IDOK,
         "HS85,NTp-,5,NAD0,25,Dp-,25,Tp+,25,#\n"},
        {"cancelled height", ID_INSERT_ELEVATION, {}, platform::IDCANCEL, nullptr},
        {"cancelled structure", ID_INSERT_STRUCTURE, {}, platform::IDCANCEL, nullptr},
        {"legend left empty", ID_INSERT_LEGEND, {}, platform::IDOK, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run on one plan and placed items stay in it, so each case takes its own
        // starting state and step count.
        const std::string state = PlanState(doc);
        const size_t steps = doc.UndoCount();
        view->Commands().Dispatch(c.command);
        ASSERT_TRUE(view->HoldsCapture());
        script.Push({kPropertiesSheetId, c.entered, c.button});
        CGleis* e = ClickAndFind(At(300, 100));
        EXPECT_FALSE(view->HoldsCapture());
        if (c.description == nullptr) {
            EXPECT_EQ(e, nullptr);
            EXPECT_EQ(PlanState(doc), state);
            EXPECT_EQ(doc.UndoCount(), steps);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(DefOf(e).m_strDescription, c.description);
        EXPECT_EQ(e->m_wFlags, 0);
        EXPECT_EQ(doc.UndoCount(), steps + 1);
        EXPECT_EQ(doc.GetUndoAction(),
                  ClickItemAction(c.command == ID_INSERT_LEGEND ? ClickItem::Legend : ClickItem::Elevation));
    }
    // Every queued answer was used, so the cancelled and empty cases did open their sheet and did
    // not just ignore the click.
    EXPECT_TRUE(script.Exhausted());
}

TEST_F(ClickItemViewTest, TheCommandsNeedAPlanWithElements) {
    for (unsigned id : {ID_INSERT_ELEVATION, ID_INSERT_LEGEND, ID_INSERT_STRUCTURE})
        EXPECT_TRUE(Enabled(id)) << id;
    // The same view and commands go on with the emptied plan, so the change in their state comes
    // from the missing elements alone.
    doc.DeleteContents();
    for (unsigned id : {ID_INSERT_ELEVATION, ID_INSERT_LEGEND, ID_INSERT_STRUCTURE})
        EXPECT_FALSE(Enabled(id)) << id;
}

} // namespace
