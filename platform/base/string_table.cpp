#include "platform/base/string_table.h"

namespace platform {
namespace {

const StringTable*& Active() {
    static const StringTable* table = nullptr;
    return table;
}

} // namespace

void StringTable::Add(std::span<const StringEntry> entries) {
    for (const StringEntry& e : entries)
        m_texts[e.id] = e.text ? e.text : "";
}

bool StringTable::Has(unsigned id) const {
    return m_texts.count(id) != 0;
}

std::string StringTable::Get(unsigned id) const {
    const auto it = m_texts.find(id);
    return it == m_texts.end() ? std::string() : it->second;
}

std::optional<unsigned> StringTable::FindStartingWith(std::string_view prefix) const {
    std::optional<unsigned> best;
    for (const auto& [id, text] : m_texts)
        if (text.compare(0, prefix.size(), prefix) == 0 && (!best || id < *best))
            best = id;
    return best;
}

std::string StringTable::FormatStrings(unsigned id, std::initializer_list<std::string_view> inserts) const {
    return ReplacePlaceholders(Get(id), inserts);
}

std::string ReplacePlaceholders(std::string_view text, std::initializer_list<std::string_view> inserts) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            const char n = text[i + 1];
            if (n >= '1' && n <= '9') {
                const auto index = static_cast<std::size_t>(n - '1');
                if (index < inserts.size())
                    out += *(inserts.begin() + index);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

const StringTable& ActiveStringTable() {
    static const StringTable empty;
    const StringTable* table = Active();
    return table ? *table : empty;
}

void SetActiveStringTable(const StringTable* table) {
    Active() = table;
}

std::string LoadString(unsigned id) {
    return ActiveStringTable().Get(id);
}

ScopedStringTable::ScopedStringTable(const StringTable& table) : m_previous(Active()) {
    Active() = &table;
}

ScopedStringTable::~ScopedStringTable() {
    Active() = m_previous;
}

} // namespace platform
