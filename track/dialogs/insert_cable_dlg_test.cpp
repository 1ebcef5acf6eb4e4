// The insert cable dialog: the filter over the labels, the remembered filter, the row chosen by
// the mouse or the keyboard, and OK waiting for a row.

#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/insert_cable_dlg.h"
#include "track/document/plan_test_fixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Two labels share their first letters in different case, and the empty label matches only an
// empty filter. The rows have no element, so sorting them cannot rely on places in a plan.
InsertCableValues Offer() {
    InsertCableValues values;
    values.fromName = "Gleis";
    for (const char* label : {"Booster", "boot", "Signal", ""})
        values.rows.push_back({{nullptr, 1}, label, "Title", "Name"});
    return values;
}

} // namespace

// The remembered filter is static and outlives each dialog, so it is cleared before and after
// every test; otherwise text typed in one test would narrow the rows in the next.
class InsertCableDlgTest : public PlanTest {
protected:
    InsertCableDlgTest() { CInsertCableDlg::RememberedFilter().clear(); }
    ~InsertCableDlgTest() override { CInsertCableDlg::RememberedFilter().clear(); }
    int immediate = 1, relative = 1;
    CEditDialogs dialogs{&immediate, &relative};
    CTrackDoc doc;
};

TEST_F(InsertCableDlgTest, TheFilterMatchesTheStartOfTheLabelInAnyCase) {
    // "oo" occurs inside two labels but starts none, and "Signals" is one letter longer than the
    // label Signal, so both must find nothing.
    struct Case {
        const char* filter;
        std::vector<int> rows;
    } cases[] = {{"", {0, 1, 2, 3}}, {"bo", {0, 1}}, {"BOOS", {0}}, {"oo", {}}, {"Signals", {}}};
    for (const Case& c : cases) {
        CInsertCableDlg dlg(Offer());
        dlg.SetFilter(c.filter);
        EXPECT_EQ(dlg.VisibleRows(), c.rows) << c.filter;
    }
    // The last filter typed is there again in the next run; a row it hides is no choice.
    CInsertCableDlg next(Offer());
    // The loop's last case left this text behind, and the constructor picked it up.
    EXPECT_EQ(next.Filter(), "Signals");
    next.SetFilter("");
    // Row 2 is Signal, which the filter "b" then hides.
    next.Choose(2);
    next.SetFilter("b");
    EXPECT_EQ(next.Chosen(), -1);
}

TEST_F(InsertCableDlgTest, OkWaitsForARow) {
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    // The first scripted run presses OK with no row and is refused; the second ticks the option
    // and chooses a row through its callback before OK.
    runner.Push({CInsertCableDlg::kId, {}, platform::IDOK});
    runner.Push({CInsertCableDlg::kId, {{CInsertCableDlg::kUseId, "1"}}, platform::IDOK},
                [](platform::Dialog& d) { static_cast<CInsertCableDlg&>(d).Choose(2); });
    InsertCableValues values = Offer();
    EXPECT_FALSE(dialogs.RunInsertCableDialog(doc, values));
    ASSERT_EQ(runner.Records().size(), 1u);
    EXPECT_TRUE(runner.Records()[0].refused);
    values = Offer();
    ASSERT_TRUE(dialogs.RunInsertCableDialog(doc, values));
    // In the returned rows index 2 is boot, while in the offer it was Signal.
    EXPECT_EQ(values.chosen, 2);
    EXPECT_TRUE(values.useId);
    // The rows come in the order of terminal lists: labels first, by their bytes.
    std::vector<std::string> labels;
    for (const CableTargetRow& row : values.rows)
        labels.push_back(row.label);
    // Capitals have smaller byte values than small letters, so Signal comes before boot, and the
    // empty label goes last.
    EXPECT_EQ(labels, (std::vector<std::string>{"Booster", "Signal", "boot", ""}));
}

TEST_F(InsertCableDlgTest, TheFormTakesARowChosenByKeyboard) {
    platform::QtModalRunner runner;
    RegisterEditForms(runner);
    platform::ScopedModalRunner scope(runner);
    runner.beforeExec = [&](QDialog& form) {
        // The zero timer puts the steps off until an event loop runs, when the form is open and
        // can take clicks and keys.
        QTimer::singleShot(0, &form, [&] {
            auto* list = form.findChild<QTreeWidget*>(QString::number(CInsertCableDlg::kList));
            auto* filter = form.findChild<QLineEdit*>(QString::number(CInsertCableDlg::kFilter));
            auto* ok = form.findChild<QPushButton*>(QString::number(platform::IDOK));
            ASSERT_TRUE(list && filter && ok);
            EXPECT_EQ(form.windowTitle(), "Insert cable");
            EXPECT_EQ(filter->placeholderText(), "<Filter>");
            EXPECT_EQ(list->headerItem()->text(1), "Electrical/Digital");
            EXPECT_EQ(list->topLevelItemCount(), 4);
            // setText emits textChanged, which the form listens to, so this narrows the list as
            // typing would.
            filter->setText("s");
            ASSERT_EQ(list->topLevelItemCount(), 1);
            EXPECT_EQ(list->topLevelItem(0)->text(0), "Signal");
            ok->click(); // no row yet: the dialog stays
            EXPECT_TRUE(form.isVisible());
            list->setFocus();
            // The key selects the one row left, and the selection signal passes its stored index
            // to Choose.
            QTest::keyClick(list, Qt::Key_Down);
            ok->click();
            // Without this, a refused OK would leave the modal form open and the test waiting for
            // it; rejecting lets the assertions after the run report the failure.
            if (form.isVisible())
                form.reject(); // the row was not taken
        });
    };
    InsertCableValues values = Offer();
    ASSERT_TRUE(dialogs.RunInsertCableDialog(doc, values));
    ASSERT_GE(values.chosen, 0);
    // The label is compared rather than a fixed index, because the rows come back in sorted order.
    EXPECT_EQ(values.rows[static_cast<size_t>(values.chosen)].label, "Signal");
    EXPECT_EQ(CInsertCableDlg::RememberedFilter(), "s");
}
