#pragma once
// A property sheet: one modal dialog with a tab per page, run through the modal runner like any
// dialog. Each page is a set of plain members exchanged with its controls; the controls of a
// page carry the id PageControlId(page template, control) so that pages may reuse control ids.
// OK asks every page in turn to accept its values; a page that refuses keeps the sheet open and
// is shown.

#include "platform/ui/dialog.h"

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace platform {

constexpr int PageControlId(int pageTemplate, int control) {
    return pageTemplate * 1000 + control;
}

// Passes a page's exchange on with the sheet's control ids.
class PageExchange : public DataExchange {
public:
    PageExchange(DataExchange& inner, int pageTemplate) : m_inner(inner), m_page(pageTemplate) {}
    bool Saving() const override { return m_inner.Saving(); }
    void Text(int id, std::string& value) override { m_inner.Text(Map(id), value); }
    void Int(int id, int& value) override { m_inner.Int(Map(id), value); }
    void Float(int id, float& value) override { m_inner.Float(Map(id), value); }
    void Check(int id, int& state) override { m_inner.Check(Map(id), state); }
    void Radio(int id, int& index) override { m_inner.Radio(Map(id), index); }
    void Fail(int id, const std::string& message) override {
        m_failed = true;
        m_inner.Fail(Map(id), message);
    }
    // This page failed, or the exchange it passes on did before.
    bool AnyFailed() const { return m_failed || m_inner.Failed(); }

private:
    int Map(int id) const { return PageControlId(m_page, id); }
    DataExchange& m_inner;
    int m_page;
};

class PropertyPage {
public:
    PropertyPage(int templateId, std::string title) : m_templateId(templateId), m_title(std::move(title)) {}
    virtual ~PropertyPage() = default;
    int TemplateId() const { return m_templateId; }
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }

    // Control ids are the page's own; the sheet maps them.
    virtual void DoDataExchange(DataExchange& dx) = 0;
    // Leaving the page, and OK: false keeps the sheet open at this page.
    virtual bool OnKillActive() { return true; }
    virtual void OnSetActive() {}
    // OK of the sheet, once every page has accepted its values.
    virtual void OnOK() {}

private:
    int m_templateId;
    std::string m_title;
};

class PropertySheet : public Dialog {
public:
    PropertySheet(int sheetId, std::string caption) : Dialog(sheetId), m_caption(std::move(caption)) {}

    const std::string& Caption() const { return m_caption; }
    // Pages show in the order they are added; the sheet does not own them.
    void AddPage(PropertyPage* page) { m_pages.push_back(page); }
    const std::vector<PropertyPage*>& Pages() const { return m_pages; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    PropertyPage* FindPage(int templateId) const;
    int ActivePage() const { return m_active; }
    // Makes another page the active one: the old page must let go first.
    bool SetActivePage(int index);

    void DoDataExchange(DataExchange& dx) override;
    bool OnOK() override;

    // Set by the window form: shows a page (after a refusal) and places the window.
    std::function<void(int index)> showPage;
    std::function<void(QDialog& form)> placement;

private:
    std::string m_caption;
    std::vector<PropertyPage*> m_pages;
    int m_active = 0;
};

// The window form of a sheet: a tab widget with one tab per page, whose controls a page builder
// makes inside the tab's widget, and OK and Cancel buttons.
using PageFormBuilder = std::function<void(QWidget& tab, PropertyPage& page)>;
void BuildPropertySheetForm(QDialog& form, PropertySheet& sheet,
                            const std::function<PageFormBuilder(int pageTemplate)>& builderOf);

} // namespace platform
