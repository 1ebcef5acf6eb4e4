// The new-track wizard through its dialog: the pages' values entered by control id, Next, Back
// and Finish, and the own symbol that reaches the own-symbol file.

#include "platform/base/string_table.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/new_track_wizard_dlg.h"
#include "track/document/create_track.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"
#include "track/library/own_symbols.h"
#include "track/library/string_ids.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <charconv>
#include <fstream>
#include <iterator>

namespace {

using D = CNeuGleisDlg;
using Entries = std::map<int, std::string>;

// What the user types on the shown page before pressing Next or Back: texts by the page's own
// control ids.
class Typed : public platform::DataExchange {
public:
    // The page's own ids are mapped once, here, so the lookups below work with the ids the dialog
    // passes while a page is shown. The length on page 1 becomes (1 + 1) * 1000 + 293 = 2293. Page
    // -1 gives the factor 0 and leaves the ids as they are.
    Typed(int page, const Entries& entries) {
        for (const auto& [id, text] : entries)
            m_values[D::Control(page, id)] = text;
    }
    // True makes this the direction from the controls to the values, as if the user's input were
    // being stored.
    bool Saving() const override { return true; }
    // An id without an entry leaves the value alone. A test therefore names just the controls it
    // changes, and the rest keep what the wizard already holds.
    void Text(int id, std::string& value) override {
        if (auto it = m_values.find(id); it != m_values.end())
            value = it->second;
    }
    // std::from_chars writes to the value only when it can parse a number, so text that is no
    // number counts as nothing typed. It stops at the first character that does not fit: "12.5"
    // would give 12 here.
    void Int(int id, int& value) override {
        if (auto it = m_values.find(id); it != m_values.end())
            std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
    }
    // The decimal separator is the point whatever the locale, so "22.5" reads the same on each
    // machine.
    void Float(int id, float& value) override {
        if (auto it = m_values.find(id); it != m_values.end())
            std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
    }
    void Check(int id, int& state) override { Int(id, state); }
    // The entry is the index within the group, keyed by the id of the group's first button:
    // {kKind, "2"} picks the third kind, not a control with the id 2.
    void Radio(int id, int& index) override { Int(id, index); }
    // The text is dropped and just the flag is raised. Nothing is added to the recorded messages
    // from here, so the message counts in the tests see the wizard's own refusals.
    void Fail(int, const std::string&) override { m_failed = true; }

private:
    Entries m_values;
};

// The reference cast throws std::bad_cast when the runner hands over some other dialog, so a wrong
// script ends at once instead of working on a wrong object.
D& Wizard(platform::Dialog& d) {
    return dynamic_cast<D&>(d);
}
// The entries belong to the page shown at the time of the call: ActivePage() is read before the
// wizard moves on. With {} the exchange still takes place but changes no value.
bool Next(D& w, const Entries& entries) {
    Typed typed(w.ActivePage(), entries);
    return w.Next(&typed);
}

// Binary mode keeps line ends untranslated, so two results compare byte for byte. A file that
// cannot be opened yields an empty string.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a plan whose own-symbol file already holds one symbol, and a scripted runner in
// place of real windows. The members are built in the order of their declaration and destroyed in
// reverse, which matters for the scoped ones: each takes an object declared before it and is gone
// before that object is.
class WizardDialogTest : public PlanTest {
protected:
    WizardDialogTest() : prompts(dialogs), scope(runner) {
        std::filesystem::create_directories(Root() / "symbols");
        app().m_strSymbolDir = (Root() / "symbols").string();
        // one own symbol in the file already
        CGleisList& list = app().GetGleisList();
        // The list takes ownership of the definition. "Mine" is the known first symbol that the
        // tests compare against after the wizard has run.
        list.InsertAt(GetKey999Index(list),
                      std::make_unique<CGleisDef>(55000, "Mine", "M1", "", "A", 1.0f, 0.0f, 0.0f,
                                                  "My symbol\n", "T0,20,#\n", 0, 0, 0, 0, 0));
        app().RebuildSymbolMaps();
        // The symbol went into the list directly, so the flag is set by hand before saving. After
        // the save it is expected to be false again, which CancelLeavesTheFileAsItWas relies on.
        app().m_bOwnSymbolsModified = true;
        EXPECT_TRUE(SaveOwnSymbols(app()));
        file = OwnSymbolFilePath(app());
    }
    // The own symbols of the file, read back as the program reads them.
    std::vector<const CGleisDef*> FileSymbols() {
        // The returned pointers belong to readBack. The next call replaces that list, so pointers
        // from an earlier call must not be used after it.
        readBack = std::make_unique<CGleisList>();
        EXPECT_TRUE(readBack->ReadLibraryFile(file, 0, false, LibraryFileKind::Secondary));
        std::vector<const CGleisDef*> out;
        for (const auto& def : *readBack)
            out.push_back(def.get());
        return out;
    }

    // The dialogs object gets the addresses of these two, so they have to live at least as long as
    // it does.
    int immediate = 1, relative = 1;
    CEditDialogs dialogs{&immediate, &relative};
    ScopedEditPrompts prompts;
    platform::ScriptedRunner runner;
    // Declared after the runner, so that it ends before the runner it refers to is destroyed.
    platform::ScopedModalRunner scope;
    platform::MessageRecorder messages;
    std::filesystem::path file;
    std::unique_ptr<CGleisList> readBack;
};

} // namespace

TEST_F(WizardDialogTest, AStraightReachesTheOwnSymbolFile) {
    ASSERT_EQ(FileSymbols().size(), 1u);
    bool onProperties = false;
    // The item number is given by its mapped id because the dialog exchanges the shown page only.
    // It arrives if the callback has brought the wizard to the properties page, where Finish is
    // accepted too.
    runner.Push(
        {D::kId, {{D::Control(kWizPageProperties, CMySymbolDlg::kItemNumber), "S100"}}, platform::IDOK},
        [&](platform::Dialog& d) {
            D& w = Wizard(d);
            ASSERT_TRUE(Next(w, {{D::kKind, "0"}, {D::kWidth, "30"}, {D::kRoad, "0"}, {D::kSleeper, "0"}}));
            ASSERT_EQ(w.ActivePage(), kWizPageStraight);
            ASSERT_TRUE(Next(w, {{D::kLength, "100"}}));
            // A failed ASSERT inside the callback leaves just the callback, not the test. The flag
            // carries the result out, so that the test body can stop on it.
            onProperties = w.ActivePage() == kWizPageProperties;
        });
    // Without a definition to start from, the wizard is not filled from an existing track.
    CGleisDef* def = RunCreateTrackWizard(app(), nullptr);
    ASSERT_TRUE(onProperties);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(messages.Count(), 0u);
    // The wizard adds the symbol to the list in memory; the file changes with this save. Reading
    // it back below therefore checks the written form as well.
    ASSERT_TRUE(SaveOwnSymbols(app()));

    const std::vector<const CGleisDef*> symbols = FileSymbols();
    ASSERT_EQ(symbols.size(), 2u);
    const CGleisDef& made = *symbols[1];
    EXPECT_EQ(made.m_strKind, "A");
    // The comparison is exact, so a changed number format or separator fails here too. The typed
    // width appears as B30, the typed length as 100.0, and 50.00 is half of that length.
    EXPECT_EQ(made.m_strDescription, "B30,Dp+,b,BL50.00,AL50.00,BDp-,b,E*Tp+,b,Tp+,100.0,Tp+,c,Tp+,100.0,#"
                                     "NSneupara;0;30;100;0;0;W0;0;0;0;0;W0;0;0;0;K0;0;0;0;0;0;,N\n");
    // The stored text ends in a line feed, which the form does not show:
    // TheFormLeadsFromPageToPage finds the same text in the edit field without it.
    EXPECT_EQ(made.m_strText, "Straight track 100.0 mm\n");
    EXPECT_EQ(made.m_strDesignation, "Straight");
    EXPECT_EQ(made.m_strSecondName, "S100");
    EXPECT_FLOAT_EQ(made.m_fLength, 100);
    EXPECT_EQ(made.m_nEndCount, 2);
    EXPECT_EQ(symbols[0]->m_strDesignation, "Mine");
}

TEST_F(WizardDialogTest, CancelLeavesTheFileAsItWas) {
    const std::string before = FileBytes(file);
    // The callback goes as far as the properties page before the cancel, so a finished piece
    // exists and is still not taken into the list.
    runner.Push({D::kId, {}, platform::IDCANCEL}, [](platform::Dialog& d) {
        D& w = Wizard(d);
        ASSERT_TRUE(Next(w, {{D::kKind, "1"}, {D::kWidth, "16"}}));
        ASSERT_TRUE(Next(w, {{D::kAngle, "45"}, {D::kRadius, "300"}}));
    });
    EXPECT_EQ(RunCreateTrackWizard(app(), nullptr), nullptr);
    // The fixture's save cleared the flag, so false here means that the cancelled wizard did not
    // set it again.
    EXPECT_FALSE(app().m_bOwnSymbolsModified);
    EXPECT_TRUE(SaveOwnSymbols(app()));
    EXPECT_EQ(FileBytes(file), before);
    // what the pages held is remembered all the same
    EXPECT_EQ(app().Profile().GetInt(kWizardSection, "Winkel", 0), 4500);
    // The width is stored as the whole number it is, unlike the angle above, which is stored in
    // hundredths: 45 becomes 4500.
    EXPECT_EQ(app().Profile().GetInt(kWizardSection, "Trasse", 0), 16);
}

// Each case runs a wizard of its own: a valid general page, then one page with a bad value. The
// first case sits on the limit: with the width 30, half of it is 15, and a radius of 15 is refused
// because it has to be greater.
TEST_F(WizardDialogTest, ValuesThatWouldNotBuildKeepThePage) {
    struct Case {
        const char* what;
        int kind;
        Entries entries; // of the page after the general one
        unsigned message;
    } const cases[] = {
        {"radius not above half the width",
         kWizCurve,
         {{D::kAngle, "30"}, {D::kRadius, "15"}},
         IDS_WIZ_VALUE_INVALID},
        {"angle 0", kWizCurve, {{D::kAngle, "0"}, {D::kRadius, "300"}}, IDS_WIZ_VALUE_INVALID},
        {"turnout radius 0",
         kWizCurvedTurnout,
         {{D::kAngle, "15"}, {D::kRadius, "0"}},
         IDS_WIZ_VALUE_INVALID},
        {"crossing angle 180", kWizCrossing, {{D::kCrossAngle, "180"}}, IDS_WIZ_VALUE_INVALID},
        {"crossing angle 0", kWizCrossing, {{D::kCrossAngle, "0"}}, IDS_WIZ_VALUE_INVALID},
        {"negative length", kWizStraight, {{D::kLength, "-5"}}, IDS_WIZ_VALUE_INVALID},
    };
    for (const Case& c : cases) {
        runner.Push({D::kId, {}, platform::IDCANCEL}, [&c](platform::Dialog& d) {
            D& w = Wizard(d);
            ASSERT_TRUE(Next(w, {{D::kKind, std::to_string(c.kind)}, {D::kWidth, "30"}, {D::kRoad, "0"}}));
            // Remembered before the refused Next, since the page differs with the kind.
            const int page = w.ActivePage();
            EXPECT_FALSE(Next(w, c.entries)) << c.what;
            EXPECT_EQ(w.ActivePage(), page) << c.what;
            // A refused page must not leave a piece built from the bad values. A division by a
            // zero angle or radius would show up as inf or nan in the shape text.
            EXPECT_EQ(w.Piece().shape.find("inf"), std::string::npos) << c.what;
            EXPECT_EQ(w.Piece().shape.find("nan"), std::string::npos) << c.what;
        });
        // The recorder belongs to the fixture and keeps counting across the cases, so the count is
        // compared with the one before this run: one refusal, one message.
        const size_t shown = messages.Count();
        EXPECT_EQ(RunCreateTrackWizard(app(), nullptr), nullptr);
        ASSERT_EQ(messages.Count(), shown + 1) << c.what;
        EXPECT_EQ(messages.Last().text, platform::LoadString(c.message)) << c.what;
    }
}

// Walks a kind with two turnout pages forward, back to the start and forward again. Pages that do
// not belong to the kind, such as the curve and the crossing page, must not turn up on the way.
TEST_F(WizardDialogTest, BackAndForthThroughAThreeWayTurnout) {
    std::vector<int> visited;
    runner.Push({D::kId, {}, platform::IDOK}, [&](platform::Dialog& d) {
        D& w = Wizard(d);
        ASSERT_TRUE(Next(w, {{D::kKind, std::to_string(kWizThreeWay)}, {D::kWidth, "30"}, {D::kRoad, "0"}}));
        visited.push_back(w.ActivePage());
        ASSERT_TRUE(Next(w, {{D::kLength, "120"}}));
        visited.push_back(w.ActivePage());
        // a three-way turnout turns left first, right second
        ASSERT_TRUE(Next(w, {{D::kAngle, "12"}, {D::kRadius, "600"}, {D::kDirection, "1"}}));
        visited.push_back(w.ActivePage());
        // The right direction was typed for the first curve, yet the kind fixes both: 0 (left) for
        // the first, 1 (right) for the second.
        EXPECT_FALSE(w.DirectionFree(kWizPageTurnout2));
        EXPECT_EQ(w.Values().piece.first.direction, 0);
        EXPECT_EQ(w.Values().piece.second.direction, 1);
        EXPECT_FLOAT_EQ(w.Values().piece.second.radius, 600); // taken over from the first curve
        // Nothing is typed, so the second curve passes the check with the values taken over from
        // the first.
        ASSERT_TRUE(Next(w, {}));
        visited.push_back(w.ActivePage());
        // Four steps lead from the properties page over both turnout pages and the straight page
        // to the general page. Back gets no exchange here, so the values stay as they were.
        for (int i = 0; i < 4; ++i) {
            w.Back();
            visited.push_back(w.ActivePage());
        }
        // Finish is accepted on the properties page only, so the same four pages have to be passed
        // again before the script's IDOK.
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(w.Next());
    });
    CGleisDef* def = RunCreateTrackWizard(app(), nullptr);
    // The page is noted after each move, so the list begins with the straight page. It holds four
    // entries forward and four back, and the general page stands at the end only.
    const std::vector<int> expected = {kWizPageStraight,   kWizPageTurnout1, kWizPageTurnout2,
                                       kWizPageProperties, kWizPageTurnout2, kWizPageTurnout1,
                                       kWizPageStraight,   kWizPageGeneral};
    EXPECT_EQ(visited, expected);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strText, "Threeway turnout\n");
    // The common end and the ends of the three branches; a plain straight has 2.
    EXPECT_EQ(def->m_nEndCount, 4);
}

TEST_F(WizardDialogTest, ARoadTurnoutIsAJunctionNoWiderThanTheRoad) {
    std::string label;
    runner.Push({D::kId, {}, platform::IDOK}, [&](platform::Dialog& d) {
        D& w = Wizard(d);
        ASSERT_TRUE(Next(w, {{D::kKind, std::to_string(kWizTurnout)},
                             {D::kWidth, "80"},
                             {D::kRoad, "1"},
                             {D::kRoadType, "2"}}));
        label = w.TurnoutLabel();
        ASSERT_EQ(w.ActivePage(), kWizPageJunction);
        // The side road may not be wider than the road itself: 90 against 80 is refused and the
        // page stays. That is why the next call can simply enter 50 on the same page.
        EXPECT_FALSE(Next(w, {{D::kSideWidth, "90"}}));
        EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_WIZ_SIDE_ROAD_TOO_WIDE));
        EXPECT_TRUE(Next(w, {{D::kSideWidth, "50"}}));
    });
    CGleisDef* def = RunCreateTrackWizard(app(), nullptr);
    EXPECT_EQ(label, "Junction");
    ASSERT_NE(def, nullptr);
    // Both widths go into the designation, 80 for the road and 50 for the side road.
    EXPECT_EQ(def->m_strDesignation, "St_80/J50");
    EXPECT_EQ(def->m_strModelFile, "18xC");
}

// The straight page lets a length of 0 pass, whereas it refuses a negative one. The zero is caught
// later, by OnOK on the properties page.
TEST_F(WizardDialogTest, FinishRefusesAPieceWithoutLength) {
    runner.Push({D::kId, {}, platform::IDOK}, [](platform::Dialog& d) {
        D& w = Wizard(d);
        ASSERT_TRUE(Next(w, {{D::kKind, "0"}, {D::kWidth, "30"}, {D::kRoad, "0"}}));
        ASSERT_TRUE(Next(w, {{D::kLength, "0"}}));
    });
    const size_t before = app().GetGleisList().GetSize();
    EXPECT_EQ(RunCreateTrackWizard(app(), nullptr), nullptr);
    ASSERT_EQ(runner.Records().size(), 1u);
    // The script asked for IDOK. The record shows that the dialog turned it down, which tells this
    // case from a cancel, where the result is a null pointer as well.
    EXPECT_TRUE(runner.Records()[0].refused);
    EXPECT_EQ(messages.Last().text, "Incorrect values given: track/road has no length!");
    EXPECT_EQ(app().GetGleisList().GetSize(), before);
}

// The starting definition carries a shape built by BuildWizardPiece, and the wizard has to get its
// values back from that record. Nothing is typed, so the kind, width, angle and radius found at
// the end come from there.
TEST_F(WizardDialogTest, ASimilarTrackStartsFromTheRecord) {
    WizardValues curve;
    curve.kind = kWizCurve;
    curve.width = 16;
    curve.curveAngle = 22.5f;
    curve.curveRadius = 437.5f;
    CGleisDef* from =
        AddDef(55001, "Curve", "", "sta", "A", 1, 100, "x\n", BuildWizardPiece(curve).shape + "\n", 2);
    app().RebuildSymbolMaps();
    runner.Push({D::kId, {}, platform::IDOK}, [&](platform::Dialog& d) {
        D& w = Wizard(d);
        // No exchange is passed, so the page is checked with the values it was opened with.
        ASSERT_TRUE(w.Next());
        ASSERT_EQ(w.ActivePage(), kWizPageCurve);
        ASSERT_TRUE(w.Next());
    });
    CGleisDef* def = RunCreateTrackWizard(app(), from);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(runner.Records()[0].shown.at(D::Control(kWizPageGeneral, D::kKind)), "1");
    EXPECT_EQ(runner.Records()[0].shown.at(D::Control(kWizPageGeneral, D::kWidth)), "16");
    EXPECT_EQ(runner.Records()[0].shown.at(D::Control(kWizPageGeneral, D::kSleeper)), "2");
    EXPECT_EQ(def->m_strText, "Curved track 22.5|,r=437.5 mm\n");
    EXPECT_EQ(def->m_strModelFile, "sta");
    // The result is a new symbol with its own key, not a changed version of the one it started
    // from.
    EXPECT_NE(def->m_nKey, from->m_nKey);
    EXPECT_EQ(from->m_strText, "x\n"); // the piece it started from stays as it was
}

TEST_F(WizardDialogTest, TheFormLeadsFromPageToPage) {
    // A real Qt form takes the place of the scripted runner until the end of this test; the scope
    // puts it in charge for the wizard started below.
    platform::QtModalRunner qt;
    RegisterEditForms(qt);
    platform::ScopedModalRunner qtScope(qt);
    bool checked = false;
    qt.beforeExec = [&](QDialog& form) {
        // Running the form blocks until it closes, so the steps are queued beforehand and run once
        // its event loop turns. By then the form is on screen, which the isVisible() checks need:
        // a child of a hidden window is never visible.
        QTimer::singleShot(0, &form, [&] {
            // The controls carry their mapped id as object name. A radio button is found by the id
            // of its group's first button plus its index.
            auto find = [&form](int page, int id) {
                return form.findChild<QWidget*>(QString::number(D::Control(page, id)));
            };
            auto button = [&form](int id) { return form.findChild<QPushButton*>(QString::number(id)); };
            auto* stack = form.findChild<QStackedWidget*>();
            ASSERT_NE(stack, nullptr);
            EXPECT_EQ(stack->currentIndex(), kWizPageGeneral);
            EXPECT_FALSE(button(D::kBack)->isEnabled());
            EXPECT_FALSE(button(platform::IDOK)->isEnabled());
            // a road: the turnout is the junction, the kinds a road lacks are hidden
            qobject_cast<QRadioButton*>(find(kWizPageGeneral, D::kKind + kWizThreeWay))->click();
            qobject_cast<QRadioButton*>(find(kWizPageGeneral, D::kRoad + 1))->click();
            auto* turnout = qobject_cast<QRadioButton*>(find(kWizPageGeneral, D::kKind + kWizTurnout));
            EXPECT_EQ(turnout->text(), "&Junction");
            // The three-way turnout chosen above does not exist for a road, so the choice falls
            // back to the first kind.
            EXPECT_TRUE(qobject_cast<QRadioButton*>(find(kWizPageGeneral, D::kKind))->isChecked());
            EXPECT_FALSE(find(kWizPageGeneral, D::kKind + kWizCrossing)->isVisible());
            EXPECT_TRUE(find(kWizPageGeneral, D::kRoadType)->isVisible());
            qobject_cast<QRadioButton*>(find(kWizPageGeneral, D::kRoad))->click();
            EXPECT_EQ(turnout->text(), "&Turnout");
            qobject_cast<QSpinBox*>(find(kWizPageGeneral, D::kWidth))->setValue(30);
            // click() runs the handler before it returns, so the page shown can be checked in the
            // next line.
            button(D::kNext)->click();
            EXPECT_EQ(stack->currentIndex(), kWizPageStraight);
            qobject_cast<QLineEdit*>(find(kWizPageStraight, D::kLength))->setText("100");
            button(D::kNext)->click();
            EXPECT_EQ(stack->currentIndex(), kWizPageProperties);
            EXPECT_TRUE(button(platform::IDOK)->isEnabled());
            EXPECT_FALSE(button(D::kNext)->isEnabled());
            auto* text = qobject_cast<QLineEdit*>(find(kWizPageProperties, CMySymbolDlg::kText));
            EXPECT_EQ(text->text(), "Straight track 100.0 mm");
            EXPECT_FALSE(find(kWizPageProperties, CMySymbolDlg::kAlign)->isVisible());
            qobject_cast<QLineEdit*>(find(kWizPageProperties, CMySymbolDlg::kItemNumber))->setText("G1");
            // Set before Finish closes the form. It tells the test body that the steps ran through
            // to this point.
            checked = true;
            button(platform::IDOK)->click();
        });
    };
    CGleisDef* def = RunCreateTrackWizard(app(), nullptr);
    EXPECT_TRUE(checked);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strSecondName, "G1");
    EXPECT_EQ(def->m_strText, "Straight track 100.0 mm\n");
    EXPECT_FLOAT_EQ(def->m_fLength, 100);
}

// Takes the values just outside the limits: 3 and 1001 for a width of 4 to 1000, and 4 for a side
// road of 5 to 1000. The side road of 4 is narrower than the road of 80, so the range is what
// refuses it.
TEST_F(WizardDialogTest, IntegersOutOfRangeKeepThePage) {
    struct Case {
        Entries general, then; // the general page's entries, then those of the page after it
        std::string message;
    } const cases[] = {
        {{{D::kWidth, "3"}}, {}, "Please enter an integer between 4 and 1000."},
        {{{D::kWidth, "1001"}}, {}, "Please enter an integer between 4 and 1000."},
        {{{D::kKind, "2"}, {D::kRoad, "1"}, {D::kWidth, "80"}},
         {{D::kSideWidth, "4"}},
         "Please enter an integer between 5 and 1000."},
    };
    for (const Case& c : cases) {
        runner.Push({D::kId, {}, platform::IDCANCEL}, [&c](platform::Dialog& d) {
            D& w = Wizard(d);
            // An empty second set means that the general page itself is to be refused. Otherwise
            // it must pass first, so that the page after it is the one under test.
            if (!c.then.empty()) {
                ASSERT_TRUE(Next(w, c.general));
            }
            const int page = w.ActivePage();
            EXPECT_FALSE(Next(w, c.then.empty() ? c.general : c.then));
            EXPECT_EQ(w.ActivePage(), page);
        });
        EXPECT_EQ(RunCreateTrackWizard(app(), nullptr), nullptr);
        EXPECT_EQ(messages.Last().text, c.message);
    }
}

// Direction 1 (right) is typed for the first curve of each kind. A curved turnout passes it on to
// the second curve, giving 1 and 1; the wye and the three-way turnout keep their fixed 0 and 1.
TEST_F(WizardDialogTest, TurnoutDirectionsFollowTheKind) {
    struct Case {
        int kind;
        bool firstFree, secondFree;
        int first, second; // the directions after the first is set to the right
    } const cases[] = {
        {kWizTurnout, true, true, 1, 0},
        {kWizCurvedTurnout, true, false, 1, 1},
        {kWizWye, false, false, 0, 1},
        {kWizThreeWay, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        runner.Push({D::kId, {}, platform::IDCANCEL}, [&c](platform::Dialog& d) {
            D& w = Wizard(d);
            ASSERT_TRUE(Next(w, {{D::kKind, std::to_string(c.kind)}, {D::kWidth, "30"}, {D::kRoad, "0"}}));
            // Some kinds begin with the straight page, as the three-way turnout does. It is passed
            // with its length unchanged to reach the first turnout page.
            if (w.ActivePage() == kWizPageStraight) {
                ASSERT_TRUE(Next(w, {}));
            }
            ASSERT_EQ(w.ActivePage(), kWizPageTurnout1);
            // what the first page holds goes on to the second when it is shown
            EXPECT_TRUE(Next(w, {{D::kDirection, "1"}, {D::kAngle, "9"}, {D::kRadius, "800"}}));
            EXPECT_EQ(w.DirectionFree(kWizPageTurnout1), c.firstFree) << c.kind;
            EXPECT_EQ(w.DirectionFree(kWizPageTurnout2), c.secondFree) << c.kind;
            if (c.kind == kWizTurnout)
                return;
            EXPECT_EQ(w.Values().piece.first.direction, c.first) << c.kind;
            EXPECT_EQ(w.Values().piece.second.direction, c.second) << c.kind;
            // Besides the direction, the angle typed for the first curve has to arrive in the
            // second.
            EXPECT_FLOAT_EQ(w.Values().piece.second.angle, 9) << c.kind;
        });
        RunCreateTrackWizard(app(), nullptr);
    }
}

TEST_F(WizardDialogTest, TheCrossingTrackFollowsTheStraightLength) {
    runner.Push({D::kId, {}, platform::IDCANCEL}, [](platform::Dialog& d) {
        D& w = Wizard(d);
        ASSERT_TRUE(Next(w, {{D::kKind, std::to_string(kWizCrossing)}, {D::kWidth, "30"}, {D::kRoad, "0"}}));
        Typed typed(-1, {{D::kCrossStraight, "300"}}); // the page's own ids, as ExchangePage takes them
        // ExchangePage just stores the value; the dependent lengths do not move yet. They follow
        // with CrossStraightLeft(), called below: from 300 the crossing track becomes 300 and both
        // distances 150.
        w.ExchangePage(w.ActivePage(), typed);
        ASSERT_FLOAT_EQ(w.Values().piece.crossStraight, 300);
        w.CrossStraightLeft();
        EXPECT_FLOAT_EQ(w.Values().piece.crossTrack, w.Values().piece.crossStraight);
        EXPECT_FLOAT_EQ(w.Values().piece.crossDistStraight, w.Values().piece.crossStraight / 2);
        EXPECT_FLOAT_EQ(w.Values().piece.crossDistTrack, w.Values().piece.crossStraight / 2);
    });
    RunCreateTrackWizard(app(), nullptr);
}
