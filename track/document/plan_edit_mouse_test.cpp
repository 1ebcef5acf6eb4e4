// The edits that the plan view's mouse operations end in: one step each with its action, the
// ends of what moved recorded at once, and a refused one leaving the saved plan as it was.

#include "track/document/plan_test_fixture.h"

#include <functional>

namespace {

// Runs the plan edits against one small layout: two pieces that touch at x 100 without being
// joined, and a loose one at 300/200. The constructor saves that layout as a step. The table test
// reloads it for each case, makes the edit, checks the outcome and undoes it, while the other
// tests use the same layout for refused edits and for marking by area. Element pointers do not
// outlive a reload, so Refetch has to follow RestoreLastStep, and it relies on the pieces keeping
// their order.
class MouseEditTest : public PlanTest {
protected:
    MouseEditTest() {
        doc.OnNewDocument();
        a = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
        b = doc.AddElement(kStraight, 100, 0, 0, 0, 9, 0);
        loose = doc.AddElement(kStraight, 300, 200, 0, 0, 9, 0);
        doc.RecalcAllEnds();
        doc.CheckPoint(UndoAction::AddTrack);
        doc.SetModifiedFlag(false);
    }
    // The elements again after a reload of the plan.
    void Refetch() {
        auto it = doc.Elements().begin();
        a = (it++)->get();
        b = (it++)->get();
        loose = it->get();
    }
    // Ends are numbered from 1 but m_arrEndLinks counts from 0, so end 2 is slot 1. A missing
    // record gives -1, which no case expects, so the check fails without a null access.
    float EndX(CGleis* e, uint8_t end) {
        const CVerbindPos* p = doc.FindEndPosition(e, end);
        return p != nullptr ? p->m_x : -1.0f;
    }

    CTrackDoc doc;
    CGleis* a = nullptr;
    CGleis* b = nullptr;
    CGleis* loose = nullptr;
};

} // namespace

TEST_F(MouseEditTest, EachEditIsOneStepWithItsActionAndRecordsTheEndsItMoved) {
    struct Case {
        const char* name;
        UndoAction action;
        std::function<void()> edit;
        std::function<void()> check;
    };
    // The lambdas read a, b and loose through the fixture when they run, not when the table is
    // built. The loop reloads the plan before each case, so addresses stored here would be out of
    // date.
    const Case cases[] = {
        {"drop a dragged piece", UndoAction::Scroll,
         [&] { doc.DropElementByMouse(loose, 500, 200, 0, false, false, {}, {}); },
         [&] { EXPECT_FLOAT_EQ(EndX(loose, 2), 600.0f); }},
        {"drop an inserted piece, moved by its dialog", UndoAction::AddTrack,
         [&] {
             doc.DropElementByMouse(loose, 500, 200, 0, true, false,
                                    [](const CGleis&) {
                                        return CTrackDoc::PlacedPieceValues{700, 200, 0, 12};
                                    },
                                    {});
         },
         [&] {
             EXPECT_FLOAT_EQ(EndX(loose, 2), 800.0f);
             EXPECT_EQ(loose->m_nHeight0, 12);
             EXPECT_EQ(doc.GetLastInserted(), loose);
         }},
        {"drop joins a landing end", UndoAction::Scroll,
         [&] { doc.DropElementByMouse(loose, 201, 1, 0, false, true, {}, {}); },
         [&] {
             // The drop at 201/1 misses the second end of b, at 200/0, by one unit each way.
             // Joining pulls the piece onto that end, hence exactly 200 below.
             EXPECT_EQ(loose->m_arrEndLinks[0], b);
             EXPECT_FLOAT_EQ(EndX(loose, 1), 200.0f);
         }},
        {"join by click", UndoAction::LinkDisconnect,
         [&] { EXPECT_TRUE(doc.JoinEndByClick(*doc.FindEndPosition(a, 2), 1)); },
         [&] { EXPECT_EQ(a->m_arrEndLinks[1], b); }},
        {"label", UndoAction::ScrollAdditionalInfo, [&] { doc.PlaceLabel(*a, 40.0f, 1.0f); },
         [&] { EXPECT_FLOAT_EQ(a->m_fTextSize, 40.0f); }},
        {"transfer properties", UndoAction::TransferProperties,
         [&] {
             a->m_nLayer = 4;
             doc.TransferPropertiesTo(*a, *loose);
         },
         [&] { EXPECT_EQ(loose->m_nLayer, 4); }},
        {"new point 0/0", UndoAction::ScrollTrackPlan, [&] { EXPECT_TRUE(doc.MoveOriginTo(100, 0)); },
         [&] { EXPECT_FLOAT_EQ(EndX(loose, 2), 300.0f); }},
        {"move to track", UndoAction::Scroll,
         [&] {
             doc.SetCurrentEnd(doc.FindEndPosition(loose, 1));
             doc.MarkElement(loose, true);
             EXPECT_TRUE(doc.MoveMarkedOntoEnd(doc.FindEndPosition(b, 2)));
         },
         [&] {
             // The pieces are 100 long: end 1 lands on the second end of b at 200, which puts end
             // 2 at 300.
             EXPECT_FLOAT_EQ(EndX(loose, 2), 300.0f);
             EXPECT_EQ(b->m_arrEndLinks[1], loose);
             EXPECT_EQ(doc.MarkedCount(), 0);
         }},
    };
    for (const Case& c : cases) {
        doc.RestoreLastStep();
        Refetch();
        doc.SetModifiedFlag(false);
        const auto steps = doc.CheckPointCount();
        c.edit();
        EXPECT_EQ(doc.CheckPointCount(), steps + 1) << c.name;
        EXPECT_EQ(doc.GetUndoAction(), c.action) << c.name;
        EXPECT_TRUE(doc.IsModified()) << c.name;
        c.check();
        doc.Undo();
        // An assertion that stops the test, because the next case starts from the last step and
        // would otherwise build on a wrong one.
        ASSERT_EQ(doc.GetUndoAction(), UndoAction::AddTrack) << c.name;
    }
}

TEST_F(MouseEditTest, RefusedEditsTakeNoStepAndLeaveThePlanAsItWas) {
    const std::string before = SavedPlanBytes(doc);
    const auto steps = doc.CheckPointCount();
    const int beeps = doc.BeepCount();
    // A free end with nothing to meet, an origin that pushes an end out of the square, an end of
    // the moved group itself, a placement that places nothing.
    EXPECT_FALSE(doc.JoinEndByClick(*doc.FindEndPosition(loose, 2), 1));
    // Moving the origin subtracts from the coordinates, so the far end of loose would go from 400
    // to 30390.
    EXPECT_FALSE(doc.MoveOriginTo(-29990.0f, 0.0f));
    doc.SetCurrentEnd(doc.FindEndPosition(loose, 1));
    doc.MarkElement(loose, true);
    EXPECT_FALSE(doc.MoveMarkedOntoEnd(doc.FindEndPosition(loose, 2)));
    EXPECT_FALSE(doc.PlacePieceByMouse(UndoAction::InsertDimension, [] { return false; }));
    EXPECT_FALSE(doc.PutDownPastedItems(nullptr));
    EXPECT_EQ(doc.BeepCount(), beeps + 2);
    EXPECT_EQ(doc.CheckPointCount(), steps);
    // The current end and the mark set above must not show up in the saved bytes.
    EXPECT_EQ(SavedPlanBytes(doc), before);
}

TEST_F(MouseEditTest, MarkingInAnAreaAfterAReloadFindsEveryPiece) {
    doc.RestoreLastStep();
    Refetch();
    const PlanPointF all[] = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}};
    doc.MarkInArea(all, false);
    EXPECT_EQ(doc.MarkedCount(), 3);
}
