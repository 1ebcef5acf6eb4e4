// Framework sides and ribs as generated symbols.

#include "track/document/edit_prompts.h"
#include "track/document/framework.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"

namespace {

// GoogleTest builds a new fixture for each test, so doc starts from OnNewDocument every time. The
// tests that loop over cases call it again themselves where pieces of an earlier case would
// disturb the next one.
class FrameworkTest : public PlanTest {
protected:
    FrameworkTest() { doc.OnNewDocument(); }
    CTrackDoc doc;
};

// One call of MakeFrameworkSymbol starting at 0/0, with the definition and the position it has to
// yield.
struct PieceCase {
    const char* name;
    CTrackDoc::FrameworkPiece piece;
    // The extent from start to end in plan mm, and the signed angle in degrees by which a curved
    // side turns; a bend of 0 gives a straight piece.
    float dx, dy, bend;
    // A null label asks for the generated length text, an empty string for no label at all (NS
    // with nothing after it).
    const char* label;
    const char* designation;
    const char* text;
    // Compared as a whole string, so decimals, commas and a trailing newline all count.
    const char* description;
    float x, y; // where the element stands
};

// Lengths in the descriptions are halves, since a piece is drawn from its middle: 300 mm gives
// 150.00 and the label 30 cm. For the curve over a chord of 1000 with bend 90 the radius is 500 /
// sin 45 = 707.11 mm (r=71 cm) and the arc 707.11 * pi / 2 = 1111 mm (l=111 cm). With chord 400
// and bend -60 it is 200 / sin 30 = 400. The element stands at the middle of the chord, not of the
// arc.
const PieceCase kPieces[] = {
    {"straight side with its length label", FrameworkPiece::Side, 300.0f, 0.0f, 0.0f, nullptr, "Platte",
     "Plate\n", "T0.0000,0,Dp,150.00,APNTp+,9,Tp-,0,NS30 cm,ZL150.00,#", 150.0f, 0.0f},
    {"upward side without a label", FrameworkPiece::Side, 0.0f, 1000.0f, 0.0f, "", "Platte", "Plate\n",
     "T90.0000,0,Dp,500.00,APNTp+,9,Tp-,0,NS,ZL500.00,#", 0.0f, 500.0f},
    {"curved side with radius and arc length", FrameworkPiece::Side, 1000.0f, 0.0f, 90.0f, nullptr, "Platte",
     "Plate\n", "NT0.0000,500.00,T-45.0000,0,NTp,0,PR2,PK45.00,707.11,RZANTp-,9,Tp-,0,NSr=71 cm/l=111 cm,#",
     500.0f, 0.0f},
    {"curved side with the user's text", FrameworkPiece::Side, -400.0f, 0.0f, -60.0f,
     "A\xA1"
     "B",
     "Platte", "Plate\n",
     "NT180.0000,200.00,T30.0000,0,NTp,0,PR2,PK-30.00,400.00,RZANTp-,9,Tp-,0,NSA\xA1"
     "B,#",
     -200.0f, 0.0f},
    {"rib", FrameworkPiece::Rib, 0.0f, -200.0f, 0.0f, nullptr, "Spante", "Rib\n",
     "T-90.0000,0,PTp,100.00,D30,40,D-30,40,ZAL100.00,D30,40,D-30,40,#\n", 0.0f, -100.0f},
};

} // namespace

TEST_F(FrameworkTest, PiecesAreGeneratedSymbolsAtTheirMiddle) {
    // Set to a known value so that the m_nLayer check below shows the layer comes from this
    // setting.
    app().m_nFrameworkLayer = 2;
    // The pieces pile up in one document; that does no harm because the checks look only at the
    // returned element, its own definition and the latest undo action.
    for (const PieceCase& c : kPieces) {
        SCOPED_TRACE(c.name);
        CGleis* e = doc.MakeFrameworkSymbol(c.dx, c.dy, 0.0f, 0.0f, c.label, c.bend, c.piece);
        ASSERT_NE(e, nullptr);
        // The element carries only the key; designation, text and shape have to be fetched from
        // the library definition behind it.
        const CGleisDef* def = app().FindGleisDef(e->m_nKey);
        ASSERT_NE(def, nullptr);
        EXPECT_TRUE(CGleisDef::IsOwnNumber(e->m_nKey));
        EXPECT_EQ(def->m_strDesignation, c.designation);
        EXPECT_EQ(def->m_strKind, "F");
        EXPECT_EQ(def->m_strText, c.text);
        EXPECT_EQ(def->m_strDescription, c.description);
        EXPECT_EQ(def->m_nEndCount, 0);
        EXPECT_NEAR(e->m_x, c.x, 0.01f);
        EXPECT_NEAR(e->m_y, c.y, 0.01f);
        // The direction sits in the T value of the description, so even the upward side (T90)
        // leaves the element itself unturned.
        EXPECT_EQ(e->m_angle, 0.0f);
        EXPECT_EQ(e->m_wFlags, 2);
        EXPECT_EQ(e->m_nLayer, 2);
        EXPECT_EQ(doc.GetUndoAction(), c.piece == FrameworkPiece::Rib ? UndoAction::Ribs : UndoAction::Plate);
    }
    EXPECT_TRUE(doc.IsModified());
}

// Both sides are 300 mm long but point in different directions, and the direction is part of the
// definition. Sharing one number would give both the same shape.
TEST_F(FrameworkTest, EachPieceTakesAFreshNumberAndUndoesAlone) {
    const std::string before = SavedPlanBytes(doc);
    CGleis* a = doc.MakeFrameworkSymbol(300.0f, 0.0f, 0.0f, 0.0f, nullptr, 0.0f);
    ASSERT_NE(a, nullptr);
    const uint16_t first = a->m_nKey;
    CGleis* b = doc.MakeFrameworkSymbol(0.0f, 300.0f, 300.0f, 0.0f, nullptr, 0.0f);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->m_nKey, first);
    // One undo for each piece; only after both does the saved plan match the bytes from the start.
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(SavedPlanBytes(doc), before);
}

// Commas separate the fields of a description and # ends it, so a label may hold neither. A comma
// is swapped for the byte A1, while a # makes the whole label refused.
TEST_F(FrameworkTest, UserTextsKeepTheDescriptionWhole) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\xA15"
    // would be read as one oversized character.
    EXPECT_EQ(FrameworkLabelText("1,5 m"), std::optional<std::string>("1\xA1"
                                                                      "5 m"));
    EXPECT_EQ(FrameworkLabelText("plain"), std::optional<std::string>("plain"));
    EXPECT_FALSE(FrameworkLabelText("a#b").has_value());
    const int count = doc.GetElementCount();
    // A refused label must not leave a half-made element behind, hence the count before and after.
    EXPECT_EQ(doc.MakeFrameworkSymbol(300.0f, 0.0f, 0.0f, 0.0f, "a#b", 0.0f), nullptr);
    EXPECT_EQ(doc.GetElementCount(), count);
}

namespace {

// The side dialog as a script: each answer with the values it hands back; what the loop offered
// is recorded.
class ScriptedSides : public CEditPrompts {
public:
    // One closing of the dialog: the button result and what the user typed. The extents are in cm,
    // so x = 30 makes a side of 300 plan mm.
    struct Answer {
        int result;
        float x, y;
        int angle;
        const char* text;
    };
    explicit ScriptedSides(std::vector<Answer> answers) : m_answers(std::move(answers)) {}
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return 2; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    int RunFrameworkSideDialog(CTrackDoc&, FrameworkSideValues& values) override {
        // Recorded before the script is consulted, so a call beyond the last answer would show up
        // as an extra entry.
        offeredDelete.push_back(values.canDelete);
        // A loop that asks more often than the script expects gets Cancel and ends instead of
        // running on forever.
        if (m_next >= m_answers.size())
            return kFrameworkSideCancel;
        const Answer& a = m_answers[m_next++];
        values.extendX = a.x;
        values.extendY = a.y;
        values.angle = a.angle;
        values.text = a.text;
        return a.result;
    }
    std::vector<bool> offeredDelete;

private:
    std::vector<Answer> m_answers;
    size_t m_next = 0;
};

// Collects the sides in element order; ribs carry another designation and are left out. The
// pointers are not owned and hold only while the document keeps the elements, so fetch them again
// after an undo.
std::vector<const CGleis*> Plates(const CTrackDoc& doc) {
    std::vector<const CGleis*> plates;
    for (const auto& e : doc.Elements()) {
        const CGleisDef* def = TheTrackApp().FindGleisDef(e->m_nKey);
        if (def != nullptr && def->m_strDesignation == "Platte")
            plates.push_back(e.get());
    }
    return plates;
}

} // namespace

// Sides follow one another from the clicked point; Delete takes back only this loop's last side
// and its start; the loop is one step.
TEST_F(FrameworkTest, TheSideDialogLoopPlacesSidesAsOneStep) {
    // A side that exists before the loop starts: Delete must not be offered for it, and the final
    // undo must leave it in place.
    ASSERT_NE(doc.MakeFrameworkSymbol(0.0f, 500.0f, -500.0f, 0.0f, nullptr, 0.0f), nullptr);
    const CGleis* before = Plates(doc).front();
    const std::string saved = SavedPlanBytes(doc);
    using C = CEditPrompts;
    // From (100, 0) the first Delete finds nothing. Next leads to (400, 0), the following one to
    // (400, 200), and Delete takes that side back, with the start at (400, 0) again. The curved
    // side then runs to (400, -200), and Exit still places its side, to (100, -200). Three sides
    // remain.
    ScriptedSides sides({{C::kFrameworkSideDelete, 0, 0, 0, ""},
                         {C::kFrameworkSideNext, 30, 0, 0, "30 cm"},
                         {C::kFrameworkSideNext, 0, 20, 0, "x"},
                         {C::kFrameworkSideDelete, 0, 0, 0, ""},
                         {C::kFrameworkSideNext, 0, -20, 90, "1,5 m"},
                         {C::kFrameworkSideExit, -30, 0, 0, ""}});
    ScopedEditPrompts scoped{sides};
    EXPECT_EQ(doc.PlaceFrameworkSidesByDialog({100.0f, 0.0f}), 3);
    // The second offer is still false because the first Delete had nothing to remove. The fifth is
    // true although a side was just deleted, since the loop's first side is still there.
    EXPECT_EQ(sides.offeredDelete, (std::vector<bool>{false, false, true, true, true, true}));
    const std::vector<const CGleis*> plates = Plates(doc);
    ASSERT_EQ(plates.size(), 4u);
    EXPECT_EQ(plates[0], before);
    struct Placed {
        float x, y;
        const char* description;
    };
    // The dialog's angle runs opposite to the bend of MakeFrameworkSymbol: angle 90 gives T45 and
    // PK-45, where a bend of 90 gives T-45 and PK45 in kPieces. The radius is 100 / sin 45 =
    // 141.42.
    const Placed placed[] = {
        {250.0f, 0.0f, "T0.0000,0,Dp,150.00,APNTp+,9,Tp-,0,NS30 cm,ZL150.00,#"},
        {400.0f, -100.0f,
         "NT-90.0000,100.00,T45.0000,0,NTp,0,PR2,PK-45.00,141.42,RZANTp-,9,Tp-,0,NS1\xA1"
         "5 m,#"},
        {250.0f, -200.0f, "T180.0000,0,Dp,150.00,APNTp+,9,Tp-,0,NS,ZL150.00,#"},
    };
    // Index 0 is the side from before the loop, so the loop's own sides begin at 1.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(plates[i + 1]->m_x, placed[i].x, 0.01f);
        EXPECT_NEAR(plates[i + 1]->m_y, placed[i].y, 0.01f);
        EXPECT_EQ(TheTrackApp().FindGleisDef(plates[i + 1]->m_nKey)->m_strDescription, placed[i].description);
    }
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Plate);
    doc.Undo();
    EXPECT_EQ(SavedPlanBytes(doc), saved);
}

// An extent of 0 by 0 ends the loop even though Next was pressed and a text given, and an empty
// run must not add an undo step.
TEST_F(FrameworkTest, TheSideDialogLoopEndsWithoutAnExtentAndTakesNoStepForNothing) {
    using C = CEditPrompts;
    ScriptedSides sides({{C::kFrameworkSideNext, 0, 0, 0, "x"}});
    ScopedEditPrompts scoped{sides};
    const size_t steps = doc.UndoCount();
    EXPECT_EQ(doc.PlaceFrameworkSidesByDialog({0.0f, 0.0f}), 0);
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_TRUE(Plates(doc).empty());
}

// The clearance is measured square to each straight side in the side's own direction, with the
// element's turn; beside no side there is none.
TEST_F(FrameworkTest, DistanceToTheNearestSideBesideTheEnd) {
    struct Case {
        const char* name;
        float px, py;
        float elementTurn; // radians added to the side's element
        std::optional<float> distance;
    };
    // At (100, 700) the upright side is 100 away and the level one 300. At (60, 410) they are 60
    // and 10 away, so the level one wins. (300, 1600) lies past both the y range 0 to 1000 and the
    // x range -100 to 100. (1950, 450) is 50 from the turned side at x = 2000.
    const Case cases[] = {
        {"beside the upright side", 100.0f, 700.0f, 0.0f, 100.0f},
        {"the nearer of two", 60.0f, 410.0f, 0.0f, 10.0f},
        {"beyond the end of every side", 300.0f, 1600.0f, 0.0f, std::nullopt},
        {"a side turned with its element", 1950.0f, 450.0f, kPi / 2.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.OnNewDocument();
        // An upright side at x = 0 from y 0 to 1000 and a level one at y = 400 from x -100 to
        // 100; turned, the level one stands upright at x = 2000 from y 300 to 500.
        CGleis* upright = doc.MakeFrameworkSymbol(0.0f, 1000.0f, 0.0f, 0.0f, nullptr, 0.0f);
        CGleis* level = doc.MakeFrameworkSymbol(200.0f, 0.0f, -100.0f, 400.0f, nullptr, 0.0f);
        ASSERT_NE(upright, nullptr);
        ASSERT_NE(level, nullptr);
        // Changes only the element, not its definition: the turn adds to the T0 of the
        // description, about the middle, whose y stays 400.
        if (c.elementTurn != 0.0f) {
            level->m_angle = c.elementTurn;
            level->m_x = 2000.0f;
        }
        EXPECT_FALSE(doc.DistanceToFrameworkSide().has_value()) << "no current end";
        CGleis* piece = doc.AddElement(kStraight, c.px, c.py, 0.0f, 0, 0, 0);
        const CVerbindPos end(c.px, c.py, 0.0f, 1, piece);
        doc.SetCurrentEnd(&end);
        const std::optional<float> d = doc.DistanceToFrameworkSide();
        // Must stop the case on a mismatch, because the expected value is dereferenced below
        // whenever a distance came back.
        ASSERT_EQ(d.has_value(), c.distance.has_value());
        if (d) {
            EXPECT_NEAR(*d, *c.distance, 0.01f);
        }
    }
}

// A refit keeps the piece's bend, the user's label and what follows the shape; a length label
// follows the new length.
TEST(FrameworkRefit, KeepsBendLabelAndTail) {
    struct Case {
        const char* name;
        const char* designation;
        std::string before;
        float dx, dy;
        std::string after;
    };
    // FitBetweenPoints gets only the new extent, so bend, label and tail have to be recovered from
    // the old text. "30 cm" fits the old length of 300 and becomes "50 cm", whereas "front" stays
    // as typed.
    const Case cases[] = {
        {"length label", "Platte", CGleisDef::FrameworkShape(false, 300.0f, 0.0f, nullptr, 0.0f), 0.0f,
         500.0f, "T90.0000,0,Dp,250.00,APNTp+,9,Tp-,0,NS50 cm,ZL250.00,#"},
        {"user's label and a backdrop", "Platte",
         CGleisDef::FrameworkShape(false, 300.0f, 0.0f, "front", 0.0f) + "\xA1Ku1", 400.0f, 0.0f,
         "T0.0000,0,Dp,200.00,APNTp+,9,Tp-,0,NSfront,ZL200.00,#\xA1Ku1"},
        {"bend kept", "Platte", CGleisDef::FrameworkShape(false, 1000.0f, 0.0f, nullptr, 90.0f), 2000.0f,
         0.0f, CGleisDef::FrameworkShape(false, 2000.0f, 0.0f, nullptr, 90.0f)},
        {"rib", "Spante", CGleisDef::FrameworkShape(true, 100.0f, 0.0f, nullptr, 0.0f), 0.0f, -60.0f,
         "T-90.0000,0,PTp,30.00,D30,40,D-30,40,ZAL30.00,D30,40,D-30,40,#\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGleisDef def(55001, c.designation, "", "", "F", 0, 0, 0, "Plate\n", c.before, 0, 0, 0, 0, 0);
        ASSERT_TRUE(def.FitBetweenPoints(c.dx, c.dy));
        EXPECT_EQ(def.m_strDescription, c.after);
    }
    // A definition that is neither side nor rib is refused with its description untouched.
    CGleisDef other(55002, "Freihand", "", "", "F", 0, 0, 0, "Line\n", "IT0,50,A#\n", 0, 0, 0, 0, 0);
    EXPECT_FALSE(other.FitBetweenPoints(10.0f, 0.0f));
    EXPECT_EQ(other.m_strDescription, "IT0,50,A#\n");
}

// A corner of a closed outline takes both sides that meet there along, as one step; with the
// neighbours kept only the grabbed side changes.
TEST_F(FrameworkTest, ACornerDragRefitsTheSidesThatMeetThere) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        doc.OnNewDocument();
        // Three sides head to tail: (0, 0) to (1000, 0), on to (1000, 500), then back to (0, 500).
        CGleis* bottom = doc.MakeFrameworkSymbol(1000.0f, 0.0f, 0.0f, 0.0f, nullptr, 0.0f);
        CGleis* right = doc.MakeFrameworkSymbol(0.0f, 500.0f, 1000.0f, 0.0f, nullptr, 0.0f);
        CGleis* top = doc.MakeFrameworkSymbol(-1000.0f, 0.0f, 1000.0f, 500.0f, nullptr, 0.0f);
        ASSERT_NE(top, nullptr);
        const std::string saved = SavedPlanBytes(doc);
        // End 1 of the right side is the corner (1000, 500) it shares with end 0 of the top side.
        ASSERT_TRUE(doc.MoveFrameworkCorner(*right, 1, {1200.0f, 600.0f}, keep));
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::ChangeFrameworkSides);
        const auto r = doc.FrameworkPieceEnds(*right);
        const auto t = doc.FrameworkPieceEnds(*top);
        const auto b = doc.FrameworkPieceEnds(*bottom);
        EXPECT_NEAR((*r)[0].x, 1000.0f, 0.05f);
        EXPECT_NEAR((*r)[1].x, 1200.0f, 0.05f);
        EXPECT_NEAR((*r)[1].y, 600.0f, 0.05f);
        EXPECT_NEAR((*t)[0].x, keep ? 1000.0f : 1200.0f, 0.05f);
        EXPECT_NEAR((*t)[0].y, keep ? 500.0f : 600.0f, 0.05f);
        EXPECT_NEAR((*t)[1].x, 0.0f, 0.05f);
        EXPECT_NEAR((*b)[1].x, 1000.0f, 0.05f) << "the far corner stays";
        doc.Undo();
        EXPECT_EQ(SavedPlanBytes(doc), saved);
    }
    // A side of no length is refused and the plan stays.
    CGleis* side = doc.Elements().front().get();
    const std::string saved = SavedPlanBytes(doc);
    // Dropping end 1 onto end 0 would leave no direction to draw in.
    EXPECT_FALSE(doc.MoveFrameworkCorner(*side, 1, (*doc.FrameworkPieceEnds(*side))[0], true));
    EXPECT_EQ(SavedPlanBytes(doc), saved);
}

TEST_F(FrameworkTest, ARibPointDragRefitsTheRibAsOneStep) {
    CGleis* rib = doc.MakeFrameworkSymbol(0.0f, 200.0f, 100.0f, 0.0f, nullptr, 0.0f, FrameworkPiece::Rib);
    ASSERT_NE(rib, nullptr);
    // End 0 moves from (100, 0) to (100, -200) while end 1 stays at y = 200, so the rib's middle
    // drops from y = 100 to 0.
    ASSERT_TRUE(doc.MoveRibPoint(*rib, 0, {100.0f, -200.0f}));
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Ribs);
    const auto ends = doc.FrameworkPieceEnds(*rib);
    EXPECT_NEAR((*ends)[0].y, -200.0f, 0.05f);
    EXPECT_NEAR((*ends)[1].y, 200.0f, 0.05f);
    EXPECT_NEAR(rib->m_y, 0.0f, 0.05f);
}
