// Framework sides and ribs as generated symbols.

#include "track/document/framework.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"

namespace {

class FrameworkTest : public PlanTest {
protected:
    FrameworkTest() { doc.OnNewDocument(); }
    CTrackDoc doc;
};

struct PieceCase {
    const char* name;
    CTrackDoc::FrameworkPiece piece;
    float dx, dy, bend;
    const char* label;
    const char* designation;
    const char* text;
    const char* description;
    float x, y; // where the element stands
};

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
    app().m_nFrameworkLayer = 2;
    for (const PieceCase& c : kPieces) {
        SCOPED_TRACE(c.name);
        CGleis* e = doc.MakeFrameworkSymbol(c.dx, c.dy, 0.0f, 0.0f, c.label, c.bend, c.piece);
        ASSERT_NE(e, nullptr);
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
        EXPECT_EQ(e->m_angle, 0.0f);
        EXPECT_EQ(e->m_wFlags, 2);
        EXPECT_EQ(e->m_nLayer, 2);
        EXPECT_EQ(doc.GetUndoAction(), c.piece == FrameworkPiece::Rib ? UndoAction::Ribs : UndoAction::Plate);
    }
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(FrameworkTest, EachPieceTakesAFreshNumberAndUndoesAlone) {
    const std::string before = SavedPlanBytes(doc);
    CGleis* a = doc.MakeFrameworkSymbol(300.0f, 0.0f, 0.0f, 0.0f, nullptr, 0.0f);
    ASSERT_NE(a, nullptr);
    const uint16_t first = a->m_nKey;
    CGleis* b = doc.MakeFrameworkSymbol(0.0f, 300.0f, 300.0f, 0.0f, nullptr, 0.0f);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->m_nKey, first);
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(SavedPlanBytes(doc), before);
}

TEST_F(FrameworkTest, UserTextsKeepTheDescriptionWhole) {
    EXPECT_EQ(FrameworkLabelText("1,5 m"), std::optional<std::string>("1\xA1"
                                                                      "5 m"));
    EXPECT_EQ(FrameworkLabelText("plain"), std::optional<std::string>("plain"));
    EXPECT_FALSE(FrameworkLabelText("a#b").has_value());
    const int count = doc.GetElementCount();
    EXPECT_EQ(doc.MakeFrameworkSymbol(300.0f, 0.0f, 0.0f, 0.0f, "a#b", 0.0f), nullptr);
    EXPECT_EQ(doc.GetElementCount(), count);
}
