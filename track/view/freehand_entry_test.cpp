// Insert/Freehand line from the view: clicked points snapped to the catch grid, the rubber
// segment's measure, Shift for a circle and the wheel for an arc on the second point, the double
// click that ends a line, and the properties sheet that makes the item as one step.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/ui/command_target.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/property_pages.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

#include <QWheelEvent>

namespace {

class FreehandEntryTest : public MouseTest {
protected:
    FreehandEntryTest() {
        // Clicks land on the 10 mm grid, whatever pixel they hit.
        view->GetMouseSettings().gridCatch = 1;
        view->GetMouseSettings().gridSpace = 10;
        doc.CheckPoint(UndoAction::AddTrack);
    }
    const FreehandEntryOperation* Entry() const { return ThePendingOperation().As<FreehandEntryOperation>(); }
    bool Start() { return view->Commands().Dispatch(ID_INSERT_FREEHAND) && Entry() != nullptr; }
    void Wheel(int delta) {
        const QPointF at = At(100, 0);
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    }
    void Key(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
    // The sheet is confirmed as it opens.
    void ConfirmSheet() { script.Push({kPropertiesSheetId, {}, platform::IDOK}); }
    // The description of the item the sheet made.
    std::string Made() {
        const CGleisDef* def = app().FindGleisDef(doc.Elements().back()->m_nKey);
        return def != nullptr && def->m_strDesignation == "Freihand" ? def->m_strDescription : std::string();
    }

    platform::ScriptedRunner script;
    platform::ScopedModalRunner scope{script};
};

} // namespace

// Two clicks and a double click: the line through the three points, as one undo step that takes
// the plan back to its bytes.
TEST_F(FreehandEntryTest, ClicksAndADoubleClickMakeALine) {
    const std::string before = SavedPlanBytes(doc);
    const int elements = doc.GetElementCount();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(view->HoldsCapture());
    Move(At(1, 2));
    Click(At(1, 2));
    Move(At(99, 1));
    // The rubber segment from the snapped first point, with its measure.
    EXPECT_TRUE(view->Feedback().rubber);
    EXPECT_EQ(view->Feedback().rubberFrom, (PlanPointF{0, 0}));
    EXPECT_EQ(view->Feedback().rubberTo, (PlanPointF{100, 0}));
    EXPECT_EQ(view->GetStatusText(), "Length=100mm (dx=100, dy=0/ 90.0\x82)");
    EXPECT_FALSE(view->GetInfoBoxRect().isEmpty());
    Click(At(99, 1));
    Move(At(101, 99));
    ConfirmSheet();
    DoubleClick(At(101, 99));
    ASSERT_EQ(script.Records().size(), 1u);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_TRUE(view->Feedback().entered.empty());
    EXPECT_FALSE(view->Feedback().rubber);
    ASSERT_EQ(doc.GetElementCount(), elements + 1);
    EXPECT_EQ(Made(), "IT0.00,0,PL100.0,AIT90.00,100.0,#\n");
    EXPECT_EQ(doc.GetCurrentPos(), doc.Elements().back().get());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::FreehandLine);
    EXPECT_NE(SavedPlanBytes(doc).find("IT0.00,0,PL100.0,AIT90.00,100.0,#"), std::string::npos);
    doc.Undo();
    // The restored pieces are measured again by the drawing that follows the undo.
    doc.UpdateAllViews(0);
    view->RenderToImage();
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
}

// Delete takes the last point back; a double click on the first point ends without a sheet, as
// does Esc; Cancel in the sheet leaves the plan as it was.
TEST_F(FreehandEntryTest, WithoutTwoPointsOrAConfirmedSheetNothingIsMade) {
    const std::string before = SavedPlanBytes(doc);
    ASSERT_TRUE(Start());
    Click(At(0, 0));
    Click(At(100, 0));
    Key(Qt::Key_Delete);
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->Points(), (std::vector<PlanPointF>{{0, 0}}));
    DoubleClick(At(0, 0)); // on the point entered: no second point
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_TRUE(script.Records().empty());

    ASSERT_TRUE(Start());
    Click(At(0, 0));
    Click(At(100, 0));
    Escape();
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_TRUE(view->Feedback().entered.empty());

    ASSERT_TRUE(Start());
    Click(At(0, 0));
    script.Push({kPropertiesSheetId, {}, platform::IDCANCEL});
    DoubleClick(At(100, 0));
    EXPECT_EQ(script.Records().size(), 1u);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    EXPECT_EQ(SavedPlanBytes(doc), before);
}

// A click outside the planning square only beeps; after 80 points a click adds none.
TEST_F(FreehandEntryTest, PointsStayInsideThePlanningSquareAndWithinTheLimit) {
    view->Mapping().SetAreaLimit(1000); // the square reaches 500 mm either way
    ASSERT_TRUE(Start());
    const int beeps = doc.BeepCount();
    Click(At(600, 0));
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_TRUE(Entry()->Points().empty());
    for (int i = 0; i < PointPathOperation::kMaxPoints + 1; ++i)
        Click(At(static_cast<float>(i % 9) * 50 - 200, static_cast<float>(i / 9) * 50 - 200));
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->Points().size(), static_cast<size_t>(PointPathOperation::kMaxPoints));
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
}

// Shift on the second point: the rubber segment is a circle, and the click finishes it at once.
TEST_F(FreehandEntryTest, ShiftOnTheSecondPointMakesACircle) {
    ASSERT_TRUE(Start());
    Click(At(0, 0));
    Move(At(100, 0), Qt::ShiftModifier);
    EXPECT_EQ(view->Feedback().rubberStyle, 1);
    EXPECT_EQ(view->GetStatusText(), "r=50mm");
    ConfirmSheet();
    Click(At(100, 0), Qt::ShiftModifier);
    ASSERT_EQ(script.Records().size(), 1u);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(Made(), "NPR31,ZT12,0,PL50.0,IRNATp+,0,R4,K90,50.0,R#\n");
    EXPECT_EQ(doc.Elements().back()->m_x, 50.0f);
    EXPECT_EQ(doc.Elements().back()->m_y, 0.0f);
}

// With one point entered the wheel and Up and Down set the arc angle (a notch a degree, within
// -180..180); the second click then finishes the arc.
TEST_F(FreehandEntryTest, TheWheelMakesAnArcOfTheSecondPoint) {
    ASSERT_TRUE(Start());
    Wheel(-120); // nothing entered yet: the wheel scrolls
    EXPECT_EQ(Entry()->ArcAngle(), 0.0f);
    Click(At(0, 0));
    Move(At(100, 0));
    Key(Qt::Key_Up);
    EXPECT_EQ(Entry()->ArcAngle(), -1.0f);
    EXPECT_EQ(Entry()->Kind(), FreehandKind::Arc);
    Key(Qt::Key_Down);
    EXPECT_EQ(Entry()->ArcAngle(), 0.0f);
    EXPECT_EQ(Entry()->Kind(), FreehandKind::Line);
    Wheel(-120 * 400);
    EXPECT_EQ(Entry()->ArcAngle(), 180.0f);
    Wheel(120 * 170);
    EXPECT_EQ(Entry()->ArcAngle(), 10.0f);
    EXPECT_EQ(view->Feedback().rubberStyle, 2);
    EXPECT_EQ(view->GetStatusText(), "r=574mm, -10\xB0 (dx=100, dy=0)");
    ConfirmSheet();
    Click(At(100, 0));
    ASSERT_EQ(script.Records().size(), 1u);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(Made(),
              "NSseg,PZT0.0000,50.00,NT175.0000,0,R4,AK2.5000,573.69,RNIT90,573.69,Tp,0,PR5,ZT-2.00,0,"
              "PL573.7,IRN#\n");
    EXPECT_EQ(doc.Elements().back()->m_x, 50.0f);
}

// Hidden freehand lines: Cancel of question 170 starts nothing; OK shows them and starts.
TEST_F(FreehandEntryTest, TheCommandAsksToShowHiddenFreehandLines) {
    doc.m_wDisplayFilter = static_cast<uint16_t>(doc.m_wDisplayFilter & ~0x02);
    platform::MessageRecorder messages({platform::IDCANCEL, platform::IDOK});
    EXPECT_FALSE(Start());
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_SHOW_FREEHAND));
    EXPECT_EQ(doc.m_wDisplayFilter & 0x02, 0);
    EXPECT_TRUE(Start());
    EXPECT_EQ(messages.Count(), 2u);
    EXPECT_EQ(doc.m_wDisplayFilter & 0x02, 0x02);
}
