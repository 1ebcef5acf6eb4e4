#pragma once
// The "Bend track" dialog: the angle (-5 to 5 degrees) by which the document turns the marked
// side of a joint. With "Transfer input directly into plan" the plan shows the bend while the
// user types, through the preview the document hands in; the dialog puts the plan back before it
// ends, so that the document applies the final angle once.

#include "platform/ui/dialog.h"
#include "track/document/parallel_track.h"

#include <functional>
#include <string>

namespace platform {
class QtModalRunner;
}

class CBendDlg : public platform::Dialog {
public:
    static constexpr int kId = 134;
    static constexpr int kAngle = 170, kSpin = 331, kImmediate = 581;
    static constexpr float kMaxAngle = 5.0f;

    // `immediate` is the setting "VerschiebenInPlan", read when the dialog opens and written
    // whenever the controls are read.
    CBendDlg(const BendValues& values, int* immediate, std::function<void(float)> preview);

    // Runs the dialog and takes the live change back; returns the button result.
    int Run();
    void DoDataExchange(platform::DataExchange& dx) override;
    // The angle edit's text as the user typed it: false when it is no number within -5..5.
    static bool ReadAngle(const std::string& text, float& out);
    // The controls changed (the members hold their values): with the live change on, the plan
    // shows the bend by the angle now.
    void LiveChange();
    BendValues Values() const { return {m_fAngle, m_posPivot}; }

    float m_fAngle = 0.0f;
    int m_bImmediate = 0;
    CVerbindPos m_posPivot;
    float m_fApplied = 0.0f;
    // Set by the window form: the controls exist, so changes may act.
    bool m_bControlsExist = false;

private:
    int* m_pImmediate;
    std::function<void(float)> m_preview;
};

void RegisterBendForm(platform::QtModalRunner& runner);
