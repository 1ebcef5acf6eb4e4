#pragma once
// The "Parallel track" dialog: centre distance, side and options of the document's
// parallel-track command. It hands its values back; the document stores the settings.

#include "platform/ui/dialog.h"
#include "track/document/parallel_track.h"

#include <string>

namespace platform {
class QtModalRunner;
}

class CParallelTrackDlg : public platform::Dialog {
public:
    static constexpr int kId = 303;
    static constexpr int kAbove = 217, kBelow = 218, kDistance = 196, kSpin = 454;
    static constexpr int kUseFlex = 148, kWholeSection = 524, kCurrentLayer = 525;
    static constexpr int kPreset1 = 649, kPreset2 = 650;
    static constexpr float kMaxDistance = 1000.0f;

    explicit CParallelTrackDlg(const ParallelTrackValues& values);

    int Run() { return DoModal(); }
    void DoDataExchange(platform::DataExchange& dx) override;
    ParallelTrackValues Values() const;

    // The texts of the two side choices: left/right for a track heading up or down the screen,
    // else above/below.
    std::string SideText(int side) const;
    // A preset button's text ("%.1f mm"), empty when the library names no such spacing.
    std::string PresetText(int which) const;
    // Which options can be changed: flex only with flex track for the system, none at a plate.
    bool FlexEnabled() const { return m_values.flexAvailable && !m_values.plate; }
    bool OptionsEnabled() const { return !m_values.plate; }

    int m_nSide = 0;
    float m_fDistance = 0.0f;
    int m_bUseFlex = 0;
    int m_bWholeSection = 0;
    int m_bCurrentLayer = 0;

private:
    ParallelTrackValues m_values;
};

void RegisterParallelTrackForm(platform::QtModalRunner& runner);
