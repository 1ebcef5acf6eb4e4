// The profile file a plan names: File/Profiles/Load and assign profile and its remove entry.

#include "platform/base/folders.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"

bool CTrackDoc::AssignProfile(const std::filesystem::path& profile) {
    const std::string name = profile.empty() ? std::string() : platform::ToFileName(profile);
    if (name == m_strProfilePath)
        return false;
    PlanEdit edit(*this, UndoAction::AssignProfile);
    m_strProfilePath = name;
    edit.Changed();
    return edit.Commit(0);
}
