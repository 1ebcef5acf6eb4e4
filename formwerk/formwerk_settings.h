#pragma once
// The editor's settings: section "Settings" of "formwerk.ini" in the data folder, and the list of
// the last files opened. Read at the start, written when the program ends.

#include "platform/base/ini_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formwerk {

inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kRecentSection = "Recent File List";
inline constexpr std::size_t kRecentFileCount = 8;
// Seconds between two autosaves; fixed, not a setting.
inline constexpr int kAutosaveInterval = 300;

struct EditorFont {
    std::string face = "Courier New"; // cp1252
    int height = 18;
    int weight = 0;
    int italic = 0; // 0..255
    bool operator==(const EditorFont&) const = default;
};

struct FormwerkSettings {
    std::array<uint32_t, 16> customColours{};       // "SFarben"
    uint32_t frameColour = 0;                       // "SFarben2", first value
    uint32_t glassColour = 0;                       // "SFarben2", second value
    bool syntaxWindow = true;                       // "Tooltip"
    bool rememberViewpoint = false;                 // "Viewpoint"
    EditorFont font;                                // "Font"
    bool maximize = true;                           // "Maximize"
    std::array<int, 4> rect3d{};                    // "Rect3d": left, top, right, bottom
    std::vector<std::filesystem::path> recentFiles; // newest first, at most kRecentFileCount
    // ---- generators ----
    std::string railing; // "Gelaender", as the railing dialog writes it
    int texture = 0;     // "Textur": the texture list's last index
    std::string window;  // "Fenster"
    std::string stairs;  // "Treppe"

    bool operator==(const FormwerkSettings&) const = default;
};

// "formwerk.ini" in the data folder (the "Brambel" folder itself); beside the program when
// there is no data folder.
std::filesystem::path FormwerkSettingsPath(const std::filesystem::path& dataFolder,
                                           const std::filesystem::path& programFolder);

// Values that do not parse keep their defaults (numbers that are missing stay 0).
FormwerkSettings ReadFormwerkSettings(const platform::IniFile& ini);
void WriteFormwerkSettings(const FormwerkSettings& settings, platform::IniFile& ini);

// The "Font" value read as the face up to the first comma and three integers; nothing when fewer
// than four fields parse. The height is held to 4..400 and the weight to 0..1000.
std::optional<EditorFont> ParseEditorFont(std::string_view value);
std::string FormatEditorFont(const EditorFont& font);

// Puts a file at the head of the recent list (once; names compare as the file system does).
void AddRecentFile(std::vector<std::filesystem::path>& list, const std::filesystem::path& file);

} // namespace formwerk
