#pragma once
// A modal dialog as plain values: the dialog class holds the members that its controls edit and
// exchanges them by control id; DoModal hands it to the installed modal runner, which is the Qt
// runner in the window program and a scripted runner in tests. Nothing here knows Qt.

#include "platform/base/message_service.h" // the button results IDOK, IDCANCEL, ...

#include <string>
#include <vector>

namespace platform {

// Moves values between a dialog's members and its controls, both ways. `saving` is true when the
// controls are read back into the members (OK pressed). Control ids are the numbers that the
// controls carry as their object names.
class DataExchange {
public:
    virtual ~DataExchange() = default;
    virtual bool Saving() const = 0;
    // Text fields: cp1252 bytes.
    virtual void Text(int controlId, std::string& value) = 0;
    virtual void Int(int controlId, int& value) = 0;
    virtual void Float(int controlId, float& value) = 0;
    // Check boxes: 0 clear, 1 set, 2 indeterminate.
    virtual void Check(int controlId, int& state) = 0;
    // A group of radio buttons whose first control has the id; value is the 0-based index.
    virtual void Radio(int firstControlId, int& index) = 0;
    // A list in which several rows can be chosen: one flag per row (rows beyond either end are
    // left alone).
    virtual void Selection(int controlId, std::vector<bool>& selected) {
        (void)controlId;
        (void)selected;
    }
    // Reports a range error for the control and keeps the dialog open.
    virtual void Fail(int controlId, const std::string& message) = 0;
    bool Failed() const { return m_failed; }

protected:
    bool m_failed = false;
};

class Dialog {
public:
    explicit Dialog(int dialogId) : m_dialogId(dialogId) {}
    virtual ~Dialog() = default;

    int DialogId() const { return m_dialogId; }
    // Runs the dialog modally through the installed runner; returns the button result.
    int DoModal();

    virtual void DoDataExchange(DataExchange& dx) = 0;
    // Called after the members were read back on OK; false keeps the dialog open.
    virtual bool OnOK() { return true; }
    // Whether the button with this result reads the controls back and asks OnOK before the
    // dialog ends: OK, and the further buttons a dialog names.
    virtual bool TakesValues(int result) const { return result == IDOK; }

private:
    int m_dialogId;
};

} // namespace platform
