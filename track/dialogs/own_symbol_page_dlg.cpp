#include "track/dialogs/own_symbol_page_dlg.h"

#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

void COwnSymbolPageDlg::DoDataExchange(platform::DataExchange& dx) {
    ModelSymbolFields f = m_fields;
    dx.Text(kText, f.text);
    dx.Text(kDesignation, f.designation);
    dx.Text(kSecondName, f.secondName);
    dx.Int(kSize, f.size);
    if (dx.Failed())
        return;
    if (dx.Saving() && f.text.empty()) {
        dx.Fail(kText, "Please enter a description.");
        return;
    }
    m_fields = f;
}

void RegisterOwnSymbolPageForm(platform::QtModalRunner& runner) {
    using namespace dialog_forms;
    runner.RegisterForm(COwnSymbolPageDlg::kId, [](QDialog& form, platform::Dialog&) {
        using D = COwnSymbolPageDlg;
        form.setWindowTitle("Own symbol");
        auto* top = new QVBoxLayout(&form);
        auto* grid = new QGridLayout;
        top->addLayout(grid);
        int row = 0;
        for (const auto& [id, label] :
             {std::pair{D::kText, "&Description:"}, std::pair{D::kDesignation, "&Brief description:"},
              std::pair{D::kSecondName, "&Item number:"}}) {
            auto* edit = Named(new QLineEdit(&form), id);
            auto* text = new QLabel(label, &form);
            text->setBuddy(edit);
            grid->addWidget(text, row, 0);
            grid->addWidget(edit, row, 1);
            ++row;
        }
        auto* size = Named(new QSpinBox(&form), D::kSize);
        size->setRange(1, 20);
        auto* sizeLabel = new QLabel("&Size in the symbol bar:", &form);
        sizeLabel->setBuddy(size);
        grid->addWidget(sizeLabel, row, 0);
        grid->addWidget(size, row, 1);
        AddOkCancel(form, *top);
    });
}
