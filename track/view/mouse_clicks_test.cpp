// Operations completed by clicks, driven by synthetic mouse events on an offscreen view:
// automatic connection with its dialog, docking, area selection by entered points, one- and
// two-click placements with their rubber segment and measure, and the right and middle buttons.

#include "platform/ui/command_target.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/auto_connect_dlg.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

#include <QDialog>
#include <QWidget>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A symbol without ends whose reference point is recorded where it lies.
constexpr uint16_t kSign = 1010;

class ClickTest : public MouseTest {
protected:
    ClickTest() {
        // One straight may close a gap; the catch grid takes every point to 10 mm.
        CGleisVerbindRecord straight;
        straight.nKey = kStraight;
        straight.fRadius = 100.0f;
        straight.fChord = 100.0f;
        app().GetGleisList().m_arrGleisVerbind = {straight};
        AddDef(kSign, "Signal", "S1", "", "S", 1, 0, "Sign\n", "AT0,20,T90,20,T90,20,T90,20", 0);
        app().RebuildSymbolMaps();
        view->GetMouseSettings().gridCatch = 1;
        view->GetMouseSettings().gridSpace = 10;
    }
    bool Enabled(unsigned id) {
        platform::CommandUi ui;
        ui.id = id;
        view->Commands().Update(ui);
        return ui.enabled;
    }
    // A placement that records its points and adds a loose straight at the first one.
    TwoClickPlacement Recording(bool chained = false) {
        TwoClickPlacement p;
        p.snapMode = 0;
        p.chained = chained;
        p.undoCode = UndoAction::InsertDimension;
        p.place = [this](PlanPointF first, float dx, float dy, float) {
            placed.push_back({first.x, first.y, dx, dy});
            return doc.AddElement(kStraight, first.x, first.y, 0, 0, 9, 0) != nullptr;
        };
        return p;
    }
    std::vector<std::array<float, 4>> placed;
    // Whether a line crosses the pixel column at the point (within a pixel up or down) in one
    // picture and not the other.
    static bool Crossed(const QImage& without, const QImage& with, DevicePoint at) {
        for (int dy = -1; dy <= 1; ++dy)
            if (without.pixel(at.x, at.y + dy) != with.pixel(at.x, at.y + dy))
                return true;
        return false;
    }
};

} // namespace

TEST_F(ClickTest, AutomaticConnectionClosesTheGapWithLibraryPieces) {
    CGleis* c = doc.AddElement(kStraight, 300, 0, 0, 0, 9, 0); // a gap of one straight after b
    doc.RecalcAllEnds();
    c->m_nHeight0 = c->m_nHeight1 = 40;
    doc.CheckPoint(UndoAction::AddTrack);
    platform::ScriptedRunner runner;
    const platform::ScopedModalRunner scoped(runner);
    runner.Push({CAutoVerbindDlg::kId, {}, CAutoVerbindDlg::kContinue}); // the full dialog starts it
    runner.Push({CAutoVerbindDlg::kId, {}, platform::IDOK});             // "&Resume" takes the chain

    Click(At(200, 0)); // b's free end
    ASSERT_TRUE(Enabled(ID_EDIT_AUTO_CONNECT));
    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_AUTO_CONNECT));
    ASSERT_TRUE(view->HoldsCapture());
    Click(At(300, 0)); // c's free end 1
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_TRUE(runner.Exhausted());
    ASSERT_EQ(doc.GetElementCount(), 5);
    CGleis* piece = doc.Elements().back().get();
    EXPECT_NEAR(piece->m_x, 200.0f, 0.01f);
    EXPECT_NEAR(piece->m_y, 0.0f, 0.01f);
    EXPECT_EQ(piece->m_arrEndLinks[0], b);
    EXPECT_EQ(b->m_arrEndLinks[1], piece);
    EXPECT_EQ(piece->m_arrEndLinks[1], c);
    EXPECT_EQ(c->m_arrEndLinks[0], piece);
    EXPECT_FALSE(piece->m_bMarked);
    EXPECT_EQ(piece->m_nHeight0, 0); // the heights step from A's to B's
    EXPECT_EQ(piece->m_nHeight1, 40);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Connect);
    EXPECT_FALSE(doc.HasCurrentEnd());
    doc.Undo();
    EXPECT_EQ(doc.GetElementCount(), 4);
}

TEST_F(ClickTest, AutomaticConnectionThatFindsNothingUsableChangesNothing) {
    doc.AddElement(kStraight, 300, 0, 0, 0, 9, 0);
    doc.RecalcAllEnds();
    struct Case {
        const char* name;
        PlanPointF from, to; // the current end and the clicked point
        int dialogs;         // dialogs shown
        int secondResult;    // the button of the short dialog
        bool beeps;
    };
    const Case cases[] = {
        {"nothing under the pointer", {200, 0}, {300, -300}, 0, 0, true},
        {"the other end of the same element", {400, 300}, {500, 300}, 0, 0, false},
        {"a reference point", {200, 0}, {450, 300}, 0, 0, true},
        {"a joined end", {400, 300}, {100, 0}, 0, 0, true},
        {"the chain shown and then cancelled", {200, 0}, {300, 0}, 2, platform::IDCANCEL, false},
    };
    for (const Case& c : cases) {
        platform::ScriptedRunner runner;
        const platform::ScopedModalRunner scoped(runner);
        runner.Push({CAutoVerbindDlg::kId, {}, CAutoVerbindDlg::kContinue});
        runner.Push({CAutoVerbindDlg::kId, {}, c.secondResult});
        Click(At(c.from.x, c.from.y));
        const std::string before = SavedPlanBytes(doc);
        const int beeps = doc.BeepCount();
        ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_AUTO_CONNECT)) << c.name;
        Click(At(c.to.x, c.to.y));
        EXPECT_FALSE(view->HoldsCapture()) << c.name;
        EXPECT_EQ(static_cast<int>(runner.Records().size()), c.dialogs) << c.name;
        EXPECT_EQ(doc.BeepCount(), beeps + (c.beeps ? 1 : 0)) << c.name;
        EXPECT_TRUE(SavedPlanBytes(doc) == before) << c.name;
        EXPECT_FALSE(doc.CanUndo()) << c.name;
    }
}

TEST_F(ClickTest, AClickDuringTheSearchEndsItAndReachesNothingElse) {
    // Five records of the straight make the search look at waiting input; a gap of 50 mm cannot
    // be closed with them.
    auto& records = app().GetGleisList().m_arrGleisVerbind;
    records.assign(5, records.front());
    doc.AddElement(kStraight, 250, 0, 0, 0, 9, 0);
    doc.RecalcAllEnds();
    platform::ScriptedRunner runner;
    const platform::ScopedModalRunner scoped(runner);
    runner.Push({CAutoVerbindDlg::kId, {}, CAutoVerbindDlg::kContinue});
    platform::MessageRecorder messages{platform::IDCANCEL};
    Click(At(200, 0));
    const std::string before = SavedPlanBytes(doc);
    view->Commands().Dispatch(ID_EDIT_AUTO_CONNECT);
    // A click on the loose piece waits in the queue while the search runs.
    const QPoint p = At(450, 300);
    QCoreApplication::postEvent(view->viewport(),
                                new QMouseEvent(QEvent::MouseButtonPress, QPointF(p), QPointF(p),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    Click(At(250, 0));
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Last().text.find("Search was canceled"), std::string::npos);
    EXPECT_NE(doc.GetCurrentPos(), loose); // the click went to the search, not to the plan
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
    EXPECT_FALSE(view->HoldsCapture());
}

TEST_F(ClickTest, ConnectionDialogShowsTheSettingsAndStoresThemOnlyWhenSearching) {
    AutoConnectSettings settings;
    settings.nMinDistance = 40;
    struct Case {
        int result;
        bool stored;
    };
    for (const Case c : {Case{CAutoVerbindDlg::kContinue, true}, Case{platform::IDCANCEL, false},
                         Case{platform::IDOK, true}}) {
        AutoConnectSettings kept = settings;
        platform::ScriptedRunner runner;
        const platform::ScopedModalRunner scoped(runner);
        runner.Push(
            {CAutoVerbindDlg::kId, {{CAutoVerbindDlg::kMinDistance, "120"}}, c.result},
            [](platform::Dialog& d) { static_cast<CAutoVerbindDlg&>(d).m_lines.at(0).selected = false; });
        CAutoVerbindDlg dlg(app().GetGleisList(), kept, true, false, "");
        ASSERT_EQ(dlg.m_lines.size(), 1u);
        EXPECT_EQ(dlg.m_lines[0].text, "Gerade\tStraight");
        dlg.DoModal();
        EXPECT_EQ(runner.Records().at(0).shown.at(CAutoVerbindDlg::kMinDistance), "40");
        EXPECT_EQ(app().GetGleisList().m_arrGleisVerbind[0].bEnabled, c.stored ? 0 : 1) << c.result;
        EXPECT_EQ(kept.nMinDistance, c.stored ? 120 : 40) << c.result; // the values as typed
        app().GetGleisList().m_arrGleisVerbind[0].bEnabled = 1;
    }
    // A distance beyond its range keeps the dialog open.
    platform::ScriptedRunner runner;
    const platform::ScopedModalRunner scoped(runner);
    runner.Push({CAutoVerbindDlg::kId, {{CAutoVerbindDlg::kMinRadius, "10001"}}, platform::IDOK});
    CAutoVerbindDlg dlg(app().GetGleisList(), settings, false, true, "");
    EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
    EXPECT_TRUE(runner.Records().at(0).refused);
}

TEST_F(ClickTest, DockingPutsTheSelectedSymbolOnTheClickedElement) {
    CGleis* house = doc.AddElement(kSign, 300, -200, 0, 0, 9, 0);
    doc.RecalcAllEnds();
    EXPECT_FALSE(Enabled(ID_EDIT_DOCK_SYMBOL)); // nothing dockable selected
    Click(At(300, -200));
    ASSERT_EQ(doc.GetCurrentPos(), house);
    ASSERT_TRUE(Enabled(ID_EDIT_DOCK_SYMBOL));

    // No target under the pointer, the symbol itself, or a marked piece: a beep, and docking
    // ends unchanged.
    a->m_bMarked = true;
    for (QPoint miss : {At(650, -250), At(300, -200), At(50, 0)}) {
        view->Commands().Dispatch(ID_EDIT_DOCK_SYMBOL);
        ASSERT_TRUE(view->HoldsCapture());
        Move(miss);
        ASSERT_NE(ThePendingOperation().As<DockOperation>(), nullptr);
        EXPECT_EQ(ThePendingOperation().As<DockOperation>()->Target(), nullptr);
        const int beeps = doc.BeepCount();
        Click(miss);
        EXPECT_EQ(doc.BeepCount(), beeps + 1);
        EXPECT_FALSE(view->HoldsCapture());
        EXPECT_EQ(house->m_pAnchor1, nullptr);
    }
    view->Commands().Dispatch(ID_EDIT_DOCK_SYMBOL);
    Move(At(450, 300));
    ASSERT_NE(ThePendingOperation().As<DockOperation>(), nullptr);
    EXPECT_EQ(ThePendingOperation().As<DockOperation>()->Target(), loose);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::BitmapCursor);
    Click(At(450, 300));
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(house->m_pAnchor1, loose);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::DockSymbols);
}

TEST_F(ClickTest, AreaSelectionMarksWhatTheEnteredPolygonEncloses) {
    struct Case {
        const char* name;
        std::vector<PlanPointF> points; // the last one is double-clicked
        Qt::KeyboardModifiers mods;
        int marked;
        const char* status; // the marked length shown
    };
    const Case cases[] = {
        {"around the joined pair",
         {{-50, -50}, {250, -50}, {250, 50}, {-50, 50}},
         Qt::NoModifier,
         2,
         "Marked length:  0.20 m"},
        {"a triangle over the loose piece",
         {{350, 250}, {550, 250}, {450, 380}},
         Qt::NoModifier,
         1,
         "Marked length:  0.10 m"},
        {"two points select nothing", {{-50, -50}, {250, 50}}, Qt::NoModifier, 0, ""},
        {"the sign and the loose piece",
         {{250, -300}, {600, -300}, {600, 350}, {250, 350}},
         Qt::NoModifier,
         2,
         "Marked length:  0.10 m"},
        // Shift, as the prompt says, takes only pieces with states; Ctrl changes nothing.
        {"only pieces with ends",
         {{250, -300}, {600, -300}, {600, 350}, {250, 350}},
         Qt::ShiftModifier,
         1,
         "Marked length:  0.10 m"},
        {"Ctrl takes every piece",
         {{250, -300}, {600, -300}, {600, 350}, {250, 350}},
         Qt::ControlModifier,
         2,
         "Marked length:  0.10 m"},
    };
    doc.AddElement(kSign, 300, -200, 0, 0, 9, 0);
    doc.RecalcAllEnds();
    for (const Case& c : cases) {
        doc.ClearMarks();
        ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_SELECT_TRACKS)) << c.name;
        EXPECT_EQ(view->GetStatusText().substr(0, 12), "Select area.");
        for (size_t i = 0; i + 1 < c.points.size(); ++i) {
            Click(At(c.points[i].x, c.points[i].y));
            Move(At(c.points[i + 1].x, c.points[i + 1].y));
            ASSERT_TRUE(view->Feedback().rubber) << c.name;
            EXPECT_NEAR(view->Feedback().rubberFrom.x, c.points[i].x, 3.0f) << c.name;
        }
        DoubleClick(At(c.points.back().x, c.points.back().y), c.mods);
        EXPECT_FALSE(view->HoldsCapture()) << c.name;
        EXPECT_EQ(ThePendingOperation().As<PointEntryOperation>(), nullptr) << c.name;
        EXPECT_EQ(doc.CountMarked(), c.marked) << c.name;
        EXPECT_EQ(view->GetStatusText(), c.status) << c.name;
        EXPECT_EQ(doc.GetCurrentPos(), nullptr) << c.name;
    }
    EXPECT_TRUE(loose->m_bMarked);
}

TEST_F(ClickTest, PointEntryOutsideThePlanningSquareOnlyBeepsAndStopsAtEightyPoints) {
    view->Mapping().SetAreaLimit(1000); // the square reaches 500 mm from the middle
    view->Mapping().SetScrollSizes();
    view->Mapping().CenterOn(400.0f, 0.0f, true);
    view->Commands().Dispatch(ID_EDIT_SELECT_TRACKS);
    const int beeps = doc.BeepCount();
    Click(At(600, 0));
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    ASSERT_NE(ThePendingOperation().As<PointEntryOperation>(), nullptr);
    EXPECT_EQ(ThePendingOperation().As<PointEntryOperation>()->Count(), 0);
    EXPECT_TRUE(view->HoldsCapture());
    for (int i = 0; i < 81; ++i)
        Click(At(static_cast<float>(i * 5), static_cast<float>(i % 2) * 50));
    EXPECT_EQ(ThePendingOperation().As<PointEntryOperation>()->Count(), 80);
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
}

TEST_F(ClickTest, SegmentMeasureGivesLengthAngleOrRadius) {
    struct Case {
        PlanPointF from, to;
        int style;
        float arc;
        const char* text;
    };
    const Case cases[] = {
        {{0, 0}, {0, 250}, 0, 0, "Length=250mm (dx=0, dy=250/ 0.0\x82)"},
        {{0, 0}, {-300, 0}, 0, 0, "Length=300mm (dx=300, dy=0/ 90.0\x82)"},
        {{10, 10}, {40, -30}, 0, 0, "Length=50mm (dx=30, dy=40/ 36.9\x82)"},
        {{5, 5}, {5, 5}, 0, 0, "Length=0mm (dx=0, dy=0/ 0.0\x82)"},
        {{0, 0}, {0, 100}, 1, 0, "r=50mm"},
        {{0, 0}, {200, 0}, 2, 180, "r=100mm, -180\xB0 (dx=200, dy=0)"},
        {{0, 0}, {200, 0}, 2, -60, "r=200mm, 60\xB0 (dx=200, dy=0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTrackView::SegmentMeasure(c.from, c.to, c.style, c.arc), c.text) << c.text;
}

TEST_F(ClickTest, TwoClickPlacementTakesTheFirstPointAndTheSecondAxisParallelWithShift) {
    view->ArmTwoClickPlacement(Recording());
    ASSERT_TRUE(view->HoldsCapture());
    Move(At(100, 200));
    ASSERT_NE(ThePendingOperation().As<TwoClickOperation>(), nullptr);
    EXPECT_EQ(ThePendingOperation().As<TwoClickOperation>()->Step(), 1);
    EXPECT_TRUE(view->Feedback().marker);
    Click(At(100, 200));
    EXPECT_EQ(ThePendingOperation().As<TwoClickOperation>()->Step(), 2);
    Move(At(400, 230), Qt::ShiftModifier);
    ASSERT_TRUE(view->Feedback().rubber);
    EXPECT_FLOAT_EQ(view->Feedback().rubberTo.y, 200.0f);
    EXPECT_EQ(view->GetStatusText(), "Length=300mm (dx=300, dy=0/ 90.0\x82)");
    EXPECT_FALSE(view->GetInfoBoxRect().isEmpty());
    const QImage shown = view->RenderToImage();
    Click(At(400, 230), Qt::ShiftModifier);
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], (std::array<float, 4>{100, 200, 300, 0}));
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertDimension);
    EXPECT_TRUE(view->GetInfoBoxRect().isEmpty());
    // The rubber line was painted over the picture and is gone afterwards.
    const DevicePoint mid = view->Mapping().PlanToDevice(250, 200);
    EXPECT_TRUE(Crossed(view->RenderToImage(), shown, mid));

    // With an arc angle the rubber segment is an arc whose tangent turns by minus that angle:
    // 90 degrees over a chord of 300 bulge 62 mm to the left of it.
    view->ArmTwoClickPlacement(Recording());
    Click(At(100, 200));
    view->SetArcAngle(90.0f);
    const QImage straight = view->RenderToImage();
    Move(At(400, 200));
    EXPECT_EQ(view->Feedback().rubberStyle, 2);
    EXPECT_EQ(view->GetStatusText(), "r=212mm, -90\xB0 (dx=300, dy=0)");
    const QImage arc = view->RenderToImage();
    EXPECT_TRUE(Crossed(straight, arc, view->Mapping().PlanToDevice(250, 262)));
    EXPECT_FALSE(Crossed(straight, arc, view->Mapping().PlanToDevice(250, 138)));
    Escape();
    EXPECT_TRUE(placed.size() == 1u);

    // A second click on the first spot ends without placing anything.
    view->ArmTwoClickPlacement(Recording());
    Click(At(100, 200));
    Click(At(100, 200));
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(placed.size(), 1u);
}

TEST_F(ClickTest, InputAsksForTheCrosshairWhenTheSettingIsOn) {
    for (bool on : {false, true}) {
        view->GetMouseSettings().crosshair = on;
        view->ArmTwoClickPlacement(Recording());
        Move(At(100, 200));
        EXPECT_EQ(view->CrosshairShown(), on);
        Escape();
        EXPECT_FALSE(view->CrosshairShown()); // cancelling erases it
    }
}

TEST_F(ClickTest, ChainedPlacementStartsEachPieceWhereTheLastEndedAndRecordsOneStep) {
    doc.CheckPoint(UndoAction::AddTrack);
    view->Mapping().SetAreaLimit(1000);
    view->Mapping().SetScrollSizes();
    view->Mapping().CenterOn(400.0f, 0.0f, true);
    view->ArmTwoClickPlacement(Recording(true));
    const int beeps = doc.BeepCount();
    Click(At(600, 0)); // outside the planning square: a beep, still waiting for the first point
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    ASSERT_NE(ThePendingOperation().As<TwoClickOperation>(), nullptr);
    EXPECT_EQ(ThePendingOperation().As<TwoClickOperation>()->Step(), 0);
    for (PlanPointF p : {PlanPointF{100, 100}, {200, 100}, {200, 200}})
        Click(At(p.x, p.y));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1], (std::array<float, 4>{200, 100, 0, 100}));
    EXPECT_TRUE(view->HoldsCapture());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    Escape();
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertDimension);
    doc.Undo(); // both pieces go in one step
    EXPECT_EQ(doc.GetElementCount(), 3);
}

TEST_F(ClickTest, ArmingAnotherOperationEndsTheRunningOneAsEscapeWould) {
    doc.CheckPoint(UndoAction::AddTrack);
    view->ArmTwoClickPlacement(Recording(true));
    for (PlanPointF p : {PlanPointF{100, 100}, {200, 100}, {200, 200}})
        Click(At(p.x, p.y));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    // One operation at a time: the chain ends with its step before the next one runs.
    view->ArmSingleClickPlacement({false, UndoAction::AddTrack, [](PlanPointF) { return false; }});
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertDimension);
    EXPECT_EQ(ThePendingOperation().As<TwoClickOperation>(), nullptr);
    EXPECT_NE(ThePendingOperation().As<SingleClickOperation>(), nullptr);
    EXPECT_TRUE(view->HoldsCapture());
    EXPECT_FALSE(view->Feedback().rubber);
    Escape();
    EXPECT_EQ(ThePendingOperation().operation, nullptr);
}

TEST_F(ClickTest, SingleClickPlacementOutsideThePlanningSquareBeepsAndStaysArmed) {
    view->Mapping().SetAreaLimit(1000);
    view->Mapping().SetScrollSizes();
    view->Mapping().CenterOn(400.0f, 0.0f, true);
    std::vector<PlanPointF> at;
    SingleClickPlacement placement;
    placement.snap = true;
    placement.undoCode = UndoAction::AddTrack;
    placement.place = [&](PlanPointF p) {
        at.push_back(p);
        return doc.AddElement(kSymbol, p.x, p.y, 0, 0, 9, 0) != nullptr;
    };
    view->ArmSingleClickPlacement(placement);
    const int beeps = doc.BeepCount();
    Click(At(600, 0));
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_TRUE(view->HoldsCapture());
    EXPECT_TRUE(at.empty());
    Click(At(301, 52));
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_EQ(at.size(), 1u);
    EXPECT_FLOAT_EQ(at[0].x, 300.0f);
    EXPECT_FLOAT_EQ(at[0].y, 50.0f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
}

TEST_F(ClickTest, SnappingAndPlacingBesideThePlan) {
    LogicalPoint p{1234, -567};
    EXPECT_FLOAT_EQ(view->SnapDevicePoint(p, 0, false).x, 1230.0f);
    EXPECT_EQ(p, (LogicalPoint{1230, -570}));
    LogicalPoint held{1234, -567};
    view->SnapDevicePoint(held, 0, true);
    EXPECT_EQ(held, (LogicalPoint{1234, -567}));

    // Within reach of a framework edge, mode 2 takes a point onto the edge and mode 1 onto its
    // nearer corner; elsewhere, and in mode 0, the point goes to the grid.
    doc.AddElement(kPlate, 0, -500, 0, 0, 9, 0); // its edge runs along y = -500
    doc.CollectFrameworkEdges(0.0f);
    ASSERT_FALSE(doc.FrameworkEdges().empty());
    struct SnapCase {
        float x, y;
        int mode;
        float toX, toY;
    };
    for (const SnapCase& c : {SnapCase{123, -480, 2, 123, -500}, SnapCase{490, -485, 1, 500, -500},
                              SnapCase{123, -480, 1, 120, -480}, SnapCase{490, -485, 0, 490, -490},
                              SnapCase{123, -440, 2, 120, -440}}) {
        const PlanPointF q = view->SnapPoint(c.x, c.y, c.mode, false);
        EXPECT_NEAR(q.x, c.toX, 0.01f) << c.mode << " " << c.y;
        EXPECT_NEAR(q.y, c.toY, 0.01f) << c.mode << " " << c.y;
    }

    const QRect window(0, 0, 1000, 800);
    struct Case {
        QRect target;
        QPoint topLeft;
    };
    const Case cases[] = {
        {QRect(100, 300, 50, 50), QPoint(155, 275)}, // more room on the right
        {QRect(800, 300, 50, 50), QPoint(695, 275)}, // more room on the left
        {QRect(100, 760, 50, 30), QPoint(155, 700)}, // kept above the window's bottom
        {QRect(980, -40, 20, 20), QPoint(875, 0)},   // and below its top
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTrackView::PlaceBeside(QRect(0, 0, 100, 100), c.target, window).topLeft(), c.topLeft)
            << c.target.x() << "," << c.target.y();
}

TEST_F(ClickTest, PlanPolylineIsDrawnOverThePicture) {
    const DevicePoint mid = view->Mapping().PlanToDevice(250, 150);
    const QImage before = view->RenderToImage();
    view->ShowPlanPolyline({{100, 150}, {400, 150}});
    const QImage with = view->RenderToImage();
    EXPECT_TRUE(Crossed(before, with, mid));
    view->ShowPlanPolyline({});
    EXPECT_FALSE(Crossed(before, view->RenderToImage(), mid));
}

TEST_F(ClickTest, MiddleAndRightButtonsDoTheConfiguredAction) {
    std::vector<QPoint> menus;
    view->SetContextMenuSink([&](const QPoint& at) { menus.push_back(at); });
    auto middle = [&](QPoint p) { Send(QEvent::MouseButtonPress, p, Qt::MiddleButton, Qt::MiddleButton); };
    struct Case {
        const char* name;
        int action;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"rotate", 0, [&] { return loose->m_nVariant == 1; }},
        {"context menu", 4, [&] { return menus.size() == 1; }},
        {"toggle connection", 6, [&] { return b->m_arrEndLinks[0] == nullptr; }},
        {"undo", 5,
         [&] {
             const auto& elements = doc.Elements();
             return (*std::next(elements.begin()))->m_arrEndLinks[0] == elements.front().get();
         }},
        {"delete", 1, [&] { return doc.GetElementCount() == 2; }},

    };
    app().m_mapKeyToDef[kStraight]->m_nVariantCount = 1; // a straight that can be turned over
    doc.CheckPoint(UndoAction::AddTrack);
    for (const Case& c : cases) {
        view->RenderToImage(); // the repaint between two actions records the ends again
        view->GetMouseSettings().buttonAction = c.action;
        if (c.action == 0)
            Click(At(450, 300)); // the loose piece
        if (c.action == 1)
            Click(At(150, 0)); // b
        if (c.action == 6)
            Click(At(100, 0)); // the joint of a and b
        middle(At(450, 300));
        EXPECT_TRUE(c.done()) << c.name;
    }
    // Centring on the clicked point.
    view->GetMouseSettings().buttonAction = 2;
    const PlanPointF target = view->ClientToPlan(700, 500);
    middle(QPoint(700, 500));
    const PlanPointF centre =
        view->ClientToPlan(view->Mapping().ClientWidthPx() / 2, view->Mapping().ClientHeightPx() / 2);
    EXPECT_NEAR(centre.x, target.x, 4.0f);
    EXPECT_NEAR(centre.y, target.y, 4.0f);
    // The right button does it only when the context menu is not on it.
    view->GetMouseSettings().buttonAction = 4;
    RightClick(QPoint(20, 30));
    EXPECT_EQ(menus.size(), 1u);
    view->GetMouseSettings().contextMenuOnRight = false;
    RightClick(QPoint(20, 30));
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus.back(), QPoint(20, 30));
    // Nothing while an operation holds the mouse.
    view->Commands().Dispatch(ID_EDIT_SELECT_TRACKS);
    middle(QPoint(20, 30));
    EXPECT_EQ(menus.size(), 2u);
    EXPECT_TRUE(view->HoldsCapture());
}

TEST_F(ClickTest, CommandsHideTheSymbolBarUntilTheirOperationEnds) {
    int toggles = 0;
    view->SetSymbolBarSink([&] { ++toggles; });
    Click(At(200, 0)); // picking is no armed operation
    EXPECT_EQ(toggles, 0);
    view->Commands().Dispatch(ID_EXTRAS_DISTANCE);
    EXPECT_EQ(toggles, 1);
    Click(At(400, 300)); // measured: the operation ends by itself
    EXPECT_EQ(toggles, 2);
    view->Commands().Dispatch(ID_EDIT_SELECT_TRACKS);
    view->Commands().Dispatch(ID_EDIT_SELECT_TRACKS); // armed again: shown and hidden once more
    EXPECT_EQ(toggles, 5);
    Escape();
    EXPECT_EQ(toggles, 6);

    // A view that closes during its operation brings the bar back.
    int second = 0;
    auto other = std::make_unique<CTrackView>(&doc);
    other->SetSymbolBarSink([&] { ++second; });
    other->Commands().Dispatch(ID_EDIT_SELECT_TRACKS);
    EXPECT_EQ(second, 1);
    other.reset();
    EXPECT_EQ(second, 2);
    EXPECT_EQ(toggles, 6);
}
