#include "platform/base/ini_file.h"

#include "platform/base/atomic_file.h"
#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"

#include <fstream>

namespace platform {
namespace {

constexpr std::uintmax_t kMaxProfileBytes = 16u << 20;

std::string_view Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// Keys and values cannot hold line ends: a written line end would split the entry.
std::string OneLine(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

std::string StripQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return std::string(v.substr(1, v.size() - 2));
    return std::string(v);
}

// The profile reader's integer rule: blanks, an optional sign, then decimal digits, or
// hexadecimal, octal or binary digits after "0x", "0o" or "0b"; 32-bit wrap-around.
int ProfileInteger(std::string_view v) {
    std::size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) {
        negative = v[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i + 1 < v.size() && v[i] == '0') {
        const char p = v[i + 1];
        if (p == 'x' || p == 'X')
            base = 16;
        else if (p == 'o' || p == 'O')
            base = 8;
        else if (p == 'b' || p == 'B')
            base = 2;
        if (base != 10)
            i += 2;
    }
    uint32_t value = 0;
    for (; i < v.size(); ++i) {
        const char c = v[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        if (d >= base)
            break;
        value = value * base + d;
    }
    return static_cast<int>(negative ? 0u - value : value);
}

bool IsKeyOrSubkey(std::string_view section, std::string_view keyPath) {
    return EqualsNoCase(section, keyPath) ||
           (section.size() > keyPath.size() && section[keyPath.size()] == '\\' &&
            EqualsNoCase(section.substr(0, keyPath.size()), keyPath));
}

} // namespace

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    std::string current;
    bool inSection = false;
    std::size_t pos = 0;
    // Editors may put a UTF-8 byte order mark in front; it is no part of the first line.
    while (text.substr(pos).starts_with("\xEF\xBB\xBF"))
        pos += 3;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        pos = last ? text.size() : end + 1;

        Line line;
        line.text = std::string(raw);
        const std::string_view t = Trim(raw);
        if (!t.empty() && t.front() == '[') {
            std::string_view name = t.substr(1);
            const std::size_t close = name.find(']');
            if (close != std::string_view::npos)
                name = name.substr(0, close);
            current = std::string(Trim(name));
            inSection = true;
            line.isHeader = true;
        } else if (!t.empty() && t.front() != ';') {
            const std::size_t eq = t.find('=');
            if (eq != std::string_view::npos)
                line.key = std::string(Trim(t.substr(0, eq)));
        }
        line.section = current;
        line.inSection = inSection;
        ini.m_lines.push_back(std::move(line));
    }
    return ini;
}

std::string IniFile::ToText() const {
    std::string out;
    for (const Line& line : m_lines) {
        out += line.text;
        out += "\r\n";
    }
    return out;
}

bool IniFile::Load(const std::filesystem::path& file, std::string* error) {
    m_lines.clear();
    DropIndex();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return true;
    std::string why;
    const std::optional<std::string> bytes = ReadFile(file, &why, kMaxProfileBytes);
    if (!bytes) {
        if (error)
            *error = why;
        return false;
    }
    *this = Parse(*bytes);
    return true;
}

std::string IniFile::Save(const std::filesystem::path& file) const {
    return WriteFileAtomic(file, ToText());
}

namespace {

// A section and key name pair as one case-folded lookup name.
std::string FoldedKey(std::string_view section, std::string_view key) {
    const uint32_t n = static_cast<uint32_t>(section.size());
    std::string out(reinterpret_cast<const char*>(&n), sizeof n);
    out += MakeLower(section);
    out += MakeLower(key);
    return out;
}

} // namespace

void IniFile::BuildIndex() const {
    m_headerIndex.clear();
    m_keyIndex.clear();
    m_headerIndex.reserve(m_lines.size() / 4 + 1);
    m_keyIndex.reserve(m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.isHeader)
            m_headerIndex.emplace(MakeLower(l.section), i);
        else if (l.inSection && !l.key.empty())
            m_keyIndex.emplace(FoldedKey(l.section, l.key), i);
    }
    m_indexed = true;
}

std::optional<std::size_t> IniFile::FindHeader(std::string_view section) const {
    if (!m_indexed)
        BuildIndex();
    const auto it = m_headerIndex.find(MakeLower(section));
    if (it == m_headerIndex.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::size_t> IniFile::FindKeyLine(std::string_view section, std::string_view key) const {
    if (!m_indexed)
        BuildIndex();
    const auto it = m_keyIndex.find(FoldedKey(section, key));
    if (it == m_keyIndex.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    const auto i = FindKeyLine(section, key);
    if (!i)
        return std::nullopt;
    const std::string& text = m_lines[*i].text;
    return std::string(Trim(std::string_view(text).substr(text.find('=') + 1)));
}

std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view def) const {
    const auto v = Find(section, key);
    return v ? StripQuotes(*v) : std::string(def);
}

int IniFile::GetInt(std::string_view section, std::string_view key, int def) const {
    const auto v = Find(section, key);
    return v ? ProfileInteger(StripQuotes(*v)) : def;
}

bool IniFile::HasSection(std::string_view section) const {
    return FindHeader(section).has_value();
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
    return FindKeyLine(section, key).has_value();
}

std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> out;
    for (const Line& l : m_lines) {
        if (!l.isHeader)
            continue;
        bool seen = false;
        for (const std::string& s : out)
            seen = seen || EqualsNoCase(s, l.section);
        if (!seen)
            out.push_back(l.section);
    }
    return out;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::vector<std::string> out;
    for (const Line& l : m_lines) {
        if (!l.inSection || l.isHeader || l.key.empty() || !EqualsNoCase(l.section, section))
            continue;
        bool seen = false;
        for (const std::string& k : out)
            seen = seen || EqualsNoCase(k, l.key);
        if (!seen)
            out.push_back(l.key);
    }
    return out;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string k = OneLine(Trim(key));
    const std::string v = OneLine(value);
    if (const auto i = FindKeyLine(section, k)) {
        m_lines[*i].text = m_lines[*i].key + "=" + v;
        return;
    }
    Line line;
    line.text = k + "=" + v;
    line.key = k;
    line.inSection = true;
    if (const auto header = FindHeader(section)) {
        // After the last entry of the section, before the blank lines that end it.
        std::size_t at = *header + 1;
        for (std::size_t i = *header + 1; i < m_lines.size() && !m_lines[i].isHeader; ++i)
            if (!Trim(m_lines[i].text).empty())
                at = i + 1;
        line.section = m_lines[*header].section;
        // A line added at the end moves no other line: the index only gains it.
        if (at == m_lines.size())
            m_keyIndex.emplace(FoldedKey(line.section, line.key), at);
        else
            DropIndex();
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
        return;
    }
    const std::string name = OneLine(Trim(section));
    if (!m_lines.empty() && !Trim(m_lines.back().text).empty())
        m_lines.push_back(Line{"", m_lines.back().section, "", false, m_lines.back().inSection});
    m_headerIndex.emplace(MakeLower(name), m_lines.size());
    m_lines.push_back(Line{"[" + name + "]", name, "", true, true});
    line.section = name;
    m_keyIndex.emplace(FoldedKey(line.section, line.key), m_lines.size());
    m_lines.push_back(std::move(line));
}

void IniFile::WriteInt(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, FormatC("%d", value));
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    DropIndex();
    std::erase_if(m_lines, [&](const Line& l) {
        return l.inSection && !l.isHeader && !l.key.empty() && EqualsNoCase(l.section, section) &&
               EqualsNoCase(l.key, key);
    });
}

void IniFile::DeleteSection(std::string_view section) {
    DropIndex();
    std::erase_if(m_lines, [&](const Line& l) { return l.inSection && EqualsNoCase(l.section, section); });
}

// ---------------------------------------------------------------------------------------------

ProfileFile::ProfileFile(std::filesystem::path file) : m_file(std::move(file)) {
    Reload();
}

void ProfileFile::Reload() {
    m_lastError.clear();
    m_unreadable = !m_ini.Load(m_file, &m_lastError);
    m_dirty = false;
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view def) const {
    return m_ini.GetString(section, key, def);
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int def) const {
    return m_ini.GetInt(section, key, def);
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Refresh();
    m_ini.WriteString(section, key, value);
    return Changed();
}

bool ProfileFile::WriteInt(std::string_view section, std::string_view key, int value) {
    Refresh();
    m_ini.WriteInt(section, key, value);
    return Changed();
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
    Refresh();
    if (!m_ini.HasKey(section, key))
        return true;
    m_ini.DeleteKey(section, key);
    return Changed();
}

bool ProfileFile::DeleteSection(std::string_view section) {
    Refresh();
    if (!m_ini.HasSection(section))
        return true;
    m_ini.DeleteSection(section);
    return Changed();
}

// Another process (a second instance) may have written the file since it was read: each write
// starts from the file's current content, as the profile functions do. An unreadable file is
// not taken as empty, so that a write never wipes what could not be read.
void ProfileFile::Refresh() {
    if (m_batchDepth > 0 || m_dirty)
        return;
    IniFile current;
    if (current.Load(m_file)) {
        m_ini = std::move(current);
        m_unreadable = false;
    }
}

bool ProfileFile::Changed() {
    m_dirty = true;
    return m_batchDepth > 0 ? true : Flush();
}

bool ProfileFile::Flush() {
    if (!m_dirty)
        return true;
    if (m_unreadable) {
        // Its entries were never read: writing now would replace them with only the new ones.
        m_lastError = "Cannot write \"" + PathForMessage(m_file) + "\": the file could not be read";
        return false;
    }
    m_lastError = m_ini.Save(m_file);
    if (!m_lastError.empty())
        return false;
    m_dirty = false;
    return true;
}

ProfileFile::Batch::Batch(ProfileFile& profile) : m_profile(profile) {
    m_profile.Refresh();
    ++m_profile.m_batchDepth;
}

ProfileFile::Batch::~Batch() {
    if (--m_profile.m_batchDepth == 0)
        m_profile.Flush();
}

// ---------------------------------------------------------------------------------------------

Registry::Registry(std::filesystem::path file) : m_profile(std::move(file)) {}

std::optional<uint32_t> Registry::GetDword(std::string_view keyPath, std::string_view name) const {
    const auto raw = m_profile.Ini().Find(keyPath, name);
    if (!raw || raw->size() <= 6 || raw->compare(0, 6, "dword:") != 0)
        return std::nullopt;
    std::size_t used = 0;
    const std::string_view digits = std::string_view(*raw).substr(6);
    const uint32_t v = StrToULong(digits, 16, &used);
    if (used != digits.size() || digits.size() > 8 || digits.front() == '-' || digits.front() == '+')
        return std::nullopt;
    return v;
}

int Registry::GetInt(std::string_view keyPath, std::string_view name, int def) const {
    const auto v = GetDword(keyPath, name);
    return v ? static_cast<int>(*v) : def;
}

std::optional<std::string> Registry::GetString(std::string_view keyPath, std::string_view name) const {
    const auto raw = m_profile.Ini().Find(keyPath, name);
    if (!raw || raw->size() < 2 || raw->front() != '"' || raw->back() != '"')
        return std::nullopt;
    return raw->substr(1, raw->size() - 2);
}

std::optional<std::vector<uint8_t>> Registry::GetBinary(std::string_view keyPath,
                                                        std::string_view name) const {
    const auto raw = m_profile.Ini().Find(keyPath, name);
    if (!raw || raw->compare(0, 4, "hex:") != 0)
        return std::nullopt;
    std::vector<uint8_t> out;
    const std::string_view hex = std::string_view(*raw).substr(4);
    out.reserve(hex.size() / 3 + 1);
    std::size_t i = 0;
    while (i < hex.size()) {
        if (i + 2 > hex.size())
            return std::nullopt;
        std::size_t used = 0;
        const std::string_view pair = hex.substr(i, 2);
        if (pair[0] == '-' || pair[0] == '+' || pair[0] == ' ')
            return std::nullopt;
        const uint32_t b = StrToULong(pair, 16, &used);
        if (used != 2)
            return std::nullopt;
        out.push_back(static_cast<uint8_t>(b));
        i += 2;
        if (i < hex.size()) {
            if (hex[i] != ',' || i + 1 == hex.size())
                return std::nullopt;
            ++i;
        }
    }
    return out;
}

bool Registry::KeyExists(std::string_view keyPath) const {
    for (const std::string& s : m_profile.Ini().Sections())
        if (IsKeyOrSubkey(s, keyPath))
            return true;
    return false;
}

std::vector<std::string> Registry::ValueNames(std::string_view keyPath) const {
    return m_profile.Ini().Keys(keyPath);
}

bool Registry::WriteDword(std::string_view keyPath, std::string_view name, uint32_t value) {
    return m_profile.WriteString(keyPath, name, FormatC("dword:%08x", value));
}

bool Registry::WriteString(std::string_view keyPath, std::string_view name, std::string_view value) {
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return m_profile.WriteString(keyPath, name, quoted);
}

bool Registry::WriteBinary(std::string_view keyPath, std::string_view name,
                           const std::vector<uint8_t>& data) {
    std::string text = "hex:";
    text.reserve(4 + data.size() * 3);
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i)
            text += ',';
        text += FormatC("%02x", data[i]);
    }
    return m_profile.WriteString(keyPath, name, text);
}

bool Registry::DeleteValue(std::string_view keyPath, std::string_view name) {
    return m_profile.DeleteKey(keyPath, name);
}

bool Registry::DeleteKey(std::string_view keyPath) {
    {
        ProfileFile::Batch batch(m_profile);
        for (const std::string& s : m_profile.Ini().Sections())
            if (IsKeyOrSubkey(s, keyPath))
                m_profile.DeleteSection(s);
    }
    return m_profile.LastError().empty();
}

} // namespace platform
