#pragma once
// The pole dialog of catenary placement ("Catenary"): the poles, arms or parts of the current
// catenary system for the placement step, the side, the distance from the track's middle and
// whether the dialog shows again with the next pole. The choices are kept between openings
// until the program ends.

#include "platform/ui/dialog.h"
#include "track/document/catenary_values.h"

#include <cstdint>
#include <string>
#include <vector>

class CGleisDef;

namespace platform {
class QtModalRunner;
}

class CCatenaryDlg : public platform::Dialog {
public:
    static constexpr int kId = 357;
    static constexpr int kSideFirst = 175, kSideSecond = 176, kDistance = 177, kPreview = 152;
    static constexpr int kList = 608, kShowAgain = 610, kSpin = 611, kReachLabel = 612;
    static constexpr int kInsertLast = 3;
    static constexpr float kMaxDistance = 200.0f;

    explicit CCatenaryDlg(const CatenaryDialogValues& values);

    // The parts of the system that the step offers, in library order: kind O in step 0, O and M
    // in step 1, U in step 2, V in step 3 (the generic poles only in step 0), without those the
    // filter names (",key,").
    static std::vector<const CGleisDef*> ListedParts(int step, int poleSystem, const std::string& filter);
    // Message 199 and kCatenaryNoPole without a part to show; else the dialog: kCatenaryDialogOk
    // for both insert buttons, kCatenaryDialogCancel.
    int Run();
    void OnInitDialog();
    // Another row chosen: the distance starts again at its reach.
    void SelectRow(int row);
    // "<-> %.1f" with the reach while the distance differs from it, else empty (hidden).
    std::string ReachLabel() const;
    // The distance as edit 177 shows it.
    std::string DistanceText() const;
    // Takes the edit's text; false with the message when it is no number within 0-200.
    bool TakeDistance(const std::string& text, std::string& error);
    CatenaryDialogValues Values() const;

    void DoDataExchange(platform::DataExchange& dx) override;
    bool TakesValues(int result) const override { return result == platform::IDOK || result == kInsertLast; }
    bool OnOK() override;

    // What stays from one opening to the next.
    struct Kept {
        int row = 0;
        std::uint16_t key = 0;
        int side = 0;
        int showAgain = 1;
        float distance = 0.0f;
        // ---- embedded 3D previews ----
        bool preview = false;
    };
    static Kept& KeptValues();

    CatenaryDialogValues m_values;
    std::vector<const CGleisDef*> m_rows;
    int m_nSel = 0;
    int m_nSide = 0;
    int m_bShowAgain = 1;
    float m_fDistance = 0.0f;
    float m_fReach = 0.0f;
    bool m_bLast = false;
    bool m_bAllowLast = true;
    // ---- embedded 3D previews ----
    bool m_bPreview = false;
    // The part the preview shows: the selected row's, none for the text part 35031.
    const CGleisDef* PreviewDefinition() const;
};

void RegisterCatenaryForm(platform::QtModalRunner& runner);
