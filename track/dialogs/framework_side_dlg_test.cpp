// The framework side dialog: the label it fills in, its buttons and its checks.

#include "platform/base/message_service.h"
#include "track/dialogs/form_helpers.h"
#include "track/dialogs/framework_side_dlg.h"
#include "track/dialogs/scripted_edit_forms.h"
#include "track/document/plan_test_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace {

class FrameworkSideDlgTest : public PlanTest {
protected:
    FrameworkSideDlgTest() { doc.OnNewDocument(); }
    CTrackDoc doc;
    int immediate = 1, relative = 1;
    CEditDialogs dialogs{&immediate, &relative};
};

QLineEdit* Edit(QDialog& form, int id) {
    return dialog_forms::Find<QLineEdit>(form, id);
}

// Clicks Next while the values are refused: the warning that names the fault is answered; its
// text, and whether the dialog stayed open.
std::pair<QString, bool> RefusedNext(QDialog& form) {
    QString prompt;
    QTimer::singleShot(0, &form, [&prompt] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            prompt = box->text();
            box->accept();
        }
    });
    dialog_forms::Find<QPushButton>(form, CFrameworkSideDlg::kNext)->click();
    return {prompt, form.isVisible() && form.result() == 0};
}

// Types into an edit and leaves it, as the user does.
void TypeInto(QDialog& form, int id, const char* text) {
    QLineEdit* edit = Edit(form, id);
    edit->setText(text);
    emit edit->editingFinished();
}

} // namespace

TEST(FrameworkSideText, FollowsExtentsAndAngle) {
    struct Case {
        float x, y;
        int angle;
        const char* text;
    };
    const Case cases[] = {
        {30.0f, 40.0f, 0, "50 cm"},
        {30.5f, 40.0f, 0, "50.3 cm"},
        {30.0f, 40.0f, 90, "r=35 cm/l=55 cm"},
        {30.0f, 40.0f, -90, "r=35 cm/l=55 cm"},
        {0.0f, 0.0f, 0, "0 cm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameworkSideAutoText(c.x, c.y, c.angle), c.text) << c.x << " " << c.y << " " << c.angle;
}

// Leaving an edit fills in the label; Next takes the values, even a filled-in label longer than
// a typed one may be.
TEST_F(FrameworkSideDlgTest, NextTakesTheValuesWithTheFilledInLabel) {
    ScriptedEditForms forms([](QDialog& form) {
        EXPECT_FALSE(dialog_forms::Find<QPushButton>(form, CFrameworkSideDlg::kDelete)->isEnabled());
        TypeInto(form, CFrameworkSideDlg::kExtendX, "5000");
        TypeInto(form, CFrameworkSideDlg::kExtendY, "5000");
        TypeInto(form, CFrameworkSideDlg::kAngle, "1");
        EXPECT_GT(Edit(form, CFrameworkSideDlg::kText)->text().size(), CFrameworkSideDlg::kMaxText);
        dialog_forms::Find<QPushButton>(form, CFrameworkSideDlg::kNext)->click();
    });
    FrameworkSideValues values;
    ASSERT_EQ(dialogs.RunFrameworkSideDialog(doc, values), CEditPrompts::kFrameworkSideNext);
    EXPECT_EQ(values.extendX, 5000.0f);
    EXPECT_EQ(values.extendY, 5000.0f);
    EXPECT_EQ(values.angle, 1);
    EXPECT_EQ(values.text, FrameworkSideAutoText(5000.0f, 5000.0f, 1));
}

// Out of range, Next keeps the dialog open with the range message; Exit ends with the values as
// they stand (clamped), Delete when the caller allows it.
TEST_F(FrameworkSideDlgTest, ExitAndDeleteEndWithoutTheChecks) {
    int shown = 0;
    ScriptedEditForms forms([&shown](QDialog& form) {
        ++shown;
        Edit(form, CFrameworkSideDlg::kExtendX)->setText("9000");
        if (shown == 1) {
            const auto [prompt, open] = RefusedNext(form);
            EXPECT_TRUE(open);
            EXPECT_FALSE(prompt.isEmpty());
            Edit(form, CFrameworkSideDlg::kText)->setText("a");
            dialog_forms::Find<QPushButton>(form, CFrameworkSideDlg::kExit)->click();
        } else {
            QPushButton* remove = dialog_forms::Find<QPushButton>(form, CFrameworkSideDlg::kDelete);
            EXPECT_TRUE(remove->isEnabled());
            remove->click();
        }
    });
    FrameworkSideValues values;
    EXPECT_EQ(dialogs.RunFrameworkSideDialog(doc, values), CEditPrompts::kFrameworkSideExit);
    EXPECT_EQ(values.extendX, 5000.0f);
    EXPECT_EQ(values.text, "a");
    values.canDelete = true;
    EXPECT_EQ(dialogs.RunFrameworkSideDialog(doc, values), CEditPrompts::kFrameworkSideDelete);
    EXPECT_EQ(shown, 2);
}

// A typed '#' would end the side's description: Next refuses it.
TEST_F(FrameworkSideDlgTest, NextRefusesAHashInTheText) {
    int tries = 0;
    ScriptedEditForms forms([&tries](QDialog& form) {
        Edit(form, CFrameworkSideDlg::kExtendX)->setText("10");
        Edit(form, CFrameworkSideDlg::kText)->setText("a#");
        const auto [prompt, open] = RefusedNext(form);
        EXPECT_TRUE(prompt.contains("'#'")) << prompt.toStdString();
        tries += open ? 1 : 0;
        Edit(form, CFrameworkSideDlg::kText)->setText("a,b");
        dialog_forms::Find<QPushButton>(form, CFrameworkSideDlg::kNext)->click();
    });
    FrameworkSideValues values;
    ASSERT_EQ(dialogs.RunFrameworkSideDialog(doc, values), CEditPrompts::kFrameworkSideNext);
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(values.text, "a,b");
}
