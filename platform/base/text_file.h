#pragma once

// Text files as the C library's text mode reads and writes them: "\r\n" in the file is "\n" in
// the program, and lines are read like fgets into a buffer of a given size.

#include "platform/base/atomic_file.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// "\r\n" -> "\n"; a lone '\r' stays.
std::string FromTextMode(std::string_view fileBytes);
// "\n" -> "\r\n" (a "\r\n" already there is kept as it is).
std::string ToTextMode(std::string_view text);

class TextReader {
public:
    explicit TextReader(std::string_view fileBytes) : m_text(FromTextMode(fileBytes)) {}
    // Reads the whole file (at most `maxBytes`); nothing and an error text when it cannot.
    static std::optional<TextReader> Open(const std::filesystem::path& file, std::string* error = nullptr,
                                          std::uintmax_t maxBytes = std::uintmax_t{64} << 20);

    // The next line like fgets with a buffer of `bufferSize` bytes: at most bufferSize - 1
    // characters, ending with its '\n' when that fits (the rest of a longer line comes with the
    // next call); nothing at the end of the file, or when bufferSize < 2.
    std::optional<std::string> ReadLine(std::size_t bufferSize = std::string::npos);
    // The next line without its '\n', whatever its length.
    std::optional<std::string> ReadLineText();
    bool AtEnd() const { return m_pos >= m_text.size(); }
    // Back to the first line.
    void Rewind() { m_pos = 0; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    std::size_t m_pos = 0;
};

// An atomic file writer that writes "\n" as "\r\n".
class TextWriter {
public:
    explicit TextWriter(const std::filesystem::path& file) : m_file(file) {}
    bool IsOpen() const { return m_file.IsOpen(); }
    bool Write(std::string_view text) { return m_file.Write(ToTextMode(text)); }
    // "" on success, else the error text; without Commit the old file stays.
    std::string Commit() { return m_file.Commit(); }
    const std::string& Error() const { return m_file.Error(); }

private:
    AtomicFileWriter m_file;
};

} // namespace platform
