#include "platform/base/atomic_file.h"

#include "platform/base/folders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace platform {
namespace {

std::string Describe(const std::filesystem::path& file, const std::string& what, int err) {
    return "Cannot " + what + " \"" + PathForMessage(file) + "\": " + std::strerror(err);
}

// The file a name stands for: symbolic links (also a chain of them) are followed to their
// target, so that a save replaces the target, in the target's folder, and the links stay.
// A name that is no link, or a link whose target is missing, stands for itself or that target.
std::filesystem::path FollowLinks(const std::filesystem::path& file, int* err) {
    std::filesystem::path path = file;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec)
            return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    *err = ELOOP;
    return file;
}

// The temporary files of saves of `file` ("." + name + "." + 8 hex digits + ".tmp") that no
// running save holds (every writer keeps a lock on its own) are left over from interrupted saves
// and go.
void RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = "." + file.filename().string() + ".";
    std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 12 || !name.starts_with(prefix) || !name.ends_with(".tmp"))
            continue;
        const std::string_view hex = std::string_view(name).substr(prefix.size(), 8);
        if (hex.find_first_not_of("0123456789abcdef") != std::string_view::npos)
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// Whether this is the first save of `file` in this process. Temporaries are left over only by
// saves that were interrupted with their process: they are looked for once per file and process,
// not by a walk through the whole folder on every save.
bool FirstSaveOf(const std::filesystem::path& file) {
    // Never destroyed: a save may still run while the program exits.
    static auto* lock = new std::mutex;
    static auto* saved = new std::unordered_set<std::string>;
    const std::lock_guard<std::mutex> guard(*lock);
    return saved->insert(file.string()).second;
}

} // namespace

std::string WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes) {
    AtomicFileWriter writer;
    if (!writer.Open(file))
        return writer.Error();
    writer.Write(bytes);
    return writer.Commit();
}

AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

bool AtomicFileWriter::Open(const std::filesystem::path& file) {
    Abandon();
    m_error.clear();
    m_target = file;
    int linkError = 0;
    m_path = FollowLinks(file, &linkError);
    if (linkError != 0) {
        Fail("write", linkError);
        return false;
    }
    std::filesystem::path folder = m_path.parent_path();
    if (folder.empty())
        folder = ".";
    // A new file gets the old file's permissions, else the usual 0666 minus the umask.
    mode_t mode = 0666;
    struct stat st {};
    if (::stat(m_path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            Fail("write", EISDIR);
            return false;
        }
        // A file with other hard links would be split from them by the rename: the save is
        // refused and the file left as it is (it can still be saved under another name).
        if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
            m_error = "Cannot write \"" + PathForMessage(file) +
                      "\": the file has other hard links, which saving would separate from it; save it "
                      "under another name";
            return false;
        }
        mode = st.st_mode & 07777;
        // Renaming would replace a write-protected file as well; keep its protection.
        if (::access(m_path.c_str(), W_OK) != 0) {
            Fail("write", errno);
            return false;
        }
    }
    std::random_device rd;
    for (int attempt = 0; attempt < 20; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(rd()));
        std::string name = ".";
        name += m_path.filename().string();
        name += suffix;
        std::filesystem::path temp = folder / name;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Held until the file is renamed or removed: a save that runs is never taken for an
            // interrupted one (see RemoveStaleTemporaries).
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            m_fd = fd;
            m_temp = std::move(temp);
            if (mode != 0666)
                (void)::fchmod(m_fd, mode);
            return true;
        }
        if (errno != EEXIST) {
            Fail("create a temporary file for", errno);
            return false;
        }
    }
    Fail("create a temporary file for", EEXIST);
    return false;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
    return Write(bytes.data(), bytes.size());
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (m_fd < 0) {
        if (m_error.empty())
            m_error = "Cannot write \"" + PathForMessage(m_target) + "\": the file is not open";
        return false;
    }
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("write", errno);
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string AtomicFileWriter::Commit() {
    if (m_fd < 0) {
        if (m_error.empty())
            m_error = "Cannot write \"" + PathForMessage(m_target) + "\": the file is not open";
        return m_error;
    }
    if (::fsync(m_fd) != 0) {
        Fail("write", errno);
        return m_error;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(m_temp.c_str());
        m_temp.clear();
        m_error = Describe(m_target, "write", err);
        return m_error;
    }
    if (::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        const int err = errno;
        ::unlink(m_temp.c_str());
        m_temp.clear();
        m_error = Describe(m_target, "replace", err);
        return m_error;
    }
    m_temp.clear();
    if (FirstSaveOf(m_path))
        RemoveStaleTemporaries(m_path);
    // Make the rename itself durable.
    std::filesystem::path folder = m_path.parent_path();
    if (folder.empty())
        folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

void AtomicFileWriter::Abandon() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

void AtomicFileWriter::Fail(const std::string& what, int err) {
    if (m_error.empty())
        m_error = Describe(m_target, what, err);
    Abandon();
}

} // namespace platform
