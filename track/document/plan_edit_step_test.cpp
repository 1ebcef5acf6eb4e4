// One edit step: committed once, dropped without a trace, nested, and the planning-square
// question asked after the edit.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/string_ids.h"

#include <stdexcept>

namespace {

// Counts the updates a view is sent.
class CountingView : public CPlanViewLink {
public:
    float GetZoom() const override { return 1.0f; }
    platform::Point GetScrollPosition() const override { return {}; }
    // Must return a reference but has no settings to give; throwing makes any attempt to draw
    // through this view fail the test.
    const ViewSettings& DrawingSettings() const override { throw std::logic_error("not drawn"); }
    void OnUpdate(int hint, const int*) override { hints.push_back(hint); }
    // Kept in order of arrival, so a test can check both the number of updates and their hints.
    std::vector<int> hints;
};

// Gives each test a plan with one straight piece that is already a recorded step, unmodified and
// watched by a view. The saved bytes and the undo count are taken last, so they describe exactly
// the state an edit starts from. Tests compare against both, because a step can be taken without
// the plan differing and the other way round.
class PlanEditStepTest : public PlanTest {
protected:
    PlanEditStepTest() {
        doc.OnNewDocument();
        doc.AddView(&view);
        first = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
        doc.RecalcElementEnds(first);
        // Records the piece as a step of its own, so that the state a dropped edit returns to
        // contains it.
        doc.CheckPoint(UndoAction::AddTrack);
        // Cleared so that a set flag later on can only come from the edit under test.
        doc.SetModifiedFlag(false);
        before = SavedPlanBytes(doc);
        steps = doc.UndoCount();
    }
    // The view is declared after the document and so is destroyed before it; taking it out here
    // keeps the document from holding a pointer to a dead view.
    ~PlanEditStepTest() override { doc.RemoveView(&view); }

    CTrackDoc doc;
    CountingView view;
    CGleis* first = nullptr;
    std::string before;
    size_t steps = 0;
};

} // namespace

TEST_F(PlanEditStepTest, CommitFinishesTheStepOnce) {
    ASSERT_NE(doc.FindEndPosition(first, 1), nullptr);
    // Copied as a number, since the commit records the ends anew.
    const float endX = doc.FindEndPosition(first, 1)->m_x;
    PlanEdit edit(doc, UndoAction::Scroll);
    // Moves the element directly, past the document's own commands, so only Touch tells the edit
    // about it.
    first->m_x += 500.0f;
    edit.Touch(first);
    EXPECT_EQ(doc.FindEndPosition(first, 1)->m_x, endX) << "ends are recorded at the commit";
    EXPECT_TRUE(edit.Commit(4));
    EXPECT_TRUE(edit.Commit(4)) << "a second commit does nothing";
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);
    EXPECT_TRUE(doc.IsModified());
    // Exactly one entry: an update from the second commit would make it {4, 4}.
    EXPECT_EQ(view.hints, std::vector<int>{4});
    ASSERT_NE(doc.FindEndPosition(first, 1), nullptr);
    EXPECT_NEAR(doc.FindEndPosition(first, 1)->m_x, endX + 500.0f, 0.01f);
}

// Both ways out of the block, its normal end and a thrown exception, destroy the edit uncommitted,
// and its destructor has to put the plan back. The second case starts from what the first left
// behind, so an incomplete restore would show there as well.
TEST_F(PlanEditStepTest, AnEditThatIsNotCommittedLeavesThePlanAsItWas) {
    struct Case {
        const char* what;
        bool touch;
        bool thrown;
    } cases[] = {{"cancelled after a change", true, false}, {"an exception after a change", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            PlanEdit edit(doc, UndoAction::AddTrack);
            CGleis* added = doc.AddElement(kStraight, 100, 0, 0, 0, 9, 0);
            edit.Touch(added);
            if (c.thrown)
                throw std::runtime_error("failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(SavedPlanBytes(doc), before);
        // A dropped edit must neither add a step nor use up the one it returned to.
        EXPECT_EQ(doc.UndoCount(), steps);
        EXPECT_NE(doc.FindEndPosition(doc.GetElement(doc.GetFirstElementPosition()), 1), nullptr)
            << "the reloaded plan has its ends";
    }
    // Refused before it changed anything: no reload, the current element stays.
    doc.SetCurrentPos(first);
    { PlanEdit refused(doc, UndoAction::AddTrack); }
    EXPECT_EQ(doc.GetCurrentPos(), first);
    EXPECT_EQ(doc.UndoCount(), steps);
}

TEST_F(PlanEditStepTest, NestedEditsMakeOneStep) {
    {
        PlanEdit outer(doc, UndoAction::InsertTrack);
        {
            PlanEdit inner(doc, UndoAction::Remove);
            doc.RemoveElement(first);
            // The removed element can no longer be passed to Touch, so the change is reported
            // without one.
            inner.Changed();
            EXPECT_TRUE(inner.Commit(0));
        }
        EXPECT_EQ(doc.UndoCount(), steps) << "the inner commit takes no step";
        EXPECT_TRUE(view.hints.empty());
        CGleis* added = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
        outer.Touch(added);
        EXPECT_TRUE(outer.Commit(0));
    }
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    // The step carries the outer edit's action; the inner Remove does not appear.
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertTrack);
    // The outer edit dropped after a committed inner one drops both.
    const std::string after = SavedPlanBytes(doc);
    {
        PlanEdit outer(doc, UndoAction::InsertTrack);
        // Declared in the same block, so the inner edit is destroyed first, already committed, and
        // the outer one then drops uncommitted.
        PlanEdit inner(doc, UndoAction::Remove);
        doc.RemoveElement(doc.GetFirstElementPosition());
        inner.Changed();
        inner.Commit(0);
    }
    EXPECT_EQ(SavedPlanBytes(doc), after);
    // A dropped inner edit drops the outer one too: its commit takes no step.
    {
        PlanEdit outer(doc, UndoAction::InsertTrack);
        {
            PlanEdit inner(doc, UndoAction::Remove);
            doc.RemoveElement(doc.GetFirstElementPosition());
            inner.Changed();
        }
        // The inner edit ended without a commit at the brace above, and that already decided the
        // outer one's result.
        EXPECT_FALSE(outer.Commit(0));
    }
    EXPECT_EQ(SavedPlanBytes(doc), after);
    // Still the single step of the first block; neither dropped pair added one.
    EXPECT_EQ(doc.UndoCount(), steps + 1);
}

// Accepting removes the far piece and keeps the edit, cancelling drops the edit. Both leave one
// element and the same saved bytes, so only the result of Commit and the undo count tell them
// apart.
TEST_F(PlanEditStepTest, ElementsOutsideThePlanningSquareAreAskedAboutAfterTheEdit) {
    struct Case {
        int answer;
        bool committed;
        int elements;
    } cases[] = {{platform::IDOK, true, 1}, {platform::IDCANCEL, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        platform::MessageRecorder messages{c.answer};
        PlanEdit edit(doc, UndoAction::Scroll);
        CGleis* far = doc.AddElement(kStraight, 40000, 0, 0, 0, 9, 0);
        edit.Touch(far);
        EXPECT_EQ(edit.Commit(2), c.committed);
        // Asserted, because Last needs a recorded message.
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_OUTSIDE_PLANNING_AREA));
        EXPECT_EQ(doc.GetElementCount(), c.elements) << "the far piece went, or the edit was dropped";
        // Checked while the edit is still alive, so after a cancel the plan has to be restored by
        // Commit itself and not only by the destructor.
        EXPECT_EQ(SavedPlanBytes(doc), before);
    }
    EXPECT_EQ(doc.UndoCount(), steps + 1) << "only the accepted edit took a step";
    // An edit the views show by its rectangle alone (a joint, a turn in place) is not asked about.
    platform::MessageRecorder messages;
    PlanEdit edit(doc, UndoAction::LinkDisconnect);
    edit.Touch(doc.AddElement(kStraight, 40000, 0, 0, 0, 9, 0));
    // The same far position as above; what differs is the hint, 4 instead of 2.
    EXPECT_TRUE(edit.Commit(4));
    EXPECT_EQ(messages.Count(), 0u);
}
