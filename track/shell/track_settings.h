#pragma once
// The planner's user settings, one member per key of the settings file (named by its key). One
// table in track_settings.cpp gives every key its section, member, default and valid range; it is
// what reading (with clamping to the range), writing and resetting to the defaults go by. Load
// reads "track.ini" (or a profile file) into the members, Save writes them back; nothing here
// knows Qt.

#include "platform/gdi/gdi_types.h"

#include <array>
#include <cstdint>
#include <string>

namespace platform {
class IniFile;
class ProfileFile;
} // namespace platform

using ColorRef = std::uint32_t; // 0x00BBGGRR
constexpr ColorRef Rgb(int r, int g, int b) {
    return ColorRef(r) | ColorRef(g) << 8 | ColorRef(b) << 16;
}
using platform::kNoColour;

// What the defaults depend on outside the file.
struct SettingsEnvironment {
    std::string documentsFolder;  // default of Symbolpfad and PfadFwk; may be empty
    bool threeButtonMouse = true; // default of MButton
};

struct CTrackSettings {
    // Every member at its default (as an empty settings file gives).
    CTrackSettings();

    // Keys read in every load ("Settings" unless marked).
    int GleisSystem{};
    int AktFlexgleis{};
    int Detail{};
    int ImmerAusfuellen{};
    int Linienfarbe12{};
    int Gestrichelt{};
    int BrueckeXXX{};
    int Strichdicke{};
    int StrichdickeStrom{};
    int PlatteDlg{};
    int RButton{};
    int MButton{};
    int FreihandKoord{};
    int FlexRadius{};
    // "Toleranz": three pairs of length (mm) and angle (radians).
    std::array<float, 6> Toleranz{};
    int Mauszeiger{};
    int AbstandContext{};
    int VerschiebenDelta{};
    int DrehenDelta{};
    struct ItemNumbers {
        int backdrop{};
        int alignment{}; // 0 horizontal, 1 at the track, 2 in the track
        ColorRef colour{};
        int autoSize{};
    } ArtikelNummer;
    int LaengeFlex{};
    struct PageLayout {
        int scaleChoice{}; // at least 2
        int field2{};      // kept, never edited
        std::array<unsigned, 4> margins{};
        float scale{};
    } Layout;
    int Zusatzinfos{};
    int ZusatzinfosOben{};
    int Koordinaten{};
    int KoordSize{};
    int KoordOft{};
    struct Grid {
        int shown{};
        unsigned mainEvery{};
        ColorRef colour{};
        int spaceIndex{}; // 5, 10, 20, 50, 100
        int showMode{};
        int catchMode{};
    } Raster50;
    std::string FontDefault;
    std::string ArtikelFont;
    struct FontRecord {
        int height{};
        int weight{};
        int italic{}; // low byte only
    };
    // "ArtikelFont0" ... "ArtikelFont5": item numbers, print labels, labels, heights, legends,
    // additional information.
    std::array<FontRecord, 6> ArtikelFontN{};
    std::int16_t AutoSave{};
    std::string File1; // first entry of "Recent File List", read only
    int LoadRecentFile{};
    std::string Symboldatei;
    std::string Symbolpfad;
    std::string PfadFwk;
    std::string Pfad;
    int BestandDatei{};
    int NichtPassendeVerbindungen{};
    int Anfasser{};
    int Kleben{};
    int PlatteFest{};
    std::string PfadSicherung;
    int Texturen{};     // Settings3d
    int TexturenGAWF{}; // Settings3d
    int NoMenu{};       // Settings3d
    int EscTaste{};     // Settings3d
    int Bildaufbau{};   // Settings3d
    int KameraPos{};    // Settings3d
    int KameraDialog{}; // Settings3d
    int Trasse{};       // Settings3d
    int TrasseDraw{};
    int Spanten{};    // Settings3d
    int Text3d{};     // Settings3d "3dText": always 1 after loading
    int Kulissen3D{}; // Settings3d
    struct Heights {
        int mode{};
        int fontHeight{};
        ColorRef colour{};
    } Hoehen;
    int SmartListe{};
    int RestBestand{};
    int GroesseSymbole{};
    int AltFarbe{};
    int Nur3D{};
    int NurGroesse{};
    int NurHersteller{};
    int LetztesGleis{};
    int Gesamtliste{};
    int FocusGAWF{}; // Settings3d
    struct AdditionalInfo {
        ColorRef colour{};
        int connectionLine{};
        int frame{};
        int deviceIdKind{};
    } ZI;
    int AutoVerknuepfen{};
    int VerschiebMausNichtAbbrechen{};
    int AutoAndocken{};
    int TunnelFarbIntens{};
    std::string AuswahlFilter;
    int Aufloesung{};
    int RasterEbene{};
    int Bettung3d{};
    int Fixiert{};
    int SizeAnschluesseVar{};
    int WarnenVerschieben{};
    int LaengeOL{};
    int UndoLevels{};
    int Bogengleich{};
    int AnsichtPosition{};
    int Landschaft{}; // Settings3d
    int CMProfileVerbinden{};
    int FirstLoadCMWithV10{};
    int IndiFarbFuellIntens{};
    int WasserFarbe3D{};
    struct Catenary {
        int poleType{};
        int catenaryType{};
        int lineWidth{};
        float maxDeviation{};
        ColorRef colour{};
        ColorRef mountColour{};
        int realisticWire{};
    } Oberleitung;
    struct Colours {
        ColorRef line{};
        ColorRef screenSheet{};
        ColorRef selection{};
        ColorRef fullLoadOnly{}; // field 4
        ColorRef fullColourTrack{};
        int alwaysOne{}; // field 6
        ColorRef openEnd{};
        ColorRef route{};
        ColorRef individual{};    // field 9
        int relativeThickness{};  // field 10
        ColorRef fullLoadValue{}; // field 11
    } Farben;
    std::array<ColorRef, 16> KabelFarben{};
    int ShowAnschluesse{};
    int NeuRouten{};
    int MasseBlitz{};
    int FlexgleisWinkelRunden{};
    int IsolInnen{};
    int Fussboden{};
    int NurFelsen{};
    int Lineale{};
    int Fadenkreuz{};
    int FWKDateiMelden{};
    int WasserMitTextur{};
    int WasserTextur{};
    int Symbolverbinder{};

    // Keys read only in a full load (start-up and reset).
    std::array<ColorRef, 16> SFarben{};
    float AnfangPara{}; // stored in tenths
    int ParaFlex{};
    int ParaTrasse{};
    int ParaAktEbene{};
    float Steigung{}; // stored in tenths
    int CheckSteigung{};
    int Ebenen360{};
    std::array<float, 3> Uebogen{};
    int MinRadius{};         // AutoVerbind
    int AutoVerbindGleise{}; // AutoVerbind
    int PlattenBeachten{};   // AutoVerbind
    int MinAbstand{};        // AutoVerbind
    int VerschiebenInPlan{};
    int VerschiebenRelativ{};
    int Weichenzubehoerdialog{};
    int BahnsteigAbstandV13{};
    int BahnsteigHoehe{};
    int BahnsteigBreite{};
    int BahnsteigKante{};
    float VerbindFlexRadius{};  // stored in tenths
    float VerbindFlexRadius1{}; // stored in tenths
    float VerbindFlexRadius2{}; // stored in tenths
    int VerbindFlexRadienGleich{};
    int ExportFilterIndex{};
    int KeinKabel{};
    int StrassenTextur{};

    // The page setup's option to adjust the bias of item numbers, written as "KorrektAusrichtung";
    // every load resets it.
    int KorrektAusrichtung{};

    // Reads the keys in the order of the tables; with full false it stops after "Symbolverbinder"
    // and leaves "Farben" fields 4 and 11 as they are. Bad or missing values give the defaults;
    // numbers outside their valid range are clamped to it (a value that is not a number at all
    // takes the default).
    void Load(const platform::IniFile& ini, bool full, const SettingsEnvironment& env);
    // Writes every key of both tables (one file write for all of them); false when the file could
    // not be written.
    bool Save(platform::ProfileFile& profile) const;

    // The connection tolerances per gauge class 0-19, from the three "Toleranz" pairs.
    void FillToleranceTables(std::array<float, 20>& length, std::array<float, 20>& angle) const;
};

// The symbol bar's own keys, section "Gleisbar": read when the bar is made, written when it goes.
// Values outside their ranges are taken back into them.
struct CGleisBarSettings {
    static constexpr const char* kSection = "Gleisbar";
    int BarDockX = 0; // 0: the bar's default width
    int BarFloatX = 0;
    int BarFloatY = 0;
    int Spalten = 2;         // 0-5, 0 = list
    int ShowRubrik = 0;      // category of the general symbols
    int ShowElektrik = 0;    // category of the electrical parts, 0-23
    int ModusSize = 2;       // 0-2
    int Groesse = 40;        // 0-100
    int GroesseText = 40;    // 0-100
    int GroesseSchrift = 70; // 50-150
    int Offen3D = 0;

    void Load(const platform::ProfileFile& profile, int defaultWidth, int defaultHeight);
    bool Save(platform::ProfileFile& profile) const;
};
