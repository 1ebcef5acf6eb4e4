#include "platform/base/atomic_file.h"
#include "platform/base/folders.h"
#include "platform/base/ini_file.h"
#include "platform/base/test_folder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

const char* const kSample = "; planner settings\n"
                            "[Settings]\r\n"
                            "Raster=10\r\n"
                            "  Zoom = -25 \r\n"
                            "Uebogen=30.000000,360.000000,360.000000\n"
                            "Name= \"Mein Plan\" \n"
                            "Quote='x'\n"
                            "Hex=0x1F\n"
                            "Text=12abc\n"
                            "Empty=\n"
                            "\n"
                            "[settings3d]\n"
                            "Nebel=1\n"
                            "Gr\xF6\xDF"
                            "e=\xE4\n"
                            "garbage line\n";

TEST(IniFile, ReadsValuesLikeTheProfileReader) {
    const IniFile ini = IniFile::Parse(kSample);
    struct IntCase {
        const char *section, *key;
        int expected;
    };
    const IntCase ints[] = {
        {"Settings", "Raster", 10},  {"SETTINGS", "zoom", -25}, {"Settings", "Hex", 31},
        {"Settings", "Text", 12},    {"Settings", "Empty", 0},  {"Settings", "Name", 0},
        {"Settings", "Missing", 7},  {"Nowhere", "Raster", 7},  {"Settings3d", "NEBEL", 1},
        {"Settings", "Uebogen", 30},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(ini.GetInt(c.section, c.key, 7), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(ini.GetString("Settings", "Name"), "Mein Plan");
    EXPECT_EQ(ini.GetString("Settings", "Quote"), "x");
    EXPECT_EQ(ini.GetString("Settings", "Empty", "def"), "");
    EXPECT_EQ(ini.GetString("Settings", "None", "def"), "def");
    EXPECT_EQ(ini.GetString("SETTINGS3D", "GR\xD6\xDF"
                                          "E"),
              "\xE4");
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Settings", "settings3d"}));
    EXPECT_EQ(ini.Keys("settings3d"), (std::vector<std::string>{"Nebel", "Gr\xF6\xDF"
                                                                         "e"}));
    EXPECT_FALSE(ini.HasKey("Settings", "; planner settings"));
}

TEST(IniFile, WritesKeepTheRestOfTheFile) {
    IniFile ini = IniFile::Parse(kSample);
    ini.WriteString("settings", "RASTER", "5");       // in place, keeps the file's spelling
    ini.WriteInt("Settings", "Neu", -3);              // appended after the last entry
    ini.WriteString("Toolbar", "Bars", "2");          // new section at the end
    ini.WriteString("Settings3d", "Zeile", "a\r\nb"); // line ends cannot split an entry
    const std::string text = ini.ToText();
    EXPECT_EQ(text, "; planner settings\r\n"
                    "[Settings]\r\n"
                    "Raster=5\r\n"
                    "  Zoom = -25 \r\n"
                    "Uebogen=30.000000,360.000000,360.000000\r\n"
                    "Name= \"Mein Plan\" \r\n"
                    "Quote='x'\r\n"
                    "Hex=0x1F\r\n"
                    "Text=12abc\r\n"
                    "Empty=\r\n"
                    "Neu=-3\r\n"
                    "\r\n"
                    "[settings3d]\r\n"
                    "Nebel=1\r\n"
                    "Gr\xF6\xDF"
                    "e=\xE4\r\n"
                    "garbage line\r\n"
                    "Zeile=a  b\r\n"
                    "\r\n"
                    "[Toolbar]\r\n"
                    "Bars=2\r\n");
    // What was written reads back the same after a round trip through the text.
    const IniFile again = IniFile::Parse(text);
    EXPECT_EQ(again.GetInt("Settings", "Raster", 0), 5);
    EXPECT_EQ(again.GetInt("Settings", "Neu", 0), -3);
    EXPECT_EQ(again.GetString("Toolbar", "Bars"), "2");
    EXPECT_EQ(again.ToText(), text);
}

TEST(IniFile, DeletesKeysAndSections) {
    IniFile ini = IniFile::Parse("[A]\nx=1\ny=2\nx=3\n[B]\nz=1\n; note\n[C]\nw=1\n");
    ini.DeleteKey("a", "X");
    ini.DeleteKey("A", "missing");
    ini.DeleteSection("b");
    ini.DeleteSection("missing");
    EXPECT_EQ(ini.ToText(), "[A]\r\ny=2\r\n[C]\r\nw=1\r\n");
    ini.DeleteSection("A");
    ini.DeleteSection("C");
    EXPECT_TRUE(ini.IsEmpty());
    ini.WriteString("New", "k", "v");
    EXPECT_EQ(ini.ToText(), "[New]\r\nk=v\r\n");
}

// Lookups go through an index of the first header and key lines: it must follow every change
// of the lines, and the first of repeated sections and keys keeps answering.
TEST(IniFile, LookupsFollowEveryChange) {
    IniFile ini = IniFile::Parse("[A]\r\nk=1\r\nK=2\r\n\r\n[b]\r\nx=3\r\n[a]\r\nk=4\r\nz=5\r\n");
    EXPECT_EQ(ini.GetInt("a", "K", 0), 1) << "the first of repeated keys and sections";
    EXPECT_EQ(ini.GetInt("A", "z", 0), 5) << "a repeated section's own keys";
    ini.WriteString("b", "y", "6"); // inserted inside the file: later lines move
    EXPECT_EQ(ini.GetInt("a", "z", 0), 5);
    EXPECT_EQ(ini.GetInt("B", "Y", 0), 6);
    ini.WriteString("a", "new", "7"); // added to the first [A]
    ini.WriteString("c", "w", "8");   // a new section at the end
    ini.WriteString("C", "v", "9");   // then a key at the very end
    EXPECT_EQ(ini.GetInt("a", "new", 0), 7);
    EXPECT_EQ(ini.GetInt("c", "W", 0), 8);
    EXPECT_EQ(ini.GetInt("c", "v", 0), 9);
    ini.DeleteKey("a", "k");
    EXPECT_EQ(ini.GetInt("a", "k", 0), 0) << "every line of the key goes";
    EXPECT_EQ(ini.GetInt("b", "x", 0), 3);
    ini.DeleteSection("b");
    EXPECT_FALSE(ini.HasSection("b"));
    EXPECT_EQ(ini.GetInt("c", "v", 0), 9);
    ini.WriteString("c", "w", "10"); // in place
    EXPECT_EQ(ini.GetInt("c", "w", 0), 10);
    EXPECT_EQ(ini.ToText(), "[A]\r\nnew=7\r\n\r\n[a]\r\nz=5\r\n\r\n[c]\r\nw=10\r\nv=9\r\n");
}

TEST(IniFile, OddInputParsesWithoutHarm) {
    const std::string odd[] = {"",
                               "[",
                               "[]",
                               "=",
                               "[A",
                               "[A]x=1",
                               "\r\r\n",
                               std::string("[A]\nk=\0v\n", 9),
                               "[A]\n[A]\nk=1\n[a]\nk=2\n",
                               "no section=1\n"};
    for (const std::string& text : odd) {
        IniFile ini = IniFile::Parse(text);
        ini.WriteString("A", "k", "z");
        EXPECT_EQ(IniFile::Parse(ini.ToText()).GetString("A", "k"), "z") << text;
    }
    // A key before any section belongs to none; the first of repeated sections counts.
    EXPECT_EQ(IniFile::Parse("no section=1\n").GetInt("", "no section", 9), 9);
    EXPECT_EQ(IniFile::Parse("[A]\n[a]\nk=2\n[A]\nk=1\n").GetInt("A", "k", 0), 2);
    EXPECT_EQ(IniFile::Parse("[A]x=1\nk=4").GetInt("a", "K", 0), 4);
    EXPECT_EQ(IniFile::Parse("\xEF\xBB\xBF[A]\nk=5").GetInt("A", "k", 0), 5);
}

TEST(IniFile, LoadAndSaveFiles) {
    TestFolder dir;
    const fs::path file = dir.Path() / "track.ini";
    IniFile ini;
    std::string error;
    EXPECT_TRUE(ini.Load(file, &error)); // missing: empty profile
    EXPECT_TRUE(ini.IsEmpty());
    ini.WriteInt("Settings", "Raster", 10);
    EXPECT_EQ(ini.Save(file), "");
    IniFile loaded;
    EXPECT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.GetInt("Settings", "Raster", 0), 10);
    EXPECT_FALSE(loaded.Load(dir.Path(), &error)); // a folder is no profile
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_NE(error, "");
}

TEST(ProfileFile, WritesThroughOrAtTheEndOfABatch) {
    TestFolder dir;
    const fs::path file = dir.Path() / "formwerk.ini";
    ProfileFile profile(file);
    EXPECT_EQ(profile.GetInt("Settings", "Autosave", 1), 1);
    EXPECT_TRUE(profile.WriteInt("Settings", "Autosave", 0));
    EXPECT_EQ(ProfileFile(file).GetInt("Settings", "Autosave", 1), 0);
    {
        ProfileFile::Batch batch(profile);
        profile.WriteString("Settings", "Last", "a.fwk");
        ProfileFile::Batch inner(profile);
        profile.DeleteKey("Settings", "Autosave");
        EXPECT_EQ(ProfileFile(file).GetString("Settings", "Last", "none"), "none");
    }
    const ProfileFile reread(file);
    EXPECT_EQ(reread.GetString("Settings", "Last"), "a.fwk");
    EXPECT_EQ(reread.GetInt("Settings", "Autosave", 5), 5);
    EXPECT_TRUE(profile.DeleteSection("Settings"));
    EXPECT_TRUE(ReadFile(file).value().empty());

    // A file that cannot be read is not replaced by the few entries written since.
    const fs::path huge = dir.Path() / "huge.ini";
    ASSERT_EQ(WriteFileAtomic(huge, "[Settings]\r\nRaster=3\r\n" + std::string(17u << 20, ';')), "");
    ProfileFile unreadable(huge);
    EXPECT_NE(unreadable.LastError(), "");
    EXPECT_FALSE(unreadable.WriteInt("Settings", "Zoom", 1));
    EXPECT_NE(unreadable.LastError().find("huge.ini"), std::string::npos);
    EXPECT_EQ(FileSize(huge), (17u << 20) + 22);

    ProfileFile broken(dir.Path() / "missing" / "x.ini");
    EXPECT_FALSE(broken.WriteInt("A", "b", 1));
    EXPECT_NE(broken.LastError(), "");
    EXPECT_EQ(broken.GetInt("A", "b", 0), 1); // kept in memory all the same
}

TEST(ProfileFile, WritesOfTwoProcessesBothSurvive) {
    TestFolder dir;
    const fs::path file = dir.Path() / "track.ini";
    ProfileFile first(file);
    ProfileFile second(file);
    EXPECT_TRUE(first.WriteInt("Settings", "Raster", 10));
    EXPECT_TRUE(second.WriteInt("Settings", "Zoom", 3));
    {
        ProfileFile::Batch batch(first);
        first.WriteString("Tip", "Next", "4");
    }
    const ProfileFile reread(file);
    EXPECT_EQ(reread.GetInt("Settings", "Raster", 0), 10);
    EXPECT_EQ(reread.GetInt("Settings", "Zoom", 0), 3);
    EXPECT_EQ(reread.GetString("Tip", "Next"), "4");
}

TEST(Registry, KeepsTypedValuesUnderKeyPaths) {
    TestFolder dir;
    const fs::path file = dir.Path() / "registry.ini";
    const std::string tb1 = "Software\\Brambel\\Toolbar\\TB1";
    {
        Registry reg(file);
        EXPECT_FALSE(reg.KeyExists(tb1));
        EXPECT_TRUE(reg.WriteBinary(tb1, "default", {0x00, 0x0A, 0xFF}));
        EXPECT_TRUE(reg.WriteBinary(tb1, "empty", {}));
        EXPECT_TRUE(reg.WriteDword("Software\\GNU\\XviD", "display_status", 0));
        EXPECT_TRUE(reg.WriteDword(tb1, "Count", 0xFFFFFFFFu));
        EXPECT_TRUE(reg.WriteString(tb1, "Name", " \"quoted\" "));
    }
    Registry reg(file);
    EXPECT_TRUE(reg.KeyExists("software\\brambel\\TOOLBAR"));
    EXPECT_FALSE(reg.KeyExists("Software\\Bram"));
    EXPECT_EQ(reg.GetBinary(tb1, "DEFAULT"), (std::vector<uint8_t>{0x00, 0x0A, 0xFF}));
    EXPECT_EQ(reg.GetBinary(tb1, "empty"), std::vector<uint8_t>{});
    EXPECT_EQ(reg.GetDword("Software\\GNU\\XviD", "display_status"), 0u);
    EXPECT_EQ(reg.GetInt(tb1, "Count", 5), -1);
    EXPECT_EQ(reg.GetString(tb1, "Name"), " \"quoted\" ");
    // Values of another type or missing ones read as nothing.
    EXPECT_EQ(reg.GetString(tb1, "Count"), std::nullopt);
    EXPECT_EQ(reg.GetBinary(tb1, "Name"), std::nullopt);
    EXPECT_EQ(reg.GetDword(tb1, "default"), std::nullopt);
    EXPECT_EQ(reg.GetInt(tb1, "missing", 5), 5);
    EXPECT_EQ(reg.ValueNames(tb1), (std::vector<std::string>{"default", "empty", "Count", "Name"}));
    EXPECT_TRUE(reg.DeleteValue(tb1, "Count"));
    EXPECT_EQ(reg.GetDword(tb1, "Count"), std::nullopt);
    EXPECT_TRUE(reg.DeleteKey("Software\\Brambel"));
    EXPECT_FALSE(reg.KeyExists(tb1));
    EXPECT_TRUE(reg.KeyExists("Software\\GNU\\XviD"));
}

TEST(Registry, DamagedValuesReadAsMissing) {
    TestFolder dir;
    const fs::path file = dir.Path() / "registry.ini";
    ASSERT_EQ(WriteFileAtomic(file, "[K]\n"
                                    "a=hex:0g\n"
                                    "b=hex:01,\n"
                                    "c=hex:1\n"
                                    "d=dword:123456789\n"
                                    "e=dword:-1\n"
                                    "f=dword:\n"
                                    "g=\"open\n"
                                    "h=hex:01,,02\n"
                                    "i=hex: 1,02\n"),
              "");
    const Registry reg(file);
    for (const char* name : {"a", "b", "c", "h", "i"})
        EXPECT_EQ(reg.GetBinary("K", name), std::nullopt) << name;
    for (const char* name : {"d", "e", "f"})
        EXPECT_EQ(reg.GetDword("K", name), std::nullopt) << name;
    EXPECT_EQ(reg.GetString("K", "g"), std::nullopt);
}

} // namespace
} // namespace platform
