#include "platform/base/folders.h"

#include "platform/base/cp1252.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

fs::path EnvPath(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v)
        return {};
    fs::path p(v);
    return p.is_absolute() ? p : fs::path();
}

std::string NameOf(const fs::path& p) {
    return Utf8ToCp1252(p.filename().string());
}

} // namespace

fs::path ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty())
        return exe.parent_path();
    return fs::current_path(ec);
}

fs::path SettingsFolder(std::string* error) {
    fs::path folder = EnvPath("BRAMBEL_SETTINGS_DIR");
    if (folder.empty()) {
        fs::path config = EnvPath("XDG_CONFIG_HOME");
        if (config.empty()) {
            const fs::path home = EnvPath("HOME");
            if (home.empty()) {
                if (error)
                    *error = "Cannot find the settings folder: HOME is not set";
                return {};
            }
            config = home / ".config";
        }
        folder = config / "Brambel";
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        if (error)
            *error = "Cannot create the settings folder \"" + PathForMessage(folder) +
                     "\": " + (ec ? ec.message() : std::string("not a folder"));
        return {};
    }
    return folder;
}

fs::path RuntimeFolder() {
    const fs::path runtime = EnvPath("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (!runtime.empty() && fs::is_directory(runtime, ec) && ::access(runtime.c_str(), W_OK | X_OK) == 0)
        return runtime;
    // A private folder per user in /tmp, so that users do not share or block each other's locks.
    fs::path folder = fs::path("/tmp") / ("brambel-" + std::to_string(::getuid()));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return "/tmp";
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return "/tmp";
    return folder;
}

std::string_view FileNameOf(std::string_view cp1252Name) {
    const std::size_t slash = cp1252Name.find_last_of("\\/");
    return slash == std::string_view::npos ? cp1252Name : cp1252Name.substr(slash + 1);
}

std::string_view FolderOf(std::string_view cp1252Name) {
    const std::size_t slash = cp1252Name.find_last_of("\\/");
    return slash == std::string_view::npos ? std::string_view() : cp1252Name.substr(0, slash + 1);
}

std::string_view ExtensionOf(std::string_view cp1252Name) {
    const std::string_view name = FileNameOf(cp1252Name);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool SameFileName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool sepA = a[i] == '\\' || a[i] == '/';
        const bool sepB = b[i] == '\\' || b[i] == '/';
        if (sepA != sepB || (!sepA && ToLower(a[i]) != ToLower(b[i])))
            return false;
    }
    return true;
}

std::string PathForMessage(const fs::path& path) {
    return Utf8ToCp1252(path.string());
}

fs::path FromFileName(std::string_view cp1252Name) {
    std::string utf8 = Cp1252ToUtf8(cp1252Name);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return fs::path(utf8);
}

std::string ToFileName(const fs::path& path) {
    std::string name = Utf8ToCp1252(path.generic_string());
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

std::optional<fs::path> ResolveNoCase(const fs::path& base, std::string_view cp1252Name) {
    const fs::path relative = FromFileName(cp1252Name);
    fs::path current = relative.is_absolute() ? fs::path("/") : base;
    std::error_code ec;
    for (const fs::path& part : relative.relative_path()) {
        const std::string name = part.string();
        if (name.empty())
            continue;
        if (name == "." || name == "..") {
            current /= part;
            continue;
        }
        if (fs::exists(current / part, ec)) {
            current /= part;
            continue;
        }
        const std::string wanted = Utf8ToCp1252(name);
        std::optional<fs::path> found;
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path candidate = it->path();
            if (EqualsNoCase(NameOf(candidate), wanted) &&
                (!found || candidate.filename() < found->filename()))
                found = candidate;
        }
        if (!found)
            return std::nullopt;
        current = *found;
    }
    if (!fs::exists(current, ec))
        return std::nullopt;
    return current;
}

fs::path JoinFileName(const fs::path& base, std::string_view cp1252Name) {
    if (auto found = ResolveNoCase(base, cp1252Name))
        return *found;
    const fs::path relative = FromFileName(cp1252Name);
    return relative.is_absolute() ? relative : base / relative;
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FolderExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::uintmax_t> FileSize(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return std::nullopt;
    return size;
}

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Greedy match with one backtrack point: the last '*' seen.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || ToLower(pattern[p]) == ToLower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<fs::path> ListFiles(const fs::path& folder, std::string_view pattern) {
    std::vector<fs::path> out;
    const std::string cpPattern = Utf8ToCp1252(pattern);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && MatchWildcard(cpPattern, NameOf(it->path())))
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// The buffers of the bounded reader: a string (cleared first, as it is made), or bytes, which
// growing leaves as they are for read() to fill.
template <class Buffer> Buffer MakeBuffer(std::size_t size) {
    return Buffer(size, 0);
}
template <> ByteBuffer MakeBuffer<ByteBuffer>(std::size_t size) {
    ByteBuffer bytes;
    bytes.resize(size);
    return bytes;
}

// The bounded reader into a string or bytes.
template <class Buffer>
std::optional<Buffer> ReadFileInto(const fs::path& file, std::string* error, std::uintmax_t maxBytes) {
    auto fail = [&](const std::string& why) -> std::optional<Buffer> {
        if (error)
            *error = "Cannot read \"" + PathForMessage(file) + "\": " + why;
        return std::nullopt;
    };
    // Opened without waiting (a pipe would block the open until a writer comes), then the open file
    // itself is checked, so that nothing can be swapped in between.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        if (err == EACCES && ::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return fail("it is a folder, not a file");
        return fail(err == EACCES ? "permission denied" : std::strerror(err));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return fail("it is a folder, not a file");
    // A pipe or device would block or never end.
    if (!S_ISREG(st.st_mode))
        return fail("it is not a regular file");
    if (st.st_size < 0)
        return fail("its size cannot be determined");
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return fail("the file is too large");
    Buffer bytes = MakeBuffer<Buffer>(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    const std::size_t size = bytes.size();
    while (done < size) {
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(bytes.data()) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno == EISDIR ? "it is a folder, not a file" : std::strerror(errno));
        if (n == 0)
            break; // the file shrank while it was read
        done += static_cast<std::size_t>(n);
    }
    // What a file that shrank while it was read did not give is dropped, never handed on.
    bytes.resize(done);
    return bytes;
}

} // namespace

std::optional<std::string> ReadFile(const fs::path& file, std::string* error, std::uintmax_t maxBytes) {
    return ReadFileInto<std::string>(file, error, maxBytes);
}

std::optional<ByteBuffer> ReadFileBytes(const fs::path& file, std::string* error, std::uintmax_t maxBytes) {
    return ReadFileInto<ByteBuffer>(file, error, maxBytes);
}

} // namespace platform
