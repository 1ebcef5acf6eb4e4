#pragma once
// The 3D view's own settings, section "Settings" of "raumblick.ini" in the data folder, one member
// per key (named by its key). One table in viewer_settings.cpp gives every key its member,
// default and the range in which it is used; loading and saving go by it in its order. Values
// are kept as read (and written back so) except `Masstab` 4, which is no scale of the page setup
// and reads as 0; whoever uses a value takes it through Used(), which clamps it to its range.

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {
class IniFile;
class ProfileFile;
} // namespace platform

namespace raumblick {

inline constexpr const char* kViewerSettingsFile = "raumblick.ini";
inline constexpr const char* kViewerSettingsSection = "Settings";
// 0x00BBGGRR: red 187, green 241, blue 245.
inline constexpr uint32_t kDefaultBackground = 16118203;

struct ViewerSettings {
    int Abstandswert = 0;      // height control: show the measured distance
    int NurGleise = 0;         // height control: tracks only
    int SpanteRaster = 0;      // rib view: grid
    int GleisFarbe = 0;        // rib view: cut-outs in their own colour
    int SpanteMass = 1;        // rib view: dimensions
    int SpanteMassUnten = 0;   // rib view: label layout 0-2
    int SpanteMark = 1;        // highlight the selected rib
    int Masstab = 0;           // rib print scale 0 = 1:1, 1 = 1:2, 2 = 1:5, 3 = 1:10, 5 = fit to page
    int Schrift12 = 11;        // rib font size at 1:1 and 1:2
    int Schrift5 = 8;          // rib font size at the other scales
    int FilterIndex = 1;       // picture export: 1 BMP, 2 JPEG
    int Seitenverkleidung = 1; // side panel of the landscape
    int HoeheVerkleidung = 20; // its height in cm
    int Fussboden = 3;         // floor colour entry 0-6
    int SpantePlus = 1;        // extra rib depth in cm
    int LokStand = 0;          // cab type row 0-7
    int SimFps = 25;           // simulation frames per second
    int SimDetail = 5;         // simulation detail 1-10
    int Beep = 1;              // cab sounds
    int LichtVonKamera = 0;    // light follows the camera
    int SpantenTrans = 0;      // ribs half transparent
    int HuelleTrans = 5;       // landscape transparency mode 1-9
    int KulissenTrans = 0;     // backdrops transparent
    uint32_t ColHintergrund = kDefaultBackground; // background, 0x00BBGGRR, stored as "%lu"
    // ---- view and navigation ----
    // The 3D view's own keys, written after the others.
    int SWOben = 5;       // up/down step 1-10
    int SWDreh = 30;      // turn step in degrees 1-180
    int SWLinks = 5;      // sideways step 1-10
    int SWZoom = 5;       // zoom step 1-10: the factor is 1 + step / 10
    int Blickwinkel = 20; // elevation of the start camera in degrees, -89..89
    int Hintergrund = 1;  // print with the background colour

    // Every key from the profile; a missing key takes its default. `ColHintergrund` reads like
    // "%lu": blanks, an optional sign, decimal digits; an empty value or one without digits gives
    // the default, a value beyond 32 bits the largest.
    void Load(const platform::IniFile& ini);
    // Writes every key in the table's order with one write of the file; false when it could not be
    // written (the old file is then left as it was; the reason is in the profile's LastError()).
    bool Save(platform::ProfileFile& profile) const;

    // An integer setting as it is used: clamped to its range (switches to 0 or 1).
    int Used(int ViewerSettings::*member) const;
    // The print scale index as used: 0-3 or 5; anything else is 1:1.
    int UsedScaleIndex() const;
    // The background as used: a value that is no 24-bit colour gives the default.
    uint32_t UsedBackground() const;

    bool operator==(const ViewerSettings&) const = default;
};

// The denominators of the rib print scales by scale index; index 5 (fit to page) and anything
// unknown give `fit`, which is 0 until the rib view has computed it.
int PrintScaleDenominator(int scaleIndex, int fit);

// The settings file: in `dataFolder`, or in `programFolder` when there is no data folder.
std::filesystem::path ViewerSettingsPath(const std::filesystem::path& dataFolder,
                                         const std::filesystem::path& programFolder);

} // namespace raumblick
