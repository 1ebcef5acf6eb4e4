// The new-track wizard's document side: the pages a kind leads through, the remembered values,
// the presets from a piece's record, and the run from the reserved number to the own symbol.

#include "track/document/create_track.h"
#include "track/document/edit_prompts.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"
#include "track/library/own_symbols.h"

#include <functional>

namespace {

// The wizard answers as the test says; what it was started with is kept.
class WizardPrompts : public CEditPrompts {
public:
    // Unset by default, and then the wizard counts as cancelled. A test that only looks at the
    // starting values needs no answer; one that edits changes the values through the reference and
    // returns true for Finish.
    std::function<bool(NewTrackWizardValues&)> answer;
    // One entry per opening of the wizard, so the size also tells whether it was opened at all.
    std::vector<NewTrackWizardValues> shown;
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    // The copy is taken before `answer` runs, because `answer` edits the same object. Taken
    // afterwards, `shown` would hold the user's input instead of the starting values.
    bool RunNewTrackWizard(NewTrackWizardValues& values) override {
        shown.push_back(values);
        return answer ? answer(values) : false;
    }
};

// `wizard` is declared ahead of `prompts`, so it exists when `prompts` is built from it and is
// still there when `prompts` is destroyed. Swapping the two members would break both ends of that.
class CreateTrackTest : public PlanTest {
protected:
    CreateTrackTest() : prompts(wizard) {}
    WizardPrompts wizard;
    ScopedEditPrompts prompts;
    platform::MessageRecorder messages;
};

} // namespace

TEST(WizardPages, EachKindLeadsThroughItsPages) {
    struct Case {
        // The flags follow the order of WizardPage. {1, 1, 0, 1, 0, 0, 0, 1} for a turnout
        // therefore means general, straight, first turnout page and properties.
        int kind, road;
        std::array<bool, kWizPageCount> pages; // general ... properties
    } const cases[] = {
        {kWizStraight, 0, {1, 1, 0, 0, 0, 0, 0, 1}},      {kWizCurve, 0, {1, 0, 1, 0, 0, 0, 0, 1}},
        {kWizTurnout, 0, {1, 1, 0, 1, 0, 0, 0, 1}},       {kWizCurvedTurnout, 0, {1, 0, 0, 1, 1, 0, 0, 1}},
        {kWizWye, 0, {1, 0, 0, 1, 1, 0, 0, 1}},           {kWizThreeWay, 0, {1, 1, 0, 1, 1, 0, 0, 1}},
        {kWizCrossing, 0, {1, 0, 0, 0, 0, 1, 0, 1}},      {kWizStraight, 1, {1, 1, 0, 0, 0, 0, 0, 1}},
        {kWizCurve, 1, {1, 0, 1, 0, 0, 0, 0, 1}},         {kWizTurnout, 1, {1, 0, 0, 0, 0, 0, 1, 1}},
        {kWizCurvedTurnout, 1, {1, 1, 0, 0, 0, 0, 0, 1}}, // a road has no curved turnout: straight
    };
    // EXPECT lets the loop go on after a mismatch, and the streamed kind and road tell which row
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(WizardEnabledPages(c.kind, c.road), c.pages) << c.kind << " road " << c.road;
}

TEST(WizardPages, AppearanceCodes) {
    EXPECT_EQ(WizardAppearanceCode(1, 0, 0), "18xA");
    // Road type 3 gives 'A' + 3 = 'D'. The steel sleeper passed along has no effect on a road,
    // just as road type 3 has none on the concrete track below.
    EXPECT_EQ(WizardAppearanceCode(1, 2, 3), "18xD");
    EXPECT_EQ(WizardAppearanceCode(0, 1, 3), "bto");
    EXPECT_EQ(WizardAppearanceCode(0, 2, 0), "sta");
    EXPECT_EQ(WizardAppearanceCode(0, 0, 5), "");
    for (const char* code : {"18xA", "bto", "sta"})
        EXPECT_TRUE(IsWizardAppearanceCode(code)) << code;
    // The code must match as a whole: "18x" lacks its letter and "18xAB" has one too many.
    for (const char* file : {"18x", "house.fwk", "18xAB", ""})
        EXPECT_FALSE(IsWizardAppearanceCode(file)) << file;
}

TEST_F(CreateTrackTest, RememberedValuesComeBackRounded) {
    NewTrackWizardValues v = DefaultWizardValues();
    v.piece.kind = kWizTurnout;
    v.piece.width = 16;
    v.piece.length = 2.3f; // cut to hundredths it would come back as 2.29
    // The radius 437.25 and the 0.29 both have digits down to the hundredths, so a coarser
    // rounding would show when they are read back.
    v.piece.first = {12.5f, 437.25f, 10, 0.29f, 1};
    v.sleeper = 2;
    v.piece.sideWidth = 40;
    WriteWizardMemory(app().Profile(), v);
    EXPECT_EQ(app().Profile().GetInt(kWizardSection, "Gerade", 0), 230);

    // Reading into fresh defaults makes sure that the values checked below come from the profile
    // and not from `v`.
    NewTrackWizardValues back = DefaultWizardValues();
    ReadWizardMemory(app().Profile(), back, true);
    EXPECT_EQ(back.piece.kind, kWizTurnout);
    EXPECT_EQ(back.piece.width, 16);
    EXPECT_FLOAT_EQ(back.piece.length, 2.3f);
    EXPECT_FLOAT_EQ(back.piece.first.radius, 437.25f);
    EXPECT_FLOAT_EQ(back.piece.first.after, 0.29f);
    EXPECT_EQ(back.piece.first.direction, 1);
    EXPECT_EQ(back.sleeper, 2);
    EXPECT_EQ(back.piece.sideWidth, 40);

    // Without turnouts (a piece started from a definition) the turnout values stay as they were.
    NewTrackWizardValues kept = DefaultWizardValues();
    // The profile still holds the radius 437.25 written above, so a read that ignored the flag
    // would replace the default radius.
    ReadWizardMemory(app().Profile(), kept, false);
    EXPECT_FLOAT_EQ(kept.piece.first.radius, DefaultWizardValues().piece.first.radius);

    // Values no page can hold are brought into range.
    app().Profile().WriteInt(kWizardSection, "Trasse", -7);
    app().Profile().WriteInt(kWizardSection, "Typ", 99);
    // `back` still holds width 16 and the turnout kind from the first read. The results 4 and
    // kWizCrossing thus come from the out-of-range entries -7 and 99.
    ReadWizardMemory(app().Profile(), back, true);
    EXPECT_EQ(back.piece.width, 4);
    EXPECT_EQ(back.piece.kind, kWizCrossing);
}

TEST_F(CreateTrackTest, PresetsFromARecord) {
    WizardValues crossing;
    crossing.kind = kWizCrossing;
    crossing.width = 30;
    crossing.crossingKind = 3;
    crossing.crossStraight = 240;
    crossing.crossTrack = 230;
    crossing.crossDistStraight = 120;
    crossing.crossDistTrack = 110;
    crossing.crossAngle = 22.5f;
    CGleisDef* def =
        AddDef(55010, "Crossing", "", "bto", "A", 1, 470, "x\n", BuildWizardPiece(crossing).shape + "\n", 4);
    NewTrackWizardValues v = DefaultWizardValues();
    const float rememberedLength = v.piece.length;
    // ASSERT, because the checks below would only compare defaults if the record had not been
    // read.
    ASSERT_TRUE(PresetWizardFromDefinition(*def, v));
    EXPECT_EQ(v.piece.kind, kWizCrossing);
    EXPECT_EQ(v.piece.crossingKind, 3);
    EXPECT_FLOAT_EQ(v.piece.crossStraight, 240);
    EXPECT_FLOAT_EQ(v.piece.crossTrack, 230);
    EXPECT_FLOAT_EQ(v.piece.crossDistStraight, 120);
    EXPECT_FLOAT_EQ(v.piece.crossDistTrack, 110);
    EXPECT_FLOAT_EQ(v.piece.crossAngle, 22.5f);
    EXPECT_EQ(v.sleeper, 1);                           // concrete from the model file
    EXPECT_FLOAT_EQ(v.piece.length, rememberedLength); // 0 in the record leaves it

    WizardValues junction;
    junction.kind = kWizTurnout;
    junction.road = 1;
    junction.width = 80;
    junction.sideWidth = 50;
    junction.crossRoad = 1;
    // The same definition gets a new record and model file, while `v` keeps the crossing's values.
    // Its sleeper is still 1 here, so the 0 expected at the end shows that "18xB" resets it.
    def->m_strDescription = BuildWizardPiece(junction).shape + "\n";
    def->m_strModelFile = "18xB";
    ASSERT_TRUE(PresetWizardFromDefinition(*def, v));
    EXPECT_EQ(v.piece.road, 1);
    EXPECT_EQ(v.piece.kind, kWizTurnout);
    EXPECT_EQ(v.piece.sideWidth, 50);
    EXPECT_EQ(v.piece.crossRoad, 1);
    EXPECT_EQ(v.sleeper, 0);
}

TEST_F(CreateTrackTest, ADamagedRecordSaysSoAndStillOpens) {
    CGleisDef* def = AddDef(55010, "Straight", "", "sta", "A", 1, 100, "x\n",
                            "B30,#NSneupara;0;30;100;0;0;W0;0;0;0;0;W0;0;0;0;K0;0;0;0;,N\n", 2);
    const size_t before = app().GetGleisList().GetSize();
    // The nullptr comes from the wizard being cancelled, as `answer` is unset. The damaged record
    // alone does not end the run, which the entry in `shown` confirms.
    EXPECT_EQ(RunCreateTrackWizard(app(), def), nullptr);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Last().text,
        "Fault with structure of data of the choosen track.\n\nSo the geometrie data of this track are not "
        "available. ");
    // The mask leaves only the icon bits, so the check does not depend on the message's buttons.
    EXPECT_EQ(messages.Last().flags & platform::MB_ICONMASK, platform::MB_ICONERROR);
    ASSERT_EQ(wizard.shown.size(), 1u);
    EXPECT_TRUE(wizard.shown[0].editing);
    // Steel is taken from the model file "sta", although the record itself could not be used.
    EXPECT_EQ(wizard.shown[0].sleeper, 2);
    EXPECT_EQ(wizard.shown[0].piece.width, 30); // the pages' own values
    EXPECT_EQ(app().GetGleisList().GetSize(), before);
}

TEST_F(CreateTrackTest, FinishAddsTheSymbolCancelOnlyRemembers) {
    wizard.answer = [](NewTrackWizardValues& v) {
        v.piece.kind = kWizCurve;
        v.piece.width = 16;
        v.piece.curveAngle = 30;
        v.piece.curveRadius = 360;
        v.fields.text = "My curve";
        v.fields.designation = "Curve";
        // Cancel after editing: the list and the modified flag must stay as they were, yet the
        // profile must hold the edited kind and width.
        return false;
    };
    const size_t before = app().GetGleisList().GetSize();
    EXPECT_EQ(RunCreateTrackWizard(app()), nullptr);
    EXPECT_EQ(app().GetGleisList().GetSize(), before);
    EXPECT_FALSE(app().m_bOwnSymbolsModified);
    // The fallback -1 is no valid kind or width, so a missing entry cannot pass for a remembered
    // one.
    EXPECT_EQ(app().Profile().GetInt(kWizardSection, "Typ", -1), kWizCurve);
    EXPECT_EQ(app().Profile().GetInt(kWizardSection, "Trasse", -1), 16);

    // The next run starts from what was remembered; Finish inserts it where it is asked to.
    wizard.answer = [](NewTrackWizardValues& v) {
        v.fields.text = "My curve";
        return true;
    };
    // Asked for before the run, because afterwards the new symbol occupies this number and the
    // search would give another.
    const uint16_t key = app().FindFreeOwnNumber();
    CGleisDef* def = RunCreateTrackWizard(app(), nullptr, 1);
    ASSERT_NE(def, nullptr);
    // `shown.back()` is the state before the second answer, which sets only the text. The curve
    // can therefore only come from the cancelled run.
    EXPECT_EQ(wizard.shown.back().piece.kind, kWizCurve);
    EXPECT_FALSE(wizard.shown.back().editing);
    EXPECT_EQ(def->m_nKey, key);
    EXPECT_EQ(app().GetGleisList().IndexOf(def), 1);
    EXPECT_EQ(def->m_strKind, "A");
    // The stored text ends in a line break that the wizard's field did not have.
    EXPECT_EQ(def->m_strText, "My curve\n");
    EXPECT_EQ(def->m_nEndCount, 2);
    EXPECT_TRUE(app().m_bOwnSymbolsModified);
}

TEST_F(CreateTrackTest, NoFreeNumberNoWizard) {
    // Fills the gaps from 55000 to 64999 and skips numbers already taken, so that no key is added
    // twice. The counter is an int and is narrowed only where a key is needed; 64999 still fits 16
    // bits.
    for (int key = 55000; key <= 64999; ++key)
        if (app().FindGleisDef(uint16_t(key)) == nullptr)
            AddDef(uint16_t(key), "x", "", "", "F", 0, 0, "", "", 0);
    EXPECT_EQ(RunCreateTrackWizard(app()), nullptr);
    // The number is looked for before the wizard opens, so the user does not fill in pages that
    // could not be stored.
    EXPECT_TRUE(wizard.shown.empty());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "Symbol memory is complete !");
}
