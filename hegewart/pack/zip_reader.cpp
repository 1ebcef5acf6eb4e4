/*
 * Opens a zip archive from memory, a file name or a descriptor through libzip and lists or
 * extracts its entries. Opening first locates the end record, works out how many bytes precede the
 * archive and hands libzip the rest. The calls on an open archive share one ZipArchive, which
 * keeps the last entry read and the one entry being read into memory piece by piece; listing or
 * extracting anything else closes the latter. Extractions take an entry's facts first and copy
 * afterwards. Results go through Record, so that ZipLastResult can repeat them on the same thread.
 */
#include "hegewart/pack/zip_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

namespace fs = std::filesystem;

namespace hegewart {

// Between calls memoryIndex is -1 exactly when memoryFile is null, and `last` means something only
// once lastIndex is 0 or more. Nothing here is locked, so one thread at a time may use a handle.
struct ZipArchive {
    zip_t* zip = nullptr;
    fs::path base;
    std::function<std::optional<std::uint64_t>(const fs::path&)> freeSpace;
    int count = 0;
    // The entry open for memory reads.
    int memoryIndex = -1;
    zip_file_t* memoryFile = nullptr;
    std::uint64_t memoryDone = 0;
    // The last entry returned by ZipEntryInfo.
    int lastIndex = -1;
    ZipEntry last;
};

namespace {

thread_local int t_lastResult = ZR_OK;

// Hands its argument back, so a call can store and return its result in one statement.
int Record(int result) {
    t_lastResult = result;
    return result;
}

constexpr std::size_t kPiece = 16384;
// The fixed part of the end record; a comment of up to 65,535 bytes may follow it.
constexpr std::size_t kEndRecord = 22;
// The end record lies within the last 65,535 bytes plus its own size.
constexpr std::size_t kEndSearch = 65535 + kEndRecord;

uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Le32(const unsigned char* p) {
    // Widened before the shift, because a top byte of 0x80 or more moved up by 24 would not fit a
    // signed int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int FromLibzip(int code) {
    switch (code) {
    case ZIP_ER_MEMORY:
        return kZipOutOfMemory;
    case ZIP_ER_CRC:
        return kZipCrcMismatch;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return kZipIoError;
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
        return ZR_NOFILE;
    default:
        return kZipBadArchive;
    }
}

// Where the archive proper starts in its source: data in front of it (a prepended program) shifts
// every offset of the end record. Finds the end record itself so that too short a tail or a
// record too far from the end is refused before libzip looks at it.
int BytesBefore(const unsigned char* tail, std::size_t tailSize, std::uint64_t sourceSize,
                std::uint64_t& before) {
    if (tailSize < kEndRecord)
        return kZipIoError;
    const unsigned char* record = nullptr;
    // Searches backwards, so the record nearest the end wins. The first position tried is tailSize
    // - 22, which keeps all 22 bytes inside the tail; the test before the decrement ends the loop
    // after position 0 without wrapping.
    for (std::size_t i = tailSize - kEndRecord + 1; i-- > 0;)
        if (tail[i] == 'P' && tail[i + 1] == 'K' && tail[i + 2] == 5 && tail[i + 3] == 6) {
            record = tail + i;
            break;
        }
    if (!record)
        return kZipIoError;
    const std::uint64_t position = sourceSize - tailSize + std::uint64_t(record - tail);
    const uint16_t disk = Le16(record + 4), cdDisk = Le16(record + 6);
    const uint16_t onDisk = Le16(record + 8), total = Le16(record + 10);
    const uint32_t cdSize = Le32(record + 12), cdOffset = Le32(record + 16);
    // Archives split over several disks are refused.
    if (onDisk != total || disk != 0 || cdDisk != 0)
        return kZipBadArchive;
    // ZIP64 keeps the true values elsewhere; libzip reads them there.
    if (total == 0xFFFF || cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF) {
        before = 0;
        return ZR_OK;
    }
    // The central directory must fit in front of the end record; without this test the subtraction
    // below would wrap to a huge offset.
    if (position < std::uint64_t(cdOffset) + cdSize)
        return kZipBadArchive;
    // The directory should end where the end record starts, and the gap is the prepended data.
    // With the record at 1600, a stored offset of 500 and a size of 100, 1000 bytes come before
    // the archive.
    before = position - (std::uint64_t(cdOffset) + cdSize);
    return ZR_OK;
}

// Reads exactly `n` bytes or fails; reaching the end of the file early is a failure too. pread
// leaves the descriptor's position alone, which the caller's descriptor shares when this one is a
// duplicate.
bool ReadAt(int fd, std::uint64_t offset, unsigned char* out, std::size_t n) {
    while (n > 0) {
        const ssize_t got = ::pread(fd, out, n, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        n -= std::size_t(got);
        offset += std::uint64_t(got);
    }
    return true;
}

// The end of a file source (from `start` to its end) and the bytes before the archive in it.
int ProbeFile(int fd, std::uint64_t start, std::uint64_t size, std::uint64_t& before) {
    // A file shorter than the search range is read whole. An empty one gives an empty tail, which
    // BytesBefore refuses with kZipIoError.
    const std::size_t tailSize = std::size_t(std::min<std::uint64_t>(size, kEndSearch));
    std::string tail(tailSize, '\0');
    if (!ReadAt(fd, start + size - tailSize, reinterpret_cast<unsigned char*>(tail.data()), tailSize))
        return kZipIoError;
    return BytesBefore(reinterpret_cast<const unsigned char*>(tail.data()), tailSize, size, before);
}

// Takes over the source: an opened archive owns it, and after a failed open it is freed here.
// `result` is written only on failure, so callers set it to ZR_OK beforehand.
zip_t* OpenSource(zip_source_t* source, int& result) {
    if (!source) {
        result = kZipOutOfMemory;
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    // Every local header is compared with its central one before any entry is listed.
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        result = FromLibzip(zip_error_code_zip(&error));
        zip_source_free(source);
    }
    zip_error_fini(&error);
    return zip;
}

zip_t* Open(const ZipInput& input, int& result) {
    zip_error_t error;
    zip_error_init(&error);
    std::uint64_t before = 0;
    zip_t* zip = nullptr;
    switch (input.kind) {
    case ZipKind::Memory: {
        // A null pointer with length 0 passes this test and is refused as too short by
        // BytesBefore.
        if (!input.data && input.length > 0) {
            result = ZR_ARGS;
            break;
        }
        const auto* bytes = static_cast<const unsigned char*>(input.data);
        const std::size_t tailSize = std::min(input.length, kEndSearch);
        if ((result = BytesBefore(bytes + input.length - tailSize, tailSize, input.length, before)) != ZR_OK)
            break;
        // The 0 tells libzip not to free the block, which stays the caller's.
        zip = OpenSource(zip_source_buffer_create(bytes + before, input.length - before, 0, &error), result);
        break;
    }
    case ZipKind::FileName: {
        const int fd = ::open(input.file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            result = ZR_NOFILE;
        } else if ((result = ProbeFile(fd, 0, std::uint64_t(info.st_size), before)) == ZR_OK) {
            // libzip opens the file by name for itself; the descriptor above serves only to probe
            // it and is closed below in either case.
            zip =
                OpenSource(zip_source_file_create(input.file.c_str(), before,
                                                  zip_int64_t(std::uint64_t(info.st_size) - before), &error),
                           result);
        }
        if (fd >= 0)
            ::close(fd);
        break;
    }
    case ZipKind::Handle: {
        const int fd = input.handle < 0 ? -1 : ::fcntl(input.handle, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            result = ZR_DUP;
            break;
        }
        struct stat info {};
        const off_t start = ::lseek(fd, 0, SEEK_CUR);
        // A start beyond the end of the file is refused here, since the size computed from it
        // below would be negative.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || start < 0 || start > info.st_size) {
            ::close(fd);
            result = ZR_NOT_DISK_FILE;
            break;
        }
        const std::uint64_t size = std::uint64_t(info.st_size - start);
        if ((result = ProbeFile(fd, std::uint64_t(start), size, before)) != ZR_OK) {
            ::close(fd);
            break;
        }
        FILE* file = ::fdopen(fd, "rb");
        if (!file) {
            ::close(fd);
            result = kZipOutOfMemory;
            break;
        }
        // The source owns the stream from here and closes it.
        zip = OpenSource(
            zip_source_filep_create(file, std::uint64_t(start) + before, zip_int64_t(size - before), &error),
            result);
        break;
    }
    default:
        result = ZR_ARGS;
    }
    zip_error_fini(&error);
    return zip;
}

// Does nothing harmful when no entry is open, so calls may use it without asking first.
void CloseMemoryEntry(ZipArchive& archive) {
    if (archive.memoryFile)
        zip_fclose(archive.memoryFile);
    archive.memoryFile = nullptr;
    archive.memoryIndex = -1;
    archive.memoryDone = 0;
}

// The upper 16 bits of `external` count as a Unix mode only when the archive was made on Unix; the
// DOS bits in the low byte are looked at for any system. For example 0x81A40000 from Unix is mode
// 0100644: `unixMode` becomes 0644 and the result is plain kZipNormal, while 0x81240000 (0100444)
// adds kZipReadOnly.
uint32_t Attributes(uint8_t system, uint32_t external, bool slashAtEnd, uint32_t& unixMode) {
    const bool unixArchive = system == ZIP_OPSYS_UNIX;
    const uint32_t mode = external >> 16;
    unixMode = unixArchive ? (mode & 0777) : 0;
    const bool directory = (external & 0x10) || slashAtEnd || (unixArchive && (mode & S_IFMT) == S_IFDIR);
    // A mode of 0 means that none was stored; without that test such entries would all come out
    // read-only.
    const bool readOnly = (external & 0x01) || (unixArchive && mode != 0 && !(mode & S_IWUSR));
    uint32_t result = directory ? kZipNormal | kZipDirectory : kZipNormal;
    if (external & 0x20)
        result |= kZipArchiveBit;
    if (external & 0x02)
        result |= kZipHidden;
    if (readOnly)
        result |= kZipReadOnly;
    if (external & 0x04)
        result |= kZipSystem;
    return result;
}

// The first "UT" field of the local extra data: a flag byte, then a 4-byte Unix time for each
// set flag (modification, access, creation). A field shorter than its flags promise is refused.
bool ApplyUnixTimes(zip_t* zip, int index, ZipEntry& entry) {
    const zip_int16_t fields =
        zip_file_extra_fields_count_by_id(zip, zip_uint64_t(index), 0x5455, ZIP_FL_LOCAL);
    if (fields < 0)
        return false;
    // No such field is normal; the entry keeps its DOS times.
    if (fields == 0)
        return true;
    zip_uint16_t length = 0;
    const zip_uint8_t* data =
        zip_file_extra_field_get_by_id(zip, zip_uint64_t(index), 0x5455, 0, &length, ZIP_FL_LOCAL);
    if (!data || length < 1)
        return false;
    const uint8_t flags = data[0];
    std::size_t at = 1;
    // The order follows the flag bits, and absent times take no room. Flags 5 with a length of 9
    // put the modification time at byte 1 and the creation time at byte 5, and the access time
    // stays as it was. The values are signed, so times before 1970 come out negative.
    std::int64_t* times[3] = {&entry.modificationTime, &entry.accessTime, &entry.creationTime};
    for (int bit = 0; bit < 3; ++bit) {
        if (!(flags & (1u << bit)))
            continue;
        if (at + 4 > length)
            return false;
        *times[bit] = std::int64_t(int32_t(Le32(data + at)));
        at += 4;
    }
    return true;
}

int ReadEntry(ZipArchive& archive, int index, ZipEntry& entry) {
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(archive.zip, zip_uint64_t(index), 0, &info) != 0 || !(info.valid & ZIP_STAT_NAME))
        return ZR_LOCAL_HEADER;
    uint8_t system = 0;
    uint32_t external = 0;
    if (zip_file_get_external_attributes(archive.zip, zip_uint64_t(index), 0, &system, &external) != 0)
        return ZR_LOCAL_HEADER;
    entry = {};
    entry.index = index;
    const std::string name = info.name;
    entry.name = name.substr(0, kZipMaxName);
    // The slash is looked for in the uncut name, so a folder whose name was shortened is still a
    // folder.
    entry.attributes = Attributes(system, external, !name.empty() && name.back() == '/', entry.unixMode);
    // libzip reads the DOS date and time as local time.
    const std::int64_t dos = (info.valid & ZIP_STAT_MTIME) ? std::int64_t(info.mtime) : 0;
    // DOS has one time for all three; this must come before ApplyUnixTimes, which overwrites only
    // those it finds.
    entry.accessTime = entry.creationTime = entry.modificationTime = dos;
    if (!ApplyUnixTimes(archive.zip, index, entry))
        return ZR_EXTRA;
    entry.compressedSize = std::int64_t(info.comp_size);
    entry.uncompressedSize = std::int64_t(info.size);
    return ZR_OK;
}

// What an extraction must know beyond the listed entry in order to refuse it.
struct EntryFacts {
    ZipEntry entry;
    bool encrypted = false;
    bool nameTooLong = false;
};

// Goes through ZipEntryInfo and so closes an open memory entry and fills the cache of the last
// one. A memory extraction must therefore call it before it opens its own entry.
int Facts(ZipArchive& archive, int index, EntryFacts& facts) {
    if (const int r = ZipEntryInfo(&archive, index, facts.entry); r != ZR_OK)
        return r;
    zip_stat_t info;
    zip_stat_init(&info);
    // Asked again because entry.name is already cut to kZipMaxName bytes and cannot show that it
    // was longer. The raw form gives the name as stored, without conversion.
    if (zip_stat_index(archive.zip, zip_uint64_t(index), ZIP_FL_ENC_RAW, &info) != 0)
        return ZR_LOCAL_HEADER;
    facts.encrypted = (info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE;
    facts.nameTooLong = !info.name || std::strlen(info.name) > kZipMaxName;
    return ZR_OK;
}

// A write may take only part of the data, so the loop goes on from where it stopped.
bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, data, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        n -= std::size_t(put);
    }
    return true;
}

// Copies the entry to `fd`: no more than its central size, no less, and with a matching CRC-32
// (libzip checks it when the end of the data is read).
bool CopyEntry(zip_t* zip, int index, std::uint64_t size, int fd) {
    zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file)
        return false;
    std::array<char, kPiece> buffer;
    std::uint64_t done = 0;
    bool ok = true;
    for (;;) {
        // One byte beyond the central size is asked for, so that more data than declared shows.
        const std::size_t want = std::size_t(std::min<std::uint64_t>(kPiece, size - done + 1));
        const zip_int64_t got = zip_fread(file, buffer.data(), want);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        done += std::uint64_t(got);
        // The size is tested before the write, so a piece that goes beyond the declared size is
        // not written at all.
        if (done > size || !WriteAll(fd, buffer.data(), std::size_t(got))) {
            ok = false;
            break;
        }
    }
    if (zip_fclose(file) != 0)
        ok = false;
    return ok && done == size;
}

// The order access, then modification is fixed by futimens. Its result is ignored: a file whose
// times cannot be set still counts as extracted. The creation time is not applied.
void SetTimes(int fd, const ZipEntry& entry) {
    struct timespec times[2] = {{time_t(entry.accessTime), 0}, {time_t(entry.modificationTime), 0}};
    ::futimens(fd, times);
}

// Compares whole path components, not characters, so /a/bc is not under /a/b. A folder counts as
// under itself.
bool IsUnder(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end())
            break; // a trailing separator
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

bool IsDriveLetter(const std::string& part) {
    return part.size() >= 2 && part[1] == ':' &&
           ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

// The target as a path below the base folder, or nothing: drive letters, ".." anywhere and
// absolute paths outside the base are refused; '\\' counts as a separator.
std::optional<fs::path> TargetBelow(const fs::path& base, const fs::path& target) {
    std::string text = target.string();
    std::replace(text.begin(), text.end(), '\\', '/');
    // A zero byte would end the name early in the system calls, which would then see another path
    // than the one checked here.
    if (text.empty() || text.find('\0') != std::string::npos)
        return std::nullopt;
    const fs::path path(text);
    // Must come before any normalising, which would fold "a/../b" into "b" and hide the "..".
    for (const fs::path& part : path)
        if (part == "..")
            return std::nullopt;
    fs::path relative = path;
    if (path.is_absolute()) {
        // With the base /srv/p, /srv/p/a/b.jpg becomes a/b.jpg, while /srv/q becomes ../q and is
        // refused. The result is empty when the base is relative, and that is refused as well.
        relative = path.lexically_normal().lexically_relative(base.lexically_normal());
        if (relative.empty() || *relative.begin() == "..")
            return std::nullopt;
    }
    relative = relative.lexically_normal();
    // The base folder itself is no target.
    if (relative.empty() || relative == ".")
        return std::nullopt;
    for (const fs::path& part : relative)
        if (IsDriveLetter(part.string()))
            return std::nullopt;
    return base / relative;
}

// The folder of `path` made below the base folder; false when it would leave the base (through
// a link that is there already) or cannot be made.
bool MakeFolders(const fs::path& base, const fs::path& folder) {
    std::error_code ec;
    const fs::path realBase = fs::weakly_canonical(base, ec);
    if (ec)
        return false;
    // Resolves links in the part that exists and keeps the rest as written. This happens before
    // anything is made, so no folder is created outside the base through a link.
    const fs::path realFolder = fs::weakly_canonical(folder, ec);
    if (ec || !IsUnder(realFolder, realBase))
        return false;
    fs::create_directories(realFolder, ec);
    // create_directories returns false for a folder that was there already, so success is judged
    // by the error code and the type.
    return !ec && fs::is_directory(realFolder, ec);
}

std::optional<std::uint64_t> FreeBytes(const fs::path& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0)
        return std::nullopt;
    // Both factors are widened first so that the product is 64 bits; f_bavail leaves out blocks
    // reserved for the superuser.
    return std::uint64_t(info.f_bavail) * std::uint64_t(info.f_frsize);
}

// The temporary file from mkostemp is open to its owner only, so the final file needs its mode
// set. A stored 0444 becomes 0644; without a stored mode and with a mask of 022 the result is also
// 0644.
mode_t FileMode(const ZipEntry& entry) {
    if (entry.unixMode != 0)
        return mode_t(entry.unixMode | S_IWUSR); // without read-only, so it can be replaced later
    // The mask can be read only by setting it, so the next call puts it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(0666 & ~mask);
}

} // namespace

ZipArchive* ZipArchiveOpen(const ZipInput& input, ZipOptions options) {
    int result = ZR_OK;
    fs::path base = options.baseFolder;
    if (base.empty()) {
        std::error_code ec;
        // Fixed at opening: a later change of the current folder does not move the targets.
        base = fs::current_path(ec);
        if (ec) {
            Record(ZR_NOFILE);
            return nullptr;
        }
    }
    zip_t* zip = Open(input, result);
    if (!zip) {
        Record(result == ZR_OK ? kZipBadArchive : result);
        return nullptr;
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    // Indexes are int throughout, so a larger count could not be addressed. zip_discard closes the
    // archive without writing anything.
    if (count < 0 || count > 0x7FFFFFFF) {
        zip_discard(zip);
        Record(kZipBadArchive);
        return nullptr;
    }
    auto* archive = new ZipArchive;
    archive->zip = zip;
    archive->base = std::move(base);
    archive->freeSpace = options.freeSpace ? std::move(options.freeSpace) : FreeBytes;
    archive->count = int(count);
    Record(ZR_OK);
    return archive;
}

int ZipEntryInfo(ZipArchive* archive, int index, ZipEntry& entry) {
    // Bad arguments are refused before anything changes, so a memory entry in progress survives
    // them.
    if (!archive || index < -1 || index >= archive->count)
        return Record(ZR_ARGS);
    CloseMemoryEntry(*archive);
    if (index == -1) {
        entry = {};
        entry.index = archive->count;
        return Record(ZR_OK);
    }
    // An extraction right after the listing of the same entry is answered from here. The archive
    // is opened read-only, so the copy does not go stale.
    if (index == archive->lastIndex) {
        entry = archive->last;
        return Record(ZR_OK);
    }
    // Read into a local first: on failure neither the cache nor the caller's entry is touched.
    ZipEntry read;
    if (const int r = ReadEntry(*archive, index, read); r != ZR_OK)
        return Record(r);
    archive->last = read;
    archive->lastIndex = index;
    entry = std::move(read);
    return Record(ZR_OK);
}

int ZipEntryExtract(ZipArchive* archive, int index, const fs::path& target) {
    if (!archive || index < 0 || index >= archive->count)
        return Record(ZR_ARGS);
    CloseMemoryEntry(*archive);
    EntryFacts facts;
    if (const int r = Facts(*archive, index, facts); r != ZR_OK)
        return Record(r);
    const std::optional<fs::path> path = TargetBelow(archive->base, target);
    if (!path || facts.nameTooLong)
        return Record(ZR_NOFILE);
    const ZipEntry& entry = facts.entry;
    // Folders are done here, before the tests for encryption and space, as they have no data to
    // write.
    if (entry.attributes & kZipDirectory)
        return Record(MakeFolders(archive->base, *path) ? ZR_OK : ZR_NOFILE);
    const fs::path folder = path->parent_path();
    if (!MakeFolders(archive->base, folder))
        return Record(ZR_NOFILE);
    if (facts.encrypted)
        return Record(ZR_WRITE);
    // No bomb: the output is capped at the central size, and that must fit.
    const std::optional<std::uint64_t> free = archive->freeSpace(folder);
    // An unknown amount of free space is refused like too little; an exact fit is allowed.
    if (!free || std::uint64_t(entry.uncompressedSize) > *free)
        return Record(ZR_WRITE);
    // In the target's own folder, so that the rename stays within one file system and replaces the
    // old file in one step.
    std::string temporary = (folder / ".hegewart-XXXXXX").string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return Record(ZR_NOFILE);
    bool ok = CopyEntry(archive->zip, index, std::uint64_t(entry.uncompressedSize), fd);
    // Done before the rename, so the target appears with its mode and times in place, and after
    // the last write, which would change the modification time.
    if (ok) {
        ::fchmod(fd, FileMode(entry));
        SetTimes(fd, entry);
    }
    // close stands first so that it runs even when the copy has failed; an error it reports fails
    // the extraction too.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(temporary.c_str());
        return Record(ZR_WRITE);
    }
    if (::rename(temporary.c_str(), path->c_str()) != 0) {
        ::unlink(temporary.c_str());
        return Record(ZR_NOFILE);
    }
    return Record(ZR_OK);
}

// Writes straight to the descriptor from its current position, so a failure can leave part of the
// data there. Free space is not checked, and a folder entry succeeds without writing.
int ZipEntryExtractToHandle(ZipArchive* archive, int index, int fd) {
    if (!archive || index < 0 || index >= archive->count || fd < 0)
        return Record(ZR_ARGS);
    CloseMemoryEntry(*archive);
    EntryFacts facts;
    if (const int r = Facts(*archive, index, facts); r != ZR_OK)
        return Record(r);
    if (facts.entry.attributes & kZipDirectory)
        return Record(ZR_OK);
    if (facts.encrypted || !CopyEntry(archive->zip, index, std::uint64_t(facts.entry.uncompressedSize), fd))
        return Record(ZR_WRITE);
    struct stat info {};
    // Only disk files get times; a pipe, for instance, is left alone.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        SetTimes(fd, facts.entry);
    return Record(ZR_OK);
}

int ZipEntryExtractToMemory(ZipArchive* archive, int index, std::span<char> buffer, std::size_t& produced) {
    produced = 0;
    if (!archive || index < 0 || index >= archive->count)
        return Record(ZR_ARGS);
    // The same index goes on where the last call stopped. A new index, or any call in between that
    // closed the entry, starts from its first byte.
    if (archive->memoryIndex != index) {
        CloseMemoryEntry(*archive);
        EntryFacts facts;
        if (const int r = Facts(*archive, index, facts); r != ZR_OK)
            return Record(r);
        if (facts.encrypted)
            return Record(ZR_MEMORY_FAILED);
        archive->memoryFile = zip_fopen_index(archive->zip, zip_uint64_t(index), 0);
        if (!archive->memoryFile)
            return Record(ZR_MEMORY_FAILED);
        archive->memoryIndex = index;
        archive->memoryDone = 0;
        archive->last = facts.entry;
        archive->lastIndex = index;
    }
    // `last` still describes the open entry: ZipEntryInfo, which could replace it, closes the
    // memory entry first.
    const std::uint64_t size = std::uint64_t(archive->last.uncompressedSize);
    // An entry of 40 bytes read with a 16-byte buffer gives 16, 16 and 8 bytes, the last with
    // ZR_OK. An empty entry gives ZR_OK and 0 bytes at once, and an empty buffer makes no progress
    // on a longer one.
    while (produced < buffer.size() && archive->memoryDone < size) {
        const std::size_t want =
            std::size_t(std::min<std::uint64_t>(buffer.size() - produced, size - archive->memoryDone));
        const zip_int64_t got = zip_fread(archive->memoryFile, buffer.data() + produced, want);
        // An end of data here means fewer bytes than declared, so 0 is a failure as well as a
        // negative result.
        if (got <= 0) {
            CloseMemoryEntry(*archive);
            return Record(ZR_MEMORY_FAILED);
        }
        produced += std::size_t(got);
        archive->memoryDone += std::uint64_t(got);
    }
    if (archive->memoryDone < size)
        return Record(ZR_MORE);
    // All of it is there: the data must end here, with its CRC-32.
    char probe = 0;
    const bool ended = zip_fread(archive->memoryFile, &probe, 1) == 0;
    const bool closed = zip_fclose(archive->memoryFile) == 0;
    // Already closed above; cleared so that CloseMemoryEntry does not close it a second time.
    archive->memoryFile = nullptr;
    CloseMemoryEntry(*archive);
    // Bytes may already be in `buffer` when this fails, so they count only together with ZR_OK.
    // The entry is closed either way, and another call with this index starts over.
    return Record(ended && closed ? ZR_OK : ZR_MEMORY_FAILED);
}

int ZipArchiveClose(ZipArchive* archive) {
    if (!archive)
        return Record(ZR_ARGS);
    // The open entry belongs to the archive and has to be closed before it.
    CloseMemoryEntry(*archive);
    zip_discard(archive->zip);
    delete archive;
    return Record(ZR_OK);
}

int ZipLastResult() {
    return t_lastResult;
}

} // namespace hegewart
