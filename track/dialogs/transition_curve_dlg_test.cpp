// The transition-curve dialog: which radii the kinds open, its window form, and the transition
// curve command through it.

#include "platform/base/message_service.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/scripted_edit_forms.h"
#include "track/dialogs/transition_curve_dlg.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

class TransitionCurveDlgTest : public PlanTest {
protected:
    TransitionCurveDlgTest() {
        app().m_fLibParam[static_cast<size_t>('c' - 'a')] = 30.0f;
        RememberedTransitionValues() = TransitionValues();
        doc.OnNewDocument();
        EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
        start = doc.GetLastInserted();
    }
    ~TransitionCurveDlgTest() override {
        RememberedTransitionValues() = TransitionValues();
        std::error_code ec;
        std::filesystem::remove(Root() / "saved_plan.tra", ec);
    }

    CTrackDoc doc;
    CGleis* start = nullptr;
};

// "Curve" starts straight: only the end radius; "Straight track" ends straight: only the start
// radius; between two radii both.
TEST_F(TransitionCurveDlgTest, TheKindDecidesWhichRadiiCanBeEdited) {
    struct Case {
        int kind;
        bool start, end;
    };
    const Case cases[] = {{0, false, true}, {1, true, false}, {2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TransitionValues v;
        v.type = c.kind;
        CTransitionCurveDlg dlg(v);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.m_bRadiusStartEnabled, c.start);
        EXPECT_EQ(dlg.m_bRadiusEndEnabled, c.end);
    }
}

// The form: title, ids, texts and ranges; a click on a kind opens its radii at once.
TEST_F(TransitionCurveDlgTest, TheFormOpensTheRadiiOfTheClickedKind) {
    bool checked = false;
    const ScriptedEditForms forms([&](QDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Insert transition curve");
        auto radio = [&form](int id) { return form.findChild<QRadioButton*>(QString::number(id)); };
        auto spin = [&form](int id) { return form.findChild<QDoubleSpinBox*>(QString::number(id)); };
        const std::pair<int, const char*> radios[] = {
            {CTransitionCurveDlg::kLeft, "To the &left"},
            {CTransitionCurveDlg::kRight, "&To the right"},
            {CTransitionCurveDlg::kCurve, "&Curve"},
            {CTransitionCurveDlg::kStraight, "&Straight track"},
            {CTransitionCurveDlg::kTwoRadii, "Between two curves with &different radii"}};
        for (const auto& [id, text] : radios) {
            ASSERT_NE(radio(id), nullptr) << id;
            EXPECT_EQ(radio(id)->text(), text);
        }
        EXPECT_TRUE(radio(CTransitionCurveDlg::kRight)->isChecked());
        EXPECT_TRUE(radio(CTransitionCurveDlg::kStraight)->isChecked());
        QDoubleSpinBox* start = spin(CTransitionCurveDlg::kRadiusStart);
        QDoubleSpinBox* end = spin(CTransitionCurveDlg::kRadiusEnd);
        QDoubleSpinBox* angle = spin(CTransitionCurveDlg::kAngle);
        ASSERT_TRUE(start && end && angle);
        EXPECT_DOUBLE_EQ(start->value(), 600.0);
        EXPECT_EQ(start->decimals(), 1);
        EXPECT_DOUBLE_EQ(end->maximum(), 9999.0);
        EXPECT_DOUBLE_EQ(angle->minimum(), 5.0);
        EXPECT_DOUBLE_EQ(angle->maximum(), 45.0);
        int labels = 0;
        for (QLabel* label : form.findChildren<QLabel*>())
            labels += label->text() == "&Radius at the beginning of the curve (mm):" ||
                      label->text() == "&Radius at the end of curve (mm):" ||
                      label->text() == "&Angle of bow (degree):";
        EXPECT_EQ(labels, 3);
        EXPECT_TRUE(start->isEnabled());
        EXPECT_FALSE(end->isEnabled());
        radio(CTransitionCurveDlg::kCurve)->click();
        EXPECT_FALSE(start->isEnabled());
        EXPECT_TRUE(end->isEnabled());
        radio(CTransitionCurveDlg::kTwoRadii)->click();
        EXPECT_TRUE(start->isEnabled());
        EXPECT_TRUE(end->isEnabled());
        checked = true;
        form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
    });
    TransitionValues v;
    v.type = 1;
    v.direction = 1;
    v.radiusStart = 600.0f;
    CTransitionCurveDlg dlg(v);
    EXPECT_EQ(dlg.Run(), platform::IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dlg.Values().type, 2);
    EXPECT_EQ(dlg.Values().direction, 1);
    EXPECT_FLOAT_EQ(dlg.Values().radiusStart, 600.0f);
}

// The command: the dialog starts from the setting and the last kind and direction; Cancel
// leaves the saved plan byte for byte and takes no step; a value out of range keeps the dialog
// open; OK stores all five values back and lays the piece as one step "Add track".
TEST_F(TransitionCurveDlgTest, TheCommandPresetsStoresBackAndTakesOneStep) {
    int immediate = 1, relative = 1;
    CEditDialogs dialogs(&immediate, &relative);
    ScopedEditPrompts prompts(dialogs);
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    app().SetTransitionCurveSetting({20.0f, 600.0f, 400.0f});
    RememberedTransitionValues().type = 2;
    RememberedTransitionValues().direction = 1;

    const std::string before = SavedPlanBytes(doc);
    const size_t steps = doc.UndoCount();
    runner.Push({CTransitionCurveDlg::kId, {}, platform::IDCANCEL});
    EXPECT_FALSE(doc.OnInsertTransitionCurve());
    ASSERT_EQ(runner.Records().size(), 1u);
    const std::map<int, std::string> shown = {{CTransitionCurveDlg::kLeft, "1"},
                                              {CTransitionCurveDlg::kCurve, "2"},
                                              {CTransitionCurveDlg::kRadiusStart, "600"},
                                              {CTransitionCurveDlg::kRadiusEnd, "400"},
                                              {CTransitionCurveDlg::kAngle, "20"}};
    EXPECT_EQ(runner.Records()[0].shown, shown);
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
    EXPECT_EQ(app().TransitionCurveSetting(), (std::array<float, 3>{20.0f, 600.0f, 400.0f}));

    runner.Push({CTransitionCurveDlg::kId, {{CTransitionCurveDlg::kAngle, "50"}}, platform::IDOK});
    EXPECT_FALSE(doc.OnInsertTransitionCurve());
    EXPECT_TRUE(runner.Records().back().refused);
    EXPECT_EQ(doc.UndoCount(), steps);

    runner.Push({CTransitionCurveDlg::kId,
                 {{CTransitionCurveDlg::kCurve, "0"},
                  {CTransitionCurveDlg::kLeft, "0"},
                  {CTransitionCurveDlg::kRadiusEnd, "500"},
                  {CTransitionCurveDlg::kAngle, "30"}},
                 platform::IDOK});
    ASSERT_TRUE(doc.OnInsertTransitionCurve());
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    CGleis* piece = doc.GetLastInserted();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->m_arrEndLinks[0], start);
    const CGleisDef* def = app().FindGleisDef(piece->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->m_strText == "Flexgleis R500- /30\xB0 TB\n");
    EXPECT_EQ(app().TransitionCurveSetting(), (std::array<float, 3>{30.0f, 600.0f, 500.0f}));
    EXPECT_EQ(doc.TransitionPreset().type, 0);
    EXPECT_EQ(doc.TransitionPreset().direction, 0);
    EXPECT_TRUE(runner.Exhausted());
}

// Equal radii between two curves: message 302; Yes opens the dialog again with the values
// entered, No ends; the saved plan stays byte for byte and no step is taken.
TEST_F(TransitionCurveDlgTest, EqualRadiiAskAgainAndNoChangesNothing) {
    int immediate = 1, relative = 1;
    CEditDialogs dialogs(&immediate, &relative);
    ScopedEditPrompts prompts(dialogs);
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    platform::MessageRecorder messages({platform::IDYES, platform::IDNO});
    const std::string before = SavedPlanBytes(doc);
    const size_t steps = doc.UndoCount();
    const platform::ScriptedRunner::Step equal = {CTransitionCurveDlg::kId,
                                                  {{CTransitionCurveDlg::kCurve, "2"},
                                                   {CTransitionCurveDlg::kRadiusStart, "400"},
                                                   {CTransitionCurveDlg::kRadiusEnd, "400"},
                                                   {CTransitionCurveDlg::kAngle, "15"}},
                                                  platform::IDOK};
    runner.Push(equal);
    runner.Push({CTransitionCurveDlg::kId, {}, platform::IDOK});
    EXPECT_FALSE(doc.OnInsertTransitionCurve());
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Last().flags, platform::MB_YESNO | platform::MB_ICONERROR);
    ASSERT_EQ(runner.Records().size(), 2u);
    EXPECT_EQ(runner.Records()[1].shown.at(CTransitionCurveDlg::kRadiusStart), "400");
    EXPECT_EQ(runner.Records()[1].shown.at(CTransitionCurveDlg::kCurve), "2");
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
    EXPECT_TRUE(runner.Exhausted());
}

// Without a free current end (joined or none) the command beeps and shows no dialog; with no
// own number free it gives message 36 instead of the dialog.
TEST_F(TransitionCurveDlgTest, NoFreeEndOrNumberShowsNoDialog) {
    int immediate = 1, relative = 1;
    CEditDialogs dialogs(&immediate, &relative);
    ScopedEditPrompts prompts(dialogs);
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    const CVerbindPos joined = *doc.LookupEndPosition(start, 2);
    EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
    const std::vector<const CVerbindPos*> ends = {&joined, nullptr};
    const size_t steps = doc.UndoCount();
    for (const CVerbindPos* end : ends) {
        doc.SetCurrentEnd(end);
        const std::string state = PlanState(doc);
        const int beeps = doc.BeepCount();
        EXPECT_FALSE(doc.OnInsertTransitionCurve());
        EXPECT_EQ(doc.BeepCount(), beeps + 1);
        EXPECT_EQ(doc.UndoCount(), steps);
        EXPECT_TRUE(PlanState(doc) == state);
    }
    doc.SetCurrentEnd(doc.LookupEndPosition(doc.GetLastInserted(), 2));
    for (uint16_t key = 55000; key <= 64999; ++key)
        AddDef(key, "Own", "", "", "F", 1, 100, "Own\n", "L50,AL50,E", 2);
    platform::MessageRecorder messages;
    EXPECT_FALSE(doc.OnInsertTransitionCurve());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_TRUE(runner.Records().empty());
}
