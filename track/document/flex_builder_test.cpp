// Flex pieces: kinds and the flexible-turnout table, shape strings and names, the generated
// definitions, and laying a piece at the current end.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/element_properties.h"
#include "track/document/flex_builder.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Keys 2001 and 2002 lie outside the numbers generated pieces take, which start at 55000 in these
// tests, so the fixture's own definitions never occupy a number a flex piece needs.
constexpr uint16_t kTurnout85127 = 2001; // a flexible turnout article, three ends
constexpr uint16_t kCurve30 = 2002;      // 30 degrees of radius 360

// Builds parameters with empty names. The axis offset is derived from the kind instead of being
// passed in, so the two always agree: Plain(30, 13) carries 10.2. Kinds are whole numbers held in
// a float, so the cast loses nothing.
FlexParams Plain(float width, float kind = 0.0f) {
    FlexParams p;
    p.widthCode = width;
    p.kindCode = kind;
    p.kindConstant = FlexKindConstant(static_cast<int>(kind));
    return p;
}

} // namespace

// Mirroring has to undo itself: 13 becomes 4 and 4 becomes 13 again. In a 30 wide kind the offset
// c turns into 30 - c, so 10.2 becomes 19.8 and 13.0 becomes 17.0.
TEST(FlexKinds, ConstantsAndMirroringFollowTheKindCode) {
    struct Case {
        int kind;
        float constant;
        int mirrored;
    };
    // Kind 7 has an offset but no partner, being symmetric at 11.0 of width 22. Kinds 0 and 5
    // stand for codes without an offset, which give 0 and mirror to themselves.
    for (const Case& c : {Case{13, 10.2f, 4}, Case{4, 19.8f, 13}, Case{9, 13.0f, 8}, Case{8, 17.0f, 9},
                          Case{7, 11.0f, 7}, Case{0, 0.0f, 0}, Case{5, 0.0f, 5}}) {
        EXPECT_EQ(FlexKindConstant(c.kind), c.constant) << c.kind;
        EXPECT_EQ(MirroredFlexKind(c.kind), c.mirrored) << c.kind;
    }
    // Each mirrored pair's constants add up to the width code 30 of those kinds.
    EXPECT_FLOAT_EQ(FlexKindConstant(13) + FlexKindConstant(4), 30.0f);
    EXPECT_FLOAT_EQ(FlexKindConstant(9) + FlexKindConstant(8), 30.0f);
}

// The width is rounded before it is added: 29.6 with kind 13 gives 13 * 1000 + 30 = 13030, and
// 22.4 with kind 7 gives 7022. Reading the code back by modulo and division by 1000 relies on the
// width staying below 1000.
TEST(FlexKinds, TheBCodeIsKindTimesThousandPlusTheRoundedWidth) {
    EXPECT_EQ(FlexBCode(Plain(30.0f)), 30);
    EXPECT_EQ(FlexBCode(Plain(29.6f, 13.0f)), 13030);
    EXPECT_EQ(FlexBCode(Plain(22.4f, 7.0f)), 7022);
}

TEST(FlexTurnoutTable, RowsAreSearchedInOrderByArticleAndEnd) {
    // Stops the test on a wrong size, because the fixed indexes up to 53 below would otherwise
    // read past the array.
    ASSERT_EQ(kFlexTurnoutArticles.size(), 54u);
    EXPECT_STREQ(kFlexTurnoutArticles[0].article, "85187");
    EXPECT_STREQ(kFlexTurnoutArticles[36].article, "Be027");
    EXPECT_EQ(kFlexTurnoutArticles[36].end, 2);
    EXPECT_EQ(kFlexTurnoutArticles[36].flexClass, 4);
    EXPECT_STREQ(kFlexTurnoutArticles[53].article, "18xI");
    // All members have alignment 1, so no padding is added. Nine bytes of article leave room for
    // eight characters and the terminating zero.
    EXPECT_EQ(sizeof(FlexTurnoutRow), 11u); // 9 bytes of article, the end and the class
    struct Case {
        const char* article;
        int end;
        int flexClass;
    };
    // The match is exact and case-sensitive: "8512" and "85127R" find nothing, while "85127l" has
    // a row of its own. "18xl" ends in a small L and gives class 7, "18xI" ends in a capital i and
    // gives class 5. End 3 of "85127" has no row, although the article itself is listed.
    for (const Case& c : {Case{"85127", 1, 1}, Case{"85127", 2, 0}, Case{"85127", 3, -1}, Case{"85187", 3, 1},
                          Case{"85127l", 1, 0}, Case{"85192", 3, 2}, Case{"85196", 2, 3}, Case{"32201", 1, 9},
                          Case{"18xl", 2, 7}, Case{"18xg", 1, 8}, Case{"18xw", 1, 6}, Case{"18xI", 1, 5},
                          Case{"8512", 1, -1}, Case{"85127R", 1, -1}, Case{"", 0, -1}})
        EXPECT_EQ(FlexTurnoutClass(c.article, c.end), c.flexClass) << c.article << " end " << c.end;
    // Flipping the lowest bit swaps 0 with 1 and 2 with 3; classes 4 to 9 must come back
    // unchanged.
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(MirroredFlexClass(c), c < 4 ? (c ^ 1) : c) << c;
}

TEST(FlexTurnoutTable, ClassesGiveTheirParameterSets) {
    struct Case {
        int flexClass;
        const char* pieceModel;
        int system;
        float width, kind, constant;
        const char *designation, *second, *model;
    };
    // Classes 0 to 3 build their names from the piece's model file and append r or l for the hand.
    // Classes 5, 6 and 8 put the rounded width into the designation. Class 5 keeps "18xC" but
    // turns "18xs" into "18xA", and class 7 changes its names with the track system index.
    const Case cases[] = {
        {0, "85127", 0, 30, 13, 10.2f, "Ti85127", "85127", "85127r"},
        {1, "85127", 0, 30, 4, 19.8f, "Ti85127", "85127", "85127l"},
        {2, "85126", 0, 30, 9, 13.0f, "Ti85126", "85126", "85126r"},
        {3, "85126", 0, 30, 8, 17.0f, "Ti85126", "85126", "85126l"},
        {4, "Be017", 0, 22, 7, 11.0f, "4245 017", "017", "Be017"},
        {5, "18xC", 0, 80, 0, 0.0f, "St_80", "", "18xC"},
        {5, "18xs", 0, 80, 0, 0.0f, "St_80", "", "18xA"},
        {6, "18xw", 0, 80, 0, 0.0f, "Wa_80", "", "18xw"},
        {7, "18xl", 0, 80, 0, 0.0f, "F161931", "1931", "18xl"},
        {7, "18xl", 2, 80, 0, 0.0f, "F162131", "2131", "18xl"},
        {8, "18xg", 0, 80, 0, 0.0f, "We_80", "", "18xg"},
        {9, "32201", 0, 15, 0, 0.0f, "Ro32201", "32201", "32201"},
    };
    for (const Case& c : cases) {
        // A fractional width shows which classes replace it: classes 0 to 4 and 9 set their own
        // 30, 22 or 15, while 5 to 8 keep the piece's width, so 79.6 appears as 80 in names such
        // as "St_80".
        FlexParams p = Plain(79.6f); // the piece's own width, rounded into the names
        ApplyFlexClass(p, c.flexClass, c.pieceModel, c.system);
        const std::string label = std::to_string(c.flexClass) + " " + c.pieceModel;
        // Both sides are rounded, so the check holds whether the class leaves 79.6 in place or
        // stores 80.
        EXPECT_EQ(RoundInt(p.widthCode), RoundInt(c.width)) << label;
        EXPECT_EQ(p.kindCode, c.kind) << label;
        EXPECT_EQ(p.kindConstant, c.constant) << label;
        EXPECT_EQ(p.designation, c.designation) << label;
        EXPECT_EQ(p.secondName, c.second) << label;
        EXPECT_EQ(p.modelFile, c.model) << label;
    }
}

TEST(FlexShapes, ACurveAndAStraightReadByteForByte) {
    // Half the width lies on each side of the axis, so radius 500 and width 30 give edges at 500 +
    // 15 = 515.0 and 500 - 15 = 485.0. The 30 degrees appear first as the half angle 15.00, then
    // whole.
    const std::string curve = FlexCurveShape(Plain(30.0f), 500.0f, 30.0f);
    EXPECT_TRUE(curve ==
                "B30,Dp+,b,PNK-15.00,500.0,AZNBK-30.00,500.0,BDp-,b,E*Tp+,b,Tp+,0,K30.00,515.0,Tp+,c,"
                "Tp+,0,K-30.00,485.0,Tp+,0.0,Tp+,0,K30.00,0.0,#K30.00,500.0,>#\n")
        << curve;
    // The length 200 is written as two halves of 100.0, and as 200.0 where an edge or the axis
    // runs to the far end. The 10.2 is the axis offset of kind 13.
    const std::string straight = FlexStraightShape(Plain(30.0f, 13.0f), 200.0f);
    EXPECT_TRUE(
        straight ==
        "B13030,Dp+,b,BL100.0,AL100.0,BDp-,b,E*Tp+,b,Tp+,200.0,Tp+,c,Tp+,200.0,Tp+,10.2,Tp+,200.0,#\n")
        << straight;
    // A kind with an axis offset shifts the inner curve by it.
    const std::string offset = FlexCurveShape(Plain(30.0f, 13.0f), 500.0f, 30.0f);
    // The offset is counted from the inner edge: 500 - 15 + 10.2 = 495.2. Without an offset the
    // same field reads 0.0, as in the plain curve above, and not 485.0.
    EXPECT_NE(offset.find("Tp+,10.2,Tp+,0,K30.00,495.2,#"), std::string::npos) << offset;
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(offset.rfind("B13030,", 0), 0u) << offset;
}

TEST(FlexShapes, NamesDropEveryPointZeroAndUseOneDegreeByte) {
    // The degree sign must stay the single byte 0xB0. A hex escape swallows all hex digits that
    // follow it, and here the backslash of the line end stops it.
    EXPECT_TRUE(FlexCurveText(500.0f, 30.0f) == "Flexgleis R500/30\xB0\n");
    EXPECT_TRUE(FlexCurveText(437.5f, 22.5f) == "Flexgleis R437.5/22.5\xB0\n");
    // Only the ".0" goes: 1000.0 keeps its own zeros and 7.5 keeps its fraction.
    EXPECT_TRUE(FlexCurveText(1000.0f, 7.5f) == "Flexgleis R1000/7.5\xB0\n");
    EXPECT_TRUE(FlexStraightText() == "Flexgleis R-");
    // The arc length is radius times angle in radians: 500 * 30 * pi / 180 = 261.799, shown as
    // 261.8.
    EXPECT_EQ(platform::FormatC("%.1f", FlexCurveLength(500.0f, 30.0f)), "261.8");
}

TEST(FlexShapes, TheDefinitionOfACurveAndOfAStraight) {
    FlexParams p = Plain(30.0f);
    p.designation = "Flex";
    p.secondName = "900";
    p.modelFile = "18xs";
    const auto curve = MakeFlexDefinition(55007, p, 500.0f, 30.0f);
    EXPECT_EQ(curve->m_nKey, 55007);
    EXPECT_EQ(curve->m_strDesignation, "Flex");
    EXPECT_EQ(curve->m_strSecondName, "900");
    EXPECT_EQ(curve->m_strModelFile, "18xs");
    EXPECT_EQ(curve->m_strKind, "F");
    EXPECT_NEAR(curve->m_fLength, 261.799f, 0.001f);
    EXPECT_EQ(curve->m_nEndCount, 2);
    // The variant count 1 belongs to the two hands of a curve, which is laid as variant 0 to the
    // right and variant 1 to the left. A straight has count 0.
    EXPECT_EQ(curve->m_nVariantCount, 1);
    EXPECT_TRUE(curve->m_strText == FlexCurveText(500.0f, 30.0f));
    EXPECT_TRUE(curve->m_strDescription == FlexCurveShape(p, 500.0f, 30.0f));
    // An angle of 0 selects the straight, and the 200 is then taken as its length instead of a
    // radius.
    const auto straight = MakeFlexDefinition(55008, p, 200.0f, 0.0f);
    EXPECT_EQ(straight->m_fLength, 200.0f);
    EXPECT_EQ(straight->m_nVariantCount, 0);
    EXPECT_TRUE(straight->m_strText == "Flexgleis R-");
    // Read back, the definition gives the parameters it was made of; mirrored, the other hand.
    const FlexParams kinked = Plain(30.0f, 13.0f);
    // Round trip through the description: "B13030" splits into 13030 / 1000 = 13 and 13030 % 1000
    // = 30, and the offset 10.2 follows from kind 13. Mirrored, kind 13 turns into 4 and the
    // offset into 19.8.
    const auto turnoutFlex = MakeFlexDefinition(55009, kinked, 200.0f, 0.0f);
    const FlexParams back = FlexParamsOfDefinition(*turnoutFlex, false);
    EXPECT_EQ(back.widthCode, 30.0f);
    EXPECT_EQ(back.kindCode, 13.0f);
    EXPECT_EQ(back.kindConstant, 10.2f);
    const FlexParams mirrored = FlexParamsOfDefinition(*turnoutFlex, true);
    EXPECT_EQ(mirrored.kindCode, 4.0f);
    EXPECT_EQ(mirrored.kindConstant, 19.8f);
}

TEST(FlexShapes, GenericPiecesTakeTheirNamesAndWidth) {
    struct Case {
        int type;
        const char* description;
        const char* designation;
        const char* model;
        const char* expected;
    };
    // Types 1, 2 and 3 replace the designation and model file, while type 0 leaves both at "keep"
    // and changes just the width in the leading code. An empty description still gains a "B100,"
    // code.
    const Case cases[] = {
        {1, "", "St_100", "18xC", "B100,"},
        {2, "B30,", "We_100", "18xg", "B100,"},
        // Everything after the code's comma stays, blanks and line end too.
        {3, "B30,Dp+,b,T0,1 0,#\n", "Wa_100", "18xw", "B100,Dp+,b,T0,1 0,#\n"},
        {0, "B30,L10,", "keep", "keep", "B100,L10,"},
    };
    for (const Case& c : cases) {
        CGleisDef def;
        def.m_strDesignation = "keep";
        def.m_strModelFile = "keep";
        def.m_strDescription = c.description;
        // The list index 2 is passed in each case but shows only in the street, where it picks
        // "18xC"; path and water get their fixed model files.
        MakeGenericFlexDefinition(def, c.type, 100, 2);
        EXPECT_EQ(def.m_strDesignation, c.designation) << c.type;
        EXPECT_EQ(def.m_strModelFile, c.model) << c.type;
        EXPECT_TRUE(def.m_strDescription == c.expected) << c.type << ": " << def.m_strDescription;
    }
    // A flex curve is rebuilt in place at the new width, its radius and angle kept.
    CGleisDef curve;
    // Swapping the leading code alone would leave the edges of the old width in the string: 515.0
    // and 485.0 have to become 550.0 and 450.0. Only the description is set here, so radius and
    // angle must be recovered from it.
    curve.m_strDescription = FlexCurveShape(Plain(30.0f), 500.0f, 30.0f);
    MakeGenericFlexDefinition(curve, 1, 100, 0);
    EXPECT_TRUE(curve.m_strDescription == FlexCurveShape(Plain(100.0f), 500.0f, 30.0f))
        << curve.m_strDescription;
    EXPECT_TRUE(curve.m_strText == "Flexgleis R500/30\xB0\n");
    EXPECT_EQ(curve.m_strDesignation, "St_100");
}

// ---- Laying flex pieces in a plan --------------------------------------------------------

class FlexPlanTest : public PlanTest {
protected:
    // Definitions are added before the symbol maps are rebuilt, and the new plan is started after
    // that. The track system index is set last, so the new document's own start value cannot
    // replace the 0 that the tests expect.
    FlexPlanTest() {
        AddDef(kTurnout85127, "Weiche", "W", "85127", "W", 1, 100, "Turnout\n", "B30,PAL100,EZT15,100,E", 3);
        AddDef(kCurve30, "Bogen", "R1", "", "B", 1, 188, "Curve\n", "BK30,360,BE", 2);
        UseFlexTrackSystem();
        app().RebuildSymbolMaps();
        doc->OnNewDocument();
        doc->m_nGleisSystem = 0;
    }
    // The document goes first, while the fixture's base is still alive. The error_code form of
    // remove does not throw when a test never saved a file.
    ~FlexPlanTest() override {
        doc.reset();
        std::error_code ec;
        std::filesystem::remove(Path(), ec);
    }
    std::filesystem::path Path() const { return Root() / "flex.tra"; }
    // A straight from the origin whose far end is the current end.
    CGleis* StartLine() {
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // with a result. A second call continues at the end the first one left, which joins the
        // two straights.
        EXPECT_EQ(doc->InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
        return doc->GetLastInserted();
    }

    // Held by pointer so a test can close the plan and open another within the same run.
    std::unique_ptr<CTrackDoc> doc = std::make_unique<CTrackDoc>();
};

// The reviewer's case: R500 and 30 degrees at a free end, saved, closed and opened again.
TEST_F(FlexPlanTest, ACurveAtTheCurrentEndTravelsWithThePlan) {
    CGleis* first = StartLine();
    const size_t steps = doc->UndoCount();
    ASSERT_TRUE(doc->InsertFlexPiece(FlexPiece(500.0f, 30.0f, 2)));
    // The new definition and the element together make one undo step, so a single undo takes both
    // back.
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    EXPECT_EQ(doc->GetUndoAction(), UndoAction::AddTrack);
    CGleis* flex = doc->GetLastInserted();
    ASSERT_NE(flex, nullptr);
    EXPECT_EQ(flex->m_nKey, 55000);
    // End links are indexed from 0 while end numbers count from 1, so index 1 of the straight is
    // its end number 2.
    EXPECT_EQ(flex->m_arrEndLinks[0], first);
    EXPECT_EQ(first->m_arrEndLinks[1], flex);
    // The far end, a chord of 2 R sin 15 degrees away, becomes the current end.
    ASSERT_TRUE(doc->HasCurrentEnd());
    const CVerbindPos end = doc->CurrentEnd();
    EXPECT_EQ(end.m_pElement, flex);
    // The curve starts at (100, 0), the far end of the first straight, hence the subtraction. The
    // chord is 1000 * sin 15 degrees, about 258.8; 0.01745329 is pi / 180.
    EXPECT_NEAR(std::hypot(end.m_x - 100.0f, end.m_y), 2.0f * 500.0f * std::sin(15.0f * 0.01745329f), 0.1f);
    ASSERT_TRUE(doc->DoSave(Path()));
    {
        // Read in binary mode so that line ends arrive unchanged; the enclosing block closes the
        // stream before the plan is opened again.
        std::ifstream in(Path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const std::string name = "Flexgleis R500/30\xB0\n";
        // In the own-symbol block: the name line as one archive string, one byte for the degree.
        EXPECT_NE(bytes.find(std::string(1, static_cast<char>(name.size())) + name), std::string::npos);
    }

    // Definitions live in the application and not in the document, so closing must remove the
    // piece's own. If 55000 survived, the checks after reopening could pass on the old definition
    // instead of the one read from the file.
    doc = std::make_unique<CTrackDoc>();
    EXPECT_EQ(app().FindGleisDef(55000), nullptr) << "the closed plan's piece took its definition along";
    ASSERT_TRUE(doc->OnOpenDocument(Path()));
    ASSERT_EQ(doc->GetElementCount(), 2);
    // The key is taken from the reloaded element, which ties the definition to the piece that uses
    // it without assuming a number.
    const CGleisDef* def = app().FindGleisDef(doc->GetElement(doc->Elements().back().get())->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->GetTitle() == "Flexgleis R500/30\xB0");
    EXPECT_TRUE(def->m_strText == "Flexgleis R500/30\xB0\n");
    EXPECT_EQ(platform::FormatC("%.1f", def->m_fLength), "261.8");
    EXPECT_TRUE(def->m_strDescription == "B30,Dp+,b,PNK-15.00,500.0,AZNBK-30.00,500.0,BDp-,b,E*Tp+,b,Tp+,0,"
                                         "K30.00,515.0,Tp+,c,Tp+,0,K-30.00,485.0,Tp+,0.0,Tp+,0,K30.00,0.0,#"
                                         "K30.00,500.0,>#\n");
    EXPECT_EQ(def->m_strDesignation, "Flex");
    EXPECT_EQ(def->m_strSecondName, "900");
    EXPECT_EQ(def->m_strModelFile, "18xs");
    EXPECT_EQ(def->m_strKind, "F");
}

// Left and right curves bend to opposite sides; a straight continues the end in line.
TEST_F(FlexPlanTest, DirectionChoosesTheHandAndStraightTakesTheLength) {
    StartLine();
    // A copy is kept because each insertion moves the current end; both curves must start from the
    // same place to be comparable.
    const CVerbindPos start = doc->CurrentEnd();
    ASSERT_TRUE(doc->InsertFlexPiece(FlexPiece(500.0f, 30.0f, 1)));
    const float leftY = doc->CurrentEnd().m_y;
    EXPECT_EQ(doc->GetLastInserted()->m_nVariant, 1);
    // The end is moved back to the first straight before the curve is removed, so it does not
    // refer to an element that is going away. It is set again afterwards, so the second curve
    // starts there whatever the removal did to it.
    doc->SetCurrentEnd(&start);
    doc->RemoveElement(doc->GetLastInserted());
    doc->SetCurrentEnd(&start);
    ASSERT_TRUE(doc->InsertFlexPiece(FlexPiece(500.0f, 30.0f, 2)));
    const float rightY = doc->CurrentEnd().m_y;
    EXPECT_EQ(doc->GetLastInserted()->m_nVariant, 0);
    // The sideways shift of an arc is R * (1 - cos angle) = 500 * (1 - 0.866), about 67.0. The
    // absolute value checks the size first, and the sign is checked on its own below.
    EXPECT_NEAR(std::fabs(leftY), 500.0f * (1.0f - std::cos(30.0f * 0.01745329f)), 0.1f);
    EXPECT_NEAR(leftY, -rightY, 0.01f);
    EXPECT_GT(leftY, 0.0f) << "y grows upwards: left is positive";

    const CVerbindPos curveEnd = doc->CurrentEnd();
    // Direction 0 makes a straight even though an angle of 45 is passed: the angle is ignored and
    // 250 becomes the length.
    ASSERT_TRUE(doc->InsertFlexPiece(FlexPiece(250.0f, 45.0f, 0)));
    const CGleisDef* def = app().FindGleisDef(doc->GetLastInserted()->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_fLength, 250.0f);
    EXPECT_TRUE(def->m_strText == "Flexgleis R-");
    EXPECT_EQ(doc->GetLastInserted()->m_nVariant, 0);
    const CVerbindPos straightEnd = doc->CurrentEnd();
    EXPECT_NEAR(std::hypot(straightEnd.m_x - curveEnd.m_x, straightEnd.m_y - curveEnd.m_y), 250.0f, 0.01f);
    EXPECT_NEAR(straightEnd.m_angle, curveEnd.m_angle, 1e-5f);
}

// Flex starts only at a free end: without a current end, or at a joined one, the command beeps,
// changes nothing and takes no step.
TEST_F(FlexPlanTest, WithoutAFreeCurrentEndNothingIsLaid) {
    CGleis* first = StartLine();
    StartLine();
    // The second straight occupies end 2 of the first one, so this position is real but no longer
    // free.
    const CVerbindPos joined = *doc->LookupEndPosition(first, 2);
    struct Case {
        const char* label;
        const CVerbindPos* end;
    };
    for (const Case& c : {Case{"no current end", nullptr}, Case{"a joined end", &joined}}) {
        doc->SetCurrentEnd(c.end);
        // The snapshot is taken after the end is set, so the comparison sees what the refused
        // command does and not the setup.
        const std::string before = PlanState(*doc);
        const size_t steps = doc->UndoCount();
        const int beeps = doc->BeepCount();
        platform::MessageRecorder messages;
        EXPECT_FALSE(doc->InsertFlexPiece(FlexPiece(500.0f, 30.0f, 2))) << c.label;
        EXPECT_EQ(doc->BeepCount(), beeps + 1) << c.label;
        EXPECT_EQ(messages.Count(), 0u) << c.label;
        EXPECT_EQ(doc->UndoCount(), steps) << c.label;
        EXPECT_TRUE(PlanState(*doc) == before) << c.label;
        // The number still being free shows that no definition was left behind by the refused
        // insertion.
        EXPECT_EQ(app().FindFreeOwnNumber(), 55000) << c.label;
    }
}

TEST_F(FlexPlanTest, WithEveryOwnNumberTakenMessage36AndNoStep) {
    StartLine();
    // Fills the whole own-number range so no key is left for a generated piece. The 16-bit counter
    // needs the last number to lie below 65535, or the loop would wrap and never end.
    for (uint16_t key = kFirstOwnNumber; key <= kLastOwnNumber; ++key)
        AddDef(key, "Own", "", "", "A", 0, 0, "", "T0,1,", 0);
    const std::string before = PlanState(*doc);
    const size_t steps = doc->UndoCount();
    platform::MessageRecorder messages;
    EXPECT_FALSE(doc->HasFreeFlexNumber());
    EXPECT_FALSE(doc->InsertFlexPiece(FlexPiece(500.0f, 30.0f, 2)));
    // The query and the refused insertion together leave two messages, so asking for a free number
    // is not silent: it reports a full range itself.
    ASSERT_EQ(messages.Count(), 2u);
    for (const platform::Message& m : messages.Messages())
        EXPECT_EQ(m.text, "Flex track memory is complete !");
    EXPECT_EQ(doc->UndoCount(), steps);
    EXPECT_TRUE(PlanState(*doc) == before);
}

// A piece continuing a flexible turnout takes the kind its article and end call for; at an end
// the table does not list, the track system's flex piece.
TEST_F(FlexPlanTest, ContinuingATurnoutTakesTheKindOfItsEnd) {
    CGleis* turnout = doc->AddElement(kTurnout85127, 0, 0, 0, 0, 9, 0);
    doc->RecalcElementEnds(turnout);
    struct Case {
        int end;
        int mirror;
        const char* designation;
        const char* model;
        float kind;
    };
    // End 2 of "85127" is class 0, kind 13 with model suffix r; mirrored it becomes class 1, kind
    // 4 with suffix l. End 1 is class 1 already. End 3 finds no row, so the names of the track
    // system's flex piece are used with kind 0.
    for (const Case& c : {Case{2, 0, "Ti85127", "85127r", 13}, Case{2, 1, "Ti85127", "85127l", 4},
                          Case{1, 0, "Ti85127", "85127l", 4}, Case{3, 0, "Flex", "18xs", 0}}) {
        const CVerbindPos* end = doc->LookupEndPosition(turnout, c.end);
        ASSERT_NE(end, nullptr) << c.end;
        doc->SetCurrentEnd(end);
        FlexParams p;
        doc->GetFlexTurnoutParams(&p, c.mirror);
        const std::string label = "end " + std::to_string(c.end) + " mirror " + std::to_string(c.mirror);
        EXPECT_EQ(p.designation, c.designation) << label;
        EXPECT_EQ(p.modelFile, c.model) << label;
        EXPECT_EQ(p.kindCode, c.kind) << label;
        EXPECT_EQ(p.widthCode, 30.0f) << label;
    }
    // The piece laid at end 2 carries the kind into its shape string.
    doc->SetCurrentEnd(doc->LookupEndPosition(turnout, 2));
    FlexPieceValues straight = FlexPiece(200.0f, 0.0f, 0);
    ASSERT_TRUE(doc->InsertFlexPiece(straight));
    const CGleisDef* def = app().FindGleisDef(doc->GetLastInserted()->m_nKey);
    ASSERT_NE(def, nullptr);
    // The same string that FlexStraightShape gives for kind 13 and length 200, so table lookup,
    // insertion and shape building agree.
    EXPECT_TRUE(
        def->m_strDescription ==
        "B13030,Dp+,b,BL100.0,AL100.0,BDp-,b,E*Tp+,b,Tp+,200.0,Tp+,c,Tp+,200.0,Tp+,10.2,Tp+,200.0,#\n")
        << def->m_strDescription;
    EXPECT_EQ(def->m_strDesignation, "Ti85127");
}

// A street piece from the page: its names come from the type, its width from the page.
TEST_F(FlexPlanTest, AGenericPieceTakesTheNamesOfItsType) {
    StartLine();
    FlexPieceValues street = FlexPiece(400.0f, 15.0f, 2);
    street.type = 1;
    street.width = 60;
    street.listIndex = 1;
    ASSERT_TRUE(doc->InsertFlexPiece(street));
    const CGleisDef* def = app().FindGleisDef(doc->GetLastInserted()->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strDesignation, "St_60");
    EXPECT_EQ(def->m_strModelFile, "18xB");
    // The page's width 60 replaces the width of the track the piece continues, and the 15 degrees
    // open the shape as the half angle 7.50.
    EXPECT_EQ(def->m_strDescription.rfind("B60,Dp+,b,PNK-7.50,400.0,", 0), 0u) << def->m_strDescription;
    EXPECT_TRUE(def->m_strText == "Flexgleis R400/15\xB0\n");
    EXPECT_TRUE(IsEditableFlexPiece(*def)) << "the flex page edits it";
}

// Undo takes the piece and its definition away: the plan file is as before and the number is
// free again.
TEST_F(FlexPlanTest, UndoTakesThePieceAndItsDefinition) {
    StartLine();
    // Taken with the straight already laid, so undo has to return to exactly this file and not to
    // an empty plan.
    const std::string before = SavedPlanBytes(*doc);
    const int definitions = app().GetGleisList().GetSize();
    ASSERT_TRUE(doc->InsertFlexPiece(FlexPiece(500.0f, 30.0f, 2)));
    EXPECT_NE(app().FindGleisDef(55000), nullptr);
    EXPECT_EQ(app().GetGleisList().GetSize(), definitions + 1);
    doc->Undo();
    EXPECT_EQ(doc->GetElementCount(), 1);
    // The list must shrink again as well: a definition left without its element would keep 55000
    // occupied.
    EXPECT_EQ(app().GetGleisList().GetSize(), definitions);
    EXPECT_EQ(app().FindFreeOwnNumber(), 55000);
    EXPECT_TRUE(SavedPlanBytes(*doc) == before);
}

// Without a current end the piece is placed for the mouse: no step until it is dropped, and a
// cancelled move takes it away with its definition.
TEST_F(FlexPlanTest, APieceForTheMouseMakesItsStepAtTheDrop) {
    StartLine();
    doc->SetCurrentEnd(nullptr);
    const std::string before = SavedPlanBytes(*doc);
    const int definitions = app().GetGleisList().GetSize();
    const size_t steps = doc->UndoCount();
    // The piece is already in the plan at the given point with angle 0, but it is provisional: the
    // undo count stays the same until the drop.
    CGleis* piece = doc->PlaceFlexPieceByMouse(FlexPiece(500.0f, 30.0f, 1), 300.0f, 200.0f);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->m_x, 300.0f);
    EXPECT_EQ(piece->m_y, 200.0f);
    EXPECT_EQ(piece->m_angle, 0.0f);
    EXPECT_FALSE(doc->HasCurrentEnd());
    EXPECT_EQ(doc->UndoCount(), steps);
    // Cancelling removes the element as well, so the pointer in piece must not be used again until
    // it is assigned anew below.
    doc->DropDraggedDefinition();
    EXPECT_EQ(doc->GetElementCount(), 1);
    EXPECT_EQ(app().GetGleisList().GetSize(), definitions);
    EXPECT_TRUE(SavedPlanBytes(*doc) == before);
    EXPECT_EQ(app().FindFreeOwnNumber(), 55000);

    piece = doc->PlaceFlexPieceByMouse(FlexPiece(500.0f, 30.0f, 1), 300.0f, 200.0f);
    ASSERT_NE(piece, nullptr);
    // The drop turns the provisional piece into a lasting one and records the single AddTrack step
    // for element and definition.
    doc->DropElementByMouse(piece, 400.0f, 250.0f, 0.0f, true, false, {}, {});
    EXPECT_EQ(doc->UndoCount(), steps + 1);
    EXPECT_EQ(doc->GetUndoAction(), UndoAction::AddTrack);
    EXPECT_EQ(doc->GetElementCount(), 2);

    // At a current end the piece continues it instead.
    doc->SetCurrentEnd(doc->LookupEndPosition(piece, 2));
    const int beeps = doc->BeepCount();
    // With a current end set, the mouse placement declines: it returns null, beeps once and leaves
    // the element count at 2.
    EXPECT_EQ(doc->PlaceFlexPieceByMouse(FlexPiece(500.0f, 30.0f, 1), 0.0f, 0.0f), nullptr);
    EXPECT_EQ(doc->BeepCount(), beeps + 1);
    EXPECT_EQ(doc->GetElementCount(), 2);
}
