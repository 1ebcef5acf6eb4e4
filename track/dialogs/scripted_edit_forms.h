#pragma once
// For tests of the edit forms: the forms are built as the program builds them, and a script
// works each one once it shows (the form's event loop runs by then, so clicks end it).

#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/edit_dialogs.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <utility>

class ScriptedEditForms {
public:
    explicit ScriptedEditForms(std::function<void(QDialog&)> script)
        : m_script(std::move(script)), m_scope(Registered(m_runner)) {
        m_runner.beforeExec = [this](QDialog& form) {
            QTimer::singleShot(0, &form, [this, &form] { m_script(form); });
        };
    }
    ScriptedEditForms(const ScriptedEditForms&) = delete;
    ScriptedEditForms& operator=(const ScriptedEditForms&) = delete;

private:
    static platform::QtModalRunner& Registered(platform::QtModalRunner& runner) {
        RegisterEditForms(runner);
        return runner;
    }

    std::function<void(QDialog&)> m_script;
    platform::QtModalRunner m_runner;
    platform::ScopedModalRunner m_scope;
};
