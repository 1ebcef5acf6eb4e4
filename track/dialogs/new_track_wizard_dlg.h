#pragma once
// The new-track wizard: a general page (kind of piece, width, track or road, sleepers, road
// picture), the pages of kind (straight, curve, two turnout curves, crossing, junction) and the
// properties page. Next stores and checks the shown page, builds the piece from the values and
// moves to the next page the kind leads through; Back moves to the one before; Finish on the
// properties page hands the values back. The pages' controls carry Control(page, id).

#include "platform/ui/dialog.h"
#include "track/dialogs/my_symbol_dlg.h"
#include "track/document/create_track.h"
#include "track/library/wizard_pieces.h"

#include <array>
#include <string>

namespace platform {
class QtModalRunner;
}

class CNeuGleisDlg : public platform::Dialog {
public:
    static constexpr int kId = 3300;
    // General page: seven kind radios, two for track or road, three for the sleepers.
    static constexpr int kKind = 502, kWidth = 480, kRoad = 518, kSleeper = 888, kRoadType = 404;
    // Straight page.
    static constexpr int kLength = 293;
    // Curve page and the two turnout pages (direction: two radios, left and right).
    static constexpr int kAngle = 170, kRadius = 174, kBefore = 175, kAfter = 176, kDirection = 570;
    // Crossing page (kind: four radios).
    static constexpr int kCrossingKind = 580, kCrossStraight = 571, kCrossTrack = 175, kDistStraight = 573,
                         kDistTrack = 578, kCrossAngle = 170;
    // Junction page.
    static constexpr int kCrossRoad = 882, kSideWidth = 874;
    // The sheet's buttons (Finish is IDOK).
    static constexpr int kBack = 20001, kNext = 20002;
    static constexpr int kRoadTypes = 8;

    static constexpr int Control(int page, int control) { return (page + 1) * 1000 + control; }

    explicit CNeuGleisDlg(const NewTrackWizardValues& values);
    int Run() { return DoModal(); }
    // The pages' values as they stand (also after Cancel).
    NewTrackWizardValues Values() const;

    int ActivePage() const { return m_active; }
    const std::array<bool, kWizPageCount>& EnabledPages() const { return m_enabled; }
    const WizardPiece& Piece() const { return m_piece; }
    static const char* PageTitle(int page);
    CMySymbolDlg& SymbolPage() { return m_symbol; }

    // Next: the shown page takes its controls' values from `dx` (nullptr: as they are) and
    // checks them; a refusal says why and the page stays. Then the piece is built and the next
    // page the kind leads through is shown. False when the page stayed.
    bool Next(platform::DataExchange* dx = nullptr);
    // Back: the shown page keeps what its controls hold (unchecked); the page before is shown.
    void Back(platform::DataExchange* dx = nullptr);
    // Exchanges the controls of one page (control ids of the page, unmapped).
    void ExchangePage(int page, platform::DataExchange& dx);

    // The general page: a road takes no kind above the junction; the turnout radio is the
    // junction then.
    void KindOrRoadChanged();
    std::string TurnoutLabel() const;
    // The turnout pages' direction radios can be changed (a simple turnout only, and the first
    // curve of a curved turnout).
    bool DirectionFree(int page) const;
    // The crossing page: the straight length was left; the crossing track takes it and both
    // distances its half.
    void CrossStraightLeft();

    // The shown page only, with its controls' ids mapped.
    void DoDataExchange(platform::DataExchange& dx) override;
    // Finish: only on the properties page, and not for a piece without length (message 441).
    bool OnOK() override;

private:
    bool LeavePage();
    void GotoEnabledPage(bool forward);
    void Activate(int page);
    bool Refuse(unsigned stringId, unsigned icon);
    bool RefuseRange(int low, int high);

    NewTrackWizardValues m_values;
    WizardPiece m_piece;
    std::array<bool, kWizPageCount> m_enabled{};
    int m_active = kWizPageGeneral;
    bool m_takeOver = false;
    CMySymbolDlg m_symbol;
};

void RegisterNewTrackWizardForm(platform::QtModalRunner& runner);
