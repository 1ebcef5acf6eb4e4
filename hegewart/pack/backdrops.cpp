#include "hegewart/pack/backdrops.h"

#include "platform/base/c_number.h"
#include "platform/base/folders.h"
#include "platform/base/ini_file.h"

#include <cmath>
#include <system_error>

namespace fs = std::filesystem;

namespace hegewart {

namespace {

bool IsBackdropName(const std::string& name) {
    if (name.size() < 4)
        return false;
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return ending == ".jpg" || ending == ".bmp";
}

std::int64_t CountIn(const fs::path& folder) {
    std::error_code ec;
    std::int64_t count = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && IsBackdropName(it->path().filename().string()))
            ++count;
    return count;
}

} // namespace

std::int64_t CountBackdrops(const fs::path& programFolder) {
    const fs::path folder = programFolder / kBackdropFolder;
    const fs::path legacy = programFolder / kLegacyBackdropFolder;
    std::int64_t count = CountIn(folder);
    std::error_code ec;
    if (fs::is_directory(legacy, ec) && !fs::equivalent(folder, legacy, ec))
        count += CountIn(legacy);
    return count;
}

int DayStamp(int month, int day) {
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
    const int percent = int(std::llround(double(received) * 100.0 / double(total)));
    const double megabytes = double(total) / 1024.0 / 1024.0;
    return platform::FormatC("%i%% von %.2fMB", percent, megabytes);
}

std::string ServerBase(const fs::path& settingsFolder) {
    platform::IniFile ini;
    if (settingsFolder.empty() || !ini.Load(settingsFolder / kSettingsFile))
        return kDefaultServer;
    const std::string server = ini.GetString("Settings", "Server");
    return server.empty() ? std::string(kDefaultServer) : server;
}

fs::path ToolProgramFolder(const fs::path& executableFolder) {
    return platform::FolderExists(executableFolder / "data") ? executableFolder / "data" : executableFolder;
}

} // namespace hegewart
