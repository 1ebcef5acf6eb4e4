// A definition from the symbol bar put into the plan as one step, and the autosave copy.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <filesystem>

namespace {

using Outcome = CTrackDoc::InsertOutcome;

// Definitions are put into a new plan through InsertDefinition, and the tests walk its branches: a
// free end, a joint, a piece between two others, a piece joined at one end, and a symbol without
// ends. Each checks the outcome together with the undo count, and the refusals and cancels also
// check that nothing was left behind. The message recorder lives as long as the test, so queued
// answers serve the questions and an unexpected question shows in its count. One further test
// covers the autosave copy and its recovery.
class SymbolInsertTest : public PlanTest {
protected:
    SymbolInsertTest() { doc.OnNewDocument(); }
    // The key must be in the library, as the result is dereferenced without a test.
    const CGleisDef& Def(uint16_t key) { return *app().FindGleisDef(key); }
    static int Joined(const CGleis* e) {
        return int(std::count_if(e->m_arrEndLinks.begin(), e->m_arrEndLinks.end(),
                                 [](const CGleis* link) { return link != nullptr; }));
    }

    CTrackDoc doc;
    platform::MessageRecorder messages;
};

} // namespace

// The empty plan takes the first piece at the origin; the second goes to the free end the first
// one left current. Each call is a step of its own, hence steps + 2.
TEST_F(SymbolInsertTest, PiecesGoToAFreeEndOnlyOneStepEach) {
    const size_t steps = doc.UndoCount();
    ASSERT_EQ(doc.InsertDefinition(Def(kStraight)), Outcome::Inserted);
    ASSERT_EQ(doc.InsertDefinition(Def(kStraight)), Outcome::Inserted);
    EXPECT_EQ(doc.UndoCount(), steps + 2);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    EXPECT_TRUE(doc.IsModified());
    CGleis* first = doc.Elements().front().get();
    CGleis* second = doc.Elements().back().get();
    EXPECT_EQ(first->m_x, 0.0f);
    // The new piece is joined by its slot 0, which leaves its other end free to go on from.
    EXPECT_EQ(second->GetEndIndexTo(first), 0);
    // Ends recorded by the step: the current end is the second piece's far end.
    ASSERT_TRUE(doc.HasCurrentEnd());
    EXPECT_EQ(doc.GetCurrentEnd()->m_pElement, second);
    // Two straights of 100 laid from 0 end at 200.
    EXPECT_NEAR(doc.GetCurrentEnd()->m_x, 200.0f, 0.01f);

    // At the joint of the two: a beep and nothing else, whatever the piece.
    doc.SetCurrentEnd(doc.LookupEndPosition(first, 2));
    for (uint16_t key : {kStraight, kTurnout}) {
        const int beeps = doc.BeepCount();
        EXPECT_EQ(doc.InsertDefinition(Def(key)), Outcome::Refused) << key;
        EXPECT_EQ(doc.BeepCount(), beeps + 1) << key;
        EXPECT_EQ(doc.GetElementCount(), 2) << key;
        // The joint is refused before any edit is opened, so the undo count cannot move.
        EXPECT_EQ(doc.UndoCount(), steps + 2) << key;
    }
    EXPECT_EQ(messages.Count(), 0u);
    // A symbol without ends that is no accessory is not placed.
    EXPECT_EQ(doc.InsertDefinition(Def(kSymbol)), Outcome::Refused);
    EXPECT_EQ(doc.GetElementCount(), 2);
}

// With both ends of the current piece joined, only a definition with two states is passed on to
// DeleteAndContinue; others are refused without a question.
TEST_F(SymbolInsertTest, MiddlePieceIsExchangedByOneDeleteAndContinue) {
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(doc.InsertDefinition(Def(kStraight)), Outcome::Inserted);
    CGleis* middle = std::next(doc.Elements().begin())->get();
    // Selects the element rather than an end; InsertDefinition looks at the joined ends only when
    // there is no current end.
    doc.SetCurrentPos(middle);
    const size_t steps = doc.UndoCount();
    // Three ends cannot take a two-end piece's place.
    EXPECT_EQ(doc.InsertDefinition(Def(kTurnout)), Outcome::Refused);
    EXPECT_EQ(messages.Count(), 0u);
    // Cancel in the question: no change, no step.
    const std::string before = SavedPlanBytes(doc);
    messages.QueueAnswer(platform::IDCANCEL);
    EXPECT_EQ(doc.InsertDefinition(Def(kBothRails)), Outcome::Cancelled);
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_EQ(SavedPlanBytes(doc), before);
    // Forgets the cancelled question, so that the count of 1 below belongs to the accepted
    // exchange alone.
    messages.Clear();
    doc.SetCurrentPos(middle);
    messages.QueueAnswer(platform::IDYES);
    ASSERT_EQ(doc.InsertDefinition(Def(kBothRails)), Outcome::Inserted);
    ASSERT_EQ(messages.Count(), 1u) << "one question for taking the piece out and putting the new one in";
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_MOVE_WHICH_SIDE));
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    // The action comes from DeleteAndContinue; the other ways into the plan record AddTrack.
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertTrack);
    EXPECT_EQ(doc.GetElementCount(), 3);
    CGleis* current = doc.GetCurrentPos();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->m_nKey, kBothRails);
    // The middle of three pieces of 100 starts at 100, and the new one has to take over that
    // place.
    EXPECT_NEAR(current->m_x, 100.0f, 0.01f);
    // Both neighbours have to be linked again, not just the side that stayed.
    EXPECT_EQ(Joined(current), 2);
}

// The last piece is deleted and the turnout goes to the end this frees, all inside one edit. The
// element count therefore stays at 2 while the key changes.
TEST_F(SymbolInsertTest, PieceJoinedAtOneEndMakesWayInTheSameStep) {
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(doc.InsertDefinition(Def(kStraight)), Outcome::Inserted);
    doc.SetCurrentPos(doc.Elements().back().get());
    const size_t steps = doc.UndoCount();
    ASSERT_EQ(doc.InsertDefinition(Def(kTurnout)), Outcome::Inserted);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    ASSERT_EQ(doc.GetElementCount(), 2);
    EXPECT_EQ(doc.Elements().back()->m_nKey, kTurnout);
    // One undo has to reverse both the deletion and the insertion; if they were separate steps, a
    // single piece would be left here.
    doc.Undo();
    ASSERT_EQ(doc.GetElementCount(), 2);
    EXPECT_EQ(doc.Elements().back()->m_nKey, kStraight);
}

TEST_F(SymbolInsertTest, AutosaveCopyKeepsThePlanUnsaved) {
    ASSERT_EQ(doc.InsertDefinition(Def(kStraight)), Outcome::Inserted);
    ASSERT_TRUE(doc.IsModified());
    // Set to false beforehand so that a save which marked the session as saved, and was not
    // reversed by SaveCopy, would show below.
    app().m_bSavedSinceStart = false;
    const std::filesystem::path copy = Root() / "autosave.tra";
    ASSERT_TRUE(doc.SaveCopy(copy));
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(app().m_bSavedSinceStart);
    // The plan must not take the copy's path as its own, or a later save would go to the autosave
    // file.
    EXPECT_TRUE(doc.GetPathName().empty());

    CTrackDoc recovered;
    ASSERT_TRUE(recovered.OnOpenDocument(copy));
    // Called after opening: it sets the title and marks the plan as modified, so that the
    // recovered plan counts as unsaved.
    recovered.TakeAsRecovered("track0");
    EXPECT_EQ(recovered.GetTitle(), "track0");
    EXPECT_TRUE(recovered.IsModified());
    std::filesystem::remove(copy);
}

TEST_F(SymbolInsertTest, PieceThatStillDoesNotFitLeavesThePlanAsItWas) {
    // A curved piece with one end: the curve direction asks for its second end, which it lacks.
    AddDef(1010, "Bogen", "B1", "", "B", 1, 10, "One end\n", "L10,E", 1);
    // Def looks the key up in the library, so the maps are rebuilt before the new definition is
    // used.
    app().RebuildSymbolMaps();
    // For kind B this makes VariantFor return 1 instead of 0.
    doc.m_bCurveDirection = true;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(doc.InsertDefinition(Def(kStraight)), Outcome::Inserted);
    // This piece is joined at one end only, so it is deleted before the new one is tried. The
    // failure therefore comes after a real change, and the edit has to bring the piece back.
    doc.SetCurrentPos(doc.Elements().back().get());
    const std::string before = SavedPlanBytes(doc);
    const size_t steps = doc.UndoCount();
    const int beeps = doc.BeepCount();
    EXPECT_EQ(doc.InsertDefinition(Def(1010)), Outcome::Refused);
    // One beep for the whole attempt, although a deletion had already gone through.
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_EQ(doc.GetElementCount(), 2);
    EXPECT_EQ(SavedPlanBytes(doc), before);
}
