/*
 * Counts installed pictures, builds the pack's address and status text, and picks the server and
 * program folder. The functions hold no state of their own: they work from their arguments, the
 * file system or the process environment, and none needs an earlier call to another. Missing
 * folders and settings are no errors here; they lead to a count of 0 or a default.
 */
#include "hegewart/pack/backdrops.h"

#include "platform/base/c_number.h"
#include "platform/base/folders.h"
#include "platform/base/ini_file.h"

#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace hegewart {

namespace {

bool IsBackdropName(std::string_view name) {
    if (name.size() < 4)
        return false;
    char ending[4];
    for (int i = 0; i < 4; ++i) {
        const char c = name[name.size() - 4 + std::size_t(i)];
        ending[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    const std::string_view e(ending, 4);
    return e == ".jpg" || e == ".bmp";
}

// Straight through the directory: the entry's type comes with its name, so only entries of
// unknown type (some file systems) cost a stat.
std::int64_t CountIn(const fs::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    std::int64_t count = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (!IsBackdropName(e->d_name))
            continue;
        bool regular = e->d_type == DT_REG;
        // A link is followed to its target: one to a picture file counts, one to a folder or to
        // nothing does not.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat info {};
            regular = ::fstatat(::dirfd(dir), e->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        count += regular;
    }
    ::closedir(dir);
    return count;
}

} // namespace

std::int64_t CountBackdrops(const fs::path& programFolder) {
    const fs::path folder = programFolder / kBackdropFolder;
    const fs::path legacy = programFolder / kLegacyBackdropFolder;
    std::int64_t count = CountIn(folder);
    std::error_code ec;
    // On a case-blind file system both names reach one folder, which would be counted twice
    // without this test.
    if (fs::is_directory(legacy, ec) && !fs::equivalent(folder, legacy, ec))
        count += CountIn(legacy);
    return count;
}

int DayStamp(int month, int day) {
    // With 31 for the longest month no two dates share a number: 29 February gives 60, 1 March 63.
    return day + 31 * (month - 1);
}

std::string PackUrl(std::string_view base, std::string_view file, int month, int day) {
    while (!base.empty() && base.back() == '/')
        base.remove_suffix(1);
    return std::string(base) + "/download/" + std::string(file) +
           "?v=" + std::to_string(DayStamp(month, day));
}

std::string ProgressText(std::int64_t received, std::int64_t total) {
    if (total <= 0)
        return "Starte Download...";
    // Multiplied as double, since 100 times a very large byte count could overflow 64 bits.
    const int percent = int(std::llround(double(received) * 100.0 / double(total)));
    const double megabytes = double(total) / 1024.0 / 1024.0;
    return platform::FormatC("%i%% von %.2fMB", percent, megabytes);
}

std::string ServerBase(const fs::path& settingsFolder) {
    platform::IniFile ini;
    // An empty folder would turn the path into one relative to the current directory.
    if (settingsFolder.empty() || !ini.Load(settingsFolder / kSettingsFile))
        return kDefaultServer;
    const std::string server = ini.GetString("Settings", "Server");
    return server.empty() ? std::string(kDefaultServer) : server;
}

void UseZoneFileOnce() {
    ::setenv("TZ", ":/etc/localtime", 0);
}

fs::path ToolProgramFolder(const fs::path& executableFolder) {
    return platform::FolderExists(executableFolder / "data") ? executableFolder / "data" : executableFolder;
}

} // namespace hegewart
