// The isolation bits of joints (which side holds them, how the commands set them, what the plan
// file keeps), the junction dots of cables leaving one terminal together and the cable hit test.

#include "platform/base/archive.h"
#include "platform/gdi/recording_device.h"
#include "track/document/plan_preview.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/preview_update.h"
#include "track/document/rail_isolation.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/reserved_keys.h"

#include <array>
#include <filesystem>
#include <vector>

namespace {

constexpr uint16_t kSixEnds = 1201; // a double slip: six ends

using Attrs = std::array<uint8_t, 4>;

// Each test gets a fresh document and, besides the definitions of PlanTest, a piece with six ends,
// the kind that holds no isolation bits. Slots in these tests count from 0 and ends from 1, so
// slot 2 is end 3.
class RailIsolationTest : public PlanTest {
protected:
    RailIsolationTest() {
        AddDef(kSixEnds, "Kreuzung", "DKW", "", "W", 1, 100, "Double slip\n",
               "PAL100,EZPT15,100,EZPT-15,100,EZPT30,100,EZT-30,100,E", 6);
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
    }
    ~RailIsolationTest() override {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing, and a file that a test did
        // not save is no error.
        std::filesystem::remove(Root() / "saved_plan.tra", ec);
        std::filesystem::remove(Root() / "reread.tra", ec);
    }

    CGleis* Add(uint16_t key, float x = 0, float y = 0, float angle = 0) {
        CGleis* e = doc.AddElement(key, x, y, angle, 0, 9, 0);
        doc.RecalcElementEnds(e);
        return e;
    }
    void MakeCurrent(CGleis* e, int end) {
        const CVerbindPos* p = doc.FindEndPosition(e, static_cast<uint8_t>(end));
        // If no record is found, a bare one is used: the owner lookup reads only its element and
        // end number.
        const CVerbindPos made(0, 0, 0, static_cast<uint8_t>(end), e);
        doc.SetCurrentEnd(p != nullptr ? p : &made);
    }
    // The isolation bytes of every element as the saved plan holds them, read back.
    std::vector<Attrs> SavedAttrs() {
        const auto path = Root() / "reread.tra";
        EXPECT_TRUE(doc.OnSaveDocument(path));
        CTrackDoc reread;
        EXPECT_TRUE(reread.OnOpenDocument(path));
        std::vector<Attrs> out;
        for (const auto& e : reread.Elements())
            out.push_back(e->m_endAttr);
        return out;
    }
    // A cable from (x, y) along the turn-and-length steps, anchored at both ends.
    CGleis* Cable(float x, float y, const std::string& steps, CGleis* from, int fromEnd, CGleis* to,
                  int toEnd) {
        // Turns in the steps add up: T90,50,T90,30 from (30,-50) runs to (30,0) and then back to
        // (0,0).
        CGleis* c = AddAnchoredCable(doc, steps, {from, fromEnd}, {to, toEnd}, x, y);
        doc.RecalcElementEnds(c);
        return c;
    }

    CTrackDoc doc;
};

} // namespace

TEST_F(RailIsolationTest, OwnerRule) {
    // The end asked about is r's. The bits are raw attribute bytes, so 8 is a value outside the
    // rail bits.
    struct Case {
        const char* name;
        uint16_t keyR, keyS;
        int slotR, slotS;
        uint8_t bitsR, bitsS;
        bool linkBack;
        char owner; // 'r', 's' or '-' for none
    };
    // The six-end rows show the hand-over: with 3 on the slip asked and nothing on the straight,
    // the straight is still chosen, since the slip's bytes are not looked at. A straight asked
    // across from a slip keeps the joint for the same reason, and two slips leave no owner.
    const Case cases[] = {
        {"no bits: the end asked", kStraight, kStraight, 1, 0, 0, 0, true, 'r'},
        {"bits on the end asked", kStraight, kStraight, 1, 0, 2, 0, true, 'r'},
        {"bits only on the far side", kStraight, kStraight, 1, 0, 0, 4, true, 's'},
        {"bits on both sides", kStraight, kStraight, 1, 0, 1, 2, true, 'r'},
        {"other bits do not count", kStraight, kStraight, 1, 0, 8, 1, true, 's'},
        {"turnout to straight", kTurnout, kStraight, 2, 0, 0, 0, true, 'r'},
        {"straight to turnout's bits", kStraight, kTurnout, 0, 2, 0, 3, true, 's'},
        {"six ends hand over", kSixEnds, kStraight, 4, 1, 0, 0, true, 's'},
        {"six ends hand over their bits too", kSixEnds, kStraight, 1, 0, 3, 0, true, 's'},
        {"six ends never keep them", kStraight, kSixEnds, 0, 3, 0, 3, true, 'r'},
        {"six ends to six ends", kSixEnds, kSixEnds, 2, 3, 0, 0, true, '-'},
        {"one-sided link", kStraight, kStraight, 1, 0, 0, 3, false, 'r'},
        {"one-sided link from six ends", kSixEnds, kStraight, 1, 0, 0, 3, false, '-'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.DeleteContents();
        CGleis* r = Add(c.keyR);
        CGleis* s = Add(c.keyS, 500);
        JoinEnds(r, c.slotR, s, c.slotS);
        // Only r still points at s. The lookup back from s then finds no slot, so the 3 on s does
        // not count and r, or nobody, is the owner.
        if (!c.linkBack)
            s->m_arrEndLinks[size_t(c.slotS)] = nullptr;
        if (c.slotR < 4)
            r->m_endAttr[size_t(c.slotR)] = c.bitsR;
        if (c.slotS < 4)
            s->m_endAttr[size_t(c.slotS)] = c.bitsS;
        const CVerbindPos end(0, 0, 0, static_cast<uint8_t>(c.slotR + 1), r);
        uint8_t slot = 99;
        const CGleis* owner = doc.GetIsolationOwner(&end, &slot);
        EXPECT_EQ(owner, c.owner == 'r' ? r : c.owner == 's' ? s : nullptr);
        if (owner != nullptr) {
            EXPECT_EQ(slot, owner == r ? c.slotR : c.slotS);
        }
    }
}

TEST_F(RailIsolationTest, OwnerOfEndsThatNameNoJoint) {
    CGleis* r = Add(kStraight);
    CGleis* s = Add(kStraight, 100);
    JoinEnds(r, 1, s, 0);
    // Slot 0 of r was not joined, number 0 gives slot -1, and number 7 gives slot 6, where a
    // straight has no neighbour. Each leaves the lookup without a joint.
    const CVerbindPos free(0, 0, 0, 1, r);
    const CVerbindPos reference(0, 0, 0, 0, r);
    const CVerbindPos pastTheEnds(0, 0, 0, 7, r);
    for (const CVerbindPos* end : {&free, &reference, &pastTheEnds})
        EXPECT_EQ(doc.GetIsolationOwner(end, nullptr), nullptr) << int{end->m_nEnd};
    // Has to come before MakeCurrent, while the document has no current end to fall back on.
    EXPECT_EQ(doc.GetIsolationOwner(nullptr, nullptr), nullptr) << "no current end";
    MakeCurrent(r, 2);
    EXPECT_EQ(doc.GetIsolationOwner(nullptr, nullptr), r);
}

TEST_F(RailIsolationTest, PiecesJoinedTwiceUseTheSlotWhoseEndMeets) {
    // s lies the other way round over r: r's end 1 meets s's end 2 and r's end 2 meets s's end 1.
    CGleis* r = Add(kStraight);
    CGleis* s = Add(kStraight, 100, 0, kPi);
    const CVerbindPos* r1 = doc.FindEndPosition(r, 1);
    const CVerbindPos* s2 = doc.FindEndPosition(s, 2);
    ASSERT_TRUE(r1 && s2);
    // The ends must lie on the same spot, because with two joints between the pieces the slot is
    // chosen by which end meets.
    ASSERT_NEAR(r1->m_x, s2->m_x, 0.01f);
    ASSERT_NEAR(r1->m_y, s2->m_y, 0.01f);
    JoinEnds(r, 0, s, 1);
    JoinEnds(r, 1, s, 0);
    // Only s's slot 1 has bits. From r's end 1 the matching slot is 1, so s is the owner; from r's
    // end 2 it is slot 0, which is empty, so r answers with its own slot 1.
    s->m_endAttr = {0, 2, 0, 0};
    uint8_t slot = 99;
    EXPECT_EQ(doc.GetIsolationOwner(r1, &slot), s);
    EXPECT_EQ(slot, 1);
    const CVerbindPos* r2 = doc.FindEndPosition(r, 2);
    EXPECT_EQ(doc.GetIsolationOwner(r2, &slot), r) << "s's end 1 carries no bits";
    EXPECT_EQ(slot, 1);
}

TEST_F(RailIsolationTest, TurnoutJointReadFromTheSavedBytes) {
    CGleis* turnout = Add(kTurnout);
    CGleis* straight = Add(kStraight, -100);
    JoinEnds(turnout, 0, straight, 1);
    MakeCurrent(turnout, 1);
    // With no bits on either side the end asked wins, so the 3 is written to the turnout's slot 0.
    ASSERT_TRUE(doc.ApplyIsolationCommand(3, 0, true));
    EXPECT_EQ(SavedAttrs(), (std::vector<Attrs>{{3, 0, 0, 0}, {0, 0, 0, 0}}));
    // Seen from the straight, the joint's bits are found on the turnout.
    MakeCurrent(straight, 2);
    uint8_t slot = 99;
    EXPECT_EQ(doc.GetIsolationOwner(nullptr, &slot), turnout);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(doc.GetIsolationBits(), 3);
    // Given from the straight, yet the change must reach the turnout: 3 with bit 1 cleared leaves
    // 2, and the straight's bytes stay zero.
    ASSERT_TRUE(doc.ApplyIsolationCommand(0, 1, true));
    EXPECT_EQ(SavedAttrs(), (std::vector<Attrs>{{2, 0, 0, 0}, {0, 0, 0, 0}}));
}

TEST_F(RailIsolationTest, SixEndPieceNeverCarriesIsolationInTheSavedBytes) {
    CGleis* slip = Add(kSixEnds);
    CGleis* straight = Add(kStraight, 300);
    CGleis* other = Add(kSixEnds, 600);
    // The straight lies between the two slips: its slot 0 takes the bits for slip's end 3, its
    // slot 1 those for other's end 1.
    JoinEnds(slip, 2, straight, 0);
    JoinEnds(straight, 1, other, 0);
    MakeCurrent(slip, 3);
    ASSERT_TRUE(doc.ApplyIsolationCommand(3, 0, true));
    MakeCurrent(other, 1);
    ASSERT_TRUE(doc.ApplyIsolationCommand(4, 0, true));
    EXPECT_EQ(SavedAttrs(), (std::vector<Attrs>{{0, 0, 0, 0}, {3, 4, 0, 0}, {0, 0, 0, 0}}));

    // Between two six-end pieces nothing can be set, and nothing is recorded.
    JoinEnds(slip, 5, other, 5);
    const CVerbindPos between(0, 0, 0, 6, slip);
    doc.SetCurrentEnd(&between);
    const size_t steps = doc.UndoCount();
    EXPECT_FALSE(doc.ApplyIsolationCommand(3, 0, true));
    // The command gives up before opening an edit, so the undo count must not move.
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_EQ(SavedAttrs(), (std::vector<Attrs>{{0, 0, 0, 0}, {3, 4, 0, 0}, {0, 0, 0, 0}}));
}

TEST_F(RailIsolationTest, SetIsolationIsOneStepThatUndoTakesBack) {
    CGleis* a = Add(kStraight);
    CGleis* b = Add(kStraight, 100);
    JoinEnds(a, 1, b, 0);
    a->m_endAttr[1] = 0x11; // a ground-conflict bit stays
    // The byte was written by hand, so this records it as the state Undo returns to. The modified
    // flag is cleared next, so that SetIsolation has to raise it again.
    doc.CheckPoint(UndoAction::AddTrack);
    doc.SetModifiedFlag(false);
    const size_t steps = doc.UndoCount();
    MakeCurrent(a, 2);
    ASSERT_TRUE(doc.SetIsolation(nullptr, 6, 1));
    // 0x11 with 6 added is 0x17, and without 1 it is 0x16: the 0x10 is untouched.
    EXPECT_EQ(a->m_endAttr[1], 0x16);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Isolation);
    EXPECT_FALSE(doc.m_bElectricTest) << "setting bits leaves the test as it was";
    doc.Undo();
    ASSERT_EQ(doc.GetElementCount(), 2);
    // Read through the list and not through a, so the check holds even if Undo puts new elements
    // in place of the old ones.
    EXPECT_EQ(doc.Elements().front()->m_endAttr[1], 0x11);
}

TEST_F(RailIsolationTest, InvalidateWiringMarksCablesAndCircuits) {
    doc.m_bCablesDirty = false;
    doc.m_bCircuitsDirty = false;
    doc.InvalidateWiring();
    EXPECT_TRUE(doc.m_bCablesDirty);
    EXPECT_TRUE(doc.m_bCircuitsDirty);
}

TEST_F(RailIsolationTest, JunctionPointOfCablesLeavingOneTerminal) {
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        bool secondReversed; // the second cable runs from (30, -50) to the terminal
        bool dot;
        float x, y;
    };
    // In the 0.8 row the lines do share their first stretch, but it ends no more than 1.0 from the
    // anchor, so there is no point. In the last row the second cable's points are turned round to
    // (0,0), (30,0), (30,-50) before the walk, which then stops at (30,0).
    const Case cases[] = {
        {"together for 30 mm", "T0,30,T90,50,", "T0,30,T-90,50,", false, true, 30, 0},
        {"together along a bend", "T0,30,T90,20,T-90,40,", "T0,30,T90,20,T90,40,", false, true, 30, 20},
        {"one runs on where the other ends", "T0,30,", "T0,30,T90,10,", false, true, 30, 0},
        {"parting at the terminal", "T0,30,", "T90,30,", false, false, 0, 0},
        {"parting within 1 mm", "T0,0.8,T90,30,", "T0,0.8,T-90,30,", false, false, 0, 0},
        {"shared at the second cable's end", "T0,30,T90,50,", "T90,50,T90,30,", true, true, 30, 0},
    };
    CGleis* terminal = Add(kSymbol, -50);
    // Two far symbols, so that the terminal is the one anchor a pair has in common.
    CGleis* far1 = Add(kSymbol, 400);
    CGleis* far2 = Add(kSymbol, 800);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGleis* one = Cable(0, 0, c.first, terminal, 1, far1, 1);
        CGleis* two = c.secondReversed ? Cable(30, -50, c.second, far2, 1, terminal, 1)
                                       : Cable(0, 0, c.second, terminal, 1, far2, 1);
        const auto p = CableJunctionPoint(*one, *two);
        ASSERT_EQ(p.has_value(), c.dot);
        if (c.dot) {
            EXPECT_NEAR(p->x, c.x, 0.01f);
            EXPECT_NEAR(p->y, c.y, 0.01f);
        }
        doc.RemoveElement(one);
        doc.RemoveElement(two);
    }
}

TEST_F(RailIsolationTest, JunctionNeedsTheSameAnchorAndEnd) {
    CGleis* terminal = Add(kSymbol, -50);
    CGleis* far = Add(kSymbol, 400);
    // Both pairs run together for 30, so geometry alone would give a point. The first pair differs
    // in the end numbers on its shared elements; the second has null anchors with equal numbers,
    // and null does not count as a match.
    CGleis* one = Cable(0, 0, "T0,30,T90,50,", terminal, 1, far, 1);
    CGleis* otherEnd = Cable(0, 0, "T0,30,T-90,50,", terminal, 2, far, 2);
    EXPECT_FALSE(CableJunctionPoint(*one, *otherEnd));
    CGleis* unanchored1 = Cable(0, 0, "T0,30,T90,50,", nullptr, 0, nullptr, 0);
    CGleis* unanchored2 = Cable(0, 0, "T0,30,T-90,50,", nullptr, 0, nullptr, 0);
    EXPECT_FALSE(CableJunctionPoint(*unanchored1, *unanchored2)) << "freehand lines share no anchor";
}

TEST_F(RailIsolationTest, JunctionDotIsDrawnInThePenColourForEarlierCablesOnly) {
    CGleis* terminal = Add(kSymbol, -50);
    CGleis* far = Add(kSymbol, 400);
    CGleis* one = Cable(0, 0, "T0,30,T90,50,", terminal, 1, far, 1);
    CGleis* two = Cable(0, 0, "T0,30,T-90,50,", terminal, 1, far, 2);
    two->m_nKindValue = 2;
    platform::RecordingDevice dc;
    dc.SelectPen(platform::Pen::Solid(1, platform::Rgb(0, 0, 255)));
    dc.Clear();
    EXPECT_TRUE(doc.DrawCableJunction(dc, 2.0f, *two, 2));
    // Radius (2 + 2) x 1.5 = 6 mm, at scale 2 twelve units around (60, 0).
    EXPECT_EQ(dc.CallsStartingWith("Ellipse"), std::vector<std::string>{"Ellipse 48,-12,72,12"});
    // The recorded colour has blue in the high byte, so FF0000 is the pen's blue.
    EXPECT_EQ(dc.CallsStartingWith("SelectBrush").front(), "SelectBrush solid FF0000");
    dc.Clear();
    doc.DrawCableJunction(dc, 2.0f, *one, 2);
    EXPECT_TRUE(dc.CallsStartingWith("Ellipse").empty()) << "only cables before it in the list count";
    // An earlier cable on a hidden layer gives no dot; on an inactive one it does.
    one->m_nLayer = 4;
    for (const uint8_t visibility : {0, 2}) {
        doc.Layers()[4].visibility = visibility;
        dc.Clear();
        doc.DrawCableJunction(dc, 2.0f, *two, 2);
        EXPECT_EQ(dc.CallsStartingWith("Ellipse").size(), visibility == 0 ? 0u : 1u) << int{visibility};
    }
    // A thin line still gets a dot of radius 4.
    two->m_nKindValue = 0;
    dc.Clear();
    // Width and kind are both 0, so the lower limit applies: 30 - 4 and 30 + 4 at scale 1.
    doc.DrawCableJunction(dc, 1.0f, *two, 0);
    EXPECT_EQ(dc.CallsStartingWith("Ellipse"), std::vector<std::string>{"Ellipse 26,-4,34,4"});
}

TEST_F(RailIsolationTest, CableHitTestWithin10mm) {
    struct Case {
        float y;
        float bestBefore;
        bool hit;
    };
    // The first field puts the click above or below the cable, the second is the best distance so
    // far. 10.0 misses because the limit itself is excluded, and 5.0 misses when something at 4.0
    // was already found.
    const Case cases[] = {
        {9.9f, 1e30f, true},  {10.0f, 1e30f, false}, {10.1f, 1e30f, false},
        {-5.0f, 1e30f, true}, {5.0f, 4.0f, false}, // an end record nearer than the cable stays
    };
    // The 'A' of the route gives the cable its reference record, by which a click picks it.
    CGleis* cable = Cable(0, 0, "T0,100,AT90,100,", nullptr, 0, nullptr, 0);
    ASSERT_NE(doc.FindEndPosition(cable, 0), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        float best = c.bestBefore;
        CVerbindPos* out = nullptr;
        EXPECT_EQ(doc.HitTestPolyline(50.0f, c.y, &best, &out), c.hit);
        EXPECT_EQ(out, c.hit ? doc.FindEndPosition(cable, 0) : nullptr);
        if (c.hit) {
            EXPECT_NEAR(best, std::fabs(c.y), 1e-4f);
        }
    }
    // The nearer of two cables wins; with cables filtered out of the display none is hit.
    CGleis* nearer = Cable(0, 4, "AT0,100,", nullptr, 0, nullptr, 0);
    float best = 1e30f;
    CVerbindPos* out = nullptr;
    ASSERT_TRUE(doc.HitTestPolyline(50.0f, 5.0f, &best, &out));
    EXPECT_EQ(out->m_pElement, nearer);
    // On an inactive layer (drawn, not shown as active) the nearer one is passed over.
    nearer->m_nLayer = 4;
    // Visibility 2 passes the layer check of the junction dots but not that of the hit test.
    doc.Layers()[4].visibility = 2;
    best = 1e30f;
    ASSERT_TRUE(doc.HitTestPolyline(50.0f, 5.0f, &best, &out));
    EXPECT_EQ(out->m_pElement, cable);
    doc.m_wDisplayFilter = static_cast<uint16_t>(0xFFFF & ~0x08);
    best = 1e30f;
    EXPECT_FALSE(doc.HitTestPolyline(50.0f, 5.0f, &best, &out));
}

namespace {

// Answers the document's questions with fixed values. The test hands the same settings to
// WritePreviewBitmap, so that both pictures are drawn under equal settings.
struct PreviewView : CPlanViewLink {
    float GetZoom() const override { return 1.0f; }
    platform::Point GetScrollPosition() const override { return {}; }
    const ViewSettings& DrawingSettings() const override { return settings; }
    ViewSettings settings;
};

} // namespace

TEST_F(RailIsolationTest, PreviewMovesTheJunctionDotWithTheEarlierCable) {
    constexpr size_t kBlock = 5003; // the preview block at the start of a saved plan
    PreviewView view;
    doc.SetTrackView(&view);
    // Symbols hold the plan's extents (and so the preview's mapping) where they are; with
    // enough of them one changed cable is drawn again alone.
    Add(kSymbol, -100, -150);
    Add(kSymbol, 150, 150);
    for (int i = 0; i < 30; ++i)
        Add(kSymbol, -100.0f + 8.0f * static_cast<float>(i), 120);
    CGleis* terminal = Add(kSymbol, -20, -10);
    CGleis* far = Add(kSymbol, 100, 100);
    CGleis* one = Cable(0, 0, "T0,60,T90,100,", terminal, 1, far, 1);
    CGleis* two = Cable(0, 0, "T0,60,T-90,100,", terminal, 1, far, 2);
    auto save = [this] {
        platform::ArchiveWriter ar;
        doc.Serialize(ar);
        const platform::ByteBuffer bytes = ar.TakeBytes();
        return platform::ByteBuffer(bytes.begin(), bytes.begin() + kBlock);
    };
    auto whole = [&] {
        platform::ArchiveWriter ar;
        WritePreviewBitmap(doc, view.settings, ar);
        return ar.TakeBytes();
    };
    ASSERT_EQ(save(), whole());
    const auto withDot = whole();
    // The other end number breaks the match on the terminal, and the far ends differ as well, so
    // the dot vanishes. A changed picture proves that the dot can be seen at the preview's size.
    two->m_nHeight0 = 2;
    EXPECT_NE(whole(), withDot) << "the picture shows the dot";
    two->m_nHeight0 = 1;
    // The common run shrinks from 60 to 20, so the dot belongs at (20,0) although two itself was
    // not touched. The part drawn again must therefore cover dots that come from later cables.
    one->m_strText = "T0,20,T90,100,";
    one->m_rcBounds = {};
    doc.RecalcElementEnds(one);
    EXPECT_EQ(save(), whole());
    EXPECT_GT(doc.GetPreviewCache()->memory->LastRedrawn(), 0) << "drawn again only where it changed";
    // The earlier cable anchored elsewhere: the dot goes.
    one->m_pAnchor1 = far;
    // Only the anchor was changed and no ends were recalculated, so saving has to notice the
    // difference by itself.
    EXPECT_EQ(save(), whole());
    // The view is a local of this test and dies before the fixture's document, which must not keep
    // pointing at it.
    doc.SetTrackView(nullptr);
}
