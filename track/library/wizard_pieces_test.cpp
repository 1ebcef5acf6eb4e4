/*
 * Checks the wizard's pure builders against shape strings, texts, lengths and counts worked out by
 * hand, then takes a finished piece into a symbol list. Values go through a builder, which yields
 * a piece; `BuildWizardPiece` also appends the record, while the kind-specific builders leave it
 * off, so tests that call those compare the bare shape or ask `WizardRecord` separately. The
 * record tests read values back and refuse damaged input, and the validity tests cover the numbers
 * that must not reach a builder. The last test needs an application with a symbol list and a
 * message recorder, so it stands outside the fixture that the others share.
 */
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/scoped_track_app.h"
#include "track/library/string_ids.h"
#include "track/library/wizard_pieces.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// GoogleTest builds a new fixture object for each test, so the string table is installed before
// the test body and released after it.
class WizardPieces : public ::testing::Test {
protected:
    // Must outlive every builder call in the test, because the expected texts and briefs come from
    // this table.
    platform::ScopedStringTable strings{TrackStringTable()};
};

// The kind keeps its default of straight, so `road` alone decides between a track and a road
// piece.
WizardValues Straight(int road) {
    WizardValues v;
    v.road = road;
    v.width = 30;
    v.length = 100;
    return v;
}

// The second curve and the crossing values stay 0, which is why their blocks in the record show
// zeros.
WizardValues Turnout(int direction, float before, float after) {
    WizardValues v;
    v.kind = kWizTurnout;
    v.width = 30;
    v.length = 100;
    v.first = {15, 500, before, after, direction};
    return v;
}

TEST_F(WizardPieces, StraightTrackIsExactWithItsRecord) {
    const WizardPiece p = BuildWizardPiece(Straight(0));
    // The length of 100 is split into two halves of 50.00 around the middle. The record holds 20
    // values: five general ones, five for the first curve, four for the second (no direction) and
    // six for the crossing. ".00;" is shortened, so 100.00 appears as 100.
    EXPECT_EQ(p.shape, "B30,Dp+,b,BL50.00,AL50.00,BDp-,b,E*Tp+,b,Tp+,100.0,Tp+,c,Tp+,100.0,#"
                       "NSneupara;0;30;100;0;0;W0;0;0;0;0;W0;0;0;0;K0;0;0;0;0;0;,N");
    EXPECT_EQ(p.text, "Straight track 100.0 mm");
    EXPECT_EQ(p.brief, "Straight");
    EXPECT_FLOAT_EQ(p.length, 100);
    EXPECT_EQ(p.variants, 0);
    EXPECT_EQ(p.ends, 2);
}

TEST_F(WizardPieces, RoadStraightAndRecordKeepsHundredths) {
    WizardValues v = Straight(1);
    // A fraction shows the different precisions: the brief has 102, the text 102.5 and the record
    // 102.50. The record's leading 10 is road 1 × 10 + kind 0.
    v.length = 102.5f;
    const WizardPiece p = BuildWizardPiece(v);
    EXPECT_EQ(p.brief, "St_30/102");
    EXPECT_EQ(p.text, "Street straight 102.5 mm");
    EXPECT_NE(p.shape.find("NSneupara;10;30;102.50;0;0;W"), std::string::npos) << p.shape;
    EXPECT_EQ(p.shape.find(".00;"), std::string::npos);
}

TEST_F(WizardPieces, CurveIsCleaned) {
    WizardValues v;
    v.kind = kWizCurve;
    v.width = 30;
    v.curveAngle = 30;
    v.curveRadius = 360;
    const WizardPiece p = BuildWizardCurve(v);
    // The angle is laid out as half before the middle and the whole back: 15, then -30. The edges
    // of the piece run at the radius plus and minus half the width: 360 + 15 = 375 and 360 - 15 =
    // 345, with opposite signs as they are walked in opposite directions.
    EXPECT_EQ(
        p.shape,
        "B30,Dp+,b,PNK-15,360,AZNBK-30,360,BDp-,b,E*Tp+,b,Tp+,0,K30,375,Tp+,c,Tp+,0,K-30,345,#K30,360,>#");
    EXPECT_EQ(p.text, "Curved track 30.0|,r=360.0 mm");
    EXPECT_EQ(p.brief, "Curve");
    // Arc length is the angle in radians times the radius: 30 × 0.01745329 × 360, about 188.5.
    EXPECT_FLOAT_EQ(p.length, 30 * 0.01745329f * 360);
    EXPECT_EQ(p.variants, 1);
    EXPECT_EQ(WizardRecord(v), "NSneupara;1;30;0;30;360;W0;0;0;0;0;W0;0;0;0;K0;0;0;0;0;0;,N");
    // The same geometry as a road changes the naming: the brief becomes width/radius-angle. The
    // degree sign is the single byte B0, so these texts are not UTF-8.
    v.road = 1;
    const WizardPiece road = BuildWizardCurve(v);
    EXPECT_EQ(road.brief, "St_30/360-30");
    EXPECT_EQ(road.text, "Road curved r=360.0 mm/30.0\xB0");
}

TEST_F(WizardPieces, TurnoutSidesDifferOnlyInSigns) {
    const WizardPiece left = BuildWizardTurnout(Turnout(0, 10, 20));
    const WizardPiece right = BuildWizardTurnout(Turnout(1, 10, 20));
    // Edge radii are again 500 ± 15. A left turn has a positive angle along the centre line and a
    // right turn a negative one; going back along the edge flips the sign. The straights of 10 and
    // 20 swap places on the way back.
    EXPECT_EQ(left.shape, "B30,Dp+,b,PBL50,AL50,BETp-,b,ZBL10,K15,500,L20,BDp-,b,E*Tp+,b,Tp+,20,K-15,485,L10,"
                          "Tp+,c,PTp+,10,K15,515,L20,ZTp+,100,Tp+,c,Tp+,100,#L100,>#L20,K-15,500,L10,>#");
    EXPECT_EQ(right.shape,
              "B30,Dp+,b,PBL50,AL50,BETp-,b,ZBL10,K-15,500,L20,BDp-,b,E*Tp+,b,Tp+,20,K15,515,L10,"
              "Tp+,c,PTp+,10,K-15,485,L20,ZTp+,100,Tp+,c,Tp+,100,#L100,>#L20,K15,500,L10,>#");
    EXPECT_EQ(left.text, "Turnout left 15.0\xB0,r=500.0 mm");
    EXPECT_EQ(right.text, "Turnout right 15.0\xB0,r=500.0 mm");
    // Both ways count: the arc of about 130.9, plus the main straight of 100 and the straights of
    // 10 and 20, gives about 260.9.
    EXPECT_FLOAT_EQ(left.length, 15 * 0.01745329f * 500 + 130);
    EXPECT_EQ(WizardRecord(Turnout(1, 10, 20)),
              "NSneupara;2;30;100;0;0;W15;500;10;20;1;W0;0;0;0;K0;0;0;0;0;0;,N");
}

TEST_F(WizardPieces, TurnoutWithoutStraightsLosesZeroLengths) {
    // With no straights, the "L" parts of length 0 must disappear together with their commas, so
    // that the curve is followed directly by "BDp-". A bare 0 as a coordinate, as in "Tp+,0,", may
    // stay.
    const WizardPiece p = BuildWizardTurnout(Turnout(0, 0, 0));
    EXPECT_EQ(p.shape.find("L0.0,"), std::string::npos);
    EXPECT_EQ(p.shape.find("L0,"), std::string::npos);
    EXPECT_NE(p.shape.find("ZBK15,500,BDp-"), std::string::npos) << p.shape;
}

TEST_F(WizardPieces, CurvedAndWyeTurnoutsSplitTheFirstCurve) {
    // An angle of 15 is split into whole degrees, and the two parts must still add up to it. The
    // lower number comes first: 7 and 8 for left, but -8 and -7 for right, since the signed half
    // is -7.5. The curved texts name the second curve first; the wye text gives just the first
    // curve.
    struct Case {
        int d1, d2;
        const char* split;
        const char* text;
    } cases[] = {
        {0, 0, "PBL10,K7,500,AK8,500,", "Curved turnout left R600:500/20\xB0:15\xB0"},
        {1, 1, "PBL10,K-8,500,AK-7,500,", "Curved turnout right R600:500/20\xB0:15\xB0"},
        {0, 1, "PBL10,K7,500,AK8,500,", "Wye turnout R500/15\xB0"},
    };
    for (const Case& c : cases) {
        WizardValues v;
        // The kind has to agree with the directions: equal directions make a curved turnout,
        // different ones a wye.
        v.kind = c.d1 == c.d2 ? kWizCurvedTurnout : kWizWye;
        v.width = 30;
        v.first = {15, 500, 10, 0, c.d1};
        v.second = {20, 600, 0, 5, c.d2};
        const WizardPiece p = BuildWizardPiece(v);
        // `rfind` with position 0 can match only at the start, so this is a "starts with" check;
        // the same form is used further down.
        EXPECT_EQ(p.shape.rfind("B30,Dp+,b,", 0), 0u);
        EXPECT_NE(p.shape.find(c.split), std::string::npos) << p.shape;
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(p.variants, 2);
        EXPECT_EQ(p.ends, 3);
        // Adds both arcs and the straights that are set: about 209.4 + 5 + 130.9 + 10. The main
        // length stays 0 for these kinds.
        EXPECT_FLOAT_EQ(p.length, 20 * 0.01745329f * 600 + 5 + 15 * 0.01745329f * 500 + 10);
        EXPECT_NE(p.shape.find(";W15;500;10;0;" + std::to_string(c.d1) + ";W20;600;0;5;K0;"),
                  std::string::npos);
    }
}

TEST_F(WizardPieces, ThreeWayTurnsLeftThenRight) {
    WizardValues v;
    v.kind = kWizThreeWay;
    v.width = 30;
    v.length = 100;
    // The directions are given the wrong way round on purpose: the shape still turns left (K15)
    // before right (K-15), and the record stores 0 as the first direction. The builder does not
    // follow the directions it is given here.
    v.first = {15, 500, 0, 0, 1};
    v.second = {15, 500, 0, 0, 0};
    const WizardPiece p = BuildWizardPiece(v);
    EXPECT_EQ(p.shape.rfind("B30,Dp+,b,PBL50,AL50,BDp-,b,EZBK15,500,BDp-,b,EZBK-15,500,BDp-,b,EZ*Tp-,b,", 0),
              0u)
        << p.shape;
    EXPECT_NE(p.shape.find("NSneupara;5;30;100;0;0;W15;500;0;0;0;W15;500;0;0;K0;"), std::string::npos);
    EXPECT_EQ(p.text, "Threeway turnout");
    EXPECT_EQ(p.variants, 3);
    EXPECT_EQ(p.ends, 4);
}

TEST_F(WizardPieces, CrossingPlaceholdersFollowTheKind) {
    struct Case {
        int kind;
        // How many of the four slip fragments below must occur: none for a plain crossing, two for
        // either single slip, all four for the double slip.
        int slipParts;
        const char* text;
    } cases[] = {{0, 0, "Crossing 30.0\xB0"},
                 {1, 2, "Crossing switch 30.0\xB0"},
                 {2, 2, "Crossing switch 30.0\xB0"},
                 {3, 4, "Crossing switch 30.0\xB0"}};
    for (const Case& c : cases) {
        WizardValues v;
        v.kind = kWizCrossing;
        v.width = 30;
        v.crossingKind = c.kind;
        v.crossStraight = 200;
        v.crossTrack = 200;
        v.crossDistStraight = 100;
        v.crossDistTrack = 100;
        v.crossAngle = 30;
        const WizardPiece p = BuildWizardCrossing(v);
        // An underscore left in the shape would be a placeholder that was not replaced.
        EXPECT_EQ(p.shape.find('_'), std::string::npos) << p.shape;
        int parts = 0;
        for (const char* part : {"PK30,", "PNTp-,", "PTp,0,K-30,", "PNTp+,"})
            parts += p.shape.find(part) != std::string::npos;
        EXPECT_EQ(parts, c.slipParts) << c.kind << " " << p.shape;
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(p.brief, "Crossing");
        // Both tracks count in full: 200 + 200.
        EXPECT_FLOAT_EQ(p.length, 400);
    }
}

TEST_F(WizardPieces, CrossingMovesTheExcessDistance) {
    WizardValues v;
    v.kind = kWizCrossing;
    v.width = 30;
    v.crossStraight = 200;
    v.crossTrack = 150;
    v.crossDistTrack = 100;
    v.crossAngle = 30;
    // The excess 80 - 50 = 30 becomes a lead-in of its own, "BL30", before "L50". At a distance of
    // 50 that part has length 0 and drops out, leaving "BL50". The 30 in "PAT30" stays in both
    // cases, so it does not come from the excess.
    v.crossDistStraight = 80; // beyond Lc - dc = 50: e1 30, m1 50, f1 0
    EXPECT_EQ(BuildWizardCrossing(v).shape.rfind("B30,Dp+,b,BL30,L50,PAT30,50,BETp-", 0), 0u)
        << BuildWizardCrossing(v).shape;
    v.crossDistStraight = 50; // equal: e1 and f1 both 0
    EXPECT_EQ(BuildWizardCrossing(v).shape.rfind("B30,Dp+,b,BL50,PAT30,50,BETp-", 0), 0u)
        << BuildWizardCrossing(v).shape;
    EXPECT_NE(BuildWizardPiece(v).shape.find("K0;200;150;50;100;30;,N"), std::string::npos);
}

TEST_F(WizardPieces, JunctionAndIntersection) {
    WizardValues v;
    v.road = 1;
    v.kind = kWizTurnout;
    v.width = 80;
    // A junction has no fields of its own in the record: the side width takes the slot of the
    // first curve's direction, and the crossing-road flag that of the crossing kind, giving "K1"
    // for an intersection. The code 12 is road 1 × 10 + kind 2.
    v.sideWidth = 50;
    WizardPiece p = BuildWizardPiece(v);
    EXPECT_EQ(p.brief, "St_80/J50");
    EXPECT_EQ(p.text, "Junction 80 -> 50");
    EXPECT_EQ(p.variants, 2);
    EXPECT_EQ(p.ends, 3);
    // The arc is 0.7 × 50 = 35 and counts four times, so the length is 140.
    EXPECT_FLOAT_EQ(p.length, 4 * (0.7f * 50));
    EXPECT_NE(p.shape.find("NSneupara;12;80;0;0;0;W0;0;0;0;50;W0;0;0;0;K0;"), std::string::npos) << p.shape;
    v.crossRoad = 1;
    p = BuildWizardPiece(v);
    EXPECT_EQ(p.brief, "St_80/I50");
    EXPECT_EQ(p.text, "Intersection 80 -> 50");
    EXPECT_EQ(p.ends, 4);
    EXPECT_NE(p.shape.find(";50;W0;0;0;0;K1;"), std::string::npos);
    // An odd side road halves to whole millimetres while the arc stays exact.
    v.crossRoad = 0;
    // 0.7 × 51 = 35.7, and twice that is 71.4, both kept with their fraction, while 51 / 2 is cut
    // to 25.
    v.sideWidth = 51;
    p = BuildWizardJunction(v);
    EXPECT_EQ(p.shape.rfind("B51,B80,PBL71.4,BEZNL35.7,ATp+,40,NJB25,", 0), 0u) << p.shape;
}

TEST_F(WizardPieces, RecordRoundTrips) {
    WizardValues v;
    v.kind = kWizWye;
    v.width = 16;
    // These fractions have at most two decimals, which the record can hold without loss.
    v.first = {12.5f, 437.25f, 2.5f, 0, 0};
    v.second = {7, 300, 0, 1.75f, 1};
    // The text in front of the record shows that it is found inside a description, not only at its
    // start.
    const auto back = ReadNeuparaRecord("B16,#" + WizardRecord(v));
    // Stops the test when nothing was read, as the lines below dereference the optional.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, kWizWye);
    EXPECT_EQ(back->width, 16);
    EXPECT_FLOAT_EQ(back->first.radius, 437.25f);
    EXPECT_FLOAT_EQ(back->first.before, 2.5f);
    EXPECT_FLOAT_EQ(back->second.after, 1.75f);
    // Covers the shared slots: the reader has to use code 12 to put them back into `sideWidth` and
    // `crossRoad`.
    WizardValues j;
    j.road = 1;
    j.kind = kWizTurnout;
    j.width = 80;
    j.sideWidth = 40;
    j.crossRoad = 1;
    const auto junction = ReadNeuparaRecord(WizardRecord(j));
    ASSERT_TRUE(junction);
    EXPECT_EQ(junction->road, 1);
    EXPECT_EQ(junction->sideWidth, 40);
    EXPECT_EQ(junction->crossRoad, 1);
}

TEST_F(WizardPieces, DamagedRecordsAreRefused) {
    // Apart from the first text, which has no record at all, each one spoils a single property of
    // an otherwise complete record. "inf" and "nan" need their own cases because common number
    // parsers such as `strtof` accept them as floats.
    for (const char* text : {
             "B30,#",
             "NSneupara;0;30;100;0;0;W0;0;0;0;0;W0;0;0;0;K0;0;0;0;0;,N",     // 19 values
             "NSneupara;0;30;abc;0;0;W0;0;0;0;0;W0;0;0;0;K0;0;0;0;0;0;,N",   // not a number
             "NSneupara;0;30;inf;0;0;W0;0;0;0;0;W0;0;0;0;K0;0;0;0;0;0;,N",   // not finite
             "NSneupara;1;30;0;nan;360;W0;0;0;0;0;W0;0;0;0;K0;0;0;0;0;0;,N", // not finite
             "NSneupara;9;30;100;0;0;W0;0;0;0;0;W0;0;0;0;K0;0;0;0;0;0;,N",   // no such kind
             "NSneupara;0;0;100;0;0;W0;0;0;0;0;W0;0;0;0;K0;0;0;0;0;0;,N",    // no width
         })
        EXPECT_FALSE(ReadNeuparaRecord(text)) << text;
}

TEST_F(WizardPieces, ValuesThatWouldWriteInfinityAreRefused) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    WizardValues curve;
    curve.kind = kWizCurve;
    curve.width = 30;
    curve.curveAngle = 30;
    curve.curveRadius = 360;
    EXPECT_TRUE(WizardValuesValid(curve));
    // Each case spoils a copy of the valid curve, so an earlier change cannot cause a later
    // refusal. Lambdas without captures convert to the plain function pointer. Where the kind is
    // switched, the fields set with it are valid except for the one named.
    struct Case {
        // The limits themselves are refused: a radius of 15 at width 30 would leave an inner edge
        // of radius 0.
        const char* what;
        void (*spoil)(WizardValues&);
    } cases[] = {
        {"radius at half the width", [](WizardValues& v) { v.curveRadius = 15; }},
        {"angle 0", [](WizardValues& v) { v.curveAngle = 0; }},
        {"negative angle", [](WizardValues& v) { v.curveAngle = -5; }},
        {"turnout radius 0",
         [](WizardValues& v) {
             v.kind = kWizTurnout, v.first = {15, 0, 0, 0, 0};
         }},
        {"turnout angle 0",
         [](WizardValues& v) {
             v.kind = kWizTurnout, v.first = {0, 500, 0, 0, 0};
         }},
        {"second curve angle 0",
         [](WizardValues& v) {
             v.kind = kWizWye, v.first = {15, 500, 0, 0, 0}, v.second = {0, 500, 0, 0, 1};
         }},
        {"crossing angle 0", [](WizardValues& v) { v.kind = kWizCrossing, v.crossAngle = 0; }},
        {"crossing angle 180", [](WizardValues& v) { v.kind = kWizCrossing, v.crossAngle = 180; }},
    };
    for (const Case& c : cases) {
        WizardValues v = curve;
        c.spoil(v);
        EXPECT_FALSE(WizardValuesValid(v)) << c.what;
    }
    // Neither is caught by a simple lower limit: infinity lies above it, and comparisons with NaN
    // are false, so a test for "too small" lets it through.
    for (float bad : {inf, nan}) {
        WizardValues v = curve;
        v.curveRadius = bad;
        EXPECT_FALSE(WizardValuesValid(v));
        v = Straight(0);
        v.length = bad;
        EXPECT_FALSE(WizardValuesValid(v));
    }
    WizardValues crossing;
    crossing.kind = kWizCrossing;
    crossing.width = 30;
    // The double slip fills in all the slip fragments, so this shape has the most places where a
    // non-finite number could be printed.
    crossing.crossingKind = 3;
    crossing.crossStraight = crossing.crossTrack = 200;
    crossing.crossDistStraight = crossing.crossDistTrack = 100;
    crossing.crossAngle = 30;
    ASSERT_TRUE(WizardValuesValid(crossing));
    const std::string shape = BuildWizardPiece(crossing).shape;
    EXPECT_EQ(shape.find("inf"), std::string::npos);
    EXPECT_EQ(shape.find("nan"), std::string::npos);
}

TEST_F(WizardPieces, HundredthsAreRounded) {
    // The negative value catches rounding done by adding 0.5 and cutting, which would turn -115
    // into -114.
    for (float f : {2.3f, 0.29f, 100.0f, 437.25f, -1.15f})
        EXPECT_FLOAT_EQ(WizardFromHundredths(WizardToHundredths(f)), std::round(f * 100) / 100) << f;
    EXPECT_EQ(WizardToHundredths(2.3f), 230); // cutting would give 229
}

TEST(WizardSymbol, FinishAddsOneOwnSymbol) {
    ScopedTrackApp<> app;
    CGleisList& list = app->GetGleisList();
    // Key 999 marks the place where a symbol goes when no position is passed, as in the calls
    // below.
    list.Add(
        std::make_unique<CGleisDef>(999, "k", "", "", "G", 0.0f, 0.0f, 0.0f, "t\n", "#\n", 0, 0, 0, 0, -1));
    platform::MessageRecorder messages;
    WizardValues v = Straight(0);
    // The commas in the item number and brief must come out as blanks: "my 1" and "Str aight".
    const WizardSymbolFields fields{"my,1", "Straight track 100.0 mm", "Str,aight", "", 10};
    CGleisDef* def = AddWizardSymbol(app.app(), v, fields);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(list.GetSize(), 2);
    EXPECT_GE(def->m_nKey, 55000);
    EXPECT_EQ(def->m_strKind, "A");
    // The stored description and text end in a line feed that the piece itself does not have; the
    // record must remain readable with it.
    EXPECT_EQ(def->m_strDescription, "B30,Dp+,b,BL50.00,AL50.00,BDp-,b,E*Tp+,b,Tp+,100.0,Tp+,c,Tp+,100.0,#"
                                     "NSneupara;0;30;100;0;0;W0;0;0;0;0;W0;0;0;0;K0;0;0;0;0;0;,N\n");
    EXPECT_EQ(def->m_strText, "Straight track 100.0 mm\n");
    EXPECT_EQ(def->m_strDesignation, "Str aight");
    EXPECT_EQ(def->m_strSecondName, "my 1");
    EXPECT_FLOAT_EQ(def->m_fLength, 100);
    EXPECT_TRUE(app->m_bOwnSymbolsModified);
    ASSERT_TRUE(ReadNeuparaRecord(def->m_strDescription));
    EXPECT_FLOAT_EQ(ReadNeuparaRecord(def->m_strDescription)->length, 100);

    // Refused: a length of 0, then a radius that would divide by zero; nothing more is added.
    v.length = 0;
    EXPECT_EQ(AddWizardSymbol(app.app(), v, fields), nullptr);
    // Also guards the next line, which needs a recorded message to read.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "Incorrect values given: track/road has no length!");
    v.kind = kWizCurve;
    v.curveAngle = 30;
    // This one fails the value check, as the radius is not above half the width of 15. The length
    // still being 0 does not matter for a curve.
    v.curveRadius = 0;
    EXPECT_EQ(AddWizardSymbol(app.app(), v, fields), nullptr);
    EXPECT_EQ(messages.Count(), 2u);
    // Still the marker and the one symbol added at first.
    EXPECT_EQ(list.GetSize(), 2);
}

} // namespace
