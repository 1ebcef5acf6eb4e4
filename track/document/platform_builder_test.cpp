// Platforms along their tracks: the outline beside one track or between two, the description,
// one undo step, and the refusals (no track near, an outline that runs out of points).

#include "track/document/catenary_helper.h"
#include "track/document/element_properties.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/platform_builder.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <cmath>

namespace {

// A straight track of 1000 along x and a half circle of radius 300 turning left, both 30 wide.
constexpr uint16_t kLongTrack = 1101;
constexpr uint16_t kHalfCircle = 1102;
// The straight as a generated piece (a flex track).
constexpr uint16_t kFlexTrack = 55100;

class PlatformSheet : public PropertySheetRunner {
public:
    bool ok = true;
    PlatformValues answer;
    int layer = 4;
    std::vector<PropertyRequest> seen;
    bool Run(CTrackDoc&, PropertyRequest& r) override {
        seen.push_back(r);
        if (ok) {
            r.platform = answer;
            r.general.layer = layer;
        }
        return ok;
    }
};

class PlatformBuilderTest : public PlanTest {
protected:
    PlatformBuilderTest() {
        AddDef(kLongTrack, "Gleis", "G1000", "", "G", 1, 1000, "Track\n", "B30,BL500,AL500,E", 2);
        AddDef(kHalfCircle, "Bogen", "R300", "", "B", 1, 942, "Curve\n", "B30,BK180,300,E", 2);
        AddDef(kFlexTrack, "Flex", "F1000", "18xs", "F", 1, 1000, "Flex\n", "B30,BL500,AL500,E", 2);
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
        sheet.answer.distance = 10;
        sheet.answer.secondaryDistance = 20;
        sheet.answer.height = 7;
        sheet.answer.width = 300;
        sheet.answer.edgeStone = 1;
        sheet.answer.edgeTexture = 2;
        sheet.answer.surfaceCode = -6;
    }
    ~PlatformBuilderTest() override { TheCatenaryHelper().Clear(); }

    void Track(uint16_t key, float x, float y) {
        doc.AddElement(key, x, y, 0, 0, 9, 0);
        doc.RecalcAllEnds();
        doc.CheckPoint(UndoAction::AddTrack);
    }

    CTrackDoc doc;
    PlatformSheet sheet;
    platform::MessageRecorder messages;
};

std::vector<PlanPointF> Rounded(const std::vector<PlanPointF>& points) {
    std::vector<PlanPointF> out;
    for (PlanPointF p : points)
        out.push_back({std::round(p.x * 100.0f) / 100.0f, std::round(p.y * 100.0f) / 100.0f});
    return out;
}

} // namespace

// Beside one straight: the near edge 10 from the track's side (half of 30 from its line), the
// far edge 300 beyond, a point at most every 100 mm, closed on the first point.
TEST_F(PlatformBuilderTest, APlatformBesideAStraightTrackIsOneStep) {
    Track(kLongTrack, 0, 0);
    app().m_platformSetting = {5, 9, 250, 1, -17};
    const std::string before = SavedPlanBytes(doc);
    const size_t steps = doc.UndoCount();
    const std::vector<PlanPointF> entered = {{100, 100}, {400, 100}};

    CGleis* platform = AddPlatform(doc, entered, sheet);
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(messages.Count(), 0u);
    // The sheet starts from the remembered values (the secondary distance from the distance) and
    // its choice is remembered.
    ASSERT_EQ(sheet.seen.size(), 1u);
    const PropertyRequest& shown = sheet.seen[0];
    EXPECT_EQ(shown.pages, (std::vector<int>{kPagePlatform, kPageGeneral}));
    EXPECT_EQ(shown.general.name, "Platform");
    EXPECT_EQ(shown.mask, 0x1002E1u);
    EXPECT_EQ(shown.platform.distance, 5);
    EXPECT_EQ(shown.platform.secondaryDistance, 5);
    EXPECT_EQ(shown.platform.height, 9);
    EXPECT_EQ(shown.platform.width, 250);
    EXPECT_EQ(shown.platform.edgeTexture, 1);
    EXPECT_EQ(shown.platform.surfaceIndex, 1);
    EXPECT_EQ(app().PlatformSettings(), (CTrackDocApp::PlatformSetting{10, 7, 300, 2, -6}));

    const CGleisDef* def = app().FindGleisDef(platform->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(CGleisDef::IsOwnNumber(platform->m_nKey));
    EXPECT_EQ(def->m_strDesignation, "Bahnsteig");
    EXPECT_EQ(def->m_strText, "Platform\n");
    EXPECT_EQ(def->m_strDescription, "NSbahnsteig,S7,S0,S10;300;130;-6,N"
                                     "IT0.00,0,PL102.0,AIT0.00,102.0,IT0.00,93.0,IT90.00,300.0,"
                                     "IT90.00,102.0,IT0.00,102.0,IT0.00,93.0,IT90.00,300.0,I-6,#\n");
    EXPECT_FLOAT_EQ(platform->m_x, 100.0f);
    EXPECT_FLOAT_EQ(platform->m_y, 25.0f);
    EXPECT_EQ(platform->m_nLayer, 4);
    EXPECT_EQ(doc.GetCurrentPos(), platform);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertPlatform);

    doc.Undo();
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
}

// Tracks 200 apart, the path nearer the lower one: the platform fills the gap between the two
// sides (10 and 20 from them), narrower than its width of 300. The lower one is a flex track.
TEST_F(PlatformBuilderTest, BetweenTwoTracksCloserThanTheWidthItSpansTheGap) {
    Track(kFlexTrack, 0, 0);
    Track(kLongTrack, 0, 200);
    const std::vector<PlanPointF> entered = {{100, 90}, {400, 90}};
    const PlatformOutline outline = BuildPlatformOutline(doc, entered, 10, 300, 20);
    ASSERT_NE(outline.track, nullptr);
    EXPECT_EQ(outline.track->m_nKey, kFlexTrack);
    const std::vector<PlanPointF> expected = {{100, 25},  {202, 25},  {304, 25},  {397, 25}, {397, 165},
                                              {295, 165}, {193, 165}, {100, 165}, {100, 25}};
    EXPECT_EQ(Rounded(outline.points), expected);

    // Wider apart than the width, the far edge is the width's.
    const PlatformOutline narrow = BuildPlatformOutline(doc, entered, 10, 100, 20);
    ASSERT_EQ(narrow.points.size(), expected.size());
    EXPECT_FLOAT_EQ(narrow.points[4].y, 125.0f);

    // Beside a generated piece the record says so.
    const CGleis* platform = AddPlatform(doc, entered, sheet);
    ASSERT_NE(platform, nullptr);
    const std::string& description = app().FindGleisDef(platform->m_nKey)->m_strDescription;
    EXPECT_EQ(description.rfind("NSbahnsteig,S7,S1,S10;300;130;-6,NIT0.00,0,PL102.0,A", 0), 0u)
        << description;
}

// Refusals change nothing and take no step; the sheet's choice is remembered all the same.
TEST_F(PlatformBuilderTest, WithoutATrackOrWithTooManyPointsNothingIsMade) {
    Track(kHalfCircle, 0, 0);
    // And 4 m of straight track further down, a path of 3.5 m beside it: the walk has taken all
    // its points 3 m along.
    for (float x : {0.0f, 1000.0f, 2000.0f, 3000.0f})
        Track(kLongTrack, x, -2000);
    // A path round the outside of the half circle (its centre at 0/300) at radius 400: the
    // outline turns 2 degrees at a time and needs more points than it may have.
    std::vector<PlanPointF> around;
    for (int a = -90; a <= 90; a += 30)
        around.push_back(
            {400.0f * std::cos(float(a) * kDegToRad), 300.0f + 400.0f * std::sin(float(a) * kDegToRad)});
    struct Case {
        const char* what;
        std::vector<PlanPointF> entered;
        unsigned message;
        unsigned icon;
    } cases[] = {
        {"far from every track", {{3000, 3000}, {3300, 3000}}, IDS_PLATFORM_NO_TRACK, platform::MB_ICONERROR},
        {"round a tight curve", around, IDS_PLATFORM_TOO_MANY_POINTS, platform::MB_ICONWARNING},
        {"longer than the walk reaches",
         {{0, -1900}, {3500, -1900}},
         IDS_PLATFORM_TOO_MANY_POINTS,
         platform::MB_ICONWARNING},
    };
    const std::string plan = PlanState(doc);
    const size_t steps = doc.UndoCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.Clear();
        app().m_platformSetting = {};
        EXPECT_EQ(AddPlatform(doc, c.entered, sheet), nullptr);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, TrackStringTable().Get(c.message));
        EXPECT_EQ(messages.Last().flags & platform::MB_ICONMASK, c.icon);
        EXPECT_EQ(PlanState(doc), plan);
        EXPECT_EQ(doc.UndoCount(), steps);
        EXPECT_EQ(app().PlatformSettings().width, 300);
    }
    // The curve's outline stops at the limit.
    const PlatformOutline outline = BuildPlatformOutline(doc, around, 10, 300, 10);
    EXPECT_EQ(outline.points.size(), kMaxPlatformPoints);
    EXPECT_EQ(outline.points.front(), outline.points.back());
    // Along the straight the outline itself would fit; the walk did not get to the line's end.
    const PlatformOutline cut = BuildPlatformOutline(doc, cases[2].entered, 10, 300, 10);
    EXPECT_TRUE(cut.walkCutShort);
    EXPECT_LT(cut.points.size(), kMaxPlatformPoints);
    EXPECT_TRUE(cut.RanOutOfPoints());

    // Cancel asks nothing more.
    messages.Clear();
    sheet.ok = false;
    EXPECT_EQ(AddPlatform(doc, around, sheet), nullptr);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(PlanState(doc), plan);
}
