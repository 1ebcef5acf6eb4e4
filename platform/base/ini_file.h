#pragma once

// Profile (ini) files: "[section]" lines and "key=value" lines, read with CR LF or LF line ends
// and written with CR LF. Section and key names compare case-insensitively (cp1252 rules);
// writes keep every other line of the file (comments, blank lines, order, other sections).
// Bytes are kept as they are: names and values are cp1252.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// The parsed file held in memory, line by line so that a rewrite keeps what it does not touch.
class IniFile {
public:
    IniFile() = default;
    // Any bytes parse: lines that are neither sections nor keys are kept as they stand.
    static IniFile Parse(std::string_view text);
    // The file's text with CR LF line ends.
    std::string ToText() const;

    // Reads the file; a missing file gives an empty profile and true. A file that cannot be read
    // (or is larger than 16 MiB) gives an empty profile, false and a message in `error`.
    bool Load(const std::filesystem::path& file, std::string* error = nullptr);
    // Writes the file atomically; returns "" on success, else the error text.
    std::string Save(const std::filesystem::path& file) const;

    // Like GetPrivateProfileString: the value with surrounding blanks removed and one pair of
    // surrounding quotes ('"' or '\'') stripped; `def` when the section or key is missing.
    std::string GetString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    // Like GetPrivateProfileInt: leading blanks, an optional sign, then decimal digits (or hex,
    // octal, binary digits after "0x", "0o", "0b") up to the first other character, 32-bit
    // wrap-around; `def` when the key is missing; 0 when the value holds no number.
    int GetInt(std::string_view section, std::string_view key, int def) const;
    // The raw value (after '=' up to the line end, blanks trimmed) or nothing when missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    bool HasSection(std::string_view section) const;
    bool HasKey(std::string_view section, std::string_view key) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

    // Like WritePrivateProfileString: replaces the first line of the key in place, or appends
    // the key at the end of its section, or appends the section at the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInt(std::string_view section, std::string_view key, int value);
    // Removes every line of the key; no-op when missing.
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes the section header and all its lines; no-op when missing.
    void DeleteSection(std::string_view section);

    bool IsEmpty() const { return m_lines.empty(); }

private:
    struct Line {
        std::string text;    // the line as read, without its line end
        std::string section; // for a header: the section name; else the section it sits in
        std::string key;     // for a key line: the key (trimmed); empty otherwise
        bool isHeader = false;
        bool inSection = false; // false for lines before the first header
    };
    std::vector<Line> m_lines;
    // First header line of each section and first line of each key, by their folded names; made
    // on the first lookup and dropped when lines are added or removed.
    mutable std::unordered_map<std::string, std::size_t> m_headerIndex;
    mutable std::unordered_map<std::string, std::size_t> m_keyIndex;
    mutable bool m_indexed = false;
    void BuildIndex() const;
    void DropIndex() { m_indexed = false; }

    std::optional<std::size_t> FindKeyLine(std::string_view section, std::string_view key) const;
    std::optional<std::size_t> FindHeader(std::string_view section) const;
};

// A profile bound to its file, like the framework's application profile: reads when made, and
// each write reads the file again, changes it and writes it at once (atomically), so that entries
// written meanwhile by another process are kept. A Batch reads once at its start and writes once
// at its end. A file that exists but cannot be read is never overwritten (its writes fail).
// Write errors are kept in LastError().
class ProfileFile {
public:
    explicit ProfileFile(std::filesystem::path file);

    const std::filesystem::path& Path() const { return m_file; }
    const IniFile& Ini() const { return m_ini; }

    std::string GetString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    int GetInt(std::string_view section, std::string_view key, int def) const;
    // Return false when the file could not be written (message in LastError()).
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view key, int value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);
    // Reads the file again (another program may have changed it).
    void Reload();
    // Writes pending changes; false on failure.
    bool Flush();
    const std::string& LastError() const { return m_lastError; }

    // Defers writing the file until the outermost Batch ends.
    class Batch {
    public:
        explicit Batch(ProfileFile& profile);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ProfileFile& m_profile;
    };

private:
    bool Changed();
    void Refresh();
    std::filesystem::path m_file;
    IniFile m_ini;
    int m_batchDepth = 0;
    bool m_dirty = false;
    bool m_unreadable = false; // the file exists but could not be read: it is not overwritten
    std::string m_lastError;
};

// Stand-in for the current user's registry keys: one profile file (normally "registry.ini" in
// the settings folder) with one section per key path ("Software\\Brambel\\Toolbar\\TB1").
// Values keep their type in the text: integers as "dword:0000007b", binary data as
// "hex:0a,ff,...", strings in double quotes. A missing or bad file reads as empty.
class Registry {
public:
    // The file's name in the settings folder.
    static constexpr const char* kFileName = "registry.ini";

    explicit Registry(std::filesystem::path file);

    std::optional<uint32_t> GetDword(std::string_view keyPath, std::string_view name) const;
    int GetInt(std::string_view keyPath, std::string_view name, int def) const;
    std::optional<std::string> GetString(std::string_view keyPath, std::string_view name) const;
    std::optional<std::vector<uint8_t>> GetBinary(std::string_view keyPath, std::string_view name) const;
    bool KeyExists(std::string_view keyPath) const;
    std::vector<std::string> ValueNames(std::string_view keyPath) const;

    // Return false when the file could not be written (message in LastError()).
    bool WriteDword(std::string_view keyPath, std::string_view name, uint32_t value);
    bool WriteString(std::string_view keyPath, std::string_view name, std::string_view value);
    bool WriteBinary(std::string_view keyPath, std::string_view name, const std::vector<uint8_t>& data);
    bool DeleteValue(std::string_view keyPath, std::string_view name);
    // Deletes the key and all keys below it.
    bool DeleteKey(std::string_view keyPath);
    const std::string& LastError() const { return m_profile.LastError(); }

private:
    ProfileFile m_profile;
};

} // namespace platform
