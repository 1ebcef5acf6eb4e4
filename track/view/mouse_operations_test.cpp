// Mouse operations of the plan view driven by synthetic mouse and key events on an offscreen view:
// picking, marking, the rubber band, dragging and dropping, measuring, and cancelling each of them.

#include "platform/ui/command_target.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>

// The straights' reference points lie at their middles: a at (50, 0), b at (150, 0) and the loose
// piece at (450, 300); their ends 1 and 2 lie 50 to either side.

TEST_F(MouseTest, ClickPicksEndsAndElementsAndFillsTheDistancePane) {
    Click(At(200, 0)); // the free far end of b
    ASSERT_TRUE(doc.HasCurrentEnd());
    EXPECT_EQ(doc.GetCurrentEnd()->m_pElement, b);
    EXPECT_EQ(doc.GetCurrentEnd()->m_nEnd, 2);
    EXPECT_EQ(view->DistanceText(), "<- ??? ->");

    // A joined piece is selected, not picked up.
    Press(At(150, 0));
    EXPECT_EQ(doc.GetCurrentPos(), b);
    EXPECT_FALSE(doc.HasCurrentEnd());
    EXPECT_FALSE(view->HoldsCapture());
    Release(At(150, 0));

    const PlanPointF p0 = view->ClientToPlan(At(150, 0).x(), At(150, 0).y());
    const PlanPointF p1 = view->ClientToPlan(At(450, 300).x(), At(450, 300).y());
    Press(At(450, 300)); // a loose piece is picked up for dragging
    EXPECT_EQ(doc.GetCurrentPos(), loose);
    EXPECT_TRUE(view->HoldsCapture());
    Release(At(450, 300)); // released where it was taken: nothing moved, nothing recorded
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_FALSE(doc.CanUndo());
    char pane[32];
    std::snprintf(pane, sizeof pane, "<- %.0f ->",
                  std::hypot(std::round(p1.x) - std::round(p0.x), std::round(p1.y) - std::round(p0.y)));
    EXPECT_EQ(view->DistanceText(), pane);
}

TEST_F(MouseTest, ShiftClickMarksAndShowsTheMarkedLength) {
    Click(At(150, 0));
    // The first Shift-click after a plain selection marks both pieces.
    Click(At(50, 0), Qt::ShiftModifier);
    EXPECT_TRUE(a->m_bMarked);
    EXPECT_TRUE(b->m_bMarked);
    EXPECT_EQ(doc.m_nMarkedCount, 2);
    EXPECT_EQ(doc.GetCurrentPos(), nullptr);
    EXPECT_EQ(view->GetStatusText(), "Marked length:  0.20 m");
    Click(At(50, 0), Qt::ShiftModifier); // toggles back
    EXPECT_FALSE(a->m_bMarked);
    EXPECT_EQ(doc.m_nMarkedCount, 1);
    EXPECT_EQ(view->GetStatusText(), "Marked length:  0.10 m");
    // A plain click clears the marks.
    Click(At(450, 300));
    EXPECT_EQ(doc.CountMarked(), 0);
}

struct BandCase {
    const char* name;
    float toX, toY;
    Qt::KeyboardModifiers mods;
    int marked; // -1: the band was a click and deselects
};

TEST_F(MouseTest, RubberBandMarksWhatLiesInside) {
    const BandCase cases[] = {
        {"wide band over the loose piece", 600, 400, Qt::NoModifier, 1},
        {"wide band over the joined pair", -100, -100, Qt::NoModifier, 2},
        {"with Shift only switches", 600, 400, Qt::ShiftModifier, 0},
        {"short band deselects", 270, 170, Qt::NoModifier, -1},
    };
    for (const BandCase& c : cases) {
        Click(At(150, 0)); // b is current
        Press(At(250, 150), c.mods);
        EXPECT_TRUE(view->HoldsCapture()) << c.name;
        Drag(At(c.toX, c.toY), c.mods);
        view->RenderToImage(); // the band is painted over the cached picture
        Release(At(c.toX, c.toY), c.mods);
        EXPECT_FALSE(view->HoldsCapture()) << c.name;
        EXPECT_EQ(doc.GetCurrentPos(), nullptr) << c.name;
        EXPECT_EQ(doc.CountMarked(), std::max(0, c.marked)) << c.name;
        if (c.marked == 1) {
            EXPECT_TRUE(loose->m_bMarked) << c.name;
        }
    }
}

TEST_F(MouseTest, LoosePieceDroppedOnAFreeEndJoinsIt) {
    doc.CheckPoint(UndoAction::AddTrack); // the plan as built is the step the drag goes back to
    Press(At(450, 300));
    Drag(At(350, 200));
    view->RenderToImage(); // the ghost follows the mouse; the plan itself is untouched
    EXPECT_FLOAT_EQ(loose->m_x, 400.0f);
    Drag(At(255, 4)); // end 1 lands 5 mm beside b's free end
    Release(At(255, 4));
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_NEAR(loose->m_x, 200.0f, 0.01f);
    EXPECT_NEAR(loose->m_y, 0.0f, 0.01f);
    EXPECT_NEAR(loose->m_angle, 0.0f, 1e-4f);
    EXPECT_EQ(loose->m_arrEndLinks[0], b);
    EXPECT_EQ(b->m_arrEndLinks[1], loose);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);
    // One step undoes the whole drag.
    doc.Undo();
    ASSERT_EQ(doc.GetElementCount(), 3);
    const CGleis& back = *doc.Elements().back();
    EXPECT_FLOAT_EQ(back.m_x, 400.0f);
    EXPECT_FLOAT_EQ(back.m_y, 300.0f);
    EXPECT_EQ(back.m_arrEndLinks[0], nullptr);
}

// Pixels that are not the background in a small box around a plan point.
int InkAround(const QImage& image, QPoint centre) {
    int ink = 0;
    for (int y = centre.y() - 3; y <= centre.y() + 3; ++y)
        for (int x = centre.x() - 3; x <= centre.x() + 3; ++x)
            if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++ink;
    return ink;
}

// A dragged piece leaves its place: the picture shows it only where it goes, and again at its
// place when the drag is given up.
TEST_F(MouseTest, DraggedPieceIsDrawnOnlyWhereItGoes) {
    const QPoint home = At(450, 300), away = At(650, 450), end = At(400, 300);
    // What the grid alone leaves in the two boxes.
    const uint8_t shown = doc.Layers()[9].visibility;
    doc.Layers()[9].visibility = 0;
    doc.UpdateAllViews(0);
    const QImage empty = view->RenderToImage();
    const int gridAtHome = InkAround(empty, home), gridAway = InkAround(empty, away);
    const int gridAtEnd = InkAround(empty, end);
    doc.Layers()[9].visibility = shown;
    doc.UpdateAllViews(0);
    ASSERT_GT(InkAround(view->RenderToImage(), home), gridAtHome);
    Press(home);
    Drag(At(640, 440));
    Drag(away);
    const QImage dragging = view->RenderToImage();
    EXPECT_EQ(InkAround(dragging, home), gridAtHome) << "a copy stays at the old place";
    EXPECT_EQ(InkAround(dragging, end), gridAtEnd) << "the open end is marked at the old place";
    EXPECT_GT(InkAround(dragging, away), gridAway) << "the ghost";
    Escape();
    const QImage back = view->RenderToImage();
    EXPECT_GT(InkAround(back, home), gridAtHome);
    EXPECT_EQ(InkAround(back, away), gridAway);
}

TEST_F(MouseTest, DroppedPieceFarFromAnyEndStaysLooseAndShiftTurnsIt) {
    Press(At(450, 300));
    Drag(At(650, 400));
    Release(At(650, 400));
    EXPECT_NEAR(loose->m_x, 600.0f, 3.0f); // to the pixel
    EXPECT_NEAR(loose->m_y, 400.0f, 3.0f);
    EXPECT_EQ(loose->m_arrEndLinks[0], nullptr);
    EXPECT_EQ(loose->m_arrEndLinks[1], nullptr);

    // Shift turns the piece towards the pointer and leaves its place.
    const float x = loose->m_x;
    Press(At(650, 400));
    Drag(At(x, 500), Qt::ShiftModifier);
    Release(At(x, 500), Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(loose->m_x, x);
    EXPECT_NEAR(loose->m_angle, kPi / 2, 0.02f);
}

TEST_F(MouseTest, EscapeInTheMiddleOfEveryOperationLeavesThePlanAsItWas) {
    CGleis* house = doc.AddElement(kSymbol, 300, -200, 0, 0, 9, 0); // a symbol that docks
    doc.RecalcAllEnds();
    auto addAt = [&](float x, float y) { return doc.AddElement(kStraight, x, y, 0, 0, 9, 0) != nullptr; };
    TwoClickPlacement placement;
    placement.undoCode = UndoAction::InsertDimension;
    placement.place = [&](PlanPointF first, float, float, float) { return addAt(first.x, first.y); };
    platform::MessageRecorder messages;
    loose->m_strText = "Label"; // shown beside the loose piece once it is current
    loose->m_fTextSize = 40.0f;
    // A drawn line of its own, reshaped by its point handles.
    AddDef(55001, "Line", "", "", "A", 0, 0, "Line\n", "IT0.00,0,PL100.0,AIT90.00,50.0,#\n", 0);
    app().RebuildSymbolMaps();
    CGleis* line = doc.AddElement(55001, 0, -400, 0, 0, 9, 0);
    AddDef(55002, "Bild", "", "", "A", 0, 0, "Sketch\n", "AG200,100,2.0000,0,sketch.png,#", 0);
    app().RebuildSymbolMaps();
    CGleis* picture = doc.AddElement(55002, 300, -400, 0, 0, 9, 0);
    struct Case {
        const char* name;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"drag", [&] { Press(At(450, 300)), Drag(At(255, 4)); }},
        {"turn", [&] { Press(At(450, 300)), Drag(At(300, 500), Qt::ShiftModifier); }},
        {"band", [&] { Press(At(250, 150)), Drag(At(600, 400)); }},
        {"pan", [&] { Press(At(250, 150), Qt::ControlModifier), Drag(At(50, 50), Qt::ControlModifier); }},
        {"group move",
         [&] {
             view->Commands().Dispatch(ID_EDIT_MOVE_MOUSE);
             Press(At(150, 0)), Drag(At(150, 100), Qt::NoModifier);
         }},
        {"group turn",
         [&] {
             view->Commands().Dispatch(ID_EDIT_MOVE_MOUSE);
             Press(At(150, 0)), Drag(At(150, 100), Qt::ShiftModifier);
         }},
        {"move to track",
         [&] {
             Click(At(400, 300));
             view->Commands().Dispatch(ID_EDIT_MOVE_TO_TRACK);
         }},
        {"transfer properties",
         [&] {
             Click(At(450, 300));
             view->Commands().Dispatch(ID_EDIT_TRANSFER_PROPERTIES);
             Drag(At(150, 0), Qt::NoModifier);
         }},
        {"distance",
         [&] {
             Click(At(200, 0));
             view->Commands().Dispatch(ID_EXTRAS_DISTANCE);
         }},
        {"automatic connection",
         [&] {
             Click(At(200, 0));
             view->Commands().Dispatch(ID_EDIT_AUTO_CONNECT);
             Move(At(400, 300));
         }},
        {"docking",
         [&] {
             doc.SetCurrentPos(house);
             view->Commands().Dispatch(ID_EDIT_DOCK_SYMBOL);
             Move(At(450, 300));
         }},
        {"area selection",
         [&] {
             view->Commands().Dispatch(ID_EDIT_SELECT_TRACKS);
             Click(At(-50, -50)), Click(At(250, -50)), Move(At(250, 50));
         }},
        {"two-click placement",
         [&] {
             view->ArmTwoClickPlacement(placement);
             Click(At(100, 200)), Move(At(300, 200));
         }},
        {"single-click placement",
         [&] {
             view->ArmSingleClickPlacement(
                 {false, UndoAction::AddTrack, [&](PlanPointF p) { return addAt(p.x, p.y); }});
             Move(At(300, 200));
         }},
        {"move along the alignment, joint opened",
         [&] {
             doc.SetCurrentEnd(doc.LookupEndPosition(a, 2));
             messages.QueueAnswer(platform::IDYES); // b's side moves
             view->Commands().Dispatch(ID_EDIT_MOVE_ALONG_ALIGNMENT);
             Press(At(150, 0)), Drag(At(250, 0));
         }},
        {"new point 0/0", [&] { Press(QPoint(-1, -1)), Drag(At(100, 50)); }},
        {"point handle",
         [&] {
             doc.SetCurrentPos(line);
             view->InvalidatePlan();
             view->RenderToImage();
             Press(At(100, -350)), Drag(At(150, -300));
         }},
        {"picture corner",
         [&] {
             doc.SetCurrentPos(picture);
             view->InvalidatePlan();
             view->RenderToImage();
             Press(At(500, -500)), Drag(At(600, -550));
         }},
        {"midpoint handle",
         [&] {
             doc.SetCurrentPos(line);
             view->InvalidatePlan();
             view->RenderToImage();
             Press(At(50, -400)), Drag(At(50, -450));
         }},
        {"label",
         [&] {
             Click(At(450, 300));
             view->InvalidatePlan();
             view->RenderToImage();
             const CTrackView::InfoBox box = view->GetInfoBox();
             Press(At(box.x, box.y)), Drag(At(box.x + 50, box.y + 50));
         }},
    };
    for (bool rightButton : {false, true}) {
        for (const Case& c : cases) {
            Click(At(150, 0));
            const std::string before = SavedPlanBytes(doc);
            c.start();
            ASSERT_TRUE(view->HoldsCapture()) << c.name;
            if (rightButton) {
                // With the left button held the right button does nothing; alone it cancels.
                RightClick(At(10, 10), Qt::LeftButton | Qt::RightButton);
                EXPECT_TRUE(view->HoldsCapture()) << c.name;
                RightClick(At(10, 10));
            } else {
                Escape();
            }
            EXPECT_FALSE(view->HoldsCapture()) << c.name;
            Release(At(10, 10)); // the button coming up afterwards does nothing more
            EXPECT_TRUE(SavedPlanBytes(doc) == before)
                << c.name << (rightButton ? " right button" : " Escape");
            EXPECT_FALSE(view->Feedback().band) << c.name;
            EXPECT_EQ(view->Feedback().dragElement, nullptr) << c.name;
            EXPECT_FALSE(view->Feedback().rubber) << c.name;
            EXPECT_EQ(ThePendingOperation().operation, nullptr) << c.name;
        }
    }
    // Escape with nothing pending still shows the idle status text.
    Escape();
    EXPECT_EQ(view->GetStatusText(), "");
}

TEST_F(MouseTest, MoveWithMouseCarriesTheGroupAndDropsItAsOneStep) {
    auto checked = [&] {
        platform::CommandUi ui;
        ui.id = ID_EDIT_MOVE_MOUSE;
        view->Commands().Update(ui);
        return ui.checked;
    };
    Click(At(150, 0)); // b, joined to a
    EXPECT_EQ(checked(), 0);
    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_MOVE_MOUSE));
    ASSERT_TRUE(view->HoldsCapture());
    EXPECT_EQ(checked(), 1); // the items hang on the mouse
    EXPECT_EQ(doc.CountMarked(), 2);
    view->RenderToImage();
    Press(At(150, 0));
    Drag(At(180, 100));
    EXPECT_FLOAT_EQ(a->m_x, 0.0f); // only the ghosts move while the button is held
    view->RenderToImage();
    EXPECT_EQ(view->GetStatusText().substr(0, 3), "<- ");
    Release(At(180, 100));
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(checked(), 0);
    EXPECT_NEAR(a->m_x, 30.0f, 3.0f);
    EXPECT_NEAR(a->m_y, 100.0f, 3.0f);
    EXPECT_NEAR(b->m_x - a->m_x, 100.0f, 0.01f);
    EXPECT_FLOAT_EQ(b->m_y, a->m_y);
    EXPECT_EQ(b->m_arrEndLinks[0], a); // the group keeps its joints
    EXPECT_FLOAT_EQ(loose->m_x, 400.0f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);

    // A grab beside the marked items ends the move without a change.
    Click(At(150, 100));
    view->Commands().Dispatch(ID_EDIT_MOVE_MOUSE);
    const float ax = a->m_x;
    Press(At(450, 300));
    EXPECT_FALSE(view->HoldsCapture());
    Release(At(450, 300));
    EXPECT_FLOAT_EQ(a->m_x, ax);
}

TEST_F(MouseTest, MoveToTrackPutsTheGroupOntoTheClickedFreeEnd) {
    Click(At(400, 300)); // the loose piece's end 1
    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_MOVE_TO_TRACK));
    EXPECT_TRUE(loose->m_bMarked);
    // Its own other end is no target: a beep, and the operation ends without a change.
    const int beeps = doc.BeepCount();
    Click(At(500, 300));
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_FLOAT_EQ(loose->m_x, 400.0f);
    EXPECT_FALSE(doc.CanUndo());

    Click(At(400, 300));
    view->Commands().Dispatch(ID_EDIT_MOVE_TO_TRACK);
    Click(At(200, 0)); // b's free end
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_NEAR(loose->m_x, 200.0f, 0.01f);
    EXPECT_NEAR(loose->m_y, 0.0f, 0.01f);
    EXPECT_NEAR(std::fabs(NormWinkel(loose->m_angle)), 0.0f, 1e-4f);
    EXPECT_EQ(loose->m_arrEndLinks[0], b);
    EXPECT_EQ(b->m_arrEndLinks[1], loose);
    EXPECT_FALSE(loose->m_bMarked);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);
    ASSERT_TRUE(doc.HasCurrentEnd());
    EXPECT_EQ(doc.GetCurrentEnd()->m_pElement, b);
}

TEST_F(MouseTest, DraggingAtTheBorderScrollsOnlyAfterThePointerWasAwayFromIt) {
    const DevicePoint start = view->Mapping().GetDeviceScrollPosition();
    Press(QPoint(795, 300)); // at the right border, on empty space: a band
    ASSERT_NE(ThePendingOperation().As<RubberBandOperation>(), nullptr);
    ThePendingOperation().AutoScrollArmed = false; // as a freshly armed operation has it
    Drag(QPoint(796, 300));
    EXPECT_EQ(view->Mapping().GetDeviceScrollPosition(), start);
    Drag(QPoint(400, 300)); // away from the border, then back
    Drag(QPoint(796, 300));
    EXPECT_EQ(view->Mapping().GetDeviceScrollPosition().x, start.x + 50);
    EXPECT_EQ(view->Mapping().GetDeviceScrollPosition().y, start.y);
    Escape();
    // Arming clears the flag again.
    Click(At(200, 0));
    view->Commands().Dispatch(ID_EXTRAS_DISTANCE);
    EXPECT_FALSE(ThePendingOperation().AutoScrollArmed);
}

TEST_F(MouseTest, TransferPropertiesGivesEachClickedElementTheLayerAndColour) {
    loose->m_nLayer = 3;
    loose->m_colour = 0x0000FF;
    Click(At(450, 300));
    ASSERT_EQ(doc.GetCurrentPos(), loose);
    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_TRANSFER_PROPERTIES));
    const int beeps = doc.BeepCount();
    Click(At(300, -300)); // nothing there: a beep, still armed
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_TRUE(view->HoldsCapture());
    Click(At(450, 300)); // the source itself is no target
    EXPECT_EQ(doc.BeepCount(), beeps + 2);
    for (CGleis* target : {a, b}) {
        const QPoint p = At(target->m_x + 50, 0);
        Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        ASSERT_NE(ThePendingOperation().As<TransferPropertiesOperation>(), nullptr);
        EXPECT_EQ(ThePendingOperation().As<TransferPropertiesOperation>()->Target(), target);
        Click(p);
        EXPECT_EQ(target->m_nLayer, 3);
        EXPECT_EQ(target->m_colour, 0x0000FFu);
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::TransferProperties); // recorded with the change
    }
    EXPECT_TRUE(view->HoldsCapture());
    Escape();
    EXPECT_FALSE(view->HoldsCapture());
    doc.Undo();
    EXPECT_EQ(doc.Elements().front()->m_nLayer, 3); // a kept its change, b's went
    EXPECT_EQ((*std::next(doc.Elements().begin()))->m_nLayer, 9);
}

TEST_F(MouseTest, HoverCursorTellsWhatAClickWouldPick) {
    const struct {
        float x, y;
        Qt::CursorShape shape;
    } cases[] = {
        {200, 0, Qt::CrossCursor},        // a free end
        {100, 0, Qt::PointingHandCursor}, // the joint of a and b
        {450, 300, Qt::SizeAllCursor},    // a reference point
        {300, -300, Qt::ArrowCursor},     // nothing
    };
    for (const auto& c : cases) {
        Send(QEvent::MouseMove, At(c.x, c.y), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(view->viewport()->cursor().shape(), c.shape) << c.x << "," << c.y;
    }
}

struct DistanceCase {
    const char* name;
    float x, y; // the end or reference point clicked
    const char* status;
};

TEST_F(MouseTest, DistanceMeasuresFromTheCurrentEndToTheClickedOne) {
    // A straight drawn as a track body, which the clearance measures against.
    AddDef(1011, "Gleis", "B100", "", "G", 1, 100, "Track\n", "B30,BL50,AL50,B,E", 2);
    app().RebuildSymbolMaps();
    CGleis* upright = doc.AddElement(1011, 700, 0, kPi / 2, 0, 9, 0);
    ASSERT_NE(upright, nullptr);
    doc.RecalcAllEnds();
    const DistanceCase cases[] = {
        // a's end 1 at (0, 0) facing -x; the loose piece's end 2 at (500, 300) facing +x.
        {"parallel ends", 500, 300, "Clearence: 583.1mm (=: 300.0mm/500.0mm)"},
        {"ends at right angles", 700, 100, "Clearence: 707.1mm/90.0\xB0 (90.0\xB0)"},
        {"a reference point", 450, 300, "Clearence of tracks: 300.0 mm"},
        // The upright piece reaches down to the track through a's end; its own line lies 700 away.
        {"a piece that meets the track", 700, 50, "Clearence of tracks: 0.0 mm"},
    };
    for (const DistanceCase& c : cases) {
        Click(At(0, 0));
        ASSERT_TRUE(doc.HasCurrentEnd());
        ASSERT_EQ(doc.GetCurrentEnd()->m_pElement, a);
        ASSERT_TRUE(view->Commands().Dispatch(ID_EXTRAS_DISTANCE));
        EXPECT_TRUE(view->HoldsCapture());
        Click(At(c.x, c.y));
        EXPECT_EQ(view->GetStatusText(), c.status) << c.name;
        EXPECT_FALSE(view->HoldsCapture()) << c.name; // single-shot
        EXPECT_EQ(doc.GetCurrentEnd()->m_pElement, a) << c.name;
    }
    // A click on nothing beeps and ends the operation.
    view->Commands().Dispatch(ID_EXTRAS_DISTANCE);
    const int beeps = doc.BeepCount();
    Click(At(300, -300));
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_FALSE(view->HoldsCapture());
}

TEST_F(MouseTest, CommandsWithoutTheirOperationShowDisabled) {
    auto enabled = [&](unsigned id) {
        platform::CommandUi ui;
        ui.id = id;
        EXPECT_TRUE(view->Commands().Update(ui)) << id;
        return ui.enabled;
    };
    // No current end to measure from or to move along.
    EXPECT_FALSE(enabled(ID_EXTRAS_DISTANCE));
    EXPECT_FALSE(enabled(ID_EDIT_MOVE_ALONG_ALIGNMENT));
    EXPECT_FALSE(enabled(ID_INSERT_FIXED_RADIUS));
    Click(At(200, 0));
    EXPECT_TRUE(enabled(ID_EXTRAS_DISTANCE));
    EXPECT_TRUE(enabled(ID_EDIT_MOVE_ALONG_ALIGNMENT));
    // A free end, but the test library's track system has no flex track.
    EXPECT_FALSE(enabled(ID_INSERT_FIXED_RADIUS));
    app().m_strLibParam[static_cast<size_t>('F' - 'A')] = "Flex,900,18xs";
    EXPECT_TRUE(enabled(ID_INSERT_FIXED_RADIUS));
    for (unsigned id : {ID_EXTRAS_SHOW_CIRCUIT})
        EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(MouseTest, AnOperationBelongsToOneViewAndEndsWithIt) {
    auto second = std::make_unique<CTrackView>(&doc);
    second->SetSettings(&settings);
    Click(At(200, 0));
    view->Commands().Dispatch(ID_EXTRAS_DISTANCE);
    ASSERT_TRUE(view->HoldsCapture());
    // A click in another view ends it there.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(second->viewport(), &press);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(ThePendingOperation().As<DistanceOperation>(), nullptr);
    second->CancelPendingOperation();

    // Losing the focus ends it; so does closing the view.
    view->Commands().Dispatch(ID_EXTRAS_DISTANCE);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(view.get(), &out);
    EXPECT_FALSE(view->HoldsCapture());
    second->Commands().Dispatch(ID_EXTRAS_DISTANCE);
    ASSERT_TRUE(second->HoldsCapture());
    second.reset();
    EXPECT_EQ(ThePendingOperation().owner, nullptr);
    EXPECT_EQ(ThePendingOperation().As<DistanceOperation>(), nullptr);
}
