#include "platform/base/text_file.h"

#include "platform/base/folders.h"

namespace platform {

std::string FromTextMode(std::string_view fileBytes) {
    std::string out;
    out.reserve(fileBytes.size());
    for (std::size_t i = 0; i < fileBytes.size(); ++i) {
        if (fileBytes[i] == '\r' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n')
            continue;
        out += fileBytes[i];
    }
    return out;
}

std::string ToTextMode(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

std::optional<TextReader> TextReader::Open(const std::filesystem::path& file, std::string* error,
                                           std::uintmax_t maxBytes) {
    const std::optional<std::string> bytes = ReadFile(file, error, maxBytes);
    if (!bytes)
        return std::nullopt;
    return TextReader(*bytes);
}

std::optional<std::string> TextReader::ReadLine(std::size_t bufferSize) {
    if (AtEnd() || bufferSize < 2)
        return std::nullopt;
    const std::size_t limit = bufferSize - 1;
    const std::size_t newline = m_text.find('\n', m_pos);
    std::size_t end = newline == std::string::npos ? m_text.size() : newline + 1;
    if (end - m_pos > limit)
        end = m_pos + limit;
    std::string line = m_text.substr(m_pos, end - m_pos);
    m_pos = end;
    return line;
}

std::optional<std::string> TextReader::ReadLineText() {
    if (AtEnd())
        return std::nullopt;
    const std::size_t newline = m_text.find('\n', m_pos);
    const std::size_t end = newline == std::string::npos ? m_text.size() : newline;
    std::string line = m_text.substr(m_pos, end - m_pos);
    m_pos = newline == std::string::npos ? m_text.size() : newline + 1;
    return line;
}

} // namespace platform
