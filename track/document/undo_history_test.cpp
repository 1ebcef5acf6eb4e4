#include "platform/base/archive.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/undo_history.h"

#include <stdexcept>

namespace {

// A plan whose state is its number of elements: the n-th change adds one straight.
class UndoTest : public PlanTest {
protected:
    UndoTest() {
        doc.SetLevelLimit(4);
        doc.CheckPoint(UndoAction::NewPlan);
    }
    void Change(UndoAction code) {
        doc.AddElement(kStraight, static_cast<float>(doc.GetElementCount()) * 100, 0, 0, 0, 0, 0);
        doc.CheckPoint(code);
    }
    CTrackDoc doc;
};

TEST_F(UndoTest, LevelLimitBoundsTheHistory) {
    for (int i = 1; i <= 6; ++i)
        Change(UndoAction::AddTrack);
    EXPECT_EQ(doc.UndoCount(), 5u);
    int steps = 0;
    while (doc.CanUndo()) {
        doc.Undo();
        ++steps;
    }
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(doc.GetElementCount(), 2) << "the oldest kept state";
    doc.Undo();
    EXPECT_EQ(doc.GetElementCount(), 2) << "nothing more to undo";
}

// Snapshots are written into the memory of the ones they replace (the oldest beyond the limit,
// a voided redo), which held plans of other sizes: every kept state must still come back whole.
TEST_F(UndoTest, ReusedSnapshotMemoryKeepsEveryState) {
    for (int i = 1; i <= 6; ++i)
        Change(UndoAction::AddTrack);
    doc.Undo();
    doc.Undo();
    ASSERT_EQ(doc.GetElementCount(), 4);
    Change(UndoAction::InsertTrack);
    for (int expected : {4, 3, 2}) {
        doc.Undo();
        EXPECT_EQ(doc.GetElementCount(), expected);
        for (const auto& e : doc.Elements())
            EXPECT_EQ(e->m_nKey, kStraight);
    }
    EXPECT_FALSE(doc.CanUndo());
    doc.OnEditRedo();
    doc.OnEditRedo();
    doc.OnEditRedo();
    EXPECT_EQ(doc.GetElementCount(), 5);
    EXPECT_EQ(doc.Elements().back()->m_x, 400.0f);
}

TEST_F(UndoTest, RedoRestoresTheLaterStateAndItsName) {
    Change(UndoAction::AddTrack);
    Change(UndoAction::RotateTrack);
    doc.Undo();
    EXPECT_EQ(doc.GetElementCount(), 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    EXPECT_EQ(doc.GetRedoAction(), UndoAction::RotateTrack);
    EXPECT_EQ(doc.GetCurrentPos(), nullptr);
    EXPECT_TRUE(doc.IsModified());
    doc.OnEditRedo();
    EXPECT_EQ(doc.GetElementCount(), 2);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::RotateTrack);
    EXPECT_FALSE(doc.CanRedo());
}

TEST_F(UndoTest, NewChangeVoidsRedo) {
    Change(UndoAction::AddTrack);
    doc.Undo();
    ASSERT_TRUE(doc.CanRedo());
    Change(UndoAction::InsertTrack);
    EXPECT_FALSE(doc.CanRedo());
}

TEST_F(UndoTest, SuspendedCheckpointsAddNothing) {
    doc.Suspend();
    Change(UndoAction::AddTrack);
    EXPECT_EQ(doc.UndoCount(), 1u);
    doc.Resume();
    doc.Resume();
    Change(UndoAction::AddTrack);
    EXPECT_EQ(doc.UndoCount(), 2u) << "Resume at 0 stays at 0";
}

TEST_F(UndoTest, RestoreCurrentDropsChangesSinceTheCheckpoint) {
    Change(UndoAction::AddTrack);
    doc.AddElement(kStraight, 900, 0, 0, 0, 0, 0);
    doc.RestoreCurrent();
    EXPECT_EQ(doc.GetElementCount(), 1);
    EXPECT_EQ(doc.UndoCount(), 2u);
    EXPECT_EQ(doc.RedoCount(), 0u);
}

// A plan saved without a window keeps the zoom and scroll position it was opened with; stepping
// back to a state must give the same file as before the change.
TEST_F(UndoTest, UndoneChangeSavesTheSameFile) {
    Change(UndoAction::AddTrack);
    const auto opened = Root() / "opened.tra";
    ASSERT_TRUE(doc.OnSaveDocument(opened));
    CTrackDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(opened));
    reopened.SetLevelLimit(4);
    reopened.CheckPoint(UndoAction::NewPlan);
    const std::string before = SavedPlanBytes(reopened);
    reopened.AddElement(kStraight, 500, 0, 0, 0, 0, 0);
    reopened.CheckPoint(UndoAction::AddTrack);
    reopened.Undo();
    EXPECT_TRUE(SavedPlanBytes(reopened) == before) << "the undone plan saves other bytes";
}

TEST_F(UndoTest, SnapshotsCarryGeneratedDefinitions) {
    AddDef(kOwn, "Flex", "F1", "", "F", 1, 100, "Flex\n", "L50,AL50,E", 2);
    app().RebuildSymbolMaps();
    doc.AddElement(kOwn, 0, 0, 0, 0, 0, 0);
    doc.CheckPoint(UndoAction::ChangeFlexTrack);
    Change(UndoAction::AddTrack);
    doc.Undo();
    ASSERT_EQ(doc.GetElementCount(), 1);
    CGleis* flex = doc.GetElement(doc.GetFirstElementPosition());
    const CGleisDef* def = app().FindGleisDef(flex->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strSecondName, "F1");
    int copies = 0;
    for (const auto& d : app().GetGleisList())
        copies += d->m_strSecondName == "F1" ? 1 : 0;
    EXPECT_EQ(copies, 1) << "each reload replaces the definition instead of adding one";
}

// A history of a plain number whose snapshots can be made to fail, as a plan that cannot be
// written or memory that runs out would.
class NumberHistory : public CUndoHistory {
public:
    NumberHistory() : CUndoHistory(3, 0) {}
    int value = 0;
    bool failNext = false;
    std::size_t room = 0; // the memory the last snapshot was given to write into

protected:
    void Serialize(platform::ArchiveWriter& ar) override {
        room = ar.Room();
        if (failNext)
            throw std::runtime_error("snapshot refused");
        ar.WriteInt(value);
    }
    void Serialize(platform::ArchiveReader& ar) override { value = ar.ReadInt(); }
    void DeleteContents() override { value = -1; }
};

// A failed checkpoint leaves every step where it was: neither the oldest state beyond the limit
// nor a redo state may be given up for its memory before the snapshot is made. Both sides of the
// history are full, so that either one could lend its memory. It is not counted, and the spare
// memory it was to write into stays for the next one.
TEST(UndoHistoryFailure, FailedCheckpointLosesNoStep) {
    for (const bool withRedo : {false, true}) {
        SCOPED_TRACE(withRedo ? "with redo steps" : "with a full undo list");
        NumberHistory h;
        for (int v = 0; v <= 3; ++v) {
            h.value = v;
            h.CheckPoint(UndoAction::Scroll);
        }
        if (withRedo) {
            h.Undo();
            h.Undo();
        }
        const size_t undo = h.UndoCount(), redo = h.RedoCount();
        const int current = h.value;
        const std::uint64_t counted = h.CheckPointCount();
        constexpr std::size_t kSpare = 1 << 20;
        h.OfferSnapshotMemory(CUndoHistory::Snapshot(kSpare));
        h.failNext = true;
        h.value = 99;
        EXPECT_THROW(h.CheckPoint(UndoAction::MoveSymbols), std::runtime_error);
        EXPECT_THROW(h.CheckPoint(UndoAction::MoveSymbols), std::runtime_error);
        EXPECT_GE(h.room, kSpare) << "the second attempt lost the spare memory";
        h.failNext = false;
        EXPECT_EQ(h.CheckPointCount(), counted);
        EXPECT_EQ(h.UndoCount(), undo);
        EXPECT_EQ(h.RedoCount(), redo);
        h.RestoreCurrent();
        EXPECT_EQ(h.value, current);
        while (h.CanRedo())
            h.Redo();
        EXPECT_EQ(h.value, 3);
        std::vector<int> back;
        while (h.CanUndo()) {
            h.Undo();
            back.push_back(h.value);
        }
        EXPECT_EQ(back, (std::vector<int>{2, 1, 0}));
        // The next checkpoint works as before and takes the memory of what it drops.
        h.value = 50;
        h.CheckPoint(UndoAction::MoveSymbols);
        EXPECT_GE(h.room, kSpare);
        EXPECT_EQ(h.CheckPointCount(), counted + 1);
        h.value = 51;
        h.CheckPoint(UndoAction::Scroll);
        h.Undo();
        EXPECT_EQ(h.value, 50);
    }
}

} // namespace
