/*
 * Drives a CTrackView through its commands and mouse events while a scripted runner answers the
 * modal sheet. The fixture gives every test its own plan and view. A test pushes the scripted
 * answer before it triggers the sheet, then checks the elements, the runner's records or the
 * view's feedback.
 */
#include "platform/gdi/qt_test_environment.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/property_pages.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/command_ids.h"
#include "track/library/reserved_keys.h"
#include "track/view/properties_command.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace {

const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

class PropertiesViewTest : public PlanTest {
protected:
    PropertiesViewTest() : scope(script) {
        doc.InitNewPlan();
        view = std::make_unique<CTrackView>(&doc);
        // About 0.378 pixels per plan unit at zoom 1, so a 100-unit element is some 38 pixels
        // wide.
        view->Mapping().SetPixelsPerUnit(96.0 / 254.0);
        view->Mapping().SetClientSize(800, 600);
        view->Mapping().SetScreenZoom(1.0f);
        view->Mapping().SetScrollSizes();
        view->Mapping().CenterOn(0.0f, 0.0f, true);
    }
    ~PropertiesViewTest() override { view.reset(); }
    CGleis* Add(float x) {
        CGleis* e = doc.AddElement(kStraight, x, 0, 0, 0, 9, 0);
        // The hit test skips elements with zero bounds, so they are set by hand: Add(300) covers x
        // 300 to 400 and y -10 to 10.
        e->m_rcBounds = {int(x), -10, int(x) + 100, 10};
        return e;
    }
    QPoint ScreenOf(float x, float y) const {
        const DevicePoint p = view->Mapping().PlanToDevice(x, y);
        return {p.x, p.y};
    }

    CTrackDoc doc;
    platform::ScriptedRunner script;
    // Built from script, so it must stay declared after it; members are destroyed in reverse
    // order, which ends the scope first.
    platform::ScopedModalRunner scope;
    std::unique_ptr<CTrackView> view;
};

TEST_F(PropertiesViewTest, TheCommandIsEnabledWithSomethingToEdit) {
    EXPECT_TRUE(view->Commands().HasHandler(ID_EDIT_PROPERTIES));
    platform::CommandUi ui;
    ui.id = ID_EDIT_PROPERTIES;
    ASSERT_TRUE(view->Commands().Update(ui));
    EXPECT_FALSE(ui.enabled);
    EXPECT_FALSE(RunPropertiesCommand(*view));
    EXPECT_TRUE(script.Records().empty());

    CGleis* a = Add(0);
    doc.SetCurrentPos(a);
    // A fresh CommandUi keeps the earlier disabled state from leaking into this check.
    ui = {};
    ui.id = ID_EDIT_PROPERTIES;
    view->Commands().Update(ui);
    EXPECT_TRUE(ui.enabled);
    script.Push({kPropertiesSheetId, {{platform::PageControlId(kPageGeneral, 558), "W7"}}, platform::IDOK});
    EXPECT_TRUE(view->Commands().Dispatch(ID_EDIT_PROPERTIES));
    EXPECT_EQ(a->m_strText, "W7");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(PropertiesViewTest, ADoubleClickOnAnElementOpensItsProperties) {
    CGleis* a = Add(0);
    CGleis* b = Add(300);
    // Flag and count are set together by hand, because the command looks at the document's marked
    // count.
    a->m_bMarked = true;
    doc.m_nMarkedCount = 1;
    // 350 lies within b's 300 to 400, while 250 falls in the gap after a's right edge at 100.
    EXPECT_EQ(ElementAtPoint(doc, 350, 0), b);
    EXPECT_EQ(ElementAtPoint(doc, 250, 0), nullptr);
    script.Push({kPropertiesSheetId, {{platform::PageControlId(kPageGeneral, 271), "1"}}, platform::IDOK});
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, ScreenOf(350, 0));
    ASSERT_EQ(script.Records().size(), 1u);
    EXPECT_EQ(b->m_wFlags & kFlagFixed, kFlagFixed);
    EXPECT_EQ(a->m_wFlags & kFlagFixed, 0); // the marked element was not edited
    EXPECT_EQ(doc.GetCurrentPos(), b);

    // A double click beside every element opens nothing.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, ScreenOf(250, 0));
    EXPECT_EQ(script.Records().size(), 1u);
}

} // namespace

// The connections page of a turnout draws the chosen connection over the plan until the sheet
// closes, and its arrow keys scroll the plan.
TEST_F(PropertiesViewTest, TheConnectionsPageShowsItsConnectionAndScrollsThePlan) {
    constexpr uint16_t kWiredTurnout = 1201, kDecoder = 1202;
    AddDef(kWiredTurnout, "Weiche", "WX", "", "W", 1, 100, "Turnout\n",
           "X1,0,0,0,,A,X2,0,0,0,,B,PAL100,EZT15,100,E", 3);
    AddDef(kDecoder, "Decoder", "D1", "", "S", 1, 0, "Decoder\n", "X1,0,0,0,,In,", 0);
    app().RebuildSymbolMaps();
    CGleis* turnout = doc.AddElement(kWiredTurnout, 0, 0, 0, 0, 9, 0);
    turnout->m_rcBounds = {0, -10, 100, 10};
    CGleis* decoder = doc.AddElement(kDecoder, 0, 200, 0, 0, 9, 0);
    // The cable joins terminal 2 of the turnout to terminal 1 of the decoder.
    AddAnchoredCable(doc, "NS0,#", {turnout, 2}, {decoder, 1});
    doc.ToggleElectricTest(); // the page lists the wiring the test shows
    doc.SetCurrentPos(turnout);
    view->ZoomBy(1.0f); // the scroll bars take the mapping's ranges
    QScrollBar* bar = view->verticalScrollBar();
    // Starting from the middle leaves room to move; at its maximum the bar could not step down.
    bar->setValue((bar->minimum() + bar->maximum()) / 2);
    size_t shown = 0;
    int scrolled = 0;
    // Runs while the sheet is open, so the polyline and scroll distance are captured here and
    // checked after it closes. A failing ASSERT leaves only this lambda, and shown and scrolled
    // then keep their zeros, which fail the checks below.
    script.Push({kPropertiesSheetId, {}, platform::IDCANCEL}, [&](platform::Dialog& dialog) {
        auto& sheet = static_cast<CEigenschaftenDlg&>(dialog);
        ASSERT_NE(sheet.FindPage(kPageConnections), nullptr);
        ASSERT_EQ(sheet.connections.rows.size(), 2u);
        sheet.connections.ClickRow(1); // "B", wired to the decoder
        shown = view->Feedback().planPolyline.size();
        const int before = bar->value();
        sheet.connections.ArrowKey(Qt::Key_Down);
        scrolled = bar->value() - before;
    });
    RunPropertiesCommand(*view);
    EXPECT_EQ(shown, 2u);
    EXPECT_GT(scrolled, 0);
    // The sheet's scroll callback triggers a single-step action, so one arrow key moves the bar by
    // exactly one step.
    EXPECT_EQ(scrolled, bar->singleStep());
    EXPECT_TRUE(view->Feedback().planPolyline.empty());
}
