#include "track/library/description_builder.h"
#include "track/library/gleis_def.h"
#include "track/library/library_file.h"
#include "track/library/placed_element.h"
#include "track/library/scoped_track_app.h"
#include "track/library/shape_test_support.h"
#include "track/library/smooth_curve.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

std::unique_ptr<CGleisDef> Def(const std::string& description, int ends = 2, float length = 100.0f) {
    int parts = 0;
    for (char c : description)
        parts += c == '#';
    return std::make_unique<CGleisDef>(3000, "x", "", "", "W", 1.0f, length, 0.0f, "t\n", description, ends,
                                       ends ? std::max(0, parts - 1) : 0, 0, 0, -1);
}

class DescriptionBuilderTest : public ::testing::Test {
protected:
    // Runs the description through the full interpreter and returns its recorded ends.
    EndRecorder Ends(const std::string& description, int ends) {
        auto def = Def(description, ends);
        EndRecorder recorder;
        PlacedElement element;
        def->Draw(nullptr, 0, false, element, &recorder, 1.0f);
        return recorder;
    }
    ScopedTrackApp<> m_app;
};

void ExpectEnd(const EndRecorder& r, int end, float x, float y, float angle) {
    auto it = r.ends.find(end);
    ASSERT_NE(it, r.ends.end()) << "end " << end;
    EXPECT_NEAR(it->second.x, x, 0.15f) << "end " << end;
    EXPECT_NEAR(it->second.y, y, 0.15f) << "end " << end;
    EXPECT_NEAR(it->second.angle, angle, 0.002f) << "end " << end;
}

// Built turnouts, read back by the interpreter, put their branch ends where the branches say.
TEST_F(DescriptionBuilderTest, TurnoutBranchesEndWhereTheyWereBuilt) {
    struct Case {
        const char* name;
        float la, lb, lc, ra, rb, rc;
    } cases[] = {
        {"both curved", 188.3f, 33.0f, 0.3927f, 188.3f, -33.0f, -0.3927f},
        {"left curved, right straight", 188.3f, 33.0f, 0.3927f, 188.3f, 0.0f, 0.0f},
        {"left straight, right curved", 188.3f, 0.0f, 0.0f, 188.3f, -33.0f, -0.3927f},
        {"lead shorter than zero", 90.0f, 10.0f, 0.2f, 90.0f, -10.0f, -0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurnoutRecord record;
        std::string d = MakeTurnoutDescription(16, c.la, c.lb, c.lc, c.ra, c.rb, c.rc, &record);
        EndRecorder r = Ends(d, 3);
        ExpectEnd(r, 1, 0, 0, kPi);
        // end 2 is the branch the description draws first: the left one, or the straight one
        const bool leftFirst = std::fabs(c.lc) >= 0.001f;
        if (leftFirst) {
            ExpectEnd(r, 2, c.la, c.lb, c.lc);
            ExpectEnd(r, 3, c.ra, c.rb, c.rc);
        } else {
            ExpectEnd(r, 2, c.la, 0, 0);
            ExpectEnd(r, 3, c.ra, c.rb, c.rc);
        }
        EXPECT_GE(record.values[3], record.values[4]);
    }
}

TEST_F(DescriptionBuilderTest, TinyAngleIsStraightAndRadiiGoToTheRecord) {
    TurnoutRecord record;
    std::string d = MakeTurnoutDescription(16, 100, 10, 0.0005f, 100, -10, -0.2f, &record);
    EXPECT_EQ(d.rfind("B16,Dp+,b,PBL50.00,AL50.00,", 0), 0u) << d;
    EXPECT_NEAR(record.values[3], 10.0f / (1 - std::cos(0.2f)), 0.01f);
    EXPECT_EQ(record.values[4], 0.0f);
    // both branches straight: no arc of infinite radius
    d = MakeTurnoutDescription(16, 100, 0, 0, 100, 0, 0, &record);
    EXPECT_EQ(d.find("inf"), std::string::npos) << d;
    EXPECT_EQ(d.find("nan"), std::string::npos) << d;
}

TEST_F(DescriptionBuilderTest, FlexTurnoutBentByZeroIsThePlainTurnout) {
    auto flex = Def("B16,NSflexweiche1;2;4;100;10;10;100;-10;-10,", 3);
    TurnoutRecord record;
    std::string unbent = MakeFlexTurnoutDescription(*flex, 0, &record);
    EXPECT_EQ(unbent, MakeTurnoutDescription(16, 100, 10, 10 * kDegToRad, 100, -10, -10 * kDegToRad));
    EXPECT_EQ(record.values[0], 1.0f);
    EXPECT_EQ(record.values[1], 2.0f);
    EXPECT_EQ(record.values[2], 0.0f);
    // bent by 5 degrees both branch ends turn by 5 degrees
    std::string bent = MakeFlexTurnoutDescription(*flex, 5, &record);
    EXPECT_FLOAT_EQ(record.values[2], 5.0f / 4.0f * 0.5f);
    EndRecorder r = Ends(bent, 3);
    EXPECT_NEAR(r.ends[2].angle, 15 * kDegToRad, 0.002f);
    EXPECT_NEAR(r.ends[3].angle, -5 * kDegToRad, 0.002f);
    // anything else is returned as it stands
    auto plain = Def("L100,", 2);
    EXPECT_EQ(MakeFlexTurnoutDescription(*plain, 5), "L100,");
}

TEST_F(DescriptionBuilderTest, LengthNameWidthPoleAndMeasure) {
    EXPECT_FLOAT_EQ(DescriptionLength("T0,100,L50,NL30,"), 150.0f);
    EXPECT_FLOAT_EQ(DescriptionLength("NL30,"), 30.0f); // 'N' first: the whole text
    EXPECT_FLOAT_EQ(DescriptionLength("L1"), 0.0f);

    struct NameCase {
        const char* description;
        const char* designation;
    } names[] = {
        {"I4,I50,I0,IL120,ITp+,80,", "120x80"},
        {"I0,I50,I0,IL120,ITp+,80,", "120x80x50"},
        {"I2,I50,I0,IL120,ITp+,80,", "120x80#50"},
        {"I2,I50,IL120,", "x"},
    };
    for (const NameCase& c : names) {
        auto def = Def(c.description, 0);
        MakeBuildingName(*def);
        EXPECT_EQ(def->m_strDesignation, c.designation) << c.description;
    }

    EXPECT_EQ(GetTrackWidth(*Def("B1016,L10,")), 16.0f);
    m_app->m_fLibParam['c' - 'a'] = 12.0f;
    EXPECT_EQ(GetTrackWidth(*Def("L10,")), 12.0f);

    EXPECT_EQ(GetPoleValue(*Def("NTp+,12.5,S3,L1,"), false), 12.5f);
    EXPECT_EQ(GetPoleValue(*Def("NTp+,12.5,S3,L1,"), true), 3.0f);
    EXPECT_EQ(GetPoleValue(*Def("NTp+,12.5,L1,"), true), 0.0f);
    EXPECT_EQ(GetPoleValue(*Def("L1,"), false), 0.0f);

    float offset = 0, length = 0;
    EXPECT_TRUE(GetMeasureLength(*Def("T90,0,PTp,250,D30,40,"), offset, length));
    EXPECT_EQ(offset, 90.0f);
    EXPECT_EQ(length, 250.0f);
    EXPECT_FALSE(GetMeasureLength(*Def("T90,5,PTp,250,"), offset, length));

    EXPECT_EQ(FormatSizeValue(*Def("L1,", 2, 229.3f)), "229");
    EXPECT_EQ(FormatSizeValue(*Def("L1,", 3, 229.3f)), "115");
}

TEST_F(DescriptionBuilderTest, ScalingToAnotherGauge) {
    m_app->AddInstalledSystem(175, "n.trl", "N", 4); // N: ratio 0.544
    m_app->m_nSystem = 0;
    m_app->m_fLibParam['b' - 'a'] = 50.0f;
    struct Case {
        const char* text;
        const char* scaled;
    } cases[] = {
        {"T30,100,", "T30,54.40,"},
        {"L50,", "L27.20,"},
        {"Tp+,b,K-30,360,D15,10,", "Tp+,27.20,K-30,195.84,D15,5.44,"},
        {"SName,N", "SName,N"},
    };
    for (const Case& c : cases) {
        std::string d = c.text;
        float first = 5.44f, third = 10.0f;
        ScaleDescription(d, first, third);
        EXPECT_EQ(d, c.scaled);
        EXPECT_FLOAT_EQ(first, 10.0f);
        EXPECT_FLOAT_EQ(third, 5.44f);
    }
}

TEST_F(DescriptionBuilderTest, MirroringTwiceGivesTheTextBack) {
    struct Case {
        const char* text;
        const char* mirrored;
    } cases[] = {
        {"Tp+,b,K30,360,", "Tp-,b,K-30,360,"},
        {"D-45,10,Tp,5,", "D45,10,Tp,5,"},
        {"T5,0,L10,", "T-5,0,L10,"},
    };
    for (const Case& c : cases) {
        auto def = Def(c.text);
        MirrorDescription(*def);
        EXPECT_EQ(def->m_strDescription, c.mirrored);
        MirrorDescription(*def);
        EXPECT_EQ(def->m_strDescription, c.text);
    }
    // a mirrored piece puts its end on the other side
    auto curve = Def("BK30,360,BE#K-30,360,>#");
    EndRecorder before = Ends(curve->m_strDescription, 2);
    MirrorDescription(*curve);
    EndRecorder after = Ends(curve->m_strDescription, 2);
    EXPECT_NEAR(after.ends[2].x, before.ends[2].x, 0.01f);
    EXPECT_NEAR(after.ends[2].y, -before.ends[2].y, 0.01f);
}

TEST_F(DescriptionBuilderTest, FreeCurveMirrorsItsAngles) {
    auto def = Def("L10,F3,0.5,10,20,-30,40,L5,");
    MirrorFreeCurve(*def);
    EXPECT_EQ(def->m_strDescription, "L10,F3,-0.500,-10.000000,20.0000,30.000000,40.0000,L5,");
    for (const char* broken : {"L10,F99999999,1,2,", "F3,0.5,10,", "F1e30,", "L10,"}) {
        auto other = Def(broken);
        MirrorFreeCurve(*other);
        EXPECT_EQ(other->m_strDescription, broken);
    }
}

TEST_F(DescriptionBuilderTest, FitBetweenPoints) {
    auto dimension = Def("L1,");
    CFloatPoint centre = FitBetweenPoints(*dimension, 0, 0, 100, 0);
    EXPECT_EQ(dimension->m_strDescription,
              "T180.0000,0,PTp,50.00,D30,40,D-30,40,ZAL50.00,D30,40,D-30,40,#\n");
    EXPECT_EQ(centre, CFloatPoint(50, 0));

    auto straight = Def("T0,0,Dp,1,APNTp+,9,Tp-,0,NSold,ZL1,#tail\n");
    FitBetweenPoints(*straight, 0, 0, 0, 100);
    EXPECT_EQ(straight->m_strDescription, "T-90.0000,0,Dp,50.00,APNTp+,9,Tp-,0,NS10 cm,ZL50.00,#tail\n");

    auto arc = Def("NT0,0,T10,0,NTp,0,PR2,PK-10,1,RZANTp-,9,Tp-,0,NSx,#\n");
    FitBetweenPoints(*arc, 100, 0, 0, 0);
    EXPECT_EQ(arc->m_strDescription,
              "NT0.0000,50.00,T10.0000,0,NTp,0,PR2,PK-10.00,287.94,RZANTp-,9,Tp-,0,NSr=29 cm/l=10 cm,#\n");

    auto flat = Def("NT0,0,T0,0,NTp,0,PR2,PK0,1,RZANTp-,9,Tp-,0,NSx,#\n");
    FitBetweenPoints(*flat, 100, 0, 0, 0);
    EXPECT_EQ(flat->m_strDescription, "T0.0000,0,Dp,50.00,APNTp+,9,Tp-,0,NS10 cm,ZL50.00,#\n");
}

TEST_F(DescriptionBuilderTest, BackdropsRoundTrip) {
    std::vector<BackdropRecord> list(2);
    list[0].m_strPicture = "kulissen\\berge.jpg";
    list[0].m_nValues = {1, -2, 3, 4, 5, 6, 7, 8};
    list[1].m_nValues = {10, 20, 30, 40, 50, 60, 70, 80};
    auto def = Def("L100,#" + FormatBackdrops(list, 11, -12));
    std::vector<BackdropRecord> read;
    int first = 0, second = 0;
    EXPECT_EQ(ParseBackdrops(*def, read, first, second), 6);
    EXPECT_EQ(read, list);
    EXPECT_EQ(first, 11);
    EXPECT_EQ(second, -12);

    // a damaged second section ends the parsing after the first
    auto damaged = Def("L1,#\xA1Ku1,2,3,4,5,6,7,8,9,10,a.jpg\xA1Ku1,2,x");
    EXPECT_EQ(ParseBackdrops(*damaged, read, first, second), 4);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].m_strPicture, "a.jpg");
    EXPECT_EQ(first, 9);
    EXPECT_EQ(ParseBackdrops(*Def("L1,"), read, first, second), 0);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(first, 0);
}

TEST_F(DescriptionBuilderTest, AccessoryRecordsRoundTripUpToSixteen) {
    AccessoryTable table{};
    for (int i = 0; i < kMaxAccessoryRecords; ++i)
        table[static_cast<size_t>(i)] =
            AccessoryRecord{static_cast<int16_t>(7000 + i), 5, i, 0, 12.5f, 30.25f, -90.0f};
    auto def = Def("BL100,B#" + FormatAccessoryPositions(table, kMaxAccessoryRecords) + "\n");
    AccessoryTable read{};
    EXPECT_EQ(ParseAccessoryPositions(*def, read), kMaxAccessoryRecords);
    EXPECT_EQ(read, table);
    // a seventeenth record is not added
    def->m_strDescription.insert(def->m_strDescription.size() - 1, "1,2,3,4,5,6,7,~");
    EXPECT_EQ(ParseAccessoryPositions(*def, read), kMaxAccessoryRecords);
    EXPECT_EQ(ParseAccessoryPositions(*Def("L1,~1,2,x,~"), read), 0);
}

} // namespace
