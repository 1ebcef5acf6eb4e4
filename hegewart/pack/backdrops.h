#pragma once

// What the maintenance tool computes without a window: the number of installed backdrops, the
// address of a content pack, the download's status text and the server setting.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace hegewart {

// The pack of backdrops on the server and the folder it fills below the program folder.
inline constexpr const char* kBackdropPack = "kulissen.zip";
inline constexpr const char* kBackdropFolder = "kulissen";
// The name the folder had on case-blind systems; what lies there counts as well.
inline constexpr const char* kLegacyBackdropFolder = "Kulissen";
// Below this many backdrops the download is offered.
inline constexpr std::int64_t kBackdropsComplete = 250;

// The regular files in `programFolder`/kulissen (and a separate legacy "Kulissen") whose names,
// lower-cased, end in ".jpg" or ".bmp". Sub-folders and other files do not count.
std::int64_t CountBackdrops(const std::filesystem::path& programFolder);

// A number that changes every day, so that no cache hands out yesterday's pack:
// day + 31 x (month - 1), 1 for 1 January, 372 for 31 December.
int DayStamp(int month, int day);
// "<base>/download/<file>?v=<stamp>"; a '/' at the end of the base is dropped.
std::string PackUrl(std::string_view base, std::string_view file, int month, int day);

// "Starte Download..." while the size is unknown (0 or less), else "25% von 2.00MB": the share
// rounded, the size in MiB.
std::string ProgressText(std::int64_t received, std::int64_t total);

// The server's base address: "Server" in [Settings] of hegewart.ini in the settings folder, else
// kDefaultServer.
inline constexpr const char* kDefaultServer = "https://downloads.brambel.example";
inline constexpr const char* kSettingsFile = "hegewart.ini";
std::string ServerBase(const std::filesystem::path& settingsFolder);

// Without TZ the C library looks at the zone file again for every local time it converts (one
// per archive entry); the program names the file once at its start. A TZ already set is kept.
void UseZoneFileOnce();

// The folder the planner reads its pictures from: data/ beside the program when it is there, else
// the program's own folder.
std::filesystem::path ToolProgramFolder(const std::filesystem::path& executableFolder);

} // namespace hegewart
