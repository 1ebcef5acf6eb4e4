#pragma once
// The "New origin" dialog: where a piece that the plan view has just placed starts: x and y in
// millimetres, the angle in whole degrees and the height at its ends. The caller presets the
// values from the piece and applies them on OK.

#include "platform/ui/dialog.h"

#include <functional>

class CGleis;
class QWidget;
namespace platform {
class QtModalRunner;
}

class CNewOriginDlg : public platform::Dialog {
public:
    static constexpr int kId = 149;
    // Control ids: the edits and their spin buttons.
    static constexpr int kAngle = 170, kX = 196, kY = 197, kHeight = 187;
    static constexpr int kSpinAngle = 453, kSpinX = 454, kSpinY = 455, kSpinHeight = 272;
    // The ranges the values are tested against.
    static constexpr int kAngleLimit = 180;
    static constexpr int kPositionLimit = 30000;
    static constexpr int kHeightLow = -500, kHeightHigh = 5000;

    CNewOriginDlg() : Dialog(kId) {}
    void DoDataExchange(platform::DataExchange& dx) override;

    int m_nAngle = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_nHeight = 0;
    // X and Y lie within +- this (the caller narrows it to the planning square).
    int m_nPositionLimit = kPositionLimit;
    const CGleis* m_pElement = nullptr; // the piece the values belong to
    // Puts the window beside the piece once it is built (the caller knows where the piece lies).
    std::function<void(QWidget&)> m_placeBeside;
};

// Registers the dialog's window form.
void RegisterNewOriginForm(platform::QtModalRunner& runner);
