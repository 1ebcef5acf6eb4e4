/*
 * Answers a dialog without any window by running its own data exchange twice. The first pass
 * copies the members into a record as text; the second, made only if the pressed button takes
 * values, parses the scripted texts back into the members. Between the two, the step's action may
 * work on the dialog. Each call uses up at most one step and adds one record, whether the dialog
 * was accepted, cancelled, refused or not the expected one.
 */
#include "platform/ui/scripted_runner.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace platform {

namespace {

// `to_chars` gives the shortest text that reads back as the same float, whatever the locale:
// 437.5f becomes "437.5".
std::string FloatText(float value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Stands in for the controls: shows the members as text and enters the scripted texts.
class ScriptExchange : public DataExchange {
public:
    ScriptExchange(bool saving, std::map<int, std::string>* shown, const std::map<int, std::string>* values)
        : m_saving(saving), m_shown(shown), m_values(values) {}

    bool Saving() const override { return m_saving; }
    std::string error;

    void Text(int id, std::string& value) override {
        // An id the script does not mention leaves its member alone, while an empty scripted text
        // is entered as such. The same holds for the numbers below, except that an empty text
        // fails to parse there.
        if (!m_saving)
            (*m_shown)[id] = value;
        else if (const std::string* v = Entered(id))
            value = *v;
    }
    void Int(int id, int& value) override {
        if (!m_saving) {
            (*m_shown)[id] = std::to_string(value);
        } else if (const std::string* v = Entered(id)) {
            int parsed = 0;
            auto r = std::from_chars(v->data(), v->data() + v->size(), parsed);
            // The whole text must be used up: "1x" parses as 1 but stops at the "x", so it fails
            // and the member keeps its value.
            if (r.ec != std::errc() || r.ptr != v->data() + v->size())
                Fail(id, "not an integer: \"" + *v + "\"");
            else
                value = parsed;
        }
    }
    void Float(int id, float& value) override {
        if (!m_saving) {
            (*m_shown)[id] = FloatText(value);
        } else if (const std::string* v = Entered(id)) {
            float parsed = 0;
            auto r = std::from_chars(v->data(), v->data() + v->size(), parsed);
            // `from_chars` also accepts "inf" and "nan", hence the extra test for a finite value.
            if (r.ec != std::errc() || r.ptr != v->data() + v->size() || !std::isfinite(parsed))
                Fail(id, "not a number: \"" + *v + "\"");
            else
                value = parsed;
        }
    }
    void Check(int id, int& state) override { Int(id, state); }
    void Radio(int id, int& index) override { Int(id, index); }
    void Fail(int id, const std::string& message) override {
        // Only the first failure is kept as the message; later ones in the same pass would hide
        // the cause.
        if (!m_failed)
            error = "control " + std::to_string(id) + ": " + message;
        m_failed = true;
    }

private:
    const std::string* Entered(int id) const {
        auto it = m_values->find(id);
        return it == m_values->end() ? nullptr : &it->second;
    }
    bool m_saving;
    std::map<int, std::string>* m_shown;
    const std::map<int, std::string>* m_values;
};

} // namespace

int ScriptedRunner::RunModal(Dialog& dialog) {
    Record record;
    record.dialogId = dialog.DialogId();
    if (m_steps.empty()) {
        record.error = "no scripted step left for dialog " + std::to_string(dialog.DialogId());
        m_records.push_back(std::move(record));
        return IDCANCEL;
    }
    // The step and its action leave both queues together, before the id is checked, so the queues
    // stay paired and a mismatched step is used up. As nothing here refers to the queues any more,
    // an action may itself push steps or open another dialog, whose record then comes before this
    // one.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    Action act = std::move(m_acts.front());
    m_acts.pop_front();
    if (step.dialogId != 0 && step.dialogId != dialog.DialogId()) {
        record.error =
            "expected dialog " + std::to_string(step.dialogId) + ", got " + std::to_string(dialog.DialogId());
        m_records.push_back(std::move(record));
        return IDCANCEL;
    }

    // The showing pass reads no scripted values; the exchange just needs a map to point to.
    const std::map<int, std::string> none;
    ScriptExchange show(false, &record.shown, &none);
    dialog.DoDataExchange(show);
    if (act)
        act(dialog);

    if (dialog.TakesValues(step.result)) {
        ScriptExchange enter(true, &record.shown, &step.values);
        dialog.DoDataExchange(enter);
        // A failed exchange skips `OnOK`. If `OnOK` itself refuses, the record is marked refused
        // with an empty error.
        if (enter.Failed() || !dialog.OnOK()) {
            // A real dialog would stay open here; the script has no further input, so it ends.
            record.refused = true;
            record.error = enter.error;
            record.result = IDCANCEL;
            m_records.push_back(std::move(record));
            return IDCANCEL;
        }
    }
    record.result = step.result;
    m_records.push_back(std::move(record));
    return step.result;
}

} // namespace platform
