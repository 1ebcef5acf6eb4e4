/*
 * Computes track length, grade and gain of height from one another and takes the limit for a grade
 * check, each through a dialog class with its own Qt form. The dialog members hold the numbers;
 * DoDataExchange writes them out as text and reads them back under a range check. A Calculate
 * button takes the three edits through Take, runs one Calculate method and rewrites the edits
 * through TextOf. The spins just feed their edits, so the edits decide the values.
 */
#include "track/dialogs/grade_dlg.h"

#include "platform/base/c_number.h"
#include "platform/ui/dialog_helpers.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/number_edits.h"

#include <cmath>

namespace {

// "%.1f" in the user's notation.
std::string OneDecimal(float value) {
    return platform::FormatFloatFixed(value, 1);
}

// Reads a float edit within 0..max into `value`; false with the message otherwise.
bool TakeNumber(const std::string& text, float max, float& value, std::string& error) {
    return TakeNumberInRange(text, 0.0f, max, value, error);
}

// Cuts toward zero for the whole-number spins: 2.5 puts the spin at 2.
int Truncated(float v) {
    return static_cast<int>(std::trunc(v));
}

} // namespace

// ---- CGradeDlg -------------------------------------------------------------------------

CGradeDlg::CGradeDlg(const GradeValues& values) : Dialog(kId) {
    m_fLength = values.length;
    m_fGrade = values.grade;
}

// The height is derived before DoModal, so the first exchange already shows it.
int CGradeDlg::Run() {
    OnInitDialog();
    return DoModal();
}

void CGradeDlg::OnInitDialog() {
    if (m_fLength > 0.0f)
        CalculateHeight();
}

// Lengths are in cm and the grade in percent: a height of 12.5 at 2.5 % gives 12.5 / 2.5 * 100 =
// 500. A grade below 0.01 gives length 0 instead of a division.
void CGradeDlg::CalculateLength() {
    m_fLength = m_fGrade >= 0.01f ? m_fHeight / m_fGrade * 100.0f : 0.0f;
}

// The factor 10000 is 100 for percent times 100 for the two decimals kept: 10 over 300 gives
// 333.33, cut to 333, times 0.01 is 3.33. A length below 0.1 gives grade 0.
void CGradeDlg::CalculateGrade() {
    // Cut to two decimals.
    m_fGrade = m_fLength >= 0.1f ? std::trunc(m_fHeight / m_fLength * 10000.0f) * 0.01f : 0.0f;
}

// Percent times cm is a hundred times the height, so the cut before the 0.01 keeps two decimals:
// 1.5 * 333 = 499.5, cut to 499, gives 4.99.
void CGradeDlg::CalculateHeight() {
    m_fHeight = std::trunc(m_fGrade * m_fLength) * 0.01f;
}

std::string CGradeDlg::TextOf(int id) const {
    return OneDecimal(id == kHeight ? m_fHeight : id == kLength ? m_fLength : m_fGrade);
}

// Picks the member by the same id rule as TextOf; the two must stay in step, since both are called
// with the same ids.
bool CGradeDlg::Take(int id, const std::string& text, std::string& error) {
    if (id == kHeight)
        return TakeNumber(text, kMaxHeight, m_fHeight, error);
    if (id == kLength)
        return TakeNumber(text, kMaxLength, m_fLength, error);
    return TakeNumber(text, kMaxGrade, m_fGrade, error);
}

void CGradeDlg::DoDataExchange(platform::DataExchange& dx) {
    if (!dx.Saving()) {
        // The spins first: moving one writes its edit, which the text below then replaces.
        int height = Truncated(m_fHeight), grade = Truncated(m_fGrade);
        // The spins get cut copies while writing and are not read when saving, so they can't turn
        // a typed 2.5 into 2.
        dx.Int(kSpinHeight, height);
        dx.Int(kSpinGrade, grade);
    }
    ExchangeEdits(
        dx, {kHeight, kLength, kGrade}, [this](int id) { return TextOf(id); },
        [this](int id, const std::string& text, std::string& error) { return Take(id, text, error); });
}

// ---- CCheckGradeDlg --------------------------------------------------------------------

CCheckGradeDlg::CCheckGradeDlg(const GradeCheckValues& values) : Dialog(kId) {
    m_fMaxGrade = values.maxGrade;
    m_bShownLayersOnly = values.shownLayersOnly ? 1 : 0;
}

void CCheckGradeDlg::DoDataExchange(platform::DataExchange& dx) {
    if (!dx.Saving()) {
        int spin = Truncated(m_fMaxGrade);
        dx.Int(kSpinMaxGrade, spin);
    }
    std::string text = OneDecimal(m_fMaxGrade);
    dx.Text(kMaxGradeEdit, text);
    std::string error;
    // A refused number ends the exchange here, so the checkbox member keeps its old value.
    if (dx.Saving() && !TakeNumber(text, kMaxGrade, m_fMaxGrade, error)) {
        dx.Fail(kMaxGradeEdit, error);
        return;
    }
    dx.Check(kShownLayersOnly, m_bShownLayersOnly);
}

// ---- The window forms ------------------------------------------------------------------

#include "platform/base/cp1252.h"
#include "platform/ui/numeric_edit.h"
#include "track/dialogs/form_helpers.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using dialog_forms::Named;

namespace {

QLabel* Label(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// An edit's spin buttons: a narrow spin box of whole numbers that writes its value into the
// edit when it is moved.
QSpinBox* SpinFor(QLineEdit* edit, int id, int max, QWidget* parent) {
    auto* spin = Named(new QSpinBox(parent), id);
    spin->setRange(0, max);
    spin->setFixedWidth(spin->sizeHint().height() + 8);
    // The link runs one way: typing in the edit leaves the spin where it was. With the edit as
    // context, the connection ends with it.
    QObject::connect(spin, &QSpinBox::valueChanged, edit,
                     [edit](int v) { edit->setText(QString::number(v)); });
    return spin;
}

QPushButton* DialogButton(const char* text, int result, QWidget* parent) {
    return Named(new QPushButton(text, parent), result);
}

void BuildGradeForm(QDialog& form, CGradeDlg& dlg) {
    using D = CGradeDlg;
    form.setWindowTitle("Grade");
    auto* top = new QVBoxLayout(&form);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    struct Row {
        int id, spin, button;
        const char* label;
        const char* calculate;
    };
    // The code below relies on this order: index 0 is length, 1 grade, 2 height. A spin id of 0
    // means the row has none.
    const Row rows[] = {
        {D::kLength, 0, D::kCalcLength, "Track length (in cm):", "&Calculate"},
        {D::kGrade, D::kSpinGrade, D::kCalcGrade, "&Grade (in %)", "C&alculate"},
        {D::kHeight, D::kSpinHeight, D::kCalcHeight, "G&ain of height (in cm):", "Ca&lculate"}};
    QLineEdit* edits[3] = {};
    QSpinBox* spins[3] = {};
    QPushButton* calculate[3] = {};
    for (int r = 0; r < 3; ++r) {
        const Row& row = rows[r];
        auto* edit = Named(new platform::NumericEdit(&form), row.id);
        edits[r] = edit;
        grid->addWidget(Label(row.label, edit, &form), r, 0);
        grid->addWidget(edit, r, 1);
        if (row.spin != 0) {
            spins[r] = SpinFor(edit, row.spin, D::kSpinMax, &form);
            grid->addWidget(spins[r], r, 2);
        }
        calculate[r] = Named(new QPushButton(row.calculate, &form), row.button);
        calculate[r]->setProperty(platform::kKeepsDialogOpen, true);
        // Qt makes push buttons in a dialog auto-default; with that off, Enter stays with Close.
        calculate[r]->setAutoDefault(false);
        grid->addWidget(calculate[r], r, 3);
    }
    auto* buttons = new QHBoxLayout;
    auto* close = DialogButton("Close", platform::IDOK, &form);
    close->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(close);
    top->addLayout(buttons);

    // A Calculate button: the three edits read (a bad one is reported and nothing computed), the
    // value computed, all three written.
    auto run = [&form, &dlg, edits, spins](void (CGradeDlg::*compute)()) {
        for (int r = 0; r < 3; ++r) {
            std::string error;
            if (!dlg.Take(edits[r]->objectName().toInt(),
                          platform::Utf8ToCp1252(edits[r]->text().toStdString()), error)) {
                QMessageBox::warning(&form, form.windowTitle(), QString::fromStdString(error));
                edits[r]->setFocus();
                return;
            }
        }
        (dlg.*compute)();
        for (int r = 0; r < 3; ++r) {
            if (spins[r] != nullptr) {
                // Unblocked, the spin would write its whole number into the edit. Its range ends
                // at 100, so a height of 250 leaves it at 100 while the edit shows 250.0.
                const QSignalBlocker block(spins[r]);
                const float v = r == 1 ? dlg.m_fGrade : dlg.m_fHeight;
                spins[r]->setValue(static_cast<int>(std::trunc(v)));
            }
            edits[r]->setText(QString::fromStdString(dlg.TextOf(edits[r]->objectName().toInt())));
        }
    };
    QObject::connect(calculate[0], &QPushButton::clicked, &form, [run] { run(&CGradeDlg::CalculateLength); });
    QObject::connect(calculate[1], &QPushButton::clicked, &form, [run] { run(&CGradeDlg::CalculateGrade); });
    QObject::connect(calculate[2], &QPushButton::clicked, &form, [run] { run(&CGradeDlg::CalculateHeight); });
}

void BuildCheckGradeForm(QDialog& form, CCheckGradeDlg& /*dlg*/) {
    using D = CCheckGradeDlg;
    form.setWindowTitle("Check grade");
    auto* top = new QVBoxLayout(&form);
    auto* row = new QHBoxLayout;
    auto* edit = Named(new platform::NumericEdit(&form), D::kMaxGradeEdit);
    row->addWidget(Label("&Maximum tolerated grade (in%):", edit, &form));
    row->addWidget(edit);
    row->addWidget(SpinFor(edit, D::kSpinMaxGrade, static_cast<int>(D::kMaxGrade), &form));
    top->addLayout(row);
    top->addWidget(Named(new QCheckBox("&Handle fault tolerance liberal", &form), D::kShownLayersOnly));
    auto* buttons = new QHBoxLayout;
    auto* ok = DialogButton("OK", platform::IDOK, &form);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(DialogButton("Cancel", platform::IDCANCEL, &form));
    top->addLayout(buttons);
}

} // namespace

// The casts rely on the ids: each constructor passes its own class's kId, so a form builder meets
// the dialog type it expects.
void RegisterGradeForms(platform::QtModalRunner& runner) {
    runner.RegisterForm(CGradeDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildGradeForm(form, static_cast<CGradeDlg&>(dialog));
    });
    runner.RegisterForm(CCheckGradeDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildCheckGradeForm(form, static_cast<CCheckGradeDlg&>(dialog));
    });
}
