/*
 * Checks a CTrackDoc by building small plans in memory, running an operation on them and reading
 * back elements, links, end records, extents and messages. The fixture supplies the application
 * object app(), whose settings a test changes before the call that depends on them. AddElement
 * places a piece but records none of its ends, so tests of hits and records first call
 * RecalcAllEnds or SetEndPosition. Marks are set straight on the elements, which is why several
 * tests keep m_nMarkedCount in step by hand. CountingView takes the place of a real view where the
 * spreading of updates is tested.
 */
#include "platform/base/c_number.h"
#include "platform/base/string_table.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/track_doc.h"
#include "track/document/view_settings.h"
#include "track/library/geometry.h"
#include "track/library/string_ids.h"

#include <cmath>

namespace {

using TrackDocTest = PlanTest;

TEST_F(TrackDocTest, NewPlanDefaults) {
    // Set before OnNewDocument, so that the new plan is made with this choice already in force.
    app().m_bPlatteFest = true;
    CTrackDoc doc;
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetCurrentLayer(), 9);
    EXPECT_EQ(doc.Layers()[0].name, "Layer 1/Framework layer");
    // Layers are indexed from 0 but named from 1, so index 98 carries the name "Layer 99".
    EXPECT_EQ(doc.Layers()[98].name, "Layer 99");
    // Indexes 29 and 30 pin the border of the layer menu: the 30th layer is in it, the 31st is
    // not.
    EXPECT_EQ(doc.Layers()[29].inMenu, 1);
    EXPECT_EQ(doc.Layers()[30].inMenu, 0);
    EXPECT_TRUE(doc.IsLayerFixed(0));
    EXPECT_FALSE(doc.IsLayerFixed(1));
    EXPECT_EQ(doc.GetAreaLimit(), 60000);
    EXPECT_EQ(doc.GetSavedViewName(0), "?");
    // Marking the slot as used is enough to turn its "?" into a default name, which counts from 1:
    // slot 2 reads "View 3".
    doc.SavedViews()[2].used = 1;
    EXPECT_EQ(doc.GetSavedViewName(2), "View 3");
    EXPECT_EQ(doc.GetSavedViewName(7), "?");
    EXPECT_EQ(doc.GetLevelLimit(), 10) << "the application's undo levels";
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(app().m_pCurrentDoc, &doc);
}

// The flags an element ends up with are put together from the caller's flags, the application's
// choice for both rails and the definition tables; the cases below separate these sources.
TEST_F(TrackDocTest, AddElementSetsTableFlagsAndOrder) {
    CTrackDoc doc;
    app().m_bBothRailsChoice = true;
    CGleis* a = doc.AddElement(kBothRails, 0, 0, 0, 0, 0, kFlagTunnel | kFlagMiddleRail);
    // The caller passed only the tunnel and middle rail flags. The both-rails flag is added
    // because the key allows it and m_bBothRailsChoice is on.
    EXPECT_EQ(a->m_wFlags, kFlagTunnel | kFlagBothRails | kFlagMiddleRail);
    CGleis* b = doc.AddElement(kStraight, 0, 0, 0, 0, 0, kFlagBothRails);
    EXPECT_EQ(b->m_wFlags, 0) << "table flags come from the tables only";
    CGleis* t = doc.AddElement(2290, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(t->m_wFlags & kFlagTerminals);
    // With this switch on, a new element goes in front of the three already there instead of
    // behind them. Its list position is the element pointer itself, which is why it can be
    // compared with head.
    doc.m_bInsertAtHead = true;
    CGleis* head = doc.AddElement(kSymbol, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(doc.GetFirstElementPosition(), head);
    EXPECT_EQ(head->GetListPosition(), head);
    EXPECT_EQ(doc.GetElementCount(), 4);
}

// A record is found by its element and end number, so a second record for end 2 takes the place of
// the first instead of standing beside it.
TEST_F(TrackDocTest, RecordingAnEndTwiceKeepsTheNewerRecord) {
    CTrackDoc doc;
    CGleis* e = doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
    doc.SetEndPosition(1, 2, 0, 2, e, false);
    CVerbindPos* newer = doc.SetEndPosition(3, 4, 0, 2, e, false);
    EXPECT_EQ(doc.EndPositions().size(), 1u);
    EXPECT_EQ(doc.FindEndPosition(e, 2), newer);
    EXPECT_EQ(doc.Current().lastRecordedEnd, newer);
    // End number 0 is the reference point. The last argument is noExtents, so x = 9 must not move
    // the largest x, which stays at the 3 of the newer record.
    doc.SetEndPosition(9, 9, 0, 0, e, true);
    EXPECT_EQ(doc.Current().lastRecordedEnd, newer) << "the reference point is no recorded end";
    EXPECT_EQ(doc.m_planExtents[1], 3) << "noExtents leaves the extents";
}

TEST_F(TrackDocTest, ExtentsOfAnEmptyPlanAreInverted) {
    CTrackDoc doc;
    doc.RecalcExtents();
    // The order is smallest x, largest x, smallest y, largest y. Starting inverted lets the first
    // real point replace both bounds; a reader can tell an empty plan by the smallest lying above
    // the largest.
    EXPECT_EQ(doc.m_planExtents, (std::array<int, 4>{30000, -30000, 30000, -30000}));
    CGleis* plate = doc.AddElement(kPlate, 0, 0, 0, 0, 0, 0);
    doc.RecalcExtents();
    EXPECT_EQ(doc.m_planExtents[0], 30000) << "plates never widen the plan extents";
    // Marked extents follow another rule than plan extents: a marked plate does count there. Its
    // edge runs to x = -500, hence a smallest x below 0.
    plate->m_bMarked = true;
    doc.RecalcExtents();
    EXPECT_LT(doc.m_markedExtents[0], 0);
}

// The border itself belongs to the area: 30000 is still inside on either side and 30001 is
// outside.
TEST_F(TrackDocTest, PlanningAreaIncludesItsBorder) {
    struct Case {
        float x;
        bool outside;
    } cases[] = {{30000.0f, false}, {-30000.0f, false}, {30001.0f, true}, {-30001.0f, true}};
    for (const Case& c : cases) {
        CTrackDoc doc;
        CGleis* e = doc.AddElement(kSymbol, c.x, 0, 0, 0, 0, 0);
        CGleis* docked = doc.AddElement(kSymbol, 0, 0, 0, 0, 0, 0);
        // The docked symbol stands at the origin, well inside. It can only disappear because the
        // element it is anchored to does.
        docked->m_pAnchor1 = e;
        doc.SetEndPosition(c.x, 0, 0, 0, e, false);
        // With false the call reports without deleting. The second call gives the same answer only
        // because the first one left the outside element in place.
        EXPECT_EQ(doc.DeleteElementsOutsideArea(false), c.outside) << c.x;
        EXPECT_EQ(doc.DeleteElementsOutsideArea(true), c.outside) << c.x;
        EXPECT_EQ(doc.GetElementCount(), c.outside ? 0 : 2) << "docked symbols go along";
    }
}

TEST_F(TrackDocTest, EndHitTestPrefersTheNearestAndCollectsCandidates) {
    CTrackDoc doc;
    // The end 2 of a and the end 1 of b fall on the same point (100, 0), so two records compete at
    // equal distance.
    CGleis* a = doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
    CGleis* b = doc.AddElement(kStraight, 100, 0, 0, 0, 0, 0);
    doc.RecalcAllEnds();
    CVerbindPos* hit = doc.HitTestEnd(99, 3, true, 60);
    ASSERT_NE(hit, nullptr);
    // Either record may win the tie, so the check ties the end number to its owner instead of
    // naming one: end 2 must belong to a, otherwise the hit must belong to b.
    EXPECT_EQ(hit->m_nEnd == 2 ? a : b, hit->m_pElement);
    EXPECT_NEAR(hit->m_x, 100, 1e-3);
    // Both ends at (100, 0) are candidates; the reference points are farther than 20.
    EXPECT_EQ(doc.HitCandidates().size(), 2u);
    // A reference point inside the element's rectangle is a candidate at any distance.
    doc.HitTestEnd(70, 0, true, 10);
    // The call above passes a radius of 10, and its return value is not used: what counts is the
    // candidate list it leaves behind, searched here for end number 0 of a.
    bool refCandidate = false;
    for (CVerbindPos* p : doc.HitCandidates())
        refCandidate |= p->m_nEnd == 0 && p->m_pElement == a;
    EXPECT_TRUE(refCandidate);
    // Hidden layers are not hit.
    doc.Layers()[0].visibility = 2;
    EXPECT_EQ(doc.HitTestEnd(99, 3, true, 60), nullptr);
}

// Each row clears one bit of the filter, after a first row with all bits set. Clearing 0x20 hides
// the tunnel piece and the symbol anchored to it, 0x01 the anchored symbol alone, and 0x40 the
// symbol without an anchor.
TEST_F(TrackDocTest, TunnelFilterHidesTunnelsAndTheirAccessories) {
    CTrackDoc doc;
    CGleis* tunnel = doc.AddElement(kStraight, 0, 0, 0, 0, 0, kFlagTunnel);
    CGleis* open = doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
    CGleis* accessory = doc.AddElement(kSymbol, 0, 0, 0, 250, 0, 0);
    accessory->m_pAnchor1 = tunnel;
    CGleis* house = doc.AddElement(kSymbol, 0, 0, 0, 0, 0, 0);
    CGleis* unknown = doc.AddElement(4711, 0, 0, 0, 0, 0, 0);
    struct Case {
        uint16_t filter;
        bool tunnel, open, accessory, house;
    } cases[] = {{0xFFFF, true, true, true, true},
                 {0xFFDF, false, true, false, true},
                 {0xFFFE, true, true, false, true},
                 {0xFFBF, true, true, true, false}};
    for (const Case& c : cases) {
        doc.m_wDisplayFilter = c.filter;
        // Reset before each call, so that no call starts out with the definition found for another
        // element.
        CGleisDef* def = nullptr;
        EXPECT_EQ(doc.IsShownByFilter(tunnel, &def), c.tunnel) << c.filter;
        def = nullptr;
        EXPECT_EQ(doc.IsShownByFilter(open, &def), c.open) << c.filter;
        def = nullptr;
        EXPECT_EQ(doc.IsShownByFilter(accessory, &def), c.accessory) << c.filter;
        def = nullptr;
        EXPECT_EQ(doc.IsShownByFilter(house, &def), c.house) << c.filter;
        def = nullptr;
        // The piece with key 4711 is hidden under all four filters, even 0xFFFF with no bit
        // cleared.
        EXPECT_FALSE(doc.IsShownByFilter(unknown, &def));
    }
}

// Anchors may form a ring, here a to b and back to a. The walk has to notice elements it has
// already passed, otherwise the first question below would never be answered.
TEST_F(TrackDocTest, DockingWalkEndsOnCycles) {
    CTrackDoc doc;
    CGleis* a = doc.AddElement(kSymbol, 0, 0, 0, 0, 0, 0);
    CGleis* b = doc.AddElement(kSymbol, 0, 0, 0, 0, 0, 0);
    CGleis* track = doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
    a->m_pAnchor1 = b;
    b->m_pAnchor1 = a;
    EXPECT_FALSE(doc.IsDockedTo(a, track));
    EXPECT_TRUE(doc.IsDockedTo(a, b));
    // The ring stays closed while b gets a way out through its second anchor, so the walk must
    // follow both anchors of an element and not stop at the first.
    b->m_pAnchor2 = track;
    EXPECT_TRUE(doc.IsDockedTo(a, track)) << "through b";
}

TEST_F(TrackDocTest, DockDetachAndDeleteDocked) {
    CTrackDoc doc;
    CGleis* track = doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
    CGleis* house = doc.AddElement(kSymbol, 10, 10, 0, 0, 0, 0);
    CGleis* cable = doc.AddElement(999, 0, 0, 0, 0, 0, 0);
    house->m_bMarked = cable->m_bMarked = true;
    // Marking by assignment does not touch the counter, so it is set to match the two marks.
    doc.m_nMarkedCount = 2;
    doc.m_posDockTarget = track;
    EXPECT_TRUE(doc.DockMarkedSymbols(true));
    EXPECT_EQ(house->m_pAnchor1, track);
    EXPECT_EQ(cable->m_pAnchor1, nullptr) << "key 999 does not dock";
    // Marks are taken away so that the deletion below can reach the house only through its anchor.
    // The cable did not dock and the track is itself the anchor, which leaves these two.
    house->m_bMarked = cable->m_bMarked = false;
    doc.m_nMarkedCount = 0;
    platform::Rect r;
    doc.DeleteMarkedAndDocked(&r, track);
    EXPECT_EQ(doc.GetElementCount(), 2);
    EXPECT_LE(r.left, r.right);
    // The house docked before is deleted by now, so the pointer is given a new element before it
    // is used again.
    house = doc.AddElement(kSymbol, 10, 10, 0, 0, 0, 0);
    house->m_pAnchor1 = track;
    // Detaching works here on the current element, with nothing marked. The anchor is cleared and
    // the step enters the undo history under its own action.
    doc.SetCurrentPos(house);
    doc.OnDetachDockedSymbols();
    EXPECT_EQ(house->m_pAnchor1, nullptr);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::DetachDockedSymbols);
}

// Elements refer to one another by plain pointers, so removing b has to clear what still names it:
// the link of its neighbour, the current position and the end records.
TEST_F(TrackDocTest, RemovedElementsLeaveNoLinks) {
    CTrackDoc doc;
    CGleis* a = doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
    CGleis* b = doc.AddElement(kStraight, 100, 0, 0, 0, 0, 0);
    a->m_arrEndLinks[1] = b;
    b->m_arrEndLinks[0] = a;
    doc.RecalcAllEnds();
    doc.SetCurrentPos(b);
    doc.RemoveElement(b);
    EXPECT_EQ(a->m_arrEndLinks[1], nullptr);
    EXPECT_EQ(doc.GetCurrentPos(), nullptr);
    for (const auto& [key, record] : doc.EndPositions())
        EXPECT_NE(record->m_pElement, b) << "no record of the removed element";
    // Six records existed, three for each straight: the reference point and two ends. Those of a
    // remain.
    EXPECT_EQ(doc.EndPositions().size(), 3u);
}

// Removes two pieces from a chain of five while links, anchors, marks, the current end and the hit
// candidates still point at them. Everything that names a removed piece must be cleared in one go,
// and what joins the others must stay.
TEST_F(TrackDocTest, RemovingManyAtOnceClearsWhatNamesThem) {
    CTrackDoc doc;
    std::vector<CGleis*> e;
    for (int i = 0; i < 5; ++i)
        e.push_back(doc.AddElement(kStraight, static_cast<float>(i) * 100, 0, 0, 0, 0, 0));
    for (int i = 0; i + 1 < 5; ++i) {
        // Link index 1 belongs to end 2 and index 0 to end 1, so the far end of one piece meets
        // the near end of the next, and both sides name each other.
        e[i]->m_arrEndLinks[1] = e[i + 1];
        e[i + 1]->m_arrEndLinks[0] = e[i];
    }
    // Two pieces that stay are anchored to pieces that go, one by the first anchor and one by the
    // second.
    e[0]->m_pAnchor1 = e[4];
    e[2]->m_pAnchor2 = e[3];
    doc.RecalcAllEnds();
    doc.RecalcExtents();
    EXPECT_EQ(doc.m_planExtents[1], 500);
    // One marked piece goes and one stays, so the count must fall from 2 to 1.
    e[3]->m_bMarked = e[1]->m_bMarked = true;
    doc.m_nMarkedCount = 2;
    doc.SetCurrentPos(e[4]);
    doc.Current().end.m_pElement = e[3];
    // Pieces 3 and 4 meet at x = 400, so the candidates collected here belong to pieces about to
    // be deleted. The list must be empty afterwards.
    doc.HitTestEnd(400, 0, true, 60);
    ASSERT_FALSE(doc.HitCandidates().empty());

    // The list holds a null and names e[3] twice. Null is passed over and the repeat counts once:
    // 5 - 2 = 3 elements remain, and the mark of e[3] is subtracted a single time.
    const POSITION doomed[] = {e[3], nullptr, e[4], e[3]};
    doc.RemoveElements(doomed);
    EXPECT_EQ(doc.GetElementCount(), 3);
    EXPECT_EQ(doc.m_nMarkedCount, 1);
    EXPECT_EQ(doc.GetCurrentPos(), nullptr);
    EXPECT_EQ(doc.Current().end.m_pElement, nullptr);
    EXPECT_EQ(e[0]->m_pAnchor1, nullptr);
    EXPECT_EQ(e[2]->m_pAnchor2, nullptr);
    EXPECT_EQ(e[2]->m_arrEndLinks[1], nullptr);
    EXPECT_EQ(e[2]->m_arrEndLinks[0], e[1]) << "links between survivors stay";
    EXPECT_TRUE(doc.HitCandidates().empty());
    EXPECT_EQ(doc.EndPositions().size(), 9u) << "three records of each survivor";
    // The last remaining piece starts at 200 and is 100 long, so the largest x drops from 500 to
    // 300.
    EXPECT_EQ(doc.m_planExtents[1], 300) << "extents computed once afterwards";
}

// Deleting what is docked collects exactly what the docking walk reaches: chains, branches and
// cycles of anchors, with and without an anchor given.
TEST_F(TrackDocTest, DeletingDockedElementsMatchesTheDockingWalk) {
    for (int round = 0; round < 6; ++round) {
        CTrackDoc doc;
        std::vector<CGleis*> e;
        for (int i = 0; i < 60; ++i)
            e.push_back(doc.AddElement(kSymbol, static_cast<float>(i), 0, 0, 0, 0, 0));
        // A chain of 30 anchors, then pseudo-random anchors including cycles.
        uint32_t seed = 12345u + static_cast<uint32_t>(round);
        // A linear congruential generator: the multiplication wraps modulo 2^32, and the upper 16
        // bits are used because the lower ones repeat after short periods. The seed depends only
        // on the round, so a failing round can be run again with the same anchors.
        auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
        for (int i = 1; i < 30; ++i)
            e[i]->m_pAnchor1 = e[i - 1];
        // The chain above only points to lower indexes, so a cycle can arise only among these 30
        // elements. An element may also draw itself as its anchor.
        for (int i = 30; i < 60; ++i) {
            e[i]->m_pAnchor1 = next() % 3 != 0 ? e[next() % 60] : nullptr;
            e[i]->m_pAnchor2 = next() % 4 == 0 ? e[next() % 60] : nullptr;
        }
        // Even rounds pass an anchor, odd rounds pass null and leave the marked element as the
        // starting point.
        const bool withAnchor = round % 2 == 0;
        POSITION anchor = withAnchor ? e[next() % 60] : nullptr;
        // The rounds mark the indexes 0, 7, 14, 21, 28 and 35: five on the chain and one among the
        // pseudo-random anchors.
        e[static_cast<size_t>(round * 7)]->m_bMarked = true;
        doc.m_nMarkedCount = 1;
        // Asked before the deletion, because the walk needs the anchors that the deletion takes
        // away.
        std::vector<bool> expectGone;
        for (CGleis* x : e)
            expectGone.push_back(x->m_bMarked || doc.IsDockedTo(x, anchor));
        platform::Rect r;
        doc.DeleteMarkedAndDocked(&r, anchor);
        // Starts with everything gone and takes back what is still in the plan. The vector e keeps
        // the addresses of deleted elements, so it is only searched by address and its entries are
        // not followed.
        std::vector<bool> gone(e.size(), true);
        for (const auto& kept : doc.Elements())
            gone[static_cast<size_t>(std::find(e.begin(), e.end(), kept.get()) - e.begin())] = false;
        EXPECT_EQ(gone, expectGone) << "round " << round;
        EXPECT_EQ(doc.m_nMarkedCount, 0);
    }
}

TEST_F(TrackDocTest, RepairDropsOneSidedLinks) {
    CTrackDoc doc;
    // The angle 4.0 lies beyond pi, so the repair has to bring it back by a full turn: 4.0 -
    // 6.2832 = -2.2832.
    CGleis* a = doc.AddElement(kStraight, 0, 0, 4.0f, 0, 0, 0);
    CGleis* b = doc.AddElement(kStraight, 100, 0, 0, 0, 0, 0);
    // A link counts only if it leads to another element that links back. The first one here breaks
    // the first condition, the second one the other.
    a->m_arrEndLinks[0] = a;
    a->m_arrEndLinks[1] = b;
    doc.RepairAfterLoad();
    EXPECT_EQ(a->m_arrEndLinks[0], nullptr) << "a link to itself";
    EXPECT_EQ(a->m_arrEndLinks[1], nullptr) << "b does not link back";
    EXPECT_NEAR(a->m_angle, 4.0f - 2 * kPi, 1e-5);
}

TEST_F(TrackDocTest, MoveConfirmationCollectsItsReasons) {
    CTrackDoc doc;
    // One piece gives three reasons to ask: its own fixed flag, its fixed layer and its hidden
    // layer. They must arrive in a single message, joined in the order layer, element, hidden
    // layer.
    CGleis* fixed = doc.AddElement(kStraight, 0, 0, 0, 0, 1, kFlagFixed);
    fixed->m_bMarked = true;
    doc.Layers()[1].fixed = 1;
    doc.Layers()[1].visibility = 2;
    // The recorder answers in this order: No to the first question, Yes to the second.
    platform::MessageRecorder answers{platform::IDNO, platform::IDYES};
    EXPECT_FALSE(doc.ConfirmMoveMarked());
    ASSERT_EQ(answers.Count(), 1u);
    EXPECT_EQ(answers.Last().text, platform::ActiveStringTable().Format(
                                       IDS_MOVE_PROTECTED, (platform::LoadString(IDS_MOVE_FIXED_LAYER) +
                                                            platform::LoadString(IDS_MOVE_FIXED_ELEMENT) +
                                                            platform::LoadString(IDS_MOVE_HIDDEN_LAYER))
                                                               .c_str()));
    // MB_DEFBUTTON2 makes No the preselected button, so pressing Enter without reading leaves the
    // protected piece where it is.
    EXPECT_EQ(answers.Last().flags, platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2);
    EXPECT_TRUE(doc.ConfirmMoveMarked());
    // With no marked element the move is allowed without a message; a third question would raise
    // the count above 2.
    fixed->m_bMarked = false;
    EXPECT_TRUE(doc.ConfirmMoveMarked());
    EXPECT_EQ(answers.Count(), 2u) << "nothing to ask";
}

TEST_F(TrackDocTest, ActionNames) {
    struct Case {
        UndoAction action;
        const char* name;
    } cases[] = {
        {UndoAction::NewPlan, ""},
        {UndoAction::Cut, "Cut"},
        {UndoAction::RemoveAndTracking, "Remove && Tracking"},
        {UndoAction::AddTrack, "Add track"},
        {UndoAction::ReplaceFlexTrack, "Flexgleis ersetzen"},
        {UndoAction::DetachDockedSymbols, "Disconnect docked symbols"},
        {UndoAction::Properties, "Properies"},
        {UndoAction::None, ""},
        // Codes that an old history may hold but no action records any more have no name.
        {static_cast<UndoAction>(6), ""},
        {static_cast<UndoAction>(14), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTrackDoc::GetActionName(c.action), c.name) << c.action;
}

TEST_F(TrackDocTest, JoinedEndOfAReverseLoopIsTheNearerOne) {
    CTrackDoc doc;
    // A turnout whose straight and branch ends both meet one straight's end 1 (at (100, 0)).
    CGleis* t = doc.AddElement(kTurnout, 0, 0, 0, 0, 0, 0);
    CGleis* s = doc.AddElement(kStraight, 100, 0, 0, 0, 0, 0);
    // Both links name the same element, so the links alone cannot tell which end is joined to end
    // 1 of s. The distance between the ends has to decide.
    t->m_arrEndLinks[1] = s;
    t->m_arrEndLinks[2] = s;
    EXPECT_EQ(t->GetEndJoinedTo(s, 0), 1);
    // The point (96.6, 25.9) lies 100 from the origin at about 15 degrees. Moving s there brings
    // its end nearer to the branch, and the answer changes from index 1 to 2.
    s->m_x = 96.6f;
    s->m_y = 25.9f;
    EXPECT_EQ(t->GetEndJoinedTo(s, 0), 2);
    EXPECT_EQ(app().FindGleisDef(kTurnout) != nullptr, true) << "the temporary copies keep definitions";
}

TEST_F(TrackDocTest, FrameworkEdgesSnapsAndCoverage) {
    CTrackDoc doc;
    doc.AddElement(kPlate, 0, 0, 0, 0, 0, 0);
    doc.CollectFrameworkEdges(0);
    ASSERT_EQ(doc.FrameworkEdges().size(), 1u);
    // The plate's edge runs from x = 500 down to x = -500. The corner snap test relies on the same
    // direction.
    EXPECT_NEAR(doc.FrameworkEdges()[0].x0, 500, 1e-3);
    EXPECT_NEAR(doc.FrameworkEdges()[0].x1, -500, 1e-3);
    // The snap distance lies between 20 and 40. A point within it is put onto the edge, here y =
    // 0; one beyond it keeps its coordinates.
    float x = 100, y = 20;
    EXPECT_TRUE(doc.SnapToFrameworkEdge(&x, &y, 1));
    EXPECT_NEAR(y, 0, 1e-3);
    x = 100, y = 40;
    EXPECT_FALSE(doc.SnapToFrameworkEdge(&x, &y, 1));
    EXPECT_EQ(y, 40);
    // A distance other than 0 gives two edges for the plate, one on either side, so the strip
    // between y = 50 and y = -50 is what the coverage checks work with.
    doc.CollectFrameworkEdges(50);
    ASSERT_EQ(doc.FrameworkEdges().size(), 2u);
    EXPECT_NEAR(doc.FrameworkEdges()[0].y0, 50, 1e-3);
    EXPECT_NEAR(doc.FrameworkEdges()[1].y0, -50, 1e-3);
    // The first piece runs from (0, 0) to (100, 10), inside the strip; the second along y = 100,
    // outside it for its whole length.
    EXPECT_TRUE(doc.IsOverFramework(0, 0, 0, 100, 10, 0, 5));
    EXPECT_FALSE(doc.IsOverFramework(0, 100, 0, 100, 100, 0, 5));
    // A piece that starts outside the strip and ends in it is over it on the way.
    EXPECT_TRUE(doc.IsOverFramework(0, 200, -1.2f, 100, 0, -0.4f, 5));
    doc.Layers()[0].visibility = 0;
    // The edges are a stored list, so they have to be collected again before a change of
    // visibility shows.
    doc.CollectFrameworkEdges(0);
    EXPECT_TRUE(doc.FrameworkEdges().empty()) << "plates on hidden layers give no edges";
}

TEST_F(TrackDocTest, OriginAndMarkedEndHits) {
    CTrackDoc doc;
    CGleis* s = doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
    CGleis* house = doc.AddElement(kSymbol, 300, 0, 0, 0, 0, 0);
    doc.RecalcAllEnds();
    EXPECT_EQ(doc.HitTestElementOrigin(51, 1), s);
    EXPECT_EQ(doc.HitTestElementOrigin(300, 1), nullptr) << "symbols without ends";
    // A terminals flag takes a straight out of the origin hit test, although it was found at the
    // same point just before.
    s->m_wFlags |= kFlagTerminals;
    EXPECT_EQ(doc.HitTestElementOrigin(51, 1), nullptr);
    // Only ends of marked elements can be hit. The pointer is 1 away from end 2 at (100, 0), yet
    // there is no hit until s is marked.
    EXPECT_EQ(doc.HitTestMarkedEnd(99, 0), nullptr);
    s->m_bMarked = true;
    const CVerbindPos* end = doc.HitTestMarkedEnd(99, 0);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->m_nEnd, 2);
    EXPECT_EQ(doc.HitTestMarkedEnd(200, 0), nullptr) << "beyond the pick radius";
    (void)house;
}

TEST_F(TrackDocTest, PreviewDocumentOfADefinition) {
    // This constructor fills the document itself: one element of the given definition, with a
    // smaller area limit than the 60000 of a new plan.
    CTrackDoc preview(app().FindGleisDef(kSymbol));
    ASSERT_EQ(preview.GetElementCount(), 1);
    EXPECT_EQ(preview.GetAreaLimit(), 15000);
    // The symbol is smaller than the least size of a preview, so the extents are widened to 80
    // each way and must still contain the symbol.
    const auto& e = preview.m_planExtents;
    EXPECT_GE(e[1] - e[0], 80) << "widened to at least 2 x 40";
    EXPECT_GE(e[3] - e[2], 80);
    EXPECT_LE(e[0], 0);
    EXPECT_GE(e[1], 20);
}

TEST_F(TrackDocTest, FootprintCountsThePlateAreaAroundPieces) {
    // The outline is a closed square: four sides of 1000, each turned by 90 degrees from the last.
    // The symbol maps are rebuilt afterwards so that key 2100 can be found by its number.
    AddDef(2100, "Platte", "P1", "", "G", 1, 0, "Plate\n", "T0,1000,T90,1000,T90,1000,T90,1000,", 0);
    app().RebuildSymbolMaps();
    CTrackDoc doc;
    doc.m_nAreaLimit = 15000;
    doc.AddElement(2100, 0, 0, 0, 0, 0, 0);
    EXPECT_NEAR(doc.CalcFootprintArea(), 400, 60) << "the outline alone, half of its pixels";
    // The straight starts inside the square. Only with such a piece on it does the plate count
    // with its full surface and not just its outline.
    doc.AddElement(kStraight, 300, 300, 0, 0, 0, 0);
    EXPECT_NEAR(doc.CalcFootprintArea(), 10000, 300) << "one square metre: 10,000 square centimetres";
    // This symbol stands off the plate and has no ends, so the area must not change.
    doc.AddElement(kSymbol, 2000, 2000, 0, 0, 0, 0);
    EXPECT_NEAR(doc.CalcFootprintArea(), 10000, 300) << "symbols without ends fill nothing";
}

// Only the element at 40000 lies beyond the border. Deleting it must neither clear the mark of one
// remaining element nor leave a mark on the other, and the count must still match.
TEST_F(TrackDocTest, OutsideDeletionKeepsTheMarksOfTheRest) {
    CTrackDoc doc;
    CGleis* out = doc.AddElement(kSymbol, 40000, 0, 0, 0, 0, 0);
    CGleis* in = doc.AddElement(kSymbol, 0, 0, 0, 0, 0, 0);
    CGleis* other = doc.AddElement(kSymbol, 10, 0, 0, 0, 0, 0);
    in->m_bMarked = true;
    doc.m_nMarkedCount = 1;
    doc.SetEndPosition(40000, 0, 0, 0, out, false);
    EXPECT_TRUE(doc.DeleteElementsOutsideArea(true));
    EXPECT_EQ(doc.GetElementCount(), 2);
    EXPECT_TRUE(in->m_bMarked);
    EXPECT_FALSE(other->m_bMarked);
    EXPECT_EQ(doc.m_nMarkedCount, 1);
}

TEST_F(TrackDocTest, SaveAsProposal) {
    CTrackDoc doc;
    doc.SetTitle("My plan#2");
    // The title is cut at the blank and gets the plan extension. With a folder set and the first
    // argument true, the whole title is kept inside that folder, until a save since the start
    // brings back the short form.
    EXPECT_EQ(doc.ProposeSaveName(false, true), std::filesystem::path("My.tra"));
    EXPECT_EQ(doc.ProposeSaveName(false, false), std::filesystem::path());
    app().m_strPlanFolder = "plans";
    EXPECT_EQ(doc.ProposeSaveName(true, true), std::filesystem::path("plans") / "My plan#2");
    app().m_bSavedSinceStart = true;
    EXPECT_EQ(doc.ProposeSaveName(true, true), std::filesystem::path("My.tra"));
}

TEST_F(TrackDocTest, CornerSnapJoinsTheNeighbouringPlate) {
    CTrackDoc doc;
    CGleis* current = doc.AddElement(kPlate, 0, 0, 0, 0, 0, 0); // edge (500, 0) - (-500, 0)
    // The neighbour's nearest corner (510, 10) is about 14 away from the corner (500, 0) of the
    // current plate, close enough to snap to.
    doc.AddElement(kPlate, 1010, 10, 0, 0, 0, 0);               // edge (1510, 10) - (510, 10)
    doc.SetCurrentPos(current);
    doc.CollectFrameworkEdges(0);
    ASSERT_EQ(doc.FrameworkEdges().size(), 2u);
    // Three distinct points make the shift visible: the snapped point enters at index 0, the
    // others move back and (3, 3) drops out.
    CFloatPoint line[3] = {{1, 1}, {2, 2}, {3, 3}};
    int state = 0;
    bool second = false;
    EXPECT_FALSE(doc.SnapToFrameworkCorner(line, &state, &second, true)) << "Shift keeps the point free";
    EXPECT_TRUE(doc.SnapToFrameworkCorner(line, &state, &second, false));
    EXPECT_EQ(state, 3);
    EXPECT_TRUE(second);
    EXPECT_EQ(line[0], CFloatPoint(510, 10)) << "the neighbour's second end";
    EXPECT_EQ(line[1], CFloatPoint(1, 1)) << "the points moved back by one";
    EXPECT_EQ(line[2], CFloatPoint(2, 2));
    EXPECT_EQ(doc.m_snapResults, (std::array<int, 2>{2, -1}));
    // The second point starts from the far end of the own edge, with no neighbour there.
    state = 0;
    EXPECT_FALSE(doc.SnapToFrameworkCorner(line, &state, &second, false));
    EXPECT_EQ(state, 0);
}

TEST_F(TrackDocTest, CatenaryMastsAndTubes) {
    AddDef(3100, "Mast", "M1", "", "M", 1, 0, "Mast\n", "T0,5,", 0);
    AddDef(3101, "Rohr", "R1", "", "U", 1, 0, "Tube\n", "NSrohr,NT0,200,", 0);
    app().RebuildSymbolMaps();
    CTrackDoc doc;
    CGleis* mast = doc.AddElement(3100, 0, 0, 0, 0, 0, 0);
    // The tube starts at x = 100 and is 200 long, so its bounds grown by 10 reach from 90 to 310.
    // That is why (305, 5) is a hit and (305, 40) is none.
    CGleis* tube = doc.AddElement(3101, 100, 0, 0, 0, 0, 0);
    doc.SetEndPosition(0, 0, 0, 0, mast, false);
    doc.SetEndPosition(100, 0, 0, 0, tube, false);
    CVerbindPos* tubeHit = nullptr;
    // The point (3, 4) is 5 away from the mast. The limit of 10 is exclusive, which (6, 8) at
    // exactly 10 shows.
    CVerbindPos* hit = doc.HitTestCatenaryMast(3, 4, &tubeHit);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->m_pElement, mast);
    EXPECT_EQ(doc.HitTestCatenaryMast(6, 8, &tubeHit), nullptr) << "a distance of 10 is not below 10";
    EXPECT_EQ(doc.HitTestCatenaryMast(305, 5, &tubeHit), nullptr);
    ASSERT_NE(tubeHit, nullptr) << "inside the tube's bounds grown by 10";
    EXPECT_EQ(tubeHit->m_pElement, tube);
    // tubeHit still holds the tube from the call before, so the call itself must set it back to
    // null when it finds none.
    doc.HitTestCatenaryMast(305, 40, &tubeHit);
    EXPECT_EQ(tubeHit, nullptr);
}

} // namespace

namespace {

// A view that only counts the updates it got.
struct CountingView : CPlanViewLink {
    float GetZoom() const override { return 1.0f; }
    platform::Point GetScrollPosition() const override { return {}; }
    const ViewSettings& DrawingSettings() const override { return settings; }
    // Copies the four numbers of the rectangle, as the pointer is only lent for the call. An
    // update without a rectangle leaves lastRect as it was.
    void OnUpdate(int hint, const int* rect) override {
        hints.push_back(hint);
        if (rect)
            lastRect.assign(rect, rect + 4);
        // Runs last, so that the hint is already noted when the hook changes the document. An
        // empty std::function would throw if called, hence the test.
        if (onUpdate)
            onUpdate();
    }
    ViewSettings settings;
    std::vector<int> hints;
    std::vector<int> lastRect;
    std::function<void()> onUpdate;
};

} // namespace

TEST_F(TrackDocTest, EveryViewOfThePlanHearsOfItsChanges) {
    CTrackDoc doc;
    CountingView a, b, c;
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&b); // once only
    doc.AddView(&c);
    const int rect[4] = {-10, 20, 30, -40};
    // The third argument names the view that made the change, and that view is left out.
    doc.UpdateAllViews(4, rect, &a);
    EXPECT_TRUE(a.hints.empty());
    EXPECT_EQ(b.hints, std::vector<int>{4});
    EXPECT_EQ(c.lastRect, std::vector<int>(rect, rect + 4));
    // A view that goes away while it hears of a change is not called afterwards.
    b.onUpdate = [&] { doc.RemoveView(&c); };
    // Without a sender a hears of it too. The hook of b takes c off the list during the walk, so
    // the walk must cope with a list that shrinks under it; c keeps only its earlier hint 4.
    doc.UpdateAllViews(0);
    EXPECT_EQ(a.hints, std::vector<int>{0});
    EXPECT_EQ(c.hints, std::vector<int>{4});
    EXPECT_EQ(doc.Views().size(), 2u);
}

// A plan just opened or reloaded records its ends when first asked, so every reader sees what
// recording them at once gives: the records and the saved file with its preview.
TEST_F(TrackDocTest, EndsOfAnOpenedOrReloadedPlanAreThereWhenAsked) {
    CTrackDoc doc;
    doc.OnNewDocument();
    doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
    CGleis* b = doc.AddElement(kStraight, 1000, 2000, 1.0f, 0, 9, 0);
    // The reference: every end recorded at once, as a plan just read had it before.
    doc.ClearEndPositions();
    doc.RecalcAllEnds();
    doc.CheckPoint(UndoAction::AddTrack);
    const std::string saved = SavedPlanBytes(doc);
    const auto path = Root() / "ends.tra";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // Records are found by element pointer, so the second straight has to be taken from the
    // document under test and not from the reference. A failing ASSERT_NE leaves only this lambda,
    // and the test goes on.
    auto expectEnds = [&](CTrackDoc& d, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(d.EndPositions().size(), doc.EndPositions().size());
        const CGleis* second = d.Elements().back().get();
        ASSERT_NE(d.FindEndPosition(const_cast<CGleis*>(second), 1), nullptr);
        EXPECT_EQ(d.FindEndPosition(const_cast<CGleis*>(second), 1)->m_x, doc.FindEndPosition(b, 1)->m_x);
    };
    CTrackDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    expectEnds(opened, "opened");
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the bytes of both files on a
    // mismatch.
    EXPECT_TRUE(SavedPlanBytes(opened) == saved) << "the same bytes, preview included";
    CTrackDoc reloaded;
    ASSERT_TRUE(reloaded.OnOpenDocument(path));
    // Saving comes first here, with no earlier question for the ends, so the save itself must see
    // to it that they are recorded.
    EXPECT_TRUE(SavedPlanBytes(reloaded) == saved) << "saved before anything asked for the ends";
    // Undo brings the plan back from the history, which is the second way in which ends have to
    // appear when asked for.
    reloaded.CheckPoint(UndoAction::Scroll);
    reloaded.Undo();
    expectEnds(reloaded, "after Undo");
    std::filesystem::remove(path);
}
