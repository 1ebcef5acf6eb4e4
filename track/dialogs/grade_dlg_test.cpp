// The grade calculator and the grade check: the calculator's formulas, the forms, and the two
// commands with their settings, marks and message.

#include "platform/base/message_service.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/grade_dlg.h"
#include "track/dialogs/scripted_edit_forms.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/track_doc_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

class GradeDlgTest : public PlanTest {
protected:
    GradeDlgTest() {
        app().SetGradeSetting(3.0f);
        app().SetGradeCheckShownLayersOnly(false);
        doc.OnNewDocument();
    }
    ~GradeDlgTest() override {
        app().SetGradeSetting(3.0f);
        app().SetGradeCheckShownLayersOnly(false);
    }
    // A piece continuing the current end, with its two height fields and layer.
    CGleis* Piece(uint16_t key, int height0, int height1, int layer = 0) {
        EXPECT_GT(doc.InsertElementAtCurrentEnd(key, 0, 9, true), 0);
        CGleis* e = doc.GetLastInserted();
        e->m_nHeight0 = height0;
        e->m_nHeight1 = height1;
        e->m_nLayer = layer;
        return e;
    }

    CTrackDoc doc;
    int immediate = 1, relative = 1;
    CEditDialogs dialogs{&immediate, &relative};
};

// Each Calculate button computes one value from the other two; a grade below 0.01 or a length
// below 0.1 gives 0 instead of a division.
TEST_F(GradeDlgTest, TheCalculatorComputesEachValueFromTheOtherTwo) {
    enum Button { Length, Grade, Height };
    struct Case {
        Button button;
        float height, length, grade, expected;
    };
    const Case cases[] = {
        {Height, 0, 500, 2.5f, 12.5f}, // 2.5 % over 5 m
        {Grade, 10, 300, 0, 3.33f},    // 3.3333 cut to two decimals
        {Length, 10, 300, 0, 0},       // no grade: no length
        {Length, 12.5f, 0, 2.5f, 500}, // back from the height
        {Length, 10, 0, 0.009f, 0},    // below 0.01
        {Grade, 10, 0.09f, 0, 0},      // below 0.1
        {Height, 0, 333, 1.5f, 4.99f}, // 4.995 cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.button << " " << c.height << " " << c.length << " " << c.grade);
        CGradeDlg dlg;
        dlg.m_fHeight = c.height;
        dlg.m_fLength = c.length;
        dlg.m_fGrade = c.grade;
        (dlg.*(c.button == Length  ? &CGradeDlg::CalculateLength
               : c.button == Grade ? &CGradeDlg::CalculateGrade
                                   : &CGradeDlg::CalculateHeight))();
        const float result = c.button == Length  ? dlg.m_fLength
                             : c.button == Grade ? dlg.m_fGrade
                                                 : dlg.m_fHeight;
        EXPECT_NEAR(result, c.expected, 1e-4f);
    }
}

// The calculator's form: title, ids, texts and spins; values written with one decimal; a
// Calculate button keeps the dialog open and rewrites the edits; Close hands back the values.
TEST_F(GradeDlgTest, TheCalculatorFormCalculatesInPlace) {
    bool checked = false;
    const ScriptedEditForms forms([&](QDialog& form) {
        auto edit = [&form](int id) { return form.findChild<QLineEdit*>(QString::number(id)); };
        auto button = [&form](int id) { return form.findChild<QPushButton*>(QString::number(id)); };
        EXPECT_EQ(form.windowTitle(), "Grade");
        QLineEdit* height = edit(CGradeDlg::kHeight);
        QLineEdit* length = edit(CGradeDlg::kLength);
        QLineEdit* grade = edit(CGradeDlg::kGrade);
        ASSERT_TRUE(height && length && grade);
        EXPECT_EQ(length->text(), "500.0");
        EXPECT_EQ(grade->text(), "2.5");
        EXPECT_EQ(height->text(), "12.5"); // the height follows the preset length
        for (int id : {CGradeDlg::kSpinHeight, CGradeDlg::kSpinGrade}) {
            auto* spin = form.findChild<QSpinBox*>(QString::number(id));
            ASSERT_NE(spin, nullptr) << id;
            EXPECT_EQ(spin->maximum(), 100);
        }
        EXPECT_EQ(form.findChild<QSpinBox*>(QString::number(CGradeDlg::kSpinHeight))->value(), 12);
        int labels = 0;
        for (QLabel* label : form.findChildren<QLabel*>())
            labels += label->text() == "Track length (in cm):" || label->text() == "&Grade (in %)" ||
                      label->text() == "G&ain of height (in cm):";
        EXPECT_EQ(labels, 3);
        const std::pair<int, const char*> buttons[] = {{CGradeDlg::kCalcLength, "&Calculate"},
                                                       {CGradeDlg::kCalcGrade, "C&alculate"},
                                                       {CGradeDlg::kCalcHeight, "Ca&lculate"},
                                                       {platform::IDOK, "Close"}};
        for (const auto& [id, text] : buttons) {
            ASSERT_NE(button(id), nullptr) << id;
            EXPECT_EQ(button(id)->text(), text);
        }
        height->setText("10");
        length->setText("300");
        button(CGradeDlg::kCalcGrade)->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(grade->text(), "3.3");
        grade->setText("0");
        button(CGradeDlg::kCalcLength)->click();
        EXPECT_EQ(length->text(), "0.0");
        length->setText("20000"); // out of range: reported, nothing computed
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                box->reject();
        });
        button(CGradeDlg::kCalcHeight)->click();
        EXPECT_EQ(height->text(), "10.0");
        length->setText("400");
        grade->setText("1.5");
        checked = true;
        button(platform::IDOK)->click();
    });
    CGradeDlg dlg(GradeValues{500.0f, 2.5f});
    EXPECT_EQ(dlg.Run(), platform::IDOK);
    EXPECT_TRUE(checked);
    EXPECT_FLOAT_EQ(dlg.Values().length, 400.0f);
    EXPECT_FLOAT_EQ(dlg.Values().grade, 1.5f);
}

// The check's form: title, ids, texts, the spin's range; the values come back on OK.
TEST_F(GradeDlgTest, TheCheckFormShowsTheLimitAndTheSwitch) {
    bool checked = false;
    const ScriptedEditForms forms([&](QDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Check grade");
        auto* edit = form.findChild<QLineEdit*>(QString::number(CCheckGradeDlg::kMaxGradeEdit));
        auto* spin = form.findChild<QSpinBox*>(QString::number(CCheckGradeDlg::kSpinMaxGrade));
        auto* check = form.findChild<QCheckBox*>(QString::number(CCheckGradeDlg::kShownLayersOnly));
        ASSERT_TRUE(edit && spin && check);
        EXPECT_EQ(edit->text(), "4.5");
        EXPECT_EQ(spin->value(), 4);
        EXPECT_EQ(spin->maximum(), 20);
        EXPECT_EQ(check->text(), "&Handle fault tolerance liberal");
        EXPECT_FALSE(check->isChecked());
        int labels = 0;
        for (QLabel* label : form.findChildren<QLabel*>())
            labels += label->text() == "&Maximum tolerated grade (in%):";
        EXPECT_EQ(labels, 1);
        spin->setValue(6); // the spin writes its edit
        EXPECT_EQ(edit->text(), "6");
        check->setChecked(true);
        checked = true;
        form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
    });
    CCheckGradeDlg dlg(GradeCheckValues{4.5f, false});
    EXPECT_EQ(dlg.Run(), platform::IDOK);
    EXPECT_TRUE(checked);
    EXPECT_FLOAT_EQ(dlg.Values().maxGrade, 6.0f);
    EXPECT_TRUE(dlg.Values().shownLayersOnly);
}

// Calculate grade starts from the marked length in cm (a three-end piece counts half) and the
// grade setting; Close stores a grade above 0.01 back; the plan never changes.
TEST_F(GradeDlgTest, CalculateGradePresetsAndStoresTheGradeBack) {
    ScopedEditPrompts prompts(dialogs);
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    Piece(kStraight, 0, 0)->m_bMarked = true;
    Piece(kTurnout, 0, 0)->m_bMarked = true;
    Piece(kStraight, 0, 0); // not marked
    EXPECT_FLOAT_EQ(doc.GetTrackLength(false), 150.0f);
    EXPECT_FLOAT_EQ(doc.GetTrackLength(true), 250.0f);
    const std::string before = SavedPlanBytes(doc);
    const size_t steps = doc.UndoCount();
    const bool modified = doc.IsModified();

    runner.Push({CGradeDlg::kId, {{CGradeDlg::kGrade, "2.5"}}, platform::IDOK});
    doc.OnCalculateGrade();
    ASSERT_EQ(runner.Records().size(), 1u);
    const std::map<int, std::string> shown = {{CGradeDlg::kLength, "15.0"},
                                              {CGradeDlg::kGrade, "3.0"},
                                              {CGradeDlg::kHeight, "0.4"}, // 45 cut, / 100
                                              {CGradeDlg::kSpinHeight, "0"},
                                              {CGradeDlg::kSpinGrade, "3"}};
    EXPECT_EQ(runner.Records()[0].shown, shown);
    EXPECT_FLOAT_EQ(app().GradeSetting(), 2.5f);

    struct Case {
        const char* grade;
        int result;
    };
    const Case unchanged[] = {{"0", platform::IDOK}, {"0.01", platform::IDOK}, {"5", platform::IDCANCEL}};
    for (const Case& c : unchanged) {
        runner.Push({CGradeDlg::kId, {{CGradeDlg::kGrade, c.grade}}, c.result});
        doc.OnCalculateGrade();
        EXPECT_FLOAT_EQ(app().GradeSetting(), 2.5f) << c.grade;
    }
    runner.Push({CGradeDlg::kId, {{CGradeDlg::kGrade, "101"}}, platform::IDOK});
    doc.OnCalculateGrade();
    EXPECT_TRUE(runner.Records().back().refused);
    EXPECT_FLOAT_EQ(app().GradeSetting(), 2.5f);
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_EQ(doc.IsModified(), modified);
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
    EXPECT_TRUE(runner.Exhausted());
}

// Check grade marks every piece steeper than the limit (the old marks go), counts a three-end
// piece by its stored grade, skips hidden layers only with the switch on, reports message 140
// and stores both settings; a check that finds nothing keeps the marks; Cancel does nothing.
TEST_F(GradeDlgTest, CheckGradeMarksTheSteepPiecesAndReports) {
    ScopedEditPrompts prompts(dialogs);
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    CGleis* steep = Piece(kStraight, 0, 10);     // (10 - 0.5) / 100: 9.5 %
    CGleis* flat = Piece(kStraight, 10, 12);     // 1.5 %
    CGleis* turnout = Piece(kTurnout, 0, 50);    // 5.0 % stored in tenths
    CGleis* hidden = Piece(kStraight, 0, 20, 5); // 19.5 % on a hidden layer
    doc.Layers()[5].visibility = 0;
    flat->m_bMarked = true;
    doc.SetCurrentPos(flat);
    const std::string before = SavedPlanBytes(doc);
    const size_t steps = doc.UndoCount();

    struct Case {
        const char* limit;
        const char* shownOnly;
        std::vector<const CGleis*> marked;
        const char* message;
    };
    const Case cases[] = {
        {"3",
         "0",
         {steep, turnout, hidden},
         "There were 3 track(s) found for which elevation was bigger then 3.0 %."},
        {"3",
         "1",
         {steep, turnout},
         "There were 2 track(s) found for which elevation was bigger then 3.0 %."},
        {"9.5", "0", {hidden}, "There were 1 track(s) found for which elevation was bigger then 9.5 %."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        platform::MessageRecorder messages;
        runner.Push(
            {CCheckGradeDlg::kId,
             {{CCheckGradeDlg::kMaxGradeEdit, c.limit}, {CCheckGradeDlg::kShownLayersOnly, c.shownOnly}},
             platform::IDOK});
        EXPECT_EQ(doc.OnCheckGrade(), static_cast<int>(c.marked.size()));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, c.message);
        for (const auto& e : doc.Elements()) {
            const bool expected = std::find(c.marked.begin(), c.marked.end(), e.get()) != c.marked.end();
            EXPECT_EQ(e->m_bMarked, expected);
        }
        EXPECT_EQ(doc.MarkedCount(), static_cast<int>(c.marked.size()));
        EXPECT_EQ(doc.GetCurrentPos(), nullptr);
        EXPECT_EQ(app().GradeCheckShownLayersOnly(), std::string(c.shownOnly) == "1");
    }
    EXPECT_FLOAT_EQ(app().GradeSetting(), 9.5f);
    const std::map<int, std::string> shown = {{CCheckGradeDlg::kMaxGradeEdit, "3.0"},
                                              {CCheckGradeDlg::kSpinMaxGrade, "3"},
                                              {CCheckGradeDlg::kShownLayersOnly, "1"}};
    EXPECT_EQ(runner.Records()[2].shown, shown); // the last values preset the next check

    // Nothing steeper than 20 %: the marks stay; Cancel shows no message and keeps the settings.
    platform::MessageRecorder messages;
    runner.Push({CCheckGradeDlg::kId, {{CCheckGradeDlg::kMaxGradeEdit, "20"}}, platform::IDOK});
    EXPECT_EQ(doc.OnCheckGrade(), 0);
    EXPECT_EQ(messages.Last().text,
              "There were 0 track(s) found for which elevation was bigger then 20.0 %.");
    EXPECT_TRUE(hidden->m_bMarked);
    runner.Push({CCheckGradeDlg::kId, {{CCheckGradeDlg::kMaxGradeEdit, "1"}}, platform::IDCANCEL});
    EXPECT_EQ(doc.OnCheckGrade(), -1);
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_TRUE(hidden->m_bMarked);
    EXPECT_FALSE(steep->m_bMarked);
    EXPECT_FLOAT_EQ(app().GradeSetting(), 20.0f);
    runner.Push({CCheckGradeDlg::kId, {{CCheckGradeDlg::kMaxGradeEdit, "21"}}, platform::IDOK});
    EXPECT_EQ(doc.OnCheckGrade(), -1);
    EXPECT_TRUE(runner.Records().back().refused);
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
    EXPECT_TRUE(runner.Exhausted());
}
