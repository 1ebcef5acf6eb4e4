#pragma once
// Backup and restore of the user's files: the settings, stock files and module profiles of the
// data folder, and the plans, models and own-symbol files of their folders, copied flat into a
// dated folder below a master folder and back from such a folder to where each came from.
// No widgets: the Restore dialog (restore_dlg.h) and the tests drive it.

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct BackupFolders {
    std::filesystem::path data; // the planner's data folder
    // As the settings keep them (cp1252 file names); empty: not part of the backup.
    std::string master;
    std::string plans;
    std::string models;
    std::string symbols;
};

// One source folder and the file patterns taken from it ('*' and '?', any case).
struct BackupFileGroup {
    std::filesystem::path folder;
    std::vector<std::string> patterns;
};

// The folder a backup at `when` (local time) goes to: "%Y-%m-%d_%H-%M-%S" directly in master.
std::filesystem::path BackupFolderFor(const std::string& master, std::time_t when);
// The plans, models and master folders, each when set, must be existing folders: messages 344,
// 345 and 348 (error box), false at the first that is not.
bool CheckBackupFolders(const BackupFolders& folders);
// The files of a backup in copy order: the data folder's stock files, "*.ini" and "bmdata.dat";
// then "*.tra", "*.trs" of the plans folder, "*.fwk", "*.bmp" of the models folder and "*.tre" of
// the symbols folder, each of those only when its folder is set.
std::vector<BackupFileGroup> BackupFileSet(const BackupFolders& folders);

// What a copy does when the target exists: asks (the file's target path) and hears Yes (replace),
// No (keep it and go on) or Cancel (stop).
enum class OverwriteAnswer { Replace, Keep, Cancel };
using AskOverwrite = std::function<OverwriteAnswer(const std::filesystem::path& target)>;
// The default question: message "... already exists" with Yes/No/Cancel.
OverwriteAnswer AskOverwriteByMessage(const std::filesystem::path& target);

// Copies the matching files (files only, no folders) of every group into one folder. Each file
// is written whole before it replaces one of the same name, so a failed copy keeps the old file;
// it is reported with the file and the reason and ends the copying: false then and when the user
// cancelled.
bool CopyIntoBackup(const std::vector<BackupFileGroup>& set, const std::filesystem::path& backup,
                    const AskOverwrite& ask = AskOverwriteByMessage);
// Copies the files of a backup folder back: for every group the files of the backup that match
// its patterns go into the group's folder. False (after the report) as for CopyIntoBackup.
bool RestoreFromBackup(const std::vector<BackupFileGroup>& set, const std::filesystem::path& backup,
                       const AskOverwrite& ask = AskOverwriteByMessage);

// Save: checks the folders, asks (333) to back up into the dated folder, makes it (334 on
// failure, with the system's error number) and copies; 335 when done. True when saved.
bool RunBackup(const BackupFolders& folders, std::time_t when,
               const AskOverwrite& ask = AskOverwriteByMessage);
// Restore from a chosen backup folder (empty: nothing picked): checks the folders, copies back;
// 336 when done. True when restored.
bool RunRestore(const BackupFolders& folders, const std::filesystem::path& backup,
                const AskOverwrite& ask = AskOverwriteByMessage);
