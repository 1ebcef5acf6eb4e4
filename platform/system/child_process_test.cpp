/*
 * Runs small shell scripts as real processes to check how ChildProcess starts, watches and forgets
 * them. Each test writes what it needs into a TestFolder of its own. Waiting goes through
 * IsRunning, which also clears the remembered id.
 */
#include "platform/base/test_folder.h"
#include "platform/system/child_process.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace platform {
namespace {

// Waits until the process is seen to have ended; a test that hangs here fails by ctest's timeout.
void WaitUntilEnded(ChildProcess& p) {
    while (p.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ChildProcess, PassesEveryArgumentUnchangedAndForgetsItWhenItEnds) {
    TestFolder folder;
    const std::filesystem::path script = folder.Path() / "record args";
    {
        // The inner block closes the script before it is started; the text would otherwise still
        // be buffered, and a file open for writing may be refused as a program.
        std::ofstream s(script);
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.txt\"\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Quotes, shell characters, bytes beyond ASCII, an empty argument and a long one; the script
    // writes one line for each, so the empty one must appear as an empty line.
    const std::vector<std::string> args = {"a \"quoted\" path with spaces", "$HOME; `rm -rf x` | tee",
                                           "\xC3\x84 \xE6\x97\xA5\xE6\x9C\xAC", "", std::string(5000, 'x')};
    ChildProcess p;
    ASSERT_EQ(p.Start(script, args), 0);
    EXPECT_NE(p.Id(), 0);
    WaitUntilEnded(p);
    EXPECT_EQ(p.Id(), 0);
    std::string expected;
    for (const std::string& a : args)
        expected += a + "\n";
    EXPECT_EQ(ReadAll(folder.Path() / "record args.txt"), expected);
}

TEST(ChildProcess, AMissingProgramIsReportedAndNothingIsRemembered) {
    TestFolder folder;
    ChildProcess p;
    EXPECT_EQ(p.Start(folder.Path() / "no such program", {}), ENOENT);
    EXPECT_EQ(p.Id(), 0);
    EXPECT_FALSE(p.IsRunning());
}

TEST(ChildProcess, RunsUntilTheProgramEnds) {
    TestFolder folder;
    const std::filesystem::path gate = folder.Path() / "gate";
    const std::filesystem::path script = folder.Path() / "wait";
    {
        std::ofstream s(script);
        // The script loops until the gate file exists, so it surely still runs at the first check.
        s << "#!/bin/sh\nwhile [ ! -e \"$1\" ]; do sleep 0.01; done\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ChildProcess p;
    ASSERT_EQ(p.Start(script, {gate.string()}), 0);
    EXPECT_TRUE(p.IsRunning());
    // The temporary stream creates the file and closes it within this statement.
    std::ofstream(gate).put('x');
    WaitUntilEnded(p);
    EXPECT_FALSE(p.IsRunning());
}

} // namespace
} // namespace platform
