#include "track/dialogs/dialog_help.h"

#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/help_link.h"
#include "track/dialogs/image_size_dlg.h"
#include "track/dialogs/new_track_wizard_dlg.h"
#include "track/dialogs/save_view_dlg.h"
#include "track/library/command_ids.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QTabWidget>
#include <QVariant>

namespace {

constexpr int kHelpButtonId = 151;
// The properties page's topic, which the new-track wizard shares (it edits the same values).
constexpr unsigned kPropertiesPageTopic = kHelpDialogBase + 202;

// The context of the tab in front of a sheet ("page<id>"), or 0 when the form is no sheet.
unsigned CurrentPageContext(const QWidget& form) {
    auto* tabs = form.findChild<QTabWidget*>("sheetTabs");
    if (tabs == nullptr || tabs->currentWidget() == nullptr)
        return 0;
    bool isNumber = false;
    const int page = tabs->currentWidget()->objectName().mid(4).toInt(&isNumber);
    return isNumber ? DialogHelpContext(page) : 0;
}

// The form's OK button, or its Close or Cancel button when it has no OK.
QPushButton* EndButton(QDialog& form) {
    for (int id : {platform::IDOK, platform::IDCANCEL})
        if (auto* button = form.findChild<QPushButton*>(QString::number(id)))
            return button;
    return nullptr;
}

// Puts the help button at the end of the row of the form's closing buttons.
void PlaceHelpButton(QDialog& form, QPushButton* help) {
    if (QPushButton* end = EndButton(form)) {
        if (auto* box = qobject_cast<QDialogButtonBox*>(end->parentWidget())) {
            box->addButton(help, QDialogButtonBox::HelpRole);
            return;
        }
        for (QBoxLayout* row : form.findChildren<QBoxLayout*>())
            if (row->indexOf(end) >= 0) {
                row->addWidget(help);
                return;
            }
    }
    if (auto* top = qobject_cast<QBoxLayout*>(form.layout()))
        top->addWidget(help);
}

} // namespace

unsigned DialogHelpContext(int dialogId) {
    switch (dialogId) {
    case CNeuGleisDlg::kId:
        return kPropertiesPageTopic;
    case CImageSizeDlg::kId:
    case CSaveViewDlg::kId:
        return 0;
    default:
        break;
    }
    if (dialogId <= 0)
        return 0;
    // Sheets that stand for their command carry its id: the command's topic.
    if (dialogId >= 0x8000)
        return kHelpCommandBase + unsigned(dialogId);
    return kHelpDialogBase + unsigned(dialogId);
}

QPushButton* MakeHelpButton(QWidget& dialog, unsigned context) {
    auto* help = new QPushButton("&Help", &dialog);
    help->setObjectName(QString::number(kHelpButtonId));
    help->setProperty(kHelpButtonProperty, context);
    help->setProperty(platform::kKeepsDialogOpen, true);
    help->setAutoDefault(false);
    // F1 in the dialog asks for the same page.
    help->setShortcut(QKeySequence(Qt::Key_F1));
    QObject::connect(help, &QPushButton::clicked, &dialog, [&dialog, context] {
        const unsigned page = context != 0 ? context : CurrentPageContext(dialog);
        ShowHelpContext(page);
    });
    return help;
}

void AddDialogHelp(QDialog& form, int dialogId) {
    for (QPushButton* button : form.findChildren<QPushButton*>())
        if (button->property(kHelpButtonProperty).isValid())
            return;
    const bool sheet = form.findChild<QTabWidget*>("sheetTabs") != nullptr;
    const unsigned context = DialogHelpContext(dialogId);
    if (!sheet && context == 0)
        return;
    QPushButton* help = MakeHelpButton(form, sheet ? 0u : context);
    PlaceHelpButton(form, help);
}
