// Parallel track, bending, track sections and the complex slope: the geometry, the commands with
// their questions, steps and refusals.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/edit_prompts.h"
#include "track/document/element_properties.h"
#include "track/document/flex_builder.h"
#include "track/document/parallel_track.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/string_ids.h"

#include <cmath>
#include <deque>

namespace {

constexpr uint16_t kLongStraight = 1010; // 130 long, no library piece of its length
constexpr uint16_t kBuffer = 1011;       // a buffer stop: one end

class ScriptedPrompts : public CEditPrompts {
public:
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    bool RunParallelTrackDialog(CTrackDoc&, ParallelTrackValues& values) override {
        shown = values;
        ++parallelRuns;
        if (parallelOk)
            values = parallel;
        return parallelOk;
    }
    bool RunBendDialog(CTrackDoc&, BendValues& values, const std::function<void(float)>& preview) override {
        for (float a : previews)
            preview(a);
        values.angle = bend;
        return bendOk;
    }
    bool RunComplexSlopeDialog(CTrackDoc&, ComplexSlopeValues& values) override {
        slopeShown = values;
        values.grade = grade;
        return slopeOk;
    }
    bool parallelOk = true;
    ParallelTrackValues parallel;
    ParallelTrackValues shown;
    int parallelRuns = 0;
    std::vector<float> previews;
    float bend = 0.0f;
    bool bendOk = true;
    float grade = 0.0f;
    bool slopeOk = true;
    ComplexSlopeValues slopeShown;
};

class ParallelTest : public PlanTest {
protected:
    ParallelTest() {
        AddDef(kLongStraight, "Gerade", "G130", "", "G", 1, 130, "Straight 130\n", "L65,AL65,E", 2);
        AddDef(kBuffer, "Prellbock", "P1", "", "G", 1, 50, "Buffer\n", "L50,", 1);
        app().RebuildSymbolMaps();
        // The library straight of 100 is offered as parallel piece.
        CGleisVerbindRecord straight;
        straight.nKey = kStraight;
        straight.fRadius = 100.0f;
        straight.fChord = 100.0f;
        app().GetGleisList().m_arrGleisVerbind = {straight};
        app().SetParallelTrackSetting({});
        RememberedParallelSide() = 0;
        doc.OnNewDocument();
    }
    ~ParallelTest() override { RememberedParallelSide() = 0; }
    // A run of pieces of the keys from (x, y) heading `angle`; the first is returned.
    CGleis* Run(std::initializer_list<uint16_t> keys, float angle = 0.0f, float x = 0.0f, float y = 0.0f) {
        doc.SetCurrentEnd(nullptr);
        doc.SetCurrentPos(nullptr);
        doc.m_insertPoint = {x, y, angle};
        CGleis* first = nullptr;
        for (uint16_t key : keys) {
            EXPECT_GE(doc.InsertElementAtCurrentEnd(key, 0, 9, true), 0);
            if (first == nullptr)
                first = doc.GetLastInserted();
        }
        return first;
    }
    void EnableFlex() { app().m_strLibParam[static_cast<size_t>('F' - 'A')] = "Flex,900,18xs"; }
    void Choose(float distance, int side = 0, bool useFlex = false, bool whole = false) {
        prompts.parallel.distance = distance;
        prompts.parallel.side = side;
        prompts.parallel.useFlex = useFlex;
        prompts.parallel.wholeSection = whole;
    }
    CGleis* Last() const { return doc.Elements().back().get(); }

    CTrackDoc doc;
    ScriptedPrompts prompts;
    ScopedEditPrompts scope{prompts};
};

std::string Text(unsigned id) {
    return platform::LoadString(id);
}

// A point list of n points along an arc of the radius, turning `turn` radians, as flex input
// writes it.
std::string ArcPointList(int n, float radius, float turn) {
    std::string text = platform::FormatC("B30,Dp+,b,F%i,%.5f,", n, turn);
    PlanPointF p{};
    for (int i = 1; i < n; ++i) {
        const float a = turn * static_cast<float>(i) / static_cast<float>(n - 1);
        const PlanPointF q{radius * std::sin(a), radius * (1.0f - std::cos(a))};
        text += platform::FormatC("%.6f,%.4f,", std::atan2(q.y - p.y, q.x - p.x),
                                  std::hypot(q.x - p.x, q.y - p.y));
        p = q;
    }
    return text + "AZDp-,b,E#\n";
}

} // namespace

TEST(ParallelGeometry, OctantsPickTheSideLabels) {
    struct Case {
        float angle;
        int octant;
        bool leftRight;
    };
    const Case cases[] = {
        {3.0f, 7, false},                 // heading left: above and below
        {100.0f * 0.01745329f, 6, true},  // up the screen: left and right
        {30.0f * 0.01745329f, 4, false},  // gently up
        {-100.0f * 0.01745329f, 1, true}, // down the screen
        {0.0f, 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParallelOctant(c.angle), c.octant) << c.angle;
        EXPECT_EQ(ParallelSidesAreLeftRight(ParallelOctant(c.angle)), c.leftRight) << c.angle;
    }
    float a = 0, b = 0;
    EXPECT_EQ(ReadParallelPresets("65.6,75", a, b), 2);
    EXPECT_FLOAT_EQ(a, 65.6f);
    EXPECT_FLOAT_EQ(b, 75.0f);
    EXPECT_EQ(ReadParallelPresets("", a, b), 0);
    EXPECT_EQ(a, 0.0f);
}

TEST(ParallelGeometry, SmoothPathDoublesUntilFortyPoints) {
    const std::pair<size_t, size_t> counts[] = {{3, 65}, {39, 77}, {40, 40}, {2, 2}, {1, 1}};
    for (const auto& [in, out] : counts) {
        std::vector<PlanPointF> path;
        for (size_t i = 0; i < in; ++i)
            path.push_back({static_cast<float>(i) * 10.0f, static_cast<float>(i % 2) * 10.0f});
        const std::vector<PlanPointF> before = path;
        SmoothPath(path);
        ASSERT_EQ(path.size(), out) << in;
        EXPECT_EQ(path.front(), before.front());
        EXPECT_EQ(path.back(), before.back());
        if (in == out) {
            EXPECT_EQ(path, before);
        }
    }
    // One doubling of a bend: the corner is pulled towards its new neighbours.
    std::vector<PlanPointF> corner{{0, 0}, {10, 10}, {20, 0}};
    SmoothPath(corner);
    EXPECT_LT(corner[32].y, 10.0f);
    EXPECT_FLOAT_EQ(corner[32].x, 10.0f);
}

// The points of a parallel point-list flex move from the original points onto the parallel
// line: an arc of radius 500 at distance 60 gives points on the arc of radius 440, and the
// length is the new polyline's.
TEST_F(ParallelTest, PointListFlexIsOffsetFromTheOriginalPoints) {
    const float radius = 500.0f, turn = 0.5f;
    const int n = 9;
    const std::string source = ArcPointList(n, radius, turn);
    float length = 0.0f;
    const std::string shifted = ParallelPointListDescription(source, 60.0f, 30, &length);
    ASSERT_EQ(shifted.rfind(platform::FormatC("B30,Dp+,b,F9,%.5f,", turn), 0), 0u) << shifted;
    EXPECT_NE(shifted.find("AZDp-,b,E#\n"), std::string::npos);
    // Walk the new list: every point lies on the circle of radius 440 about (0, 440).
    std::string_view rest = std::string_view(shifted).substr(shifted.find(",F") + 2);
    float count = 0, t = 0;
    ASSERT_EQ(platform::ScanC(std::string(rest), "%f,%f,", &count, &t), 2);
    rest.remove_prefix(rest.find(',', rest.find(',') + 1) + 1);
    PlanPointF q{};
    double total = 0.0;
    for (int i = 1; i < n; ++i) {
        float a = 0, l = 0;
        ASSERT_EQ(platform::ScanC(std::string(rest), "%f,%f,", &a, &l), 2);
        rest.remove_prefix(rest.find(',', rest.find(',') + 1) + 1);
        q = {q.x + l * std::cos(a), q.y + l * std::sin(a)};
        total += l;
        EXPECT_NEAR(std::hypot(q.x, q.y - 440.0f), 440.0f, 0.05f) << i;
    }
    EXPECT_NEAR(length, total, 0.01);
    EXPECT_LT(length, 0.5f * radius); // shorter than the source's arc of 250
    // More points than flex input allows, and no point list at all, are no list.
    EXPECT_TRUE(ParallelPointListDescription("B30,Dp+,b,F81,0.1,", 60.0f, 30, &length).empty());
    EXPECT_TRUE(ParallelPointListDescription("B30,Dp+,b,BL50,", 60.0f, 30, &length).empty());
}

// Beside a straight heading 3 radians (octant 7, above and below) the distance is turned, so that
// "above" lies above on the screen; the library straight of the same length is laid, as one step.
TEST_F(ParallelTest, AStraightHeadingLeftGetsItsPieceAbove) {
    CGleis* source = Run({kStraight}, 3.0f);
    const uint64_t steps = doc.CheckPointCount();
    Choose(60.0f);
    platform::MessageRecorder messages;
    ASSERT_TRUE(doc.OnParallelTrack());
    EXPECT_FALSE(prompts.shown.leftRight);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(doc.CheckPointCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ParallelTrack);
    ASSERT_EQ(doc.GetElementCount(), 2);
    const CGleis* piece = Last();
    EXPECT_EQ(piece->m_nKey, kStraight);
    EXPECT_NEAR(piece->m_x, source->m_x + std::sin(3.0f) * 60.0f, 1e-3f);
    EXPECT_NEAR(piece->m_y, source->m_y - std::cos(3.0f) * 60.0f, 1e-3f);
    EXPECT_GT(piece->m_y, source->m_y);
    EXPECT_FLOAT_EQ(app().ParallelTrackSetting().distance, 60.0f);
}

// At distance 0 the new piece lies exactly on the old one: message 179; Yes cancels and leaves
// the saved plan byte for byte as it was, with no step; No keeps the piece as one step.
TEST_F(ParallelTest, ATrackOnTrackIsWarnedAndYesLeavesThePlan) {
    Run({kStraight});
    const std::string before = SavedPlanBytes(doc);
    const uint64_t steps = doc.CheckPointCount();
    Choose(0.0f);
    {
        platform::MessageRecorder messages{platform::IDYES};
        EXPECT_FALSE(doc.OnParallelTrack());
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, Text(IDS_PARALLEL_ON_TRACK));
    }
    EXPECT_EQ(doc.CheckPointCount(), steps);
    EXPECT_EQ(doc.GetElementCount(), 1);
    EXPECT_EQ(SavedPlanBytes(doc), before);
    doc.SetCurrentPos(doc.Elements().front().get()); // the step's reload cleared it
    platform::MessageRecorder messages{platform::IDNO};
    EXPECT_TRUE(doc.OnParallelTrack());
    EXPECT_EQ(doc.CheckPointCount(), steps + 1);
    EXPECT_EQ(doc.GetElementCount(), 2);
}

// What lays nothing takes no step and changes nothing: a turnout, a straight without library
// match or flex (message 291), a run of five of them (291 once), a declined flex question (139),
// a Cancel of the dialog, and no source at all (a beep, no dialog).
TEST_F(ParallelTest, ACommandThatLaysNothingLeavesThePlan) {
    struct Case {
        const char* name;
        std::vector<uint16_t> run;
        bool flex, whole, dialogOk;
        std::vector<int> answers;
        std::vector<unsigned> messages;
    };
    const Case cases[] = {
        {"turnout", {kTurnout}, false, false, true, {}, {}},
        {"no flex", {kLongStraight}, false, false, true, {}, {IDS_PARALLEL_NO_FLEX}},
        {"run of five without flex",
         {kLongStraight, kLongStraight, kLongStraight, kLongStraight, kLongStraight},
         false,
         true,
         true,
         {},
         {IDS_PARALLEL_NO_FLEX}},
        {"flex declined",
         {kLongStraight},
         true,
         false,
         true,
         {platform::IDNO},
         {IDS_PARALLEL_FLEX_FOR_PIECE}},
        {"run cancelled",
         {kLongStraight, kStraight},
         true,
         true,
         true,
         {platform::IDCANCEL},
         {IDS_PARALLEL_FLEX_FOR_RUN}},
        {"dialog cancelled", {kStraight}, false, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.OnNewDocument();
        app().m_strLibParam[static_cast<size_t>('F' - 'A')] = c.flex ? "Flex,900,18xs" : "";
        CGleis* first = nullptr;
        doc.m_insertPoint = {0.0f, 0.0f, 0.0f};
        for (uint16_t key : c.run) {
            ASSERT_GE(doc.InsertElementAtCurrentEnd(key, 0, 9, true), 0);
            if (first == nullptr)
                first = doc.GetLastInserted();
        }
        doc.SetCurrentPos(first);
        Choose(60.0f, 0, false, c.whole);
        prompts.parallelOk = c.dialogOk;
        const std::string state = PlanState(doc);
        const uint64_t steps = doc.CheckPointCount();
        const bool modified = doc.IsModified();
        platform::MessageRecorder messages;
        for (int a : c.answers)
            messages.QueueAnswer(a);
        EXPECT_FALSE(doc.OnParallelTrack());
        ASSERT_EQ(messages.Count(), c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(messages.Messages()[i].text, Text(c.messages[i]));
        EXPECT_EQ(doc.CheckPointCount(), steps);
        EXPECT_EQ(doc.IsModified(), modified);
        EXPECT_EQ(PlanState(doc), state);
    }
    prompts.parallelOk = true;
    doc.SetCurrentPos(nullptr);
    doc.SetCurrentEnd(nullptr);
    const int beeps = doc.BeepCount();
    const int runs = prompts.parallelRuns;
    EXPECT_FALSE(doc.OnParallelTrack());
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_EQ(prompts.parallelRuns, runs);
}

// With flex allowed, a straight without a library match gets a flex straight of its length;
// a whole run gets one piece beside each of its pieces, in one step.
TEST_F(ParallelTest, FlexStandsInWhereNoLibraryPieceFits) {
    EnableFlex();
    CGleis* source = Run({kLongStraight, kStraight});
    doc.SetCurrentPos(source);
    Choose(60.0f, 0, true, true);
    const uint64_t steps = doc.CheckPointCount();
    platform::MessageRecorder messages;
    ASSERT_TRUE(doc.OnParallelTrack());
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(doc.CheckPointCount(), steps + 1);
    ASSERT_EQ(doc.GetElementCount(), 4);
    const CGleis* flex = std::next(doc.Elements().begin(), 2)->get();
    const CGleisDef* def = TheTrackApp().FindGleisDef(flex->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strKind, "F");
    EXPECT_FLOAT_EQ(def->m_fLength, 130.0f);
    EXPECT_NEAR(flex->m_y, 60.0f, 1e-3f);
    EXPECT_EQ(Last()->m_nKey, kStraight);
    EXPECT_NEAR(Last()->m_x, 130.0f, 1e-3f);
    EXPECT_NEAR(Last()->m_y, 60.0f, 1e-3f);
    // The two new pieces meet end to end and are joined.
    EXPECT_EQ(Last()->m_arrEndLinks[0], flex);
}

// Bending at a joint turns the smaller side about it; on a tie the neighbour's side. The live
// preview of 3 then 5 degrees ends in a bend of 5 degrees, one step "Bend".
TEST_F(ParallelTest, BendTurnsTheSmallerSideAboutTheJoint) {
    struct Case {
        int pieces;
        int jointAfter; // the current end is this piece's second end
        std::vector<int> turned;
    };
    const Case cases[] = {{3, 0, {0}}, {3, 1, {2}}, {2, 0, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces * 10 + c.jointAfter);
        doc.OnNewDocument();
        doc.m_insertPoint = {0.0f, 0.0f, 0.0f};
        std::vector<CGleis*> pieces;
        for (int i = 0; i < c.pieces; ++i) {
            ASSERT_GE(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 0);
            pieces.push_back(doc.GetLastInserted());
        }
        doc.SetCurrentEnd(doc.LookupEndPosition(pieces[static_cast<size_t>(c.jointAfter)], 2));
        prompts.previews = {3.0f, 5.0f};
        prompts.bend = 5.0f;
        prompts.bendOk = true;
        const uint64_t steps = doc.CheckPointCount();
        ASSERT_TRUE(doc.OnBendTrack());
        EXPECT_EQ(doc.CheckPointCount(), steps + 1);
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::Bend);
        const float pivotX = 100.0f * static_cast<float>(c.jointAfter + 1);
        for (int i = 0; i < c.pieces; ++i) {
            const CGleis* e = pieces[static_cast<size_t>(i)];
            const bool turned = std::find(c.turned.begin(), c.turned.end(), i) != c.turned.end();
            const float angle = turned ? 5.0f * 0.01745329f : 0.0f;
            EXPECT_NEAR(e->m_angle, angle, 1e-5f) << i;
            // Each piece's origin turned about the pivot.
            const float u = 100.0f * static_cast<float>(i) - pivotX;
            const float ux = turned ? u * std::cos(angle) : u, uy = turned ? u * std::sin(angle) : 0.0f;
            EXPECT_NEAR(e->m_x, pivotX + ux, 1e-3f) << i;
            EXPECT_NEAR(e->m_y, uy, 1e-3f) << i;
        }
        EXPECT_EQ(doc.MarkedCount(), 0);
        ASSERT_TRUE(doc.HasCurrentEnd());
        EXPECT_EQ(doc.CurrentEnd().m_pElement, pieces[static_cast<size_t>(c.jointAfter)]);
    }
}

// Cancel after a live preview leaves the saved plan byte for byte as it was, with no step; a
// run that closes a loop gives message 21 and no dialog.
TEST_F(ParallelTest, BendCancelAndLoopLeaveThePlan) {
    CGleis* a = Run({kStraight, kStraight});
    doc.SetCurrentEnd(doc.LookupEndPosition(a, 2));
    const std::string before = SavedPlanBytes(doc);
    const uint64_t steps = doc.CheckPointCount();
    prompts.previews = {3.0f, -4.5f};
    prompts.bendOk = false;
    EXPECT_FALSE(doc.OnBendTrack());
    EXPECT_EQ(doc.CheckPointCount(), steps);
    EXPECT_EQ(SavedPlanBytes(doc), before);

    CGleis* b = Last();
    JoinEnds(b, 1, a, 0); // the two pieces now close a loop
    doc.SetCurrentEnd(doc.LookupEndPosition(a, 2));
    prompts.previews = {};
    prompts.bend = 2.0f;
    prompts.bendOk = true;
    platform::MessageRecorder messages;
    EXPECT_FALSE(doc.OnBendTrack());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, Text(IDS_CONNECTED_ELSEWHERE));
    EXPECT_EQ(doc.CheckPointCount(), steps);
    EXPECT_EQ(a->m_angle, 0.0f);
    EXPECT_EQ(doc.MarkedCount(), 0);
}

// The section of a piece is its run with the buffer stops at its ends: all marked, the length
// summed; without a piece a beep.
TEST_F(ParallelTest, TrackSectionLengthMarksTheRunAndItsBufferStops) {
    CGleis* first = Run({kStraight, kStraight, kLongStraight, kBuffer});
    Run({kStraight}, 0.0f, 0.0f, 500.0f); // apart from the run
    doc.SetCurrentPos(first);
    const uint64_t steps = doc.CheckPointCount();
    EXPECT_FLOAT_EQ(doc.OnTrackSectionLength(), 380.0f);
    EXPECT_EQ(doc.MarkedCount(), 4);
    EXPECT_FALSE(Last()->m_bMarked);
    EXPECT_EQ(doc.GetCurrentPos(), nullptr);
    EXPECT_EQ(doc.CheckPointCount(), steps);
    EXPECT_EQ(CTrackDoc::SectionLengthText(380.0f), "Marked length:  0.38 m");
    doc.ClearMarks();
    const int beeps = doc.BeepCount();
    EXPECT_LT(doc.OnTrackSectionLength(), 0.0f);
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
}

// A path of 2 points is not smoothed: the heights follow the straight segment by the grade the
// dialog gives, as one step "Inclined plane"; Cancel changes nothing.
TEST_F(ParallelTest, ComplexSlopeFollowsATwoPointPath) {
    CGleis* first = Run({kStraight, kStraight, kStraight});
    for (const auto& e : doc.Elements())
        doc.MarkElement(e.get(), true);
    prompts.grade = 2.0f;
    prompts.slopeOk = false;
    const std::string state = PlanState(doc);
    const uint64_t steps = doc.CheckPointCount();
    EXPECT_FALSE(doc.ApplyComplexSlope({{0.0f, 5.0f}, {300.0f, 5.0f}}));
    EXPECT_EQ(PlanState(doc), state);
    EXPECT_FLOAT_EQ(prompts.slopeShown.length, 300.0f);
    prompts.slopeOk = true;
    ASSERT_TRUE(doc.ApplyComplexSlope({{0.0f, 5.0f}, {300.0f, 5.0f}}));
    EXPECT_EQ(doc.CheckPointCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InclinedPlane);
    const std::vector<CGleis*> run = {first, first->m_arrEndLinks[1],
                                      first->m_arrEndLinks[1]->m_arrEndLinks[1]};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run[size_t(i)]->m_nHeight0, 2 * i) << i;
        EXPECT_EQ(run[size_t(i)]->m_nHeight1, 2 * i + 2) << i;
    }
}

// Beside flex track a flex piece of the same kind is made: a straight of the length, a curve of
// the radius less the distance, a point list offset point by point with its polyline length.
// An old flex piece gives message 138, a system without flex track message 291; neither lays.
TEST_F(ParallelTest, FlexSourcesGetFlexPiecesBeside) {
    FlexParams params;
    params.widthCode = 30.0f;
    struct Case {
        const char* name;
        std::unique_ptr<CGleisDef> def;
        bool flex;
        unsigned message;
        const char* text; // of the new piece's definition; nullptr: nothing laid
        float length;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"straight", MakeFlexDefinition(55100, params, 130.0f, 0.0f), true, 0, "Flexgleis R-", 130.0f});
    cases.push_back({"curve", MakeFlexDefinition(55101, params, 500.0f, 30.0f), true, 0,
                     "Flexgleis R560/30\xB0\n", FlexCurveLength(560.0f, 30.0f)});
    auto old = std::make_unique<CGleisDef>(55102, "Flex", "", "18xs", "F", 0.0f, 100.0f, 0.0f, "Old\n",
                                           "B30,Dp+,b,L100,E", 2, 0, 0, 0, 0);
    cases.push_back({"old flex", std::move(old), true, IDS_PARALLEL_OLD_FLEX, nullptr, 0.0f});
    cases.push_back({"no flex track", MakeFlexDefinition(55103, params, 130.0f, 0.0f), false,
                     IDS_PARALLEL_NO_FLEX, nullptr, 0.0f});
    auto list = std::make_unique<CGleisDef>(55104, "Flex", "", "18xs", "F", 0.0f, 250.0f, 0.0f, "Points\n",
                                            ArcPointList(9, 500.0f, 0.5f), 2, 0, 0, 0, 0);
    cases.push_back({"point list", std::move(list), true, 0, "Points\n", -1.0f});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.OnNewDocument();
        app().m_strLibParam[static_cast<size_t>('F' - 'A')] = c.flex ? "Flex,900,18xs" : "";
        const uint16_t key = c.def->m_nKey;
        CGleisDef* def = app().GetGleisList().Add(std::move(c.def));
        app().m_mapKeyToDef[key] = def;
        CGleis* source = Run({key});
        doc.SetCurrentPos(source);
        Choose(60.0f);
        const uint64_t steps = doc.CheckPointCount();
        const std::string state = PlanState(doc);
        platform::MessageRecorder messages;
        EXPECT_EQ(doc.OnParallelTrack(), c.text != nullptr);
        ASSERT_EQ(messages.Count(), c.message != 0 ? 1u : 0u);
        if (c.message != 0) {
            EXPECT_EQ(messages.Last().text, Text(c.message));
        }
        if (c.text == nullptr) {
            EXPECT_EQ(PlanState(doc), state);
            EXPECT_EQ(doc.CheckPointCount(), steps);
            continue;
        }
        EXPECT_EQ(doc.CheckPointCount(), steps + 1);
        ASSERT_EQ(doc.GetElementCount(), 2);
        const CGleisDef* made = TheTrackApp().FindGleisDef(Last()->m_nKey);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made->m_nKey, key);
        EXPECT_EQ(made->m_strKind, "F");
        EXPECT_EQ(made->m_strText, c.text);
        if (c.length > 0.0f) {
            EXPECT_NEAR(made->m_fLength, c.length, 0.01f);
        } else { // the point list: shorter by the distance, as the polyline is
            EXPECT_TRUE(made->IsPointListFlex());
            EXPECT_NEAR(made->m_fLength, 440.0f * 0.5f, 0.5f);
        }
        EXPECT_NEAR(Last()->m_y, source->m_y + 60.0f, 1e-3f);
    }
}

// Beside a library curve the curve of the same angle whose radius fits is laid, turned as the
// source; without one, flex of the wanted radius and angle.
TEST_F(ParallelTest, CurvesGetTheCurveOfTheFittingRadius) {
    constexpr uint16_t kCurve = 1020, kWider = 1021;
    AddDef(kCurve, "Bogen", "R360", "", "B", 1, 188.5f, "Curve\n", "BK30,360,BE#K30,360,", 2)
        ->m_nVariantCount = 1;
    AddDef(kWider, "Bogen", "R420", "", "B", 1, 219.9f, "Curve\n", "BK30,420,BE#K30,420,", 2)
        ->m_nVariantCount = 1;
    app().RebuildSymbolMaps();
    EnableFlex();
    for (bool inLibrary : {true, false}) {
        SCOPED_TRACE(inLibrary);
        CGleisVerbindRecord wider;
        wider.nKey = kWider;
        wider.fRadius = -420.0f;
        wider.fHalfAngle = -30.0f * kDegToRad / 2;
        app().GetGleisList().m_arrGleisVerbind.clear();
        if (inLibrary)
            app().GetGleisList().m_arrGleisVerbind.push_back(wider);
        doc.OnNewDocument();
        CGleis* source = Run({kCurve});
        doc.SetCurrentPos(source);
        Choose(60.0f, 0, true);
        ASSERT_TRUE(doc.OnParallelTrack());
        ASSERT_EQ(doc.GetElementCount(), 2);
        const CGleis* piece = Last();
        EXPECT_EQ(piece->m_nVariant, source->m_nVariant);
        const CGleisDef* def = TheTrackApp().FindGleisDef(piece->m_nKey);
        ASSERT_NE(def, nullptr);
        if (inLibrary) {
            EXPECT_EQ(piece->m_nKey, kWider);
        } else {
            EXPECT_EQ(def->m_strText, "Flexgleis R420/30\xB0\n");
        }
    }
}

// Along a plate edge the symbol selected in the symbol bar is laid beside the edge's direction;
// with none selected the command beeps before any dialog.
TEST_F(ParallelTest, APlateEdgeGetsTheSelectedSymbol) {
    constexpr uint16_t kTurnedPlate = 1030;
    AddDef(kTurnedPlate, "Platte", "P", "", "G", 1, 0, "Plate\n", "T90,0,Dp,500,", 0);
    app().RebuildSymbolMaps();
    CGleis* plate = doc.AddElement(kTurnedPlate, 100.0f, 100.0f, 0.0f, 0, 9, 0);
    ASSERT_NE(plate, nullptr);
    doc.SetCurrentPos(plate);
    const int beeps = doc.BeepCount();
    EXPECT_FALSE(doc.OnParallelTrack());
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_EQ(prompts.parallelRuns, 0);
    app().m_nSelectedBarSymbol = kStraight;
    Choose(60.0f, 0, true, true);
    prompts.parallel.plate = true;
    prompts.parallel.currentLayer = true;
    ASSERT_TRUE(doc.OnParallelTrack());
    EXPECT_TRUE(prompts.shown.plate);
    EXPECT_TRUE(prompts.shown.leftRight); // the edge heads up the screen
    EXPECT_FALSE(prompts.shown.wholeSection);
    ASSERT_EQ(doc.GetElementCount(), 2);
    EXPECT_EQ(Last()->m_nKey, kStraight);
    EXPECT_NEAR(Last()->m_angle, kHalfPi, 1e-5f);
    // Octant 6 turns the distance: the piece lies right of the upward edge.
    EXPECT_NEAR(Last()->m_x, 160.0f, 1e-3f);
    EXPECT_NEAR(Last()->m_y, 100.0f, 1e-3f);
    // A plate keeps the stored options as they were.
    EXPECT_FALSE(app().ParallelTrackSetting().wholeSection);
}

// The profile of the run between two marked pieces opens in the sheet with the profile page
// alone; OK writes the heights the page laid as one step, Cancel none; the marks go. Two pieces
// that bound no run give a beep and no sheet.
TEST_F(ParallelTest, SectionProfileRunsBetweenTwoMarkedPieces) {
    struct Sheet : PropertySheetRunner {
        bool ok = false;
        int runs = 0;
        std::vector<int> pages;
        bool Run(CTrackDoc&, PropertyRequest& request) override {
            ++runs;
            pages = request.pages;
            request.profile.ApplyGrade(2.0f, false);
            return ok;
        }
    } sheet;
    CGleis* first = Run({kStraight, kStraight, kStraight});
    CGleis* last = Last();
    auto markEnds = [&] {
        doc.MarkElement(first, true);
        doc.MarkElement(last, true);
        doc.SetCurrentPos(first);
    };
    markEnds();
    const std::string state = PlanState(doc);
    EXPECT_FALSE(doc.ShowSectionProfile(sheet));
    EXPECT_EQ(sheet.pages, std::vector<int>{kPageProfile});
    EXPECT_EQ(doc.MarkedCount(), 0);
    doc.SetCurrentPos(nullptr);
    EXPECT_EQ(PlanState(doc), state);
    markEnds();
    sheet.ok = true;
    const uint64_t steps = doc.CheckPointCount();
    ASSERT_TRUE(doc.ShowSectionProfile(sheet));
    EXPECT_EQ(doc.CheckPointCount(), steps + 1);
    EXPECT_EQ(first->m_nHeight0 + last->m_nHeight1, 6);
    EXPECT_EQ(std::abs(first->m_nHeight0 - last->m_nHeight1), 6);
    CGleis* apart = Run({kStraight}, 0.0f, 0.0f, 500.0f);
    doc.MarkElement(first, true);
    doc.MarkElement(apart, true);
    doc.SetCurrentPos(first);
    const int beeps = doc.BeepCount();
    EXPECT_FALSE(doc.ShowSectionProfile(sheet));
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_EQ(sheet.runs, 2);
}

// A turnout on the path takes the height at its first end and the grade along it (tenths of a
// percent); pieces that are not marked keep theirs.
TEST_F(ParallelTest, ComplexSlopeGivesATurnoutItsGrade) {
    CGleis* turnout = Run({kTurnout}, 0.0f, 100.0f, 0.0f);
    CGleis* apart = Run({kStraight}, 0.0f, 0.0f, 500.0f);
    doc.MarkElement(turnout, true);
    prompts.grade = 2.0f;
    ASSERT_TRUE(doc.ApplyComplexSlope({{0.0f, 0.0f}, {150.0f, 0.0f}, {300.0f, 0.0f}}));
    EXPECT_EQ(turnout->m_nHeight0, 2);
    EXPECT_EQ(turnout->m_nHeight1, 20);
    EXPECT_EQ(apart->m_nHeight0, 0);
    EXPECT_EQ(apart->m_nHeight1, 0);
}
