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

} // namespace
} // namespace platform
