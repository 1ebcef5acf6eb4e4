#pragma once

// The reader of the content packs: four calls over libzip, which decodes the archive (stored and
// deflated entries, data descriptors, CRC-32, ZIP64). This layer finds the end record itself (so
// that an archive behind a stub opens), maps libzip's results to our result codes, turns the DOS
// and "UT" times into Unix times and checks every name, size and the free space before it writes.
// Qt-free: the maintenance tool and its tests, the fuzz target and the benchmark use it alike.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace hegewart {

// Result codes of the calls (0 success).
inline constexpr int ZR_OK = 0;
inline constexpr int ZR_ARGS = 0x10000; // no handle, index outside the archive, unknown kind
inline constexpr int ZR_DUP = 0x100;    // a handle could not be duplicated
inline constexpr int ZR_NOFILE = 0x200; // a file could not be opened or created (or its name is refused)
inline constexpr int ZR_WRITE = 0x400;  // an extraction failed while reading or writing
inline constexpr int ZR_MORE = 0x600;   // more data follows (memory target)
inline constexpr int ZR_LOCAL_HEADER = 0x700;      // an entry's local header does not match
inline constexpr int ZR_EXTRA = 0x800;             // an entry's extra data could not be read
inline constexpr int ZR_NOT_DISK_FILE = 0x2000000; // a handle that is not a disk file
inline constexpr int ZR_MEMORY_FAILED = 0x5000000; // a memory extraction failed
// Archive-level codes.
inline constexpr int kZipIoError = -1; // input/output error, or no end record
inline constexpr int kZipEndOfList = -100;
inline constexpr int kZipBadParameter = -102;
inline constexpr int kZipBadArchive = -103;
inline constexpr int kZipOutOfMemory = -104;
inline constexpr int kZipCrcMismatch = -105;

// Attribute bits of ZipEntry::attributes.
inline constexpr uint32_t kZipReadOnly = 0x01;
inline constexpr uint32_t kZipHidden = 0x02;
inline constexpr uint32_t kZipSystem = 0x04;
inline constexpr uint32_t kZipDirectory = 0x10;
inline constexpr uint32_t kZipArchiveBit = 0x20;
inline constexpr uint32_t kZipNormal = 0x80;

// The longest entry name that is listed and extracted (a name buffer of 260 bytes).
inline constexpr std::size_t kZipMaxName = 259;

enum class ZipKind { Handle = 1, FileName = 2, Memory = 3 };

// What an archive is read from: a file descriptor (duplicated; it must be a disk file and the
// archive starts at its current position), a file name, or a memory block that outlives the handle.
struct ZipInput {
    ZipKind kind = ZipKind::FileName;
    std::filesystem::path file;
    int handle = -1;
    const void* data = nullptr;
    std::size_t length = 0;

    static ZipInput File(std::filesystem::path name) {
        return {ZipKind::FileName, std::move(name), -1, nullptr, 0};
    }
    static ZipInput Handle(int fd) { return {ZipKind::Handle, {}, fd, nullptr, 0}; }
    static ZipInput Memory(const void* bytes, std::size_t size) {
        return {ZipKind::Memory, {}, -1, bytes, size};
    }
};

struct ZipOptions {
    // Relative targets and the folders of entries are made below this folder, and no target may
    // leave it. Empty: the current folder when the archive is opened.
    std::filesystem::path baseFolder;
    // Bytes free for a file in the given folder; empty: asked of the file system.
    std::function<std::optional<std::uint64_t>(const std::filesystem::path&)> freeSpace;
};

struct ZipEntry {
    int index = 0; // for index -1: the number of entries
    std::string
        name; // UTF-8, at most kZipMaxName bytes (longer names are cut here and refused on extraction)
    uint32_t attributes = 0;
    uint32_t unixMode = 0; // permission bits, only from archives made on Unix; else 0
    // Seconds since 1970 (UTC). DOS times are taken as local time; "UT" times replace them.
    std::int64_t accessTime = 0;
    std::int64_t creationTime = 0;
    std::int64_t modificationTime = 0;
    std::int64_t compressedSize = 0;
    std::int64_t uncompressedSize = 0;
};

struct ZipArchive;

// Opens an archive; nothing on failure (ZipLastResult() tells why).
ZipArchive* ZipArchiveOpen(const ZipInput& input, ZipOptions options = {});
// Index -1: the entry count in `entry.index`, the rest empty. The index past the last entry
// returns ZR_ARGS, which ends a caller's loop.
int ZipEntryInfo(ZipArchive* archive, int index, ZipEntry& entry);
// To a file: a directory entry makes its folders; a file entry is written to a temporary beside the
// target and renamed over it only when complete and its CRC-32 matches, so a failure leaves no
// file and keeps an old one. Names that are absolute, carry a drive letter or "..", or resolve
// outside the base folder are refused with ZR_NOFILE.
int ZipEntryExtract(ZipArchive* archive, int index, const std::filesystem::path& target);
// To an open file descriptor (not closed, no folders made).
int ZipEntryExtractToHandle(ZipArchive* archive, int index, int fd);
// Into memory, piece by piece: ZR_MORE while more follows, ZR_OK with the last piece; `produced`
// gets the bytes written into `buffer` by this call. The entry stays open between calls.
int ZipEntryExtractToMemory(ZipArchive* archive, int index, std::span<char> buffer, std::size_t& produced);
// Closes the archive and frees the handle.
int ZipArchiveClose(ZipArchive* archive);
// The result of the last call on this thread.
int ZipLastResult();

} // namespace hegewart
