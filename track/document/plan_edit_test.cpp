// The editing commands of the plan document: inserting, connecting, marking, clipboard,
// deleting, moving and rotating.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/edit_prompts.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/reserved_keys.h"
#include "track/library/string_ids.h"

#include <cmath>
#include <deque>
#include <fstream>
#include <iterator>

namespace {

// The keys are only numbers until the PlanEditTest constructor registers a definition under each
// of them and rebuilds the symbol maps; the tests then insert pieces by key.
constexpr uint16_t kTwoWay = 1101;   // a straight of 100 with two variants (either end first)
constexpr uint16_t kThreeWay = 1102; // two ends, three variants: variant 2 names no end
constexpr uint16_t kCurve = 1103;    // 30 degrees of radius 360, one variant
constexpr uint16_t kBuffer = 1104;   // a buffer stop: one end
constexpr uint16_t kWire = 1105;     // a catenary wire between two anchors

// Answers the paste and move dialogs from a script.
class ScriptedPrompts : public CEditPrompts {
public:
    // Answers are used up from the front, one per dialog run, so a test lists them in the order in
    // which the paste will ask.
    std::deque<int> pasteAnswers;
    // One entry is kept per run of the paste dialog, so its size tells how many candidates were
    // offered.
    std::vector<std::string> hints;
    int begins = 0;
    // Decides the next move dialog: false stands for Cancel, true hands over the contents of move.
    bool moveOk = false;
    MoveValues move;
    int moveRuns = 0;
    void BeginPaste() override { ++begins; }
    // Once the script has run out the dialog answers IDCANCEL, so a paste that keeps asking ends
    // instead of looping on a missing answer.
    int RunPasteDialog(CTrackDoc&, const std::string& hint) override {
        hints.push_back(hint);
        if (pasteAnswers.empty())
            return platform::IDCANCEL;
        const int a = pasteAnswers.front();
        pasteAnswers.pop_front();
        return a;
    }
    // The caller's values are overwritten only on OK; a cancelled run is still counted in moveRuns
    // but leaves them as they came in.
    bool RunMoveDialog(CTrackDoc&, MoveValues& values) override {
        ++moveRuns;
        if (moveOk)
            values = move;
        return moveOk;
    }
};

// Binary mode keeps line ends untranslated, so two saves compare byte for byte. A file that cannot
// be opened gives an empty string, not an error.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

// Fixture that drives a whole CTrackDoc without a user: ScriptedPrompts answers the paste and move
// dialogs, and a MessageRecorder local to a test answers the message boxes. Most checks that a
// command left the plan alone compare Saved() before and after it, which covers everything that
// reaches the file but neither marks nor end records; those are checked separately.
class PlanEditTest : public PlanTest {
protected:
    PlanEditTest() {
        // m_nVariantCount holds the highest variant number, not how many there are: 1 allows
        // variants 0 and 1, and 2 in the next definition allows 0, 1 and 2.
        AddDef(kTwoWay, "Gerade", "G2", "", "G", 1, 100, "Straight 2\n", "L50,AL50,E#L100,>#", 2)
            ->m_nVariantCount = 1;
        AddDef(kThreeWay, "Gerade", "G3", "", "G", 1, 100, "Straight 3\n", "L50,AL50,E#L100,>#L100,>#", 2)
            ->m_nVariantCount = 2;
        // The 188 agrees with the arc of the curve: 30 degrees of radius 360 is 360 * pi / 6,
        // about 188.5.
        AddDef(kCurve, "Bogen", "B30", "", "B", 1, 188, "Curve\n", "BK30,360,BE", 2);
        AddDef(kBuffer, "Prellbock", "P", "", "G", 1, 10, "Buffer\n", "L10,", 1);
        AddDef(kWire, "Fahrdraht", "FD", "", "D", 1, 0, "Wire\n", "T0,10,", 0);
        // The definitions must all be added before this call. A test that adds one of its own
        // rebuilds the maps again before it uses the key.
        app().RebuildSymbolMaps();
        // Several tests are built around these two limits: gaps of 2 and 4 mm lie within the
        // length tolerance, 6 mm lies beyond it. The angle is in radians.
        app().m_fTolLength[0] = 5.0f;
        app().m_fTolAngle[0] = 0.1f;
        doc.OnNewDocument();
        // Set after OnNewDocument, so it does not depend on what a new document starts with. The
        // tolerances above are stored at the same index, 0.
        doc.m_nGleisSystem = 0;
    }
    // The clipboard is held by app() and not by doc, so it has to be emptied explicitly. The body
    // runs before the members are destroyed, so doc still exists at that point. Passing an
    // error_code keeps remove from throwing out of a destructor when the test never saved.
    ~PlanEditTest() override {
        app().ClearClipboardList();
        std::error_code ec;
        std::filesystem::remove(Path(), ec);
    }

    std::filesystem::path Path() const { return Root() / "edit.tra"; }
    // Writes the plan to the one test file, replacing the previous save, and returns its bytes. It
    // uses EXPECT because ASSERT cannot be used in a function that returns a value.
    std::string Saved() {
        EXPECT_TRUE(doc.DoSave(Path()));
        return ReadBytes(Path());
    }
    // Puts pieces one after the other from the origin; returns them in order.
    std::vector<CGleis*> Line(int n, uint16_t key = kStraight) {
        // Each piece goes to the current end the previous one left behind, so the row starts at
        // the origin only in an empty plan. With kStraight the pieces lie at x = 0, 100, 200 and
        // so on. The pointers belong to doc: they must not be followed once the piece is deleted
        // or the plan is reloaded.
        std::vector<CGleis*> out;
        for (int i = 0; i < n; ++i) {
            EXPECT_GE(doc.InsertElementAtCurrentEnd(key, 0, 9, true), 0);
            out.push_back(doc.GetLastInserted());
        }
        return out;
    }
    // A joint is stored on both pieces, so both directions are checked. Slots count from 0 while
    // end numbers count from 1: slot 1 is the end that LookupEndPosition calls 2. A slot outside
    // the array makes at() throw, which fails the test.
    static bool Joined(const CGleis* a, int slotA, const CGleis* b, int slotB) {
        return a->m_arrEndLinks.at(static_cast<size_t>(slotA)) == b &&
               b->m_arrEndLinks.at(static_cast<size_t>(slotB)) == a;
    }
    // The end records are kept apart from the coordinates of the pieces and can lag behind them
    // after a move, hence a check of their own. Here end counts from 1. The ASSERT leaves only
    // this helper, so the calling test runs on after a missing record.
    void ExpectRecordAt(const CGleis* e, int end, float x, float y) {
        const CVerbindPos* p = doc.LookupEndPosition(const_cast<CGleis*>(e), end);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->m_x, x, 0.01f);
        EXPECT_NEAR(p->m_y, y, 0.01f);
    }

    CTrackDoc doc;
    ScriptedPrompts prompts;
    // Declared after prompts because it refers to it; members are destroyed in reverse order, so
    // the scope ends while prompts still exists.
    ScopedEditPrompts scoped{prompts};
};

// Inserting ------------------------------------------------------------------------------------

TEST_F(PlanEditTest, PiecesFollowEachOtherFromTheInsertPoint) {
    const auto line = Line(3);
    ASSERT_EQ(doc.GetElementCount(), 3);
    EXPECT_EQ(line[0]->m_x, 0.0f);
    EXPECT_EQ(line[0]->m_wFlags & kFlagItemNumber, kFlagItemNumber); // the first piece shows its item number
    // Two pieces of 100 lie before it, so the third starts at 200.
    EXPECT_NEAR(line[2]->m_x, 200.0f, 0.01f);
    EXPECT_TRUE(Joined(line[0], 1, line[1], 0));
    EXPECT_TRUE(Joined(line[1], 1, line[2], 0));
    ASSERT_TRUE(doc.HasCurrentEnd());
    EXPECT_EQ(doc.GetCurrentEnd()->m_pElement, line[2]);
    // End 2 is slot 1, the one end of the last piece that has no neighbour.
    EXPECT_EQ(doc.GetCurrentEnd()->m_nEnd, 2);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    EXPECT_EQ(CTrackDoc::GetActionName(doc.GetUndoAction()), "Add track");
}

TEST_F(PlanEditTest, RefusedInsertsChangeNothing) {
    const auto line = Line(2);
    const std::string before = Saved();
    // A variant naming an end the piece does not have, and a three-end piece at a joined end.
    EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 2, 9, true), -1);
    EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, -1, 9, true), -1);
    // End 2 of the first piece is already joined to the second. A piece put there needs one end
    // for each side, which leaves the turnout's third end over.
    doc.SetCurrentEnd(doc.LookupEndPosition(line[0], 2));
    EXPECT_EQ(doc.InsertElementAtCurrentEnd(kTurnout, 0, 9, true), -1);
    EXPECT_EQ(doc.GetElementCount(), 2);
    EXPECT_EQ(Saved(), before);
}

// A full plan takes no piece: the user is told, nothing changes and no step is taken, at a
// free end, between two pieces and as the replacement of one.
TEST_F(PlanEditTest, AFullPlanTakesNoNewPiece) {
    const auto line = Line(3);
    // The filler symbols lie apart from the line and are not joined to it, so the three pieces
    // stay a plain row with both a free end and joints to try.
    while (doc.GetElementCount() < CTrackDoc::kMaxElements)
        doc.AddElement(kSymbol, 0, 500, 0, 0, 9, 0);
    doc.CheckPoint(UndoAction::AddTrack); // the plan as built is the last step
    CGleisDef* straight = nullptr;
    ASSERT_TRUE(app().GetGleisList().FindByKey(kStraight, straight));
    const size_t steps = doc.UndoCount();
    const std::string before = Saved();
    // More answers are scripted than there are refusals, so a question asked before a refusal
    // finds an answer too. The count below looks at the message text only, so such extra questions
    // do not disturb it.
    platform::MessageRecorder messages({platform::IDYES, platform::IDOK, platform::IDYES, platform::IDOK});
    EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), -1) << "at the free end";
    // The comparison is made inside EXPECT_TRUE so that a failure does not print two complete
    // saves of a full plan.
    EXPECT_TRUE(Saved() == before) << "at the free end";
    doc.SetCurrentEnd(doc.LookupEndPosition(line[0], 2));
    EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), -1) << "between two pieces";
    EXPECT_TRUE(Saved() == before) << "between two pieces";
    doc.SetCurrentPos(line[1]);
    // Taking one piece out and putting one in would leave the count at kMaxElements, but the
    // replacement is refused all the same, and the old piece must still be there afterwards.
    EXPECT_FALSE(doc.DeleteAndContinue(straight)) << "in the place of one";
    int full = 0;
    for (const platform::Message& m : messages.Messages())
        full += m.text == platform::LoadString(IDS_PLAN_FULL);
    EXPECT_EQ(full, 3);
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_TRUE(Saved() == before) << "in the place of one";
}

TEST_F(PlanEditTest, APieceTheLibraryLacksBecomesTheCurrentElement) {
    Line(1);
    CGleis* first = doc.GetLastInserted();
    doc.SetCurrentEnd(nullptr);
    // The result 2 means the piece was placed but leaves no end to go on from; the buffer stop
    // below gives the same. A result of -1 means refused.
    ASSERT_EQ(doc.InsertElementAtCurrentEnd(4242, 0, 9, true), 2);
    // No end of the first piece is taken for the unknown one's.
    EXPECT_FALSE(doc.HasCurrentEnd());
    EXPECT_EQ(doc.GetCurrentPos(), doc.GetLastInserted());
    EXPECT_NE(doc.GetCurrentPos(), first);
}

TEST_F(PlanEditTest, ABufferStopBecomesTheCurrentElement) {
    Line(1);
    // The only end of the buffer stop is used up by the joint with the line, so there is nowhere
    // left for the next piece to go.
    ASSERT_EQ(doc.InsertElementAtCurrentEnd(kBuffer, 0, 9, true), 2);
    EXPECT_FALSE(doc.HasCurrentEnd());
    EXPECT_EQ(doc.GetCurrentPos(), doc.GetLastInserted());
}

TEST_F(PlanEditTest, TabStepsThroughTheEnds) {
    // The turnout is alone in the plan, so its three ends are the only ones to step through. Four
    // steps each way are enough to see the wrap.
    doc.InsertElementAtCurrentEnd(kTurnout, 0, 9, true);
    std::vector<int> forward, backward;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(doc.CycleCurrentEnd(false));
        forward.push_back(doc.GetCurrentEnd()->m_nEnd);
    }
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(doc.CycleCurrentEnd(true));
        backward.push_back(doc.GetCurrentEnd()->m_nEnd);
    }
    EXPECT_EQ(forward, (std::vector<int>{1, 2, 3, 1}));
    // The way back starts from end 1, where the forward steps stopped, so the first step already
    // wraps round to 3.
    EXPECT_EQ(backward, (std::vector<int>{3, 2, 1, 3}));
}

TEST_F(PlanEditTest, InsertBetweenMovesTheSmallerSide) {
    // Five pieces; the piece goes in between the second and the third.
    const auto line = Line(5);
    // The joint cuts the row into two pieces on this side and three on the other.
    doc.SetCurrentEnd(doc.LookupEndPosition(line[1], 2));
    // IDYES accepts the side the question proposes, which is the smaller one here.
    platform::MessageRecorder messages({platform::IDYES});
    ASSERT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 0);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_MOVE_WHICH_SIDE));
    CGleis* added = doc.GetLastInserted();
    // The side of the first two pieces is smaller: it moved back by one piece length.
    EXPECT_NEAR(line[0]->m_x, -100.0f, 0.01f);
    EXPECT_NEAR(line[1]->m_x, 0.0f, 0.01f);
    EXPECT_NEAR(line[2]->m_x, 200.0f, 0.01f);
    EXPECT_NEAR(added->m_x, 200.0f, 0.01f); // placed at the fixed side's end, facing back
    // The size of the angle is compared because pi and -pi are the same direction. From x = 200
    // the piece runs back to 100, exactly where the second piece ends after its move from 100 to
    // 0.
    EXPECT_NEAR(std::fabs(added->m_angle), kPi, 1e-4f);
    EXPECT_TRUE(Joined(line[2], 0, added, 0));
    // The new piece faces back, so its second end meets the second end of line[1].
    EXPECT_TRUE(Joined(added, 1, line[1], 1));
    // The moved pieces' end records are up to date at once.
    ExpectRecordAt(line[0], 1, -100.0f, 0.0f);
    // The second piece now starts at 0, so its end 2 lies at 0 + 100.
    ExpectRecordAt(line[1], 2, 100.0f, 0.0f);
    EXPECT_EQ(doc.GetCurrentEnd()->m_pElement, added);
    // No mark may be left over from the move, or the next command would act on the moved side.
    EXPECT_EQ(doc.CountMarked(), 0);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertTrack);
}

TEST_F(PlanEditTest, InsertBetweenTiesMoveTheNeighboursSide) {
    const auto line = Line(4);
    // Two pieces lie on each side of this joint. In a tie the side beyond the joint moves, not the
    // one the current end belongs to: line[2] goes from 200 to 300 and line[3] from 300 to 400.
    doc.SetCurrentEnd(doc.LookupEndPosition(line[1], 2));
    platform::MessageRecorder messages({platform::IDYES});
    ASSERT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 0);
    EXPECT_NEAR(line[0]->m_x, 0.0f, 0.01f);
    EXPECT_NEAR(line[2]->m_x, 300.0f, 0.01f);
    EXPECT_NEAR(line[3]->m_x, 400.0f, 0.01f);
}

TEST_F(PlanEditTest, InsertBetweenCancelledOrInALoopLeavesThePlan) {
    const auto line = Line(4);
    doc.SetCurrentEnd(doc.LookupEndPosition(line[1], 2));
    const std::string before = Saved();
    {
        platform::MessageRecorder messages({platform::IDCANCEL});
        // Cancelling returns 0, the same as a successful insert, so the result alone does not tell
        // whether a piece was added.
        EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 0);
    }
    EXPECT_EQ(Saved(), before);
    // Close the line into a loop: the two sides are joined elsewhere.
    line[0]->m_arrEndLinks[0] = line[3];
    line[3]->m_arrEndLinks[1] = line[0];
    const std::string loop = Saved();
    platform::MessageRecorder messages;
    // In a loop neither side can move without the other, so the command reports this with a single
    // message instead of asking for a side.
    EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), -1);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_CONNECTED_ELSEWHERE));
    EXPECT_EQ(Saved(), loop);
    EXPECT_EQ(doc.CountMarked(), 0);
}

TEST_F(PlanEditTest, AnInsertBetweenThatFailsHalfWayLeavesThePlanAndTakesNoStep) {
    // A two-end piece whose description records only its first end: once it is placed, its far
    // end cannot be joined.
    constexpr uint16_t kHalf = 1106;
    AddDef(kHalf, "Gerade", "G1", "", "G", 1, 10, "Half\n", "L10,", 2);
    app().RebuildSymbolMaps();
    const auto line = Line(4);
    doc.SetCurrentEnd(doc.LookupEndPosition(line[1], 2));
    const std::string before = Saved();
    const size_t steps = doc.UndoCount();
    platform::MessageRecorder messages({platform::IDYES});
    EXPECT_EQ(doc.InsertElementAtCurrentEnd(kHalf, 0, 9, true), -1);
    EXPECT_EQ(messages.Count(), 1u) << "the piece was placed after the question";
    // The piece that was already placed has been taken out again. The comparison of the saves
    // below also shows that the side that made room is back and the old joint is closed.
    EXPECT_EQ(doc.GetElementCount(), 4);
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_EQ(doc.CountMarked(), 0);
    EXPECT_EQ(Saved(), before);
}

// Connecting -----------------------------------------------------------------------------------

TEST_F(PlanEditTest, ConnectCasesAtTheTolerances) {
    // A case is given by where the other end lies and how far it is turned, together with
    // tolerances measured from that same pair.
    struct Case {
        const char* name;
        float dx;        // offset of the other end
        float turn;      // its direction off facing, radians
        bool testOnly;   // checking mode
        float tolScaleD; // tolerance as a factor of the measured distance (1 = exactly at it);
        // Scale example: with dx = 3 the measured distance is 3, so a factor of 1 sets the
        // tolerance to 3 and the end is found, while 0.999 sets it to 2.997 and it is not. The
        // limits themselves are therefore included.
        float tolScaleA; // 0: the plain tolerances 5 mm and 0.1
        bool found;
    };
    const Case cases[] = {
        {"exactly at both tolerances", 3.0f, 0.05f, false, 1.0f, 1.0f, true},
        {"just beyond the distance", 3.0f, 0.05f, false, 0.999f, 1.0f, false},
        {"just beyond the angle", 3.0f, 0.05f, false, 1.0f, 0.999f, false},
        {"facing at distance 0, connecting", 0.0f, 0.0f, false, 0.0f, 0.0f, true},
        {"facing at distance 0, checking", 0.0f, 0.0f, true, 0.0f, 0.0f, false},
        {"same direction, checking", 0.0f, kPi, true, 0.0f, 0.0f, true},
        {"same direction, connecting", 0.0f, kPi, false, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pieces and end records are cleared separately; a record left over from the case before
        // could otherwise be found as a partner.
        doc.DeleteContents();
        doc.ClearEndPositions();
        // Both pieces lie at the origin on purpose: the place and direction of the ends come from
        // the records set by hand below.
        CGleis* p = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
        CGleis* q = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
        // P is still used after the record for R is added, so records have to keep their address
        // when others join them.
        const CVerbindPos* P = doc.SetEndPosition(100.0f, 0.0f, 0.0f, 2, p, false);
        const CVerbindPos* R = doc.SetEndPosition(100.0f + c.dx, 0.0f, NormWinkel(kPi + c.turn), 1, q, false);
        // Distance and angle are measured from the stored records in float, so the rounding of
        // NormWinkel goes into the tolerance as well. With the ideal 0.05 the case at exactly the
        // tolerance could miss by the last bit.
        const float d = std::hypot(R->m_x - P->m_x, R->m_y - P->m_y);
        const float a1 = std::fabs(NormWinkel(R->m_angle + kPi) - P->m_angle);
        // Checking compares the two directions as they are, since it looks for ends that point the
        // same way. Connecting first turns the other end by pi and takes the shorter way round: a
        // difference of 6.233 counts as 0.05.
        const float a = c.testOnly ? std::fabs(NormWinkel(NormWinkel(R->m_angle) - P->m_angle))
                                   : std::min(a1, std::fabs(a1 - 2.0f * kPi));
        app().m_fTolLength[0] = c.tolScaleD > 0 ? d * c.tolScaleD : 5.0f;
        app().m_fTolAngle[0] = c.tolScaleA > 0 ? a * c.tolScaleA : 0.1f;
        EXPECT_EQ(doc.ConnectEnd(P, c.testOnly), c.found);
        // Checking mode only reports what it finds and must not link anything, even when the
        // result is true.
        const bool joined = !c.testOnly && c.found;
        EXPECT_EQ(p->m_arrEndLinks[1] == q && q->m_arrEndLinks[0] == p, joined);
        if (!joined) {
            EXPECT_EQ(p->m_arrEndLinks[1], nullptr);
        }
    }
}

TEST_F(PlanEditTest, CtrlEJoinsAndSeparates) {
    CGleis* a = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
    // The first piece ends at 100 and this one starts at 102: a gap of 2, within the length
    // tolerance of 5.
    CGleis* b = doc.AddElement(kStraight, 102, 0, 0, 0, 9, 0);
    // Brings the end records in line with the coordinates; the lookup and the search for a partner
    // work on the records.
    doc.RecalcElementEnds(a);
    doc.RecalcElementEnds(b);
    doc.SetCurrentEnd(doc.LookupEndPosition(a, 2));
    doc.ToggleConnectionAtCurrentEnd();
    EXPECT_TRUE(Joined(a, 1, b, 0));
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::LinkDisconnect);
    // An attribute is put on the joined end to show that separating clears it along with the
    // links.
    a->m_endAttr[1] = 0x07;
    doc.ToggleConnectionAtCurrentEnd();
    EXPECT_EQ(a->m_arrEndLinks[1], nullptr);
    EXPECT_EQ(b->m_arrEndLinks[0], nullptr);
    EXPECT_EQ(a->m_endAttr[1], 0);
    // Nothing within reach: a beep, no step.
    doc.SetCurrentEnd(doc.LookupEndPosition(a, 1));
    const int beeps = doc.BeepCount();
    doc.ToggleConnectionAtCurrentEnd();
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
}

// Marking, clipboard, deleting -----------------------------------------------------------------

TEST_F(PlanEditTest, MarkGroupFollowsJointsDockedSymbolsAndWholeCables) {
    const auto line = Line(3);
    CGleis* signal = doc.AddElement(kSymbol, 0, 0, 0, 0, 9, 0);
    signal->m_pAnchor1 = line[2];
    CGleis* cable = doc.AddElement(kOwnDescriptionKey, 0, 0, 0, 0, 9, 0);
    // This cable has just one anchor and so can never count as lying wholly within a group.
    cable->m_pAnchor1 = line[0];
    cable->m_pAnchor2 = signal;
    CGleis* halfCable = doc.AddElement(kOwnDescriptionKey, 0, 0, 0, 0, 9, 0);
    halfCable->m_pAnchor1 = line[0];
    // The second argument names the slot that is not followed, here the one towards line[0]. The
    // walk reaches line[2] and the signal docked to it. The cable stays out because its other
    // anchor, line[0], is not marked.
    doc.MarkGroup(line[1], 0);
    EXPECT_FALSE(line[0]->m_bMarked);
    EXPECT_TRUE(line[2]->m_bMarked && signal->m_bMarked);
    EXPECT_FALSE(cable->m_bMarked);
    doc.ClearMarks();
    // With -1 every slot is followed.
    doc.MarkGroup(line[1], -1);
    EXPECT_TRUE(cable->m_bMarked);
    EXPECT_FALSE(halfCable->m_bMarked);
    // Three straights, the signal and the cable with both anchors in the group.
    EXPECT_EQ(doc.m_nMarkedCount, 5);
}

TEST_F(PlanEditTest, EmptySelectionsAndClipboardBeep) {
    const std::string before = Saved();
    EXPECT_FALSE(doc.OnEditCopy());
    EXPECT_FALSE(doc.OnEditCut());
    EXPECT_FALSE(doc.Paste(false, 0));
    EXPECT_FALSE(doc.DeleteSelected(true));
    // Each of the four refused commands beeps exactly once.
    EXPECT_EQ(doc.BeepCount(), 4);
    EXPECT_EQ(Saved(), before);
}

TEST_F(PlanEditTest, CopyDropsCablesWithoutBothAnchorsAndFreesSignals) {
    const auto line = Line(2);
    CGleis* signal = doc.AddElement(kSymbol, 0, 0, 0, 0, 9, 0);
    signal->m_pAnchor1 = line[0];
    CGleis* cable = doc.AddElement(kOwnDescriptionKey, 0, 0, 0, 0, 9, 0);
    cable->m_pAnchor1 = line[1];
    cable->m_pAnchor2 = line[0];
    line[1]->m_bMarked = signal->m_bMarked = cable->m_bMarked = true;
    // The marks were set directly on the pieces, so m_nMarkedCount has to be brought up to date
    // before a command runs.
    doc.CountMarked();
    ASSERT_TRUE(doc.OnEditCopy());
    const auto& clip = app().m_listClipboard;
    // The cable is left out because its anchor line[0] was not copied with it. The signal hangs on
    // the same piece but is kept, only without its anchor.
    ASSERT_EQ(clip.size(), 2u);
    // A link kept here would point from the clipboard into the plan.
    EXPECT_EQ(clip[0]->m_arrEndLinks[0], nullptr); // its neighbour was not copied
    EXPECT_EQ(clip[1]->m_nKey, kSymbol);
    EXPECT_EQ(clip[1]->m_pAnchor1, nullptr);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack); // Copy takes no step
}

TEST_F(PlanEditTest, JoinedPasteTurnsThroughCandidatesAndCancelLeavesEverything) {
    const auto line = Line(2);
    line[0]->m_bMarked = line[1]->m_bMarked = true;
    doc.CountMarked();
    ASSERT_TRUE(doc.OnEditCopy());
    doc.ClearMarks();
    // Kept to show that turning through the candidates does not shift the copies on the clipboard,
    // so the next paste starts from the same place.
    const float clipX = app().m_listClipboard[0]->m_x;
    const std::string before = Saved();
    // Two turns and then Cancel: the dialog has to run three times.
    prompts.pasteAnswers = {kPasteTurn, kPasteTurn, platform::IDCANCEL};
    EXPECT_FALSE(doc.Paste(false, 0));
    EXPECT_EQ(prompts.hints.size(), 3u); // two free ends, then the first again
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(app().m_listClipboard[0]->m_x, clipX);
    EXPECT_EQ(app().m_listClipboard.size(), 2u);

    // The same clipboard is pasted again, this time with the first candidate accepted.
    prompts.pasteAnswers = {kPasteContinue};
    ASSERT_TRUE(doc.Paste(false, 0));
    ASSERT_EQ(doc.GetElementCount(), 4);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Paste);
    auto it = doc.Elements().begin();
    // The two copies come after the two old pieces in the element list.
    std::advance(it, 2);
    CGleis* p0 = it->get();
    CGleis* p1 = std::next(it)->get();
    EXPECT_TRUE(Joined(line[1], 1, p0, 0));
    EXPECT_TRUE(Joined(p0, 1, p1, 0));
    // The row ended at 200, so the copies start at 200 and 300 and the free end moves on to 400.
    EXPECT_NEAR(p0->m_x, 200.0f, 0.01f);
    EXPECT_NEAR(p1->m_x, 300.0f, 0.01f);
    ExpectRecordAt(p1, 2, 400.0f, 0.0f);
    ASSERT_TRUE(doc.HasCurrentEnd());
    EXPECT_EQ(doc.GetCurrentEnd()->m_pElement, p1);
}

TEST_F(PlanEditTest, FreePasteHangsMarkedCopiesAtTheStartPoint) {
    const auto line = Line(2);
    line[0]->m_bMarked = line[1]->m_bMarked = true;
    doc.CountMarked();
    ASSERT_TRUE(doc.OnEditCut());
    // The cut leaves an empty plan, so the paste has no free end to join and takes the free way.
    EXPECT_EQ(doc.GetElementCount(), 0);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Cut);
    doc.m_nCurrentLayer = 4;
    ASSERT_TRUE(doc.Paste(false, 0));
    ASSERT_EQ(doc.GetElementCount(), 2);
    const CGleis* first = doc.GetFirstElementPosition();
    EXPECT_EQ(first->m_x, 30000.0f);
    // The copies take on the current layer, not the one they were cut from.
    EXPECT_EQ(first->m_nLayer, 4);
    EXPECT_EQ(doc.m_nMarkedCount, 2);
    // The copies stay marked and hanging because they are not set down yet; they are still to be
    // moved to their place.
    EXPECT_TRUE(doc.m_bPasteHanging);
}

TEST_F(PlanEditTest, DeleteAtTheCurrentEndFreesTheNeighboursEnd) {
    const auto line = Line(3);
    // Nothing is marked, so the piece at the current end goes, which is the last one inserted.
    ASSERT_TRUE(doc.DeleteSelected(true));
    EXPECT_EQ(doc.GetElementCount(), 2);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Remove);
    ASSERT_TRUE(doc.HasCurrentEnd());
    EXPECT_EQ(doc.GetCurrentEnd()->m_pElement, line[1]);
    EXPECT_EQ(doc.GetCurrentEnd()->m_nEnd, 2);
    EXPECT_EQ(line[1]->m_arrEndLinks[1], nullptr);
    // No record of the deleted piece is left, and Tab goes on from the freed end.
    for (const auto& [key, record] : doc.EndPositions())
        EXPECT_NE(record->m_pElement, line[2]);
    EXPECT_TRUE(doc.CycleCurrentEnd(false));
}

TEST_F(PlanEditTest, DeleteMarkedTakesDockedSymbolsAndLooseWires) {
    const auto line = Line(3);
    CGleis* signal = doc.AddElement(kSymbol, 0, 0, 0, 0, 9, 0);
    signal->m_pAnchor1 = line[1];
    line[1]->m_bMarked = true;
    doc.CountMarked();
    ASSERT_TRUE(doc.DeleteSelected(true));
    // Of the four elements the marked straight goes, and the signal docked to it goes too although
    // it was not marked.
    EXPECT_EQ(doc.GetElementCount(), 2);
    EXPECT_EQ(line[0]->m_arrEndLinks[1], nullptr);
    EXPECT_EQ(line[2]->m_arrEndLinks[0], nullptr);
    // Tab after the delete never meets a deleted element.
    doc.CycleCurrentEnd(false);

    CGleis* wire = doc.AddElement(kWire, 0, 0, 0, 0, 9, 0);
    wire->m_pAnchor1 = line[0];
    wire->m_pAnchor2 = line[2];
    // The wire and one of its anchors are marked, the other anchor is not. That makes the wire
    // loose: it is deleted, and both straights stay, marked or not.
    wire->m_bMarked = line[0]->m_bMarked = true;
    doc.DeleteLooseWires();
    EXPECT_EQ(doc.GetElementCount(), 2);
}

TEST_F(PlanEditTest, DeleteAndContinueClosesTheGap) {
    const auto line = Line(5);
    // Taking out line[1] leaves one piece before the gap and three behind it.
    doc.SetCurrentPos(line[1]);
    const std::string before = Saved();
    {
        platform::MessageRecorder cancel({platform::IDCANCEL});
        EXPECT_FALSE(doc.DeleteAndContinue());
    }
    EXPECT_EQ(Saved(), before);
    platform::MessageRecorder messages({platform::IDYES});
    ASSERT_TRUE(doc.DeleteAndContinue());
    EXPECT_EQ(doc.GetElementCount(), 4);
    EXPECT_TRUE(Joined(line[0], 1, line[2], 0));
    // line[0] moves from 0 to 100, so its end 2 lies at 200, where line[2] begins.
    EXPECT_NEAR(line[0]->m_x, 100.0f, 0.01f); // the smaller side closed up
    EXPECT_NEAR(line[2]->m_x, 200.0f, 0.01f);
    ExpectRecordAt(line[0], 1, 100.0f, 0.0f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::RemoveAndTracking);
    EXPECT_EQ(doc.GetCurrentPos(), line[0]);
}

TEST_F(PlanEditTest, DeleteAndContinueWithAReplacementPutsItInThePlace) {
    const auto line = Line(5);
    CGleis* signal = doc.AddElement(kSymbol, 0, 0, 0, 0, 9, 0);
    signal->m_pAnchor1 = line[1];
    doc.SetCurrentPos(line[1]);
    CGleisDef* straight = nullptr;
    ASSERT_TRUE(app().GetGleisList().FindByKey(kStraight, straight));
    // One answer serves the whole replacement, although it both closes a gap and opens one.
    platform::MessageRecorder messages({platform::IDYES});
    ASSERT_TRUE(doc.DeleteAndContinue(straight));
    EXPECT_EQ(doc.GetElementCount(), 6);
    CGleis* n = doc.GetCurrentPos();
    ASSERT_NE(n, line[1]);
    // The new piece is placed from the larger side, which stays where it is: it starts at 200 at
    // line[2] and runs back to 100. Its first end therefore meets line[2] and its second meets
    // line[0].
    EXPECT_TRUE(Joined(line[2], 0, n, 0));
    EXPECT_TRUE(Joined(n, 1, line[0], 1));
    // line[0] goes from 0 to 100 when the gap closes and back to 0 when the new piece needs its
    // 100.
    EXPECT_NEAR(line[0]->m_x, 0.0f, 0.01f); // closed up, then moved on by the new piece
    ExpectRecordAt(line[0], 2, 100.0f, 0.0f);
    // The signal was docked to the deleted piece and has to be hung on the new one, or its anchor
    // would point to an element that is gone.
    EXPECT_EQ(signal->m_pAnchor1, n);
    // The replacement is recorded as an insert, whereas the plain command above is recorded as
    // RemoveAndTracking.
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertTrack);
}

TEST_F(PlanEditTest, DeleteAndContinueHandsOnTheMovingSidesHeight) {
    // The side of the first piece is 10 high at the gap, the other side 50; whichever side
    // moves brings its height to the new joint.
    struct Case {
        const char* what;
        int answer;
        int height;
    } cases[] = {{"the smaller side moves", platform::IDYES, 10},
                 {"the other side moves", platform::IDNO, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new plan, as the case before has deleted a piece and moved a
        // side.
        doc.OnNewDocument();
        const auto line = Line(5);
        line[0]->m_nHeight0 = line[0]->m_nHeight1 = 10;
        line[1]->m_nHeight0 = 10;
        // The piece to be deleted is the ramp between the two levels: 10 where it meets line[0],
        // 50 where it meets line[2]. Without it both levels meet at one joint and one of them has
        // to give way.
        line[1]->m_nHeight1 = 50;
        for (int i = 2; i < 5; ++i)
            line[i]->m_nHeight0 = line[i]->m_nHeight1 = 50;
        doc.SetCurrentPos(line[1]);
        platform::MessageRecorder messages({c.answer});
        ASSERT_TRUE(doc.DeleteAndContinue());
        ASSERT_TRUE(Joined(line[0], 1, line[2], 0));
        // Both ends of the joint are checked, because a joint with two different heights would be
        // a step in the track.
        EXPECT_EQ(line[0]->m_nHeight1, c.height);
        EXPECT_EQ(line[2]->m_nHeight0, c.height);
    }
}

TEST_F(PlanEditTest, DeleteAllCanBeUndoneAndKeepsThePlanModified) {
    Line(2);
    // The flag is cleared first so that the check after the command shows that deleting everything
    // has set it again.
    doc.SetModifiedFlag(false);
    {
        platform::MessageRecorder messages({platform::IDNO});
        EXPECT_FALSE(doc.OnEditDeleteAll());
    }
    EXPECT_EQ(doc.GetElementCount(), 2);
    platform::MessageRecorder messages({platform::IDYES});
    ASSERT_TRUE(doc.OnEditDeleteAll());
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_DELETE_ALL_UNSAVED));
    EXPECT_EQ(doc.GetElementCount(), 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::DeleteAll);
    doc.Undo();
    EXPECT_EQ(doc.GetElementCount(), 2);
}

// Moving and rotating --------------------------------------------------------------------------

TEST_F(PlanEditTest, RotatingAFreePieceCyclesItsVariants) {
    doc.InsertElementAtCurrentEnd(kThreeWay, 0, 9, true);
    CGleis* e = doc.GetLastInserted();
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        // A free piece is turned in place: e stays the same element and only its variant changes.
        // Variant 2, which names no end, is allowed here because nothing has to be joined.
        ASSERT_TRUE(doc.RotateCurrentElement());
        seen.push_back(e->m_nVariant);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::RotateTrack);
}

TEST_F(PlanEditTest, RotatingAtAJointReinsertsThePiece) {
    const auto line = Line(1);
    doc.InsertElementAtCurrentEnd(kTwoWay, 0, 9, true);
    CGleis* old = doc.GetLastInserted();
    CGleis* signal = doc.AddElement(kSymbol, 0, 0, 0, 0, 9, 0);
    signal->m_pAnchor1 = old;
    doc.SetCurrentPos(old);
    // Despite its name this holds the last action, not a count. One Undo must lead back to it,
    // which would fail if taking the piece out and putting it back were two steps.
    const UndoAction steps = doc.GetUndoAction();
    ASSERT_TRUE(doc.RotateCurrentElement());
    // Straight, turned piece and signal: the old piece has been replaced, not added to.
    ASSERT_EQ(doc.GetElementCount(), 3);
    CGleis* now = doc.GetLastInserted();
    ASSERT_NE(now, old);
    EXPECT_EQ(now->m_nVariant, 1); // joined at slot 0 with variant 0: back with variant 1
    EXPECT_TRUE(Joined(line[0], 1, now, 1));
    EXPECT_EQ(signal->m_pAnchor1, now);
    // The piece still starts from the joint at 100, but end 2 now sits there, so end 1 is the far
    // end at 200.
    EXPECT_NEAR(now->m_x, 100.0f, 0.01f);
    ExpectRecordAt(now, 1, 200.0f, 0.0f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::RotateTrack);
    // One step for the whole rotation.
    doc.Undo();
    EXPECT_EQ(doc.GetUndoAction(), steps);
}

TEST_F(PlanEditTest, ARotatedPieceKeepsTheHeightsOfThePlacesItsEndsSitOn) {
    const auto line = Line(1);
    doc.InsertElementAtCurrentEnd(kTwoWay, 0, 9, true);
    CGleis* old = doc.GetLastInserted();
    old->m_nHeight0 = 30; // at the joint
    old->m_nHeight1 = 70; // at the free end
    doc.SetCurrentPos(old);
    ASSERT_TRUE(doc.RotateCurrentElement());
    CGleis* now = doc.GetLastInserted();
    ASSERT_NE(now, old);
    ASSERT_TRUE(Joined(line[0], 1, now, 1));
    // Heights belong to the place and not to the slot. The joint at 30 was slot 0 and is slot 1
    // after the turn, so the two values change over.
    EXPECT_EQ(now->m_nHeight1, 30);
    EXPECT_EQ(now->m_nHeight0, 70);
}

TEST_F(PlanEditTest, RotationThatCannotReinsertKeepsThePiece) {
    const auto line = Line(1);
    // The variant picks the end that is joined, so variant 1 joins slot 1.
    doc.InsertElementAtCurrentEnd(kThreeWay, 1, 9, true);
    CGleis* e = doc.GetLastInserted();
    ASSERT_TRUE(Joined(line[0], 1, e, 1));
    doc.SetCurrentPos(e);
    const std::string before = Saved();
    // Joined at slot 1 with variant 1: the next variant, 2, names no end of the piece.
    EXPECT_FALSE(doc.RotateCurrentElement());
    EXPECT_EQ(doc.GetElementCount(), 2);
    // The same object e is still in the plan: a refused rotation must not leave a copy in its
    // place, or pointers held elsewhere would go stale.
    EXPECT_TRUE(Joined(line[0], 1, e, 1));
    EXPECT_EQ(Saved(), before);
}

TEST_F(PlanEditTest, BroughtToFrontMarkedElementsComeInReverseOrder) {
    const auto line = Line(4);
    line[0]->m_bMarked = line[1]->m_bMarked = true;
    // With neither a current end nor a current element, only the marks decide what is brought
    // forward.
    doc.SetCurrentEnd(nullptr);
    doc.SetCurrentPos(nullptr);
    ASSERT_TRUE(doc.ChangeZOrder(true));
    std::vector<CGleis*> order;
    for (const auto& e : doc.Elements())
        order.push_back(e.get());
    // The end of the list is the front. The unmarked pieces keep their order, and the marked ones
    // follow as line[1], line[0].
    EXPECT_EQ(order, (std::vector<CGleis*>{line[2], line[3], line[1], line[0]}));
    EXPECT_TRUE(Joined(line[0], 1, line[1], 0)); // identities and links stay
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ZPosition);
}

TEST_F(PlanEditTest, MoveDialogValuesTurnTheGroupAboutTheCurrentEnd) {
    const auto line = Line(2);
    // This piece is not joined to the row, so it is not part of the group and must stay where it
    // is.
    CGleis* other = doc.AddElement(kStraight, 1000, 1000, 0, 0, 9, 0);
    doc.SetCurrentEnd(doc.LookupEndPosition(line[1], 2)); // (200, 0)
    const std::string before = Saved();
    prompts.moveOk = false;
    EXPECT_FALSE(doc.MoveGroup(false, 360.0f, 0, 0));
    EXPECT_EQ(prompts.moveRuns, 1);
    EXPECT_EQ(Saved(), before);

    prompts.moveOk = true;
    // The values are an angle in degrees, followed by the shift in x and y.
    prompts.move = {90.0f, 10.0f, 0.0f};
    doc.MoveGroup(false, 360.0f, 0, 0);
    EXPECT_NEAR(line[0]->m_x, 210.0f, 0.01f);
    // The start of line[0] lies 200 to the left of the pivot (200, 0). Turned by 90 degrees it
    // lies 200 below it, at (200, -200), and the shift of 10 takes it to (210, -200).
    EXPECT_NEAR(line[0]->m_y, -200.0f, 0.01f);
    EXPECT_NEAR(line[0]->m_angle, kPi / 2, 1e-4f);
    EXPECT_EQ(other->m_x, 1000.0f);
    ExpectRecordAt(line[0], 1, 210.0f, -200.0f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);
    ASSERT_TRUE(doc.HasCurrentEnd());
    // The current end is the pivot itself, so the turn leaves it in place and only the shift
    // applies.
    EXPECT_NEAR(doc.GetCurrentEnd()->m_x, 210.0f, 0.01f);
    EXPECT_EQ(doc.CountMarked(), 0);
}

TEST_F(PlanEditTest, AMoveOutOfThePlanningSquareIsAskedAboutOnce) {
    // Moved 40 m along: the group leaves the square. Cancel keeps the plan as the last step
    // left it; OK deletes what went outside. Either way one question and at most one step.
    struct Case {
        int answer;
        int elements;
        size_t newSteps;
    } cases[] = {{platform::IDCANCEL, 3, 0}, {platform::IDOK, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        doc.OnNewDocument();
        const auto line = Line(2);
        doc.AddElement(kStraight, 1000, 1000, 0, 0, 9, 0);
        doc.SetCurrentEnd(doc.LookupEndPosition(line[1], 2));
        // AddElement takes no step by itself. Cancel goes back to the last step, so without this
        // one the third piece would be lost and the count of 3 would not hold.
        doc.CheckPoint(UndoAction::AddTrack);
        const std::string before = Saved();
        const size_t steps = doc.UndoCount();
        prompts.moveOk = true;
        prompts.move = {0.0f, 40000.0f, 0.0f};
        platform::MessageRecorder messages({c.answer});
        // The result is false for both answers, so it does not tell whether the plan was changed.
        EXPECT_FALSE(doc.MoveGroup(false, 360.0f, 0, 0));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_OUTSIDE_PLANNING_AREA));
        EXPECT_EQ(doc.GetElementCount(), c.elements);
        EXPECT_EQ(doc.UndoCount(), steps + c.newSteps);
        EXPECT_FALSE(doc.HasCurrentEnd()) << "no end of a piece that went or was reloaded";
        if (c.newSteps == 0) {
            EXPECT_EQ(Saved(), before);
        }
    }
}

TEST_F(PlanEditTest, SelectInBetweenMarksTheRunBetweenTwoPieces) {
    const auto line = Line(5);
    line[0]->m_bMarked = line[3]->m_bMarked = true;
    doc.CountMarked();
    ASSERT_TRUE(doc.SelectInBetween());
    // The two marked ends of the run plus line[1] and line[2] between them; line[4] lies beyond
    // the run.
    EXPECT_EQ(doc.m_nMarkedCount, 4);
    EXPECT_TRUE(line[1]->m_bMarked && line[2]->m_bMarked);
    EXPECT_FALSE(line[4]->m_bMarked);
    // No run of two-end pieces between them: a beep, both stay marked.
    doc.ClearMarks();
    CGleis* loose = doc.AddElement(kStraight, 0, 500, 0, 0, 9, 0);
    line[0]->m_bMarked = loose->m_bMarked = true;
    doc.CountMarked();
    EXPECT_FALSE(doc.SelectInBetween());
    EXPECT_EQ(doc.m_nMarkedCount, 2);
    // The only beep so far, so the successful call before it made none.
    EXPECT_EQ(doc.BeepCount(), 1);
}

TEST_F(PlanEditTest, RotatingAGeneratedPieceAtAJointKeepsItsDefinition) {
    AddDef(kOwn, "Flex", "F1", "", "F", 1, 100, "Flex\n", "L50,AL50,E#L100,>#", 2)->m_nVariantCount = 1;
    app().RebuildSymbolMaps();
    Line(1);
    doc.InsertElementAtCurrentEnd(kOwn, 0, 9, true);
    doc.SetCurrentPos(doc.GetLastInserted());
    ASSERT_TRUE(doc.RotateCurrentElement());
    EXPECT_EQ(doc.GetLastInserted()->m_nKey, kOwn);
    CGleisDef* def = nullptr;
    // The old piece is taken out during the rotation, and its generated definition must not go
    // with it, because the piece that is put back needs it under the same key.
    EXPECT_TRUE(app().GetGleisList().FindByKey(kOwn, def));
    EXPECT_EQ(doc.GetLastInserted()->m_nVariant, 1); // not -1: the variant is not misused as a flag
}

TEST_F(PlanEditTest, TurnHalfRewritesABasePlateDescription) {
    CGleisDef* plate = AddDef(2100, "Platte", "P1", "", "G", 1, 0, "Plate\n",
                              "NT10,500,T20,0,NTp,0,PR2,PK100,200,RZANTp-,9,Tp-,0,NSholz,#rest", 0);
    app().RebuildSymbolMaps();
    CGleis* e = doc.AddElement(2100, 0, 0, 0, 0, 0, 0);
    doc.SetCurrentPos(e);
    ASSERT_TRUE(doc.OnTurn180());
    // The turn is written into the definition, which elements with this key share, and not into e.
    // The leading 10 becomes 10 - 180 = -170.0000, 20 and 100 change sign, and the values paired
    // with them, 500 and 200, are only reformatted.
    EXPECT_EQ(plate->m_strDescription,
              "NT-170.0000,500.00,T-20.0000,0,NTp,0,PR2,PK-100.00,200.00,RZANTp-,9,Tp-,0,NSholz,#rest");
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);
    // Only a leading '#' of the rest is dropped; a description that does not read whole is left.
    plate->m_strDescription = "NT10,500,T20,0,NTp,0,PR2,PK100,200,RZANTp-,9,Tp-,0,NSholz,rest";
    doc.OnTurn180();
    // The last 12 characters are exactly "NSholz,#rest": the '#' is written back even though the
    // input had none.
    EXPECT_EQ(plate->m_strDescription.substr(plate->m_strDescription.size() - 12), "NSholz,#rest");
    // This description breaks off after the first values. It must come through unchanged, without
    // a half-finished rewrite.
    plate->m_strDescription = "NT10,500,T20,0,garbage";
    doc.SetCurrentPos(e);
    doc.OnTurn180();
    EXPECT_EQ(plate->m_strDescription, "NT10,500,T20,0,garbage");
}

TEST_F(PlanEditTest, AlignedFreeEndLiesAheadWithTheSmallestLateralOffset) {
    // The dragged end lies at the origin and points along +x, so x of a case is the distance ahead
    // and y is the lateral offset.
    const CVerbindPos dragged(0.0f, 0.0f, 0.0f, 2, nullptr);
    struct Case {
        const char* name;
        float x, y, angle; // a free end of another piece
        bool found;
        bool marked = false; // the piece is one of those being moved
    };
    const Case cases[] = {
        {"ahead, facing, on the line", 300.0f, 0.0f, kPi, true},
        {"ahead, facing, 4 mm aside", 300.0f, 4.0f, kPi, true},
        {"ahead, facing, 6 mm aside", 300.0f, 6.0f, kPi, false},
        {"behind", -300.0f, 0.0f, kPi, false},
        {"ahead, the same way", 300.0f, 0.0f, 0.0f, false},
        {"ahead, facing, but moved along", 300.0f, 0.0f, kPi, false, true},
    };
    for (const Case& c : cases) {
        // The offsets 4 and 6 lie on either side of the length tolerance of 5 set by the fixture.
        SCOPED_TRACE(c.name);
        doc.DeleteContents();
        doc.ClearEndPositions();
        CGleis* e = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
        e->m_bMarked = c.marked;
        doc.SetEndPosition(c.x, c.y, c.angle, 1, e, false);
        float lateral = 0.0f;
        EXPECT_EQ(doc.FindAlignedFreeEnd(dragged, &lateral) != nullptr, c.found);
    }
    // Of two, the one nearer the line wins.
    CGleis* near = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
    const CVerbindPos* best = doc.SetEndPosition(900.0f, 1.0f, kPi, 1, near, false);
    float lateral = 0.0f;
    EXPECT_EQ(doc.FindAlignedFreeEnd(dragged, &lateral), best);
    // The offset is measured across the line only: the end lies 900 ahead and still reports 1.
    EXPECT_NEAR(lateral, 1.0f, 1e-4f);
}

TEST_F(PlanEditTest, MovingAlongTheAlignmentOpensTheJointOfTheSmallerSide) {
    const auto line = Line(5);
    doc.SetCurrentEnd(doc.LookupEndPosition(line[1], 2));
    {
        platform::MessageRecorder messages({platform::IDYES});
        ASSERT_TRUE(doc.StartMoveAlongAlignment());
    }
    EXPECT_TRUE(doc.m_bMovingItems && doc.m_bMoveAlongAlignment);
    // The joint is opened on both pieces, so the two sides no longer hang together while one of
    // them moves.
    EXPECT_EQ(line[1]->m_arrEndLinks[1], nullptr);
    EXPECT_EQ(line[2]->m_arrEndLinks[0], nullptr);
    EXPECT_TRUE(line[0]->m_bMarked && line[1]->m_bMarked);
    EXPECT_FALSE(line[2]->m_bMarked);
    EXPECT_TRUE(doc.m_alignMove.hasFixedEnd);
    // The end left on the side that stays put is remembered as the fixed end of the move.
    EXPECT_EQ(doc.m_alignMove.fixedEnd.m_pElement, line[2]);
    // Dropped where it was: one step.
    doc.OfferFlexConnection();
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);
    EXPECT_FALSE(doc.m_bMovingItems);

    // A protected side that the user will not move: the joint is closed again.
    doc.Undo();
    doc.RecalcAllEnds();
    // Undo restores the plan from a stored step, so the pieces are fetched from doc again instead
    // of through the pointers in line, and the end records are rebuilt before the lookup.
    CGleis* first = doc.GetFirstElementPosition();
    first->m_wFlags |= kFlagFixed;
    CGleis* second = first->m_arrEndLinks[1];
    doc.SetCurrentEnd(doc.LookupEndPosition(second, 2));
    // The first answer accepts the smaller side; the second declines to move it because its first
    // piece is fixed.
    platform::MessageRecorder messages({platform::IDYES, platform::IDNO});
    EXPECT_FALSE(doc.StartMoveAlongAlignment());
    ASSERT_EQ(doc.GetElementCount(), 5);
    // Fetched once more, since the refused start has to put the plan back and earlier pointers
    // need not hold.
    second = doc.GetFirstElementPosition()->m_arrEndLinks[1];
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->m_arrEndLinks[1], nullptr);
    EXPECT_FALSE(doc.m_bMovingItems);
}

// A small layout built through the commands, saved and read back.
TEST_F(PlanEditTest, ALayoutBuiltByTheCommandsSavesItsLinksAndCoordinates) {
    // Only the insert between the two straights asks a question, so one answer is enough.
    platform::MessageRecorder messages({platform::IDYES});
    const auto line = Line(2);                         // 0..100, 100..200
    doc.InsertElementAtCurrentEnd(kCurve, 0, 9, true); // at 200
    CGleis* curve = doc.GetLastInserted();
    doc.InsertElementAtCurrentEnd(kTurnout, 0, 9, true);
    CGleis* turnout = doc.GetLastInserted();
    // A piece between the two straights: the first straight moves back.
    doc.SetCurrentEnd(doc.LookupEndPosition(line[0], 2));
    ASSERT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 0);
    CGleis* between = doc.GetLastInserted();
    // Delete the turnout through its current element, undo and redo it.
    doc.SetCurrentPos(turnout);
    ASSERT_TRUE(doc.DeleteSelected(true));
    ASSERT_EQ(doc.GetElementCount(), 4);
    // From here on the pointers taken above are not followed any more; the checks use the reopened
    // plan instead.
    doc.Undo();
    ASSERT_EQ(doc.GetElementCount(), 5);
    doc.OnEditRedo();
    ASSERT_EQ(doc.GetElementCount(), 4);
    (void)curve, (void)between;
    ASSERT_TRUE(doc.DoSave(Path()));

    // A second document is used so that everything checked below comes from the file and not from
    // the state of the first one.
    CTrackDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(Path()));
    std::vector<CGleis*> e;
    for (const auto& g : opened.Elements())
        e.push_back(g.get());
    ASSERT_EQ(e.size(), 4u); // straight, straight, curve, between
    EXPECT_NEAR(e[0]->m_x, -100.0f, 0.01f);
    EXPECT_NEAR(e[1]->m_x, 100.0f, 0.01f);
    EXPECT_NEAR(e[2]->m_x, 200.0f, 0.01f);
    EXPECT_EQ(e[2]->m_nKey, kCurve);
    // The inserted straight starts at the second straight's start, 100, and runs back to 0, where
    // the first straight now ends. That is why its slot 0 is joined to e[1] and its slot 1 to
    // e[0].
    EXPECT_NEAR(e[3]->m_x, 100.0f, 0.01f);
    EXPECT_TRUE(Joined(e[0], 1, e[3], 1));
    EXPECT_TRUE(Joined(e[3], 0, e[1], 0));
    EXPECT_TRUE(Joined(e[1], 1, e[2], 0));
    // The link to the deleted turnout has to be empty in the file as well.
    EXPECT_EQ(e[2]->m_arrEndLinks[1], nullptr); // the turnout is gone
}
