/*
 * Lets the user type a bend angle and, while the live switch is on, shows valid angles through a
 * preview callback. The form's handlers copy the controls into the dialog's public members and
 * call LiveChange, which previews only an angle that differs from the one on show. DoDataExchange
 * reads the same controls again when the dialog saves. Run finishes by previewing 0 if a bend is
 * still on show, so the caller gets the plan back unbent whichever button ended the dialog and
 * applies Values itself.
 */
#include "track/dialogs/bend_dlg.h"

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/ui/dialog_helpers.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

CBendDlg::CBendDlg(const BendValues& values, int* immediate, std::function<void(float)> preview)
    : Dialog(kId), m_fAngle(values.angle), m_posPivot(values.pivot), m_pImmediate(immediate),
      m_preview(std::move(preview)) {
    m_bImmediate = immediate != nullptr ? *immediate : 0;
}

int CBendDlg::Run() {
    const int result = DoModal();
    // Zero means no bend is on show, either because no preview ran or because the last one was 0.
    if (m_fApplied != 0.0f && m_preview)
        m_preview(0.0f);
    m_fApplied = 0.0f;
    return result;
}

// Both limits are accepted. On refusal out keeps its former value, so callers can pass the member
// itself.
bool CBendDlg::ReadAngle(const std::string& text, float& out) {
    float v = 0.0f;
    if (!platform::ParseWholeFloat(text, v) || v < -kMaxAngle || v > kMaxAngle)
        return false;
    out = v;
    return true;
}

void CBendDlg::DoDataExchange(platform::DataExchange& dx) {
    std::string text = platform::FormatFloatFixed(m_fAngle, 1);
    dx.Text(kAngle, text);
    if (dx.Saving() && !ReadAngle(text, m_fAngle)) {
        dx.Fail(kAngle, "Please enter a number between -5 and 5.");
        // Leaving here keeps the switch and its setting unchanged when the angle is refused.
        return;
    }
    dx.Check(kImmediate, m_bImmediate);
    if (dx.Saving() && m_pImmediate != nullptr)
        *m_pImmediate = m_bImmediate;
}

void CBendDlg::LiveChange() {
    // The preview takes the whole angle, not the step from the last one. Switching live off leaves
    // the shown bend until Run removes it.
    if (!m_bImmediate || !m_preview || m_fAngle == m_fApplied)
        return;
    m_preview(m_fAngle);
    m_fApplied = m_fAngle;
}

namespace {

using dialog_forms::Named;

void BuildBendForm(QDialog& form, CBendDlg& dlg) {
    form.setWindowTitle("Bend track");
    auto* top = new QVBoxLayout(&form);
    auto* row = new QHBoxLayout;
    auto* edit = Named(new platform::NumericEdit(&form), CBendDlg::kAngle);
    auto* label = new QLabel("&Angle:", &form);
    label->setBuddy(edit);
    auto* spin = Named(new QSpinBox(&form), CBendDlg::kSpin);
    spin->setRange(-5, 5);
    row->addWidget(label);
    row->addWidget(edit);
    row->addWidget(spin);
    top->addLayout(row);
    auto* immediate = Named(new QCheckBox("&Transfer input directly into plan", &form), CBendDlg::kImmediate);
    top->addWidget(immediate);
    dialog_forms::AddOkCancel(form, *top);

    QObject::connect(spin, &QSpinBox::valueChanged, edit, [edit](int v) {
        edit->setText(QString::fromStdString(platform::FormatFloatFixed(static_cast<float>(v), 1)));
    });
    auto changed = [&dlg, edit, immediate] {
        if (!dlg.m_bControlsExist)
            return;
        dlg.m_bImmediate = immediate->isChecked() ? 1 : 0;
        if (!CBendDlg::ReadAngle(platform::Utf8ToCp1252(edit->text().toStdString()), dlg.m_fAngle))
            return; // not a number yet: the plan waits
        dlg.LiveChange();
    };
    QObject::connect(edit, &QLineEdit::textChanged, &form, changed);
    QObject::connect(immediate, &QCheckBox::toggled, &form, changed);
    // The controls are filled after the form is built: changes act once the dialog runs.
    QTimer::singleShot(0, &form, [&dlg, spin] {
        // Without the block, an angle of 2.5 would set the spin box to 2 and its handler would
        // overwrite the edit with 2.0.
        const QSignalBlocker block(spin);
        spin->setValue(static_cast<int>(std::trunc(std::clamp(dlg.m_fAngle, -5.0f, 5.0f))));
        dlg.m_bControlsExist = true;
    });
}

} // namespace

void RegisterBendForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CBendDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildBendForm(form, static_cast<CBendDlg&>(dialog));
    });
}
