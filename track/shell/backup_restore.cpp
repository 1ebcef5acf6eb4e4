/*
 * Copies the planner's files into a dated backup folder and back again. RunBackup and RunRestore
 * are the entry points: both check the folders first, take the list of folders and patterns from
 * BackupFileSet and hand each matching file to CopyOne. That shared list keeps the two directions
 * in step, because a restore finds a file's home by the pattern its name matches. A false result
 * travels up from CopyOne and ends the whole run, and files copied before that stay where they
 * are.
 */
#include "track/shell/backup_restore.h"

#include "platform/base/atomic_file.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/library/string_ids.h"

#include <cerrno>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// True means the check failed and the user has been told. An empty name passes, since that folder
// is not in use.
bool FailsFolderCheck(const std::string& folder, unsigned message) {
    if (folder.empty() || platform::FolderExists(platform::FromFileName(folder)))
        return false;
    platform::ShowMessage(message, platform::MB_OK | platform::MB_ICONERROR);
    return true;
}

// The result is false in every case, so that CopyOne can report and give up in one return
// statement.
bool ReportCopyFailure(const fs::path& from, const std::string& why) {
    platform::ShowMessage(platform::ActiveStringTable().Format(
                              IDS_BACKUP_COPY_FAILED, platform::PathForMessage(from).c_str(), why.c_str()),
                          platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

// One file into the target folder; false when cancelled or failed (reported).
bool CopyOne(const fs::path& from, const fs::path& folder, const AskOverwrite& ask) {
    const fs::path to = folder / from.filename();
    std::error_code ec;
    if (fs::exists(to, ec)) {
        // Asked before the overwrite question, so a file is not offered as a replacement for
        // itself when source and target folder are the same.
        if (fs::equivalent(from, to, ec))
            return true; // the file is already where it belongs
        switch (ask(to)) {
        // Keeping the old file counts as success: the copying goes on with the next file. Only
        // Cancel and a failure return false.
        case OverwriteAnswer::Keep:
            return true;
        case OverwriteAnswer::Cancel:
            return false;
        case OverwriteAnswer::Replace:
            break;
        }
    }
    std::string error;
    const std::optional<std::string> bytes = platform::ReadFile(from, &error);
    // An empty file is still a value here and gets copied; only a failed read leaves the optional
    // without one.
    if (!bytes)
        return ReportCopyFailure(from, error);
    // WriteFileAtomic answers with an error text, and an empty text means success. The report
    // names the source file even when the writing failed.
    if (error = platform::WriteFileAtomic(to, *bytes); !error.empty())
        return ReportCopyFailure(from, error);
    return true;
}

} // namespace

fs::path BackupFolderFor(const std::string& master, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    // The formatted name takes 19 characters for a four-digit year, plus the terminating zero.
    char name[32];
    std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &local);
    return platform::FromFileName(master) / name;
}

bool CheckBackupFolders(const BackupFolders& folders) {
    // The chain stops at the first failure, so the user sees at most one message. The symbols
    // folder is not checked here.
    return !FailsFolderCheck(folders.plans, IDS_BACKUP_NO_PLAN_FOLDER) &&
           !FailsFolderCheck(folders.models, IDS_BACKUP_NO_MODEL_FOLDER) &&
           !FailsFolderCheck(folders.master, IDS_BACKUP_NO_MASTER_FOLDER);
}

std::vector<BackupFileGroup> BackupFileSet(const BackupFolders& folders) {
    // "track9*.bst" names the copies of the stock files the start makes; the stock list itself
    // lives in "track.bst" to "track4.bst", so the pattern takes both.
    std::vector<BackupFileGroup> set{{folders.data, {"track*.bst", "*.ini", "bmdata.dat"}}};
    if (!folders.plans.empty())
        set.push_back({platform::FromFileName(folders.plans), {"*.tra", "*.trs"}});
    if (!folders.models.empty())
        set.push_back({platform::FromFileName(folders.models), {"*.fwk", "*.bmp"}});
    if (!folders.symbols.empty())
        set.push_back({platform::FromFileName(folders.symbols), {"*.tre"}});
    // No two groups share a pattern that could match the same name: "x.tra" belongs to the plans
    // and "x.tre" to the symbols. This lets the files lie flat in one folder and still be sorted
    // back, so a new pattern must not overlap the others.
    return set;
}

OverwriteAnswer AskOverwriteByMessage(const fs::path& target) {
    const int answer = platform::ShowMessage(
        platform::ActiveStringTable().Format(IDS_BACKUP_OVERWRITE, platform::PathForMessage(target).c_str()),
        platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    // Any answer other than Yes or No ends as Cancel and so stops the copying.
    return answer == platform::IDYES  ? OverwriteAnswer::Replace
           : answer == platform::IDNO ? OverwriteAnswer::Keep
                                      : OverwriteAnswer::Cancel;
}

bool CopyIntoBackup(const std::vector<BackupFileGroup>& set, const fs::path& backup,
                    const AskOverwrite& ask) {
    for (const BackupFileGroup& group : set)
        for (const std::string& pattern : group.patterns)
            for (const fs::path& file : platform::ListFiles(group.folder, pattern))
                if (!CopyOne(file, backup, ask))
                    return false;
    return true;
}

bool RestoreFromBackup(const std::vector<BackupFileGroup>& set, const fs::path& backup,
                       const AskOverwrite& ask) {
    // The loops match those of CopyIntoBackup, but the backup is the folder listed and the group's
    // folder the target. Files in the backup that match no pattern of the set, such as plans when
    // no plans folder is set, stay there untouched.
    for (const BackupFileGroup& group : set)
        for (const std::string& pattern : group.patterns)
            for (const fs::path& file : platform::ListFiles(backup, pattern))
                if (!CopyOne(file, group.folder, ask))
                    return false;
    return true;
}

bool RunBackup(const BackupFolders& folders, std::time_t when, const AskOverwrite& ask) {
    if (!CheckBackupFolders(folders))
        return false;
    const fs::path backup = BackupFolderFor(folders.master, when);
    const std::string shown = platform::PathForMessage(backup);
    if (platform::ShowMessage(platform::ActiveStringTable().Format(IDS_BACKUP_ASK, shown.c_str()),
                              platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return false;
    // A folder that exists already (a second backup in the same second) is an error too: the
    // backup would mix with the files of the other.
    if (::mkdir(backup.c_str(), 0777) != 0) {
        platform::ShowMessage(platform::ActiveStringTable().Format(IDS_BACKUP_FOLDER_FAILED, unsigned(errno)),
                              platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    // A cancel or a failed copy leaves the dated folder in place with the files copied so far, and
    // the closing message does not appear.
    if (!CopyIntoBackup(BackupFileSet(folders), backup, ask))
        return false;
    platform::ShowMessage(IDS_BACKUP_DONE, platform::MB_OK | platform::MB_ICONINFORMATION);
    return true;
}

bool RunRestore(const BackupFolders& folders, const fs::path& backup, const AskOverwrite& ask) {
    // The folder check comes first, so a missing folder is reported even when no backup was
    // picked; an empty choice itself returns without a message. The master folder is checked here
    // as well, although the files come from the chosen backup.
    if (!CheckBackupFolders(folders) || backup.empty())
        return false;
    if (!RestoreFromBackup(BackupFileSet(folders), backup, ask))
        return false;
    platform::ShowMessage(IDS_RESTORE_DONE, platform::MB_OK | platform::MB_ICONINFORMATION);
    return true;
}
