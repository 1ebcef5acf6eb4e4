#include "platform/base/message_service.h"
#include "track/library/gleis_list.h"
#include "track/library/library_file.h"
#include "track/library/own_symbols.h"
#include "track/library/scoped_track_app.h"
#include "track/library/symbol_files.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class OwnSymbolsTest : public ::testing::Test {
protected:
    OwnSymbolsTest() {
        m_symbols = m_app.Root() / "symbols";
        fs::create_directories(m_symbols);
        m_app->m_strSymbolDir = m_symbols.string();
        // the system's part of the library, then the key-999 record and a generated definition behind it
        Add(3000, "G");
        Add(999, "G");
        Add(60000, "F");
    }
    CGleisDef* Add(uint16_t key, const std::string& kind, int at = -1,
                   const std::string& description = "L100,\n") {
        auto def =
            std::make_unique<CGleisDef>(key, "Stellwerk", "SW" + std::to_string(key), "stw.fwk", kind, 1.0f,
                                        12.5f, 3.0f, "Signal box\n", description, 0, 0, 255, 0, -1);
        CGleisList& list = m_app->GetGleisList();
        return list.InsertAt(at < 0 ? list.GetSize() : at, std::move(def));
    }
    std::vector<uint16_t> Keys() {
        std::vector<uint16_t> keys;
        for (const auto& def : m_app->GetGleisList())
            keys.push_back(def->m_nKey);
        return keys;
    }
    fs::path File() const { return m_symbols / "symbole.tre"; }

    ScopedTrackApp<> m_app;
    fs::path m_symbols;
};

TEST_F(OwnSymbolsTest, SavedFileHoldsOnlyOwnNumbersBeforeKey999AndReadsBack) {
    const std::string longDescription = "NT0,0," + std::string(110, 'L') + ",A#\n";
    Add(55000, "A", 1, longDescription);
    Add(55001, "A", 2);
    m_app->m_bOwnSymbolsModified = true;
    ASSERT_TRUE(SaveOwnSymbols(m_app.app()));
    EXPECT_FALSE(m_app->m_bOwnSymbolsModified);

    const std::string bytes = ReadBytes(File());
    EXPECT_EQ(
        bytes.rfind("Eigene Symboldatei\r\n\r\n55000\r\nStellwerk,SW55000,stw.fwk,A\r\n1.0,12.5,3,255,0\r\n",
                    0),
        0u)
        << bytes;
    EXPECT_EQ(bytes.find("60000"), std::string::npos); // behind key 999
    EXPECT_EQ(bytes.find("\r\n3000\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("_\r\n"), std::string::npos); // the long description is wrapped
    EXPECT_TRUE(bytes.ends_with("\r\n0\r\n"));         // no empty line after the last record

    // read into a fresh library: same fields, new numbers, before key 999
    RemoveOwnSymbols(m_app.app());
    EXPECT_EQ(Keys(), (std::vector<uint16_t>{3000, 999, 60000}));
    platform::MessageRecorder messages;
    LoadOwnSymbols(m_app.app());
    EXPECT_EQ(messages.Count(), 0u);
    ASSERT_EQ(m_app->GetGleisList().GetSize(), 5);
    const CGleisDef& first = *m_app->GetGleisList().GetAt(1);
    EXPECT_EQ(first.m_strDesignation, "Stellwerk");
    EXPECT_EQ(first.m_strSecondName, "SW55000");
    EXPECT_EQ(first.m_strModelFile, "stw.fwk");
    EXPECT_EQ(first.m_strKind, "A");
    EXPECT_EQ(first.m_strText, "Signal box\n");
    EXPECT_EQ(first.m_strDescription, longDescription);
    EXPECT_EQ(first.m_fFirstNumber, 1.0f);
    EXPECT_EQ(first.m_fLength, 12.5f);
    EXPECT_EQ(first.GetCategoryCode(), 255);
    EXPECT_EQ(first.m_bSecondary, 1);
    // renumbered while read: the first takes the first number not in use then (55002)
    EXPECT_EQ(Keys(), (std::vector<uint16_t>{3000, 55002, 55000, 999, 60000}));
}

// The reader upgrades older records as it reads, one of them keeping a line end inside the
// description; a save writes a file that reads back the same definitions, round after round.
TEST_F(OwnSymbolsTest, RewrittenRecordsSurviveSaveAndReload) {
    ScopedTrackApp<>::WriteFile(File(), "Eigene Symboldatei\r\n"
                                        "\r\n1\r\nRamp,a,,A\r\n1,0,0,0,0\r\nSlope 5\xB0"
                                        "B100,\r\nL1,\r\n0\r\n"
                                        "\r\n2\r\nBridge,b,,A\r\n1,0,0,0,0\r\nt\r\nT0,0,AZNK1,D2\r\n0\r\n"
                                        "\r\n3\r\nPier,c,,A\r\n1,0,0,0,0\r\nt\r\nNATp+,0,S1,\r\n0\r\n"
                                        // rewrites that a second read would apply once more
                                        "\r\n4\r\nTwice,d,,A\r\n1,0,0,0,0\r\nt\r\nTAZNK1,AZNK2,D3\r\n0\r\n"
                                        "\r\n5\r\nBoth,e,,A\r\n1,0,0,0,0\r\nx\xB0"
                                        "Bc\r\nNATp+,0,S1,NATp+,0,S2\r\n0\r\n");
    struct Fields {
        std::string designation, text, description;
        bool operator==(const Fields&) const = default;
    };
    auto ownFields = [&] {
        std::vector<Fields> out;
        for (const auto& def : m_app->GetGleisList())
            if (def->m_strKind == "A")
                out.push_back({def->m_strDesignation, def->m_strText, def->m_strDescription});
        return out;
    };
    platform::MessageRecorder messages;
    LoadOwnSymbols(m_app.app());
    const std::vector<Fields> read = ownFields();
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].text, "Slope 5\xB0\n");
    EXPECT_EQ(read[0].description, "B100,\nL1,\n"); // the text's line end moved along
    for (int round = 0; round < 2; ++round) {
        m_app->m_bOwnSymbolsModified = true;
        ASSERT_TRUE(SaveOwnSymbols(m_app.app()));
        RemoveOwnSymbols(m_app.app());
        LoadOwnSymbols(m_app.app());
        EXPECT_EQ(ownFields(), read) << "round " << round;
    }
    EXPECT_EQ(messages.Count(), 0u);
}

// Line ends inside a text or description in memory do not split the record in the file.
TEST_F(OwnSymbolsTest, InnerLineEndsDoNotSplitARecord) {
    CGleisDef* def = Add(55000, "A", 1, "L10,\nL20,\n");
    def->m_strText = "two\nlines\n";
    Add(55001, "A", 2);
    m_app->m_bOwnSymbolsModified = true;
    ASSERT_TRUE(SaveOwnSymbols(m_app.app()));
    RemoveOwnSymbols(m_app.app());
    platform::MessageRecorder messages;
    LoadOwnSymbols(m_app.app());
    EXPECT_EQ(messages.Count(), 0u);
    ASSERT_EQ(Keys().size(), 5u);
    const CGleisDef& back = *m_app->GetGleisList().GetAt(1);
    EXPECT_EQ(back.m_strText, "twolines\n");
    EXPECT_EQ(back.m_strDescription, "L10,L20,\n");
    EXPECT_EQ(m_app->GetGleisList().GetAt(2)->m_strText, "Signal box\n");
}

// An own-symbol file read into a list that holds nothing before key 999 (position 0) is still
// an own-symbol file: the library's parameters stay and every record is read.
TEST_F(OwnSymbolsTest, OwnSymbolsReadAtTheFrontAreNoMainLibrary) {
    CGleisList& list = m_app->GetGleisList();
    list.DeleteAt(0); // key 999 first now
    ASSERT_EQ(GetKey999Index(list), 0);
    m_app->m_fLibParam[0] = 7.0f;
    ScopedTrackApp<>::WriteFile(File(),
                                "Eigene Symboldatei\r\n\r\n1\r\na,b,,A\r\n1,0,0,0,0\r\nt\r\nL1,\r\n0\r\n"
                                "\r\n2\r\nc,d,,A\r\n1,0,0,0,0\r\nt\r\nL2,\r\n0\r\n");
    platform::MessageRecorder messages;
    LoadOwnSymbols(m_app.app());
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Last().text : "");
    EXPECT_EQ(Keys(), (std::vector<uint16_t>{55000, 55001, 999, 60000}));
    EXPECT_EQ(m_app->m_fLibParam[0], 7.0f);
}

TEST_F(OwnSymbolsTest, UnchangedSymbolsAreNotWritten) {
    ScopedTrackApp<>::WriteFile(File(), "old");
    Add(55000, "A", 1);
    m_app->m_bOwnSymbolsModified = false;
    EXPECT_TRUE(SaveOwnSymbols(m_app.app()));
    EXPECT_EQ(ReadBytes(File()), "old");
}

TEST_F(OwnSymbolsTest, FailedSaveKeepsTheOldFileAndTheFlag) {
    ScopedTrackApp<>::WriteFile(File(), "old content");
    Add(55000, "A", 1);
    m_app->m_bOwnSymbolsModified = true;
    // Writing stops after a few bytes, for the super-user too: the file-size limit binds everyone.
    struct rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit small = before;
    small.rlim_cur = 16;
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    platform::MessageRecorder messages;
    const bool saved = SaveOwnSymbols(m_app.app());
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(m_app->m_bOwnSymbolsModified);
    EXPECT_EQ(ReadBytes(File()), "old content");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text.rfind("An error occured while saving the own symbols !", 0), 0u);
    EXPECT_EQ(messages.Last().flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);
}

TEST_F(OwnSymbolsTest, SaveIntoMissingFolderFails) {
    m_app->m_strSymbolDir = (m_symbols / "missing").string();
    m_app->m_bOwnSymbolsModified = true;
    platform::MessageRecorder messages;
    EXPECT_FALSE(SaveOwnSymbols(m_app.app()));
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_TRUE(m_app->m_bOwnSymbolsModified);
}

TEST_F(OwnSymbolsTest, FileOfOnlyItsTitleAddsNothing) {
    ScopedTrackApp<>::WriteFile(File(), "Eigene Symboldatei\r\n");
    platform::MessageRecorder messages;
    LoadOwnSymbols(m_app.app());
    EXPECT_EQ(Keys(), (std::vector<uint16_t>{3000, 999, 60000}));
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(OwnSymbolsTest, FullRangeRemovesWhatWasReadAndSaysSoOnce) {
    for (uint16_t key = 55000; key <= 64999; ++key)
        if (key != 60000)
            Add(key, "F");
    ScopedTrackApp<>::WriteFile(File(),
                                "Eigene Symboldatei\r\n\r\n1\r\na,b,,A\r\n1,0,0,0,0\r\nt\r\nL1,\r\n0\r\n\r\n"
                                "2\r\nc,d,,A\r\n1,0,0,0,0\r\nt\r\nL2,\r\n0");
    const std::vector<uint16_t> before = Keys();
    platform::MessageRecorder messages;
    LoadOwnSymbols(m_app.app());
    // exactly the two definitions read went; every generated one is still there
    EXPECT_EQ(Keys(), before);
    for (const auto& def : m_app->GetGleisList())
        EXPECT_NE(def->m_strKind, "A") << def->m_nKey;
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "Symbol memory is complete !");
}

TEST_F(OwnSymbolsTest, MissingFolderWarnsAtLoad) {
    m_app->m_strSymbolDir = (m_symbols / "missing").string();
    platform::MessageRecorder messages;
    EXPECT_TRUE(LoadOwnSymbols(m_app.app()));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text.rfind("The \"Own symbols\" would be saved in a seperate file.", 0), 0u);
    EXPECT_EQ(Keys(), (std::vector<uint16_t>{3000, 999, 60000}));
}

TEST_F(OwnSymbolsTest, ChosenSymbolsAppendToAnotherFile) {
    const CGleisDef* a = Add(55000, "A", 1);
    const CGleisDef* b = Add(55001, "A", 2, "NT0,0," + std::string(120, 'L') + ",A#\n");
    const fs::path other = m_symbols / "other.tre";
    const std::string old = "Eigene Symboldatei\r\n\r\n1\r\nx,y,,A\r\n1.0,0.0,0,0,0\r\nt\r\nL1,\r\n0\r\n";
    ScopedTrackApp<>::WriteFile(other, old);
    ASSERT_TRUE(AppendSymbolRecords(other, {a, b}));
    const std::string bytes = ReadBytes(other);
    EXPECT_EQ(bytes.rfind(old + "\r\n55000\r\nStellwerk,SW55000,", 0), 0u) << bytes;
    EXPECT_EQ(bytes.find("\r\r"), std::string::npos);
    // the file reads back with all three records
    CGleisList& list = m_app->GetGleisList();
    const int size = list.GetSize();
    platform::MessageRecorder messages;
    ASSERT_TRUE(list.ReadLibraryFile(other, GetKey999Index(list), false, LibraryFileKind::Secondary));
    EXPECT_EQ(list.GetSize(), size + 3);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(list.GetAt(GetKey999Index(list) - 1)->m_strDescription, b->m_strDescription);

    // a file that does not exist yet starts with its title; a missing folder fails
    const fs::path fresh = m_symbols / "fresh.tre";
    ASSERT_TRUE(AppendSymbolRecords(fresh, {a}));
    EXPECT_EQ(ReadBytes(fresh).rfind("Eigene Symboldatei\r\n\r\n55000\r\n", 0), 0u);
    EXPECT_FALSE(AppendSymbolRecords(m_symbols / "missing" / "x.tre", {a}));
    EXPECT_FALSE(fs::exists(m_symbols / "missing"));
}

} // namespace
