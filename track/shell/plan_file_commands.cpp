// The application's plan file commands: File/Delete, the profiles, File/Restore, and the active
// plan's profile entries.

#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/own_symbols.h"
#include "track/library/string_ids.h"
#include "track/library/symbol_files.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/main_frame.h"
#include "track/shell/plan_file_dialog.h"
#include "track/shell/restore_dlg.h"
#include "track/shell/track_app.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Menu commands registered on the application's command target ask for a path where they need one,
// then act on the disk, on the settings or on the active plan. A profile load passes through two
// layers: LoadOrSaveProfile replaces the settings, and LoadProfileFile compares the system and
// symbol folder before and after to decide whether the library must change. A restore follows the
// same pattern in ReloadRestoredFiles once the dialog has copied files. In both, the old system
// and folder are put back into the members before ChangeLibrary gets the wanted ones as arguments.
constexpr const char* kPlanFilter = "Brambel files (*.tra)|*.tra|All files (*.*)|*.*||";
constexpr const char* kProfileFilter = "Profile files (*.trp)|*.trp|All files (*.*)|*.*||";

// The expected extension includes its dot, and case is ignored, so "CLUB.TRP" passes for ".trp".
bool HasExtension(const fs::path& path, const char* extension) {
    return platform::EqualsNoCase(platform::Utf8ToCp1252(path.extension().string()), extension);
}

// The plan's own-symbol file: the third character of the extension becomes 's' (".tra" gives
// ".trs"); nothing when the extension is shorter.
fs::path CompanionOf(const fs::path& plan) {
    std::string extension = plan.extension().string();
    // The size counts the dot, so 4 is the smallest length at which index 3 exists.
    if (extension.size() < 4)
        return {};
    extension[3] = 's';
    fs::path companion = plan;
    companion.replace_extension(extension);
    return companion;
}

// Removes a file; a missing one is no error. False after the message when it stays.
bool RemoveFile(const fs::path& file) {
    std::error_code ec;
    // For a missing file fs::remove returns false and leaves the error code clear, which the
    // second test accepts; the third covers a report of the same state as an error.
    if (fs::remove(file, ec) || !ec || ec == std::errc::no_such_file_or_directory)
        return true;
    platform::ShowMessage(platform::ActiveStringTable().Format(IDS_PLAN_DELETE_FAILED,
                                                               platform::PathForMessage(file).c_str(),
                                                               ec.message().c_str()),
                          platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

} // namespace

// The handlers capture this, so they may run only while the application object lives.
void CTrackApp::RegisterPlanFileCommands() {
    platform::CommandTarget& app = Commands();
    app.On(ID_FILE_DELETE, [this] { OnFileDelete(); });
    app.On(ID_FILE_LOAD_PROFILE, [this] { LoadProfileFile({}); });
    app.On(ID_FILE_SAVE_PROFILE, [this] { OnSaveProfile(); });
    app.On(ID_FILE_BACKUP, [this] { OnFileRestore(); });
    app.On(ID_FILE_ASSIGN_PROFILE, [this] { OnAssignProfile(); });
    app.OnUpdate(ID_FILE_ASSIGN_PROFILE,
                 [this](platform::CommandUi& ui) { ui.Enable(m_pActiveDoc != nullptr); });
    app.On(ID_FILE_REMOVE_PROFILE, [this] { OnRemoveProfile(); });
    // Text and state are worked out again on each update: without an active plan, or with a plan
    // that has no profile, the plain caption is shown disabled.
    app.OnUpdate(ID_FILE_REMOVE_PROFILE, [this](platform::CommandUi& ui) {
        const std::string profile = m_pActiveDoc ? m_pActiveDoc->GetProfilePath() : std::string();
        ui.Enable(!profile.empty());
        ui.SetText(profile.empty()
                       ? platform::LoadString(IDS_REMOVE_PROFILE)
                       : platform::ActiveStringTable().Format(
                             IDS_REMOVE_PROFILE_NAMED, std::string(platform::FileNameOf(profile)).c_str()));
    });
}

// A set askFile hook replaces the whole dialog, including the bar toggling. Otherwise the two
// toggles must stay paired around the dialog, or the bar is left in the wrong state. An empty
// result means that nothing was chosen.
fs::path CTrackApp::AskFile(const FileAsk& ask) {
    if (askFile)
        return askFile(ask);
    ToggleGleisBarForDialog();
    const fs::path chosen = RunPlanFileDialog(m_pMainFrame.get(), ask.save, ask.title, ask.start, ask.filter,
                                              ask.acceptText, ask.preview);
    ToggleGleisBarForDialog();
    return chosen;
}

fs::path CTrackApp::AskFolder(const std::string& title, const fs::path& start) {
    return RunFolderDialog(m_pMainFrame.get(), title, start);
}

void CTrackApp::OnFileDelete() {
    const fs::path plan =
        AskFile({false, "Delete track plan", OpenStartFolder(), kPlanFilter, "Delete", true});
    if (plan.empty())
        return;
    const std::string question =
        platform::PathForMessage(plan) + "\n" + platform::LoadString(IDS_DELETE_PLAN_ASK);
    if (platform::ShowMessage(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    // The symbol file goes only after the plan is gone, so a plan that could not be deleted keeps
    // its symbols.
    if (RemoveFile(plan))
        if (const fs::path companion = CompanionOf(plan); !companion.empty())
            RemoveFile(companion);
}

// An empty path opens the dialog; a given one is used as it stands. The default extension is added
// only to a dialog answer, so "mine" becomes "mine.trp", while "mine.ini" is refused in both
// directions.
bool CTrackApp::LoadOrSaveProfile(bool load, fs::path path) {
    if (path.empty()) {
        path = AskFile({!load,
                        load ? "Load profile" : "Save profile",
                        fs::path(GetDataDir()),
                        kProfileFilter,
                        {},
                        false});
        if (path.empty())
            return false;
        if (!path.has_extension())
            path += ".trp"; // the dialog's default extension
    }
    if (!HasExtension(path, ".trp")) {
        platform::ShowMessage(IDS_PROFILE_WRONG_EXTENSION, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    if (load) {
        // A missing profile gives the defaults of every key; one that cannot be read changes
        // nothing (its defaults would replace every setting).
        platform::IniFile profile;
        if (std::string error; !profile.Load(path, &error)) {
            platform::ShowMessage(platform::ActiveStringTable().Format(IDS_PROFILE_UNREADABLE, error.c_str()),
                                  platform::MB_OK | platform::MB_ICONERROR);
            return false;
        }
        // Recorded only after a successful read, because OnAssignProfile takes the path of the
        // chosen profile from here.
        m_strProfileFile = path;
        m_settings.Load(profile, false, SettingsDefaults());
        ApplySettings();
        return true;
    }
    CollectSettings();
    platform::ProfileFile profile(path);
    if (!m_settings.Save(profile)) {
        platform::ShowMessage(
            platform::ActiveStringTable().Format(IDS_PROFILE_NOT_SAVED, profile.LastError().c_str()),
            platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    m_strProfileFile = path;
    return true;
}

bool CTrackApp::LoadProfileFile(const fs::path& path) {
    // Copied before the load, which overwrites these members with the profile's values.
    const int system = m_nSystem;
    const std::string symbolDir = m_strSymbolDir, symbolFile = m_strSymbolFile;
    if (!LoadOrSaveProfile(true, path))
        return false;
    int wanted = m_nSystem;
    // The range tests come first because wanted then indexes the gauge table; a value such as -1
    // never reaches it.
    if (wanted < 0 || wanted > m_nLastSystem ||
        m_nSystemGauge[std::size_t(wanted)] != m_nSystemGauge[std::size_t(system)])
        wanted = system; // a profile of another gauge class keeps the current system
    const std::string wantedDir = m_strSymbolDir;
    // The members describe the library in use again, while the wanted values travel to
    // ChangeLibrary as arguments.
    m_nSystem = system;
    m_strSymbolDir = symbolDir;
    // With system and folder unchanged no library is exchanged, so the symbol file name from
    // before the load is put back and only the list is refreshed.
    if (wanted == system && wantedDir == symbolDir) {
        m_strSymbolFile = symbolFile;
        if (m_pSymbolBar)
            m_pSymbolBar->UpdateSymbolList(true);
    } else {
        // An empty folder argument stands for an unchanged symbol folder.
        ChangeLibrary(*this, wanted, wantedDir == symbolDir ? std::string() : wantedDir,
                      LibraryChangeHooksFor(false));
    }
    ApplyRulers();
    UpdateAllPlans();
    return true;
}

void CTrackApp::OnAssignProfile() {
    // After the load this pointer is only compared with the open documents and not dereferenced,
    // since its document may have been destroyed.
    const CTrackDoc* active = m_pActiveDoc;
    if (!active || !LoadProfileFile({}))
        return;
    // A profile of another track system closes the plans first: the plan may be gone.
    const auto open = std::find_if(m_documents.begin(), m_documents.end(),
                                   [active](const auto& doc) { return doc.get() == active; });
    if (open != m_documents.end())
        (*open)->AssignProfile(m_strProfileFile);
}

void CTrackApp::OnRemoveProfile() {
    if (m_pActiveDoc)
        m_pActiveDoc->AssignProfile({});
}

void CTrackApp::OnFileRestore() {
    // Everything the planner keeps in its files is written first, so that the backup holds it
    // and a restore is not overwritten by what is still in memory.
    SaveStockList();
    SaveSettings();
    SaveModuleProfiles(fs::path(GetDataDir()) / "bmdata.dat", m_arrModuleProfiles);
    SaveOwnSymbols(*this);
    // Built after the saves from the current settings, so the dialog starts with the folders in
    // use now.
    const BackupFolders folders{fs::path(GetDataDir()), m_settings.PfadSicherung, m_settings.Pfad,
                                m_settings.PfadFwk, m_strSymbolDir};
    CRestoreDlg dialog(
        folders, [this](const std::string& title, const fs::path& start) { return AskFolder(title, start); },
        m_pMainFrame.get());
    RunDialog(dialog);
    if (dialog.Restored())
        ReloadRestoredFiles();
    // Set after the reload, which reads the settings again and would otherwise replace the master
    // folder entered in the dialog.
    m_settings.PfadSicherung = dialog.Values().master;
    // The stock is read back from its file even when nothing was restored, so memory matches the
    // disk however the dialog ended.
    FreeStockList();
    LoadStockList(false);
}

void CTrackApp::ReloadRestoredFiles() {
    // The profile is read from disk again before anything is loaded from it; otherwise the loads
    // below would see the values from before the restore.
    Profile().Reload();
    LoadRecentFileList();
    const int system = m_nSystem;
    const std::string symbolDir = m_strSymbolDir;
    LoadSettings(true);
    int wanted = m_nSystem;
    // Only the range is checked here; unlike a profile load, a restored system of another gauge
    // class is accepted.
    if (wanted < 0 || wanted > m_nLastSystem)
        wanted = system;
    const std::string wantedDir = m_strSymbolDir;
    m_nSystem = system;
    m_strSymbolDir = symbolDir;
    if (wanted == system && wantedDir == symbolDir) {
        // The own symbols saved before the dialog are exchanged for those of the restored file.
        RemoveOwnSymbols(*this);
        ScanSymbolFiles(*this);
        LoadOwnSymbols(*this);
        RebuildSymbolMaps();
        for (const auto& doc : m_documents)
            doc->RecalcAllEnds();
        if (m_pSymbolBar)
            m_pSymbolBar->UpdateSymbolList(true);
    } else {
        ChangeLibrary(*this, wanted, wantedDir == symbolDir ? std::string() : wantedDir,
                      LibraryChangeHooksFor(false));
    }
    // Emptied first so that no entry from before the restore stays, and the menu is rebuilt only
    // when the list is complete.
    m_arrModuleProfiles.clear();
    LoadModuleProfiles(fs::path(GetDataDir()) / "bmdata.dat", m_arrModuleProfiles);
    UpdateModuleMenu();
    CreateStandardPens();
    ApplyRulers();
    UpdateAllPlans();
}
