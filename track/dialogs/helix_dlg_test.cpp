// The helix dialog: its track lists, the recalculation of heights and grades, the parallel end,
// the window form, and Insert/Helix through it.

#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/helix_dlg.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/geometry.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cmath>

namespace {

constexpr uint16_t kCurve30 = 2101;  // 30 degrees, radius 360
constexpr uint16_t kCurve7 = 2102;   // 7.5 degrees, radius 400
constexpr uint16_t kCurve36 = 2103;  // 36 degrees, radius 500
constexpr uint16_t kCurve30b = 2104; // 30 degrees, radius 360 as well (another maker)

float HalfAngle(float degrees) {
    return degrees * kPi / 360.0f;
}

} // namespace

class HelixDlgTest : public PlanTest {
protected:
    HelixDlgTest() {
        AddDef(kCurve30, "Bogen", "R1", "", "B", 1, 188.5f, "Curve 30\n", "BK30,360,BE", 2)->m_nVariantCount =
            1;
        AddDef(kCurve7, "Bogen7", "R2", "", "B", 1, 52.4f, "Curve 7.5\n", "BK7.5,400,BE", 2);
        AddDef(kCurve36, "Bogen36", "R3", "", "B", 1, 314.2f, "Curve 36\n", "BK36,500,BE", 2);
        AddDef(kCurve30b, "Bogen30", "R4", "", "B", 1, 188.5f, "Other 30\n", "BK30,360,BE", 2);
        app().m_fLibParam[static_cast<size_t>('c' - 'a')] = 30.0f;
        app().RebuildSymbolMaps();
        auto& records = app().GetGleisList().m_arrGleisVerbind;
        records = {{kCurve30, 0, 360.0f, 186.4f, HalfAngle(30), 1},
                   {kStraight, 0, 100.0f, 100.0f, 0.0f, 1},
                   {kCurve7, 0, 400.0f, 52.3f, HalfAngle(7.5f), 1},
                   {kCurve36, 0, 500.0f, 309.0f, HalfAngle(36), 1},
                   {kTurnout, 0, 100.0f, 100.0f, 0.0f, 1},
                   {kCurve30b, 0, 360.0f, 186.4f, HalfAngle(30), 1}};
        RememberedHelixValues() = HelixValues();
        doc.OnNewDocument();
        EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
        start = doc.GetLastInserted();
    }
    ~HelixDlgTest() override { RememberedHelixValues() = HelixValues(); }

    void UseFlex() { app().m_strLibParam[static_cast<size_t>('F' - 'A')] = "Flex,900,18xs"; }
    static std::vector<std::string> Texts(const std::vector<HelixTrackEntry>& list) {
        std::vector<std::string> texts;
        for (const HelixTrackEntry& e : list)
            texts.push_back(e.text);
        return texts;
    }
    // The pieces laid after the start straight, in the order they were joined.
    std::vector<CGleis*> Run() const { return JoinedRun(start); }

    CTrackDoc doc;
    CGleis* start = nullptr;
};

// Curves are offered when their angle divides the total angle (with the count of pieces),
// never below 10 degrees; straights are the exit tracks, turnouts neither; flex closes both
// lists only when the system has it.
TEST_F(HelixDlgTest, TheTrackListsHoldTheCurvesThatMakeUpTheTotalAngle) {
    struct Case {
        int turns, quarters;
        bool flex;
        std::vector<std::string> spirals;
    };
    const Case cases[] = {
        {2, 0, false, {"Bogen (24x) - Curve 30", "Bogen36 (20x) - Curve 36", "Bogen30 (24x) - Other 30"}},
        {2, 1, false, {"Bogen (27x) - Curve 30", "Bogen30 (27x) - Other 30"}},
        {0, 0, false, {}},
        {1,
         0,
         true,
         {"Bogen (12x) - Curve 30", "Bogen36 (10x) - Curve 36", "Bogen30 (12x) - Other 30",
          "Flex - Flexgleis"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turns << "/" << c.quarters);
        if (c.flex)
            UseFlex();
        HelixValues v = doc.HelixPreset();
        v.turns = c.turns;
        v.quarterTurns = c.quarters;
        CHelixDlg dlg(doc, v);
        dlg.OnInitDialog();
        EXPECT_EQ(Texts(dlg.m_spiralList), c.spirals);
        std::vector<std::string> exits = {"Gerade - Straight"};
        if (c.flex)
            exits.push_back("Flex - Flexgleis");
        EXPECT_EQ(Texts(dlg.m_exitList), exits);
    }
}

// Fewer curves after a change of turns keep the selection within the list; the second list
// leaves out the chosen spiral's radius; the choices set the radii and which edits are open.
TEST_F(HelixDlgTest, ChoicesSetTheRadiiAndTheSecondListLeavesOutTheSameRadius) {
    UseFlex();
    HelixValues v = doc.HelixPreset();
    v.turns = 2;
    v.parallel = true;
    v.quarterTurns = 0;
    v.spiralKey = kCurve36;
    v.exitKey = kStraight;
    v.radius1 = 333.33f;
    v.exitLength = 55.55f;
    CHelixDlg dlg(doc, v);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_nSpiral, 1);
    EXPECT_EQ(dlg.m_fRadius, 500.0f);
    EXPECT_FALSE(dlg.m_bRadiusEnabled);
    EXPECT_EQ(dlg.m_fExitLength, 100.0f);
    EXPECT_FALSE(dlg.m_bExitLengthEnabled);
    dlg.m_nSpiral = 0; // the 30-degree curve of radius 360
    dlg.SpiralChanged();
    EXPECT_EQ(Texts(dlg.m_secondSpiralList),
              (std::vector<std::string>{"Bogen36 (20x) - Curve 36", "Flex - Flexgleis"}));
    dlg.m_nSecondSpiral = 1;
    dlg.m_nExit = 1;
    dlg.ExitOrSecondSpiralChanged();
    EXPECT_TRUE(dlg.m_bRadius2Enabled);
    EXPECT_TRUE(dlg.m_bExitLengthEnabled);
    EXPECT_FLOAT_EQ(dlg.m_fExitLength, 100.0f);
    // A quarter more: the 36-degree curve drops out, the selections stay within the lists.
    dlg.m_nSpiral = 3; // flex
    dlg.m_nQuarterTurns = 1;
    dlg.TurnsChanged();
    EXPECT_EQ(
        Texts(dlg.m_spiralList),
        (std::vector<std::string>{"Bogen (27x) - Curve 30", "Bogen30 (27x) - Other 30", "Flex - Flexgleis"}));
    EXPECT_EQ(dlg.m_nSpiral, 2);
    EXPECT_TRUE(dlg.m_bRadiusEnabled);
    const HelixValues out = dlg.Values();
    EXPECT_EQ(out.spiralKey, 0);
    EXPECT_EQ(out.exitKey, 0);
    EXPECT_EQ(out.quarterTurns, 1);
}

// Each input kind brings the other values in line; the typed one stays as typed and the
// computed grades are shown in steps of 0.2. OK needs more than half the tunnel height per turn.
TEST_F(HelixDlgTest, RecalculationFollowsTheValueThatChanged) {
    struct Case {
        CHelixDlg::Change kind;
        int start, end;
        float grade, parallelGrade;
        int perTurn;
        int wantEnd;
        float wantGrade, wantParallelGrade;
        int wantPerTurn;
    };
    // Two turns: the spirals are 3000 and 2000 mm long.
    const Case cases[] = {
        {CHelixDlg::kHeights, 0, 60, 0, 0, 0, 60, 2.0f, 3.0f, 30},
        {CHelixDlg::kGradeChanged, 0, 0, 2.5f, 0, 0, 75, 2.5f, 3.8f, 38},
        {CHelixDlg::kParallelGradeChanged, 0, 0, 0, 1.5f, 0, 30, 1.0f, 1.5f, 15},
        {CHelixDlg::kHeightPerTurnChanged, 0, 0, 0, 0, 50, 100, 3.4f, 5.0f, 50},
        {CHelixDlg::kHeightPerTurnChanged, 20, 0, -1.0f, 0, 50, -80, -3.4f, -5.0f, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.grade);
        HelixValues v = doc.HelixPreset();
        v.turns = 2;
        v.quarterTurns = 0;
        CHelixDlg dlg(doc, v);
        dlg.OnInitDialog();
        dlg.m_fRadius = 3000.0f / (4.0f * kPi);
        dlg.m_fRadius2 = 2000.0f / (4.0f * kPi);
        dlg.m_nStartHeight = c.start;
        dlg.m_nEndHeight = c.end;
        dlg.m_fGrade = c.grade;
        dlg.m_fParallelGrade = c.parallelGrade;
        dlg.m_nHeightPerTurn = c.perTurn;
        dlg.Recalculate(c.kind);
        EXPECT_EQ(dlg.m_nEndHeight, c.wantEnd);
        EXPECT_NEAR(dlg.m_fGrade, c.wantGrade, 1e-4f);
        EXPECT_NEAR(dlg.m_fParallelGrade, c.wantParallelGrade, 1e-4f);
        EXPECT_EQ(dlg.m_nHeightPerTurn, c.wantPerTurn);
        EXPECT_EQ(dlg.m_bShowGrade, c.kind != CHelixDlg::kGradeChanged);
        EXPECT_EQ(dlg.m_bShowEndHeight, c.kind != CHelixDlg::kHeights);
    }
    // H0, the default tunnel height of 90: more than 45 mm per turn.
    HelixValues v = doc.HelixPreset();
    CHelixDlg dlg(doc, v);
    dlg.OnInitDialog();
    for (const auto& [perTurn, enabled] : {std::pair{40, false}, {46, true}, {50, true}}) {
        dlg.m_nHeightPerTurn = perTurn;
        dlg.HeightPerTurnChanged();
        EXPECT_EQ(dlg.m_bOkEnabled, enabled) << perTurn;
    }
    dlg.m_nTurns = 0; // no turn at all
    dlg.m_nQuarterTurns = 0;
    dlg.TurnsChanged();
    EXPECT_FALSE(dlg.m_bOkEnabled);
}

// The second spiral's start: a free end beside the start, within the tolerances, is found and
// copied; equal radii look for none.
TEST_F(HelixDlgTest, TheParallelEndIsFoundBesideTheStart) {
    const CVerbindPos startEnd = doc.CurrentEnd();
    UseFlex();
    HelixValues v = doc.HelixPreset();
    v.parallel = true;
    v.spiralKey = 0;
    v.secondSpiralKey = 0;
    v.radius1 = 400.0f;
    v.radius2 = 400.0f;
    CHelixDlg dlg(doc, v);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_strInfo, "+++ No connection found for parallel track +++");
    EXPECT_FALSE(dlg.m_bHasParallelEnd);
    // A straight whose free end lies 60 mm to the left of the start, facing the same way.
    CGleis* beside =
        doc.AddElement(kStraight, startEnd.m_x - 100.0f, startEnd.m_y + 60.0f, startEnd.m_angle, 0, 9, 0);
    doc.RecalcElementEnds(beside);
    dlg.m_fRadius2 = 340.0f;
    dlg.RadiusChanged();
    EXPECT_EQ(dlg.m_strInfo, "+++ Connection for parallel track available +++");
    ASSERT_TRUE(dlg.m_bHasParallelEnd);
    EXPECT_EQ(dlg.m_parallelEnd.m_pElement, beside);
    EXPECT_EQ(dlg.Values().parallelEnd.m_nEnd, 2);
    dlg.m_nRight = 1; // to the right the point lies on the other side
    dlg.DirectionChanged();
    EXPECT_FALSE(dlg.m_bHasParallelEnd);
    EXPECT_NEAR(dlg.m_parallelPoint.y, startEnd.m_y - 60.0f, 1e-3f);
    dlg.m_bParallel = 0;
    dlg.ParallelChanged();
    EXPECT_EQ(dlg.m_strInfo, "");
}

// Insert/Helix: the dialog starts at the height of the current end; Cancel leaves the saved
// plan byte for byte and takes no step; OK lays what the builder lays as one step "Helix" and
// remembers the values; without a free end the command beeps and shows nothing.
TEST_F(HelixDlgTest, InsertHelixRunsTheDialogAndTakesOneStep) {
    int immediate = 1, relative = 1;
    CEditDialogs dialogs(&immediate, &relative);
    ScopedEditPrompts prompts(dialogs);
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    start->m_nHeight1 = 10;

    const std::string before = SavedPlanBytes(doc);
    const size_t steps = doc.UndoCount();
    runner.Push({CHelixDlg::kId, {}, platform::IDCANCEL});
    EXPECT_FALSE(doc.OnInsertHelix());
    ASSERT_EQ(runner.Records().size(), 1u);
    EXPECT_EQ(runner.Records()[0].shown.at(CHelixDlg::kStartHeight), "10");
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_TRUE(SavedPlanBytes(doc) == before);

    // Too little height per turn keeps the dialog open.
    runner.Push({CHelixDlg::kId, {{CHelixDlg::kEndHeight, "50"}}, platform::IDOK});
    EXPECT_FALSE(doc.OnInsertHelix());
    EXPECT_TRUE(runner.Records().back().refused);
    EXPECT_EQ(doc.UndoCount(), steps);

    runner.Push({CHelixDlg::kId,
                 {{CHelixDlg::kTurns, "2"},
                  {CHelixDlg::kQuarterTurns, "0"},
                  {CHelixDlg::kSpiral, "0"},
                  {CHelixDlg::kExit, "0"},
                  {CHelixDlg::kEndHeight, "130"},
                  {CHelixDlg::kLeft, "1"}, // to the right
                  {CHelixDlg::kTunnel, "0"}},
                 platform::IDOK},
                [](platform::Dialog& d) {
                    // The curves are listed for the turns the user chose.
                    auto& dlg = static_cast<CHelixDlg&>(d);
                    dlg.m_nTurns = 2;
                    dlg.m_nQuarterTurns = 0;
                    dlg.TurnsChanged();
                });
    ASSERT_TRUE(doc.OnInsertHelix());
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Helix);
    const std::vector<CGleis*> run = Run();
    ASSERT_EQ(run.size(), 25u);
    for (size_t i = 0; i < 24; ++i)
        EXPECT_EQ(run[i]->m_nKey, kCurve30) << i;
    EXPECT_EQ(run[24]->m_nKey, kStraight);
    EXPECT_EQ(run[24]->m_nHeight0, 130);
    EXPECT_EQ(RememberedHelixValues().turns, 2);
    EXPECT_EQ(RememberedHelixValues().spiralKey, kCurve30);
    EXPECT_EQ(doc.HelixPreset().spiralKey, kCurve30);

    // The current end now joined (or none): a beep, no dialog, no change.
    const std::vector<const CVerbindPos*> ends = {doc.LookupEndPosition(start, 2), nullptr};
    for (const CVerbindPos* end : ends) {
        doc.SetCurrentEnd(end);
        const std::string state = PlanState(doc);
        const int beeps = doc.BeepCount();
        const size_t records = runner.Records().size();
        EXPECT_FALSE(doc.OnInsertHelix());
        EXPECT_EQ(doc.BeepCount(), beeps + 1);
        EXPECT_EQ(runner.Records().size(), records);
        EXPECT_EQ(doc.UndoCount(), steps + 1);
        EXPECT_TRUE(PlanState(doc) == state);
    }
    EXPECT_TRUE(runner.Exhausted());
}

// The form: title, control ids and texts; typing a grade sets the end height without rewriting
// the grade, and enables OK once the height per turn is enough.
TEST_F(HelixDlgTest, TheFormRecalculatesWhileTyping) {
    platform::QtModalRunner runner;
    RegisterEditForms(runner);
    platform::ScopedModalRunner scope(runner);
    HelixValues v = doc.HelixPreset();
    v.turns = 2;
    v.quarterTurns = 0;
    v.spiralKey = kCurve30;
    bool checked = false;
    runner.beforeExec = [&](QDialog& form) {
        QTimer::singleShot(0, &form, [&] {
            EXPECT_EQ(form.windowTitle(), "Helix");
            auto* ok = form.findChild<QPushButton*>(QString::number(platform::IDOK));
            EXPECT_FALSE(ok->isEnabled());
            auto* spiral = form.findChild<QComboBox*>(QString::number(CHelixDlg::kSpiral));
            ASSERT_NE(spiral, nullptr);
            EXPECT_EQ(spiral->currentText(), "Bogen (24x) - Curve 30");
            EXPECT_FALSE(form.findChild<QLineEdit*>(QString::number(CHelixDlg::kRadius))->isEnabled());
            auto* quarters = form.findChild<QComboBox*>(QString::number(CHelixDlg::kQuarterTurns));
            EXPECT_EQ(quarters->itemText(3), "3/4");
            bool labelled = false;
            for (QLabel* label : form.findChildren<QLabel*>())
                labelled |= label->text() == "&Slope track / parallel track (in%):";
            EXPECT_TRUE(labelled);
            // Two turns of radius 360: 4523.9 mm; 2.5 % climbs 113 mm, 57 per turn.
            auto* grade = form.findChild<QDoubleSpinBox*>(QString::number(CHelixDlg::kGrade));
            grade->setFocus();
            grade->selectAll();
            QTest::keyClicks(grade, QLocale().toString(2.5, 'f', 1));
            EXPECT_EQ(form.findChild<QSpinBox*>(QString::number(CHelixDlg::kEndHeight))->value(), 113);
            EXPECT_EQ(form.findChild<QSpinBox*>(QString::number(CHelixDlg::kHeightPerTurn))->value(), 57);
            EXPECT_DOUBLE_EQ(grade->value(), 2.5);
            EXPECT_TRUE(ok->isEnabled());
            checked = true;
            form.findChild<QPushButton*>(QString::number(platform::IDCANCEL))->click();
        });
    };
    CHelixDlg dlg(doc, v);
    EXPECT_EQ(dlg.Run(), platform::IDCANCEL);
    EXPECT_TRUE(checked);
}
