#pragma once
// The "Helix" dialog: turns, direction, the track of each spiral and of the exit, the heights
// and the grades that follow from them, the level and the tunnel flag of a helix at the current
// end. It keeps heights, grades and the height per turn consistent while the user types, offers
// the library curves that make up the total angle, and looks for a free end where a second
// spiral beside the first can start. It hands back HelixValues; the document lays the helix.

#include "platform/ui/dialog.h"
#include "track/document/helix_builder.h"
#include "track/library/gleis_list.h"

#include <string>
#include <vector>

class CTrackDoc;

namespace platform {
class QtModalRunner;
}

// One entry of a track list: a library piece (a copy of its connection record) or flex track.
struct HelixTrackEntry {
    std::string text;
    bool flex = false;
    CGleisVerbindRecord record;
};

class CHelixDlg : public platform::Dialog {
public:
    static constexpr int kId = 429;
    // Controls.
    static constexpr int kTurns = 175, kQuarterTurns = 863, kLeft = 508, kRight = 509, kParallel = 861;
    static constexpr int kSpiral = 518, kExit = 520, kSecondSpiral = 862;
    static constexpr int kRadius = 174, kExitLength = 293, kRadius2 = 177;
    static constexpr int kStartHeight = 187, kEndHeight = 188, kGrade = 294, kParallelGrade = 296;
    static constexpr int kHeightPerTurn = 295, kLevel = 165, kTunnel = 163, kInfo = 286, kHelp = 151;
    // What changed for Recalculate.
    enum Change { kHeights = 0, kGradeChanged = 1, kParallelGradeChanged = 2, kHeightPerTurnChanged = 3 };

    // `values` are the preset (remembered values, the start height at the current end); the
    // current end is the start end.
    CHelixDlg(CTrackDoc& doc, const HelixValues& values);

    // Opens the dialog and runs it; returns the button result.
    int Run();
    // Fills the lists, takes the choices and sets the ranges, as the dialog opens.
    void OnInitDialog();
    // The length over which the spiral (or the second one) climbs.
    float GetSpiralLength(bool second) const;
    // The spiral list: the library curves whose angle divides the total angle, with the count of
    // pieces; the exit list: the straights. Flex track closes both when the system has it.
    void FillTrackLists();
    // The spiral entries whose radius differs from the chosen spiral's (flex always).
    void FillSecondSpiralList();
    // Radii and exit length from the chosen pieces, which edits are open, then the parallel end.
    void TakeTrackChoices();
    // Brings the other height values in line with the one that changed.
    void Recalculate(Change kind);
    // Looks for a free end where the second spiral can start.
    void FindParallelConnection();

    // What the controls report while the dialog is open (the members hold the new values).
    void TurnsChanged(); // leaving the turns edit, or choosing the quarter turns
    void SpiralChanged();
    void ExitOrSecondSpiralChanged();
    void DirectionChanged();
    void ParallelChanged();
    void RadiusChanged(); // either radius
    void EndHeightChanged();
    void GradeChanged();
    void ParallelGradeChanged();
    void HeightPerTurnChanged();

    // The values for CTrackDoc::InsertHelix.
    HelixValues Values() const;
    // The least height per turn (exclusive) the plan's tunnel height allows.
    float MinHeightPerTurn() const;

    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnOK() override;

    int m_nTurns = 1;
    int m_nQuarterTurns = 0;
    int m_nRight = 0;
    int m_bParallel = 0;
    int m_nSpiral = 0;
    int m_nExit = 0;
    int m_nSecondSpiral = 0;
    float m_fRadius = 400.0f;
    float m_fExitLength = 100.0f;
    float m_fRadius2 = 400.0f;
    int m_nStartHeight = 0;
    int m_nEndHeight = 0;
    float m_fGrade = 0.0f;
    float m_fParallelGrade = 0.0f;
    int m_nHeightPerTurn = 0;
    int m_nLevel = 0; // index while shown, the layer number after OK
    int m_bTunnel = 1;
    CVerbindPos m_startEnd;
    std::vector<HelixTrackEntry> m_spiralList;
    std::vector<HelixTrackEntry> m_exitList;
    std::vector<HelixTrackEntry> m_secondSpiralList;
    std::vector<std::string> m_layerNames;
    std::vector<int> m_layerOfIndex;
    bool m_bHasParallelEnd = false;
    CVerbindPos m_parallelEnd; // a copy of the end found
    PlanPointF m_parallelPoint;
    std::string m_strInfo;
    bool m_bReady = false;
    // What the form shows enabled.
    bool m_bRadiusEnabled = false;
    bool m_bRadius2Enabled = false;
    bool m_bExitLengthEnabled = false;
    bool m_bOkEnabled = false;
    // Set by Recalculate: which controls show new values (the typed one is left as typed).
    bool m_bShowEndHeight = false, m_bShowGrade = false, m_bShowParallelGrade = false,
         m_bShowHeightPerTurn = false;
    // The grades as shown: snapped to 0.2.
    float m_fShownGrade = 0.0f;
    float m_fShownParallelGrade = 0.0f;

private:
    const HelixTrackEntry* Chosen(const std::vector<HelixTrackEntry>& list, int index) const;
    static int SelectKey(const std::vector<HelixTrackEntry>& list, uint16_t key);

    CTrackDoc& m_doc;
    HelixValues m_preset;
};

// Registers the window form of the dialog.
void RegisterHelixForm(platform::QtModalRunner& runner);
