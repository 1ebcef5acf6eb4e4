#pragma once
// The test runner: answers dialogs from a script instead of showing them. Each step names the
// dialog it expects, the control values to enter (as text) and the button to press; the runner
// records what each dialog showed, so a test can check the presets too.

#include "platform/ui/modal_runner.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class ScriptedRunner : public ModalRunner {
public:
    struct Step {
        int dialogId = 0; // 0 accepts any dialog
        std::map<int, std::string> values;
        int result = IDOK;
    };
    struct Record {
        int dialogId = 0;
        std::map<int, std::string> shown; // the controls' values when the dialog opened
        int result = IDCANCEL;
        bool refused = false; // OK (or a button like it) was pressed but the dialog kept itself open
        std::string error;    // a range error, or what went wrong with the script
    };

    // `act` is what the user does with the open dialog besides typing (buttons, clicks): it runs
    // after the dialog showed its values and before the scripted values are entered.
    using Action = std::function<void(Dialog&)>;
    void Push(Step step, Action act = {}) {
        m_steps.push_back(std::move(step));
        m_acts.push_back(std::move(act));
    }
    int RunModal(Dialog& dialog) override;

    const std::vector<Record>& Records() const { return m_records; }
    bool Exhausted() const { return m_steps.empty(); }

private:
    std::deque<Step> m_steps;
    std::deque<Action> m_acts;
    std::vector<Record> m_records;
};

} // namespace platform
