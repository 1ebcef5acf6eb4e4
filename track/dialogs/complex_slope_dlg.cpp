/*
 * Links two heights and a grade over a path of fixed length, first as arithmetic and text checks
 * on the members, then as a window form that applies the same rules while the user types.
 * HeightChanged derives the grade and GradeChanged the second height; the first height and the
 * length are inputs only. The form's edits pass through Take and TextOf, as in DoDataExchange, so
 * typing and closing obey the same ranges. Two flags in the dialog keep the form's own writes from
 * being handled as user input.
 */
#include "track/dialogs/complex_slope_dlg.h"

#include "platform/base/c_number.h"
#include "platform/ui/dialog_helpers.h"
#include "track/dialogs/number_edits.h"
#include "track/library/geometry.h"

#include <cctype>
#include <cmath>

namespace {

// The whole text (blanks around it allowed) as an integer of at most nine digits.
bool ParseWholeInt(const std::string& text, int& out) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    size_t i = first;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    // A lone sign leaves i past last. The difference is one less than the number of digits, so ten
    // digits give 9 and are refused; nine digits reach at most 999999999, which fits an int, and
    // the loop needs no overflow check.
    if (i > last || last - i >= 9)
        return false;
    int v = 0;
    for (; i <= last; ++i) {
        // The cast matters for characters above 127: a negative char passed to isdigit is
        // undefined.
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        v = v * 10 + (text[i] - '0');
    }
    out = negative ? -v : v;
    return true;
}

} // namespace

CComplexSlopeDlg::CComplexSlopeDlg(const ComplexSlopeValues& values) : Dialog(kId) {
    m_nHeight1 = values.startHeight;
    m_nHeight2 = values.endHeight;
    m_fLength = values.length;
    m_fGrade = values.grade;
}

int CComplexSlopeDlg::Run() {
    // Replaces the grade passed in: 100 and 150 mm over 2000 mm show 2.50 even if the caller gave
    // 9.
    HeightChanged();
    return DoModal();
}

void CComplexSlopeDlg::HeightChanged() {
    // Percent of the length: (150 - 100) * 100 / 2000 = 2.5. The test also keeps infinity and NaN
    // out of the grade.
    m_fGrade = m_fLength > 0.0f ? static_cast<float>(m_nHeight2 - m_nHeight1) * 100.0f / m_fLength : 0.0f;
}

void CComplexSlopeDlg::GradeChanged() {
    // Inverse of HeightChanged: 100 + 2000 * 2.5 / 100 = 150. The grade is not recomputed from the
    // rounded height, so the typed one stays. With length 0 the second height becomes the first.
    m_nHeight2 = m_nHeight1 + RoundInt(m_fLength * m_fGrade / 100.0f);
}

std::string CComplexSlopeDlg::TextOf(int id) const {
    if (id == kGrade)
        return platform::FormatFloatFixed(m_fGrade, 2);
    return platform::FormatC("%i", id == kHeight1 ? m_nHeight1 : m_nHeight2);
}

// Stores only the one value; the caller must call HeightChanged or GradeChanged to bring the
// linked one along.
bool CComplexSlopeDlg::Take(int id, const std::string& text, std::string& error) {
    if (id == kGrade)
        return TakeNumberInRange(text, -kMaxGrade, kMaxGrade, m_fGrade, error);
    int v = 0;
    if (!ParseWholeInt(text, v)) {
        error = "Please enter an integer.";
        return false;
    }
    if (v < kMinHeight || v > kMaxHeight) {
        error = RangeMessage(kMinHeight, kMaxHeight);
        return false;
    }
    (id == kHeight1 ? m_nHeight1 : m_nHeight2) = v;
    return true;
}

void CComplexSlopeDlg::DoDataExchange(platform::DataExchange& dx) {
    if (!dx.Saving()) {
        // The spins first: moving one writes its edit, which the text below then replaces.
        int grade = static_cast<int>(std::trunc(m_fGrade));
        dx.Int(kSpinHeight1, m_nHeight1);
        dx.Int(kSpinGrade, grade);
        dx.Int(kSpinHeight2, m_nHeight2);
    }
    // The edits alone supply the values on saving. The spins hold whole numbers and would lose the
    // fraction of a grade.
    ExchangeEdits(
        dx, {kHeight1, kGrade, kHeight2}, [this](int id) { return TextOf(id); },
        [this](int id, const std::string& text, std::string& error) { return Take(id, text, error); });
}

// ---- The window form -------------------------------------------------------------------

#include "platform/base/cp1252.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using dialog_forms::Named;

void BuildComplexSlopeForm(QDialog& form, CComplexSlopeDlg& dlg) {
    using D = CComplexSlopeDlg;
    form.setWindowTitle("Create complex slope");
    auto* top = new QVBoxLayout(&form);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    struct Row {
        int id, spin, min, max;
        const char* label;
    };
    // The row order is relied on below: index 1 is the grade, 0 and 2 are the heights.
    const Row rows[] = {{D::kHeight1, D::kSpinHeight1, D::kMinHeight, D::kMaxHeight,
                         "&Height at 1st reference point (in mm):"},
                        {D::kGrade, D::kSpinGrade, -D::kSpinMaxGrade, D::kSpinMaxGrade, "&Grade (in %):"},
                        {D::kHeight2, D::kSpinHeight2, D::kMinHeight, D::kMaxHeight,
                         "H&eight at 2nd reference point (in mm):"}};
    QLineEdit* edits[3] = {};
    QSpinBox* spins[3] = {};
    for (int r = 0; r < 3; ++r) {
        auto* edit = Named(new platform::NumericEdit(&form), rows[r].id);
        auto* label = new QLabel(rows[r].label, &form);
        label->setBuddy(edit);
        auto* spin = Named(new QSpinBox(&form), rows[r].spin);
        spin->setRange(rows[r].min, rows[r].max);
        spin->setFixedWidth(spin->sizeHint().height() + 8);
        // Stepping a spin acts like typing: the new text triggers the edit's textChanged. A grade
        // of 2.50 with its spin at 2 steps to 3 and loses its fraction.
        QObject::connect(spin, &QSpinBox::valueChanged, edit,
                         [edit](int v) { edit->setText(QString::number(v)); });
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(spin, r, 2);
        edits[r] = edit;
        spins[r] = spin;
    }
    dialog_forms::AddOkCancel(form, *top);

    // A spin follows the number its edit holds, without writing the edit again.
    auto follow = [spins](int r, float v) {
        // Unblocked, typing 2.5 would move the spin to 2, and the spin would then overwrite the
        // edit with "2".
        const QSignalBlocker block(spins[r]);
        // Clamped before the cast: a grade of 35.5 is valid in the edit but leaves the spin at its
        // limit of 20.
        spins[r]->setValue(static_cast<int>(std::trunc(std::clamp(v, static_cast<float>(spins[r]->minimum()),
                                                                  static_cast<float>(spins[r]->maximum())))));
    };
    // An edit changed: all three are read (one that holds no number yet waits), then the linked
    // edit is written under the guard.
    auto changed = [&dlg, edits, follow](int r) {
        if (!dlg.m_bControlsExist || dlg.m_bUpdating)
            return;
        // Half-typed text such as "-" in one of the edits ends the handler before the linked edit
        // is touched. Values taken up to then stay in the members.
        for (QLineEdit* edit : edits) {
            std::string error;
            if (!dlg.Take(edit->objectName().toInt(), platform::Utf8ToCp1252(edit->text().toStdString()),
                          error))
                return;
        }
        const bool grade = r == 1;
        grade ? dlg.GradeChanged() : dlg.HeightChanged();
        // Row 2 follows a grade change, row 1 a change of either height; the first height is never
        // written here.
        const int written = grade ? 2 : 1;
        // Without the guard the write would come back as a height change and alter the grade being
        // typed: 2.5 % over 1010 mm from 0 gives 25 mm, which would turn the grade into 2.48.
        dlg.m_bUpdating = true;
        edits[written]->setText(QString::fromStdString(dlg.TextOf(edits[written]->objectName().toInt())));
        dlg.m_bUpdating = false;
        follow(r, r == 0  ? static_cast<float>(dlg.m_nHeight1)
                  : grade ? dlg.m_fGrade
                          : static_cast<float>(dlg.m_nHeight2));
        follow(written, grade ? static_cast<float>(dlg.m_nHeight2) : dlg.m_fGrade);
    };
    for (int r = 0; r < 3; ++r)
        QObject::connect(edits[r], &QLineEdit::textChanged, &form, [changed, r] { changed(r); });
    // The controls are filled after the form is built: changes act once the dialog runs.
    QTimer::singleShot(0, &form, [&dlg] { dlg.m_bControlsExist = true; });
}

} // namespace

void RegisterComplexSlopeForm(platform::QtModalRunner& runner) {
    // The cast holds because the form is registered under the id that CComplexSlopeDlg passes to
    // its base.
    runner.RegisterForm(CComplexSlopeDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildComplexSlopeForm(form, static_cast<CComplexSlopeDlg&>(dialog));
    });
}
