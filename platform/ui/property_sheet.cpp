#include "platform/ui/property_sheet.h"

#include "platform/base/cp1252.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace platform {

PropertyPage* PropertySheet::FindPage(int templateId) const {
    for (PropertyPage* p : m_pages)
        if (p->TemplateId() == templateId)
            return p;
    return nullptr;
}

bool PropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= PageCount() || index == m_active)
        return index == m_active;
    if (m_active >= 0 && m_active < PageCount() && !m_pages[size_t(m_active)]->OnKillActive())
        return false;
    m_active = index;
    m_pages[size_t(index)]->OnSetActive();
    return true;
}

void PropertySheet::DoDataExchange(DataExchange& dx) {
    // A failing page stops the exchange, so the range prompt names its first bad control.
    for (PropertyPage* page : m_pages) {
        PageExchange px(dx, page->TemplateId());
        page->DoDataExchange(px);
        if (px.Failed() || dx.Failed())
            return;
    }
}

bool PropertySheet::OnOK() {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (!m_pages[i]->OnKillActive()) {
            m_active = int(i);
            if (showPage)
                showPage(int(i));
            return false;
        }
    }
    for (PropertyPage* page : m_pages)
        page->OnOK();
    return true;
}

void BuildPropertySheetForm(QDialog& form, PropertySheet& sheet,
                            const std::function<PageFormBuilder(int pageTemplate)>& builderOf) {
    form.setWindowTitle(QString::fromStdString(Cp1252ToUtf8(sheet.Caption())));
    auto* layout = new QVBoxLayout(&form);
    auto* tabs = new QTabWidget(&form);
    tabs->setObjectName("sheetTabs");
    layout->addWidget(tabs);
    for (PropertyPage* page : sheet.Pages()) {
        auto* tab = new QWidget(tabs);
        tab->setObjectName(QString("page%1").arg(page->TemplateId()));
        if (PageFormBuilder build = builderOf(page->TemplateId()))
            build(*tab, *page);
        tabs->addTab(tab, QString::fromStdString(Cp1252ToUtf8(page->Title())));
    }
    auto* buttons = new QDialogButtonBox(&form);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
    layout->addWidget(buttons);

    tabs->setCurrentIndex(sheet.ActivePage());
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [&sheet, tabs](int index) {
        if (index == sheet.ActivePage())
            return;
        if (!sheet.SetActivePage(index)) {
            QSignalBlocker block(tabs);
            tabs->setCurrentIndex(sheet.ActivePage());
        }
    });
    sheet.showPage = [tabs](int index) { tabs->setCurrentIndex(index); };
    QObject::connect(tabs, &QObject::destroyed, [&sheet] { sheet.showPage = nullptr; });
    if (sheet.placement)
        sheet.placement(form);
}

} // namespace platform
