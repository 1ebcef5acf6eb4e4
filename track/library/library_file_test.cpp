/*
 * Drives the library loader by writing small track, general and base plate files into a scoped
 * application's program folder, loading them, and comparing the resulting list, header values and
 * reported messages. Record and MainLibrary compose the file text, and the fixture's LoadMain
 * stores it as test.trl and runs the whole load, so one call covers the main file, general.trl and
 * basispl.trl together. The plain tests need no application: they feed bytes to CLibFile and
 * CLibFileWriter and check that wrapping and continuation undo each other. The last test loads the
 * real data folder one system at a time.
 */
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "track/library/gleis_list.h"
#include "track/library/library_file.h"
#include "track/library/scoped_track_app.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::MessageRecorder;

// Library text and messages are single-byte strings, so the umlaut is written as one escaped byte.
// The escape ends before the 'l' because that is no hex digit.
constexpr const char* kKeyMessage = "FEHLER ! Artikelnummer ung\xFCltig !";

// A record in the file form; `sep` follows the end-count line.
std::string Record(int key, const std::string& names, const std::string& numbers, const std::string& text,
                   const std::string& description, int ends, const std::string& sep = "\n") {
    // The default separator leaves an empty line after the record, which makes the reader expect
    // another one. The last record of a file therefore passes "" as sep, unless a test wants the
    // message about an invalid key.
    return std::to_string(key) + "\n" + names + "\n" + numbers + "\n" + text + "\n" + description + "\n" +
           std::to_string(ends) + "\n" + sep;
}

// A main library: header, conversion block, connection block and records (last one without separator).
std::string MainLibrary(const std::string& records, const std::string& konvert = "1,2,3,4\n",
                        const std::string& verbind = "3100,1,360,30\n3010,0,188.3,0\n") {
    // An empty line ends the header, the conversion block and the connection block in turn. Both
    // block arguments must bring their own line ends; "" gives an empty block, since the closing
    // empty line is added here anyway.
    return "Testbahn\nb: 12\nB: Name rest\n> Gleise\n> Zubehoer\n\n" + konvert + "\n" + verbind + "\n" +
           records;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own application and
// folders and no general.trl or basispl.trl from a test before it.
class LibraryFileTest : public ::testing::Test {
protected:
    // The file name must match the one LoadMain writes, because LoadTrackLibrary gets no path and
    // goes by the installed system.
    void SetUp() override { m_app->AddInstalledSystem(7, "test.trl", "Test", 0); }

    CGleisList& List() { return m_app->GetGleisList(); }
    std::vector<int> Keys() {
        std::vector<int> keys;
        for (const auto& def : List())
            keys.push_back(def->m_nKey);
        return keys;
    }
    // Overwrites test.trl, so a test can load several variants in a row. The result stands for the
    // whole load: it is false when basispl.trl is missing, even though the main records were read
    // and stay in the list.
    bool LoadMain(const std::string& text) {
        m_app.WriteProgramFile("test.trl", text);
        return m_app->LoadTrackLibrary();
    }
    // Supplies keys 1 and 2 (general) and 5000 (plates). Tests that expect a successful main load
    // need at least the plates file.
    void WriteGeneralAndPlates() {
        m_app.WriteProgramFile("general.trl", "Allgemein\n\n" +
                                                  Record(1, "Pfeil,,,G", "0,0,0", "Pfeil", "L50,#", 0, "\n") +
                                                  Record(2, "Text,,,G", "0,0,0", "Text", "AS5,#", 0, ""));
        m_app.WriteProgramFile(
            "basispl.trl", "Platten\n\n" + Record(5000, "Platte,,,G", "0,0,0", "Platte", "T0,100,#", 0, ""));
    }

    ScopedTrackApp<> m_app;
};

TEST_F(LibraryFileTest, GeneralAndBasePlatesGoBeforeTheHeaderRecord) {
    WriteGeneralAndPlates();
    MessageRecorder messages;
    // Key 3100 stands behind key 999 on purpose of the check: the general symbols and plates must
    // land directly before 999, not at the end of the list, and 3100 must keep its place after it.
    const std::string records = Record(3010, "G1,,,G", "1,188.3,0", "Gerade", "Dp+,b,BL188.3,#", 2) +
                                Record(999, "Kopf,,,G", "0,0,0", "Kopf", "#", 0) +
                                Record(3100, "R1,,,B", "1,360,30", "Bogen", "K30,360,#", 2, "");
    ASSERT_TRUE(LoadMain(MainLibrary(records)));
    EXPECT_EQ(messages.Count(), 0u);
    // Keys 1 and 2 of the general file stay; its definitions keep their file order.
    EXPECT_EQ(Keys(), (std::vector<int>{3010, 1, 2, 5000, 999, 3100}));
    // Inserting in the middle shifts positions, so each key is looked up again through both the
    // list and the application, and both must give the same object.
    for (int key : {3010, 1, 2, 5000, 999, 3100}) {
        CGleisDef* def = nullptr;
        ASSERT_TRUE(List().FindByKey(static_cast<uint16_t>(key), def)) << key;
        EXPECT_EQ(def->m_nKey, key);
        EXPECT_EQ(m_app->FindGleisDef(static_cast<uint16_t>(key)), def);
    }
    EXPECT_EQ(List().FindByName("Pfeil")->m_nKey, 1);
    EXPECT_EQ(List().FindByName("Platte")->m_nKey, 5000);
    // Position 0 is 3010 from the main file, position 1 is key 1 from general.trl and position 3
    // is the plate 5000; the flag tells the main library's definitions from the added ones.
    EXPECT_EQ(List().GetAt(0)->m_bSecondary, 0);
    EXPECT_EQ(List().GetAt(1)->m_bSecondary, 1);
    EXPECT_EQ(List().GetAt(3)->m_bSecondary, 1);
    EXPECT_EQ(List().m_bOwnRange, 0);
}

TEST_F(LibraryFileTest, RecordFieldsAndHeader) {
    // The line with a single '/' in front of the key is skipped. The numbers line has five fields
    // here, while most records in these tests stop after three; the last two are the category and
    // system codes.
    const std::string records =
        "/ comment before the key\n" + Record(3010, "G1,Art 61110,g1.fwk,W", "1.5,188.3,2,152,3001",
                                              "Gerade 188\xB0", "Dp+,b,BL188.3,#A#B#", 3);
    ASSERT_FALSE(LoadMain(MainLibrary(records))); // no basispl.trl
    ASSERT_EQ(List().GetSize(), 1);
    const CGleisDef& def = *List().GetAt(0);
    EXPECT_EQ(def.m_strDesignation, "G1");
    EXPECT_EQ(def.m_strSecondName, "Art 61110");
    EXPECT_EQ(def.m_strModelFile, "g1.fwk");
    EXPECT_EQ(def.m_strKind, "W");
    EXPECT_FLOAT_EQ(def.m_fFirstNumber, 1.5f);
    EXPECT_FLOAT_EQ(def.m_fLength, 188.3f);
    EXPECT_FLOAT_EQ(def.m_fThirdNumber, 2.0f);
    EXPECT_EQ(def.m_nCategoryCode, 152);
    EXPECT_EQ(def.m_nSystemCode, 3001);
    // Text and description keep their '\n' in memory, so comparisons elsewhere in these tests
    // append it too.
    EXPECT_EQ(def.m_strText, "Gerade 188\xB0\n");
    EXPECT_EQ(def.m_strDescription, "Dp+,b,BL188.3,#A#B#\n");
    EXPECT_EQ(def.m_nEndCount, 3);
    EXPECT_EQ(def.m_nVariantCount, 2);
    // This test writes no g1.fwk, yet the flag is set for a main library record. A general symbol
    // with a missing model file gets 0, as the scaling test shows.
    EXPECT_EQ(def.m_bHas3D, 1);
    EXPECT_EQ(def.m_nCategoryIndex, -1);

    EXPECT_FLOAT_EQ(m_app->GetLibParam('b'), 12.0f);
    EXPECT_EQ(m_app->GetLibTextParam('B'), "Name");
    EXPECT_EQ(List().m_arrGtLines, (std::vector<std::string>{"Gleise", "Zubehoer"}));
    ASSERT_EQ(List().m_arrKonvert.size(), 1u);
    EXPECT_EQ(List().m_arrKonvert[0].nValues[3], 4);
}

TEST_F(LibraryFileTest, HeaderLines) {
    struct Case {
        std::string line;
        char letter;
        float number;
        std::string text;
    };
    // A number is read from right after the colon, skipping blanks and ignoring what follows it,
    // so "c:  16.5mm" gives 16.5 and "b:1" gives 1. A text starts at the fourth character,
    // whatever the second and third are, so "B=Name" gives "ame", and it ends at a blank or tab. A
    // bare "b:" leaves the earlier 5 in place.
    const std::vector<Case> cases = {
        {"b: 12", 'b', 12.0f, ""}, {"c:  16.5mm", 'c', 16.5f, ""}, {"B: Name rest", 'B', 0, "Name"},
        {"B=Name", 'B', 0, "ame"}, {"b:1", 'b', 1.0f, ""},         {"b: 5\nb:", 'b', 5.0f, ""},
        {"Z: a\tb", 'Z', 0, "a"},
    };
    for (const Case& c : cases) {
        // The first of the four line ends closes the header line; the other three are the empty
        // lines ending the header, the empty conversion block and the empty connection block. The
        // result is ignored because the load fails without basispl.trl, but the header values are
        // set by then.
        LoadMain("T\n" + c.line + "\n\n\n\n" + Record(1010, "A,,,G", "0,0,0", "t", "d", 0, ""));
        // Lower-case letters name number parameters and upper-case letters name text parameters;
        // in ASCII the lower-case ones compare greater or equal to 'a'.
        if (c.letter >= 'a')
            EXPECT_FLOAT_EQ(m_app->GetLibParam(c.letter), c.number) << c.line;
        else
            EXPECT_EQ(m_app->GetLibTextParam(c.letter), c.text) << c.line;
    }
}

TEST_F(LibraryFileTest, MainLibraryResetsHeaderAndLaterFilesAddToIt) {
    // The general file has a header of its own. Its "d" and its '>' line must add to the values
    // from test.trl instead of replacing them.
    m_app.WriteProgramFile("general.trl",
                           "G\nd: 4\n> Signale\n\n" + Record(1, "Signale,,,G", "0,0,0", "t", "d", 0, ""));
    LoadMain("T\na: 1\nb: 2\n\n\n\n" + Record(1010, "A,,,G", "0,0,0", "t", "d", 0, ""));
    EXPECT_FLOAT_EQ(m_app->GetLibParam('a'), 1.0f);
    EXPECT_FLOAT_EQ(m_app->GetLibParam('d'), 4.0f);
    EXPECT_EQ(List().m_arrGtLines, (std::vector<std::string>{"Signale"}));
    m_app.WriteProgramFile("general.trl", "G\n\n");
    // The second load names neither "a" nor "d", so both must fall back to 0; values left from the
    // first load would show here.
    LoadMain("T\nb: 3\n\n\n\n" + Record(1010, "A,,,G", "0,0,0", "t", "d", 0, ""));
    EXPECT_FLOAT_EQ(m_app->GetLibParam('a'), 0.0f);
    EXPECT_FLOAT_EQ(m_app->GetLibParam('d'), 0.0f);
    EXPECT_FLOAT_EQ(m_app->GetLibParam('b'), 3.0f);
}

TEST_F(LibraryFileTest, ConnectionRecordsAndAutoConnectFlags) {
    // The profile string holds one character per connection record, in file order, with '-' for
    // switched off. It covers only three of the five records, and the two beyond its end count as
    // enabled.
    m_app->Profile().WriteString("AutoVerbind", "test.trl", "1-1");
    // Fields are key, variant, radius or length, and angle in degrees. Integers follow the C
    // prefixes: 0x10 is key 16 and 010 is variant 8.
    const std::string verbind =
        "/ pieces\n3100,1,360,30\n3010,0,188.3,0\n3101,0,360,-30\n0x10,010,1,1\n5,0,1,1\n";
    LoadMain(MainLibrary(Record(1010, "A,,,G", "0,0,0", "t", "d", 0, ""), "/ none\n", verbind));
    const auto& records = List().m_arrGleisVerbind;
    ASSERT_EQ(records.size(), 5u);
    EXPECT_TRUE(List().m_arrKonvert.empty());
    // For radius 360 and 30 degrees the half angle is 15 degrees, or 0.2618 rad, and the chord is
    // 2 * 360 * sin(15°) = 186.35. With angle 0 the third field is itself the length, 188.3. A
    // negative angle makes both half angle and chord negative.
    EXPECT_NEAR(records[0].fHalfAngle, 0.2618f, 1e-4f);
    EXPECT_NEAR(records[0].fChord, 186.35f, 0.01f);
    EXPECT_EQ(records[0].nKey, 3100);
    EXPECT_EQ(records[0].nVariant, 1);
    EXPECT_FLOAT_EQ(records[1].fChord, 188.3f);
    EXPECT_FLOAT_EQ(records[1].fHalfAngle, 0.0f);
    EXPECT_NEAR(records[2].fHalfAngle, -0.2618f, 1e-4f);
    EXPECT_NEAR(records[2].fChord, -186.35f, 0.01f);
    EXPECT_EQ(records[3].nKey, 16);
    EXPECT_EQ(records[3].nVariant, 8);
    std::vector<int> enabled;
    for (const auto& r : records)
        enabled.push_back(r.bEnabled);
    EXPECT_EQ(enabled, (std::vector<int>{1, 0, 1, 1, 1}));

    // Saving writes one character for every record, so the three-character string grows to five:
    // "1-11-". The file is then loaded afresh to check what reached the disk.
    List().m_arrGleisVerbind[4].bEnabled = 0;
    List().SaveAutoConnectFlags();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(m_app.DataDir() / "track.ini"));
    EXPECT_EQ(ini.GetString("AutoVerbind", "test.trl"), "1-11-");
}

TEST_F(LibraryFileTest, FaultyBlockLinesEndTheLoad) {
    WriteGeneralAndPlates();
    struct Case {
        std::string konvert, verbind, message;
    };
    // In the last case the first empty line ends the connection block and the one added by
    // MainLibrary is then read as the key of the first record, which gives the message about the
    // key and not one about the block.
    const std::vector<Case> cases = {
        {"1,2,3\n", "", "FEHLER ! KonvertDaten fehlerhaft !"},
        {"1,2,3,4\nx\n", "", "FEHLER ! KonvertDaten fehlerhaft !"},
        {"", "3100,1,360\n", "FEHLER ! GleisVerbindDaten fehlerhaft !"},
        {"", "3100,1,360,30\n\n", ""}, // the second empty line is the (empty) separator: records follow
    };
    for (const Case& c : cases) {
        MessageRecorder messages;
        const bool ok =
            LoadMain(MainLibrary(Record(1010, "A,,,G", "0,0,0", "t", "d", 0, ""), c.konvert, c.verbind));
        if (c.message.empty()) {
            EXPECT_EQ(messages.Count(), 1u); // the key line is empty: "Artikelnummer ungültig"
            continue;
        }
        EXPECT_FALSE(ok) << c.konvert << c.verbind;
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, c.message);
        EXPECT_EQ(messages.Last().flags, platform::MB_OK);
        EXPECT_EQ(List().GetSize(), 0) << "nothing of the file, nor the general files, is read";
    }
}

TEST_F(LibraryFileTest, FaultyRecordsEndTheFileButKeepWhatWasRead) {
    WriteGeneralAndPlates();
    struct Case {
        std::string tail;
        std::string message;
    };
    // Ends with its separator, so each tail starts exactly where the reader expects the next key
    // line.
    const std::string first = Record(1010, "A,,,G", "0,0,0", "t", "d", 0);
    // A key must be a number other than 0. A bad key or a short numbers line is reported, while a
    // record cut off by the end of the file is dropped without a message.
    const std::vector<Case> cases = {
        {"abc\nB,,,G\n0,0,0\nt\nd\n0\n", kKeyMessage},
        {"0\nB,,,G\n0,0,0\nt\nd\n0\n", kKeyMessage},
        {"\n", kKeyMessage}, // an empty line after the last record asks for one more
        {"1011\nKurz,,,G\n0,0\nt\nd\n0\n", "FEHLER ! Gleisbeschreibung fehlerhaft : Kurz"},
        {"1011\nB,,,G\n", ""}, // the file ends inside a record: quietly not added
        {"1011\nB,,,G\n0,0,0\nt\nd\n", ""},
    };
    for (const Case& c : cases) {
        MessageRecorder messages;
        // A faulty record ends only the reading of the main file: the record before it stays, the
        // general files are still added and the load succeeds.
        EXPECT_TRUE(LoadMain(MainLibrary(first + c.tail))) << c.tail;
        if (c.message.empty()) {
            EXPECT_EQ(messages.Count(), 0u) << c.tail;
        } else {
            ASSERT_EQ(messages.Count(), 1u) << c.tail;
            EXPECT_EQ(messages.Last().text, c.message);
        }
        // Without a key-999 record the general symbols follow the main library's.
        EXPECT_EQ(Keys(), (std::vector<int>{1010, 1, 2, 5000})) << c.tail;
    }
}

TEST_F(LibraryFileTest, RecordMessageComesAfterTheRecordsAreAdded) {
    // Both records carry the separator, so the empty line after the second asks for a third record
    // and triggers the message about the key.
    const auto path = m_app.WriteProgramFile("x.tre", "T\n\n" + Record(1010, "A,,,G", "0,0,0", "t", "d", 0) +
                                                          Record(1011, "B,,,G", "0,0,0", "t", "d", 0));
    int sizeAtMessage = -1;
    // The handler notes the list size at the moment of the message; -1 would mean that none came.
    // It captures a local variable by reference, so the previous handler must be put back before
    // the test returns.
    auto previous = platform::SetMessageHandler([&](const platform::Message&) {
        sizeAtMessage = List().GetSize();
        return platform::IDOK;
    });
    EXPECT_TRUE(List().ReadLibraryFile(path, 1, false, LibraryFileKind::Secondary));
    platform::SetMessageHandler(std::move(previous));
    EXPECT_EQ(sizeAtMessage, 2);
}

TEST_F(LibraryFileTest, MissingFiles) {
    MessageRecorder messages;
    EXPECT_FALSE(List().ReadLibraryFile(m_app.ProgramDir() / "none.trl", 0, false, LibraryFileKind::Main));
    EXPECT_FALSE(
        List().ReadLibraryFile(m_app.ProgramDir() / "none.tre", 3, false, LibraryFileKind::Secondary));
    // Missing general.trl is ignored; missing basispl.trl fails the main library.
    m_app.WriteProgramFile("basispl.trl", "P\n\n" + Record(5000, "Platte,,,G", "0,0,0", "t", "d", 0, ""));
    // Passes without a general.trl; only the plate is placed before key 999.
    const std::string main = MainLibrary(Record(1010, "A,,,G", "0,0,0", "t", "d", 0) +
                                         Record(999, "K,,,G", "0,0,0", "t", "#", 0, ""));
    EXPECT_TRUE(LoadMain(main));
    EXPECT_EQ(Keys(), (std::vector<int>{1010, 5000, 999}));
    std::filesystem::remove(m_app.ProgramDir() / "basispl.trl");
    EXPECT_FALSE(LoadMain(main));
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(LibraryFileTest, EmptyAndTitleOnlyFiles) {
    WriteGeneralAndPlates();
    MessageRecorder messages;
    for (const std::string text : {"", "Eigene Symboldatei\n", "Eigene Symboldatei", "T\nb: 1\n"}) {
        // Clears what the LoadMain of the previous round may have left, so that the size check
        // sees only this file.
        List().Unload(true);
        const auto path = m_app.WriteProgramFile("own.tre", text);
        EXPECT_TRUE(List().ReadLibraryFile(path, 1, false, LibraryFileKind::Secondary));
        EXPECT_EQ(List().GetSize(), 0);
        // As a main library it is refused: it holds no definition.
        EXPECT_FALSE(LoadMain(text));
        EXPECT_FALSE(List().HasMainLibrary());
    }
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(LibraryFileTest, KeysOfOwnSymbolsAndDuplicates) {
    WriteGeneralAndPlates();
    // The second 1010 repeats a key within the same file and is dropped.
    ASSERT_TRUE(LoadMain(MainLibrary(Record(1010, "A,,,G", "0,0,0", "t", "d", 0) +
                                     Record(1010, "Dup,,,G", "0,0,0", "t", "d", 0) +
                                     Record(999, "K,,,G", "0,0,0", "t", "#", 0, ""))));
    EXPECT_EQ(Keys(), (std::vector<int>{1010, 1, 2, 5000, 999}));
    EXPECT_EQ(List().m_bOwnRange, 0);
    // Keys up to 900 are moved into the own range by adding 55000: 7 becomes 55007 and 900 becomes
    // 55900, while 901 stays. Key 1010 is added although the main library already has it, so
    // duplicates are refused within a file but not across these two.
    const auto own = m_app.WriteProgramFile(
        "symbole.tre", "Eigene Symboldatei\n\n" + Record(7, "Mein,,,A", "0,0,0", "t", "d", 0) +
                           Record(900, "Auch,,,A", "0,0,0", "t", "d", 0) +
                           Record(901, "Nicht,,,A", "0,0,0", "t", "d", 0) +
                           Record(1010, "Wieder,,,A", "0,0,0", "t", "d", 0, ""));
    // Position 4 is that of key 999, so the own symbols go in front of it in file order.
    ASSERT_TRUE(List().ReadLibraryFile(own, 4, false, LibraryFileKind::Secondary));
    EXPECT_EQ(Keys(), (std::vector<int>{1010, 1, 2, 5000, 55007, 55900, 901, 1010, 999}));
    EXPECT_EQ(List().m_bOwnRange, 1);
    EXPECT_EQ(List().GetAt(4)->m_strKind, "A");
    // A macro's symbol file gives kind F.
    const auto macro =
        m_app.WriteProgramFile("plan.trs", "S\n\n" + Record(3, "M,,,A", "0,0,0", "t", "d", 0, ""));
    ASSERT_TRUE(List().ReadLibraryFile(macro, List().GetSize(), false, LibraryFileKind::Secondary));
    EXPECT_EQ(List().GetAt(List().GetSize() - 1)->m_nKey, 55003);
    EXPECT_EQ(List().GetAt(List().GetSize() - 1)->m_strKind, "F");
}

TEST_F(LibraryFileTest, SecondaryFileRewrites) {
    struct Case {
        std::string text, description, wantText, wantDescription;
    };
    // A 'B' is inserted before the K of "AZNK" and before the next D behind it, or "NATp+" becomes
    // "NATp-"; only one of the two happens, and neither at position 0. Text after a degree sign
    // moves to the front of the description as a line of its own, unless the sign comes first. The
    // literals are split after \xB0 because a following 'B' would be taken as another hex digit.
    const std::vector<Case> cases = {
        {"t", "XAZNK5,L3,D4,#", "t\n", "XAZNBK5,L3,BD4,#\n"},
        {"t", "AZNK5,D4,#", "t\n", "AZNK5,D4,#\n"}, // at position 0: untouched
        {"t", "XDAZNK5,#", "t\n", "XDAZNBK5,#\n"},  // no 'D' behind the K
        {"t", "LNATp+,0,S1,#", "t\n", "LNATp-,0,S1,#\n"},
        {"Weiche 15\xB0"
         "Bogen",
         "L5,#", "Weiche 15\xB0\n", "Bogen\nL5,#\n"},
        {"\xB0"
         "B",
         "L5,#",
         "\xB0"
         "B\n",
         "L5,#\n"},
        {"t", "XAZNK5,D1,NATp+,0,S", "t\n", "XAZNBK5,BD1,NATp+,0,S\n"}, // only the first rewrite
        {"t", "L5,#", "t\n", "L5,#\n"},
    };
    for (const Case& c : cases) {
        List().Unload(true);
        const auto path = m_app.WriteProgramFile(
            "x.tre", "T\n\n" + Record(2000, "A,,,G", "0,0,0", c.text, c.description, 0, ""));
        ASSERT_TRUE(List().ReadLibraryFile(path, 1, false, LibraryFileKind::Secondary));
        ASSERT_EQ(List().GetSize(), 1);
        EXPECT_EQ(List().GetAt(0)->m_strText, c.wantText) << c.description;
        EXPECT_EQ(List().GetAt(0)->m_strDescription, c.wantDescription) << c.description;
        // The main library keeps its descriptions as they stand.
        LoadMain(MainLibrary(Record(2000, "A,,,G", "0,0,0", c.text, c.description, 0, "")));
        EXPECT_EQ(List().GetAt(0)->m_strDescription, c.description + "\n");
    }
}

TEST_F(LibraryFileTest, GeneralSymbolsAreScaledAndCategorised) {
    // The file is stored as "Haus.FWK" but the record names "haus.fwk"; the model must be found
    // regardless of case.
    ScopedTrackApp<>::WriteFile(m_app.ProgramDir() / "Models" / "Haus.FWK", "x");
    m_app->ClearInstalledSystems();
    m_app->AddInstalledSystem(9, "test.trl", "N", 4); // ratio 0.544
    m_app.WriteProgramFile("general.trl",
                           "G\n> Signale\n\n" +
                               Record(1, "Haus,,haus.fwk,G", "10,5,100", "t", "T30,100,L50,", 0) +
                               Record(2, "Signale,,,G", "0,0,0", "t", "Tp+,b,Kp-,-b,C1,2,3,L", 0) +
                               Record(3, "Weiter,,fehlt.fwk,G", "0,0,0", "t", "D", 0, ""));
    m_app.WriteProgramFile("basispl.trl", "P\n\n");
    // The parameter b = 10 comes from this header, so it must be known before the general symbols
    // are scaled.
    ASSERT_TRUE(LoadMain("T\nb: 10\n\n\n\n" + Record(999, "K,,,G", "0,0,0", "t", "#", 0, "")));
    ASSERT_EQ(Keys(), (std::vector<int>{1, 2, 3, 999}));
    const CGleisDef& house = *List().GetAt(0);
    // Only lengths change, written with two decimals: 100 * 0.544 = 54.40 and 50 * 0.544 = 27.20,
    // while the 30 after T stays.
    EXPECT_EQ(house.m_strDescription, "T30,54.40,L27.20,\n");
    EXPECT_FLOAT_EQ(house.m_fFirstNumber, 10.0f / 0.544f);
    EXPECT_FLOAT_EQ(house.m_fThirdNumber, 100.0f * 0.544f);
    EXPECT_FLOAT_EQ(house.m_fLength, 5.0f);
    EXPECT_EQ(house.m_bHas3D, 1);
    EXPECT_EQ(house.m_nCategoryIndex, -1);
    // The letter is replaced by its value first: b gives 10 * 0.544 = 5.44 and -b gives -5.44. In
    // the C command only the 2 is scaled, to 1.09, and the final L without a number stays as it
    // is.
    EXPECT_EQ(List().GetAt(1)->m_strDescription, "Tp+,5.44,Kp-,-5.44,C1,1.09,3,L\n");
    // The name equals the first '>' line of the header, so it opens category 0. Definitions after
    // it inherit that index, the one before it keeps -1, and so does the main library's record.
    EXPECT_EQ(List().GetAt(1)->m_nCategoryIndex, 0);
    EXPECT_EQ(List().GetAt(2)->m_nCategoryIndex, 0); // carried over
    EXPECT_EQ(List().GetAt(2)->m_bHas3D, 0);
    EXPECT_EQ(List().GetAt(3)->m_nCategoryIndex, -1);
}

TEST_F(LibraryFileTest, LineEndsAndTruncation) {
    WriteGeneralAndPlates();
    const std::string lf =
        MainLibrary(Record(3010, "G1,,,G", "1,188.3,0", "Gerade", "Dp+,b,_\nBL188.3,#", 2) +
                    Record(999, "Kopf,,,G", "0,0,0", "Kopf", "#", 0, ""));
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(LoadMain(crlf));
    ASSERT_EQ(Keys(), (std::vector<int>{3010, 1, 2, 5000, 999}));
    EXPECT_EQ(List().GetAt(0)->m_strDescription, "Dp+,b,BL188.3,#\n");
    EXPECT_EQ(List().GetAt(0)->m_strText, "Gerade\n");
    // Every prefix of the file reads without a crash; a load that succeeds has the general files.
    MessageRecorder messages;
    // Cuts at every byte, including between CR and LF and inside each block. The bounds follow
    // from the records: three come from the general files, and two more at most from the main
    // file.
    for (std::size_t n = 0; n <= crlf.size(); ++n) {
        if (LoadMain(crlf.substr(0, n))) {
            EXPECT_GE(List().GetSize(), 3) << n;
        }
        EXPECT_LE(List().GetSize(), 5) << n;
    }
}

TEST(ReadContinued, LogicalLines) {
    struct Case {
        std::string file;
        std::vector<std::string> lines;
    };
    // In "a_b_\nc\n" the last '_' and the line end go, leaving "a_b", and the next line is
    // appended to give "a_bc\n". A "//" line between two parts is skipped whole, so its own '_'
    // has no effect.
    const std::vector<Case> cases = {
        {"abc\nxyz\n", {"abc\n", "xyz\n"}},
        {"ab_\ncd\n", {"abcd\n"}},
        {"ab_zz\ncd", {"abcd"}},        // the text after the last '_' is dropped
        {"a_b_\nc\n", {"a_bc\n"}},      // only the last '_' counts
        {"a_#\nb\n", {"a_#\n", "b\n"}}, // '#' after the last '_' ends the line
        {"a#_\nb\n", {"a#b\n"}},        // '#' before it does not
        {"//skip\nab_\n//skip_\ncd\n", {"abcd\n"}},
        {"ab_\n", {"ab"}}, // the end of the file ends the line
        {"ab_\r\ncd\r\n", {"abcd\n"}},
        {"\n", {"\n"}},
    };
    for (const Case& c : cases) {
        CLibFile file = CLibFile::FromBytes(c.file);
        for (const std::string& want : c.lines) {
            // Starts with old content to show that the reader empties the string instead of
            // appending to it.
            std::string got = "old";
            EXPECT_TRUE(file.ReadContinued(got));
            EXPECT_EQ(got, want) << c.file;
        }
        EXPECT_TRUE(file.AtEnd()) << c.file;
        std::string rest = "old";
        // Reading past the end still empties the string, so callers must use AtEnd, not the return
        // value, to stop.
        file.ReadContinued(rest);
        EXPECT_EQ(rest, "");
    }
}

std::string Wrapped(std::string_view text) {
    CLibFileWriter writer;
    WriteWrappedText(writer, text);
    return writer.Bytes();
}

TEST(WriteWrappedText, BreaksEvery80CharactersUnlessLittleRemains) {
    const std::string a80(80, 'a');
    const std::string b19(19, 'b');
    const std::string b20(20, 'b');
    struct Case {
        std::string text, written;
    };
    // 80 + 19 characters stay on one line, 80 + 20 are broken. In "my_pic.jpg,\n" the reader would
    // take the '_' of the name as a continuation and lose the rest, so a '_' is added at the end:
    // it becomes the last one, is dropped on reading, and the empty line behind it returns the
    // '\n'.
    const std::vector<Case> cases = {
        {"", ""},
        {a80, a80},
        {a80 + b19, a80 + b19}, // a rest of 20 or fewer (after the 80th) stays on the line
        {a80 + b20, a80 + "_\r\n" + b20},
        {a80 + b20 + "c", a80 + "_\r\n" + b20 + "c"},
        {a80 + a80 + b19, a80 + "_\r\n" + a80 + b19},
        {a80 + a80 + b20 + "\n", a80 + "_\r\n" + a80 + "_\r\n" + b20 + "\r\n"},
        // lines the continuation reader would misread get one more break
        {"G10,5,0,1,my_pic.jpg,\n", "G10,5,0,1,my_pic.jpg,_\r\n\r\n"},
        {"a_b", "a_b_\r\n"},
        {"a_#\n", "a_#\r\n"}, // a '#' behind the last '_' ends the line already
        {"a#_\n", "a#__\r\n\r\n"},
        {"//S,\n", "/_\r\n/S,\r\n"},
        {"///\n", "/_\r\n/_\r\n/\r\n"},
        {a80 + "//" + b20, a80 + "_\r\n/_\r\n/" + b20},
        {"a//", "a//"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrapped(c.text), c.written) << c.text.size();
}

TEST(WriteWrappedText, RoundTripsThroughTheContinuationReader) {
    std::vector<std::string> texts;
    // The lengths lie on both sides of the points where a break appears or disappears, and the
    // 11-character pattern puts different characters at each break.
    for (std::size_t n : {1u, 79u, 80u, 81u, 99u, 100u, 101u, 159u, 160u, 161u, 180u, 181u, 250u, 1700u}) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i)
            text += "L5,\xA1#Tp+_\xAC,"[i % 11];
        texts.push_back(text + "\n");
        text.erase(std::remove(text.begin(), text.end(), '#'), text.end());
        texts.push_back(text + "\n"); // underscores without a '#' behind them
        for (std::size_t i = 0; i < text.size(); i += 7)
            text[i] = '/';
        texts.push_back(text + "\n"); // slashes at line starts
    }
    texts.push_back(std::string(200, '\xA1') + "\n");
    // Slashes alone make every continued line start with "//", and underscores alone make every
    // line look continued.
    texts.push_back(std::string(170, '/') + "\n");
    texts.push_back(std::string(170, '_') + "\n");
    for (const std::string& text : texts) {
        CLibFileWriter writer;
        WriteWrappedText(writer, text);
        // A second text follows so that a surplus continuation mark would show: the reader would
        // join "next" to the first text.
        WriteWrappedText(writer, "next\n");
        CLibFile file = CLibFile::FromBytes(writer.Bytes());
        std::string back;
        file.ReadContinued(back);
        EXPECT_EQ(back, text) << text.size();
        file.ReadContinued(back);
        EXPECT_EQ(back, "next\n");
    }
}

TEST_F(LibraryFileTest, RecordsWrittenAndReadBack) {
    std::string longText(150, 't');
    longText += "\n";
    std::string longDescription;
    while (longDescription.size() < 300)
        longDescription += "Tp+,b,K30,360,\xA1Name\xACZeile,";
    longDescription += "#\n";
    // The category code is given as 152 + 256, but only 152 is written and read back.
    CGleisDef a(55001, "Haus", "Nr 12", "haus.fwk", "A", 1.5f, 120.0f, 7.0f, longText, longDescription, 2, 0,
                152 + 256, -3, -1);
    CGleisDef b(55002, "Leer", "", "", "A", 0.0f, 0.0f, 0.0f, "kein Zeilenende", "L5,#", 0, 0, 0, 0, -1);
    CLibFileWriter writer;
    writer.Write("Eigene Symboldatei\n");
    // Each record begins with an empty line. The first one ends the header after the title, the
    // second separates the records, and none follows the last, so reading back gives no message.
    WriteLibraryRecord(writer, a);
    WriteLibraryRecord(writer, b);
    const auto path = m_app.DataDir() / "symbole.tre";
    ASSERT_EQ(writer.Commit(path), "");
    const std::string bytes = *platform::ReadFile(path);
    // The first '\n' must directly follow a '\r'. The file is read as raw bytes, so the CR LF
    // pairs are visible.
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
    EXPECT_NE(bytes.find("\r\n1.5,120.0,7,152,-3\r\n"), std::string::npos);

    MessageRecorder messages;
    ASSERT_TRUE(List().ReadLibraryFile(path, 0 + 1, false, LibraryFileKind::Secondary));
    EXPECT_EQ(messages.Count(), 0u);
    ASSERT_EQ(List().GetSize(), 2);
    const CGleisDef& r = *List().GetAt(0);
    EXPECT_EQ(r.m_nKey, 55001);
    EXPECT_EQ(r.GetFullName(), "HausNr 12");
    EXPECT_EQ(r.m_strModelFile, "haus.fwk");
    EXPECT_EQ(r.m_strKind, "A");
    // 150 characters come back whole although the text is read without continuation; a wrap as
    // used for the description would have split them.
    EXPECT_EQ(r.m_strText, longText);
    EXPECT_EQ(r.m_strDescription, longDescription);
    EXPECT_FLOAT_EQ(r.m_fFirstNumber, 1.5f);
    EXPECT_EQ(r.m_nCategoryCode, 152);
    EXPECT_EQ(r.m_nEndCount, 2);
    EXPECT_EQ(List().GetAt(1)->m_strText, "kein Zeilenende\n");
    EXPECT_EQ(List().GetAt(1)->m_strDescription, "L5,#\n");

    // The folder does not exist, so Commit must return an error text instead of "".
    EXPECT_NE(writer.Commit(m_app.DataDir() / "missing" / "x.tre"), "");
}

TEST_F(LibraryFileTest, DeleteIfEmpty) {
    const auto path = m_app.DataDir() / "leer.tre";
    // The file does not exist yet: opening creates it, and being empty it is removed again.
    EXPECT_TRUE(DeleteIfEmpty(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    ScopedTrackApp<>::WriteFile(path, "x");
    EXPECT_TRUE(DeleteIfEmpty(path));
    EXPECT_EQ(*platform::ReadFile(path), "x");
    EXPECT_FALSE(DeleteIfEmpty(m_app.DataDir() / "missing" / "x.tre"));
}

} // namespace

namespace {

// Every track system library we ship loads cleanly together with the general symbols and base
// plates, with the general symbols in front of the key-999 record.
TEST(ShippedLibraries, LoadWithoutMessages) {
    const std::filesystem::path data = BRAMBEL_DATA_DIR;
    ScopedTrackApp<> app;
    std::vector<std::string> systems;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = entry.path().filename().string();
        // Works on copies in the scoped program folder, so loading does not touch the data folder.
        std::filesystem::copy_file(entry.path(), app.ProgramDir() / name);
        // These four have the same extension but are not track systems of their own, so they are
        // copied and not loaded as main libraries.
        if (entry.path().extension() == ".trl" && name != "general.trl" && name != "basispl.trl" &&
            name != "digital.trl" && name != "oberleitung.trl")
            systems.push_back(name);
    }
    // A data folder without a track system library is a broken build, not a reason to skip.
    ASSERT_FALSE(systems.empty()) << "no track system library in " << data;
    for (const std::string& name : systems) {
        app->ClearInstalledSystems();
        app->AddInstalledSystem(1, name, name, 0);
        MessageRecorder messages;
        EXPECT_TRUE(app->LoadTrackLibrary()) << name;
        for (const auto& m : messages.Messages())
            ADD_FAILURE() << name << ": " << m.text;
        const int at999 = app->GetGleisList().IndexOf(app->FindGleisDef(999));
        // Must be greater than 0, not merely found, since the entry in front of it is examined
        // next.
        EXPECT_GT(at999, 0) << name;
        if (at999 > 0) {
            EXPECT_EQ(app->GetGleisList().GetAt(at999 - 1)->m_bSecondary, 1) << name;
        }
        // Sectional curves are offered to the automatic connection; a range laid from flex track
        // alone has none to offer.
        const auto& defs = app->GetGleisList();
        // Looks only at the main library's own definitions; a kind "B" among the added symbols
        // says nothing about the system's curves.
        const bool curves = std::any_of(defs.begin(), defs.end(), [](const auto& def) {
            return !def->m_bSecondary && def->m_strKind == "B";
        });
        EXPECT_EQ(!defs.m_arrGleisVerbind.empty(), curves) << name;
    }
}

} // namespace
