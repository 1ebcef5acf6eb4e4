/*
 * Breaks a model text into lines, trims a line to its statement and reads keyword and numbers from
 * that. SplitModelLines and StatementText return views into the caller's text, which must outlive
 * them, while ScanStatement copies what it keeps. No state is shared between calls.
 */
#include "formwerk/language/model_scan.h"

#include "platform/base/c_number.h"

#include <cmath>

namespace formwerk::language {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::vector<std::string_view> SplitModelLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // Skips the LF of a CR LF pair, which would otherwise add an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::string_view StatementText(std::string_view line) {
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first]))
        ++first;
    line.remove_prefix(first);
    const std::size_t comment = line.find("//");
    if (comment != std::string_view::npos)
        line = line.substr(0, comment);
    return line;
}

ScannedStatement ScanStatement(std::string_view text) {
    ScannedStatement s;
    s.continuation = text.find("-0,-0,-0") != std::string_view::npos;
    std::size_t commas = 0, pos = 0;
    // Counts from the start of the statement, so a comma right after the keyword is one of the
    // eight. pos stops just past the eighth.
    for (; pos < text.size() && commas < 8; ++pos)
        commas += text[pos] == ',';
    if (commas == 8)
        s.afterEighthComma = std::string(text.substr(pos));

    pos = 0;
    // A tab ends the keyword as a blank does: indented columns are common in these files.
    while (pos < text.size() && text[pos] != ',' && text[pos] != ' ' && text[pos] != '\t')
        ++pos;
    s.keyword = std::string(text.substr(0, pos));
    if (s.keyword.empty())
        return s;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    while (s.count < kMaxScannedNumbers) {
        std::size_t used = 0;
        const double value = platform::StrToDouble(text.substr(pos), &used);
        if (used == 0)
            break;
        const float f = static_cast<float>(value);
        // 1e39 is finite as a double but not as a float. Such a value is still stored and counted,
        // so callers must look at notFinite.
        if (!std::isfinite(value) || !std::isfinite(f))
            s.notFinite = true;
        s.p[s.count++] = f;
        pos += used;
        // The previous rest began with the number just read. When no number follows a comma, rest
        // keeps that text: "x" for "BOX 1,2,x".
        s.rest.clear();
        if (pos >= text.size() || text[pos] != ',')
            break;
        ++pos;
        s.rest = std::string(text.substr(pos));
    }
    return s;
}

} // namespace formwerk::language
