#pragma once
// The "Connect tracks automatically" dialog: the settings of the connection search and the
// pieces it may use. The first showing is the full dialog and starts the search with
// "C&ontinue search"; after a chain was found it comes back short (only the buttons and the sort
// of connection) with the chain's remaining gap after the "&Resume" caption, and "&Tracks" opens
// the rest again.

#include "platform/ui/dialog.h"
#include "track/library/auto_connect.h"

#include <string>
#include <vector>

class CGleisList;

namespace platform {
class QtModalRunner;
}

class CAutoVerbindDlg : public platform::Dialog {
public:
    static constexpr int kId = 150;
    // Buttons and controls.
    static constexpr int kContinue = 193, kPrevious = 194, kTracks = 112;
    static constexpr int kAllowS = 467, kFollowEdge = 719, kMinDistance = 589;
    static constexpr int kChosenTracks = 470, kMinRadius = 588, kList = 466;
    static constexpr int kLimit = 10000; // both distances, mm

    CAutoVerbindDlg(CGleisList& list, AutoConnectSettings& settings, bool firstShowing, bool previousEnabled,
                    std::string status);

    // The list of usable tracks as the library's records give it.
    void FillList();
    // Writes the selection of the list back into the records' enabled flags.
    void ReadList();
    // Whether the values lie in their ranges (the form checks them before it closes).
    bool Validate() const;
    // Hands the values to the caller's settings and the list to the records ("&Resume" and
    // "C&ontinue search" do this, after the controls were read back; "&Cancel search" does not).
    void Store();
    // "&Resume" with the chain's status after it.
    std::string ResumeCaption() const { return "&Resume" + m_strStatus; }

    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnOK() override;
    bool TakesValues(int result) const override { return result == platform::IDOK || result == kContinue; }

    AutoConnectSettings m_settings; // the values the controls edit
    std::vector<AutoConnectLine> m_lines;
    bool m_bFirstShowing;
    bool m_bPreviousEnabled;
    std::string m_strStatus;

private:
    CGleisList& m_list;
    AutoConnectSettings& m_target;
};

// Registers the window form of the dialog.
void RegisterAutoConnectForm(platform::QtModalRunner& runner);
