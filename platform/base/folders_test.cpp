#include "platform/base/atomic_file.h"
#include "platform/base/folders.h"
#include "platform/base/test_folder.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Sets an environment variable for the scope and restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(Folders, ProgramFolderHoldsTheRunningProgram) {
    const fs::path folder = ProgramFolder();
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_TRUE(FileExists(folder / "platform_base_test"));
}

TEST(Folders, SettingsFolderFollowsTheEnvironmentAndIsCreated) {
    TestFolder dir;
    {
        ScopedEnv settings("BRAMBEL_SETTINGS_DIR", nullptr);
        ScopedEnv config("XDG_CONFIG_HOME", (dir.Path() / "cfg").c_str());
        EXPECT_EQ(SettingsFolder(), dir.Path() / "cfg" / "Brambel");
        EXPECT_TRUE(FolderExists(dir.Path() / "cfg" / "Brambel"));
    }
    {
        ScopedEnv settings("BRAMBEL_SETTINGS_DIR", nullptr);
        ScopedEnv config("XDG_CONFIG_HOME", "relative/ignored");
        ScopedEnv home("HOME", (dir.Path() / "home").c_str());
        EXPECT_EQ(SettingsFolder(), dir.Path() / "home" / ".config" / "Brambel");
    }
    {
        ScopedEnv settings("BRAMBEL_SETTINGS_DIR", (dir.Path() / "own").c_str());
        EXPECT_EQ(SettingsFolder(), dir.Path() / "own");
    }
    {
        ASSERT_EQ(WriteFileAtomic(dir.Path() / "file", "x"), "");
        ScopedEnv settings("BRAMBEL_SETTINGS_DIR", (dir.Path() / "file").c_str());
        std::string error;
        EXPECT_EQ(SettingsFolder(&error), fs::path());
        EXPECT_NE(error.find("file"), std::string::npos) << error;
    }
}

TEST(Folders, RuntimeFolderIsUsable) {
    TestFolder dir;
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().c_str());
        EXPECT_EQ(RuntimeFolder(), dir.Path());
    }
    ScopedEnv runtime("XDG_RUNTIME_DIR", (dir.Path() / "gone").c_str());
    const fs::path fallback = RuntimeFolder();
    EXPECT_EQ(fallback.parent_path(), fs::path("/tmp"));
    EXPECT_TRUE(FolderExists(fallback));
}

TEST(Folders, FileNamesConvertAtOneBoundary) {
    EXPECT_EQ(FromFileName("models\\Haus \xE4.fwk"), fs::path("models/Haus ä.fwk"));
    EXPECT_EQ(FromFileName("/abs/x"), fs::path("/abs/x"));
    EXPECT_EQ(ToFileName(fs::path("models/Haus ä.fwk")), "models\\Haus \xE4.fwk");
    EXPECT_EQ(ToFileName(FromFileName("a\\b\\c.trl")), "a\\b\\c.trl");
    EXPECT_EQ(PathForMessage(fs::path("/home/jörg/plan.tra")), "/home/j\xF6rg/plan.tra");
}

TEST(Folders, PiecesOfWrittenNames) {
    struct Case {
        const char *name, *file, *folder, *extension;
    };
    const Case cases[] = {
        {"C:\\plans\\a.b.tra", "a.b.tra", "C:\\plans\\", ".tra"},
        {"models/haus.fwk", "haus.fwk", "models/", ".fwk"},
        {"plan", "plan", "", ""},
        {"dir.d\\noext", "noext", "dir.d\\", ""},
        {"dir\\", "", "dir\\", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameOf(c.name), c.file) << c.name;
        EXPECT_EQ(FolderOf(c.name), c.folder) << c.name;
        EXPECT_EQ(ExtensionOf(c.name), c.extension) << c.name;
    }
    EXPECT_TRUE(SameFileName("C:\\Plans\\\xC4.TRA", "c:/plans/\xE4.tra"));
    EXPECT_FALSE(SameFileName("a\\b", "ab"));
    EXPECT_FALSE(SameFileName("a.tra", "a.trs"));
}

TEST(Folders, ResolvesNamesCaseInsensitively) {
    TestFolder dir;
    fs::create_directories(dir.Path() / "data" / "Models");
    ASSERT_EQ(WriteFileAtomic(dir.Path() / "data" / "Models" / "haus_\xC3\xA4.fwk", "x"), "");
    ASSERT_EQ(WriteFileAtomic(dir.Path() / "data" / "Gleise.trl", "x"), "");
    const fs::path data = dir.Path() / "data";
    EXPECT_EQ(ResolveNoCase(data, "MODELS\\HAUS_\xC4.FWK"), data / "Models" / "haus_ä.fwk");
    EXPECT_EQ(ResolveNoCase(data, "models/haus_\xE4.fwk"), data / "Models" / "haus_ä.fwk");
    EXPECT_EQ(ResolveNoCase(data, "gleise.TRL"), data / "Gleise.trl");
    EXPECT_EQ(ResolveNoCase(data, "Models\\..\\gleise.trl"), data / "Models" / ".." / "Gleise.trl");
    EXPECT_EQ(ResolveNoCase(data, "models"), data / "Models");
    EXPECT_EQ(ResolveNoCase(data, "models\\none.fwk"), std::nullopt);
    EXPECT_EQ(ResolveNoCase(data, "C:\\track\\gleise.trl"), std::nullopt);
    EXPECT_EQ(ResolveNoCase(data / "nofolder", "x"), std::nullopt);
    EXPECT_EQ(JoinFileName(data, "MODELS\\NEU.FWK"), data / "MODELS" / "NEU.FWK");
    EXPECT_EQ(JoinFileName(data, "GLEISE.TRL"), data / "Gleise.trl");
}

TEST(Folders, ExistenceSizesAndListing) {
    TestFolder dir;
    ASSERT_EQ(WriteFileAtomic(dir.Path() / "b.TRL", "12345"), "");
    ASSERT_EQ(WriteFileAtomic(dir.Path() / "a.trl", ""), "");
    ASSERT_EQ(WriteFileAtomic(dir.Path() / "c.tre", ""), "");
    ASSERT_EQ(WriteFileAtomic(dir.Path() / "noext", ""), "");
    fs::create_directory(dir.Path() / "sub.trl");
    EXPECT_TRUE(FileExists(dir.Path() / "a.trl"));
    EXPECT_FALSE(FileExists(dir.Path() / "sub.trl"));
    EXPECT_TRUE(FolderExists(dir.Path() / "sub.trl"));
    EXPECT_EQ(FileSize(dir.Path() / "b.TRL"), 5u);
    EXPECT_EQ(FileSize(dir.Path() / "none"), std::nullopt);

    auto names = [&](std::string_view pattern) {
        std::vector<std::string> out;
        for (const fs::path& p : ListFiles(dir.Path(), pattern))
            out.push_back(p.filename().string());
        return out;
    };
    EXPECT_EQ(names("*.trl"), (std::vector<std::string>{"a.trl", "b.TRL"}));
    EXPECT_EQ(names("*.*").size(), 4u);
    EXPECT_EQ(names("?.tr?").size(), 3u);
    EXPECT_TRUE(names("*.xyz").empty());
    EXPECT_TRUE(ListFiles(dir.Path() / "none", "*").empty());
}

TEST(Folders, WildcardMatching) {
    struct Case {
        const char *pattern, *name;
        bool match;
    };
    const Case cases[] = {
        {"*.trl", "gleise.trl", true},
        {"*.trl", "gleise.trl.bak", false},
        {"*.TRL", "x.trl", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbYcZ", false},
        {"*", "", true},
        {"?", "", false},
        {"track?.bst", "track4.bst", true},
        {"track?.bst", "track.bst", false},
        {"*\xE4*", "B\xC4R", true},
        {"**x", "abx", true},
        {"", "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// The two forms of the bounded reader (into a string, into bytes that are not cleared first)
// read and refuse alike.
TEST(Folders, ReadFileRefusesWhatItCannotRead) {
    using Read =
        std::function<std::optional<std::string>(const std::filesystem::path&, std::string*, std::uintmax_t)>;
    const std::pair<const char*, Read> readers[] = {
        {"string", [](auto& f, auto* e, auto max) { return ReadFile(f, e, max); }},
        {"bytes",
         [](auto& f, auto* e, auto max) -> std::optional<std::string> {
             const auto b = ReadFileBytes(f, e, max);
             return b ? std::optional<std::string>(std::string(b->begin(), b->end())) : std::nullopt;
         }},
    };
    TestFolder dir;
    ASSERT_EQ(WriteFileAtomic(dir.Path() / "f", "abcdef"), "");
    ASSERT_EQ(WriteFileAtomic(dir.Path() / "empty", ""), "");
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
    const std::uintmax_t any = std::uintmax_t{1} << 30;
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_EQ(read(dir.Path() / "f", nullptr, any), "abcdef");
        EXPECT_EQ(read(dir.Path() / "f", &error, 6), "abcdef");
        EXPECT_EQ(read(dir.Path() / "empty", &error, any), "");
        EXPECT_EQ(read(dir.Path() / "f", &error, 5), std::nullopt);
        EXPECT_NE(error.find("too large"), std::string::npos);
        EXPECT_EQ(read(dir.Path() / "missing", &error, any), std::nullopt);
        EXPECT_NE(error.find("missing"), std::string::npos);
        EXPECT_EQ(read(dir.Path(), &error, any), std::nullopt);
        EXPECT_NE(error.find("not a file"), std::string::npos) << error;
        EXPECT_EQ(read(dir.Path() / "pipe", &error, any), std::nullopt); // refused, not waited on
        EXPECT_NE(error.find("not a regular file"), std::string::npos);
    }
    // Without the right to read, the message says so rather than calling the file damaged.
    ::chmod(dir.Path().c_str(), 0755);
    ::chmod((dir.Path() / "f").c_str(), 0600);
    EXPECT_TRUE(InUnprivilegedChild([&] {
        std::string why;
        return !ReadFile(dir.Path() / "f", &why) && why.find("permission denied") != std::string::npos;
    }));
}

} // namespace
} // namespace platform
