// The bend and parallel-track dialogs: ranges, labels, presets, the live bend and its forms.

#include "platform/base/string_table.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/bend_dlg.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/parallel_track_dlg.h"
#include "track/dialogs/scripted_edit_forms.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/string_ids.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

class BendParallelDlgTest : public PlanTest {};

// The angle is taken from -5 to 5 degrees in either notation; the form shows it with one decimal.
TEST_F(BendParallelDlgTest, BendAnglesOutsideFiveDegreesAreRefused) {
    // The limits themselves pass, -5.1 lies just beyond one, and an empty text counts as no
    // number.
    const std::pair<const char*, bool> cases[] = {
        {"3", true}, {"-5", true}, {"5.0", true}, {"6", false}, {"-5.1", false}, {"abc", false}, {"", false}};
    for (const auto& [text, ok] : cases) {
        platform::ScriptedRunner runner;
        platform::ScopedModalRunner scope(runner);
        runner.Push({CBendDlg::kId, {{CBendDlg::kAngle, text}}, platform::IDOK});
        int immediate = 0;
        // The null preview also checks that Run copes without a callback.
        CBendDlg dlg(BendValues{1.5f, {}}, &immediate, nullptr);
        dlg.Run();
        ASSERT_EQ(runner.Records().size(), 1u);
        // The runner records the text shown before its own entry goes in, so this is the starting
        // angle and not the typed one.
        EXPECT_EQ(runner.Records()[0].shown.at(CBendDlg::kAngle), "1.5");
        EXPECT_EQ(runner.Records()[0].refused, !ok) << text;
    }
}

// With the live change on, typing 3 and then 5 shows the bend by 3 and then by 5 (never 8), and
// the dialog takes it back (0) before it ends; the switch is written back to its setting.
TEST_F(BendParallelDlgTest, TheLiveBendFollowsTheTypedAngle) {
    std::vector<float> previews;
    bool checked = false;
    // The callback plays the user on the real window form, so the signal handlers run as they
    // would for typed input.
    const ScriptedEditForms forms([&](QDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Bend track");
        auto* edit = form.findChild<QLineEdit*>(QString::number(CBendDlg::kAngle));
        auto* spin = form.findChild<QSpinBox*>(QString::number(CBendDlg::kSpin));
        auto* live = form.findChild<QCheckBox*>(QString::number(CBendDlg::kImmediate));
        ASSERT_TRUE(edit && spin && live);
        EXPECT_EQ(spin->minimum(), -5);
        EXPECT_EQ(spin->maximum(), 5);
        EXPECT_EQ(live->text(), "&Transfer input directly into plan");
        // The box is ticked because the setting below starts at 1 and the dialog copies it when it
        // is constructed.
        EXPECT_TRUE(live->isChecked());
        edit->setText("3");
        edit->setText("5");
        // ReadAngle refuses 9 before LiveChange is reached, so the dialog keeps 5 both as its
        // angle and as the angle on show.
        edit->setText("9"); // out of range: the plan waits
        checked = true;
        // Makes the text valid again so that OK is accepted. It adds no preview, since 5 is
        // already on show.
        edit->setText("5");
        form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
    });
    int immediate = 1;
    CEditDialogs dialogs{&immediate, nullptr};
    CTrackDoc doc;
    BendValues values;
    EXPECT_TRUE(dialogs.RunBendDialog(doc, values, [&](float a) { previews.push_back(a); }));
    EXPECT_TRUE(checked);
    EXPECT_FLOAT_EQ(values.angle, 5.0f);
    // Three calls for four edits: 9 is refused, the second 5 is a repeat, and the closing 0 comes
    // from Run after OK.
    EXPECT_EQ(previews, (std::vector<float>{3.0f, 5.0f, 0.0f}));
    EXPECT_EQ(immediate, 1);
}

// Without the live change nothing is previewed.
TEST_F(BendParallelDlgTest, WithoutTheLiveChangeThePlanWaits) {
    std::vector<float> previews;
    // With no setting to read, the live switch starts off, so the first LiveChange below must stay
    // silent.
    CBendDlg dlg(BendValues{}, nullptr, [&](float a) { previews.push_back(a); });
    dlg.m_fAngle = 3.0f;
    dlg.LiveChange();
    dlg.m_bImmediate = 1;
    dlg.LiveChange();
    // The angle now equals the one last shown, which is why the list holds a single 3.
    dlg.LiveChange(); // the same angle again
    EXPECT_EQ(previews, std::vector<float>{3.0f});
}

// The side choices read left/right for a track heading up or down, above/below otherwise; the
// library's spacings become buttons; a plate edge allows none of the options; the distance is
// taken within -1000..1000.
TEST_F(BendParallelDlgTest, TheParallelFormShowsSidesPresetsAndOptions) {
    struct Case {
        bool leftRight, plate, flex;
        float preset1, preset2;
        const char* above;
        const char* below;
    };
    // The rows cover both label pairs, flex track missing, and a plate that blocks the options
    // even though flex track is available. A preset of 0 means that its button is hidden.
    const Case cases[] = {
        {true, false, true, 65.6f, 75.0f, "New track left", "New track right"},
        {false, false, false, 0.0f, 0.0f, "New track &above", "New track &below"},
        {false, true, true, 65.6f, 0.0f, "New track &above", "New track &below"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above + std::to_string(c.plate));
        bool checked = false;
        const ScriptedEditForms forms([&](QDialog& form) {
            using D = CParallelTrackDlg;
            // Controls are found by their id as object name. The qobject_cast at each use gives
            // null if the control is of another type.
            auto find = [&form](int id) { return form.findChild<QWidget*>(QString::number(id)); };
            EXPECT_EQ(form.windowTitle(), "Parallel track");
            EXPECT_EQ(qobject_cast<QRadioButton*>(find(D::kAbove))->text(), c.above);
            EXPECT_EQ(qobject_cast<QRadioButton*>(find(D::kBelow))->text(), c.below);
            EXPECT_TRUE(qobject_cast<QRadioButton*>(find(D::kBelow))->isChecked());
            auto* spin = qobject_cast<QSpinBox*>(find(D::kSpin));
            EXPECT_EQ(spin->minimum(), -1000);
            EXPECT_EQ(spin->maximum(), 1000);
            // The spin box holds whole numbers, so 45.5 appears there as 45 while the edit keeps
            // the decimal.
            EXPECT_EQ(spin->value(), 45);
            auto* edit = qobject_cast<QLineEdit*>(find(D::kDistance));
            EXPECT_EQ(edit->text(), "45.5");
            auto* first = qobject_cast<QPushButton*>(find(D::kPreset1));
            auto* second = qobject_cast<QPushButton*>(find(D::kPreset2));
            // Asks whether the button itself is hidden within the form, whatever the state of the
            // form's own window.
            EXPECT_EQ(first->isVisibleTo(&form), c.preset1 != 0.0f);
            EXPECT_EQ(second->isVisibleTo(&form), c.preset2 != 0.0f);
            // Only the first row has a second preset. Its click must fill the edit and leave the
            // form open, unlike OK.
            if (c.preset2 != 0.0f) {
                EXPECT_EQ(first->text(), "65.6 mm");
                EXPECT_EQ(second->text(), "75.0 mm");
                second->click();
                EXPECT_TRUE(form.isVisible());
                EXPECT_EQ(edit->text(), "75.0");
            }
            // Only the first row passes: the second has no flex track and the third is a plate.
            EXPECT_EQ(find(D::kUseFlex)->isEnabled(), c.flex && !c.plate);
            EXPECT_EQ(find(D::kWholeSection)->isEnabled(), !c.plate);
            EXPECT_EQ(find(D::kCurrentLayer)->isEnabled(), !c.plate);
            checked = true;
            form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
        });
        ParallelTrackValues values;
        values.distance = 45.5f;
        // Side 1 is the lower or right choice, which the form must show as checked.
        values.side = 1;
        values.leftRight = c.leftRight;
        values.plate = c.plate;
        values.flexAvailable = c.flex;
        // Starts as true in every row, so a false result below shows that the dialog cleared it
        // where the option is not allowed.
        values.useFlex = true;
        values.preset1 = c.preset1;
        values.preset2 = c.preset2;
        int immediate = 1;
        CEditDialogs dialogs{&immediate, nullptr};
        CTrackDoc doc;
        ASSERT_TRUE(dialogs.RunParallelTrackDialog(doc, values));
        EXPECT_TRUE(checked);
        // The first row returns the 75.0 of the clicked preset, the others the 45.5 they started
        // with.
        EXPECT_FLOAT_EQ(values.distance, c.preset2 != 0.0f ? 75.0f : 45.5f);
        EXPECT_EQ(values.useFlex, c.flex && !c.plate);
        // For a plate the current layer comes back as chosen although its box is disabled.
        EXPECT_EQ(values.currentLayer, c.plate);
    }
    // The range includes both ends: 1000 and -1000.0 pass, while 1001 and a text that is no number
    // are refused.
    for (const auto& [text, ok] :
         {std::pair{"1000", true}, {"-1000.0", true}, {"1001", false}, {"x", false}}) {
        platform::ScriptedRunner runner;
        platform::ScopedModalRunner scope(runner);
        runner.Push({CParallelTrackDlg::kId, {{CParallelTrackDlg::kDistance, text}}, platform::IDOK});
        CParallelTrackDlg dlg(ParallelTrackValues{});
        dlg.Run();
        ASSERT_EQ(runner.Records().size(), 1u);
        EXPECT_EQ(runner.Records()[0].refused, !ok) << text;
    }
}
