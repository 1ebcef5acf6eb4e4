/*
 * Runs the Qt dialog runner against real widgets, with queued timers standing in for the user.
 * Each test registers a builder for the sample dialog's form, sets `beforeExec`, installs the
 * runner through a scope and calls `DoModal`. `beforeExec` sees the form already filled from the
 * dialog's members and queues the input; the modal loop then delivers it. The checks cover both
 * directions: what the form showed, and what the members hold after a button closed it.
 */
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/test_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::SampleDialog;

// The control id becomes the object name, which is the key `Control` searches by. The form owns
// the widget as its parent.
template <class W> W* Add(QDialog& form, int id) {
    auto* w = new W(&form);
    w->setObjectName(QString::number(id));
    form.layout()->addWidget(w);
    return w;
}

void BuildSampleForm(QDialog& form, Dialog&) {
    // The layout has to exist first: `Add` reaches it through `form.layout()`, which is null until
    // then.
    new QVBoxLayout(&form);
    Add<QLineEdit>(form, 170);
    Add<QLineEdit>(form, 171);
    Add<QLineEdit>(form, 172);
    Add<QCheckBox>(form, 173);
    Add<QRadioButton>(form, 180);
    Add<QRadioButton>(form, 181);
    Add<QRadioButton>(form, 182);
    Add<QPushButton>(form, IDOK)->setText("OK");
    Add<QPushButton>(form, IDCANCEL)->setText("Cancel");
}

// Gives null when no child has that name or the child is of another widget type, so `W` must match
// what the builder added.
template <class W> W* Control(QDialog& form, int id) {
    return form.findChild<W*>(QString::number(id));
}

TEST(QtModalRunner, FillsTheFormAndReadsItBackOnOk) {
    QtModalRunner runner;
    runner.RegisterForm(SampleDialog::kId, BuildSampleForm);
    QString shownName, shownCount;
    Qt::CheckState shownTunnel = Qt::Unchecked;
    bool shownSide = false;
    runner.beforeExec = [&](QDialog& form) {
        shownName = Control<QLineEdit>(form, 170)->text();
        shownCount = Control<QLineEdit>(form, 171)->text();
        shownTunnel = Control<QCheckBox>(form, 173)->checkState();
        shownSide = Control<QRadioButton>(form, 181)->isChecked();
        // The input has to wait for the modal loop, so it is queued here and not done at once.
        // With `form` as the context object, the timer is dropped if the form goes away first.
        QTimer::singleShot(0, &form, [&form] {
            // The literal is split because a hex escape takes in every hex digit that follows, and
            // the "c" of "cke" is one. The two bytes are the UTF-8 form of the one cp1252 byte
            // 0xFC expected below.
            Control<QLineEdit>(form, 170)->setText(QString::fromUtf8("Br\xC3\xBC"
                                                                     "cke"));
            Control<QLineEdit>(form, 171)->setText("42");
            Control<QLineEdit>(form, 172)->setText("12.5");
            Control<QCheckBox>(form, 173)->setCheckState(Qt::Checked);
            Control<QRadioButton>(form, 182)->setChecked(true);
            Control<QPushButton>(form, IDOK)->click();
        });
    };
    ScopedModalRunner scope(runner);
    SampleDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownName, "Gleis");
    EXPECT_EQ(shownCount, "5");
    // The member's 2 is the partly checked state and its 1 the checked one, the reverse of Qt's
    // own enum values, so a plain cast between them would fail here.
    EXPECT_EQ(shownTunnel, Qt::PartiallyChecked);
    EXPECT_TRUE(shownSide);
    EXPECT_EQ(dlg.name, "Br\xFC"
                        "cke"); // cp1252 in the model
    EXPECT_EQ(dlg.count, 42);
    EXPECT_FLOAT_EQ(dlg.radius, 12.5f);
    EXPECT_EQ(dlg.tunnel, 1);
    // The radio index counts from the group's first id: 182 - 180 = 2, as the preset 1 showed up
    // on 181.
    EXPECT_EQ(dlg.side, 2);
}

TEST(QtModalRunner, ARangeErrorKeepsTheDialogOpen) {
    QtModalRunner runner;
    runner.RegisterForm(SampleDialog::kId, BuildSampleForm);
    int warnings = 0;
    runner.beforeExec = [&](QDialog& form) {
        QTimer::singleShot(0, &form, [&form, &warnings] {
            // 100 is just past the dialog's upper limit of 99. The next timer must be queued
            // before OK is clicked, because the click does not return while the warning is open.
            Control<QLineEdit>(form, 171)->setText("100");
            // The range warning runs a loop of its own: close it from there, then enter a good value.
            QTimer::singleShot(0, &form, [&form, &warnings] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    ++warnings;
                    box->accept();
                }
                // Queued even when no box was found, so a missing warning shows up as a wrong
                // count and not as a test that hangs.
                QTimer::singleShot(0, &form, [&form] {
                    Control<QLineEdit>(form, 171)->setText("7");
                    Control<QPushButton>(form, IDOK)->click();
                });
            });
            Control<QPushButton>(form, IDOK)->click();
        });
    };
    ScopedModalRunner scope(runner);
    SampleDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(dlg.count, 7);
    // The refused first click must not reach `OnOK`; only the second one, with 7, does.
    EXPECT_EQ(dlg.okCalls, 1);
}

TEST(QtModalRunner, CancelAndUnknownDialogs) {
    QtModalRunner runner;
    runner.RegisterForm(SampleDialog::kId, BuildSampleForm);
    runner.beforeExec = [](QDialog& form) {
        QTimer::singleShot(0, &form, [&form] {
            Control<QLineEdit>(form, 171)->setText("9");
            Control<QPushButton>(form, IDCANCEL)->click();
        });
    };
    ScopedModalRunner scope(runner);
    SampleDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The typed 9 is dropped on Cancel, so the preset stays.
    EXPECT_EQ(dlg.count, 5);

    struct Other : Dialog {
        Other() : Dialog(1) {}
        void DoDataExchange(DataExchange&) override {}
    } other;
    EXPECT_FALSE(runner.HasForm(1));
    EXPECT_EQ(other.DoModal(), IDCANCEL);
}

} // namespace
} // namespace platform
