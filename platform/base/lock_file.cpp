#include "platform/base/lock_file.h"

#include "platform/base/folders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

std::string SafeName(std::string_view name) {
    std::string out;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           c == '-' || c == '_' || c == '.';
        out += plain ? c : '_';
    }
    return out.empty() ? std::string("_") : out;
}

} // namespace

NamedMutex::NamedMutex(std::string_view name) : NamedMutex(name, RuntimeFolder()) {}

// Every holder keeps a shared lock on the file. A newcomer first tries for an exclusive lock:
// getting it means nobody holds the name, and it turns its lock into a shared one.
NamedMutex::NamedMutex(std::string_view name, const std::filesystem::path& folder)
    : m_path(folder / ("brambel-" + SafeName(name).append(".lock"))) {
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        m_error = "Cannot open the lock file \"" + PathForMessage(m_path) + "\": " + std::strerror(errno);
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        ::flock(m_fd, LOCK_SH);
        return;
    }
    m_alreadyExisted = true;
    // The first holder may be between its exclusive and its shared lock; wait for it briefly.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (::flock(m_fd, LOCK_SH | LOCK_NB) == 0)
            return;
        ::usleep(5000);
    }
}

NamedMutex::~NamedMutex() {
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace platform
