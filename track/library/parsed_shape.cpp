#include "track/library/parsed_shape.h"

#include "track/library/shape_reader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// A field is read ahead only when it is short: a long run without ',' (a broken or hand-made
// text) is read when a reader meets it, so that parsing stays linear in the text.
constexpr std::size_t kReadAhead = 64;

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

} // namespace

ParsedShape::ParsedShape(std::string_view text) : m_text(text) {
    const std::size_t n = m_text.size();
    m_nextComma.resize(n + 1);
    m_number.assign(n + 1, std::numeric_limits<float>::quiet_NaN());
    std::size_t next = n;
    for (std::size_t i = n + 1; i-- > 0;) {
        if (i < n && m_text[i] == ',')
            next = i;
        m_nextComma[i] = static_cast<std::uint32_t>(next);
    }
    // Readers start after a command letter, a ',' or another field's letter, never inside a
    // number: only those positions are read ahead.
    for (std::size_t i = 0; i <= n; ++i) {
        if (i > 0 && IsNumberChar(m_text[i - 1]))
            continue;
        if (m_nextComma[i] - i > kReadAhead)
            continue;
        const double v = ParseDescriptionNumber(std::string_view(m_text).substr(i));
        m_number[i] =
            static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
    }
}
