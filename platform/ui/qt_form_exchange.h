#pragma once

// The exchange of a dialog's values with the controls of its Qt form: each control is found by its
// object name, the control id as a number. Numbers are shown and read in the user's notation
// (QLocale), never through the C library's locale. The modal runner's forms share it with forms
// that run their own pages.

#include "platform/ui/dialog.h"

#include <QWidget>
#include <string>
#include <vector>

namespace platform {

class QtFormExchange : public DataExchange {
public:
    QtFormExchange(QWidget& form, bool saving) : m_form(form), m_saving(saving) {}
    bool Saving() const override { return m_saving; }
    int failedControl = 0;
    std::string message;
    // The control of the first failure, or nullptr.
    QWidget* FailedWidget() const { return failedControl ? Find(failedControl) : nullptr; }

    void Text(int id, std::string& value) override;
    void Int(int id, int& value) override;
    void Float(int id, float& value) override;
    void Check(int id, int& state) override;
    void Radio(int firstId, int& index) override;
    void Selection(int id, std::vector<bool>& selected) override;
    void Fail(int id, const std::string& text) override;

private:
    QWidget* Find(int id) const { return m_form.findChild<QWidget*>(QString::number(id)); }
    QWidget& m_form;
    bool m_saving;
};

} // namespace platform
