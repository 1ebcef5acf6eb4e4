// The move and paste dialogs: the move dialog's arithmetic and live change, the range checks,
// the window forms, and both dialogs answering the document's commands.

#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/move_dlg.h"
#include "track/dialogs/new_origin_dlg.h"
#include "track/dialogs/scripted_edit_forms.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/geometry.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cmath>

// A new plan with two linked straights, `a` at x 0 and `b` at x 100, and the current end at the
// far end of `b`. The distances expected in the tests follow from that reference point at (200,
// 0).
class EditDialogsTest : public PlanTest {
protected:
    EditDialogsTest() {
        doc.OnNewDocument();
        a = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
        b = doc.AddElement(kStraight, 100, 0, 0, 0, 9, 0);
        // The link is entered on both sides before the ends are recalculated, so the two pieces
        // form one connected run.
        a->m_arrEndLinks[1] = b;
        b->m_arrEndLinks[0] = a;
        doc.RecalcElementEnds(a);
        doc.RecalcElementEnds(b);
        doc.SetCurrentEnd(doc.LookupEndPosition(b, 2)); // (200, 0), direction 0
    }
    // The group as the move command hands it to the dialog: marked, the reference point in the
    // current-end record.
    void MarkAll() {
        // The flags are set directly on the elements, so the document's count has to be renewed
        // afterwards.
        a->m_bMarked = b->m_bMarked = true;
        doc.CountMarked();
    }

    CTrackDoc doc;
    CGleis* a = nullptr;
    CGleis* b = nullptr;
    // Both settings start switched on; a test that wants no live change clears `immediate` before
    // it builds the dialog.
    int immediate = 1;
    int relative = 1;
};

TEST_F(EditDialogsTest, LiveChangeReplacesThePreviousOneAndIsTakenBack) {
    MarkAll();
    CMoveDlg dlg(doc, false, &immediate, &relative);
    // No window is opened here. The test plays the form's part by setting a field and then calling
    // the matching change method.
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_fRefX, 200.0f);
    dlg.m_fRelX = 10;
    dlg.RelativeChanged();
    dlg.m_fRelX = 100;
    dlg.RelativeChanged();
    EXPECT_NEAR(a->m_x, 100.0f, 0.01f); // 100 away, not 110
    // The absolute field follows the relative one: reference 200 plus 100.
    EXPECT_EQ(dlg.m_fAbsX, 300.0f);
    dlg.TakeBack();
    EXPECT_NEAR(a->m_x, 0.0f, 0.01f);
    // The live change carries the reference point along with the group, so taking it back must
    // restore that too, or the next move would start from the wrong place.
    EXPECT_NEAR(doc.GetCurrentEnd()->m_x, 200.0f, 0.01f);
}

TEST_F(EditDialogsTest, RelativeAndAbsoluteValuesFollowEachOther) {
    // 170 degrees lies beyond 90, so the axis along the symbol becomes 170 + 180 = 350.
    doc.GetCurrentEnd()->m_angle = 170.0f * kPi / 180.0f;
    immediate = 0;
    CMoveDlg dlg(doc, false, &immediate, &relative);
    dlg.OnInitDialog();
    // Along the symbol: a reference turned beyond 90 degrees reverses the axis (350 degrees).
    dlg.m_fRelX = 10;
    dlg.RelativeChanged();
    // Ten to the right along an axis at 350 degrees is about (9.85, -1.74) in the plan.
    EXPECT_NEAR(dlg.m_fAlongX, 10.0f * std::cos(350.0f * kPi / 180.0f), 1e-3f);
    EXPECT_NEAR(dlg.m_fAlongY, 10.0f * std::sin(350.0f * kPi / 180.0f), 1e-3f);
    dlg.m_bAlongSymbol = 1;
    EXPECT_NEAR(dlg.PreviewAngle(), 350.0f * kPi / 180.0f, 1e-4f);
    dlg.m_fRelAngle = 20;
    dlg.RelativeChanged();
    // The sum is 170 + 20 = 190, which wraps to -170.
    EXPECT_NEAR(dlg.m_fAbsAngle, -170.0f, 1e-3f); // wrapped into (-180, 180]
    // An absolute value at the reference, or within 0.05 mm of it, is a relative 0.
    dlg.m_fAbsX = 200.04f;
    dlg.m_fAbsY = 0.06f;
    dlg.AbsoluteChanged();
    // 200.04 is 0.04 away from the reference and snaps to 0, while the 0.06 in y is past the
    // tolerance and is kept.
    EXPECT_EQ(dlg.m_fRelX, 0.0f);
    EXPECT_NEAR(dlg.m_fRelY, 0.06f, 1e-4f);
    EXPECT_EQ(a->m_x, 0.0f); // nothing moved without the live change
    EXPECT_EQ(CMoveDlg::PreviewShape(10), "PL10,D135,8,T-135,8,ZT-90,10,D135,8,T-135,8,");
}

TEST_F(EditDialogsTest, ValuesOutsideTheirRangesKeepTheDialogOpen) {
    // The limit for the distances in the cases below, applied in both directions.
    doc.m_nAreaLimit = 15000;
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    struct Case {
        int control;
        const char* text;
        bool accepted;
    };
    // The distance limit lets a fraction above 15000 pass: 15000.9 is accepted and 15001 is not. A
    // decimal comma is accepted as well, and text that is not a number is refused.
    const Case cases[] = {{CMoveDlg::kRelX, "15001", false},     {CMoveDlg::kRelX, "15000.9", true},
                          {CMoveDlg::kRelAngle, "180.5", false}, {CMoveDlg::kAbsY, "-15001", false},
                          {CMoveDlg::kRelY, "12,5", true},       {CMoveDlg::kRelX, "ten", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // One scripted run: enter the text into the control, then press OK.
        runner.Push({CMoveDlg::kId, {{c.control, c.text}}, platform::IDOK});
        CMoveDlg dlg(doc, false, &immediate, &relative);
        // A refused OK keeps the dialog open; with its script used up the run then ends as Cancel,
        // and the record's `refused` flag tells this from a real Cancel.
        EXPECT_EQ(dlg.Run(), c.accepted ? platform::IDOK : platform::IDCANCEL);
        EXPECT_EQ(runner.Records().back().refused, !c.accepted);
    }
    // Before any input the absolute field shows the reference point itself.
    EXPECT_EQ(runner.Records()[0].shown.at(CMoveDlg::kAbsX), "200.0");
}

TEST_F(EditDialogsTest, MoveCommandAppliesTheDialogOnceAndCancelLeavesThePlan) {
    CEditDialogs dialogs(&immediate, &relative);
    // From here on the document's commands put their questions to `dialogs`, so MoveGroup opens
    // the move dialog.
    ScopedEditPrompts prompts(dialogs);
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    runner.Push({CMoveDlg::kId, {}, platform::IDCANCEL});
    EXPECT_FALSE(doc.MoveGroup(false, 360.0f, 0, 0));
    EXPECT_EQ(a->m_x, 0.0f);
    // Still the action of the new plan: a cancelled move leaves no undo step behind.
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::NewPlan);
    // Live change is switched off within the dialog. The group must end up 10 away and not 20, so
    // the command may not add its move to one the dialog has already made.
    runner.Push({CMoveDlg::kId,
                 {{CMoveDlg::kRelX, "10"}, {CMoveDlg::kRelative, "1"}, {CMoveDlg::kImmediate, "0"}},
                 platform::IDOK});
    doc.MoveGroup(false, 360.0f, 0, 0);
    EXPECT_NEAR(a->m_x, 10.0f, 0.01f);
    EXPECT_NEAR(b->m_x, 110.0f, 0.01f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Scroll);
    EXPECT_EQ(immediate, 0); // the check box is written back to the setting
}

TEST_F(EditDialogsTest, TheFormMovesTheGroupWhileTypingAndCancelTakesItBack) {
    MarkAll();
    // A start value that matches neither position, so the check below fails if the callback never
    // runs.
    float seen = -1.0f;
    const ScriptedEditForms forms([&](QDialog& form) {
        // The form's widgets are named after their control ids, which is how the tests find them.
        auto* x = form.findChild<QLineEdit*>(QString::number(CMoveDlg::kRelX));
        // Selects the old text so that the typed digits replace it.
        x->selectAll();
        QTest::keyClicks(x, "25");
        // Read before Cancel. The keys arrive one at a time, so the move for "2" must be replaced
        // by the one for "25"; adding them up would give 27.
        seen = a->m_x;
        EXPECT_EQ(form.findChild<QLineEdit*>(QString::number(CMoveDlg::kAbsX))->text(), "225.0");
        form.findChild<QPushButton*>(QString::number(platform::IDCANCEL))->click();
    });
    CMoveDlg dlg(doc, false, &immediate, &relative);
    EXPECT_EQ(dlg.Run(), platform::IDCANCEL);
    // The first check proves that the group moved while the form was open, the second that Cancel
    // put it back.
    EXPECT_NEAR(seen, 25.0f, 0.01f);
    EXPECT_NEAR(a->m_x, 0.0f, 0.01f);
}

TEST_F(EditDialogsTest, TheWholePlanFormHasNoTurn) {
    const ScriptedEditForms forms([&](QDialog& form) {
        EXPECT_FALSE(form.findChild<QLineEdit*>(QString::number(CMoveDlg::kRelAngle))->isEnabled());
        EXPECT_TRUE(form.findChild<QCheckBox*>(QString::number(CMoveDlg::kAlongSymbol))->isHidden());
        EXPECT_TRUE(form.findChild<QGroupBox*>(QString::number(CMoveDlg::kRotateBox))->isHidden());
        EXPECT_FALSE(form.findChild<QPushButton*>("254")->isEnabled());
        form.reject();
    });
    CMoveDlg dlg(doc, true, &immediate, &relative);
    EXPECT_EQ(dlg.Run(), platform::IDCANCEL);
    EXPECT_TRUE(dlg.m_bWholePlan);
    // The turn stays 0, in keeping with the disabled angle field.
    EXPECT_EQ(dlg.m_fRelAngle, 0.0f);
}

// The "New origin" form shows the presets in spin boxes with the ranges the values are tested
// against, and gives back what was entered.
TEST_F(EditDialogsTest, NewOriginFormShowsThePresetsAndReturnsTheValues) {
    const ScriptedEditForms forms([&](QDialog& form) {
        auto spin = [&form](int id) { return form.findChild<QSpinBox*>(QString::number(id)); };
        ASSERT_NE(spin(CNewOriginDlg::kX), nullptr);
        EXPECT_EQ(spin(CNewOriginDlg::kX)->value(), 120);
        EXPECT_EQ(spin(CNewOriginDlg::kAngle)->value(), -45);
        EXPECT_EQ(spin(CNewOriginDlg::kAngle)->maximum(), 180);
        EXPECT_EQ(spin(CNewOriginDlg::kHeight)->minimum(), -500);
        // Only y and the height are changed; x and the angle are left alone to show that untouched
        // presets come back as they were.
        spin(CNewOriginDlg::kY)->setValue(-300);
        spin(CNewOriginDlg::kHeight)->setValue(60);
        form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
    });
    CNewOriginDlg dlg;
    dlg.m_nX = 120;
    dlg.m_nAngle = -45;
    QWidget* placed = nullptr;
    // Keeps the address only to show that the callback was run; the window is not used after the
    // dialog has closed.
    dlg.m_placeBeside = [&placed](QWidget& window) { placed = &window; };
    EXPECT_EQ(dlg.DoModal(), platform::IDOK);
    EXPECT_NE(placed, nullptr); // the caller placed the window once it was built
    EXPECT_EQ(dlg.m_nX, 120);
    EXPECT_EQ(dlg.m_nY, -300);
    EXPECT_EQ(dlg.m_nHeight, 60);
    EXPECT_EQ(dlg.m_nAngle, -45);
}

TEST_F(EditDialogsTest, PasteFormShowsTheHintOnlyWhenThereIsOneAndReopensWhereLeft) {
    platform::QtModalRunner runner;
    RegisterEditForms(runner);
    platform::ScopedModalRunner scope(runner);
    CEditDialogs dialogs(&immediate, &relative);
    // Called once for both runs below, so they share one dialog object and the second can open
    // where the first was left.
    dialogs.BeginPaste();
    bool hintShown = true;
    QPoint reopened;
    runner.beforeExec = [&](QDialog& form) {
        // The hook runs before the form's modal loop. The zero timer puts the work off until that
        // loop is running, when the form has its position and a click can end it.
        QTimer::singleShot(0, &form, [&] {
            hintShown = !form.findChild<QLabel*>(QString::number(CPasteDlg::kHint))->isHidden();
            // Read before the form is moved. The second run overwrites the first value, so what
            // remains is the position at the second opening.
            reopened = form.pos();
            form.move(40, 50);
            form.findChild<QPushButton*>(QString::number(CPasteDlg::kTurn))->click();
        });
    };
    EXPECT_EQ(dialogs.RunPasteDialog(doc, ""), CPasteDlg::kTurn);
    EXPECT_FALSE(hintShown);
    EXPECT_EQ(dialogs.RunPasteDialog(doc, "Caution"), CPasteDlg::kTurn);
    EXPECT_TRUE(hintShown);
    // The first run left the form at (40, 50), and the second found it there.
    EXPECT_EQ(reopened, QPoint(40, 50));
}
