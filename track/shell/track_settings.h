#pragma once
// The planner's user settings, one member per key of the settings file (named by its key), with
// the defaults that apply when a key is missing. LoadSettings reads "track.ini" (or a profile
// file) into them, SaveSettings writes them back; nothing here knows Qt.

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
    // Keys read in every load ("Settings" unless marked).
    int GleisSystem = 0;
    int AktFlexgleis = 0;
    int Detail = 3;
    int ImmerAusfuellen = 1;
    int Linienfarbe12 = 1;
    int Gestrichelt = 1;
    int BrueckeXXX = 1;
    int Strichdicke = 2;
    int StrichdickeStrom = 1;
    int PlatteDlg = 1;
    int RButton = 4;
    int MButton = 1;
    int FreihandKoord = 0;
    int FlexRadius = 300;
    // "Toleranz": three pairs of length (mm) and angle (radians).
    std::array<float, 6> Toleranz = {5.0f, 0.0873f, 10.0f, 0.0873f, 3.0f, 0.0873f};
    int Mauszeiger = 60;
    int AbstandContext = 20;
    int VerschiebenDelta = 10;
    int DrehenDelta = 15;
    struct ItemNumbers {
        int backdrop = 1;
        int alignment = 1; // 0 horizontal, 1 at the track, 2 in the track
        ColorRef colour = Rgb(0, 128, 64);
        int autoSize = 0;
    } ArtikelNummer;
    int LaengeFlex = 0;
    struct PageLayout {
        int scaleChoice = 6; // at least 2
        int field2 = 0;      // kept, never edited
        std::array<unsigned, 4> margins = {0, 0, 0, 0};
        float scale = 20.0f;
    } Layout;
    int Zusatzinfos = 0;
    int ZusatzinfosOben = 1;
    int Koordinaten = 0;
    int KoordSize = 5;
    int KoordOft = 1;
    struct Grid {
        int shown = 1;
        unsigned mainEvery = 10;
        ColorRef colour = Rgb(128, 128, 128);
        int spaceIndex = 1; // 5, 10, 20, 50, 100
        int showMode = 0;
        int catchMode = 1;
    } Raster50;
    std::string FontDefault = "Arial";
    std::string ArtikelFont = "Arial";
    struct FontRecord {
        int height = -13;
        int weight = 400;
        int italic = 0; // low byte only
    };
    // "ArtikelFont0" ... "ArtikelFont5": item numbers, print labels, labels, heights, legends,
    // additional information.
    std::array<FontRecord, 6> ArtikelFontN{};
    std::int16_t AutoSave = 10;
    std::string File1; // first entry of "Recent File List", read only
    int LoadRecentFile = 0;
    std::string Symboldatei = "symbole.tre";
    std::string Symbolpfad;
    std::string PfadFwk;
    std::string Pfad;
    int BestandDatei = 0;
    int NichtPassendeVerbindungen = 0;
    int Anfasser = 1;
    int Kleben = 0;
    int PlatteFest = 1;
    std::string PfadSicherung;
    int Texturen = 1;     // Settings3d
    int TexturenGAWF = 1; // Settings3d
    int NoMenu = 0;       // Settings3d
    int EscTaste = 0;     // Settings3d
    int Bildaufbau = 1;   // Settings3d
    int KameraPos = 0;    // Settings3d
    int KameraDialog = 0; // Settings3d
    int Trasse = 70;      // Settings3d
    int TrasseDraw = 0;
    int Spanten = 1;    // Settings3d
    int Text3d = 1;     // Settings3d "3dText": always 1 after loading
    int Kulissen3D = 1; // Settings3d
    struct Heights {
        int mode = 0;
        int fontHeight = -12;
        ColorRef colour = Rgb(0, 128, 128);
    } Hoehen;
    int SmartListe = 1;
    int RestBestand = 0;
    int GroesseSymbole = 10;
    int AltFarbe = 0;
    int Nur3D = 0;
    int NurGroesse = 0;
    int NurHersteller = 0;
    int LetztesGleis = 0;
    int Gesamtliste = 0;
    int FocusGAWF = 0; // Settings3d
    struct AdditionalInfo {
        ColorRef colour = Rgb(0, 128, 192);
        int connectionLine = 1;
        int frame = 1;
        int deviceIdKind = 0;
    } ZI;
    int AutoVerknuepfen = 0;
    int VerschiebMausNichtAbbrechen = 0;
    int AutoAndocken = 0;
    int TunnelFarbIntens = 2;
    std::string AuswahlFilter = ",";
    int Aufloesung = 1;
    int RasterEbene = 0;
    int Bettung3d = 1;
    int Fixiert = 1;
    int SizeAnschluesseVar = 1;
    int WarnenVerschieben = 1;
    int LaengeOL = 0;
    int UndoLevels = 10;
    int Bogengleich = 0;
    int AnsichtPosition = 0;
    int Landschaft = 0; // Settings3d
    int CMProfileVerbinden = 1;
    int FirstLoadCMWithV10 = 1;
    int IndiFarbFuellIntens = 3;
    int WasserFarbe3D = 0;
    struct Catenary {
        int poleType = 0;
        int catenaryType = 0;
        int lineWidth = 1;
        float maxDeviation = 6.0f;
        ColorRef colour = Rgb(0, 255, 0);
        ColorRef mountColour = Rgb(0, 255, 0);
        int realisticWire = 1;
    } Oberleitung;
    struct Colours {
        ColorRef line = Rgb(0, 0, 0);
        ColorRef screenSheet = Rgb(0, 0, 255);
        ColorRef selection = Rgb(255, 0, 0);
        ColorRef fullLoadOnly = Rgb(255, 255, 255); // field 4
        ColorRef fullColourTrack = Rgb(192, 192, 192);
        int alwaysOne = 1; // field 6
        ColorRef openEnd = Rgb(255, 255, 0);
        ColorRef route = Rgb(230, 199, 96);
        ColorRef individual = 0;    // field 9
        int relativeThickness = 0;  // field 10
        ColorRef fullLoadValue = 0; // field 11
    } Farben;
    std::array<ColorRef, 16> KabelFarben = {Rgb(255, 0, 0),
                                            Rgb(128, 64, 0),
                                            Rgb(255, 255, 0),
                                            Rgb(128, 64, 0),
                                            Rgb(255, 0, 0),
                                            Rgb(0, 0, 255),
                                            Rgb(128, 64, 0),
                                            Rgb(0, 0, 0),
                                            Rgb(0, 0, 255),
                                            Rgb(0, 255, 255),
                                            0,
                                            0,
                                            0,
                                            0,
                                            kNoColour,
                                            kNoColour};
    int ShowAnschluesse = 1;
    int NeuRouten = 1;
    int MasseBlitz = 1;
    int FlexgleisWinkelRunden = 0;
    int IsolInnen = 0;
    int Fussboden = 1;
    int NurFelsen = 0;
    int Lineale = 1;
    int Fadenkreuz = 1;
    int FWKDateiMelden = 1;
    int WasserMitTextur = 1;
    int WasserTextur = 1;
    int Symbolverbinder = 1;

    // Keys read only in a full load (start-up and reset).
    std::array<ColorRef, 16> SFarben{};
    float AnfangPara = 60.0f; // stored in tenths
    int ParaFlex = 0;
    int ParaTrasse = 0;
    int ParaAktEbene = 0;
    float Steigung = 3.0f; // stored in tenths
    int CheckSteigung = 0;
    int Ebenen360 = 0;
    std::array<float, 3> Uebogen = {30.0f, 360.0f, 360.0f};
    int MinRadius = 0;         // AutoVerbind
    int AutoVerbindGleise = 0; // AutoVerbind
    int PlattenBeachten = 0;   // AutoVerbind
    int MinAbstand = 40;       // AutoVerbind
    int VerschiebenInPlan = 1;
    int VerschiebenRelativ = 1;
    int Weichenzubehoerdialog = 0;
    int BahnsteigAbstandV13 = 0;
    int BahnsteigHoehe = 7;
    int BahnsteigBreite = 300;
    int BahnsteigKante = 0;
    float VerbindFlexRadius = 500.0f;  // stored in tenths
    float VerbindFlexRadius1 = 360.0f; // stored in tenths
    float VerbindFlexRadius2 = 360.0f; // stored in tenths
    int VerbindFlexRadienGleich = 1;
    int ExportFilterIndex = 3;
    int KeinKabel = 0;
    int StrassenTextur = 0;

    // The page setup's option to adjust the bias of item numbers, written as "KorrektAusrichtung";
    // every load resets it.
    int KorrektAusrichtung = 0;

    // Reads the keys in the order of the tables; with full false it stops after "Symbolverbinder"
    // and leaves "Farben" fields 4 and 11 as they are. Bad or missing values give the defaults.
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
