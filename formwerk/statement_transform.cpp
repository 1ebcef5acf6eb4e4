#include "formwerk/statement_transform.h"

#include "formwerk/language/model_statements.h"
#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace formwerk {

namespace {

constexpr std::array<uint8_t, 26> Swaps(std::initializer_list<std::pair<int, int>> pairs) {
    std::array<uint8_t, 26> table{};
    for (auto [a, b] : pairs) {
        table[a] = static_cast<uint8_t>(b + 1);
        table[b] = static_cast<uint8_t>(a + 1);
    }
    return table;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

struct Number {
    std::string text; // as written, without blanks before it
    double value;
};

// The number's text with its sign changed; a zero is written without a sign.
std::string Negated(const Number& n) {
    std::string_view digits = n.text;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (n.value == 0 || negative)
        return std::string(digits);
    return "-" + std::string(digits);
}

int RecodeMask(int mask, bool hexaeder, TransformKind kind) {
    auto swapBits = [](int m, int a, int b) {
        const int keep = m & ~(a | b);
        return keep | ((m & a) ? b : 0) | ((m & b) ? a : 0);
    };
    if (hexaeder) {
        if (kind == TransformKind::Turn180)
            return mask & 0x3F; // the point order stays, so does every side
        return swapBits(swapBits(mask & 0x3F, 0x01, 0x08), 0x02, 0x04);
    }
    switch (kind) {
    case TransformKind::MirrorX:
        return swapBits(mask & 0x3F, 0x01, 0x04);
    case TransformKind::MirrorY:
        return swapBits(mask & 0x3F, 0x02, 0x08);
    default:
        return swapBits(swapBits(mask & 0x3F, 0x01, 0x04), 0x02, 0x08);
    }
}

} // namespace

const std::array<MirrorEntry, 8> MirrorTemplate = {{
    {"BOX", 6, 9, "xy-xy----", {}},
    {"POLYGON", 9, 12, "xy-xy-xy-xy-", Swaps({{0, 6}, {1, 7}, {2, 8}})},
    {"POLYGON", 13, 18, "xy-xy-xy-xy-xy-xy-", Swaps({{0, 12}, {1, 13}, {2, 14}, {3, 9}, {4, 10}, {5, 11}})},
    {"POLYGON", 19, 24, "xy-xy-xy-xy-xy-xy-xy-xy-",
     Swaps({{0, 18}, {1, 19}, {2, 20}, {3, 15}, {4, 16}, {5, 17}, {6, 12}, {7, 13}, {8, 14}})},
    {"HEXAEDER", 24, 25, "xy-xy-xy-xy-xy-xy-xy-xy--",
     Swaps({{3, 9}, {4, 10}, {5, 11}, {15, 21}, {16, 22}, {17, 23}})},
    {"PYRAMIDE", 6, 6, "xy----", {}},
    {"RECHTECK2D", 5, 5, "xyxy-", {}},
    {"POLYGON2D", 6, 16, "xyxyxyxyxyxyxyxy", {}},
}};

std::optional<std::string> TransformStatementLine(std::string_view line, TransformKind kind) {
    std::size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    const std::string_view indent = line.substr(0, pos);
    const std::size_t keywordStart = pos;
    while (pos < line.size() && line[pos] != ',' && !IsBlank(line[pos]))
        ++pos;
    const std::string_view keyword = line.substr(keywordStart, pos - keywordStart);
    if (keyword.empty())
        return std::nullopt;
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    // Numbers as the interpreter reads them: blanks before a number, its comma right after it.
    std::vector<Number> numbers;
    std::size_t restStart = pos;
    while (numbers.size() < static_cast<std::size_t>(language::kMaxScannedNumbers)) {
        std::size_t used = 0;
        const double value = platform::StrToDouble(line.substr(pos), &used);
        if (used == 0)
            break;
        std::string_view text = line.substr(pos, used);
        while (!text.empty() && IsBlank(text.front()))
            text.remove_prefix(1);
        if (!std::isfinite(value))
            return std::nullopt;
        numbers.push_back({std::string(text), value});
        pos += used;
        restStart = pos;
        if (pos >= line.size() || line[pos] != ',')
            break;
        ++pos;
    }
    const int count = static_cast<int>(numbers.size());
    const MirrorEntry* entry = nullptr;
    for (const MirrorEntry& e : MirrorTemplate)
        if (platform::EqualsNoCase(keyword, e.keyword) && count >= e.minNumbers && count <= e.maxNumbers) {
            entry = &e;
            break;
        }
    if (!entry)
        return std::nullopt;

    const bool mirror = kind != TransformKind::Turn180;
    const bool box = std::string_view(entry->keyword) == "BOX";
    const bool hexaeder = std::string_view(entry->keyword) == "HEXAEDER";
    const std::size_t axes = std::char_traits<char>::length(entry->axes);
    std::string out(indent);
    out += keyword;
    out += ' ';
    for (int p = 0; p < count; ++p) {
        const Number& source = mirror && entry->swap[p] ? numbers[entry->swap[p] - 1] : numbers[p];
        std::string text;
        if ((box && p == 6) || (hexaeder && p == 24)) {
            // Saturated first: a huge or broken number in the text is no mask, and no overflow.
            const double whole = std::isfinite(source.value) ? std::clamp(source.value, -1e18, 1e18) : 0.0;
            const int mask = static_cast<int>(static_cast<int8_t>(static_cast<int64_t>(whole)));
            const int recoded = RecodeMask(mask, hexaeder, kind);
            text = recoded == source.value ? source.text : std::to_string(recoded);
        } else if (static_cast<std::size_t>(p) < axes &&
                   ((entry->axes[p] == 'x' && kind != TransformKind::MirrorX) ||
                    (entry->axes[p] == 'y' && kind != TransformKind::MirrorY))) {
            text = Negated(source);
        } else {
            text = source.text;
        }
        if (p > 0)
            out += ',';
        out += text;
    }
    out += line.substr(restStart);
    return out;
}

} // namespace formwerk
