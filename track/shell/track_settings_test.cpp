#include "platform/base/folders.h"
#include "platform/base/ini_file.h"
#include "platform/base/test_folder.h"
#include "track/shell/track_settings.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

CTrackSettings LoadFrom(std::string_view text, bool full = true, CTrackSettings start = {}) {
    start.Load(platform::IniFile::Parse(text), full, SettingsEnvironment{"/home/u/Documents/", true});
    return start;
}

TEST(TrackSettings, EmptyFileGivesTheDefaults) {
    const CTrackSettings s = LoadFrom("");
    const CTrackSettings d;
    EXPECT_EQ(s.Detail, 3);
    EXPECT_EQ(s.RButton, 4);
    EXPECT_EQ(s.MButton, 1);
    EXPECT_EQ(s.AutoSave, 10);
    EXPECT_EQ(s.Symboldatei, "symbole.tre");
    EXPECT_EQ(s.Symbolpfad, "/home/u/Documents/");
    EXPECT_EQ(s.PfadFwk, "/home/u/Documents/");
    EXPECT_EQ(s.AuswahlFilter, ",");
    EXPECT_EQ(s.Layout.scaleChoice, 6);
    EXPECT_FLOAT_EQ(s.Layout.scale, 20.0f);
    EXPECT_EQ(s.Raster50.colour, Rgb(128, 128, 128));
    EXPECT_EQ(s.Farben.route, Rgb(230, 199, 96));
    EXPECT_EQ(s.Farben.fullLoadOnly, Rgb(255, 255, 255));
    EXPECT_EQ(s.KabelFarben, d.KabelFarben);
    EXPECT_EQ(s.KabelFarben[14], kNoColour);
    EXPECT_FLOAT_EQ(s.AnfangPara, 60.0f);
    EXPECT_FLOAT_EQ(s.Steigung, 3.0f);
    EXPECT_FLOAT_EQ(s.VerbindFlexRadius, 500.0f);
    EXPECT_EQ(s.MinAbstand, 40);
    EXPECT_EQ(s.Uebogen, (std::array<float, 3>{30.0f, 360.0f, 360.0f}));
    EXPECT_EQ(LoadFrom("").MButton, 1);
    CTrackSettings twoButtons;
    twoButtons.Load(platform::IniFile{}, true, SettingsEnvironment{"", false});
    EXPECT_EQ(twoButtons.MButton, 0);
}

TEST(TrackSettings, CompositeKeysFallBackByFieldCount) {
    struct Case {
        const char* line;
        std::function<bool(const CTrackSettings&)> check;
    };
    const CTrackSettings d;
    const Case cases[] = {
        {"Detail=2", [](auto& s) { return s.Detail == 3; }},
        {"Detail=4", [](auto& s) { return s.Detail == 4; }},
        // A plain key without a number gives its default; a number followed by rubbish reads the number.
        {"Detail=abc", [](auto& s) { return s.Detail == 3; }},
        {"Strichdicke=", [](auto& s) { return s.Strichdicke == 2; }},
        {"AutoSave= -", [](auto& s) { return s.AutoSave == 10; }},
        {"Mauszeiger=12abc", [](auto& s) { return s.Mauszeiger == 12; }},
        {"RButton= +6", [](auto& s) { return s.RButton == 6; }},
        {"UndoLevels=0x10", [](auto& s) { return s.UndoLevels == 16; }},
        {"Raster50=0,5,255,2,3",
         [&](auto& s) {
             return s.Raster50.shown == 1 && s.Raster50.mainEvery == 10 &&
                    s.Raster50.colour == d.Raster50.colour && s.Raster50.spaceIndex == 1 &&
                    s.Raster50.showMode == 0 && s.Raster50.catchMode == 1;
         }},
        {"Raster50=0,5,255,2,3,0",
         [](auto& s) {
             return s.Raster50.shown == 0 && s.Raster50.mainEvery == 5 && s.Raster50.colour == 255 &&
                    s.Raster50.catchMode == 0;
         }},
        {"ZI=255,0,0",
         [](auto& s) {
             return s.ZI.colour == 255 && s.ZI.connectionLine == 0 && s.ZI.frame == 0 &&
                    s.ZI.deviceIdKind == 0;
         }},
        {"ZI=255,0,0,3", [](auto& s) { return s.ZI.colour == 255 && s.ZI.deviceIdKind == 3; }},
        {"ZI=255,0", [&](auto& s) { return s.ZI.colour == d.ZI.colour && s.ZI.connectionLine == 1; }},
        {"Layout=1,0,5,6,7,8,50.0",
         [](auto& s) {
             return s.Layout.scaleChoice == 2 && s.Layout.margins[3] == 8 && s.Layout.scale == 50.0f;
         }},
        {"Layout=3,1,5,6,7,8",
         [](auto& s) {
             return s.Layout.scaleChoice == 3 && s.Layout.field2 == 1 && s.Layout.margins[0] == 5 &&
                    s.Layout.scale == 20.0f;
         }},
        {"Layout=3,1,5",
         [](auto& s) {
             return s.Layout.scaleChoice == 6 && s.Layout.margins[0] == 0 && s.Layout.scale == 20.0f;
         }},
        {"Toleranz=1.0,0.1,2.0,0.2,3.0", [&](auto& s) { return s.Toleranz == d.Toleranz; }},
        {"Toleranz=1.0,0.1,2.0,0.2,3.0,0.3",
         [](auto& s) { return s.Toleranz[4] == 3.0f && s.Toleranz[5] == 0.3f; }},
        {"ArtikelFont2=0,0,-20,0,700,257",
         [](auto& s) {
             return s.ArtikelFontN[2].height == -20 && s.ArtikelFontN[2].weight == 700 &&
                    s.ArtikelFontN[2].italic == 1;
         }},
        {"ArtikelFont2=0,0,-20,0,700",
         [](auto& s) { return s.ArtikelFontN[2].height == -13 && s.ArtikelFontN[2].weight == 400; }},
        {"Oberleitung=1,2,3,4.5,1,2",
         [&](auto& s) { return s.Oberleitung.poleType == 0 && s.Oberleitung.maxDeviation == 6.0f; }},
        {"Oberleitung=1,2,3,4.5,1,2,0",
         [](auto& s) {
             return s.Oberleitung.catenaryType == 2 && s.Oberleitung.maxDeviation == 4.5f &&
                    s.Oberleitung.realisticWire == 0;
         }},
        {"KabelFarben=1,2,3", [&](auto& s) { return s.KabelFarben == d.KabelFarben; }},
        {"KabelFarben=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16",
         [](auto& s) { return s.KabelFarben[0] == 1 && s.KabelFarben[15] == 16; }},
        {"Farben=1,2",
         [&](auto& s) {
             return s.Farben.line == 0 && s.Farben.screenSheet == Rgb(0, 0, 255) && s.Farben.alwaysOne == 1 &&
                    s.Farben.fullLoadValue == 0;
         }},
        {"Farben=1,2,3,4,5,0,7,8,9,10",
         [](auto& s) {
             return s.Farben.line == 1 && s.Farben.fullLoadOnly == 4 && s.Farben.alwaysOne == 1 &&
                    s.Farben.route == 8 && s.Farben.individual == 9 && s.Farben.relativeThickness == 10 &&
                    s.Farben.fullLoadValue == 0;
         }},
        {"Farben=1,2,3,4,5,0,7",
         [&](auto& s) {
             return s.Farben.fullLoadOnly == 4 && s.Farben.openEnd == d.Farben.openEnd &&
                    s.Farben.route == d.Farben.route;
         }},
        {"Farben=1,2,3,4",
         [&](auto& s) { return s.Farben.selection == 3 && s.Farben.fullLoadOnly == d.Farben.fullLoadOnly; }},
        {"Farben=1,2,3,4,5,0,7,8,9", [](auto& s) { return s.Farben.individual == 0; }},
        {"Hoehen=1,2", [&](auto& s) { return s.Hoehen.mode == 0 && s.Hoehen.colour == d.Hoehen.colour; }},
        {"Uebogen=45.5", [](auto& s) { return s.Uebogen[0] == 30.0f; }},
        {"Uebogen=45.5,100,200", [](auto& s) { return s.Uebogen[0] == 45.5f && s.Uebogen[2] == 200.0f; }},
        {"AnfangPara=455", [](auto& s) { return s.AnfangPara == 45.5f; }},
        {"Steigung=25", [](auto& s) { return s.Steigung == 2.5f; }},
        {"Symboldatei=C:\\Eigene\\meine.tre\r\nSymbolpfad=/elsewhere/",
         [](auto& s) { return s.Symboldatei == "meine.tre" && s.Symbolpfad == "C:\\Eigene\\"; }},
        {"Symboldatei=meine.tre\r\nSymbolpfad=/elsewhere/",
         [](auto& s) { return s.Symboldatei == "meine.tre" && s.Symbolpfad == "/elsewhere/"; }},
        {"AutoSave=70000", [](auto& s) { return s.AutoSave == 32767; }}, // held to the 16-bit member
    };
    for (const Case& c : cases) {
        const std::string text = std::string("[Settings]\r\n") + c.line + "\r\n";
        EXPECT_TRUE(c.check(LoadFrom(text))) << c.line;
    }
    // "3dText" and Farben field 6 are 1 after every load, whatever the file says.
    const CTrackSettings s =
        LoadFrom("[Settings3d]\n3dText=0\nHoehen=2,-20,99\n[Settings]\nFarben=1,2,3,4,5,0,7,8,9,1,11\n");
    EXPECT_EQ(s.Text3d, 1);
    EXPECT_EQ(s.Farben.alwaysOne, 1);
    EXPECT_EQ(s.Farben.fullLoadValue, 11u);
    EXPECT_EQ(s.Hoehen.fontHeight, -20);
}

TEST(TrackSettings, ProfileLoadKeepsTheFullLoadKeys) {
    CTrackSettings start;
    start.SFarben[3] = 77;
    start.AnfangPara = 12.5f;
    start.Steigung = 4.0f;
    start.BahnsteigBreite = 123;
    start.VerbindFlexRadius1 = 99.0f;
    start.MinAbstand = 5;
    start.Farben.fullLoadOnly = 1234;
    start.Farben.fullLoadValue = 4321;
    start.KorrektAusrichtung = 1;
    const char* text = "[Settings]\nSFarben=1,2,3,4\nAnfangPara=100\nSteigung=90\nBahnsteigBreite=9\n"
                       "VerbindFlexRadius1=10\nFarben=1,2,3,4,5,1,7,8,9,1,11\nDetail=1\n"
                       "[AutoVerbind]\nMinAbstand=90\n";
    const CTrackSettings p = LoadFrom(text, false, start);
    EXPECT_EQ(p.Detail, 1);
    EXPECT_EQ(p.SFarben[3], 77u);
    EXPECT_FLOAT_EQ(p.AnfangPara, 12.5f);
    EXPECT_FLOAT_EQ(p.Steigung, 4.0f);
    EXPECT_EQ(p.BahnsteigBreite, 123);
    EXPECT_FLOAT_EQ(p.VerbindFlexRadius1, 99.0f);
    EXPECT_EQ(p.MinAbstand, 5);
    EXPECT_EQ(p.Farben.fullLoadOnly, 1234u);
    EXPECT_EQ(p.Farben.fullLoadValue, 4321u);
    EXPECT_EQ(p.Farben.line, 1u);
    EXPECT_EQ(p.KorrektAusrichtung, 0);

    const CTrackSettings f = LoadFrom(text, true, start);
    EXPECT_EQ(f.SFarben[0], 1u);
    EXPECT_EQ(f.SFarben[3], 4u);
    EXPECT_EQ(f.SFarben[4], 0u); // not read: keeps its value
    EXPECT_FLOAT_EQ(f.Steigung, 9.0f);
    EXPECT_EQ(f.MinAbstand, 90);
    EXPECT_EQ(f.Farben.fullLoadOnly, 4u);
}

TEST(TrackSettings, SaveThenLoadGivesTheSameValues) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("track_settings_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    CTrackSettings s;
    s.Detail = 4;
    s.Toleranz = {1.5f, 0.25f, 2.5f, 0.5f, 0.75f, 0.125f};
    s.Layout = {7, 1, {10, 20, 30, 40}, 87.0f};
    s.ArtikelFontN[5] = {-30, 700, 1};
    s.AutoSave = 3;
    s.Symboldatei = "meine.tre";
    s.Symbolpfad = "/tmp/sym/";
    s.Farben.fullLoadValue = 5;
    s.KabelFarben[12] = 42;
    s.SFarben[15] = 0xABCDEF;
    s.AnfangPara = 47.5f;
    s.Steigung = 2.5f;
    s.VerbindFlexRadius2 = 123.4f;
    s.Uebogen = {15.0f, 200.0f, 300.0f};
    s.MinRadius = 250;
    s.Oberleitung.maxDeviation = 3.25f;
    s.ZI.deviceIdKind = 2;
    {
        platform::ProfileFile profile(dir / "track.ini");
        ASSERT_TRUE(s.Save(profile)) << profile.LastError();
    }
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(dir / "track.ini"));
    EXPECT_EQ(ini.GetString("Settings", "Toleranz"), "1.500000,0.250000,2.500000,0.500000,0.750000,0.125000");
    EXPECT_EQ(ini.GetString("Settings", "ArtikelFont5"), "0,0,-30,0,700,1");
    EXPECT_EQ(ini.GetInt("Settings", "AnfangPara", 0), 475);
    EXPECT_EQ(ini.GetInt("Settings", "VerbindFlexRadius2", 0), 1234);
    EXPECT_EQ(ini.GetInt("Settings", "KorrektAusrichtung", -1), 0);
    EXPECT_TRUE(ini.HasKey("Settings3d", "3dText"));
    CTrackSettings r;
    r.Load(ini, true, SettingsEnvironment{});
    EXPECT_EQ(r.Detail, 4);
    EXPECT_EQ(r.Toleranz, s.Toleranz);
    EXPECT_EQ(r.Layout.margins, s.Layout.margins);
    EXPECT_FLOAT_EQ(r.Layout.scale, 87.0f);
    EXPECT_EQ(r.ArtikelFontN[5].weight, 700);
    EXPECT_EQ(r.AutoSave, 3);
    EXPECT_EQ(r.Symbolpfad, "/tmp/sym/");
    EXPECT_EQ(r.Farben.fullLoadValue, 5u);
    EXPECT_EQ(r.KabelFarben, s.KabelFarben);
    EXPECT_EQ(r.SFarben, s.SFarben);
    EXPECT_FLOAT_EQ(r.AnfangPara, 47.5f);
    EXPECT_FLOAT_EQ(r.Steigung, 2.5f);
    EXPECT_NEAR(r.VerbindFlexRadius2, 123.4f, 1e-4);
    EXPECT_EQ(r.Uebogen, s.Uebogen);
    EXPECT_EQ(r.MinRadius, 250);
    EXPECT_FLOAT_EQ(r.Oberleitung.maxDeviation, 3.25f);
    EXPECT_EQ(r.ZI.deviceIdKind, 2);
    std::filesystem::remove_all(dir);
}

// The file written is byte for byte the one the planner has always written: for the defaults,
// and for a file of other values read and written back.
TEST(TrackSettings, WrittenFileKeepsItsBytes) {
    const std::filesystem::path data =
        std::filesystem::path(BRAMBEL_SOURCE_DIR) / "track" / "shell" / "testdata";
    platform::TestFolder dir;
    struct Case {
        const char* input;
        const char* expected;
        bool threeButtons;
    } cases[] = {{nullptr, "settings_defaults.ini", true},
                 {"settings_values_in.ini", "settings_values.ini", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CTrackSettings s;
        const std::string in = c.input ? platform::ReadFile(data / c.input).value() : std::string();
        s.Load(platform::IniFile::Parse(in), true, SettingsEnvironment{"/home/u/Documents/", c.threeButtons});
        const std::filesystem::path out = dir.Path() / c.expected;
        platform::ProfileFile profile(out);
        ASSERT_TRUE(s.Save(profile)) << profile.LastError();
        EXPECT_EQ(platform::ReadFile(out).value(), platform::ReadFile(data / c.expected).value());
    }
}

// Every number read is clamped to its valid range, so that a damaged or hand-edited file can
// neither break the display nor be written back out of range.
TEST(TrackSettings, NumbersOutOfRangeAreClamped) {
    const CTrackSettings s =
        LoadFrom("[Settings]\r\nDetail=2147483647\r\nRButton=-9\r\nMauszeiger=-60\r\n"
                 "Toleranz=inf,nan,-5,0.1,1e30,-inf\r\nAutoSave=99999\r\n"
                 "Layout=2147483647,0,99999,0,0,0,1e38\r\nRaster50=1,10,4294967295,99,9,1\r\n"
                 "ArtikelFont0=0,0,-2147483647,0,99999,1\r\nTunnelFarbIntens=11\r\n"
                 "AnfangPara=2147483647\r\nVerbindFlexRadius=-5\r\nUebogen=nan,1e30,-1\r\n"
                 "Oberleitung=0,0,1,inf,0,0,1\r\n"
                 "[Settings3d]\r\nTrasse=-1\r\n");
    const CTrackSettings d;
    EXPECT_EQ(s.Detail, 4);
    EXPECT_EQ(s.RButton, 0);
    EXPECT_EQ(s.Mauszeiger, 0);
    EXPECT_EQ(s.Toleranz, (std::array<float, 6>{1000.0f, 0.0873f, 0.0f, 0.1f, 1000.0f, 0.0f}));
    EXPECT_EQ(s.AutoSave, 32767);
    EXPECT_EQ(s.Layout.scaleChoice, 1000);
    EXPECT_EQ(s.Layout.margins[0], 1000u);
    EXPECT_FLOAT_EQ(s.Layout.scale, 100000.0f);
    EXPECT_EQ(s.Raster50.colour, kNoColour);
    EXPECT_EQ(s.Raster50.spaceIndex, 4);
    EXPECT_EQ(s.Raster50.showMode, 3);
    EXPECT_EQ(s.ArtikelFontN[0].height, -10000);
    EXPECT_EQ(s.ArtikelFontN[0].weight, 1000);
    EXPECT_EQ(s.TunnelFarbIntens, 10);
    EXPECT_FLOAT_EQ(s.AnfangPara, 10000.0f);
    EXPECT_FLOAT_EQ(s.VerbindFlexRadius, 0.0f);
    EXPECT_EQ(s.Uebogen, (std::array<float, 3>{30.0f, 100000.0f, 0.0f}));
    EXPECT_FLOAT_EQ(s.Oberleitung.maxDeviation, 1000.0f);
    EXPECT_EQ(s.Trasse, 0);
    // nothing that is written back is infinite or out of range
    platform::TestFolder dir;
    platform::ProfileFile profile(dir.Path() / "track.ini");
    ASSERT_TRUE(s.Save(profile));
    const std::string text = platform::ReadFile(dir.Path() / "track.ini").value();
    for (const char* bad : {"=inf", ",inf", "=-inf", ",-inf", "nan"})
        EXPECT_EQ(text.find(bad), std::string::npos) << bad << "\n" << text;
    EXPECT_NE(text.find("\r\nDetail=4\r\n"), std::string::npos);
}

TEST(TrackSettings, ToleranceTablesByGaugeClass) {
    CTrackSettings s;
    s.Toleranz = {1, 0.1f, 2, 0.2f, 3, 0.3f};
    std::array<float, 20> len{}, ang{};
    s.FillToleranceTables(len, ang);
    const float expectedLength[20] = {1, 2, 3, 1, 3, 1, 0, 1, 0, 1, 1, 3, 1, 0, 1, 1, 1, 2, 1, 2};
    for (int c = 0; c < 20; ++c) {
        EXPECT_FLOAT_EQ(len[std::size_t(c)], expectedLength[c]) << c;
        EXPECT_FLOAT_EQ(ang[std::size_t(c)], expectedLength[c] / 10.0f) << c;
    }
}

} // namespace
