#pragma once

// Writing a file so that a failure never destroys the old one: the data goes to a temporary file
// in the target's folder, is flushed to disk and then renamed over the target. A symbolic link is
// followed: its target is replaced and the link stays. A file with other hard links is not
// written (the rename would split it from them); the error says so. A successful save removes the
// temporary files that interrupted saves of the same file left behind.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` as the whole new content of `file`. Returns "" on success, else an error text
// (cp1252, for the message service) naming the file; the old file is then untouched and no temporary file is
// left behind.
std::string WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);

// The streaming form: Open, Write chunks, Commit. Without Commit (or after any failure) the
// temporary file is removed and the target stays as it was; destruction abandons.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    explicit AtomicFileWriter(const std::filesystem::path& file) { Open(file); }
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file; false (see Error()) when it cannot.
    bool Open(const std::filesystem::path& file);
    bool IsOpen() const { return m_fd >= 0; }
    // Appends bytes; false once anything failed (later writes are ignored).
    bool Write(std::string_view bytes);
    bool Write(const void* data, std::size_t size);
    // Flushes, syncs and renames into place; "" on success, else the error text.
    std::string Commit();
    // Drops the temporary file.
    void Abandon();
    // The first error, or "".
    const std::string& Error() const { return m_error; }
    const std::filesystem::path& Target() const { return m_target; }

private:
    void Fail(const std::string& what, int err);
    int m_fd = -1;
    std::filesystem::path m_target; // the name given, for messages
    std::filesystem::path m_path;   // the file written: the target with its links followed
    std::filesystem::path m_temp;
    std::string m_error;
};

} // namespace platform
