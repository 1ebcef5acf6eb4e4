/*
 * Builds small ZIP archives with python's zipfile, damages some of them byte by byte, and checks
 * the result codes, listings, contents and metadata the ZIP reader gives back. Each test has its
 * own temporary folder in which the archive t.zip lies beside the base folder out, so a file that
 * escapes the base becomes visible. An opened archive is held by a small owner that closes it on
 * every way out of a test, also after a failed ASSERT. ZipLastResult reports on the latest call,
 * so it is read before the reader is used again.
 */
#include "hegewart/pack/zip_reader.h"
#include "hegewart/pack/zip_test_support.h"

#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace hegewart;
using hegewart::test::MakeZip;
using hegewart::test::ReadAll;
using hegewart::test::TempFolder;
using hegewart::test::WriteAll;

namespace {

// The archive's bytes with a 32- or 16-bit field changed in the local header at 0 and in the
// first central header (both, so that they still agree with each other).
void Patch(std::string& bytes, std::size_t at, uint32_t value, int width) {
    // ZIP fields are little-endian, lowest byte first: 0x12345678 with width 4 is written as 78 56
    // 34 12. The field must lie wholly inside the string, since nothing is checked here.
    for (int i = 0; i < width; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}
// Offset of the first central directory header, found by its signature. The search takes the first
// match, so entry data before it must not contain these four bytes.
std::size_t Central(const std::string& bytes) {
    return bytes.find(std::string("PK\x01\x02", 4));
}
// localAt is an offset within the local header and also a position in the file, because the first
// local header starts at 0. The CRC-32 at 14, for example, is also changed at central + 16.
void PatchBoth(std::string& bytes, std::size_t localAt, uint32_t value, int width) {
    const std::size_t central = Central(bytes);
    Patch(bytes, localAt, value, width);
    Patch(bytes, central + localAt + 2, value, width); // the central header has "version made by" first
}

// Owns one archive for a scope. Null is skipped because a refused open leaves nothing to close. Do
// not copy it: both copies would close the same archive.
struct Opened {
    ZipArchive* archive = nullptr;
    ~Opened() {
        if (archive)
            ZipArchiveClose(archive);
    }
};

// Lists folders as well as files, relative to the given folder and sorted, because directory
// iteration has no fixed order. Symlinked folders are listed but not entered, and
// lexically_relative leaves them unresolved, so a link shows under its own name.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        found.push_back(e.path().lexically_relative(folder));
    std::sort(found.begin(), found.end());
    return found;
}

class ZipReader : public ::testing::Test {
protected:
    TempFolder m_temp;
    // The paths are built from m_temp, so m_temp must stay declared before them.
    fs::path m_zip = m_temp.Path() / "t.zip";
    fs::path m_base = m_temp.Path() / "out";
    void SetUp() override { fs::create_directory(m_base); }
    // The empty second option leaves out the free-space function; BadDataFailsAndKeepsTheOldFile
    // passes one.
    ZipArchive* Open(const fs::path& zip) { return ZipArchiveOpen(ZipInput::File(zip), {m_base, {}}); }
};

// Entries keep the order in which the script wrote them, so the expected table is indexed like the
// archive.
TEST_F(ZipReader, ListsAndExtractsStoredDeflatedAndFolders) {
    ASSERT_TRUE(MakeZip(m_zip, "z.writestr('a.txt', 'hello', zipfile.ZIP_STORED)\n"
                               "z.writestr('dir/', '')\n"
                               "z.writestr('dir/b.txt', 'x' * 10000)\n"
                               "z.writestr('empty.txt', '', zipfile.ZIP_STORED)\n"));
    Opened z{Open(m_zip)};
    ASSERT_NE(z.archive, nullptr) << ZipLastResult();
    ZipEntry e;
    // Index -1 asks about the archive as a whole: index then holds the number of entries and the
    // name is empty.
    ASSERT_EQ(ZipEntryInfo(z.archive, -1, e), ZR_OK);
    EXPECT_EQ(e.index, 4);
    EXPECT_EQ(e.name, "");
    const struct {
        const char* name;
        std::int64_t size;
        bool directory;
        std::string content;
    } expected[] = {{"a.txt", 5, false, "hello"},
                    {"dir/", 0, true, ""},
                    {"dir/b.txt", 10000, false, std::string(10000, 'x')},
                    {"empty.txt", 0, false, ""}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        ASSERT_EQ(ZipEntryInfo(z.archive, i, e), ZR_OK);
        EXPECT_EQ(e.index, i);
        EXPECT_EQ(e.name, expected[i].name);
        EXPECT_EQ(e.uncompressedSize, expected[i].size);
        EXPECT_EQ((e.attributes & kZipDirectory) != 0, expected[i].directory);
        // A relative target is taken below m_base. The folder entry creates dir itself, and
        // dir/b.txt then goes into the folder that already exists.
        ASSERT_EQ(ZipEntryExtract(z.archive, i, e.name), ZR_OK);
        if (expected[i].directory)
            EXPECT_TRUE(fs::is_directory(m_base / e.name));
        else
            EXPECT_EQ(ReadAll(m_base / e.name), expected[i].content);
    }
    ASSERT_EQ(ZipEntryInfo(z.archive, 2, e), ZR_OK);
    // 10,000 equal characters deflate to a few dozen bytes, so a size below 200 shows that the
    // compressed size is reported, not the plain one.
    EXPECT_LT(e.compressedSize, 200);
    // With four entries the valid indexes are 0 to 3, plus the special -1; both neighbours of that
    // range are refused.
    EXPECT_EQ(ZipEntryInfo(z.archive, 4, e), ZR_ARGS);
    EXPECT_EQ(ZipEntryInfo(z.archive, -2, e), ZR_ARGS);
    EXPECT_EQ(ZipEntryExtract(z.archive, 4, "x"), ZR_ARGS);
    EXPECT_EQ(ZipLastResult(), ZR_ARGS);
    EXPECT_EQ(ZipArchiveClose(nullptr), ZR_ARGS);
}

// The end record is 22 bytes long when the archive has no comment, so in the plain archive it
// starts at size - 22. Its comment can hold at most 65,535 bytes, which bounds how far from the
// end the record can lie.
TEST_F(ZipReader, EndRecordAndDisksDecideWhetherAnArchiveOpens) {
    ASSERT_TRUE(MakeZip(m_zip, "z.writestr('a.txt', 'hello')\n"));
    const std::string good = ReadAll(m_zip);
    ASSERT_TRUE(MakeZip(m_zip, "z.writestr('a.txt', 'hello')\nz.comment = b'c' * 60000\n"));
    const std::string longComment = ReadAll(m_zip);
    std::string split = good;
    Patch(split, split.size() - 22 + 4, 1, 2); // this disk's number
    std::string wrongOffset = good;
    // Offset 16 of the end record holds the start of the central directory. 5000 lies far behind
    // the end of this tiny archive.
    Patch(wrongOffset, wrongOffset.size() - 22 + 16, 5000, 4);
    const struct {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"plain", good, ZR_OK},
        {"comment of 60,000 bytes", longComment, ZR_OK},
        {"70,000 bytes after the end record", good + std::string(70000, 'c'), kZipIoError},
        {"split over disks", split, kZipBadArchive},
        {"central directory beyond the end record", wrongOffset, kZipBadArchive},
        {"empty file", "", kZipIoError},
        {"no archive", std::string(3000, 'q'), kZipIoError},
        {"end record only", good.substr(good.size() - 22), kZipBadArchive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(m_zip, c.bytes);
        // Declared inside the loop so that the archive is closed before the next case overwrites
        // the file.
        Opened z{Open(m_zip)};
        EXPECT_EQ(z.archive != nullptr, c.result == ZR_OK);
        // A successful open must set the last result to ZR_OK too, otherwise the code of the
        // preceding case would remain.
        EXPECT_EQ(ZipLastResult(), c.result);
    }
    // A file that does not exist has its own code, unlike an empty one, which is an I/O error.
    Opened missing{Open(m_temp.Path() / "none.zip")};
    EXPECT_EQ(missing.archive, nullptr);
    EXPECT_EQ(ZipLastResult(), ZR_NOFILE);
}

// The 10,000 bytes in front are not known to the offsets stored in the archive. The reader has to
// find the shift and add it to the central directory and local header positions, whichever kind of
// input it reads from.
TEST_F(ZipReader, ArchiveBehindAStubOpensFromFileHandleAndMemory) {
    ASSERT_TRUE(MakeZip(m_zip, "z.writestr('dir/a.txt', 'behind the stub')\n"));
    const std::string bytes = std::string(10000, 'S') + ReadAll(m_zip);
    WriteAll(m_zip, bytes);
    const int fd = ::open(m_zip.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The memory input points into bytes, which therefore has to outlive the archives opened in
    // the loop.
    const ZipInput inputs[] = {ZipInput::File(m_zip), ZipInput::Handle(fd),
                               ZipInput::Memory(bytes.data(), bytes.size())};
    for (const ZipInput& input : inputs) {
        SCOPED_TRACE(int(input.kind));
        Opened z{ZipArchiveOpen(input, {m_base, {}})};
        ASSERT_NE(z.archive, nullptr) << ZipLastResult();
        char piece[64];
        std::size_t produced = 0;
        // The 15 bytes fit into the buffer of 64, so the first call already ends with ZR_OK and
        // not ZR_MORE.
        ASSERT_EQ(ZipEntryExtractToMemory(z.archive, 0, piece, produced), ZR_OK);
        EXPECT_EQ(std::string(piece, produced), "behind the stub");
    }
    ::close(fd);
    // -1 is no open descriptor and fails with ZR_DUP. The null device below is a valid descriptor
    // but no regular file, so it gets a different code.
    Opened pipe{ZipArchiveOpen(ZipInput::Handle(-1))};
    EXPECT_EQ(ZipLastResult(), ZR_DUP);
    const int null = ::open("/dev/null", O_RDONLY);
    Opened device{ZipArchiveOpen(ZipInput::Handle(null))};
    EXPECT_EQ(ZipLastResult(), ZR_NOT_DISK_FILE);
    ::close(null);
}

// The script closes z first because it then writes the same path itself; the second close at the
// end of the with block does nothing. Python sets the descriptor flag because W cannot seek.
TEST_F(ZipReader, EntryWithDataDescriptorIsRead) {
    // Written to a stream that cannot seek: sizes and CRC-32 follow the data, the local header has 0.
    ASSERT_TRUE(MakeZip(
        m_zip, "z.close()\n"
               "class W(io.RawIOBase):\n"
               "    def __init__(s): s.b = bytearray()\n"
               "    def writable(s): return True\n"
               "    def write(s, d): s.b += d; return len(d)\n"
               "w = W()\n"
               "with zipfile.ZipFile(w, 'w', zipfile.ZIP_DEFLATED) as y: y.writestr('d.txt', 'd' * 999)\n"
               "open(sys.argv[1], 'wb').write(w.b)\n"));
    const std::string bytes = ReadAll(m_zip);
    ASSERT_GT(bytes.size(), 30u);
    // Checks the fixture before the reader: bit 3 of the flags at offset 6 announces the
    // descriptor, and the 12 bytes from 14 are the CRC-32 and both sizes. Were they filled in, the
    // test would pass without proving anything.
    ASSERT_TRUE(bytes[6] & 0x08) << "the fixture has no data descriptor";
    ASSERT_EQ(bytes.substr(14, 12), std::string(12, '\0'));
    Opened z{Open(m_zip)};
    ASSERT_NE(z.archive, nullptr) << ZipLastResult();
    EXPECT_EQ(ZipEntryExtract(z.archive, 0, "d.txt"), ZR_OK);
    EXPECT_EQ(ReadAll(m_base / "d.txt"), std::string(999, 'd'));
}

// The names cover parent steps with slash and backslash, absolute paths, drive letters, and a link
// inside the base that leads out of it. Four backslashes here become two in the script and one in
// the entry name.
TEST_F(ZipReader, NamesThatLeaveTheBaseFolderAreRefused) {
    const fs::path outside = m_temp.Path() / "outside";
    fs::create_directory(outside);
    // A check of the name's text alone would accept link/evil.txt; the refusal has to take the
    // link on disk into account.
    fs::create_directory_symlink(outside, m_base / "link");
    ASSERT_TRUE(MakeZip(m_zip,
                        "for n in ['../evil.txt', '..\\\\evil.txt', 'a/../../evil.txt', '/evil.txt',\n"
                        "          'C:evil.txt', 'C:\\\\evil.txt', 'link/evil.txt', 'link/sub/evil.txt',\n"
                        "          '../evil/', 'a\\\\..\\\\..\\\\evil.txt']:\n"
                        "    z.writestr(n, 'evil')\n"));
    Opened z{Open(m_zip)};
    ASSERT_NE(z.archive, nullptr) << ZipLastResult();
    ZipEntry e;
    for (int i = 0; ZipEntryInfo(z.archive, i, e) == ZR_OK; ++i) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(ZipEntryExtract(z.archive, i, e.name), ZR_NOFILE);
        // Joining with an absolute name replaces the base, so /evil.txt stays /evil.txt here; the
        // other names are tried as absolute paths that start with the base.
        EXPECT_EQ(ZipEntryExtract(z.archive, i, m_base / e.name), ZR_NOFILE);
    }
    EXPECT_EQ(ZipEntryExtract(z.archive, 0, m_temp.Path() / "evil.txt"), ZR_NOFILE);
    // The full listing also proves that no folder was created on the way to a refusal, such as a
    // for a/../../evil.txt or outside/sub through the link.
    EXPECT_EQ(FilesBelow(m_temp.Path()), (std::vector<fs::path>{"out", "out/link", "outside", "t.zip"}));
    // Below the base, an absolute target is fine.
    EXPECT_EQ(ZipEntryExtract(z.archive, 0, m_base / "fine.txt"), ZR_OK);
    EXPECT_EQ(ReadAll(m_base / "fine.txt"), "evil");
}

// The current folder belongs to the whole process. It is put back before the first check, and a
// failed open gives -999 instead of an ASSERT, because an early return would leave the later tests
// in a folder that is deleted.
TEST_F(ZipReader, FoldersAreMadeBelowTheBaseNotTheCurrentFolder) {
    ASSERT_TRUE(MakeZip(m_zip, "z.writestr('x/y/z.txt', 'deep')\n"));
    const fs::path elsewhere = m_temp.Path() / "cwd";
    fs::create_directory(elsewhere);
    const fs::path was = fs::current_path();
    fs::current_path(elsewhere);
    Opened z{Open(m_zip)};
    const int result = z.archive ? ZipEntryExtract(z.archive, 0, "x/y/z.txt") : -999;
    fs::current_path(was);
    EXPECT_EQ(result, ZR_OK);
    EXPECT_EQ(ReadAll(m_base / "x/y/z.txt"), "deep");
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

// The entry is stored, so its 16 bytes lie unchanged in the archive and only the patched field
// contradicts them. Both headers are patched alike, so the archive still opens and the failure
// comes at extraction.
TEST_F(ZipReader, BadDataFailsAndKeepsTheOldFile) {
    ASSERT_TRUE(MakeZip(m_zip, "z.writestr('a.txt', 'new content here', zipfile.ZIP_STORED)\n"));
    const std::string good = ReadAll(m_zip);
    std::string crc = good, bomb = good, shorter = good, encrypted = good;
    // Offsets in the local header: 6 is the flags, 14 the CRC-32, 22 the uncompressed size. The
    // compressed size at 18 stays 16.
    PatchBoth(crc, 14, 0x12345678, 4);
    PatchBoth(bomb, 22, 3, 4);     // declares 3 bytes, holds 16
    PatchBoth(shorter, 22, 30, 4); // declares 30 bytes, holds 16
    PatchBoth(encrypted, 6, 1, 2); // flag bit 0
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"CRC-32 differs", crc},
                 {"more data than declared", bomb},
                 {"less data than declared", shorter},
                 {"encrypted", encrypted}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(m_zip, c.bytes);
        WriteAll(m_base / "a.txt", "old");
        Opened z{Open(m_zip)};
        ASSERT_NE(z.archive, nullptr) << ZipLastResult();
        EXPECT_EQ(ZipEntryExtract(z.archive, 0, "a.txt"), ZR_WRITE);
        char piece[64];
        std::size_t produced = 0;
        // The same damage has another code for a memory target, and the archive still accepts
        // calls after the failed extraction.
        EXPECT_EQ(ZipEntryExtractToMemory(z.archive, 0, piece, produced), ZR_MEMORY_FAILED);
        EXPECT_EQ(ReadAll(m_base / "a.txt"), "old");
        // With a.txt as the sole file, no temporary file may be left beside it.
        EXPECT_EQ(FilesBelow(m_base), std::vector<fs::path>{"a.txt"});
    }
    // Too little free space: nothing is written.
    WriteAll(m_zip, good);
    // Without the old file, an empty folder proves that nothing was created.
    fs::remove(m_base / "a.txt");
    // The function reports 15 free bytes for an entry of 16, one too few.
    Opened z{
        ZipArchiveOpen(ZipInput::File(m_zip), {m_base, [](const fs::path&) { return std::uint64_t{15}; }})};
    ASSERT_NE(z.archive, nullptr);
    EXPECT_EQ(ZipEntryExtract(z.archive, 0, "a.txt"), ZR_WRITE);
    EXPECT_TRUE(fs::is_empty(m_base));
}

// Patch changes the local header alone, so the two headers disagree. That is found when the
// archive is opened, before an entry is asked for.
TEST_F(ZipReader, MismatchingLocalHeaderRefusesTheArchive) {
    ASSERT_TRUE(MakeZip(m_zip, "z.writestr('a.txt', 'hello' * 100)\n"));
    std::string bytes = ReadAll(m_zip);
    Patch(bytes, 8, 0, 2); // local method stored, central deflated
    WriteAll(m_zip, bytes);
    Opened z{Open(m_zip)};
    EXPECT_EQ(z.archive, nullptr);
    EXPECT_EQ(ZipLastResult(), kZipBadArchive);
}

TEST_F(ZipReader, NamesOverTheLimitAreListedCutAndNotExtracted) {
    // 130 + 1 + 128 = 259 bytes is the longest name accepted. It is split by a slash because a
    // single file name on Linux is usually limited to 255 bytes.
    const std::string ok = std::string(130, 'a') + "/" + std::string(128, 'b'); // 259 bytes
    const std::string longer = ok + "c";
    ASSERT_TRUE(
        MakeZip(m_zip, "z.writestr('" + ok + "', 'fits')\nz.writestr('" + longer + "', 'too long')\n"));
    Opened z{Open(m_zip)};
    ASSERT_NE(z.archive, nullptr);
    ZipEntry e;
    ASSERT_EQ(ZipEntryInfo(z.archive, 0, e), ZR_OK);
    EXPECT_EQ(ZipEntryExtract(z.archive, 0, e.name), ZR_OK);
    EXPECT_EQ(ReadAll(m_base / ok), "fits");
    ASSERT_EQ(ZipEntryInfo(z.archive, 1, e), ZR_OK);
    // The 260-byte name is listed without its last character and so equals the name of entry 0.
    EXPECT_EQ(e.name, ok);
    // The target itself has a permitted length; the entry is refused for its own stored name.
    // Otherwise the cut name would overwrite the file of entry 0 with "too long".
    EXPECT_EQ(ZipEntryExtract(z.archive, 1, e.name), ZR_NOFILE);
    EXPECT_EQ(ReadAll(m_base / ok), "fits");
}

// Extra field 0x5455 holds a flag byte and then one 4-byte time per set bit: 1 + 4 = 5 bytes for
// modification, 1 + 3 * 4 = 13 for all three. The last entry sets three flags but has room for one
// time.
TEST_F(ZipReader, DosTimesAreLocalAndUnixTimesReplaceThem) {
    ASSERT_TRUE(
        MakeZip(m_zip, "i = zipfile.ZipInfo('dos.txt', (2021, 3, 1, 12, 30, 40))\n"
                       "z.writestr(i, 'd')\n"
                       "i = zipfile.ZipInfo('ut.txt', (2021, 3, 1, 12, 30, 40))\n"
                       "i.extra = struct.pack('<HHBi', 0x5455, 5, 1, 1000000000)\n"
                       "z.writestr(i, 'u')\n"
                       "i = zipfile.ZipInfo('all.txt', (2021, 3, 1, 12, 30, 40))\n"
                       "i.extra = struct.pack('<HHBiii', 0x5455, 13, 7, 1000000000, 1100000000, 1200000000)\n"
                       "z.writestr(i, 'a')\n"
                       "i = zipfile.ZipInfo('overrun.txt', (2021, 3, 1, 12, 30, 40))\n"
                       "i.extra = struct.pack('<HHBi', 0x5455, 5, 7, 1000000000)\n"
                       "z.writestr(i, 'o')\n"));
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 1 March 2021. DOS times have steps of
    // two seconds; 40 is even and survives.
    local.tm_year = 121, local.tm_mon = 2, local.tm_mday = 1, local.tm_hour = 12, local.tm_min = 30,
    local.tm_sec = 40;
    // -1 lets mktime find out whether summer time applies in the local zone.
    local.tm_isdst = -1;
    const std::int64_t dos = std::int64_t(std::mktime(&local));
    const struct {
        const char* name;
        int result;
        std::int64_t modification, access, creation;
    } cases[] = {{"dos.txt", ZR_OK, dos, dos, dos},
                 {"ut.txt", ZR_OK, 1000000000, dos, dos},
                 {"all.txt", ZR_OK, 1000000000, 1100000000, 1200000000},
                 {"overrun.txt", ZR_EXTRA, 0, 0, 0}};
    Opened z{Open(m_zip)};
    ASSERT_NE(z.archive, nullptr) << ZipLastResult();
    for (int i = 0; i < 4; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        ZipEntry e;
        ASSERT_EQ(ZipEntryInfo(z.archive, i, e), c.result);
        if (c.result != ZR_OK) {
            // The name comes from the table because the failed ZipEntryInfo gives no entry to rely
            // on.
            EXPECT_EQ(ZipEntryExtract(z.archive, i, c.name), c.result);
            EXPECT_FALSE(fs::exists(m_base / c.name));
            continue;
        }
        EXPECT_EQ(e.modificationTime, c.modification);
        EXPECT_EQ(e.accessTime, c.access);
        EXPECT_EQ(e.creationTime, c.creation);
        ASSERT_EQ(ZipEntryExtract(z.archive, i, c.name), ZR_OK);
        struct stat info {};
        // The times are read before the content is touched, since reading a file can move its
        // access time.
        ASSERT_EQ(::stat((m_base / c.name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mtime, c.modification);
        EXPECT_EQ(info.st_atime, c.access);
    }
}

// System 3 is Unix and 0 is DOS. Modes above 0xff go into the upper 16 bits of the attributes,
// where Unix archives keep them; 0x01 stays in the low byte as the DOS read-only flag.
TEST_F(ZipReader, UnixPermissionsComeOnlyFromUnixArchives) {
    ASSERT_TRUE(MakeZip(m_zip, "for n, system, mode in [('unix.sh', 3, 0o100755), ('dos.sh', 0, 0o100755),\n"
                               "                        ('ro.txt', 3, 0o100444), ('dosro.txt', 0, 0x01)]:\n"
                               "    i = zipfile.ZipInfo(n)\n"
                               "    i.create_system = system\n"
                               "    i.external_attr = (mode << 16) if mode > 0xff else mode\n"
                               "    z.writestr(i, n)\n"));
    // umask can only be read by setting it, so the old value is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const struct {
        const char* name;
        uint32_t unixMode;
        bool readOnly;
        mode_t fileMode;
    } cases[] = {{"unix.sh", 0755, false, 0755},
                 {"dos.sh", 0, false, mode_t(0666 & ~mask)},
                 {"ro.txt", 0444, true, 0644},
                 {"dosro.txt", 0, true, mode_t(0666 & ~mask)}};
    Opened z{Open(m_zip)};
    ASSERT_NE(z.archive, nullptr);
    for (int i = 0; i < 4; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        ZipEntry e;
        ASSERT_EQ(ZipEntryInfo(z.archive, i, e), ZR_OK);
        EXPECT_EQ(e.unixMode, c.unixMode);
        EXPECT_EQ((e.attributes & kZipReadOnly) != 0, c.readOnly);
        ASSERT_EQ(ZipEntryExtract(z.archive, i, c.name), ZR_OK);
        struct stat info {};
        ASSERT_EQ(::stat((m_base / c.name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.fileMode);
    }
}

// 256 * 160 = 40,960 bytes are two full pieces of 16,384 and a rest of 8,192, hence two ZR_MORE
// and one ZR_OK. The archive remembers the position between the calls.
TEST_F(ZipReader, MemoryTargetFillsPieceByPieceAndHandleTargetWholly) {
    ASSERT_TRUE(MakeZip(m_zip, "z.writestr('big.bin', bytes(range(256)) * 160)\n"));
    Opened z{Open(m_zip)};
    ASSERT_NE(z.archive, nullptr);
    std::string all;
    std::vector<int> results;
    char piece[16384];
    // Five rounds are more than needed; the limit ends the test if the reader reports ZR_MORE
    // forever.
    for (int round = 0; round < 5; ++round) {
        std::size_t produced = 0;
        results.push_back(ZipEntryExtractToMemory(z.archive, 0, piece, produced));
        all.append(piece, produced);
        if (results.back() != ZR_MORE)
            break;
    }
    EXPECT_EQ(results, (std::vector<int>{ZR_MORE, ZR_MORE, ZR_OK}));
    ASSERT_EQ(all.size(), 40960u);
    // The cast is needed because char may be signed, and bytes from 128 on would then compare as
    // negative numbers.
    for (std::size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(all[i]), i % 256);
    const fs::path copy = m_base / "copy.bin";
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Starts again at the first byte although the entry was just read piece by piece. The
    // descriptor stays the caller's to close.
    EXPECT_EQ(ZipEntryExtractToHandle(z.archive, 0, fd), ZR_OK);
    ::close(fd);
    EXPECT_EQ(ReadAll(copy), all);
}

} // namespace
