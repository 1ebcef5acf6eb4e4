// Mirroring marked groups: reflected places, carried links and isolation, pieces without a
// mirrored counterpart named, one undo step.
#include "track/document/plan_edit.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/turnout_accessories.h"
#include "track/library/string_ids.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class PlanMirrorTest : public PlanTest {
protected:
    PlanMirrorTest() {
        doc.OnNewDocument();
        doc.m_nGleisSystem = 0;
    }
    ~PlanMirrorTest() override {
        std::error_code ec;
        std::filesystem::remove(Path(), ec);
    }
    std::filesystem::path Path() const { return Root() / "mirror.tra"; }
    std::string Saved() {
        EXPECT_TRUE(doc.DoSave(Path()));
        std::ifstream in(Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    CGleis* Add(uint16_t key, float x, float y, float angle) {
        CGleis* e = doc.AddElement(key, x, y, angle, 0, 9, 0);
        doc.RecalcElementEnds(e);
        return e;
    }
    CTrackDoc doc;
};

TEST_F(PlanMirrorTest, TopToBottomReflectsAcrossTheCentreOfTheGroupsExtents) {
    CGleis* corner1 = Add(kSymbol, 0, 0, 0);
    CGleis* corner2 = Add(kSymbol, 190, 90, 0);
    corner1->m_rcBounds = {0, 0, 10, 10};
    corner2->m_rcBounds = {190, 90, 200, 100};
    CGleis* piece = Add(kStraight, 50, 20, 0.3f);
    for (CGleis* e : {corner1, corner2, piece})
        doc.MarkElement(e, true);
    doc.SetCurrentPos(nullptr);

    doc.MirrorMarkedGroups(false);

    EXPECT_NEAR(piece->m_x, 50.0f, 1e-3f);
    EXPECT_NEAR(piece->m_y, 80.0f, 1e-3f);
    EXPECT_NEAR(piece->m_angle, -0.3f, 1e-5f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::MirrorTracks);
    EXPECT_EQ(doc.MarkedCount(), 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(PlanMirrorTest, PlacesAnglesAndLinksFollowTheAxis) {
    const struct {
        const char* name;
        float axisX, axisY, axisAngle; // the mirror line runs at axisAngle + pi/2
        float x, y, angle;
        float wantX, wantY, wantAngle;
    } cases[] = {
        {"vertical line x = 100", 100, 0, 0, 30, 10, 0.5f, 170, 10, kPi - 0.5f},
        {"horizontal line y = -20", 0, -20, kHalfPi, 5, 0, 1.0f, 5, -40, -1.0f},
        {"diagonal through the origin", 0, 0, -kPi / 4, 10, 0, 0, 0, 10, kHalfPi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.OnNewDocument();
        CGleis* a = Add(kStraight, c.x, c.y, c.angle);
        CGleis* b = Add(kSymbol, c.x, c.y, c.angle);
        CGleis* neighbour = Add(kStraight, 1000, 1000, 0);
        JoinEnds(a, 1, neighbour, 0);
        a->m_endAttr[1] = 1; // isolated on the first running rail
        doc.MarkElement(a, true);
        doc.MarkElement(b, true);
        const CVerbindPos axis(c.axisX, c.axisY, c.axisAngle, 0, nullptr);
        platform::MessageRecorder messages;
        doc.MirrorMarked(&axis);
        EXPECT_EQ(messages.Count(), 0u);
        for (CGleis* e : {a, b}) {
            EXPECT_NEAR(e->m_x, c.wantX, 1e-3f);
            EXPECT_NEAR(e->m_y, c.wantY, 1e-3f);
            EXPECT_NEAR(std::remainder(e->m_angle - c.wantAngle, 2 * kPi), 0.0f, 1e-4f);
        }
        // A straight's ends mirror onto themselves: the link and the isolation stay at end 2, the
        // isolation on the other rail.
        EXPECT_EQ(a->m_arrEndLinks[1], neighbour);
        EXPECT_EQ(a->m_arrEndLinks[0], nullptr);
        EXPECT_EQ(a->m_endAttr[1], 2);
        EXPECT_EQ(neighbour->m_arrEndLinks[0], a);
        EXPECT_EQ(doc.GetElementCount(), 3);
    }
}

TEST_F(PlanMirrorTest, APieceWithoutMirroredVariantIsNamedAndItsLinksCleared) {
    CGleis* turnout = Add(kTurnout, 0, 0, 0);
    CGleis* straight = Add(kStraight, 100, 0, 0);
    JoinEnds(turnout, 1, straight, 0);
    doc.MarkElement(turnout, true);
    doc.MarkElement(straight, true);
    const CVerbindPos axis(0, 50, kHalfPi, 0, nullptr);
    platform::MessageRecorder messages;

    doc.MirrorMarked(&axis);

    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Last().text.find("Weiche"), std::string::npos) << messages.Last().text;
    EXPECT_EQ(messages.Last().text.find("Gerade"), std::string::npos);
    ASSERT_EQ(doc.GetElementCount(), 1);
    EXPECT_EQ(doc.Elements().front().get(), straight);
    EXPECT_EQ(straight->m_arrEndLinks[0], nullptr);
    EXPECT_NEAR(straight->m_y, 100.0f, 1e-3f);
}

TEST_F(PlanMirrorTest, UndoGivesBackTheSavedBytes) {
    CGleis* a = Add(kStraight, 10, 20, 0.2f);
    CGleis* b = Add(kStraight, 300, 40, -0.7f);
    JoinEnds(a, 1, b, 0);
    Add(kTurnout, 500, 500, 0);
    doc.CheckPoint(UndoAction::AddTrack);
    doc.SetModifiedFlag(false);
    const std::string before = Saved();
    for (const auto& e : doc.Elements())
        doc.MarkElement(e.get(), true);
    platform::MessageRecorder messages;
    doc.MirrorMarkedGroups(true);
    ASSERT_EQ(messages.Count(), 1u); // the turnout has no mirrored variant
    EXPECT_NE(Saved(), before);
    doc.Undo();
    EXPECT_EQ(Saved(), before);
}

// A straight that carries a drive beside its second end: mirrored, the drive is not reflected
// with the piece but put back at its place beside the mirrored piece.
TEST_F(PlanMirrorTest, DockedAccessoriesArePlacedAgainBesideTheMirroredPiece) {
    constexpr uint16_t kDriven = 3001, kDrive = 3101;
    AddDef(kDriven, "Gerade", "GA", "", "G", 1, 100, "Straight with drive\n",
           "L50,AL50,E~" + std::to_string(kDrive) + ",0,0,1,90,20,0,~\n", 2);
    AddDef(kDrive, "Antrieb", "A1", "", "S", 1, 0, "Drive\n", "AT0,5,T90,5,", 0);
    app().RebuildSymbolMaps();
    CGleis* piece = Add(kDriven, 0, 20, 0);
    CGleis* drive = doc.AddElement(kDrive, 0, 0, 0, 250, 9, 0);
    drive->m_pAnchor1 = piece;
    PlaceTurnoutAccessories(doc, piece, true);
    const float dx = drive->m_x - piece->m_x, dy = drive->m_y - piece->m_y,
                turn = drive->m_angle - piece->m_angle;
    ASSERT_GT(std::hypot(dx, dy), 1.0f); // beside the piece, not at its reference point
    doc.MarkElement(piece, true);
    const CVerbindPos axis(0, 50, kHalfPi, 0, nullptr); // the line y = 50

    doc.MirrorMarked(&axis);

    ASSERT_EQ(doc.GetElementCount(), 2);
    EXPECT_NEAR(piece->m_y, 80.0f, 1e-3f);
    EXPECT_NEAR(drive->m_x - piece->m_x, dx, 1e-3f);
    EXPECT_NEAR(drive->m_y - piece->m_y, dy, 1e-3f);
    EXPECT_NEAR(std::remainder(drive->m_angle - piece->m_angle - turn, 2 * kPi), 0.0f, 1e-4f);
    EXPECT_EQ(drive->m_pAnchor1, piece);
}

// A cable between two mirrored pieces trades its rail terminals 1 and 3 and loses its span, so
// the edit's cable pass routes it anew instead of dragging the old path along; at a piece that
// was not mirrored the terminal stays.
TEST_F(PlanMirrorTest, AMirroredCableSwapsItsRailTerminalsAndIsRoutedAnew) {
    constexpr uint16_t kWired = 1120;
    AddDef(kWired, "Feed", "FT", "", "G", 1, 100, "Feed\n",
           "B16,B,X1,100,0,1,,R1,X2,100,0,1,,M,X3,100,0,1,,R2,L50,AL50,E", 2);
    app().RebuildSymbolMaps();
    app().m_bRoutesCablesAnew = false; // a cable with a span keeps its path
    CGleis* a = Add(kWired, 0, 0, 0);
    CGleis* b = Add(kWired, 0, 100, 0);
    CGleis* outside = Add(kWired, 500, 500, 0);
    CGleis* cable = AddAnchoredCable(doc, "NS0,NT0,10.0,#", {a, 1}, {b, 3});
    CGleis* other = AddAnchoredCable(doc, "NS0,NT0,10.0,#", {a, 3}, {outside, 1});
    cable->m_fTextSize = other->m_fTextSize = 120.0f;
    for (CGleis* e : {a, b, cable, other})
        doc.MarkElement(e, true);
    const CVerbindPos axis(0, 50, kHalfPi, 0, nullptr);

    platform::MessageRecorder messages;
    doc.MirrorMarked(&axis);

    ASSERT_EQ(doc.GetElementCount(), 5);
    EXPECT_EQ(cable->m_nHeight0, 3);
    EXPECT_EQ(cable->m_nHeight1, 1);
    EXPECT_EQ(other->m_nHeight0, 1);
    EXPECT_EQ(other->m_nHeight1, 1); // its far piece was not mirrored
    // Routed anew: the stored route starts with the router's own record, not the kept path.
    const std::string fresh = cable->m_strText;
    doc.m_bCablesDirty = true;
    cable->m_fTextSize = 0.0f;
    doc.RecalculateCables(true, true);
    EXPECT_EQ(cable->m_strText, fresh);
}

} // namespace
