#pragma once
// The "Save view" dialog: the description a saved view of the plan is kept under. The caller
// presets the name the slot has and takes the description on OK; any text is accepted.

#include "platform/ui/dialog.h"

#include <string>

namespace platform {
class QtModalRunner;
}

class CSaveViewDlg : public platform::Dialog {
public:
    static constexpr int kId = 143;
    static constexpr int kDescription = 1024;

    CSaveViewDlg() : Dialog(kId) {}
    void DoDataExchange(platform::DataExchange& dx) override { dx.Text(kDescription, m_strDescription); }

    std::string m_strDescription;
};

// Registers the dialog's window form.
void RegisterSaveViewForm(platform::QtModalRunner& runner);
