#include "platform/base/atomic_file.h"
#include "platform/base/folders.h"
#include "platform/base/test_folder.h"

#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(AtomicFile, WritesNewAndReplacesOldFiles) {
    TestFolder dir;
    const fs::path file = dir.Path() / "plan.tra";
    EXPECT_EQ(WriteFileAtomic(file, "first"), "");
    EXPECT_EQ(ReadFile(file).value(), "first");
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(WriteFileAtomic(file, std::string("sec\0nd", 6)), "");
    EXPECT_EQ(ReadFile(file).value(), std::string("sec\0nd", 6));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the old file's permissions are kept
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"plan.tra"});
}

TEST(AtomicFile, StreamingWriterCommitsOrLeavesTheOldFile) {
    TestFolder dir;
    const fs::path file = dir.Path() / "track.ini";
    ASSERT_EQ(WriteFileAtomic(file, "old content"), "");
    {
        AtomicFileWriter w(file);
        ASSERT_TRUE(w.IsOpen());
        EXPECT_TRUE(w.Write("new "));
        EXPECT_TRUE(w.Write("half"));
        // destroyed without Commit: abandoned
    }
    EXPECT_EQ(ReadFile(file).value(), "old content");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"track.ini"});

    AtomicFileWriter w;
    ASSERT_TRUE(w.Open(file));
    w.Write("new ");
    w.Abandon();
    EXPECT_FALSE(w.Write("x"));
    EXPECT_NE(w.Commit(), "");
    EXPECT_EQ(ReadFile(file).value(), "old content");

    AtomicFileWriter ok(file);
    ok.Write("a");
    ok.Write("b", 1);
    EXPECT_EQ(ok.Commit(), "");
    EXPECT_EQ(ReadFile(file).value(), "ab");
}

TEST(AtomicFile, FailuresKeepTheOldFileAndSayWhy) {
    TestFolder dir;
    ::chmod(dir.Path().c_str(), 0777);
    const fs::path locked = dir.Path() / "locked";
    fs::create_directory(locked);
    const fs::path file = locked / "a.trl";
    ASSERT_EQ(WriteFileAtomic(file, "library"), "");
    ::chmod(file.c_str(), 0666);
    ::chmod(locked.c_str(), 0555); // the file is writable, its folder is not
    const fs::path readOnly = dir.Path() / "protected.tre";
    ASSERT_EQ(WriteFileAtomic(readOnly, "symbols"), "");
    ::chmod(readOnly.c_str(), 0444); // the folder is writable, the file is not
    EXPECT_TRUE(InUnprivilegedChild([&] {
        const std::string lockedError = WriteFileAtomic(file, "lost");
        const std::string readOnlyError = WriteFileAtomic(readOnly, "lost");
        return lockedError.find("a.trl") != std::string::npos &&
               readOnlyError.find("protected.tre") != std::string::npos;
    }));
    EXPECT_EQ(ReadFile(file).value(), "library");
    EXPECT_EQ(ReadFile(readOnly).value(), "symbols");
    EXPECT_EQ(Names(locked), std::vector<std::string>{"a.trl"});

    EXPECT_NE(WriteFileAtomic(dir.Path() / "missing" / "x", "y"), "");
    EXPECT_NE(WriteFileAtomic(locked, "y"), ""); // a folder is never replaced
    EXPECT_TRUE(FolderExists(locked));
}

TEST(AtomicFile, WriteErrorMidwayLeavesTheOldFileByteIdentical) {
    TestFolder dir;
    const fs::path file = dir.Path() / "big.tra";
    const std::string old(5000, 'o');
    ASSERT_EQ(WriteFileAtomic(file, old), "");
    // A child limited to 4096 bytes per file fails in the middle of its write.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        AtomicFileWriter w(file);
        bool wrote = w.Write(std::string(3000, 'n'));
        wrote = w.Write(std::string(3000, 'n')) && wrote;
        const std::string error = w.Commit();
        ::_exit(!wrote && !error.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(file).value(), old);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"big.tra"});
}

// A save through a symbolic link (relative or absolute, also a chain) replaces the link's target
// in the target's folder; the links stay links.
TEST(AtomicFile, SavingThroughALinkWritesItsTarget) {
    TestFolder dir;
    fs::create_directories(dir.Path() / "real");
    const fs::path target = dir.Path() / "real" / "plan.tra";
    ASSERT_EQ(WriteFileAtomic(target, "old"), "");
    fs::create_symlink("real/plan.tra", dir.Path() / "relative.tra");
    fs::create_symlink(target, dir.Path() / "absolute.tra");
    fs::create_symlink("relative.tra", dir.Path() / "chain.tra");
    for (const char* link : {"relative.tra", "absolute.tra", "chain.tra"}) {
        SCOPED_TRACE(link);
        ASSERT_EQ(WriteFileAtomic(dir.Path() / link, std::string("new ") + link), "");
        EXPECT_TRUE(fs::is_symlink(dir.Path() / link));
        EXPECT_EQ(ReadFile(target).value_or(""), std::string("new ") + link);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "real"), {}), 1) << "no temporary file left";
    fs::create_symlink("loop.tra", dir.Path() / "loop.tra");
    EXPECT_NE(WriteFileAtomic(dir.Path() / "loop.tra", "x"), "");
}

// A file with other hard links is not split from them: the save is refused with a message that
// says why, and every link keeps the old content.
TEST(AtomicFile, AHardLinkedFileIsReportedNotSplit) {
    TestFolder dir;
    const fs::path a = dir.Path() / "a.tra";
    ASSERT_EQ(WriteFileAtomic(a, "old"), "");
    fs::create_hard_link(a, dir.Path() / "b.tra");
    const std::string error = WriteFileAtomic(a, "new");
    EXPECT_NE(error.find("hard links"), std::string::npos) << error;
    EXPECT_EQ(fs::hard_link_count(a), 2u);
    EXPECT_EQ(ReadFile(dir.Path() / "b.tra").value_or(""), "old");
    EXPECT_EQ(ReadFile(a).value_or(""), "old");
}

// Temporary files that interrupted saves left beside a file go with its next save; one that a
// running save still holds, and those of other files, stay.
TEST(AtomicFile, ASaveRemovesStaleTemporariesOfItsFile) {
    TestFolder dir;
    const fs::path file = dir.Path() / "plan.tra";
    const fs::path stale = dir.Path() / ".plan.tra.0123abcd.tmp";
    const fs::path other = dir.Path() / ".other.tra.0123abcd.tmp";
    ASSERT_EQ(WriteFileAtomic(stale, "half"), "");
    ASSERT_EQ(WriteFileAtomic(other, "half"), "");
    AtomicFileWriter running(file); // a save of the same file still in progress
    ASSERT_TRUE(running.IsOpen());
    ASSERT_EQ(WriteFileAtomic(file, "saved"), "");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(other));
    running.Write("later");
    EXPECT_EQ(running.Commit(), "");
    EXPECT_EQ(ReadFile(file).value_or(""), "later");
}

} // namespace
} // namespace platform
