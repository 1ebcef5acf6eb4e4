// The complex slope dialog: the ranges it takes, the grade it shows for the preset heights (0.00
// for a path without length), and the form keeping heights and grade linked while one types.

#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/complex_slope_dlg.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/document/plan_test_fixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

class ComplexSlopeDlgTest : public PlanTest {
protected:
    CTrackDoc doc;
    CEditDialogs dialogs{nullptr, nullptr};
};

// The grade shown at the start follows the heights over the path; without length it is 0.00.
TEST_F(ComplexSlopeDlgTest, TheGradeShownFollowsThePresetHeights) {
    struct Case {
        ComplexSlopeValues preset;
        const char* grade;
    };
    const Case cases[] = {
        {{100, 150, 2000.0f, 9.0f}, "2.50"},
        {{0, -30, 1000.0f, 0.0f}, "-3.00"},
        {{100, 150, 0.0f, 7.0f}, "0.00"},
        {{100, 100, 0.0f, 0.0f}, "0.00"},
    };
    for (const Case& c : cases) {
        platform::ScriptedRunner runner;
        platform::ScopedModalRunner scope(runner);
        runner.Push({CComplexSlopeDlg::kId, {}, platform::IDOK});
        ComplexSlopeValues values = c.preset;
        ASSERT_TRUE(dialogs.RunComplexSlopeDialog(doc, values));
        ASSERT_EQ(runner.Records().size(), 1u);
        const auto& shown = runner.Records()[0].shown;
        EXPECT_EQ(shown.at(CComplexSlopeDlg::kGrade), c.grade) << c.preset.length;
        EXPECT_EQ(shown.at(CComplexSlopeDlg::kHeight1), std::to_string(c.preset.startHeight));
        EXPECT_EQ(shown.at(CComplexSlopeDlg::kHeight2), std::to_string(c.preset.endHeight));
        EXPECT_TRUE(std::isfinite(values.grade));
        EXPECT_FLOAT_EQ(values.grade, std::stof(c.grade));
    }
}

// Heights are whole numbers from -1000 to 5000, the grade from -100 to 100; anything else keeps
// the dialog open.
TEST_F(ComplexSlopeDlgTest, ValuesOutsideTheirRangesAreRefused) {
    using D = CComplexSlopeDlg;
    struct Case {
        int id;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {D::kHeight1, "-1000", true}, {D::kHeight1, "-1001", false}, {D::kHeight2, "5000", true},
        {D::kHeight2, "5001", false}, {D::kHeight2, "12.5", false},  {D::kHeight1, "", false},
        {D::kGrade, "-100", true},    {D::kGrade, "100.5", false},   {D::kGrade, "2.75", true},
        {D::kGrade, "abc", false},
    };
    for (const Case& c : cases) {
        platform::ScriptedRunner runner;
        platform::ScopedModalRunner scope(runner);
        runner.Push({D::kId, {{c.id, c.text}}, platform::IDOK});
        ComplexSlopeValues values{10, 20, 1000.0f, 0.0f};
        EXPECT_EQ(dialogs.RunComplexSlopeDialog(doc, values), c.ok) << c.text;
        EXPECT_EQ(runner.Records()[0].refused, !c.ok) << c.text;
    }
    // The grade typed is the one handed back.
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    runner.Push({D::kId, {{D::kGrade, "-1.25"}}, platform::IDOK});
    ComplexSlopeValues values{10, 20, 1000.0f, 0.0f};
    ASSERT_TRUE(dialogs.RunComplexSlopeDialog(doc, values));
    EXPECT_FLOAT_EQ(values.grade, -1.25f);
}

// On a path of 2000 mm from 100 mm, a grade of 2.5 % gives 150 mm; typing 150 as the second
// height gives 2.50 %. Cancel hands nothing back.
TEST_F(ComplexSlopeDlgTest, TheFormLinksHeightsAndGrade) {
    using D = CComplexSlopeDlg;
    platform::QtModalRunner runner;
    RegisterEditForms(runner);
    platform::ScopedModalRunner scope(runner);
    bool checked = false;
    int button = platform::IDOK;
    runner.beforeExec = [&](QDialog& form) {
        QTimer::singleShot(0, &form, [&] {
            EXPECT_EQ(form.windowTitle(), "Create complex slope");
            auto edit = [&form](int id) { return form.findChild<QLineEdit*>(QString::number(id)); };
            auto spin = [&form](int id) { return form.findChild<QSpinBox*>(QString::number(id)); };
            ASSERT_TRUE(edit(D::kHeight1) && edit(D::kGrade) && edit(D::kHeight2));
            ASSERT_TRUE(spin(D::kSpinHeight1) && spin(D::kSpinGrade) && spin(D::kSpinHeight2));
            EXPECT_EQ(spin(D::kSpinHeight1)->minimum(), -1000);
            EXPECT_EQ(spin(D::kSpinHeight2)->maximum(), 5000);
            EXPECT_EQ(spin(D::kSpinGrade)->minimum(), -20);
            EXPECT_EQ(spin(D::kSpinGrade)->maximum(), 20);
            EXPECT_EQ(edit(D::kGrade)->text(), "0.00");
            edit(D::kGrade)->setText("2.5");
            EXPECT_EQ(edit(D::kHeight2)->text(), "150");
            edit(D::kHeight2)->setText("130");
            EXPECT_EQ(edit(D::kGrade)->text(), "1.50");
            edit(D::kHeight2)->setText("150");
            EXPECT_EQ(edit(D::kGrade)->text(), "2.50");
            EXPECT_EQ(spin(D::kSpinGrade)->value(), 2);
            spin(D::kSpinGrade)->setValue(-1); // the spin writes its edit, the height follows
            EXPECT_EQ(edit(D::kHeight2)->text(), "80");
            edit(D::kGrade)->setText("2.5");
            checked = true;
            form.findChild<QPushButton*>(QString::number(button))->click();
        });
    };
    ComplexSlopeValues values{100, 100, 2000.0f, 0.0f};
    ASSERT_TRUE(dialogs.RunComplexSlopeDialog(doc, values));
    EXPECT_TRUE(checked);
    EXPECT_FLOAT_EQ(values.grade, 2.5f);
    EXPECT_EQ(values.endHeight, 150);
    button = platform::IDCANCEL;
    checked = false;
    ComplexSlopeValues cancelled{100, 100, 2000.0f, 0.0f};
    EXPECT_FALSE(dialogs.RunComplexSlopeDialog(doc, cancelled));
    EXPECT_TRUE(checked);
    EXPECT_FLOAT_EQ(cancelled.grade, 0.0f);
}
