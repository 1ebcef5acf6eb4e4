#include "formwerk/syntax_help.h"

#include "formwerk/language/model_statements.h"

namespace formwerk {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string GetCaretKeyword(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    line.remove_prefix(start);
    if (line.starts_with("//"))
        return "//";
    std::size_t end = 0;
    while (end < line.size() && IsAsciiAlnum(line[end]))
        ++end;
    return std::string(line.substr(0, end));
}

std::string SyntaxTextForLine(std::string_view line) {
    const std::string keyword = GetCaretKeyword(line);
    if (keyword == "//")
        return {};
    std::string syntax = language::LookupSyntax(keyword);
    return syntax.empty() ? std::string(language::kKeywordList) : syntax;
}

std::vector<std::string> ToggleCommentLines(const std::vector<std::string>& lines) {
    std::vector<std::string> result;
    result.reserve(lines.size());
    const bool comment = lines.empty() || !TrimRight(lines.front()).starts_with("//");
    for (const std::string& raw : lines) {
        const std::string_view line = TrimRight(raw);
        if (line.empty())
            result.emplace_back();
        else if (comment)
            result.push_back("//" + std::string(line));
        else
            result.emplace_back(line.starts_with("//") ? line.substr(2) : line);
    }
    return result;
}

} // namespace formwerk
