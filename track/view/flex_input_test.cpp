// Flex input by mouse on an offscreen view: starting at the current end, dragging and snapping
// the points, the wheel, the double clicks that finish, delete and add points, cancelling, and
// changing a flex piece; with the input editing rules as tables.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/ui/command_target.h"
#include "track/document/flex_points.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/reserved_keys.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

#include <QWheelEvent>
#include <cmath>

namespace {

class FlexInputTest : public MouseTest {
protected:
    FlexInputTest() {
        app().m_fLibParam[static_cast<size_t>('c' - 'a')] = 30.0f;
        app().m_fLibParam[static_cast<size_t>('f' - 'a')] = 300.0f;
        app().m_strLibParam[static_cast<size_t>('F' - 'A')] = "Flex,900,18xs";
        app().RebuildSymbolMaps();
        // The current end: b's far end at (200, 0), pointing along x.
        doc.SetCurrentEnd(doc.LookupEndPosition(b, 2));
        doc.CheckPoint(UndoAction::AddTrack);
    }
    ~FlexInputTest() override {
        std::error_code ec;
        std::filesystem::remove(Root() / "saved_plan.tra", ec);
    }
    FlexInputOperation* Input() const { return ThePendingOperation().As<FlexInputOperation>(); }
    bool Enabled(unsigned id) {
        platform::CommandUi ui;
        ui.id = id;
        view->Commands().Update(ui);
        return ui.enabled;
    }
    // Grabs the point nearest to `from` and drags it to `to`.
    void DragPoint(PlanPointF from, PlanPointF to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Move(At(from.x, from.y));
        Press(At(from.x, from.y), mods);
        Drag(At(to.x, to.y), mods);
        Release(At(to.x, to.y), mods);
    }
    void Wheel(int delta) {
        const QPoint at = At(300, 0);
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    }
};

} // namespace

// The first chord is one flex piece long, 1000 mm when the library gives none, and shortened
// millimetre by millimetre until its end is in sight (the view shows about 590 mm right of the
// current end).
TEST_F(FlexInputTest, TheFirstChordIsOneFlexPieceInSight) {
    auto firstChord = [this](float f) {
        app().m_fLibParam[static_cast<size_t>('f' - 'a')] = f;
        view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
        EXPECT_NE(Input(), nullptr) << f;
        if (Input() == nullptr)
            return PlanPointF{};
        const std::vector<PlanPointF> points = Input()->Input().points;
        EXPECT_EQ(view->Feedback().flexPoints.size(), 2u);
        view->CancelPendingOperation();
        EXPECT_EQ(points.size(), 2u);
        EXPECT_FLOAT_EQ(points[0].x, 200.0f);
        EXPECT_FLOAT_EQ(points[0].y, 0.0f);
        return PlanPointF{points.back().x - 200.0f, points.back().y};
    };
    EXPECT_FLOAT_EQ(firstChord(300.0f).x, 300.0f);
    const PlanPointF border = firstChord(1000.0f);
    EXPECT_LT(border.x, 1000.0f);
    EXPECT_FLOAT_EQ(border.x, std::floor(border.x)) << "shortened by whole millimetres";
    EXPECT_LT(view->Mapping().PlanToDevice(200.0f + border.x, 0.0f).x, view->Mapping().ClientWidthPx());
    EXPECT_GE(view->Mapping().PlanToDevice(201.0f + border.x, 0.0f).x, view->Mapping().ClientWidthPx());
    EXPECT_FLOAT_EQ(firstChord(0.0f).x, border.x);
    EXPECT_FLOAT_EQ(firstChord(1.0e7f).x, border.x);
    EXPECT_FLOAT_EQ(firstChord(1.0e7f).y, 0.0f);

    app().m_fLibParam[static_cast<size_t>('f' - 'a')] = 300.0f;
    view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
    EXPECT_EQ(view->GetStatusText(), "Flex track 300.0mm, 0.0\xB0");
    EXPECT_FLOAT_EQ(view->FlexLengthValue(), 300.0f);
}

TEST_F(FlexInputTest, TheInputStartsOnlyAtAFreeEndInSightWithANumberFree) {
    EXPECT_TRUE(Enabled(ID_INSERT_FLEX_MOUSE));
    const int beeps = doc.BeepCount();
    doc.SetCurrentEnd(doc.LookupEndPosition(a, 2)); // joined to b
    view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
    EXPECT_EQ(Input(), nullptr);
    doc.SetCurrentEnd(doc.LookupEndPosition(loose, 2));
    view->Mapping().CenterOn(5000.0f, 5000.0f, true); // the end out of sight
    view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
    EXPECT_EQ(Input(), nullptr);
    EXPECT_EQ(doc.BeepCount(), beeps + 2);

    view->Mapping().CenterOn(200.0f, 100.0f, true);
    for (uint16_t key = kFirstOwnNumber; key <= kLastOwnNumber; ++key)
        AddDef(key, "Own", "", "", "A", 0, 0, "", "T0,1,", 0);
    platform::MessageRecorder messages;
    view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
    EXPECT_EQ(Input(), nullptr);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "Flex track memory is complete !");

    app().m_strLibParam[static_cast<size_t>('F' - 'A')] = "";
    EXPECT_FALSE(Enabled(ID_INSERT_FLEX_MOUSE)) << "a system without flex track";
}

// Drag the end, double-click it: one step "Add track" and the piece at the current end.
TEST_F(FlexInputTest, ADoubleClickOnTheLastPointBuildsThePieceInOneStep) {
    const size_t steps = doc.UndoCount();
    view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
    DragPoint({500, 0}, {500, 200});
    ASSERT_NE(Input(), nullptr);
    EXPECT_NEAR(Input()->Input().points[1].y, 200.0f, 2.0f);
    EXPECT_EQ(doc.UndoCount(), steps) << "nothing is built while the input runs";
    DoubleClick(At(500, 200));
    EXPECT_EQ(Input(), nullptr);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_TRUE(view->Feedback().flexPoints.empty());
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    CGleis* flex = doc.GetLastInserted();
    ASSERT_NE(flex, nullptr);
    EXPECT_EQ(flex->m_arrEndLinks[0], b);
    EXPECT_EQ(b->m_arrEndLinks[1], flex);
    const CGleisDef* def = app().FindGleisDef(flex->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(IsPointListFlex(*def));
    EXPECT_NEAR(doc.CurrentEnd().m_y, 200.0f, 2.0f);
}

// A double click on the start adds a point in the middle of the last chord; on an inner point
// it deletes that point.
TEST_F(FlexInputTest, DoubleClicksAddAndDeletePoints) {
    const size_t steps = doc.UndoCount();
    view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
    Move(At(200, 0));
    DoubleClick(At(200, 0));
    ASSERT_NE(Input(), nullptr);
    std::vector<PlanPointF> points = Input()->Input().points;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[1].x, 350.0f);
    EXPECT_FLOAT_EQ(points[2].x, 500.0f);
    DoubleClick(At(200, 0));
    ASSERT_EQ(Input()->Input().points.size(), 4u);
    EXPECT_FLOAT_EQ(Input()->Input().points[2].x, 425.0f);
    Move(At(350, 0));
    DoubleClick(At(350, 0));
    points = Input()->Input().points;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[1].x, 425.0f);
    // Delete takes out the grabbed inner point too, and only an inner one.
    const int beeps = doc.BeepCount();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    Move(At(500, 0));
    QApplication::sendEvent(view.get(), &del);
    EXPECT_EQ(Input()->Input().points.size(), 3u);
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    Move(At(425, 0));
    QApplication::sendEvent(view.get(), &del);
    EXPECT_EQ(Input()->Input().points.size(), 2u);
    EXPECT_EQ(doc.GetElementCount(), 3) << "no piece was deleted";
    EXPECT_EQ(doc.UndoCount(), steps) << "editing the points changes no plan";
}

// The last point snaps to a free end within 1.5 track widths and takes the direction into it;
// the built piece is joined there.
TEST_F(FlexInputTest, TheLastPointSnapsToAFreeEnd) {
    view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
    DragPoint({500, 0}, {410, 310}); // loose's open end 0 lies at (400, 300), facing -x
    ASSERT_NE(Input(), nullptr);
    const FlexPointInput& input = Input()->Input();
    ASSERT_TRUE(input.target.has_value());
    EXPECT_EQ(input.target->m_pElement, loose);
    EXPECT_FLOAT_EQ(input.points.back().x, 400.0f);
    EXPECT_FLOAT_EQ(input.points.back().y, 300.0f);
    EXPECT_NEAR(input.endAngle, 0.0f, 1e-5f);
    DragPoint({400, 300}, {400, 380}); // 80 mm away: beyond 45 mm
    EXPECT_FALSE(Input()->Input().target.has_value());
    DragPoint({400, 380}, {395, 290});
    ASSERT_TRUE(Input()->Input().target.has_value());
    DoubleClick(At(400, 300));
    CGleis* flex = doc.GetLastInserted();
    EXPECT_EQ(flex->m_arrEndLinks[1], loose);
    EXPECT_EQ(loose->m_arrEndLinks[0], flex);
}

// The wheel turns the end while the last point is grabbed, else it changes the tension.
TEST_F(FlexInputTest, TheWheelTurnsTheEndOrChangesTheTension) {
    view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
    Move(At(500, 0));
    Wheel(240);
    ASSERT_NE(Input(), nullptr);
    EXPECT_NEAR(Input()->Input().endAngle, 2.0f * kDegToRad, 1e-6f);
    EXPECT_NE(view->GetStatusText().find("mm, 2.0\xB0"), std::string::npos) << view->GetStatusText();
    Move(At(200, 0));
    Wheel(-120);
    EXPECT_FLOAT_EQ(Input()->Input().tension, 2.4f);
}

TEST(FlexInputEditing, WheelLimitsAsATable) {
    struct Case {
        float tension, endDeg;
        float notches;
        bool lastGrabbed, snapped, round;
        float tensionAfter, endDegAfter;
    };
    const Case cases[] = {
        {2.5f, 0.0f, 3.0f, false, false, false, 2.8f, 0.0f},
        {4.95f, 0.0f, 1.0f, false, false, false, 5.0f, 0.0f},
        {1.05f, 0.0f, -1.0f, false, false, false, 1.0f, 0.0f},
        {5.0f, 0.0f, 10.0f, false, false, false, 5.0f, 0.0f},
        {2.5f, 10.0f, 1.0f, true, false, false, 2.5f, 11.0f},
        {2.5f, 10.0f, -2.0f, true, false, false, 2.5f, 8.0f},
        {2.5f, 179.5f, 1.0f, true, false, false, 2.5f, -179.5f},
        {2.5f, 10.3f, 1.0f, true, false, true, 2.5f, 11.0f},
        {2.5f, 10.0f, 1.0f, true, true, false, 2.6f, 10.0f}, // a snapped end keeps its direction
    };
    for (const Case& c : cases) {
        FlexPointInput input;
        input.points = {{0, 0}, {100, 0}};
        input.tension = c.tension;
        input.endAngle = c.endDeg * kDegToRad;
        if (c.snapped)
            input.target = CVerbindPos{};
        WheelFlexInput(input, c.notches, c.lastGrabbed, c.round);
        EXPECT_NEAR(input.tension, c.tensionAfter, 1e-5f) << c.tension << " " << c.notches;
        EXPECT_NEAR(input.endAngle * kRadToDeg, c.endDegAfter, 1e-3f) << c.endDeg << " " << c.notches;
    }
}

TEST(FlexInputEditing, PointsAreAddedUpTo80AndOnlyInnerOnesDeleted) {
    for (const size_t count : {2u, 79u, 80u}) {
        FlexPointInput input;
        for (size_t i = 0; i < count; ++i)
            input.points.push_back({10.0f * static_cast<float>(i), 0.0f});
        const bool room = count < 80;
        EXPECT_EQ(InsertFlexPoint(input), room) << count;
        EXPECT_EQ(input.points.size(), room ? count + 1 : count);
        EXPECT_FLOAT_EQ(input.points.back().x, 10.0f * static_cast<float>(count - 1));
    }
    FlexPointInput input;
    input.points = {{0, 0}, {10, 0}, {20, 0}};
    EXPECT_FALSE(DeleteFlexPoint(input, 0));
    EXPECT_FALSE(DeleteFlexPoint(input, 2));
    EXPECT_TRUE(DeleteFlexPoint(input, 1));
    EXPECT_EQ(input.points.size(), 2u);
    EXPECT_FALSE(DeleteFlexPoint(input, 1)) << "two points stay";
}

TEST(FlexInputEditing, CtrlContinuesTheTurnOfTheLastChords) {
    FlexPointInput input;
    input.startAngle = 0.0f;
    input.points = {{0, 0}, {100, 100}};
    AlignFlexEndAngle(input, false);
    EXPECT_NEAR(input.endAngle, kHalfPi, 1e-5f); // 2 x 45 degrees - the start direction
    input.points = {{0, 0}, {100, 0}, {200, 100}};
    AlignFlexEndAngle(input, false);
    EXPECT_NEAR(input.endAngle, 2.0f * (kPi / 4.0f) - std::atan2(100.0f, 200.0f), 1e-5f);
}

// Esc, the right button: the plan file is as before and no step was taken, also after a change
// of a flex piece was begun.
TEST_F(FlexInputTest, CancellingLeavesThePlanAsItWas) {
    for (int way = 0; way < 2; ++way) {
        const std::string before = SavedPlanBytes(doc);
        const size_t steps = doc.UndoCount();
        view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
        DragPoint({500, 0}, {500, 100});
        Wheel(120);
        Move(At(200, 0));
        DoubleClick(At(200, 0));
        if (way == 0)
            Escape();
        else
            RightClick(At(300, 300));
        EXPECT_EQ(Input(), nullptr) << way;
        EXPECT_EQ(doc.UndoCount(), steps);
        EXPECT_TRUE(SavedPlanBytes(doc) == before) << way;
    }
}

// Change flex symbol loads the current flex piece; moving a point and finishing is one step
// "Change flex track"; Esc leaves the piece as it was.
TEST_F(FlexInputTest, ChangingAFlexPieceIsOneStep) {
    EXPECT_FALSE(Enabled(ID_EDIT_CHANGE_FLEX)) << "b is no flex piece";
    view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
    DragPoint({500, 0}, {500, 100});
    DoubleClick(At(500, 100));
    CGleis* flex = doc.GetLastInserted();
    ASSERT_NE(flex, nullptr);
    doc.SetCurrentPos(flex);
    EXPECT_TRUE(Enabled(ID_EDIT_CHANGE_FLEX));
    const std::string built = SavedPlanBytes(doc);
    const std::string description = app().FindGleisDef(flex->m_nKey)->m_strDescription;
    view->Commands().Dispatch(ID_EDIT_CHANGE_FLEX);
    ASSERT_NE(Input(), nullptr);
    EXPECT_EQ(Input()->Input().edited, flex);
    DragPoint({500, 100}, {500, 150});
    Escape();
    EXPECT_TRUE(SavedPlanBytes(doc) == built);

    const size_t steps = doc.UndoCount();
    view->Commands().Dispatch(ID_EDIT_CHANGE_FLEX);
    DragPoint({500, 100}, {500, 150});
    DoubleClick(At(500, 150));
    EXPECT_EQ(Input(), nullptr);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ChangeFlexTrack);
    const CVerbindPos* far = doc.LookupEndPosition(flex, 2);
    ASSERT_NE(far, nullptr);
    EXPECT_NEAR(far->m_y, 150.0f, 2.0f);
    EXPECT_NE(app().FindGleisDef(flex->m_nKey)->m_strDescription, description);
    doc.Undo();
    CGleis* restored = doc.Elements().back().get();
    EXPECT_EQ(app().FindGleisDef(restored->m_nKey)->m_strDescription, description);
    const CVerbindPos* back = doc.LookupEndPosition(restored, 2);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->m_y, 100.0f, 2.0f);
}

// Ctrl while dragging turns the end on as the last chord turns; the start point stays on the end
// it continues.
TEST_F(FlexInputTest, CtrlAlignsTheEndAndTheStartStays) {
    view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
    DragPoint({500, 0}, {500, 200}, Qt::ControlModifier);
    ASSERT_NE(Input(), nullptr);
    const FlexPointInput& input = Input()->Input();
    const PlanPointF end = input.points.back();
    EXPECT_NEAR(input.endAngle, 2.0f * std::atan2(end.y, end.x - 200.0f), 1e-5f);
    DragPoint({200, 0}, {250, 80});
    EXPECT_FLOAT_EQ(Input()->Input().points.front().x, 200.0f);
    EXPECT_FLOAT_EQ(Input()->Input().points.front().y, 0.0f);
    EXPECT_EQ(Input()->Input().points.size(), 2u);
}

// The curve is drawn inverted over the picture of the plan and goes with the input.
TEST_F(FlexInputTest, TheCurveIsDrawnOverThePlanUntilTheInputEnds) {
    const QImage before = view->RenderToImage();
    view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
    DragPoint({500, 0}, {500, 200});
    const QImage during = view->RenderToImage();
    const QPoint onCurve = At(200.0f + 5.0f, 0.0f); // just after the start, where it leaves the end
    bool drawn = false;
    for (int dy = -2; dy <= 2; ++dy)
        drawn |= before.pixel(onCurve.x(), onCurve.y() + dy) != during.pixel(onCurve.x(), onCurve.y() + dy);
    EXPECT_TRUE(drawn);
    Escape();
    EXPECT_TRUE(view->RenderToImage() == before);
}
