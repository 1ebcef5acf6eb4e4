// Flex connections between two free ends: the geometry, the S-shape solver and Search, the
// pieces laid as one step, the flex bridge of Move along alignment and the picture size preset.

#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/image_size.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/radius_connection.h"
#include "track/library/reserved_keys.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace {

constexpr double kPiD = std::numbers::pi;

// Where the pieces lead from the start end: the point and the direction of travel.
CVerbindPos Walk(const CVerbindPos& from, const RadiusSegments& segments) {
    double x = from.m_x, y = from.m_y, a = from.m_angle;
    for (const RadiusSegment& s : segments) {
        // Straights carry exactly 0 as their angle, so no tolerance is needed. Pieces left at
        // their defaults also land here and add nothing, having no length.
        if (s.angle == 0.0f) {
            x += std::cos(a) * s.length;
            y += std::sin(a) * s.length;
            continue;
        }
        // The way along an arc is computed from radius and angle alone. A wrong length field of an
        // arc goes unnoticed here and has to be checked by the tests themselves.
        const double chord = 2.0 * s.radius * std::fabs(std::sin(s.angle / 2.0));
        x += chord * std::cos(a + s.angle / 2.0);
        y += chord * std::sin(a + s.angle / 2.0);
        a += s.angle;
    }
    // The direction is summed up without wrapping, so it may leave (-pi, pi]; comparisons have to
    // go through AngleBetween.
    return CVerbindPos(static_cast<float>(x), static_cast<float>(y), static_cast<float>(a), 0, nullptr);
}

// The remainder takes off the nearest whole number of turns, so 3 pi / 2 and -pi / 2 count as the
// same direction. The result lies between 0 and pi.
double AngleBetween(double a, double b) {
    return std::fabs(std::remainder(a - b, 2.0 * kPiD));
}

// The pieces reach the target end's point, arriving against its direction.
void ExpectMeets(const CVerbindPos& from, const CVerbindPos& to, const RadiusSegments& segments,
                 double within) {
    const CVerbindPos end = Walk(from, segments);
    EXPECT_LT(std::hypot(end.m_x - to.m_x, end.m_y - to.m_y), within);
    // The target's angle points out of its piece towards the connection, hence the half turn added
    // before comparing.
    EXPECT_LT(AngleBetween(end.m_angle, to.m_angle + kPiD), 1e-3);
}

// Two ends at right angles whose lines cross 1000 mm ahead of the start and 600 mm ahead of
// the target.
const CVerbindPos kCornerFrom(0.0f, 0.0f, 0.0f, 2, nullptr);
const CVerbindPos kCornerTo(1000.0f, 600.0f, static_cast<float>(-kPiD / 2), 1, nullptr);

// The values are handed on by position, so the parameters have to keep the field order of
// SShapeValues.
SShapeValues Sought(double radius1, double radius2, double straight, double comp, double angle1, bool same) {
    return {radius1, radius2, straight, comp, angle1, same};
}

} // namespace

TEST(RadiusGeometry, TheLargestRadiusTouchesBothEndLines) {
    const RadiusGeometry g = MakeRadiusGeometry(kCornerFrom, kCornerTo, 200.0);
    ASSERT_TRUE(g.crossing);
    EXPECT_NEAR(g.leg1, 1000.0f, 0.01f);
    EXPECT_NEAR(g.leg2, 600.0f, 0.01f);
    EXPECT_NEAR(g.maxRadius, 600.0f, 0.01f); // 600 / tan 45 degrees
    EXPECT_NEAR(g.turn, kPiD / 2, 1e-6);
    const RadiusSegments s = SingleCurveSegments(g, g.maxRadius);
    // The tangent length is 600 * tan(45 degrees) = 600. It leaves 1000 - 600 = 400 of the first
    // leg and nothing of the second, which is why s[2] is about zero.
    EXPECT_NEAR(s[0].length, 400.0f, 0.01f);
    // Compared exactly, because an angle of 0 is what marks a piece as a straight.
    EXPECT_EQ(s[0].angle, 0.0f);
    EXPECT_NEAR(s[1].angle, kPiD / 2, 1e-6);
    EXPECT_NEAR(s[1].radius, 600.0f, 0.01f);
    EXPECT_NEAR(s[1].length, 600.0f * kPiD / 2, 0.05f);
    EXPECT_NEAR(s[2].length, 0.0f, 0.01f);
    EXPECT_EQ(s[3].length, 0.0f);
    ExpectMeets(kCornerFrom, kCornerTo, s, 0.05);
    // A smaller radius lengthens both straights and still arrives.
    ExpectMeets(kCornerFrom, kCornerTo, SingleCurveSegments(g, 300.0f), 0.05);
}

TEST(RadiusGeometry, WithoutACrossingAheadOnlyTheSShapeIsOffered) {
    struct Case {
        const char* label;
        CVerbindPos to;
    };
    // Each case fails the crossing in its own way. Parallel lines have a sine near 0 and are
    // skipped; the second target gives distances of -500 and -400; the third gives 1000 along the
    // start line but -600 along its own, and one distance that is not positive is enough.
    const Case cases[] = {
        {"parallel, offset", CVerbindPos(1500.0f, 300.0f, static_cast<float>(kPiD), 1, nullptr)},
        {"crossing behind the start", CVerbindPos(-500.0f, 400.0f, static_cast<float>(kPiD / 2), 1, nullptr)},
        {"crossing behind the target",
         CVerbindPos(1000.0f, -600.0f, static_cast<float>(-kPiD / 2), 1, nullptr)},
    };
    for (const Case& c : cases) {
        const RadiusGeometry g = MakeRadiusGeometry(kCornerFrom, c.to, 200.0);
        EXPECT_FALSE(g.crossing) << c.label;
        // Exactly 0, since maxRadius keeps its default when no crossing is found.
        EXPECT_EQ(g.maxRadius, 0.0f) << c.label;
    }
}

// Each pair of sought values is found so that the chain ends within 0.5 mm of the target.
TEST(RadiusSolver, TheSShapeReachesTheTargetEnd) {
    const double x = kSoughtValue;
    struct Case {
        const char* label;
        CVerbindPos to;
        SShapeValues values;
    };
    // The first two cases mirror each other to cover both signs of the inner angle. In the third,
    // radius2 is 0 because sameRadius ignores it, and the exact solution is a radius of about 1754
    // with a straight of about 485. The fourth solves to a radius of about 3436 and a compensation
    // of about 246. The last uses 640, more than the 600 a single curve allows between these ends.
    const Case cases[] = {
        {"left first: angle and straight", CVerbindPos(1500.0f, 300.0f, static_cast<float>(kPiD), 1, nullptr),
         Sought(1000, 1000, x, 0, x, true)},
        {"right first: angle and straight",
         CVerbindPos(1500.0f, -300.0f, static_cast<float>(kPiD), 1, nullptr),
         Sought(1000, 1000, x, 0, x, true)},
        {"radius and straight", CVerbindPos(1500.0f, 300.0f, static_cast<float>(kPiD), 1, nullptr),
         Sought(x, 0, x, 0, 0.3, true)},
        {"arc radius and compensation, two radii",
         CVerbindPos(1800.0f, 250.0f, static_cast<float>(kPiD), 1, nullptr),
         Sought(x, 1500, 100, x, 0.3, false)},
        {"ends at right angles", kCornerTo, Sought(640, 640, x, 0, x, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const RadiusGeometry g = MakeRadiusGeometry(kCornerFrom, c.to, 200.0);
        // The solver writes its results into the values, so it works on a copy of the constant
        // case.
        SShapeValues v = c.values;
        ASSERT_TRUE(SolveRadiusConnection(g, v));
        EXPECT_LT(SShapeMiss(g, v), 0.5);
        // Turning right works with a negative angle inside the solver; the caller still has to get
        // a magnitude.
        EXPECT_GE(v.angle1, 0.0);
        for (double value : {v.radius1, v.radius2, v.straight, v.comp, v.angle1})
            EXPECT_NE(value, kSoughtValue);
        // Walking the finished pieces checks the result apart from the solver's own sum, including
        // the direction of arrival.
        ExpectMeets(kCornerFrom, c.to, SShapeSegments(g, v), 0.5);
    }
}

TEST(RadiusSolver, ExactlyTwoValuesMustBeSought) {
    const double x = kSoughtValue;
    const RadiusGeometry g = MakeRadiusGeometry(
        kCornerFrom, CVerbindPos(1500.0f, 300.0f, static_cast<float>(kPiD), 1, nullptr), 200.0);
    // One marker is too few, and three are refused as soon as the third is met. Both cases return
    // before any search.
    for (SShapeValues v : {Sought(1000, 1000, x, 0, 0.3, true), Sought(x, 1000, x, 0, x, true)}) {
        EXPECT_FALSE(SolveRadiusConnection(g, v));
    }
    // A target too close beside the start for arcs of 200 mm.
    SShapeValues tight = Sought(200, 200, x, 0, x, true);
    // Two arcs of 200 mm alone need about 89 mm ahead to shift 10 mm sideways, but this target
    // lies only 50 mm ahead. The search has to give up by itself rather than be refused for its
    // markers.
    const RadiusGeometry close = MakeRadiusGeometry(
        kCornerFrom, CVerbindPos(50.0f, 10.0f, static_cast<float>(kPiD), 1, nullptr), 200.0);
    EXPECT_FALSE(SolveRadiusConnection(close, tight));
}

// Search keeps the largest radius (in 10 mm steps down from 10000) for which the S-shape works.
TEST(RadiusSolver, SearchKeepsTheRadiusThatWorked) {
    const CVerbindPos to(1500.0f, 300.0f, static_cast<float>(kPiD), 1, nullptr);
    const RadiusGeometry g = MakeRadiusGeometry(kCornerFrom, to, 200.0);
    // The search sets every value except sameRadius, which the caller chooses.
    SShapeValues v;
    v.sameRadius = true;
    ASSERT_TRUE(SearchRadiusConnection(g, v));
    // The radius goes down in whole steps of 10 from a whole number, so the remainder is exactly 0
    // in double arithmetic.
    EXPECT_EQ(std::fmod(kRadiusSearchLimit - v.radius1, 10.0), 0.0);
    EXPECT_EQ(v.radius2, v.radius1);
    EXPECT_EQ(v.comp, 0.0);
    EXPECT_LT(SShapeMiss(g, v), 0.5);
    ExpectMeets(kCornerFrom, to, SShapeSegments(g, v), 0.5);
    // The next larger radius must fail, or the result would not be the largest. Geometry puts the
    // limit of two equal arcs here at (1500 * 1500 + 300 * 300) / (4 * 300) = 1950, apart from the
    // 0.5 mm allowed.
    SShapeValues larger = Sought(v.radius1 + 10.0, v.radius1 + 10.0, kSoughtValue, 0, kSoughtValue, true);
    EXPECT_FALSE(SolveRadiusConnection(g, larger));
}

TEST(ImageSize, ThePresetAndTheTypedSidesKeepTheAspectWithinRange) {
    // The longer side becomes 1000 and the other follows: 1500 / 3000 * 1000 = 500. For the tall
    // plan 333.3 is cut to 333.
    const ImageSizeValues wide = ImageSizeFor(3000, 1500);
    EXPECT_EQ(wide.width, 1000);
    EXPECT_EQ(wide.height, 500);
    const ImageSizeValues tall = ImageSizeFor(1000, 3000);
    EXPECT_EQ(tall.width, 333);
    EXPECT_EQ(tall.height, 1000);
    EXPECT_EQ(ImageSizeFor(100000, 10).height, 1) << "a thin plan keeps one pixel";
    struct Case {
        const char* label;
        int refWidth, refHeight;
        bool width; // the width was typed, else the height
        int typed, expectedWidth, expectedHeight;
    };
    // The side that was not typed follows the plan's proportion and can push the typed one back.
    // Width 4000 of a 1000 by 3000 plan would need a height of 12000, so the height stops at 5000
    // and the width becomes 1666, cut from 1666.7. Height 3 of a 3000 by 1 plan would need a width
    // of 9000; at 5000 the height falls to 1.
    const Case cases[] = {
        {"width 2000", 3000, 1500, true, 2000, 2000, 1000},
        {"height 800", 3000, 1500, false, 800, 1600, 800},
        {"width 0: one pixel high, the width following", 3000, 1500, true, 0, 2, 1},
        {"width beyond 5000", 3000, 1500, true, 9000, 5000, 2500},
        {"height 4000 of a tall plan would need a width of 1333", 1000, 3000, false, 4000, 1333, 4000},
        {"width 4000 of a tall plan: the height stops at 5000", 1000, 3000, true, 4000, 1666, 5000},
        {"height 3 of a wide plan: the width stops at 5000", 3000, 1, false, 3, 5000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ImageSizeValues v = ImageSizeFor(c.refWidth, c.refHeight);
        v = c.width ? WithImageWidth(v, c.typed) : WithImageHeight(v, c.typed);
        EXPECT_EQ(v.width, c.expectedWidth);
        EXPECT_EQ(v.height, c.expectedHeight);
        // The reference size has to survive the typed value, since the proportion is taken from it
        // and not from the rounded sides.
        EXPECT_EQ(v.refWidth, c.refWidth);
    }
}

// ---- Laying the connection in a plan ---------------------------------------------------

namespace {

// Answers the radius dialog with the pieces a test chose, and the image size dialog with OK.
class RadiusPrompts : public CEditPrompts {
public:
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    bool RunRadiusConnectionDialog(CTrackDoc&, RadiusConnectionValues& values) override {
        ++runs;
        // Copied before anything else happens, so a test sees what the document passed in and not
        // the answer.
        seen = values;
        // Runs while the caller is still waiting for the dialog, so a test can change the plan
        // under it.
        if (whileOpen)
            whileOpen();
        // No answer stands for Cancel. The call has been counted by then, so a test can tell a
        // cancelled dialog from one that was not opened.
        if (!answer)
            return false;
        // The ends, the minimum and the single curve's radius stay as they came in; an answer
        // replaces just the fields below.
        values.mode = answer->mode;
        values.radius1 = answer->radius1;
        values.radius2 = answer->radius2;
        values.sameRadius = answer->sameRadius;
        values.segments = answer->segments;
        return true;
    }
    bool RunImageSizeDialog(CTrackDoc&, ImageSizeValues& values) override {
        ++runs;
        seenSize = values;
        return true;
    }
    std::optional<RadiusConnectionValues> answer;
    std::function<void()> whileOpen; // what happens to the plan while the dialog is open
    RadiusConnectionValues seen;
    ImageSizeValues seenSize;
    int runs = 0;
};

} // namespace

class RadiusPlanTest : public PlanTest {
protected:
    RadiusPlanTest() {
        // The remembered radii belong to the application object rather than to the document, so a
        // new document does not replace this reset.
        app().m_radiusSetting = {};
        doc.OnNewDocument();
        EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
        start = doc.GetLastInserted(); // its free end 2 at (100, 0) heads along x
        // A layer of its own shows later that the laid pieces take the layer of the start element.
        start->m_nLayer = 7;
    }
    // A straight whose end 1 lies at (x, y), the piece running on in direction `angle`.
    CGleis* Target(float x, float y, float angle, int height) {
        CGleis* e = doc.AddElement(kStraight, x, y, angle, 0, 3, 0);
        // Both ends get the same height, so the height a connection must climb to does not depend
        // on which end it meets.
        e->m_nHeight0 = e->m_nHeight1 = height;
        doc.RecalcAllEnds();
        // Closes the setup as its own undo step. Undoing a connection then takes back the
        // connection and leaves the target standing.
        doc.CheckPoint(UndoAction::AddTrack);
        return e;
    }
    // Returns a copy, because the document's end records can be made afresh while a dialog is
    // open. The end asked for must exist, as the lookup is dereferenced unchecked.
    CVerbindPos EndOf(CGleis* e, int end) { return *doc.LookupEndPosition(e, end); }
    // The dialog's answer for an S-shape of equal radii to the target end.
    RadiusConnectionValues SShapeAnswer(const CVerbindPos& from, const CVerbindPos& to, double radius) {
        RadiusConnectionValues a;
        const RadiusGeometry g = MakeRadiusGeometry(from, to, 200.0);
        SShapeValues v = Sought(radius, radius, kSoughtValue, 0, kSoughtValue, true);
        // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_TRUE(SolveRadiusConnection(g, v));
        a.mode = 2;
        a.radius1 = a.radius2 = static_cast<float>(radius);
        a.sameRadius = true;
        a.segments = SShapeSegments(g, v);
        return a;
    }

    CTrackDoc doc;
    CGleis* start = nullptr;
    RadiusPrompts prompts;
    // Declared after prompts, so it is built once they exist and is destroyed before them.
    ScopedEditPrompts scoped{prompts};
};

// The S-shape's pieces run from the start end to the target end, joined all along, the heights
// climbing evenly; one step "Connect", and the radii are remembered.
TEST_F(RadiusPlanTest, TheSShapeIsLaidAsOneStepThatMeetsTheTarget) {
    // The start's free end is at (100, 0), so the target lies 1500 ahead and 300 to the left, the
    // same offsets as in the solver's first case.
    CGleis* target = Target(1600.0f, 300.0f, 0.0f, 60);
    const CVerbindPos from = EndOf(start, 2), to = EndOf(target, 1);
    prompts.answer = SShapeAnswer(from, to, 1000.0);
    // The end records are made afresh while the dialog is open (a repaint may do so): the
    // dialog and the connection work from copies.
    prompts.whileOpen = [this] {
        doc.ClearEndPositions();
        doc.RecalcAllEnds();
    };
    // Taken after the setup, so the difference below counts the connection alone.
    const size_t steps = doc.UndoCount();
    ASSERT_TRUE(doc.ConnectWithRadius(from, to));
    EXPECT_EQ(prompts.seen.from, from);
    EXPECT_EQ(prompts.seen.to, to);
    // The dialog's minimum is 200 mm times the scale ratio, while the answer above was solved with
    // a plain 200.
    EXPECT_FLOAT_EQ(prompts.seen.minRadius, 200.0f * TheTrackApp().GetScaleRatio());
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Connect);

    const std::vector<CGleis*> run = JoinedRun(start);
    ASSERT_EQ(run.size(), 4u) << "arc, straight, reversed arc (no compensation), then the target";
    EXPECT_EQ(run.back(), target);
    const RadiusSegments& s = prompts.answer->segments;
    float along = 0.0f, total = 0.0f;
    for (const RadiusSegment& seg : s)
        total += seg.length;
    const CGleis* previous = start;
    for (size_t i = 0; i < 3; ++i) {
        CGleis* piece = run[i];
        EXPECT_GE(piece->m_nKey, kFirstOwnNumber);
        EXPECT_EQ(piece->m_nLayer, 7);
        // A piece may lie either way round, so the side facing the previous element is found by
        // its link. Heights and links share the numbering: slot 0 goes with m_nHeight0.
        const int nearSlot = piece->m_arrEndLinks[0] == previous ? 0 : 1;
        const int farSlot = 1 - nearSlot;
        along += s[i].length;
        const int nearHeight = nearSlot == 0 ? piece->m_nHeight0 : piece->m_nHeight1;
        const int farHeight = farSlot == 0 ? piece->m_nHeight0 : piece->m_nHeight1;
        // Each far end gets its share of the 60 by length along the track. Arcs of about 232
        // around a straight of about 1068 make 1533 in total, so the heights are 9, 51 and 60.
        EXPECT_EQ(farHeight, static_cast<int>(std::lround(along / total * 60.0f))) << i;
        EXPECT_LE(nearHeight, farHeight);
        previous = piece;
    }
    // Ends are numbered from 1 and link slots from 0: a piece joined to its predecessor at slot 0
    // has end 2 free towards the target.
    const int lastFar = run[2]->m_arrEndLinks[0] == run[1] ? 2 : 1;
    const CVerbindPos* end = doc.LookupEndPosition(run[2], lastFar);
    ASSERT_NE(end, nullptr);
    EXPECT_LT(std::hypot(end->m_x - to.m_x, end->m_y - to.m_y), 0.5f);
    EXPECT_EQ(target->m_arrEndLinks[0], run[2]);
    const CTrackDocApp::RadiusSetting remembered = app().RadiusConnectionSetting();
    // An S-shape updates its own radii, so the next dialog offers 1000 for it but still 500 for
    // the single curve.
    EXPECT_FLOAT_EQ(remembered.radius1, 1000.0f);
    EXPECT_FLOAT_EQ(remembered.radius, 500.0f) << "the single curve's radius stays";

    // The step goes back as a whole.
    doc.Undo();
    EXPECT_EQ(doc.GetElementCount(), 2);
}

// The largest radius at right angles: a straight of 400 and the 90 degree curve; the straight
// of no length after it is not laid. Cancel lays nothing.
TEST_F(RadiusPlanTest, TheSingleCurveSkipsAPieceOfNoLengthAndCancelChangesNothing) {
    // Measured from the free end at (100, 0), the legs are 1000 and 600, the same corner as in the
    // geometry test.
    CGleis* target = Target(1100.0f, 600.0f, static_cast<float>(kPiD / 2), 0);
    const CVerbindPos from = EndOf(start, 2), to = EndOf(target, 1);
    const std::string before = PlanState(doc);
    const size_t steps = doc.UndoCount();
    // No answer is set yet, so the dialog reports Cancel; the count below proves it was opened.
    EXPECT_FALSE(doc.ConnectWithRadius(from, to));
    EXPECT_EQ(prompts.runs, 1);
    EXPECT_TRUE(PlanState(doc) == before);
    EXPECT_EQ(doc.UndoCount(), steps);

    RadiusConnectionValues single;
    single.mode = 0;
    // Radius 600 uses up the second leg, so the pieces are 400, the curve, about 0 and 0. The last
    // two fall below kShortestRadiusSegment.
    single.segments = SingleCurveSegments(MakeRadiusGeometry(from, to, 200.0), 600.0f);
    prompts.answer = single;
    ASSERT_TRUE(doc.ConnectWithRadius(from, to));
    const std::vector<CGleis*> run = JoinedRun(start);
    // The straight, the curve and the target itself, which has to follow the curve directly
    // although a piece between them was skipped.
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[2], target);
    const CVerbindPos* end = doc.LookupEndPosition(run[1], run[1]->m_arrEndLinks[0] == run[0] ? 2 : 1);
    ASSERT_NE(end, nullptr);
    EXPECT_LT(std::hypot(end->m_x - to.m_x, end->m_y - to.m_y), 0.5f);
}

TEST_F(RadiusPlanTest, OnlyTwoFreeEndsOfDifferentElementsAreConnected) {
    CGleis* target = Target(1600.0f, 300.0f, 0.0f, 0);
    CGleis* joined = Target(-300.0f, 0.0f, 0.0f, 0);
    // Takes up end 1 of the start and end 2 of the joined piece (slots 0 and 1), leaving end 2 of
    // the start free for the refusals below.
    JoinEnds(joined, 1, start, 0);
    prompts.answer = SShapeAnswer(EndOf(start, 2), EndOf(target, 1), 1000.0);
    const std::string before = PlanState(doc);
    const int beeps = doc.BeepCount();
    // Three refusals: two ends of one element, a start end already joined, and a target end
    // already joined. The last goes straight to the laying step, which therefore has to check the
    // ends itself.
    EXPECT_FALSE(doc.ConnectWithRadius(EndOf(start, 2), EndOf(start, 1)));
    EXPECT_FALSE(doc.ConnectWithRadius(EndOf(start, 1), EndOf(target, 1)));
    EXPECT_FALSE(doc.LayRadiusConnection(EndOf(start, 2), EndOf(joined, 2), prompts.answer->segments));
    EXPECT_EQ(doc.BeepCount(), beeps + 3);
    // The ends are checked before the dialog, so the user is not asked for a connection that
    // cannot be made.
    EXPECT_EQ(prompts.runs, 0);
    EXPECT_TRUE(PlanState(doc) == before);
}

// With one own number left one piece is laid and kept as the step; message 36 tells why the
// chain stops short of the target.
TEST_F(RadiusPlanTest, RunningOutOfNumbersKeepsThePiecesLaid) {
    CGleis* target = Target(1600.0f, 300.0f, 0.0f, 0);
    for (uint16_t key = kFirstOwnNumber + 1; key <= kLastOwnNumber; ++key)
        AddDef(key, "Own", "", "", "A", 0, 0, "", "T0,1,", 0);
    const CVerbindPos from = EndOf(start, 2), to = EndOf(target, 1);
    prompts.answer = SShapeAnswer(from, to, 1000.0);
    const size_t steps = doc.UndoCount();
    platform::MessageRecorder messages;
    // False here does not mean an unchanged plan, unlike after Cancel: one piece stays and has its
    // own undo step.
    EXPECT_FALSE(doc.ConnectWithRadius(from, to));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "Flex track memory is complete !");
    // The run holds the laid piece alone; with the target reached it would be longer.
    EXPECT_EQ(JoinedRun(start).size(), 1u);
    EXPECT_EQ(target->m_arrEndLinks[0], nullptr);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
}

TEST_F(RadiusPlanTest, TheImageSizeNeedsAPlanWithExtents) {
    Target(1600.0f, 300.0f, 0.0f, 0);
    ImageSizeValues values;
    const std::array<int, 4> e = doc.PlanExtents();
    // A plan of straights along one line might have no height to speak of; the target 300 to the
    // side gives it a real extent.
    ASSERT_GT(e[3] - e[2], 0);
    ASSERT_TRUE(doc.AskImageSize(true, values));
    EXPECT_EQ(prompts.runs, 1);
    EXPECT_TRUE(prompts.seenSize.bits24);
    // The extents come as left and right bounds followed by the two vertical ones, so the
    // differences give the plan's own size.
    EXPECT_EQ(values.refWidth, e[1] - e[0]);
    EXPECT_EQ(values.refHeight, e[3] - e[2]);
    EXPECT_EQ(std::max(values.width, values.height), 1000);

    CTrackDoc empty;
    empty.OnNewDocument();
    // Both calls refuse an empty plan, and the count of dialogs stays at the one from the filled
    // plan.
    EXPECT_FALSE(empty.ImageSizePreset(values));
    EXPECT_FALSE(empty.AskImageSize(false, values));
    EXPECT_EQ(prompts.runs, 1) << "no dialog for an empty plan";
}

// ---- The flex bridge of Move along alignment ---------------------------------------------

class AlignmentBridgeTest : public RadiusPlanTest {
protected:
    AlignmentBridgeTest() {
        // The tolerances are kept per track system, so they are set for the one the document uses.
        // A gap of 50 is far beyond the length tolerance of 5.
        const auto system = static_cast<size_t>(doc.GetGleisSystem());
        app().m_fTolLength[system] = 5.0f;
        app().m_fTolAngle[system] = 0.05f;
        for (int i = 0; i < 2; ++i) {
            EXPECT_GE(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 0);
            line.push_back(doc.GetLastInserted());
        }
        // start 0..100, line[0] 100..200, line[1] 200..300; a piece ahead facing line[1]'s far end.
        ahead = doc.AddElement(kStraight, 400.0f, 0.0f, 0.0f, 0, 5, 0);
        doc.RecalcAllEnds();
        doc.CheckPoint(UndoAction::AddTrack);
    }
    // Opens the joint at 200 (line[1] moves, the smaller side) and slides it 50 along x.
    void MoveBy50(bool chooseFarEnd) {
        // End 2 of line[0] is the joint at x = 200.
        doc.SetCurrentEnd(doc.LookupEndPosition(line[0], 2));
        {
            // Answers the question asked at the start of the move. The block ends this recorder
            // before the test installs its own.
            platform::MessageRecorder answers({platform::IDYES});
            // A fatal assertion leaves only this helper; the calling test would carry on.
            ASSERT_TRUE(doc.StartMoveAlongAlignment());
        }
        ASSERT_TRUE(line[1]->m_bMarked);
        if (chooseFarEnd)
            doc.ChooseAlignmentEnd(EndOf(line[1], 2));
        // From 250 to 300 is a slide of 50: line[1] then covers 250 to 350, leaving 50 open to
        // line[0] and 50 to the piece ahead at 400.
        doc.GrabMarkedItems(250.0f, 0.0f);
        doc.MoveMarkedItems(CVerbindPos(250.0f, 0.0f, 0.0f, 0, nullptr),
                            CVerbindPos(300.0f, 0.0f, 0.0f, 0, nullptr));
    }
    // A joint is recorded on both elements, so a link set on one side alone does not count.
    static bool Joined(const CGleis* a, int slotA, const CGleis* b, int slotB) {
        return a->m_arrEndLinks[size_t(slotA)] == b && b->m_arrEndLinks[size_t(slotB)] == a;
    }
    // The length is held by the definition under the element's number, which must exist, and not
    // by the element.
    static float Length(const CGleis* e) { return TheTrackApp().FindGleisDef(e->m_nKey)->m_fLength; }

    std::vector<CGleis*> line;
    CGleis* ahead = nullptr;
};

TEST_F(AlignmentBridgeTest, YesBridgesTheGapAndTheFacingEndInTheMoveStep) {
    struct Case {
        const char* label;
        bool chooseFarEnd;
        int answer;
        int pieces; // flex pieces laid
    };
    // The cases share one plan, so each depends on the undo at the end of the loop body bringing
    // back the joined line.
    const Case cases[] = {
        {"gap, No", false, platform::IDNO, 0},
        {"gap, Yes", false, platform::IDYES, 1},
        {"gap and facing end, Yes", true, platform::IDYES, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const size_t steps = doc.UndoCount();
        MoveBy50(c.chooseFarEnd);
        platform::MessageRecorder messages({c.answer});
        doc.FinishMoveAlongAlignment();
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text,
                  "Would you like to connect the scrolled tracks with pieces of flex track?");
        // The move, the question's answer and the bridges must end up as one step, named after the
        // move.
        EXPECT_EQ(doc.UndoCount(), steps + 1);
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);
        // The four are the start, the two pieces of the line and the one ahead.
        EXPECT_EQ(doc.GetElementCount(), 4 + c.pieces);
        EXPECT_NEAR(line[1]->m_x, 250.0f, 0.01f);
        CGleis* gap = line[0]->m_arrEndLinks[1];
        if (c.pieces == 0) {
            EXPECT_EQ(gap, nullptr);
            EXPECT_EQ(line[1]->m_arrEndLinks[0], nullptr);
        } else {
            ASSERT_NE(gap, nullptr);
            EXPECT_TRUE(Joined(gap, 0, line[0], 1));
            EXPECT_TRUE(Joined(gap, 1, line[1], 0));
            // From the fixed end at 200 to the moved end at 250.
            EXPECT_NEAR(Length(gap), 50.0f, 0.05f);
            EXPECT_EQ(gap->m_nLayer, line[1]->m_nLayer);
        }
        CGleis* facing = line[1]->m_arrEndLinks[1];
        if (c.pieces == 2) {
            ASSERT_NE(facing, nullptr);
            EXPECT_TRUE(Joined(facing, 1, ahead, 0));
            EXPECT_NEAR(Length(facing), 50.0f, 0.05f);
            // This bridge takes the layer of the piece ahead, whereas the one in the gap takes
            // that of the moved piece.
            EXPECT_EQ(facing->m_nLayer, 5);
        } else {
            EXPECT_EQ(facing, nullptr);
        }
        // One undo takes the move, the joint and the bridges back.
        doc.Undo();
        doc.RecalcAllEnds();
        ASSERT_EQ(doc.GetElementCount(), 4);
        // The elements are looked up again instead of relying on pointers from before the undo.
        // The range 50 to 350 picks the pieces at 100 and 200 and leaves out the start at 0 and
        // the one at 400.
        line.clear();
        for (const auto& e : doc.Elements())
            if (e->m_nKey == kStraight && e->m_x > 50.0f && e->m_x < 350.0f)
                line.push_back(e.get());
        ASSERT_EQ(line.size(), 2u);
        // The order in the document is not taken for granted; line[0] has to be the left piece for
        // the next case.
        if (line[0]->m_x > line[1]->m_x)
            std::swap(line[0], line[1]);
        // Relies on the piece ahead, added last in the setup, being last in the list again.
        ahead = doc.Elements().back().get();
        EXPECT_TRUE(Joined(line[0], 1, line[1], 0));
    }
}

// A move back towards the fixed side opens no gap: nothing is offered.
TEST_F(AlignmentBridgeTest, AMoveTowardsTheFixedSideOffersNothing) {
    doc.SetCurrentEnd(doc.LookupEndPosition(line[0], 2));
    {
        platform::MessageRecorder answers({platform::IDYES});
        ASSERT_TRUE(doc.StartMoveAlongAlignment());
    }
    // The move of -20 pushes line[1] over line[0], from 200 to 180, so there is overlap instead of
    // a gap.
    doc.GrabMarkedItems(250.0f, 0.0f);
    doc.MoveMarkedItems(CVerbindPos(250.0f, 0.0f, 0.0f, 0, nullptr),
                        CVerbindPos(230.0f, 0.0f, 0.0f, 0, nullptr));
    platform::MessageRecorder messages;
    doc.FinishMoveAlongAlignment();
    // The recorder has no answers prepared, and no question may come up.
    EXPECT_EQ(messages.Count(), 0u);
    // Although no bridge is offered, the move itself still becomes an undo step.
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);
    EXPECT_EQ(doc.GetElementCount(), 4);
}

// Without a free own number the bridge is not laid (message 36); the move stays one step.
TEST_F(AlignmentBridgeTest, NoFreeNumberLeavesTheGapOpen) {
    // Fills the whole range of own numbers, unlike the earlier test that leaves the first one
    // free, so not even one piece can be laid.
    for (uint16_t key = kFirstOwnNumber; key <= kLastOwnNumber; ++key)
        AddDef(key, "Own", "", "", "A", 0, 0, "", "T0,1,", 0);
    const size_t steps = doc.UndoCount();
    MoveBy50(false);
    platform::MessageRecorder messages({platform::IDYES});
    doc.FinishMoveAlongAlignment();
    // The question comes first and is answered Yes; the second message reports that no number is
    // left.
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Last().text, "Flex track memory is complete !");
    EXPECT_EQ(doc.GetElementCount(), 4);
    EXPECT_EQ(line[0]->m_arrEndLinks[1], nullptr);
    // The failed bridge must not cost the user the move, which stays recorded under its own name.
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);
}
