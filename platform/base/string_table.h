#pragma once

// A program's string table: ids to texts (cp1252 bytes). Each program authors its table as a
// static array of entries and makes it the active table at start-up; the message service and
// the dialogs look texts up there.

#include "platform/base/c_number.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

struct StringEntry {
    unsigned id;
    const char* text;
};

class StringTable {
public:
    StringTable() = default;
    explicit StringTable(std::span<const StringEntry> entries) { Add(entries); }

    // Adds entries; an id given twice keeps its last text.
    void Add(std::span<const StringEntry> entries);
    bool Has(unsigned id) const;
    // The text, or "" when the id is missing (as LoadString leaves the string empty).
    std::string Get(unsigned id) const;
    // The text with "%1".."%9" replaced by the given strings (AfxFormatString1/2 style).
    std::string FormatStrings(unsigned id, std::initializer_list<std::string_view> inserts) const;
    // The text used as a FormatC format (CString::Format with a string id).
    template <class... Args> std::string Format(unsigned id, const Args&... args) const {
        return FormatC(Get(id), args...);
    }
    // The lowest id whose text begins with `prefix` (undo action names are found by their first
    // byte), or nothing.
    std::optional<unsigned> FindStartingWith(std::string_view prefix) const;
    std::size_t Size() const { return m_texts.size(); }

private:
    std::unordered_map<unsigned, std::string> m_texts;
};

// Replaces "%1".."%9" in `text` by the inserts (a missing insert gives ""); "%%" stays.
std::string ReplacePlaceholders(std::string_view text, std::initializer_list<std::string_view> inserts);

// The active table of the running program; an empty table until one is set.
const StringTable& ActiveStringTable();
// Sets the active table (the program's static table); nullptr returns to the empty table.
void SetActiveStringTable(const StringTable* table);
// Shorthand for ActiveStringTable().Get(id).
std::string LoadString(unsigned id);

// Makes a table active for its lifetime and restores the previous one (tests).
class ScopedStringTable {
public:
    explicit ScopedStringTable(const StringTable& table);
    ~ScopedStringTable();
    ScopedStringTable(const ScopedStringTable&) = delete;
    ScopedStringTable& operator=(const ScopedStringTable&) = delete;

private:
    const StringTable* m_previous;
};

} // namespace platform
