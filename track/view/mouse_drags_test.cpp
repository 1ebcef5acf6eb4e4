// Drags of the plan view through synthetic mouse events on an offscreen view: moving along the
// alignment, the new point 0/0 from a ruler's press, the label of the current element, and the
// "New origin" dialog of a piece placed by the mouse.

#include "platform/ui/command_target.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/new_origin_dlg.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/library/reserved_keys.h"
#include "track/library/track_app_base.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class DragTest : public MouseTest {
protected:
    // A plan point as the view sees it under the pixel of (x, y), snapped to whole mm.
    PlanPointF Snapped(float x, float y) const {
        const QPoint p = At(x, y);
        const PlanPointF plan = view->ClientToPlan(p.x(), p.y());
        return {std::round(plan.x), std::round(plan.y)};
    }
    void Hover(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    platform::MessageRecorder messages;
};

} // namespace

// a (0..100) and b (100..200) are joined at (100, 0); the loose piece lies at 400..500, y 300.

TEST_F(DragTest, MoveAlongTheAlignmentSlidesTheSideAndShowsTheFacingEnd) {
    // A piece further along the x axis whose free end 1 at (500, 0) faces b's far end.
    CGleis* ahead = doc.AddElement(kStraight, 500, 0, 0, 0, 9, 0);
    doc.RecalcAllEnds();
    doc.CheckPoint(UndoAction::AddTrack);
    view->InvalidatePlan();
    view->RenderToImage();
    TheTrackApp().m_interpreterState.CurrentTrackWidth = 16.0f;
    const std::size_t system = static_cast<std::size_t>(doc.GetGleisSystem());
    app().m_fTolLength[system] = 5.0f;
    app().m_fTolAngle[system] = 0.05f;

    doc.SetCurrentEnd(doc.LookupEndPosition(a, 2)); // the joint; b is the side that moves
    messages.QueueAnswer(platform::IDYES);
    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_MOVE_ALONG_ALIGNMENT));
    ASSERT_TRUE(view->HoldsCapture());
    ASSERT_NE(ThePendingOperation().As<MoveItemsOperation>(), nullptr);
    EXPECT_TRUE(ThePendingOperation().As<MoveItemsOperation>()->AlongAlignment());
    EXPECT_TRUE(b->m_bMarked);
    EXPECT_FALSE(a->m_bMarked);

    // Hovering over b's free far end offers it; the click chooses it and its release does nothing.
    Hover(At(200, 0));
    ASSERT_TRUE(ThePendingOperation().As<MoveItemsOperation>()->HoverEnd().has_value());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::CrossCursor);
    Click(At(200, 0));
    ASSERT_TRUE(ThePendingOperation().As<MoveItemsOperation>()->ChosenEnd().has_value());
    EXPECT_EQ(ThePendingOperation().As<MoveItemsOperation>()->ChosenEnd()->m_pElement, b);
    EXPECT_TRUE(view->HoldsCapture());

    // The grabbed side follows the pointer projected onto the x axis, its far end approaching.
    Press(At(150, 0));
    Drag(At(250, 60));
    double moved = 0, clearance = 0;
    ASSERT_EQ(
        std::sscanf(view->GetStatusText().c_str(), "<- %lf mm ->/ Clearence: %lf mm", &moved, &clearance), 2)
        << view->GetStatusText();
    EXPECT_NEAR(moved, 100.0, 3.0); // to the pixel
    EXPECT_NEAR(clearance, 200.0, 3.0);
    EXPECT_NEAR(moved + clearance, 300.0, 0.1);
    view->RenderToImage();
    EXPECT_FLOAT_EQ(b->m_x, 100.0f); // only the ghost moves while the button is held
    const MouseFeedback& f = view->Feedback();
    ASSERT_TRUE(f.facing);
    EXPECT_EQ(f.facingAt.m_pElement, ahead);
    EXPECT_FLOAT_EQ(f.facingRadius, 8.0f);
    EXPECT_NEAR(f.closeRadius, 8.0f * clearance / doc.ConnectDistanceTolerance(), 0.01f);
    EXPECT_NEAR(f.toY, f.fromY, 1e-3f); // along the alignment, not to the pointer's height
    // The drop offers to bridge the gap and the facing end with flex track; No keeps the move.
    const size_t asked = messages.Count();
    messages.QueueAnswer(platform::IDNO);
    Release(At(250, 60));
    ASSERT_EQ(messages.Count(), asked + 1);
    EXPECT_EQ(messages.Last().text,
              "Would you like to connect the scrolled tracks with pieces of flex track?");
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_NEAR(b->m_x, 100.0f + static_cast<float>(moved), 0.1f);
    EXPECT_NEAR(b->m_y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(a->m_x, 0.0f);
    EXPECT_EQ(a->m_arrEndLinks[1], nullptr); // the joint stays open
    EXPECT_EQ(b->m_arrEndLinks[0], nullptr);
    EXPECT_FALSE(b->m_bMarked);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);
    // One step takes the move and the opened joint back.
    doc.Undo();
    const CGleis& first = *doc.Elements().front();
    ASSERT_NE(first.m_arrEndLinks[1], nullptr);
    EXPECT_FLOAT_EQ(first.m_arrEndLinks[1]->m_x, 100.0f);
}

TEST_F(DragTest, FromAFreeEndTheWholeGroupSlidesAlongItsDirection) {
    Click(At(200, 0));                                                    // b's free far end, facing +x
    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_MOVE_ALONG_ALIGNMENT)); // no joint: no question
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(a->m_bMarked && b->m_bMarked);
    Press(At(50, 0));
    Drag(At(20, -70));
    Release(At(20, -70));
    EXPECT_NEAR(a->m_x, -30.0f, 3.0f); // to the pixel
    EXPECT_NEAR(a->m_y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(b->m_x - a->m_x, 100.0f);
    EXPECT_EQ(b->m_arrEndLinks[0], a); // the group keeps its own joint
    EXPECT_FLOAT_EQ(loose->m_x, 400.0f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);
}

TEST_F(DragTest, NewPointZeroFromTheRulerMovesThePlanAndKeepsItOnTheScreen) {
    doc.CheckPoint(UndoAction::AddTrack);
    doc.SetModifiedFlag(false);
    const PlanPointF to = Snapped(100, 0);
    const QPoint chosen = At(100, 0);
    Press(QPoint(-1, -1)); // as a ruler hands its press to the view
    ASSERT_TRUE(view->HoldsCapture());
    EXPECT_NE(ThePendingOperation().As<NewOriginOperation>(), nullptr);
    Drag(chosen);
    EXPECT_EQ(view->GetStatusText(), "Define point 0/0");
    view->RenderToImage(); // the axes through the point are painted over the picture
    EXPECT_TRUE(view->Feedback().origin);
    Release(chosen);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_FLOAT_EQ(a->m_x, -to.x);
    EXPECT_FLOAT_EQ(b->m_x, 100.0f - to.x);
    EXPECT_FLOAT_EQ(loose->m_y, 300.0f - to.y);
    EXPECT_FALSE(doc.HasCurrentEnd());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ScrollTrackPlan);
    // The chosen point is now 0/0 and still under the pointer.
    const DevicePoint origin = view->Mapping().PlanToDevice(0.0f, 0.0f);
    EXPECT_LE(std::abs(origin.x - chosen.x()), 1);
    EXPECT_LE(std::abs(origin.y - chosen.y()), 1);
}

TEST_F(DragTest, NewPointZeroThatMovesNothingOrLeavesTheSquareChangesNothing) {
    struct Case {
        const char* name;
        QPoint release;
        int areaLimit;
        bool beep;
    };
    const Case cases[] = {
        {"released outside the window", QPoint(-5, 300), 60000, false},
        {"released on the present 0/0", At(0, 0), 60000, false},
        // With a square of 1000 the loose piece's far end at x 500 would land at 600.
        {"an end would leave the square", At(-100, 0), 1000, true},
    };
    doc.CheckPoint(UndoAction::AddTrack);
    // The point snaps to the 10 mm grid: the pixel of 0/0 gives 0/0 exactly.
    view->GetMouseSettings().gridCatch = 1;
    view->GetMouseSettings().gridSpace = 10;
    for (const Case& c : cases) {
        doc.m_nAreaLimit = c.areaLimit;
        doc.SetModifiedFlag(false);
        const std::string before = SavedPlanBytes(doc);
        const size_t steps = doc.UndoCount();
        const int beeps = doc.BeepCount();
        Press(QPoint(-1, -1));
        Drag(c.release);
        Release(c.release);
        EXPECT_FALSE(view->HoldsCapture()) << c.name;
        EXPECT_EQ(doc.BeepCount(), beeps + (c.beep ? 1 : 0)) << c.name;
        EXPECT_EQ(doc.UndoCount(), steps) << c.name;
        EXPECT_FALSE(doc.IsModified()) << c.name;
        EXPECT_TRUE(SavedPlanBytes(doc) == before) << c.name;
    }
}

TEST_F(DragTest, TheLabelOfTheCurrentElementIsDraggedToANewPlace) {
    loose->m_strText = "Signal box";
    loose->m_fTextSize = 40.0f;
    Click(At(450, 300));
    ASSERT_EQ(doc.GetCurrentPos(), loose);
    view->InvalidatePlan();
    view->RenderToImage();
    const CTrackView::InfoBox box = view->GetInfoBox();
    ASSERT_EQ(box.element, loose);

    // On the reference point the piece is picked up, not its label 40 mm away.
    Press(At(450, 300));
    EXPECT_EQ(ThePendingOperation().As<LabelDragOperation>(), nullptr);
    Release(At(450, 300));

    Press(At(box.x, box.y));
    ASSERT_NE(ThePendingOperation().As<LabelDragOperation>(), nullptr);
    const QPoint drop = At(box.x - 30, box.y + 50);
    Drag(drop);
    view->RenderToImage();
    EXPECT_TRUE(view->Feedback().labelBox);
    Release(drop);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ScrollAdditionalInfo);
    EXPECT_TRUE(doc.IsModified());
    // Drawn again, the label stands where it was dropped.
    view->InvalidatePlan();
    view->RenderToImage();
    const PlanPointF dropped = view->ClientToPlan(drop.x(), drop.y());
    EXPECT_NEAR(view->GetInfoBox().x, dropped.x, 0.5f);
    EXPECT_NEAR(view->GetInfoBox().y, dropped.y, 0.5f);
    EXPECT_FLOAT_EQ(loose->m_x, 400.0f); // the piece stayed
}

struct NewOriginCase {
    const char* name;
    std::map<int, std::string> values;
    int button;
    bool applied;
};

TEST_F(DragTest, APlacedPieceTakesTheNewOriginDialogsValues) {
    platform::ScriptedRunner script;
    platform::ScopedModalRunner runner(script);
    doc.m_nAreaLimit = 20000; // x and y within +-10000
    const NewOriginCase cases[] = {
        {"OK",
         {{CNewOriginDlg::kX, "-40"},
          {CNewOriginDlg::kY, "250"},
          {CNewOriginDlg::kAngle, "90"},
          {CNewOriginDlg::kHeight, "35"}},
         platform::IDOK,
         true},
        {"Cancel keeps the dropped place", {{CNewOriginDlg::kX, "-40"}}, platform::IDCANCEL, false},
        {"outside the planning square", {{CNewOriginDlg::kX, "12000"}}, platform::IDOK, false},
        {"angle out of range", {{CNewOriginDlg::kAngle, "190"}}, platform::IDOK, false},
    };
    for (const NewOriginCase& c : cases) {
        doc.CheckPoint(UndoAction::AddTrack);
        const size_t steps = doc.UndoCount();
        CGleis* e = doc.AddElement(kStraight, 300, -200, 0, 0, 9, 2);
        doc.RecalcElementEnds(e);
        view->BeginMoveElement(e, 0.0f, 0.0f);
        script.Push({CNewOriginDlg::kId, c.values, c.button});
        const PlanPointF dropped = Snapped(320, -150);
        Drag(At(320, -150));
        Release(At(320, -150));
        EXPECT_FALSE(view->HoldsCapture()) << c.name;
        const auto& shown = script.Records().back().shown;
        EXPECT_EQ(shown.at(CNewOriginDlg::kX), std::to_string(int(dropped.x))) << c.name;
        EXPECT_EQ(shown.at(CNewOriginDlg::kAngle), "0") << c.name;
        if (c.applied) {
            EXPECT_FLOAT_EQ(e->m_x, -40.0f);
            EXPECT_FLOAT_EQ(e->m_y, 250.0f);
            EXPECT_NEAR(e->m_angle, kPi / 2, 1e-5f);
            EXPECT_EQ(e->m_nHeight0, 35);
            EXPECT_EQ(e->m_nHeight1, 35);
        } else {
            EXPECT_FLOAT_EQ(e->m_x, dropped.x) << c.name;
            EXPECT_FLOAT_EQ(e->m_y, dropped.y) << c.name;
        }
        EXPECT_EQ(doc.UndoCount(), steps + 1) << c.name;
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack) << c.name;
        EXPECT_EQ(doc.GetLastInserted(), e) << c.name;
        doc.RemoveElement(e);
    }
    EXPECT_TRUE(script.Exhausted());
}

struct HandleCase {
    const char* name;
    int mode;         // how the item's points are written
    const char* head; // the description before the points
    const char* tail; // and after them: the look, kept by the edit
    bool midpoints;   // lines offer a handle between two points
};

// A drawn item is reshaped by its point handles: the handles are the points its description
// draws, a dragged one is written back into the description with the look kept, as one step, and
// a midpoint handle inserts a point.
TEST_F(DragTest, DraggedPointHandlesRewriteTheItemAsOneStep) {
    const HandleCase cases[] = {
        {"freehand line", 0, "", "I-101,#\n", true},
        {"drawn line", 1, "", "Tp,0,#\n", false},
        {"platform", 0, "NSbahnsteig,S20,S0,S50;80;0;1,N", "I1,#\n", false},
    };
    uint16_t key = 55001;
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PlanPointF> points = {{0, -200}, {100, -200}, {100, -150}};
        CGleisDef* def = AddDef(key, "Line", "", "", "A", 0, 0, "Line\n",
                                c.head + CTrackView::MakePolylineText(points, c.mode, 0.0f) + c.tail, 0);
        app().RebuildSymbolMaps();
        CGleis* item = doc.AddElement(key++, 0, -200, 0, 0, 9, 0);
        doc.CheckPoint(UndoAction::AddTrack);
        doc.SetCurrentPos(item);
        view->InvalidatePlan();
        view->RenderToImage();
        ASSERT_EQ(view->HandleCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(view->HandlePoint(size_t(i)).x, points[size_t(i)].x, 0.01f) << i;
            EXPECT_NEAR(view->HandlePoint(size_t(i)).y, points[size_t(i)].y, 0.01f) << i;
        }
        Hover(At(100, -150));
        EXPECT_EQ(view->viewport()->cursor().shape(), Qt::CrossCursor);

        Press(At(100, -150));
        ASSERT_NE(ThePendingOperation().As<HandleDragOperation>(), nullptr);
        Drag(At(160, -150));
        view->RenderToImage(); // the edited polyline is painted over the picture
        Release(At(160, -150));
        EXPECT_FALSE(view->HoldsCapture());
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::ChangeFreehandLine);
        EXPECT_EQ(def->m_strDescription.substr(0, std::string(c.head).size()), c.head);
        EXPECT_EQ(def->m_strDescription.substr(def->m_strDescription.size() - std::string(c.tail).size()),
                  c.tail);
        view->InvalidatePlan();
        view->RenderToImage();
        ASSERT_EQ(view->HandleCount(), 3);
        EXPECT_NEAR(view->HandlePoint(2).x, 160.0f, 3.0f); // to the pixel
        EXPECT_NEAR(view->HandlePoint(1).x, 100.0f, 0.05f);

        // The midpoint of the first chord becomes a new point where it is dropped.
        EXPECT_EQ(view->ExtraHandles(), c.midpoints ? 2 : 0);
        if (!c.midpoints) {
            doc.RemoveElement(item);
            continue;
        }
        const size_t steps = doc.UndoCount();
        Press(At(50, -200));
        Drag(At(50, -250));
        Release(At(50, -250));
        EXPECT_EQ(doc.UndoCount(), steps + 1);
        view->InvalidatePlan();
        view->RenderToImage();
        ASSERT_EQ(view->HandleCount(), 4);
        EXPECT_NEAR(view->HandlePoint(1).y, -250.0f, 3.0f);
        EXPECT_NEAR(view->HandlePoint(2).x, 100.0f, 0.05f);
        doc.RemoveElement(item);
    }
}

TEST_F(DragTest, AMidpointOfAFullItemAddsNoPoint) {
    std::vector<PlanPointF> points;
    for (int i = 0; i < 80; ++i)
        points.push_back({float(i * 40), float(-200 - (i % 2) * 20)});
    AddDef(55001, "Line", "", "", "A", 0, 0, "Line\n", CTrackView::MakePolylineText(points, 0, 0.0f) + "#\n",
           0);
    app().RebuildSymbolMaps();
    CGleis* item = doc.AddElement(55001, 0, -200, 0, 0, 9, 0);
    doc.CheckPoint(UndoAction::AddTrack);
    doc.SetCurrentPos(item);
    view->InvalidatePlan();
    view->RenderToImage();
    ASSERT_EQ(view->HandleCount(), 80);
    const PlanPointF mid{(points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2};
    ASSERT_NEAR(view->HandlePoint(80).x, mid.x, 0.05f);
    const int beeps = doc.BeepCount();
    const size_t steps = doc.UndoCount();
    Press(At(mid.x, mid.y));
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_FALSE(view->HoldsCapture());
    Drag(At(mid.x, mid.y - 40));
    Release(At(mid.x, mid.y - 40));
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_EQ(view->HandleCount(), 80);
    // A point of the full item still moves.
    Press(At(points[1].x, points[1].y));
    EXPECT_NE(ThePendingOperation().As<HandleDragOperation>(), nullptr);
    Drag(At(points[1].x, points[1].y - 40));
    Release(At(points[1].x, points[1].y - 40));
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ChangeFreehandLine);
}

// A cable's inner points are dragged; its two ends stay on their terminals.
TEST_F(DragTest, ACableIsReshapedByItsInnerPointsOnly) {
    const std::vector<PlanPointF> points = {{0, -200}, {100, -200}, {100, -150}, {200, -150}};
    CGleis* cable = doc.AddElement(kOwnDescriptionKey, 0, -200, 0, 0, 9, 0);
    cable->m_strText = "NS0,N" + CTrackView::MakePolylineText(points, 2, 0.0f) + "#";
    doc.CheckPoint(UndoAction::AddTrack);
    doc.SetCurrentPos(cable);
    view->InvalidatePlan();
    view->RenderToImage();
    ASSERT_EQ(view->HandleCount(), 4);
    EXPECT_NEAR(view->HandlePoint(3).x, 200.0f, 0.05f);
    EXPECT_NEAR(view->HandlePoint(3).y, -150.0f, 0.05f);
    for (const PlanPointF& end : {points.front(), points.back()}) {
        EXPECT_EQ(view->HitTestHandles({ViewMapping::RoundToInt(end.x), ViewMapping::RoundToInt(end.y)}), -1)
            << end.x;
    }
    EXPECT_EQ(view->HitTestHandles({100, -150}), 2);
    Press(At(100, -150));
    ASSERT_NE(ThePendingOperation().As<HandleDragOperation>(), nullptr);
    Drag(At(130, -120));
    Release(At(130, -120));
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ChangeFreehandLine);
    EXPECT_EQ(cable->m_strText.substr(0, 5), "NS0,N");
    EXPECT_EQ(cable->m_strText.back(), '#');
    doc.SetCurrentPos(cable);
    view->InvalidatePlan();
    view->RenderToImage();
    ASSERT_EQ(view->HandleCount(), 4);
    EXPECT_NEAR(view->HandlePoint(2).x, 130.0f, 3.0f);
    EXPECT_NEAR(view->HandlePoint(2).y, -120.0f, 3.0f);
    EXPECT_NEAR(view->HandlePoint(3).x, 200.0f, 0.05f); // the end stayed
    EXPECT_NEAR(view->HandlePoint(3).y, -150.0f, 0.05f);
}

struct CornerCase {
    const char* name;
    int corner;        // 0 lower left, 1 upper left, 2 upper right, 3 lower right
    float toX, toY;    // where it is dropped
    int width, height; // the picture's new size (0: unchanged)
    float x, y;        // and its upper left corner
};

// A picture keeps its proportions while a corner is dragged; the opposite corner stays, and a
// corner dragged past it changes nothing.
TEST_F(DragTest, APictureCornerResizesItKeepingItsProportions) {
    const CornerCase cases[] = {
        {"lower right, wider than high", 3, 300, -230, 300, 150, 0, -100},
        {"lower left, higher than wide", 0, -100, -260, 320, 160, -120, -100},
        {"upper left, smaller", 1, 50, -150, 150, 75, 50, -125},
        {"past the opposite corner", 2, -50, -300, 0, 0, 0, -100},
    };
    uint16_t key = 55001;
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGleisDef* def =
            AddDef(key, "Bild", "", "", "A", 0, 0, "Sketch\n", "AG200,100,2.0000,0,sketch.png,#", 0);
        app().RebuildSymbolMaps();
        CGleis* picture = doc.AddElement(key++, 0, -100, 0, 0, 9, 0);
        doc.CheckPoint(UndoAction::AddTrack);
        const size_t steps = doc.UndoCount();
        doc.SetCurrentPos(picture);
        view->InvalidatePlan();
        view->RenderToImage();
        ASSERT_EQ(view->HandleCount(), 4);
        const PlanPointF corner = view->HandlePoint(size_t(c.corner));
        EXPECT_EQ(
            view->HitTestHandles({ViewMapping::RoundToInt(corner.x), ViewMapping::RoundToInt(corner.y)}), -1);
        Press(At(corner.x, corner.y));
        ASSERT_NE(ThePendingOperation().As<PictureResizeOperation>(), nullptr);
        Drag(At(c.toX, c.toY));
        view->RenderToImage(); // the outline follows over the picture
        Release(At(c.toX, c.toY));
        EXPECT_FALSE(view->HoldsCapture());
        if (c.width == 0) {
            EXPECT_EQ(def->m_strDescription, "AG200,100,2.0000,0,sketch.png,#");
            EXPECT_EQ(doc.UndoCount(), steps);
        } else {
            int width = 0, height = 0;
            ASSERT_EQ(
                std::sscanf(def->m_strDescription.c_str(), "AG%d,%d,2.0000,0,sketch.png,#", &width, &height),
                2)
                << def->m_strDescription;
            EXPECT_NEAR(width, c.width, 3);
            EXPECT_NEAR(height, c.height, 2);
            EXPECT_NEAR(picture->m_x, c.x, 3.0f);
            EXPECT_NEAR(picture->m_y, c.y, 2.0f);
            // The corner opposite the dragged one stayed where it was.
            const float right = picture->m_x + float(width), bottom = picture->m_y - float(height);
            const PlanPointF opposite[] = {{200, -100}, {200, -200}, {0, -200}, {0, -100}};
            const PlanPointF stays = opposite[c.corner];
            EXPECT_NEAR(stays.x, c.corner < 2 ? right : picture->m_x, 1.0f);
            EXPECT_NEAR(stays.y, c.corner == 0 || c.corner == 3 ? picture->m_y : bottom, 1.0f);
            EXPECT_EQ(doc.UndoCount(), steps + 1);
            EXPECT_EQ(doc.GetUndoAction(), UndoAction::ImageSize);
        }
        doc.RemoveElement(picture);
    }
}

// A turnout placed by the mouse asks for its accessories after its place, when the application
// asks for them; the whole placement is still one step.
TEST_F(DragTest, APlacedTurnoutOffersItsAccessories) {
    AddDef(3101, "Zubehoer", "3101", "", "S", 1, 0, "Drive\n", "T0,5,T90,5,", 0);
    AddDef(3001, "Weiche", "WA", "", "W", 1, 100, "Turnout with drive\n",
           "PAL100,EZT15,100,E~3101,0,0,1,90,20,0,~\n", 3);
    app().RebuildSymbolMaps();
    app().SetAccessoryDialogAfterInsert(true);
    platform::ScriptedRunner script;
    platform::ScopedModalRunner runner(script);
    doc.CheckPoint(UndoAction::AddTrack);
    const size_t steps = doc.UndoCount();
    for (uint16_t key : {uint16_t(3001), uint16_t(kStraight)}) {
        script.Push({CNewOriginDlg::kId, {}, platform::IDCANCEL});
        if (key == 3001)
            script.Push({0, {}, platform::IDCANCEL});
        CGleis* e = doc.AddElement(key, 300, -200, 0, 0, 9, 2);
        doc.RecalcElementEnds(e);
        view->BeginMoveElement(e, 0.0f, 0.0f);
        Drag(At(320, -150 - (key == 3001 ? 0 : 200)));
        Release(At(320, -150 - (key == 3001 ? 0 : 200)));
    }
    ASSERT_EQ(script.Records().size(), 3u); // the straight has no accessories to offer
    EXPECT_EQ(script.Records()[0].dialogId, CNewOriginDlg::kId);
    EXPECT_NE(script.Records()[1].dialogId, CNewOriginDlg::kId);
    EXPECT_EQ(script.Records()[2].dialogId, CNewOriginDlg::kId);
    EXPECT_EQ(doc.UndoCount(), steps + 2);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
}
