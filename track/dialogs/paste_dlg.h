#pragma once
// The "Paste" dialog: while the document tries the joints of pasted track, it asks whether to
// keep the joint shown ("&Continue"), try the next one ("&Turn") or stop. One object is run once
// per joint; it reopens where the user left it.

#include "platform/gdi/gdi_types.h"
#include "platform/ui/dialog.h"

#include <string>

class CPasteDlg : public platform::Dialog {
public:
    static constexpr int kId = 127;
    static constexpr int kContinue = 135;
    static constexpr int kTurn = 136;
    static constexpr int kHint = 660;

    CPasteDlg() : Dialog(kId) {}
    void DoDataExchange(platform::DataExchange& dx) override { dx.Text(kHint, m_strHint); }

    std::string m_strHint;
    // The window rectangle when "&Turn" was pressed (screen pixels); empty at first.
    platform::Rect m_rcWindow;
};
