#pragma once
// The window program's modal runner: builds the Qt form registered for a dialog id, fills its
// controls from the dialog's members, runs it and reads the controls back on OK. Controls are
// found by their object names, which are the numeric control ids ("170").

#include "platform/ui/modal_runner.h"

#include <functional>
#include <map>

class QDialog;
class QWidget;

namespace platform {

// A button whose object name is a result but that acts inside the dialog carries this property
// set to true; it does not end the dialog.
inline constexpr char kKeepsDialogOpen[] = "keepsDialogOpen";

class QtModalRunner : public ModalRunner {
public:
    // Puts the controls of the dialog into the empty form (with buttons whose object names are
    // the button results: "1" OK, "2" Cancel, ...). Buttons named this way end the dialog.
    using FormBuilder = std::function<void(QDialog& form, Dialog& dialog)>;

    // `parent` is asked for the window that owns each dialog (the main frame, once it exists).
    explicit QtModalRunner(std::function<QWidget*()> parent = {}) : m_parent(std::move(parent)) {}
    void RegisterForm(int dialogId, FormBuilder builder);
    bool HasForm(int dialogId) const { return m_forms.count(dialogId) != 0; }

    // Runs the registered form; a dialog without a form is cancelled. While a dialog runs the
    // hook `beforeExec` (tests) sees the form.
    int RunModal(Dialog& dialog) override;
    std::function<void(QDialog&)> beforeExec;
    // Runs on every form once it is built, before its buttons are connected: what all dialogs
    // share (their help buttons) is added here.
    std::function<void(QDialog& form, int dialogId)> afterBuild;

private:
    std::function<QWidget*()> m_parent;
    std::map<int, FormBuilder> m_forms;
};

} // namespace platform
