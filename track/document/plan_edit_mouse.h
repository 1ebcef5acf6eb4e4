#pragma once
// The window side of the connection search that CTrackDoc::ConnectEndsAutomatically runs: its
// dialog, the status text, the requests to cancel, the cursor and the tone. The plan side (the
// pieces shown, taken back and linked) is the document's.

#include <string>

struct AutoConnectSettings;

class AutoConnectUi {
public:
    virtual ~AutoConnectUi() = default;
    // As IAutoConnectHost::ShowDialog (track/library/auto_connect.h).
    virtual int ShowDialog(AutoConnectSettings& settings, bool firstShowing, bool previousEnabled,
                           const std::string& status) = 0;
    virtual bool CancelRequested() = 0;
    virtual void ShowWaitCursor() {}
    virtual void Beep() {}
    virtual void SetStatusText(const std::string& text) = 0;
};
