/*
 * Builds the window for entering a view's description: a labelled edit above OK and Cancel, each
 * named by the id under which the dialog looks for it.
 */
#include "track/dialogs/save_view_dlg.h"

#include "platform/ui/qt_modal_runner.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void RegisterSaveViewForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CSaveViewDlg::kId, [](QDialog& form, platform::Dialog&) {
        form.setWindowTitle("Save view");
        auto* top = new QVBoxLayout(&form);
        auto* row = new QHBoxLayout;
        auto* label = new QLabel("&Description", &form);
        auto* edit = new QLineEdit(&form);
        edit->setObjectName(QString::number(CSaveViewDlg::kDescription));
        edit->setMinimumWidth(240);
        // The buddy gives the label's '&' mark its effect: Alt+D moves the focus to the edit.
        label->setBuddy(edit);
        row->addWidget(label);
        row->addWidget(edit);
        top->addLayout(row);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        auto* ok = new QPushButton("OK", &form);
        ok->setObjectName(QString::number(platform::IDOK));
        // As the default button, OK is also pressed by Enter in the edit.
        ok->setDefault(true);
        auto* cancel = new QPushButton("Cancel", &form);
        cancel->setObjectName(QString::number(platform::IDCANCEL));
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        top->addLayout(buttons);
    });
}
