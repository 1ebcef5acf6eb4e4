/*
 * Tests the settings through real ini text and real files in a temporary folder. The cases cover
 * the exact bytes of a saved file, the round trip of unusual values, the scan of the colour, the
 * limits applied on use and a save that fails. Loading and using are checked apart, since a value
 * out of range must be kept when read and limited only when used.
 */
#include "platform/base/folders.h"
#include "platform/base/ini_file.h"
#include "platform/base/test_folder.h"
#include "raumblick/scene/viewer_settings.h"

#include <fstream>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

// The exact file expected from a save of the defaults, line ends and key order included. A new key
// or a changed default in the tables has to be entered here as well.
const char* const kDefaultFile = "[Settings]\r\n"
                                 "Abstandswert=0\r\n"
                                 "NurGleise=0\r\n"
                                 "SpanteRaster=0\r\n"
                                 "GleisFarbe=0\r\n"
                                 "SpanteMass=1\r\n"
                                 "SpanteMassUnten=0\r\n"
                                 "SpanteMark=1\r\n"
                                 "Masstab=0\r\n"
                                 "Schrift12=11\r\n"
                                 "Schrift5=8\r\n"
                                 "FilterIndex=1\r\n"
                                 "Seitenverkleidung=1\r\n"
                                 "HoeheVerkleidung=20\r\n"
                                 "Fussboden=3\r\n"
                                 "SpantePlus=1\r\n"
                                 "LokStand=0\r\n"
                                 "SimFps=25\r\n"
                                 "SimDetail=5\r\n"
                                 "Beep=1\r\n"
                                 "LichtVonKamera=0\r\n"
                                 "SpantenTrans=0\r\n"
                                 "HuelleTrans=5\r\n"
                                 "KulissenTrans=0\r\n"
                                 "ColHintergrund=16118203\r\n"
                                 "SWOben=5\r\n"
                                 "SWDreh=30\r\n"
                                 "SWLinks=5\r\n"
                                 "SWZoom=5\r\n"
                                 "Blickwinkel=20\r\n"
                                 "Hintergrund=1\r\n";

// An unreadable file gives a text that no expected content equals, so the comparison fails and
// shows the cause.
std::string Slurp(const std::filesystem::path& file) {
    return platform::ReadFile(file).value_or("<unreadable>");
}

// Parses the text directly, without a file. Keys missing from it take their defaults.
ViewerSettings LoadText(const std::string& text) {
    ViewerSettings s;
    s.Load(platform::IniFile::Parse(text));
    return s;
}

TEST(ViewerSettings, AFreshFileHoldsTheDefaultsInTheirOrderAndReadsBackTheSame) {
    platform::TestFolder folder;
    const std::filesystem::path file = folder.Path() / kViewerSettingsFile;
    // With no section and no key at all, the values come from the defaults in the tables.
    // Comparing them with a fresh struct holds the tables and the member initialisers together.
    const ViewerSettings defaults = LoadText("");
    EXPECT_EQ(defaults, ViewerSettings{});
    platform::ProfileFile profile(file);
    ASSERT_TRUE(defaults.Save(profile)) << profile.LastError();
    EXPECT_EQ(Slurp(file), kDefaultFile);

    // Changed values, one beyond its range and a colour above 31 bits, come back as written.
    ViewerSettings changed;
    // Above the limit of 50, yet it must reach the file as 400: saving does not clamp. The same
    // goes for the turn step of -500 below.
    changed.SimFps = 400;
    changed.Masstab = 5;
    changed.LichtVonKamera = 1;
    changed.ColHintergrund = 4000000000u;
    changed.SWDreh = -500;
    // A new profile object on the file just written, so this save replaces existing keys instead
    // of creating them.
    platform::ProfileFile again(file);
    ASSERT_TRUE(changed.Save(again));
    const std::string text = Slurp(file);
    // The line ends on both sides make the search match the whole line, so neither a longer key
    // ending in the same name nor a longer number would pass.
    EXPECT_NE(text.find("\r\nSimFps=400\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nColHintergrund=4000000000\r\n"), std::string::npos);
    EXPECT_EQ(LoadText(text), changed);
    platform::ProfileFile third(file);
    // Loading and saving without a change must leave the file the same byte for byte.
    ASSERT_TRUE(LoadText(text).Save(third));
    EXPECT_EQ(Slurp(file), text);
}

TEST(ViewerSettings, ReadsTheColourLikeAnUnsignedScanAndMasstabFourAsZero) {
    // The scan stops at the first character that is no digit, so \"65280 blue\" gives 65280 while
    // \"blue\" gives the default. -1 wraps to the largest value and 99999999999 is cut to it. Rows
    // without a scale expect 0, its default.
    const struct {
        const char* text;
        uint32_t colour;
        int scale;
    } cases[] = {
        {"ColHintergrund=\r\nMasstab=4", kDefaultBackground, 0},
        {"ColHintergrund=255\r\nMasstab=5", 255u, 5},
        {"ColHintergrund= 65280 blue\r\nMasstab=3", 65280u, 3},
        {"ColHintergrund=blue\r\nMasstab=1", kDefaultBackground, 1},
        {"ColHintergrund=-1", 0xFFFFFFFFu, 0},
        {"ColHintergrund=99999999999", 0xFFFFFFFFu, 0},
        {"Masstab=2", kDefaultBackground, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ViewerSettings s = LoadText(std::string("[Settings]\r\n") + c.text + "\r\n");
        EXPECT_EQ(s.ColHintergrund, c.colour);
        EXPECT_EQ(s.Masstab, c.scale);
    }
}

TEST(ViewerSettings, ValuesAreClampedWhereTheyAreUsed) {
    // Most rows lie just outside a limit: HoeheVerkleidung 81 is used as 80, Blickwinkel -90 as
    // -89. Masstab 6 goes to 0 and not to the nearest limit 5, because its valid values are a set
    // with a gap.
    const struct {
        const char* line;
        int ViewerSettings::*member;
        int stored, used;
    } cases[] = {
        {"SimFps=0", &ViewerSettings::SimFps, 0, 1},
        {"SimFps=400", &ViewerSettings::SimFps, 400, 50},
        {"SimDetail=-3", &ViewerSettings::SimDetail, -3, 1},
        {"HuelleTrans=12", &ViewerSettings::HuelleTrans, 12, 9},
        {"Fussboden=7", &ViewerSettings::Fussboden, 7, 6},
        {"LokStand=8", &ViewerSettings::LokStand, 8, 7},
        {"Schrift12=0", &ViewerSettings::Schrift12, 0, 1},
        {"HoeheVerkleidung=81", &ViewerSettings::HoeheVerkleidung, 81, 80},
        {"SpanteMassUnten=3", &ViewerSettings::SpanteMassUnten, 3, 2},
        {"FilterIndex=0", &ViewerSettings::FilterIndex, 0, 1},
        {"Beep=7", &ViewerSettings::Beep, 7, 1},
        {"Masstab=6", &ViewerSettings::Masstab, 6, 0},
        {"Masstab=-1", &ViewerSettings::Masstab, -1, 0},
        {"Masstab=5", &ViewerSettings::Masstab, 5, 5},
        {"SimFps=30", &ViewerSettings::SimFps, 30, 30},
        {"SWOben=0", &ViewerSettings::SWOben, 0, 1},
        {"SWDreh=400", &ViewerSettings::SWDreh, 400, 180},
        {"SWLinks=11", &ViewerSettings::SWLinks, 11, 10},
        {"SWZoom=-2", &ViewerSettings::SWZoom, -2, 1},
        {"Blickwinkel=-90", &ViewerSettings::Blickwinkel, -90, -89},
        {"Blickwinkel=35", &ViewerSettings::Blickwinkel, 35, 35},
        {"Hintergrund=2", &ViewerSettings::Hintergrund, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The section name in lower case and the bare line feeds are deliberate: both must be read
        // like the form that saving writes.
        const ViewerSettings s = LoadText(std::string("[settings]\n") + c.line + "\n");
        EXPECT_EQ(s.*c.member, c.stored);
        EXPECT_EQ(s.Used(c.member), c.used);
    }
    ViewerSettings s;
    EXPECT_EQ(s.UsedBackground(), kDefaultBackground);
    // The largest 24-bit colour is still used as it is; one more, 0x01000000, falls back to the
    // default.
    s.ColHintergrund = 0x00FFFFFF;
    EXPECT_EQ(s.UsedBackground(), 0x00FFFFFFu);
    s.ColHintergrund = 0x01000000;
    EXPECT_EQ(s.UsedBackground(), kDefaultBackground);
    EXPECT_EQ(PrintScaleDenominator(3, 0), 10);
    // Fit to page has no denominator of its own and passes the second argument through, 0 here and
    // 7 below.
    EXPECT_EQ(PrintScaleDenominator(5, 0), 0);
    EXPECT_EQ(PrintScaleDenominator(5, 7), 7);
}

TEST(ViewerSettings, AFailedSaveLeavesTheOldFileAndSaysSo) {
    platform::TestFolder folder;
    const std::filesystem::path file = folder.Path() / kViewerSettingsFile;
    const char* const old = "[Settings]\r\nSimFps=10\r\n";
    // Binary mode keeps the \\r\\n as written. The temporary stream closes at the end of the
    // statement, so the content is on disk before the permissions change.
    std::ofstream(file, std::ios::binary) << old;
    namespace fs = std::filesystem;
    // Readable by everyone, writable by nobody else: the unprivileged child cannot replace it.
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // Permission bits do not hold back a superuser, so the save runs in a child process without
    // such rights. Its outcome comes back as the lambda's result: the save must fail and a reason
    // must be given.
    EXPECT_TRUE(platform::InUnprivilegedChild([&] {
        platform::ProfileFile profile(file);
        return !ViewerSettings{}.Save(profile) && !profile.LastError().empty();
    }));
    EXPECT_EQ(Slurp(file), old);
    EXPECT_EQ(ViewerSettingsPath("", "/opt/b"), fs::path("/opt/b/raumblick.ini"));
    EXPECT_EQ(ViewerSettingsPath("/d", "/opt/b"), fs::path("/d/raumblick.ini"));
}

} // namespace
} // namespace raumblick
