// The values of the flex, legend, height and dimension pages as they go into descriptions, and
// Insert/Flex symbol through a scripted flex page.

#include "platform/base/c_number.h"
#include "track/document/edit_prompts.h"
#include "track/document/flex_page.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"

#include <cstring>

namespace {

// Reading back gives the typed text except that every line break becomes "\n" and trailing blanks
// and breaks are gone, hence the separate third column.
TEST(LegendText, LineBreaksAndCommasAreStoredAsSingleBytesAndReadBackAsTyped) {
    // One stored text is written as two adjacent literals because a hex escape takes in all hex
    // digits that follow: "\xACb" would be read as a single, too large character code.
    struct Case {
        const char* typed;
        const char* stored;
        const char* readBack;
    } cases[] = {
        {"Gleis, Nord", "Gleis\xA1 Nord", "Gleis, Nord"},
        {"one\r\ntwo", "one\xACtwo", "one\ntwo"},
        {"one\ntwo\rthree", "one\xACtwo\xACthree", "one\ntwo\nthree"},
        {"a\r\n\r\nb",
         "a\xAC\xAC"
         "b",
         "a\n\nb"},
        {"  kept in front, gone behind  \r\n ", "  kept in front\xA1 gone behind",
         "  kept in front, gone behind"},
        {"   ", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string stored = EncodeLegendText(c.typed);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(DecodeLegendText(stored), c.readBack);
    }
    EXPECT_TRUE(IsStorableLegendText("Bahnhof, Gleis 1"));
    EXPECT_FALSE(IsStorableLegendText("Gleis #1"));
}

TEST(LegendText, TheDescriptionCarriesTextFontAndAlignment) {
    LegendValues shipped;
    // The face has no '#' and digit in front, so the alignment must come out as 0.
    shipped.Parse("ASBahnhof,-8 700 0 Arial,#");
    EXPECT_EQ(shipped.text, "Bahnhof");
    EXPECT_EQ(shipped.font, (LegendFont{"Arial", -8, 700, 0}));
    EXPECT_EQ(shipped.alignment, 0);

    LegendValues typed;
    // The literal is split after \xFC because the 'd' that follows is itself a hex digit.
    typed.text = "Nord, S\xFC"
                 "d\nGleis 2 ";
    typed.font = {"Courier New", -20, 400, 1};
    typed.alignment = 2;
    const std::string result = typed.Result();
    EXPECT_EQ(result, "Nord\xA1 S\xFC"
                      "d\xACGleis 2,-20 400 1 #2Courier New,#\n");
    LegendValues back;
    // Result leaves out the leading "AS", while Parse skips two characters, so the prefix has to
    // be put back.
    back.Parse("AS" + result);
    typed.text = "Nord, S\xFC"
                 "d\nGleis 2"; // the trailing blank went
    EXPECT_EQ(back, typed);

    // Without a font part the last legend's font is taken; no text at all makes an empty result.
    LastLegendFont() = {"Times", -14, 700, 0};
    LegendValues old;
    // The 10 after the comma has no minus sign, so it is not read as a font height and the font
    // set above must appear.
    old.Parse("ASGleis Nord,10,0,");
    EXPECT_EQ(old.text, "Gleis Nord");
    EXPECT_EQ(old.font, LastLegendFont());
    // Blanks and line breaks alone are trimmed to nothing, which leaves the comma of the font part
    // in front.
    old.text = " \r\n";
    EXPECT_EQ(old.Result().front(), ',');
    old.text = "x";
    old.font.face = "Odd,Face#1";
    EXPECT_EQ(old.Result(), "x,-14 700 0 #0Odd Face 1,#\n") << "the face cannot end the record";
    // The font is shared by the whole process; without this reset later tests would start from
    // Times.
    LastLegendFont() = {};
}

TEST(MarkerTexts, HeightsAndDimensionTextsGoInPlace) {
    EXPECT_EQ(ElevationOfDescription("HS120,NTp+,2,#"), 120);
    EXPECT_EQ(WithElevation("HS120,NTp+,2,#", -45), "HS-45,NTp+,2,#");
    // Without a comma there is no rest to keep, so the whole old description is replaced.
    EXPECT_EQ(WithElevation("HS7", 8), "HS8");

    // The first 'S' of this string is the one in "NS100", which makes "100" the dimension's text.
    const std::string dimension = "T0.0000,0,PTp,50.00,D135,15,ZAPNTp+,5,Tp-,0,NS100,ZL50.00,D135,15,#";
    std::string text;
    ASSERT_TRUE(DimensionTextOf(dimension, &text));
    EXPECT_EQ(text, "100");
    // The comma in the new text must be stored as 0xA1, or the read back below would stop after
    // "1".
    const std::string changed = WithDimensionText(dimension, "1,5 m");
    EXPECT_EQ(changed, "T0.0000,0,PTp,50.00,D135,15,ZAPNTp+,5,Tp-,0,NS1\xA1"
                       "5 m,ZL50.00,D135,15,#");
    ASSERT_TRUE(DimensionTextOf(changed, &text));
    EXPECT_EQ(text, "1,5 m");
    EXPECT_FALSE(DimensionTextOf("T0,5,L100,#", &text));
}

// "18xJ" lies just past the street range, and "18xs" sorts after it because lower-case letters
// follow capitals. Both must therefore come out as track.
TEST(FlexKinds, TheModelFileNamesTheKindAndStreetPicture) {
    struct Case {
        const char* name;
        int kind;
        int picture;
    } cases[] = {{"18xA", 1, 0}, {"18xE", 1, 4}, {"18xI", 1, 8}, {"18xJ", 0, 0},   {"18xx", 1, 0},
                 {"18xg", 2, 0}, {"18xw", 3, 0}, {"18xs", 0, 0}, {"85127r", 0, 0}, {"", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1 so that the expected 0 proves the function writes the picture for track
        // names too.
        int picture = -1;
        EXPECT_EQ(FlexKindOfModelFile(c.name, &picture), c.kind);
        EXPECT_EQ(picture, c.picture);
    }
    // A derived street takes its band width from the code, within 1..500.
    FlexPageValues v;
    // The kind is still the default -1, without which ResolveFlexKind would change nothing. The
    // code 900 is cut to 500, and the letter C gives picture 2.
    v.params.modelFile = "18xC";
    v.params.widthCode = 900.0f;
    ResolveFlexKind(v);
    EXPECT_EQ(v.kind, 1);
    EXPECT_EQ(v.picture, 2);
    EXPECT_EQ(v.width, 500);
}

// Answers the flex page from a script: records the preset, then enters the values.
class FlexPagePrompts : public CEditPrompts {
public:
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    // The kind is not entered, so the insert gets back whatever it preset, including -1 at a
    // current end. The preset is recorded before the cancel test and is there for cancelled runs
    // as well.
    bool RunFlexPage(CTrackDoc&, FlexPageValues& values) override {
        ++runs;
        preset = values;
        if (!ok)
            return false;
        values.radius = radius;
        values.angle = angle;
        values.shape = shape;
        return true;
    }
    bool ok = true;
    float radius = 500.0f;
    float angle = 30.0f;
    int shape = 2;
    int runs = 0;
    FlexPageValues preset;
};

class FlexInsertTest : public PlanTest {
protected:
    FlexInsertTest() : scoped(prompts) {
        UseFlexTrackSystem();
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
        // The remembered values outlive a single test, so they are reset here and again in the
        // destructor.
        RememberedFlexValues() = {};
    }
    ~FlexInsertTest() override { RememberedFlexValues() = {}; }
    // Must stay declared before scoped: members are built in this order and destroyed in reverse,
    // so the prompts exist as long as scoped refers to them.
    FlexPagePrompts prompts;
    ScopedEditPrompts scoped;
    CTrackDoc doc;
};

TEST_F(FlexInsertTest, AtTheCurrentEndThePageContinuesItInOneStep) {
    ASSERT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
    // Differs from both the default and the scripted 500, so finding 420 in the preset shows that
    // it came from the remembered values.
    RememberedFlexValues().radiusOrLength = 420.0f;
    const size_t steps = doc.UndoCount();
    const CTrackDoc::FlexInsertOutcome outcome = doc.OnInsertFlexSymbol(0.0f, 0.0f);
    EXPECT_TRUE(outcome.laid);
    EXPECT_EQ(outcome.onMouse, nullptr);
    EXPECT_EQ(prompts.preset.kind, -1) << "the kind of the end it continues";
    EXPECT_EQ(prompts.preset.radius, 420.0f);
    EXPECT_EQ(prompts.preset.params.modelFile, "18xs");
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    const CGleisDef* def = app().FindGleisDef(doc.GetLastInserted()->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->m_strText == "Flexgleis R500/30\xB0\n");
    // The arc length of the scripted curve: 500 mm times 30 degrees in radians, 500 * 0.5236 =
    // 261.8.
    EXPECT_EQ(platform::FormatC("%.1f", def->m_fLength), "261.8");
    EXPECT_EQ(RememberedFlexValues().radiusOrLength, 500.0f) << "OK remembers the page";
    EXPECT_EQ(RememberedFlexValues().direction, 2);

    // The saved plan holds the name with one degree byte and the length.
    const std::string bytes = SavedPlanBytes(doc);
    EXPECT_NE(bytes.find("Flexgleis R500/30\xB0\n"), std::string::npos);
    float length = def->m_fLength;
    // Looks for the raw bytes of the float as they lie in memory, so the saved length must match
    // bit for bit.
    EXPECT_NE(bytes.find(std::string(reinterpret_cast<const char*>(&length), sizeof length)),
              std::string::npos);
}

TEST_F(FlexInsertTest, WithoutACurrentEndThePieceWaitsForTheMouse) {
    // With no current end the insert takes the mouse path, and the preset kind is settled from the
    // system instead of staying -1.
    doc.SetCurrentEnd(nullptr);
    const size_t steps = doc.UndoCount();
    // Counted before the insert, to show at the end that dropping the waiting piece also takes its
    // definition away.
    const int definitions = app().GetGleisList().GetSize();
    const CTrackDoc::FlexInsertOutcome outcome = doc.OnInsertFlexSymbol(300.0f, 200.0f);
    ASSERT_NE(outcome.onMouse, nullptr);
    EXPECT_EQ(prompts.preset.kind, 0) << "the system has flex track";
    EXPECT_EQ(outcome.onMouse->m_x, 300.0f);
    EXPECT_EQ(outcome.onMouse->m_y, 200.0f);
    EXPECT_EQ(doc.UndoCount(), steps) << "the drop takes the step";
    doc.DropDraggedDefinition();
    EXPECT_EQ(doc.GetElementCount(), 0);
    EXPECT_EQ(app().GetGleisList().GetSize(), definitions);
}

TEST_F(FlexInsertTest, CancelAndAJoinedEndLayNothing) {
    ASSERT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
    prompts.ok = false;
    const std::string before = SavedPlanBytes(doc);
    EXPECT_FALSE(doc.OnInsertFlexSymbol(0.0f, 0.0f).laid);
    EXPECT_EQ(prompts.runs, 1);
    EXPECT_EQ(RememberedFlexValues().radiusOrLength, 500.0f) << "Cancel keeps the remembered values";
    // The direction is the telling value: the default radius equals the scripted 500, but a
    // confirmed page would have left direction 2.
    EXPECT_EQ(RememberedFlexValues().direction, 0);
    EXPECT_TRUE(SavedPlanBytes(doc) == before);

    // A joined current end: a beep and no page.
    prompts.ok = true;
    ASSERT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
    CGleis* second = doc.GetLastInserted();
    // End 1 of the second piece is the one joined to the first piece, so it is not free to be
    // continued.
    doc.SetCurrentEnd(doc.LookupEndPosition(second, 1));
    ASSERT_TRUE(doc.HasCurrentEnd());
    const int beeps = doc.BeepCount();
    EXPECT_FALSE(doc.OnInsertFlexSymbol(0.0f, 0.0f).laid);
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    // Still the one run from the cancelled attempt: the insert returned before it opened the page.
    EXPECT_EQ(prompts.runs, 1);
}

} // namespace
