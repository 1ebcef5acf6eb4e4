/*
 * Converts between the text values of the ini file and a FormwerkSettings struct. Reading starts
 * from the struct's defaults and overlays what the file holds; writing uses the same sections, key
 * names and number order, so a change on one side needs the same change on the other. Generator
 * strings that are empty are not written, which leaves an earlier value of the key in place. The
 * recent list goes to numbered keys, File1 being the newest, and AddRecentFile keeps it in that
 * order.
 */
#include "formwerk/formwerk_settings.h"

#include "platform/base/c_number.h"
#include "platform/base/folders.h"

#include <algorithm>

namespace formwerk {

namespace {

constexpr int kMinFontHeight = 4;
constexpr int kMaxFontHeight = 400;
constexpr int kMaxFontWeight = 1000;

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

// "%lu,%lu,..." into the first `count` slots; the slots after the last number parsed stay 0.
template <std::size_t N> void ScanColours(std::string_view text, std::array<uint32_t, N>& out) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < N; ++i) {
        std::size_t used = 0;
        // pos may equal the length after a trailing comma; substr then gives an empty view and the
        // check below ends the scan.
        const std::string_view rest = text.substr(pos);
        std::size_t lead = 0;
        while (lead < rest.size() && (rest[lead] == ' ' || rest[lead] == '\t'))
            ++lead;
        // Tested before the assignment, so a slot without a number keeps its 0. "5,x,7" fills slot
        // 0 with 5 and stops at the x; the 7 is not reached.
        if (lead >= rest.size() ||
            !((rest[lead] >= '0' && rest[lead] <= '9') || rest[lead] == '+' || rest[lead] == '-'))
            return;
        out[i] = platform::StrToULong(rest, 10, &used);
        if (used == 0)
            return;
        pos += used;
        if (pos >= text.size() || text[pos] != ',')
            return;
        ++pos;
    }
}

template <std::size_t N> std::string JoinColours(const std::array<uint32_t, N>& values) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

} // namespace

std::filesystem::path FormwerkSettingsPath(const std::filesystem::path& dataFolder,
                                           const std::filesystem::path& programFolder) {
    return (dataFolder.empty() ? programFolder : dataFolder) / "formwerk.ini";
}

std::optional<EditorFont> ParseEditorFont(std::string_view value) {
    std::string face;
    int height = 0, weight = 0, italic = 0;
    if (platform::ScanC(value, "%[^,],%i,%i,%i", &face, &height, &weight, &italic) < 4)
        return std::nullopt;
    // Trimmed before the quotes are looked for, so blanks outside them do not hide them. A face of
    // just two quotes ends up empty and is refused.
    face = Trim(face);
    if (face.size() >= 2 && face.front() == '"' && face.back() == '"')
        face = face.substr(1, face.size() - 2);
    if (face.empty())
        return std::nullopt;
    EditorFont font;
    font.face = face;
    // Sizes out of range are pulled to the nearest limit, not refused: a height of -16 becomes 4,
    // not 16.
    font.height = std::clamp(height, kMinFontHeight, kMaxFontHeight);
    font.weight = std::clamp(weight, 0, kMaxFontWeight);
    // Keeps the low byte: 256 becomes 0 and -1 becomes 255.
    font.italic = italic & 0xFF;
    return font;
}

std::string FormatEditorFont(const EditorFont& font) {
    return platform::FormatC("%s,%i,%i,%i", font.face, font.height, font.weight, font.italic);
}

FormwerkSettings ReadFormwerkSettings(const platform::IniFile& ini) {
    FormwerkSettings s;
    ScanColours(ini.GetString(kSettingsSection, "SFarben"), s.customColours);
    // The key holds four numbers, of which the first two are used; the writer fills the others
    // with 0.
    std::array<uint32_t, 4> window{};
    ScanColours(ini.GetString(kSettingsSection, "SFarben2"), window);
    s.frameColour = window[0];
    s.glassColour = window[1];
    s.syntaxWindow = ini.GetInt(kSettingsSection, "Tooltip", 1) != 0;
    s.rememberViewpoint = ini.GetInt(kSettingsSection, "Viewpoint", 0) != 0;
    if (const std::optional<EditorFont> font = ParseEditorFont(ini.GetString(kSettingsSection, "Font")))
        s.font = *font;
    s.maximize = ini.GetInt(kSettingsSection, "Maximize", 1) != 0;
    // Scanned into a local, so a value with fewer than four numbers leaves rect3d at its default.
    std::array<int, 4> rect{};
    if (platform::ScanC(ini.GetString(kSettingsSection, "Rect3d"), "%i,%i,%i,%i", &rect[0], &rect[1],
                        &rect[2], &rect[3]) == 4)
        s.rect3d = rect;
    // ---- generators ----
    s.railing = ini.GetString(kSettingsSection, "Gelaender");
    s.texture = ini.GetInt(kSettingsSection, "Textur", 0);
    s.window = ini.GetString(kSettingsSection, "Fenster");
    s.stairs = ini.GetString(kSettingsSection, "Treppe");
    for (std::size_t i = 1; i <= kRecentFileCount; ++i) {
        const std::string name = ini.GetString(kRecentSection, "File" + std::to_string(i));
        // Gaps close up: with just File1 and File3 set, File3 becomes the second entry.
        if (!name.empty())
            s.recentFiles.push_back(platform::FromFileName(name));
    }
    return s;
}

void WriteFormwerkSettings(const FormwerkSettings& s, platform::IniFile& ini) {
    ini.WriteString(kSettingsSection, "SFarben", JoinColours(s.customColours));
    ini.WriteString(kSettingsSection, "SFarben2",
                    JoinColours(std::array<uint32_t, 4>{s.frameColour, s.glassColour, 0, 0}));
    ini.WriteInt(kSettingsSection, "Tooltip", s.syntaxWindow ? 1 : 0);
    ini.WriteInt(kSettingsSection, "Viewpoint", s.rememberViewpoint ? 1 : 0);
    ini.WriteString(kSettingsSection, "Font", FormatEditorFont(s.font));
    ini.WriteInt(kSettingsSection, "Maximize", s.maximize ? 1 : 0);
    ini.WriteString(kSettingsSection, "Rect3d",
                    platform::FormatC("%i,%i,%i,%i", s.rect3d[0], s.rect3d[1], s.rect3d[2], s.rect3d[3]));
    // ---- generators ----
    if (!s.railing.empty())
        ini.WriteString(kSettingsSection, "Gelaender", s.railing);
    ini.WriteInt(kSettingsSection, "Textur", s.texture);
    if (!s.window.empty())
        ini.WriteString(kSettingsSection, "Fenster", s.window);
    if (!s.stairs.empty())
        ini.WriteString(kSettingsSection, "Treppe", s.stairs);
    // Keys past the end of the list are deleted. With three files File4 to File8 go; otherwise
    // entries of an earlier, longer list would come back at the next start.
    for (std::size_t i = 1; i <= kRecentFileCount; ++i) {
        const std::string key = "File" + std::to_string(i);
        if (i <= s.recentFiles.size())
            ini.WriteString(kRecentSection, key, platform::ToFileName(s.recentFiles[i - 1]));
        else
            ini.DeleteKey(kRecentSection, key);
    }
}

// file must not refer to an element of list, because the erase moves elements before file is
// inserted. Opening C with the list A, B, C gives C, A, B; a ninth file pushes out the oldest.
void AddRecentFile(std::vector<std::filesystem::path>& list, const std::filesystem::path& file) {
    const std::string name = platform::ToFileName(file);
    std::erase_if(list, [&](const std::filesystem::path& p) {
        return platform::SameFileName(platform::ToFileName(p), name);
    });
    list.insert(list.begin(), file);
    if (list.size() > kRecentFileCount)
        list.resize(kRecentFileCount);
}

} // namespace formwerk
