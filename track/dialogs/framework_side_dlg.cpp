/*
 * Asks for one framework side, keeping its extents, bend and label in members that can be filled
 * in two ways. DoDataExchange is strict and refuses bad input with a message, while TakeLeniently
 * clamps the numbers and serves leaving an edit and the Exit button. FillInText works from the
 * members, so the edits have to be read into them first. It also remembers the label it made,
 * which the strict way then exempts from the length limit. The rest builds the Qt form that drives
 * these calls and registers it under the dialog id.
 */
#include "track/dialogs/framework_side_dlg.h"

#include "platform/ui/dialog_helpers.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/number_edits.h"

#include <cmath>

// m_filledIn stays empty here, so a label handed in counts as typed until FillInText runs.
CFrameworkSideDlg::CFrameworkSideDlg(const FrameworkSideValues& values) : Dialog(kId) {
    m_strText = values.text;
    m_nAngle = values.angle;
    m_fExtendX = values.extendX;
    m_fExtendY = values.extendY;
    m_bCanDelete = values.canDelete;
}

FrameworkSideValues CFrameworkSideDlg::Values() const {
    FrameworkSideValues v;
    v.text = m_strText;
    v.angle = m_nAngle;
    v.extendX = m_fExtendX;
    v.extendY = m_fExtendY;
    v.canDelete = m_bCanDelete;
    return v;
}

// A number beyond its limit is pulled to it: an angle of 200 becomes 180, an extent of -6000
// becomes -5000. The label is left alone.
void CFrameworkSideDlg::TakeLeniently(const std::string& angle, const std::string& extendX,
                                      const std::string& extendY) {
    m_nAngle = platform::ReadIntClamped(angle, -kMaxAngle, kMaxAngle);
    m_fExtendX = platform::ReadFloatClamped(extendX, -kMaxExtent, kMaxExtent);
    m_fExtendY = platform::ReadFloatClamped(extendY, -kMaxExtent, kMaxExtent);
}

void CFrameworkSideDlg::FillInText() {
    m_strText = FrameworkSideAutoText(m_fExtendX, m_fExtendY, m_nAngle);
    m_filledIn = m_strText;
}

// Serves both directions, with the checks applied on saving. The first failure in the label or
// angle returns, so the fields after it keep their old values.
void CFrameworkSideDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(kText, m_strText);
    if (dx.Saving()) {
        // A label the dialog filled in itself may be longer than a typed one.
        if (m_strText.size() > static_cast<size_t>(kMaxText) && m_strText != m_filledIn) {
            dx.Fail(kText, "Please enter no more than 20 characters.");
            return;
        }
        if (m_strText.find('#') != std::string::npos) {
            dx.Fail(kText, "The text must not contain the character '#'.");
            return;
        }
    }
    std::string angle = std::to_string(m_nAngle);
    dx.Text(kAngle, angle);
    if (dx.Saving()) {
        float value = 0.0f;
        std::string error;
        // The angle is read as a float so that 45.5 can be told apart: it is in range but differs
        // from its truncated 45, and as error is still empty the integer message is shown.
        // m_nAngle changes only after both tests.
        if (!TakeNumberInRange(angle, -static_cast<float>(kMaxAngle), static_cast<float>(kMaxAngle), value,
                               error) ||
            value != std::trunc(value)) {
            dx.Fail(kAngle, error.empty() ? "Please enter an integer." : error);
            return;
        }
        m_nAngle = static_cast<int>(value);
    }
    // Both lambdas take an id other than kExtendX for Y, so a further id in the list would need
    // its own case.
    ExchangeEdits(
        dx, {kExtendX, kExtendY},
        [this](int id) { return platform::FormatFloatG(id == kExtendX ? m_fExtendX : m_fExtendY); },
        [this](int id, const std::string& text, std::string& error) {
            return TakeNumberInRange(text, -kMaxExtent, kMaxExtent, id == kExtendX ? m_fExtendX : m_fExtendY,
                                     error);
        });
}

// ---- The window form -------------------------------------------------------------------

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/ui/numeric_edit.h"
#include "track/dialogs/dialog_help.h"
#include "track/dialogs/form_helpers.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using dialog_forms::Named;

namespace {

std::string Cp1252Of(const QLineEdit* edit) {
    return platform::Utf8ToCp1252(edit->text().toStdString());
}

void BuildFrameworkSideForm(QDialog& form, CFrameworkSideDlg& dlg) {
    using D = CFrameworkSideDlg;
    form.setWindowTitle("Framework side");
    auto* top = new QVBoxLayout(&form);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    // Qt's default tab order follows the order of creation, which here matches the rows of the
    // grid.
    auto* extendX = Named(new platform::NumericEdit(&form), D::kExtendX);
    auto* extendY = Named(new platform::NumericEdit(&form), D::kExtendY);
    auto* angle = Named(new platform::NumericEdit(&form), D::kAngle);
    auto* text = Named(new QLineEdit(&form), D::kText);
    text->setMaxLength(D::kMaxText);
    const struct {
        const char* label;
        QLineEdit* edit;
    } rows[] = {{"Extend in &X direction:", extendX},
                {"Extend in &Y direction:", extendY},
                {"&Angle:", angle},
                {"Dimensioning &Text:", text}};
    int r = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(row.label, &form);
        // The buddy makes the label's '&' key move the focus to its edit.
        label->setBuddy(row.edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.edit, r, 1);
        ++r;
    }
    auto* buttons = new QHBoxLayout;
    auto* next = Named(new QPushButton("&Next side", &form), D::kNext);
    next->setDefault(true);
    auto* exit = new QPushButton("&Exit", &form);
    exit->setObjectName(QString::number(D::kExit));
    // Buttons in a QDialog become the default when focused unless this is off; Enter stays with
    // 'Next side'.
    exit->setAutoDefault(false);
    auto* remove = Named(new QPushButton("Delete &side", &form), D::kDelete);
    remove->setAutoDefault(false);
    remove->setEnabled(dlg.m_bCanDelete);
    QPushButton* help = MakeHelpButton(form, DialogHelpContext(D::kId));
    buttons->addWidget(next);
    buttons->addWidget(exit);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(help);
    top->addLayout(buttons);

    // Copied into the connections below, which outlive this function: the edits are captured as
    // pointers and dlg by reference, so dlg has to outlive the form.
    auto readEdits = [&dlg, angle, extendX, extendY] {
        dlg.TakeLeniently(Cp1252Of(angle), Cp1252Of(extendX), Cp1252Of(extendY));
    };
    // Leaving an extent or the angle fills in the label for what the edits hold.
    for (QLineEdit* edit : {extendX, extendY, angle}) {
        // Reading comes first, since the label is computed from the members. It replaces a label
        // typed before.
        QObject::connect(edit, &QLineEdit::editingFinished, &form, [readEdits, &dlg, text] {
            readEdits();
            dlg.FillInText();
            const QString filled = dialog_forms::Qt8(dlg.m_strText);
            // The limit is raised before setText, which would otherwise cut the label. A label of
            // 26 characters raises it to 26, and a later one of 12 brings it back to 20.
            text->setMaxLength(std::max(static_cast<int>(D::kMaxText), static_cast<int>(filled.size())));
            text->setText(filled);
        });
    }
    // Exit ends with the values as they stand, even out of range.
    QObject::connect(exit, &QPushButton::clicked, &form, [readEdits, &dlg, &form, text] {
        readEdits();
        // The label is taken as it stands, without the length and '#' checks of DoDataExchange.
        dlg.m_strText = Cp1252Of(text);
        form.done(D::kExit);
    });
}

} // namespace

void RegisterFrameworkSideForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CFrameworkSideDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        // The cast relies on kId being used by this dialog class alone.
        BuildFrameworkSideForm(form, static_cast<CFrameworkSideDlg&>(dialog));
    });
}
