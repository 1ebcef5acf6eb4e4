#pragma once
// "Manage/insert module transition": the list of kept transition profiles with an edit line for
// one of them and its drawn cross-section. New, Resume, Discard and Delete edit the list;
// Insert and Create module end the dialog with the selected profile.

#include "platform/ui/dialog.h"
#include "track/document/module_profile.h"

#include <array>
#include <string>
#include <vector>

namespace platform {
class QtModalRunner;
}

class CModuleTransitionDlg : public platform::Dialog {
public:
    static constexpr int kId = 379;
    static constexpr int kList = 656, kEdit = 485, kPreview = 659;
    static constexpr int kCreateModule = 658, kInsert = 653, kNew = 201, kDelete = 657, kResume = 654,
                         kDiscard = 655;
    // 0 unchanged, 1 the selected profile edited, 2 a new entry.
    enum EditState { kUnchanged = 0, kEdited = 1, kNewEntry = 2 };

    explicit CModuleTransitionDlg(const ModuleTransitionValues& values);
    int Run() { return DoModal(); }
    // The list works on the members directly; nothing is read back at the end.
    void DoDataExchange(platform::DataExchange&) override {}
    // The profiles as edited, the selection and what ended the dialog (its button result).
    ModuleTransitionValues Values(int result) const;

    const std::vector<std::string>& Profiles() const { return m_profiles; }
    int Selection() const { return m_selection; }
    const std::string& Text() const { return m_text; }
    int State() const { return m_state; }
    bool Choosing() const { return m_choose; }

    // A list row chosen: its profile goes into the edit line.
    void Select(int index);
    // The edit line typed in: an unchanged profile counts as edited (a new entry stays new).
    void EditText(const std::string& text);
    // New: an empty edit line for a new entry, no selection.
    void New();
    // Resume: a new entry is appended and selected, an edited one replaces the selected profile.
    void Resume();
    // Discard: the selected profile back into the edit line.
    void Discard();
    // Delete: after Yes to message 247 the selected profile leaves the list. True when it did.
    bool Delete();

    // Which controls are enabled.
    bool Modified() const { return m_state != kUnchanged; }
    bool CanUseList() const { return !Modified(); }                    // also New and Close
    bool CanInsert() const { return !Modified() && m_selection >= 0; } // also Create module, Delete
    bool CanDiscard() const { return Modified(); }
    bool CanResume() const { return Modified() && !ParseTransitionProfile(m_text).points.empty(); }
    bool CanEdit() const { return Modified() || m_selection >= 0; }

private:
    std::vector<std::string> m_profiles;
    int m_selection = -1;
    std::string m_text;
    int m_state = kUnchanged;
    bool m_choose = false;
};

// The cross-section that the dialog draws for a profile, in plate units (x across the plate, y
// the height): the base line, the plate's two ends, the ground through the points (a track point
// as a level of 25 x gauge ratio either side) and at each track point its sleeper (15 either
// side, 4 high) and rails (9 either side, 9 high). It stops before the first point reaching past
// the plate. Nothing for a profile without points or with a negative first position.
std::vector<std::array<float, 4>> TransitionPreviewLines(const std::string& profile, float gaugeRatio);

void RegisterModuleTransitionForm(platform::QtModalRunner& runner);
