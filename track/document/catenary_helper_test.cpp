// The catenary helper's geometry: wire types from the library, the nearest wire and the
// under-wire tests, the next pole, span lines, the status texts and the collection cache.

#include "track/document/catenary_helper.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/geometry.h"
#include "track/library/symbol_files.h"

#include <cmath>
#include <filesystem>

namespace {

// Contact wires of system 0 (wire category 202) and one of another system.
constexpr uint16_t kWireShort = 39001, kWireLong = 39002, kWireSame = 39003, kWireOther = 39004;
// A straight of 100 drawn as track: its centre line is a wire.
constexpr uint16_t kTrack = 1101;

} // namespace

class CatenaryHelperTest : public PlanTest {
protected:
    CatenaryHelperTest() {
        AddWire(kWireShort, "Fahrdraht kurz", "S200,S500,", 202);
        AddWire(kWireSame, "Fahrdraht gleich", "S300,S500,", 202);
        AddWire(kWireLong, "Fahrdraht lang", "S400,S700,", 202);
        AddWire(kWireOther, "Fahrdraht anders", "S100,S300,", 203);
        AddDef(kTrack, "Gleis", "G1", "", "G", 1, 100, "Track\n", "BL50,AL50,E", 2);
        app().RebuildSymbolMaps();
        helper.SetTolerance(6.0f);
        helper.SetActive(true);
    }
    void AddWire(uint16_t key, const std::string& name, const std::string& spans, int category) {
        auto def = std::make_unique<CGleisDef>(key, name, "", "", "D", 1, 0, 0, name + "\n", spans, 0, 0,
                                               category, 0, -1);
        app().m_mapKeyToDef[key] = app().GetGleisList().Add(std::move(def));
    }
    static CatenarySetting System(int wireSystem) {
        CatenarySetting setting;
        setting.wireSystem = wireSystem;
        return setting;
    }
    // A straight wire from (0, 0) to (length, 0).
    void StraightWire(float length) { helper.AddSegment(0, 0, length, 0, 0); }

    CCatenaryHelper helper;
};

TEST_F(CatenaryHelperTest, WireTypesComeFromTheSystemsWireDefinitions) {
    ASSERT_TRUE(helper.Init(System(0), 1.0f));
    const std::vector<ContactWireType> expected = {{kWireShort, 200, 500},
                                                   {kWireShort, 200, 500},
                                                   {kWireShort, 200, 500},
                                                   {kWireSame, 300, 500},
                                                   {kWireLong, 400, 700}};
    EXPECT_EQ(helper.WireTypes(), expected);
    EXPECT_EQ(helper.SelectedType(), 0);
    EXPECT_FLOAT_EQ(helper.Tolerance(), 6.0f);
    // type 0 is a fixed span: the first type's maximum both ways
    EXPECT_FLOAT_EQ(helper.GetMinSpan(), 500);
    EXPECT_FLOAT_EQ(helper.GetMaxSpan(), 500);
    helper.StepWireType(1);
    EXPECT_FLOAT_EQ(helper.GetMinSpan(), 0);
    helper.StepWireType(10);
    EXPECT_EQ(helper.SelectedType(), 4);
    EXPECT_FLOAT_EQ(helper.GetMinSpan(), 400);
    EXPECT_FLOAT_EQ(helper.GetMaxSpan(), 700);
    // a system without contact wires fails
    EXPECT_FALSE(helper.Init(System(5), 1.0f));
}

TEST_F(CatenaryHelperTest, WireTypesFollowALibraryLoadedAgain) {
    ASSERT_TRUE(helper.Init(System(1), 1.0f));
    ASSERT_EQ(helper.WireTypes().size(), 3u);
    AddWire(39005, "Fahrdraht neu", "S50,S250,", 203);
    app().RebuildSymbolMaps();
    ASSERT_TRUE(helper.Init(System(1), 1.0f));
    EXPECT_EQ(helper.WireTypes().size(), 4u);
    EXPECT_EQ(helper.WireTypes().back().key, 39005);
}

// A straight wire from (0, 0) to (100, 0) with tolerance 6.
TEST_F(CatenaryHelperTest, UnderTheWire) {
    StraightWire(100);
    struct Case {
        float x, y, extra;
        bool under;
    };
    const Case cases[] = {
        {50, 5, 0, true},  {50, 7, 0, false},  {50, -6, 0, true},   {50, 7, 1.5f, true},
        {101, 0, 0, true}, {103, 0, 0, false}, {-1.9f, 0, 0, true}, {-2.5f, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper.IsUnderWire(c.x, c.y, c.extra), c.under) << c.x << "," << c.y;
}

TEST_F(CatenaryHelperTest, NearestWireGivesFootAndSide) {
    helper.AddSegment(0, 0, 100, 0, 0);
    helper.AddSegment(0, 50, 100, 50, 0);
    struct Case {
        float x, y, angle;
        bool found;
        float footY, perpendicular;
    };
    const Case cases[] = {
        {30, 10, FLT_MAX, true, 0, kHalfPi},    // above the lower wire
        {30, -10, FLT_MAX, true, 0, -kHalfPi},  // below it
        {30, 30, FLT_MAX, true, 50, -kHalfPi},  // nearer the upper one
        {30, 10, -kHalfPi, true, 50, -kHalfPi}, // only wires the point lies below of count
        {300, 0, FLT_MAX, false, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(helper.FindNearestWire(c.x, c.y, c.angle), c.found) << c.x << "," << c.y;
        if (!c.found)
            continue;
        EXPECT_NEAR(helper.FootX(), c.x, 1e-3f);
        EXPECT_NEAR(helper.FootY(), c.footY, 1e-3f);
        EXPECT_NEAR(helper.PerpendicularAngle(), c.perpendicular, 1e-5f);
        float bx = 0, by = 0;
        helper.GetPointBesideWire(4, bx, by);
        EXPECT_NEAR(by, c.footY + 4 * std::sin(c.perpendicular), 1e-3f);
    }
}

TEST_F(CatenaryHelperTest, ABentWireTurnsAlongItsLength) {
    helper.AddSegment(0, 0, 100, 0, 0.2f);
    ASSERT_TRUE(helper.FindNearestWire(75, 3));
    EXPECT_NEAR(helper.WireAngle(), 0.2f * 0.25f, 1e-5f);
}

TEST_F(CatenaryHelperTest, AligningToAPoleDirection) {
    StraightWire(1000);
    ASSERT_TRUE(helper.FindNearestWire(100, 20));
    // a pole at (110, 20) pointing straight down meets the wire at x = 110
    helper.AlignAngles(110, 20, -kHalfPi);
    EXPECT_NEAR(helper.FootX(), 110, 1e-3f);
    EXPECT_NEAR(helper.FootY(), 0, 1e-3f);
    // along the wire it meets it nowhere: the foot stays
    helper.AlignAngles(300, 20, 0.0f);
    EXPECT_NEAR(helper.FootX(), 110, 1e-3f);
    EXPECT_TRUE(std::isfinite(helper.FootY()));
    EXPECT_TRUE(std::isfinite(helper.WireAngle()));
}

TEST_F(CatenaryHelperTest, LinesUnderTheWire) {
    helper.AddSegment(0, 0, 100, 0, 0);
    helper.AddSegment(150, 0, 300, 0, 0);
    struct Case {
        float x1, y1, x2, y2;
        bool under;
    };
    const Case cases[] = {
        {0, 0, 90, 0, true},    {0, 0, 90, 30, false},    {0, 0, 250, 0, false}, // a gap
        {160, 0, 290, 0, true}, {50, 0, 50.05f, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper.IsLineUnderWire(c.x1, c.y1, c.x2, c.y2), c.under) << c.x2;
    helper.SetActive(false);
    EXPECT_TRUE(helper.IsLineUnderWire(0, 0, 90, 30));
}

// Marks every 30 units of a drawn line where the plan point below it has no wire.
TEST_F(CatenaryHelperTest, UncoveredMarksAlongASpan) {
    StraightWire(100);
    std::vector<int> xs;
    for (const platform::Point& p : helper.UncoveredMarks(2.0f, {0, 0}, {400, 0}))
        xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<int>{210, 240, 270, 300, 330, 360, 390}));
}

TEST_F(CatenaryHelperTest, NextPoleWithinTheSpansOfTheType) {
    ASSERT_TRUE(helper.Init(System(0), 1.0f));
    StraightWire(1000);
    helper.StepWireType(2); // 200 to 500
    struct Case {
        float x0, mouseX, mouseY;
        bool found;
        float x, span;
    };
    const Case cases[] = {
        {0, 300, 0, true, 300, 300},         // within the spans: at the mouse
        {0, 900, 0, true, 500, 500},         // too far: at the maximum
        {0, 50, 0, true, 200, 200},          // too near: at the minimum
        {0, 300, 40, true, 302.6f, 302.65f}, // beside the wire: turned onto it
        {850, 1000, 0, false, 0, 0},         // the wire ends before the minimum
    };
    for (const Case& c : cases) {
        float x = c.mouseX, y = c.mouseY;
        ASSERT_EQ(helper.FindPolePosition(c.x0, 0, x, y), c.found) << c.mouseX;
        EXPECT_NEAR(helper.GetSpan(), c.span, 0.5f) << c.mouseX;
        if (c.found) {
            EXPECT_NEAR(x, c.x, 0.5f) << c.mouseX;
            EXPECT_NEAR(y, 0, 6.2f) << c.mouseX;
        }
    }
}

TEST_F(CatenaryHelperTest, SpansOutsideTheTypeAreRefused) {
    struct Case {
        float span;
        bool accepted;
    };
    const Case cases[] = {{199.5f, true}, {199.4f, false}, {500.1f, true}, {500.2f, false}, {350, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsSpanAccepted(c.span, 200, 500), c.accepted) << c.span;
}

// Types with maximum spans 500, 500 and 700 (tolerance 6): lines at 0, +-499.86 and +-699.90.
TEST_F(CatenaryHelperTest, SpanLinesForEachGreaterDistance) {
    ASSERT_TRUE(helper.Init(System(0), 1.0f));
    struct Case {
        int step;
        float offset; // system 0 steps by 5
    };
    for (const Case c : {Case{0, 0}, Case{1, 5}, Case{2, -5}}) {
        helper.ResetStep();
        helper.StepPlacementStep(c.step);
        helper.BuildSpanLines(100, 0, 0, 200, 0);
        std::vector<float> distances;
        for (const CatenaryLine& l : helper.Lines()) {
            EXPECT_TRUE(l.spanLine);
            EXPECT_NEAR(l.y1, l.y2, 1e-3f);
            EXPECT_NEAR(l.x2 - l.x1, 2 * 100, 1e-3f);
            distances.push_back(l.y1);
        }
        ASSERT_EQ(distances.size(), 5u) << c.step;
        const float expected[] = {0, 499.856f + c.offset, -(499.856f + c.offset), 699.897f + c.offset,
                                  -(699.897f + c.offset)};
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_NEAR(distances[i], expected[i], 0.01f) << c.step << " " << i;
    }
    helper.BuildSpanLines(FLT_MAX, 0, 0, 0, 0);
    EXPECT_TRUE(helper.Lines().empty());
}

TEST_F(CatenaryHelperTest, SnappingToASpanLine) {
    ASSERT_TRUE(helper.Init(System(0), 1.0f));
    StraightWire(1000);
    helper.BuildSpanLines(100, 0, 0, 300, 0);
    float x = 150, y = 4;
    const auto hit = helper.SnapToLine(x, y);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(*hit, nullptr);
    EXPECT_NEAR(x, 150, 0.3f);
    EXPECT_NEAR(y, 0, 1e-3f);
    x = 150, y = 100;
    EXPECT_FALSE(helper.SnapToLine(x, y).has_value()); // no line within 20
    // off the wire only while the helper is not active; the caption names the line's type
    x = 150, y = 495;
    EXPECT_FALSE(helper.SnapToLine(x, y).has_value());
    helper.SetActive(false);
    x = 150, y = 495;
    ASSERT_TRUE(helper.SnapToLine(x, y).has_value());
    EXPECT_EQ(helper.GetSelectedLineCaption(), " (Fahrdraht kurz)");
    helper.StepPlacementStep(1);
    EXPECT_EQ(helper.GetSelectedLineCaption(), " (>1:Fahrdraht kurz)");
}

TEST_F(CatenaryHelperTest, SpanLabelAndAutomaticTypes) {
    ASSERT_TRUE(helper.Init(System(0), 1.0f));
    struct Case {
        int type;
        float span, distance;
        const char* text;
    };
    const Case cases[] = {
        {0, 500, 600, "500mm (Fahrdraht lang: 400-700)"}, // the automatic choice follows the distance
        {0, 500, 100, "500mm (Fahrdraht kurz: 200-500)"},
        {1, 150, 100, "150mm (<<< Fahrdraht kurz: 200-500)"},
        {1, 250, 100, "250mm (< Fahrdraht kurz: 200-500)"},
        {3, 350, 100, "350mm (-> Fahrdraht gleich: 300-500)"},
        {3, 250, 100, "250mm (<<< -> Fahrdraht gleich: 300-500)"},
    };
    for (const Case& c : cases) {
        helper.StepWireType(-10);
        helper.StepWireType(c.type);
        helper.AutoSelectWireType(c.distance);
        helper.SetSpan(c.span);
        EXPECT_EQ(helper.FormatSpanLabel(), c.text) << c.type << " " << c.span;
    }
}

// The collection reads the plan again after any change, after Clear and for another document.
TEST_F(CatenaryHelperTest, CollectionFollowsThePlan) {
    CTrackDoc doc;
    doc.OnNewDocument();
    helper.Init(System(0), 1.0f);
    const platform::Rect all{-5000, -5000, 5000, 5000};
    auto add = [&](float x) {
        PlanEdit edit(doc, UndoAction::AddTrack);
        CGleis* e = doc.AddElement(kTrack, x, 0, 0, 0, 0, 0);
        edit.Touch(e);
        edit.Commit(0);
    };
    add(0);
    helper.CollectWires(doc, all, 0);
    ASSERT_FALSE(helper.Wires().empty());
    const std::size_t one = helper.Wires().size();
    EXPECT_TRUE(helper.FindNearestWire(50, 3));
    add(500);
    helper.CollectWires(doc, all, 0);
    EXPECT_EQ(helper.Wires().size(), 2 * one);
    helper.Clear();
    helper.CollectWires(doc, all, 0);
    EXPECT_EQ(helper.Wires().size(), 2 * one);
    // far away: nothing
    helper.CollectWires(doc, {3000, 3000, 4000, 4000}, 0);
    EXPECT_TRUE(helper.Wires().empty());
    CTrackDoc other;
    other.OnNewDocument();
    helper.CollectWires(other, all, 0);
    EXPECT_TRUE(helper.Wires().empty());
}

// With the shipped libraries: the first two catenary systems have contact wires, and a straight
// of the 2-rail H0 library carries a wire along which the next pole is found.
TEST(CatenaryShippedLibrary, WiresAlongAShippedStraight) {
    ScopedTrackApp<CTrackDocApp> app;
    for (const char* name : {"trix_h0c.trl", "general.trl", "basispl.trl", "oberleitung.trl"})
        std::filesystem::copy_file(std::filesystem::path(BRAMBEL_DATA_DIR) / name, app.ProgramDir() / name);
    app->AddInstalledSystem(1, "trix_h0c.trl", "C-track", 0);
    app->m_nSystem = 0;
    ASSERT_TRUE(app->LoadTrackLibrary());
    ASSERT_TRUE(LoadCatenaryLibrary(app.app()));
    CCatenaryHelper helper;
    CatenarySetting setting;
    for (int system : {0, 1}) {
        setting.wireSystem = system;
        ASSERT_TRUE(helper.Init(setting, app->GetScaleRatio())) << system;
        EXPECT_GE(helper.WireTypes().size(), 4u) << system; // two types at least, and the automatic ones
    }
    setting.wireSystem = 0;
    ASSERT_TRUE(helper.Init(setting, app->GetScaleRatio()));
    // the longest plain straight of the library
    const CGleisDef* straight = nullptr;
    for (const auto& def : app->GetGleisList())
        if (def->m_strKind == "G" && def->GetStateCount() == 2 &&
            (straight == nullptr || def->m_fLength > straight->m_fLength))
            straight = def.get();
    ASSERT_NE(straight, nullptr);
    CTrackDoc doc;
    doc.OnNewDocument();
    float x = 0.0f;
    for (int i = 0; i < 8; ++i, x += straight->m_fLength)
        doc.AddElement(straight->m_nKey, x, 0, 0, 0, 0, 0);
    helper.CollectWires(doc, {-100, -100, static_cast<int>(x) + 100, 100}, 0);
    ASSERT_FALSE(helper.Wires().empty());
    EXPECT_TRUE(helper.IsUnderWire(x / 2, 2, 0));
    EXPECT_FALSE(helper.IsUnderWire(x / 2, 40, 0));
    float px = x, py = 0;
    ASSERT_TRUE(helper.FindPolePosition(10, 0, px, py));
    EXPECT_NEAR(helper.GetSpan(), helper.GetMaxSpan(), 0.5f); // the automatic type's fixed span
    EXPECT_NEAR(py, 0, helper.Tolerance());
}
