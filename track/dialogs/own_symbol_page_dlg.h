#pragma once
// The own-symbol page for a symbol made from the plan: its description, brief description,
// item number and size in the symbol bar. Starts from the presets and hands them back on OK.

#include "platform/ui/dialog.h"
#include "track/library/model_file_symbols.h"

namespace platform {
class QtModalRunner;
}

class COwnSymbolPageDlg : public platform::Dialog {
public:
    static constexpr int kId = 3201;
    static constexpr int kText = 3202, kDesignation = 3203, kSecondName = 3204, kSize = 3205;

    explicit COwnSymbolPageDlg(const ModelSymbolFields& fields) : Dialog(kId), m_fields(fields) {}
    int Run() { return DoModal(); }
    ModelSymbolFields Values() const { return m_fields; }
    void DoDataExchange(platform::DataExchange& dx) override;

    ModelSymbolFields m_fields;
};

void RegisterOwnSymbolPageForm(platform::QtModalRunner& runner);
