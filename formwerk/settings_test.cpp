/*
 * Checks the parts that work on plain values, without opening an editor: settings read from and
 * written to an INI file held in memory, the recent files list, the command line, the command
 * table and the toolbar sizes. Most tests run a table of inputs with their expected results
 * through one function and name the failing entry in the message. The reading and writing tests
 * belong together, because a key written in a form the reader refuses would fall back to its
 * default.
 */
#include "formwerk/formwerk_command_line.h"
#include "formwerk/formwerk_commands.h"
#include "formwerk/formwerk_settings.h"
#include "formwerk/main_frame.h"

#include <QKeySequence>
#include <gtest/gtest.h>
#include <set>

namespace formwerk {
namespace {

TEST(FormwerkSettings, DefaultsOfAnEmptyFile) {
    const FormwerkSettings s = ReadFormwerkSettings(platform::IniFile());
    EXPECT_TRUE(s.syntaxWindow);
    EXPECT_FALSE(s.rememberViewpoint);
    EXPECT_EQ(s.font, (EditorFont{"Courier New", 18, 0, 0}));
    EXPECT_TRUE(s.maximize);
    EXPECT_EQ(s.rect3d, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(s.customColours, (std::array<uint32_t, 16>{}));
    EXPECT_TRUE(s.recentFiles.empty());
}

// Each key is judged by itself, so a bad Rect3d or Font costs only that value and the rest of the
// section still counts.
TEST(FormwerkSettings, ReadsWhatParsesAndKeepsTheDefaultsOfTheRest) {
    const platform::IniFile ini =
        platform::IniFile::Parse("[Settings]\r\nSFarben=1,2,3\r\nSFarben2=5,6\r\n"
                                 "Tooltip=0\r\nViewpoint=1\r\nMaximize=0\r\n"
                                 "Rect3d=10,20,30\r\nFont=Arial,12\r\n"
                                 "[Recent File List]\r\nFile1=/m/a.fwk\r\nFile3=/m/c.fwk\r\n");
    const FormwerkSettings s = ReadFormwerkSettings(ini);
    // A short list fills the colours from the front: 1,2,3 sets the first three, and the others
    // stay 0.
    EXPECT_EQ(s.customColours[0], 1u);
    EXPECT_EQ(s.customColours[2], 3u);
    EXPECT_EQ(s.customColours[3], 0u);
    // SFarben2 carries the frame colour first and the glass colour second; two numbers are enough
    // for it.
    EXPECT_EQ(s.frameColour, 5u);
    EXPECT_EQ(s.glassColour, 6u);
    EXPECT_FALSE(s.syntaxWindow);
    EXPECT_TRUE(s.rememberViewpoint);
    EXPECT_FALSE(s.maximize);
    EXPECT_EQ(s.rect3d, (std::array<int, 4>{0, 0, 0, 0})); // three numbers are no rectangle
    EXPECT_EQ(s.font, EditorFont{});                       // two fields are no font
    // File2 is missing, yet File3 is still read and moves up, so a gap doesn't end the list.
    EXPECT_EQ(s.recentFiles, (std::vector<std::filesystem::path>{"/m/a.fwk", "/m/c.fwk"}));
}

// A value needs all four fields and a name, otherwise there is no font at all. Numbers out of
// range don't refuse it but are pulled in: a size of 0 becomes 4 and 99999 becomes 400, a weight
// of 5000 becomes 1000 and -3 becomes 0.
TEST(FormwerkSettings, FontValues) {
    const struct {
        const char* value;
        std::optional<EditorFont> font;
    } cases[] = {
        {"Arial,12,700,1", EditorFont{"Arial", 12, 700, 1}},
        {"\"Courier New\",18,0,0", EditorFont{"Courier New", 18, 0, 0}},
        {"Mono,0,5000,511", EditorFont{"Mono", 4, 1000, 255}},
        {"Mono,99999,-3,0", EditorFont{"Mono", 400, 0, 0}},
        {"Arial,12,700", std::nullopt},
        {",12,0,0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseEditorFont(c.value), c.font) << c.value;
    EXPECT_EQ(FormatEditorFont(EditorFont{}), "Courier New,18,0,0");
}

TEST(FormwerkSettings, WritesTheKeysAndReadsThemBack) {
    FormwerkSettings s;
    // Only the last of the sixteen colours is set, so the written list shows both its full length
    // and its order; 0xFFFFFF is 16777215 in decimal.
    s.customColours[15] = 0xFFFFFF;
    s.frameColour = 7;
    s.glassColour = 8;
    s.syntaxWindow = false;
    s.font = {"Mono", 20, 700, 1};
    s.rect3d = {1, 2, 300, 400};
    s.recentFiles = {"/m/b.fwk"};
    // The INI isn't empty beforehand: one foreign section has to survive the writing, and one old
    // recent file has to go.
    platform::IniFile ini =
        platform::IniFile::Parse("[Other]\r\nk=v\r\n[Recent File List]\r\nFile2=/old.fwk\r\n");
    WriteFormwerkSettings(s, ini);
    // Four numbers are written although only the first two carry colours here.
    EXPECT_EQ(ini.GetString("Settings", "SFarben2"), "7,8,0,0");
    EXPECT_EQ(ini.GetString("Settings", "SFarben"), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,16777215");
    EXPECT_EQ(ini.GetString("Settings", "Font"), "Mono,20,700,1");
    EXPECT_EQ(ini.GetString("Settings", "Rect3d"), "1,2,300,400");
    EXPECT_EQ(ini.GetString("Other", "k"), "v");
    // Only one recent file is written, so File2 has to be removed. As the reader passes over gaps
    // but takes what it finds, a File2 left behind would bring the old file back.
    EXPECT_FALSE(ini.HasKey("Recent File List", "File2"));
    // Compares the whole settings, so a field that is written but not read back, or the other way
    // round, shows up here when it differs from its default.
    EXPECT_EQ(ReadFormwerkSettings(ini), s);
}

TEST(FormwerkSettings, RecentFilesKeepEightNewestFirstOnce) {
    std::vector<std::filesystem::path> list;
    // Ten different files are more than the list keeps, so the oldest, beginning with 0, drop out
    // at the end.
    for (int i = 0; i < 10; ++i)
        AddRecentFile(list, "/m/" + std::to_string(i) + ".fwk");
    // Adding 5 again moves it to the front instead of listing it twice, and 9, the newest until
    // then, becomes the second.
    AddRecentFile(list, "/m/5.fwk");
    ASSERT_EQ(list.size(), kRecentFileCount);
    EXPECT_EQ(list[0], "/m/5.fwk");
    EXPECT_EQ(list[1], "/m/9.fwk");
    EXPECT_EQ(std::count(list.begin(), list.end(), std::filesystem::path("/m/5.fwk")), 1);
}

TEST(FormwerkSettings, FileInTheDataFolderElseBesideTheProgram) {
    EXPECT_EQ(FormwerkSettingsPath("/d/Brambel", "/p"), std::filesystem::path("/d/Brambel/formwerk.ini"));
    EXPECT_EQ(FormwerkSettingsPath("", "/p"), std::filesystem::path("/p/formwerk.ini"));
}

// An argument is a switch only if all of it matches, in either case of the x. "/home/u/3x/a.fwk"
// begins with a slash and is still a file, while "/3xy" and "-3" are neither switch nor file and
// are passed over. Of two files the first counts, and "/3x" opens the preview as well as closing
// with it.
TEST(FormwerkCommandLine, SwitchesOnlyAsWholeArguments) {
    const struct {
        std::vector<std::string> args;
        const char* file;
        bool open3d, close3d;
    } cases[] = {
        {{}, "", false, false},
        {{"/3", "a.fwk"}, "a.fwk", true, false},
        {{"a.fwk", "/3x"}, "a.fwk", true, true},
        {{"/3X"}, "", true, true},
        {{"3x/a.fwk"}, "3x/a.fwk", false, false},
        {{"/home/u/3x/a.fwk"}, "/home/u/3x/a.fwk", false, false},
        {{"/3xy", "-3", "b.fwk"}, "b.fwk", false, false},
        {{"a.fwk", "b.fwk"}, "a.fwk", false, false},
    };
    for (const auto& c : cases) {
        const FormwerkCommandLine line = ParseFormwerkCommandLine(c.args);
        EXPECT_EQ(line.file, std::filesystem::path(c.file)) << c.file;
        EXPECT_EQ(line.open3dAfterLoad, c.open3d) << c.file;
        EXPECT_EQ(line.closeWith3d, c.close3d) << c.file;
    }
}

TEST(CommandTable, KeysAndIds) {
    const struct {
        const char* key;
        CommandId id;
    } cases[] = {{"F5", kView3d},           {"Ctrl+F5", kMovePolygons},
                 {"F10", kTurn180},         {"F11", kMirrorX},
                 {"F12", kMirrorY},         {"Ctrl+Space", kCommentLines},
                 {"Ctrl+F", kEditFind},     {"Alt+Backspace", kEditUndo},
                 {"Shift+Ins", kEditPaste}, {"F1", kHelpTopics}};
    for (const auto& c : cases) {
        const CommandEntry* entry = FindCommand(c.id);
        ASSERT_NE(entry, nullptr) << c.key;
        // A command can have fewer keys than the array has places. The empty ones are null, so k
        // is tested before a string_view is made from it.
        EXPECT_TRUE(std::find_if(entry->keys.begin(), entry->keys.end(),
                                 [&](const char* k) { return k && std::string_view(k) == c.key; }) !=
                    entry->keys.end())
            << c.key;
    }
    std::set<CommandId> ids;
    std::set<QKeySequence> keys;
    for (const CommandEntry& entry : CommandTable()) {
        // The second member of insert's result is false when the value was already there, so a
        // command id used twice fails here.
        EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
        for (const char* k : entry.keys)
            if (k) {
                EXPECT_FALSE(QKeySequence(k).isEmpty()) << k;
                // Compared as key sequences and not as text, so two spellings of one key count as
                // the same. Qt treats a shortcut that two actions share as ambiguous and triggers
                // neither, so a key may occur once in the whole table.
                EXPECT_TRUE(keys.insert(QKeySequence(k)).second) << k;
            }
    }
    EXPECT_STREQ(FindCommand(kFileOpen)->prompt, "Open an exsisting file.\nOpen");
    EXPECT_EQ(SymbolBarButtons().size(), 23u);
}

// Button and picture don't grow together: at 144 dpi the button is 27 by 25 but keeps the 16 by 15
// picture, and at 192 dpi it is 48 by 44 with the large 32 by 30 one.
TEST(BarSizes, GrowWithTheScreenAndTakeLargePicturesFrom36) {
    const struct {
        int dpi;
        BarSizes sizes;
    } cases[] = {
        {96, {23, 21, 16, 15, false}}, {144, {27, 25, 16, 15, false}}, {192, {48, 44, 32, 30, true}}};
    for (const auto& c : cases) {
        const BarSizes s = BarSizesForDpi(c.dpi);
        // Ties all five fields into one comparison, so a single wrong size fails the case, and the
        // message gives its dpi.
        EXPECT_EQ(std::tie(s.buttonWidth, s.buttonHeight, s.imageWidth, s.imageHeight, s.large),
                  std::tie(c.sizes.buttonWidth, c.sizes.buttonHeight, c.sizes.imageWidth, c.sizes.imageHeight,
                           c.sizes.large))
            << c.dpi;
    }
}

} // namespace
} // namespace formwerk
