#pragma once

// The named mutex of a program as a lock file in the runtime folder. Like a named mutex it tells
// whether another running process already holds one of the same name, and it is released when
// the object ends or the process dies.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class NamedMutex {
public:
    // `name` is made safe for a file name; the file is "<folder>/brambel-<name>.lock".
    explicit NamedMutex(std::string_view name);
    NamedMutex(std::string_view name, const std::filesystem::path& folder);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // True when another process (or another NamedMutex of this process) of the same name was
    // alive when this one was made: the program is not the first instance.
    bool AlreadyExisted() const { return m_alreadyExisted; }
    // False when the lock file could not be opened at all (see Error()); then AlreadyExisted()
    // is false and nothing is known about other instances.
    bool IsValid() const { return m_fd >= 0; }
    const std::string& Error() const { return m_error; }
    const std::filesystem::path& LockPath() const { return m_path; }

private:
    int m_fd = -1;
    bool m_alreadyExisted = false;
    std::filesystem::path m_path;
    std::string m_error;
};

} // namespace platform
