#include "track/shell/track_settings.h"

#include "platform/base/c_number.h"
#include "platform/base/ini_file.h"
#include "track/library/app_helpers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kSettings3d = "Settings3d";
constexpr const char* kAutoVerbind = "AutoVerbind";
constexpr const char* kRecentFiles = "Recent File List";

// Reads a composite key with its format; the number of fields read decides the fallbacks.
// A missing key or an empty value reads no field.
template <class... T>
int Scan(const platform::IniFile& ini, const char* section, const char* key, const char* format,
         T*... fields) {
    const std::string text = ini.GetString(section, key);
    const int n = platform::ScanC(text, format, fields...);
    return n < 0 ? 0 : n;
}

// A plain key: a value that does not start with a number (after blanks and a sign) is no value
// and gives the default like a missing key; "12abc" still reads 12.
int ReadInt(const platform::IniFile& ini, const char* section, const char* key, int def) {
    if (!ini.HasKey(section, key))
        return def;
    const std::string text = ini.GetString(section, key);
    std::size_t i = text.find_first_not_of(" \t");
    if (i != std::string::npos && (text[i] == '-' || text[i] == '+'))
        ++i;
    if (i == std::string::npos || i >= text.size() || text[i] < '0' || text[i] > '9')
        return def;
    return ini.GetInt(section, key, def);
}

int ScanColours(const std::string& text, std::array<std::uint32_t, 16>& out) {
    // Sixteen "%lu" fields separated by commas.
    std::string format = "%lu";
    for (int i = 1; i < 16; ++i)
        format += ",%lu";
    std::array<std::uint32_t, 16> v = out;
    const int n = platform::ScanC(text, format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                                  &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15]);
    for (int i = 0; i < n; ++i)
        out[std::size_t(i)] = v[std::size_t(i)];
    return n < 0 ? 0 : n;
}

std::string JoinColours(const std::array<std::uint32_t, 16>& colours) {
    std::string text;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (i)
            text += ',';
        text += std::to_string(colours[i]);
    }
    return text;
}

} // namespace

void CTrackSettings::Load(const platform::IniFile& ini, bool full, const SettingsEnvironment& env) {
    const CTrackSettings def;
    auto Int = [&](const char* key, int d, const char* section = kSettings) {
        return ReadInt(ini, section, key, d);
    };

    GleisSystem = Int("GleisSystem", 0);
    AktFlexgleis = Int("AktFlexgleis", 0);
    Detail = Int("Detail", 3);
    if (Detail == 2)
        Detail = 3; // the old detail 2 no longer exists
    ImmerAusfuellen = Int("ImmerAusfuellen", 1);
    Linienfarbe12 = Int("Linienfarbe12", 1);
    Gestrichelt = Int("Gestrichelt", 1);
    BrueckeXXX = Int("BrueckeXXX", 1);
    Strichdicke = Int("Strichdicke", 2);
    StrichdickeStrom = Int("StrichdickeStrom", 1);
    PlatteDlg = Int("PlatteDlg", 1);
    RButton = Int("RButton", 4);
    MButton = Int("MButton", env.threeButtonMouse ? 1 : 0);
    FreihandKoord = Int("FreihandKoord", 0);
    FlexRadius = Int("FlexRadius", 300);
    {
        std::array<float, 6> t{};
        if (Scan(ini, kSettings, "Toleranz", "%f,%f,%f,%f,%f,%f", &t[0], &t[1], &t[2], &t[3], &t[4], &t[5]) ==
            6)
            Toleranz = t;
        else
            Toleranz = def.Toleranz;
    }
    Mauszeiger = Int("Mauszeiger", 60);
    AbstandContext = Int("AbstandContext", 20);
    VerschiebenDelta = Int("VerschiebenDelta", 10);
    DrehenDelta = Int("DrehenDelta", 15);
    {
        ItemNumbers a;
        if (Scan(ini, kSettings, "ArtikelNummer", "%i,%i,%lu,%i", &a.backdrop, &a.alignment, &a.colour,
                 &a.autoSize) == 4)
            ArtikelNummer = a;
        else
            ArtikelNummer = def.ArtikelNummer;
    }
    LaengeFlex = Int("LaengeFlex", 0);
    {
        PageLayout l;
        const int n = Scan(ini, kSettings, "Layout", "%i,%i,%u,%u,%u,%u,%f", &l.scaleChoice, &l.field2,
                           &l.margins[0], &l.margins[1], &l.margins[2], &l.margins[3], &l.scale);
        if (n < 7)
            l.scale = 20.0f;
        if (n < 6) {
            const float scale = l.scale;
            l = def.Layout;
            l.scale = scale;
        }
        if (l.scaleChoice < 2)
            l.scaleChoice = 2;
        Layout = l;
    }
    Zusatzinfos = Int("Zusatzinfos", 0);
    ZusatzinfosOben = Int("ZusatzinfosOben", 1);
    Koordinaten = Int("Koordinaten", 0);
    KoordSize = Int("KoordSize", 5);
    KoordOft = Int("KoordOft", 1);
    {
        Grid g;
        if (Scan(ini, kSettings, "Raster50", "%i,%u,%lu,%i,%i,%i", &g.shown, &g.mainEvery, &g.colour,
                 &g.spaceIndex, &g.showMode, &g.catchMode) == 6)
            Raster50 = g;
        else
            Raster50 = def.Raster50;
    }
    FontDefault = ini.GetString(kSettings, "FontDefault", "Arial");
    ArtikelFont = ini.GetString(kSettings, "ArtikelFont", "Arial");
    for (int i = 0; i < 6; ++i) {
        const std::string key = "ArtikelFont" + std::to_string(i);
        int f1 = 0, f2 = 0, f4 = 0;
        FontRecord r;
        if (Scan(ini, kSettings, key.c_str(), "%i,%i,%i,%i,%i,%i", &f1, &f2, &r.height, &f4, &r.weight,
                 &r.italic) == 6) {
            r.italic &= 0xFF;
            ArtikelFontN[std::size_t(i)] = r;
        } else {
            ArtikelFontN[std::size_t(i)] = FontRecord{};
        }
    }
    AutoSave = static_cast<std::int16_t>(Int("AutoSave", 10));
    File1 = ini.GetString(kRecentFiles, "File1");
    LoadRecentFile = Int("LoadRecentFile", 0);
    Symboldatei = ini.GetString(kSettings, "Symboldatei", "symbole.tre");
    if (const std::string folder = GetPathFolder(Symboldatei); !folder.empty()) {
        Symbolpfad = folder;
        Symboldatei = GetPathFileName(Symboldatei);
    } else {
        Symbolpfad = ini.GetString(kSettings, "Symbolpfad", env.documentsFolder);
    }
    PfadFwk = ini.GetString(kSettings, "PfadFwk", env.documentsFolder);
    Pfad = ini.GetString(kSettings, "Pfad");
    BestandDatei = Int("BestandDatei", 0);
    NichtPassendeVerbindungen = Int("NichtPassendeVerbindungen", 0);
    Anfasser = Int("Anfasser", 1);
    Kleben = Int("Kleben", 0);
    PlatteFest = Int("PlatteFest", 1);
    PfadSicherung = ini.GetString(kSettings, "PfadSicherung");
    Texturen = Int("Texturen", 1, kSettings3d);
    TexturenGAWF = Int("TexturenGAWF", 1, kSettings3d);
    NoMenu = Int("NoMenu", 0, kSettings3d);
    EscTaste = Int("EscTaste", 0, kSettings3d);
    Bildaufbau = Int("Bildaufbau", 1, kSettings3d);
    KameraPos = Int("KameraPos", 0, kSettings3d);
    KameraDialog = Int("KameraDialog", 0, kSettings3d);
    Trasse = Int("Trasse", 70, kSettings3d);
    TrasseDraw = Int("TrasseDraw", 0);
    Spanten = Int("Spanten", 1, kSettings3d);
    Text3d = 1; // whatever the file holds
    Kulissen3D = Int("Kulissen3D", 1, kSettings3d);
    {
        Heights h;
        if (Scan(ini, kSettings3d, "Hoehen", "%i,%i,%lu", &h.mode, &h.fontHeight, &h.colour) == 3)
            Hoehen = h;
        else
            Hoehen = def.Hoehen;
    }
    SmartListe = Int("SmartListe", 1);
    RestBestand = Int("RestBestand", 0);
    GroesseSymbole = Int("GroesseSymbole", 10);
    AltFarbe = Int("AltFarbe", 0);
    Nur3D = Int("Nur3D", 0);
    NurGroesse = Int("NurGroesse", 0);
    NurHersteller = Int("NurHersteller", 0);
    LetztesGleis = Int("LetztesGleis", 0);
    Gesamtliste = Int("Gesamtliste", 0);
    FocusGAWF = Int("FocusGAWF", 0, kSettings3d);
    {
        AdditionalInfo z;
        const int n = Scan(ini, kSettings, "ZI", "%lu,%i,%i,%i", &z.colour, &z.connectionLine, &z.frame,
                           &z.deviceIdKind);
        if (n == 3)
            z.deviceIdKind = 0;
        else if (n < 3)
            z = def.ZI;
        ZI = z;
    }
    AutoVerknuepfen = Int("AutoVerknuepfen", 0);
    VerschiebMausNichtAbbrechen = Int("VerschiebMausNichtAbbrechen", 0);
    AutoAndocken = Int("AutoAndocken", 0);
    TunnelFarbIntens = Int("TunnelFarbIntens", 2);
    AuswahlFilter = ini.GetString(kSettings, "AuswahlFilter", ",");
    Aufloesung = Int("Aufloesung", 1);
    RasterEbene = Int("RasterEbene", 0);
    Bettung3d = Int("Bettung3d", 1);
    Fixiert = Int("Fixiert", 1);
    SizeAnschluesseVar = Int("SizeAnschluesseVar", 1);
    WarnenVerschieben = Int("WarnenVerschieben", 1);
    LaengeOL = Int("LaengeOL", 0);
    UndoLevels = Int("UndoLevels", 10);
    Bogengleich = Int("Bogengleich", 0);
    AnsichtPosition = Int("AnsichtPosition", 0);
    Landschaft = Int("Landschaft", 0, kSettings3d);
    CMProfileVerbinden = Int("CMProfileVerbinden", 1);
    FirstLoadCMWithV10 = Int("FirstLoadCMWithV10", 1);
    IndiFarbFuellIntens = Int("IndiFarbFuellIntens", 3);
    WasserFarbe3D = Int("WasserFarbe3D", 0);
    {
        Catenary c;
        if (Scan(ini, kSettings, "Oberleitung", "%i,%i,%i,%f,%lu,%lu,%i", &c.poleType, &c.catenaryType,
                 &c.lineWidth, &c.maxDeviation, &c.colour, &c.mountColour, &c.realisticWire) == 7)
            Oberleitung = c;
        else
            Oberleitung = def.Oberleitung;
    }
    {
        Colours f = Farben;
        const int n = Scan(ini, kSettings, "Farben", "%lu,%lu,%lu,%lu,%lu,%i,%lu,%lu,%lu,%i,%lu", &f.line,
                           &f.screenSheet, &f.selection, &f.fullLoadOnly, &f.fullColourTrack, &f.alwaysOne,
                           &f.openEnd, &f.route, &f.individual, &f.relativeThickness, &f.fullLoadValue);
        if (n < 11)
            f.fullLoadValue = 0;
        if (n < 10)
            f.individual = 0, f.relativeThickness = 0;
        if (n < 8)
            f.openEnd = def.Farben.openEnd, f.route = def.Farben.route;
        if (n < 6)
            f.fullLoadOnly = def.Farben.fullLoadOnly, f.fullColourTrack = def.Farben.fullColourTrack;
        if (n < 3)
            f.line = def.Farben.line, f.screenSheet = def.Farben.screenSheet,
            f.selection = def.Farben.selection;
        f.alwaysOne = 1;
        if (!full) {
            // Fields 4 and 11 are taken only in a full load.
            f.fullLoadOnly = Farben.fullLoadOnly;
            f.fullLoadValue = Farben.fullLoadValue;
        }
        Farben = f;
    }
    {
        std::array<std::uint32_t, 16> k{};
        if (ScanColours(ini.GetString(kSettings, "KabelFarben"), k) == 16) {
            KabelFarben = k;
        } else {
            for (std::size_t i = 0; i < 10; ++i)
                KabelFarben[i] = def.KabelFarben[i];
            KabelFarben[14] = kNoColour;
            KabelFarben[15] = kNoColour;
        }
    }
    ShowAnschluesse = Int("ShowAnschluesse", 1);
    NeuRouten = Int("NeuRouten", 1);
    MasseBlitz = Int("MasseBlitz", 1);
    FlexgleisWinkelRunden = Int("FlexgleisWinkelRunden", 0);
    IsolInnen = Int("IsolInnen", 0);
    Fussboden = Int("Fussboden", 1);
    NurFelsen = Int("NurFelsen", 0);
    Lineale = Int("Lineale", 1);
    Fadenkreuz = Int("Fadenkreuz", 1);
    FWKDateiMelden = Int("FWKDateiMelden", 1);
    WasserMitTextur = Int("WasserMitTextur", 1);
    WasserTextur = Int("WasserTextur", 1);
    Symbolverbinder = Int("Symbolverbinder", 1);
    KorrektAusrichtung = 0;
    if (!full)
        return;

    ScanColours(ini.GetString(kSettings, "SFarben"), SFarben); // fields not read keep their values
    AnfangPara = float(Int("AnfangPara", 600)) * 0.1f;
    ParaFlex = Int("ParaFlex", 0);
    ParaTrasse = Int("ParaTrasse", 0);
    ParaAktEbene = Int("ParaAktEbene", 0);
    Steigung = float(Int("Steigung", 30)) / 10.0f;
    CheckSteigung = Int("CheckSteigung", 0);
    Ebenen360 = Int("Ebenen360", 0);
    {
        std::array<float, 3> u{};
        if (Scan(ini, kSettings, "Uebogen", "%f,%f,%f", &u[0], &u[1], &u[2]) == 3)
            Uebogen = u;
        else
            Uebogen = def.Uebogen;
    }
    MinRadius = Int("MinRadius", 0, kAutoVerbind);
    AutoVerbindGleise = Int("AutoVerbindGleise", 0, kAutoVerbind);
    PlattenBeachten = Int("PlattenBeachten", 0, kAutoVerbind);
    MinAbstand = Int("MinAbstand", 40, kAutoVerbind);
    VerschiebenInPlan = Int("VerschiebenInPlan", 1);
    VerschiebenRelativ = Int("VerschiebenRelativ", 1);
    Weichenzubehoerdialog = Int("Weichenzubehoerdialog", 0);
    BahnsteigAbstandV13 = Int("BahnsteigAbstandV13", 0);
    BahnsteigHoehe = Int("BahnsteigHoehe", 7);
    BahnsteigBreite = Int("BahnsteigBreite", 300);
    BahnsteigKante = Int("BahnsteigKante", 0);
    VerbindFlexRadius = float(Int("VerbindFlexRadius", 5000)) * 0.1f;
    VerbindFlexRadius1 = float(Int("VerbindFlexRadius1", 3600)) * 0.1f;
    VerbindFlexRadius2 = float(Int("VerbindFlexRadius2", 3600)) * 0.1f;
    VerbindFlexRadienGleich = Int("VerbindFlexRadienGleich", 1);
    ExportFilterIndex = Int("ExportFilterIndex", 3);
    KeinKabel = Int("KeinKabel", 0);
    StrassenTextur = Int("StrassenTextur", 0);
}

bool CTrackSettings::Save(platform::ProfileFile& profile) const {
    using platform::FormatC;
    bool ok = true;
    {
        platform::ProfileFile::Batch batch(profile);
        auto Int = [&](const char* key, int value, const char* section = kSettings) {
            profile.WriteInt(section, key, value);
        };
        auto Str = [&](const char* key, const std::string& value, const char* section = kSettings) {
            profile.WriteString(section, key, value);
        };
        Int("GleisSystem", GleisSystem);
        Int("AktFlexgleis", AktFlexgleis);
        Int("Detail", Detail);
        Int("ImmerAusfuellen", ImmerAusfuellen);
        Int("Linienfarbe12", Linienfarbe12);
        Int("Gestrichelt", Gestrichelt);
        Int("BrueckeXXX", BrueckeXXX);
        Int("Strichdicke", Strichdicke);
        Int("StrichdickeStrom", StrichdickeStrom);
        Int("PlatteDlg", PlatteDlg);
        Int("RButton", RButton);
        Int("MButton", MButton);
        Int("FreihandKoord", FreihandKoord);
        Int("FlexRadius", FlexRadius);
        Str("Toleranz", FormatC("%f,%f,%f,%f,%f,%f", Toleranz[0], Toleranz[1], Toleranz[2], Toleranz[3],
                                Toleranz[4], Toleranz[5]));
        Int("Mauszeiger", Mauszeiger);
        Int("AbstandContext", AbstandContext);
        Int("VerschiebenDelta", VerschiebenDelta);
        Int("DrehenDelta", DrehenDelta);
        Str("ArtikelNummer", FormatC("%i,%i,%lu,%i", ArtikelNummer.backdrop, ArtikelNummer.alignment,
                                     ArtikelNummer.colour, ArtikelNummer.autoSize));
        Int("LaengeFlex", LaengeFlex);
        Str("Layout", FormatC("%i,%i,%u,%u,%u,%u,%f", Layout.scaleChoice, Layout.field2, Layout.margins[0],
                              Layout.margins[1], Layout.margins[2], Layout.margins[3], Layout.scale));
        Int("Zusatzinfos", Zusatzinfos);
        Int("ZusatzinfosOben", ZusatzinfosOben);
        Int("Koordinaten", Koordinaten);
        Int("KoordSize", KoordSize);
        Int("KoordOft", KoordOft);
        Str("Raster50", FormatC("%i,%u,%lu,%i,%i,%i", Raster50.shown, Raster50.mainEvery, Raster50.colour,
                                Raster50.spaceIndex, Raster50.showMode, Raster50.catchMode));
        Str("FontDefault", FontDefault);
        Str("ArtikelFont", ArtikelFont);
        for (int i = 0; i < 6; ++i) {
            const FontRecord& r = ArtikelFontN[std::size_t(i)];
            Str(("ArtikelFont" + std::to_string(i)).c_str(),
                FormatC("%i,%i,%i,%i,%i,%i", 0, 0, r.height, 0, r.weight, r.italic & 0xFF));
        }
        Int("AutoSave", AutoSave);
        Int("LoadRecentFile", LoadRecentFile);
        Str("Symboldatei", Symboldatei);
        Str("Symbolpfad", Symbolpfad);
        Str("PfadFwk", PfadFwk);
        Str("Pfad", Pfad);
        Int("BestandDatei", BestandDatei);
        Int("NichtPassendeVerbindungen", NichtPassendeVerbindungen);
        Int("Anfasser", Anfasser);
        Int("Kleben", Kleben);
        Int("PlatteFest", PlatteFest);
        Str("PfadSicherung", PfadSicherung);
        Int("Texturen", Texturen, kSettings3d);
        Int("TexturenGAWF", TexturenGAWF, kSettings3d);
        Int("NoMenu", NoMenu, kSettings3d);
        Int("EscTaste", EscTaste, kSettings3d);
        Int("Bildaufbau", Bildaufbau, kSettings3d);
        Int("KameraPos", KameraPos, kSettings3d);
        Int("KameraDialog", KameraDialog, kSettings3d);
        Int("Trasse", Trasse, kSettings3d);
        Int("TrasseDraw", TrasseDraw);
        Int("Spanten", Spanten, kSettings3d);
        Int("3dText", Text3d, kSettings3d);
        Int("Kulissen3D", Kulissen3D, kSettings3d);
        Str("Hoehen", FormatC("%i,%i,%lu", Hoehen.mode, Hoehen.fontHeight, Hoehen.colour), kSettings3d);
        Int("SmartListe", SmartListe);
        Int("RestBestand", RestBestand);
        Int("GroesseSymbole", GroesseSymbole);
        Int("AltFarbe", AltFarbe);
        Int("Nur3D", Nur3D);
        Int("NurGroesse", NurGroesse);
        Int("NurHersteller", NurHersteller);
        Int("LetztesGleis", LetztesGleis);
        Int("Gesamtliste", Gesamtliste);
        Int("FocusGAWF", FocusGAWF, kSettings3d);
        Str("ZI", FormatC("%lu,%i,%i,%i", ZI.colour, ZI.connectionLine, ZI.frame, ZI.deviceIdKind));
        Int("AutoVerknuepfen", AutoVerknuepfen);
        Int("VerschiebMausNichtAbbrechen", VerschiebMausNichtAbbrechen);
        Int("AutoAndocken", AutoAndocken);
        Int("TunnelFarbIntens", TunnelFarbIntens);
        Str("AuswahlFilter", AuswahlFilter);
        Int("Aufloesung", Aufloesung);
        Int("RasterEbene", RasterEbene);
        Int("Bettung3d", Bettung3d);
        Int("Fixiert", Fixiert);
        Int("SizeAnschluesseVar", SizeAnschluesseVar);
        Int("WarnenVerschieben", WarnenVerschieben);
        Int("LaengeOL", LaengeOL);
        Int("UndoLevels", UndoLevels);
        Int("Bogengleich", Bogengleich);
        Int("AnsichtPosition", AnsichtPosition);
        Int("Landschaft", Landschaft, kSettings3d);
        Int("CMProfileVerbinden", CMProfileVerbinden);
        Int("FirstLoadCMWithV10", FirstLoadCMWithV10);
        Int("IndiFarbFuellIntens", IndiFarbFuellIntens);
        Int("WasserFarbe3D", WasserFarbe3D);
        Str("Oberleitung", FormatC("%i,%i,%i,%f,%lu,%lu,%i", Oberleitung.poleType, Oberleitung.catenaryType,
                                   Oberleitung.lineWidth, Oberleitung.maxDeviation, Oberleitung.colour,
                                   Oberleitung.mountColour, Oberleitung.realisticWire));
        Str("Farben", FormatC("%lu,%lu,%lu,%lu,%lu,%i,%lu,%lu,%lu,%i,%lu", Farben.line, Farben.screenSheet,
                              Farben.selection, Farben.fullLoadOnly, Farben.fullColourTrack, Farben.alwaysOne,
                              Farben.openEnd, Farben.route, Farben.individual, Farben.relativeThickness,
                              Farben.fullLoadValue));
        Str("KabelFarben", JoinColours(KabelFarben));
        Int("ShowAnschluesse", ShowAnschluesse);
        Int("NeuRouten", NeuRouten);
        Int("MasseBlitz", MasseBlitz);
        Int("FlexgleisWinkelRunden", FlexgleisWinkelRunden);
        Int("IsolInnen", IsolInnen);
        Int("Fussboden", Fussboden);
        Int("NurFelsen", NurFelsen);
        Int("Lineale", Lineale);
        Int("Fadenkreuz", Fadenkreuz);
        Int("FWKDateiMelden", FWKDateiMelden);
        Int("WasserMitTextur", WasserMitTextur);
        Int("WasserTextur", WasserTextur);
        Int("Symbolverbinder", Symbolverbinder);

        Str("SFarben", JoinColours(SFarben));
        Int("AnfangPara", int(AnfangPara * 10.0f + 0.5f));
        Int("ParaFlex", ParaFlex);
        Int("ParaTrasse", ParaTrasse);
        Int("ParaAktEbene", ParaAktEbene);
        Int("Steigung", int(Steigung * 10.0f));
        Int("CheckSteigung", CheckSteigung);
        Int("Ebenen360", Ebenen360);
        Str("Uebogen", FormatC("%f,%f,%f", Uebogen[0], Uebogen[1], Uebogen[2]));
        Int("MinRadius", MinRadius, kAutoVerbind);
        Int("AutoVerbindGleise", AutoVerbindGleise, kAutoVerbind);
        Int("PlattenBeachten", PlattenBeachten, kAutoVerbind);
        Int("MinAbstand", MinAbstand, kAutoVerbind);
        Int("VerschiebenInPlan", VerschiebenInPlan);
        Int("VerschiebenRelativ", VerschiebenRelativ);
        Int("Weichenzubehoerdialog", Weichenzubehoerdialog);
        Int("BahnsteigAbstandV13", BahnsteigAbstandV13);
        Int("BahnsteigHoehe", BahnsteigHoehe);
        Int("BahnsteigBreite", BahnsteigBreite);
        Int("BahnsteigKante", BahnsteigKante);
        Int("VerbindFlexRadius", int(std::lround(VerbindFlexRadius * 10.0f)));
        Int("VerbindFlexRadius1", int(std::lround(VerbindFlexRadius1 * 10.0f)));
        Int("VerbindFlexRadius2", int(std::lround(VerbindFlexRadius2 * 10.0f)));
        Int("VerbindFlexRadienGleich", VerbindFlexRadienGleich);
        Int("ExportFilterIndex", ExportFilterIndex);
        Int("KeinKabel", KeinKabel);
        Int("StrassenTextur", StrassenTextur);
        Int("KorrektAusrichtung", KorrektAusrichtung);
    }
    ok = profile.LastError().empty();
    return ok;
}

void CTrackSettings::FillToleranceTables(std::array<float, 20>& length, std::array<float, 20>& angle) const {
    length.fill(0.0f);
    angle.fill(0.0f);
    auto Pair = [&](int pair, std::initializer_list<int> classes) {
        for (int c : classes) {
            length[std::size_t(c)] = Toleranz[std::size_t(2 * pair)];
            angle[std::size_t(c)] = Toleranz[std::size_t(2 * pair + 1)];
        }
    };
    Pair(0, {0, 3, 5, 7, 9, 10, 12, 14, 15, 16, 18});
    Pair(1, {1, 17, 19});
    Pair(2, {2, 4, 11});
    // Classes 6, 8 and 13 have no tolerances.
}

void CGleisBarSettings::Load(const platform::ProfileFile& profile, int defaultWidth, int defaultHeight) {
    auto get = [&](const char* key, int def, int low, int high) {
        return std::clamp(profile.GetInt(kSection, key, def), low, high);
    };
    BarDockX = get("BarDockX", defaultWidth, 120, 32767);
    BarFloatX = get("BarFloatX", defaultWidth, 120, 32767);
    BarFloatY = get("BarFloatY", defaultHeight, 300, 32767);
    Spalten = get("Spalten", 2, 0, 5);
    ShowRubrik = get("ShowRubrik", 0, 0, 32767);
    ShowElektrik = get("ShowElektrik", 0, 0, 23);
    ModusSize = get("ModusSize", 2, 0, 2);
    Groesse = get("Groesse", 40, 0, 100);
    GroesseText = get("GroesseText", 40, 0, 100);
    GroesseSchrift = get("GroesseSchrift", 70, 50, 150);
    Offen3D = get("Offen3D", 0, 0, 1);
}

bool CGleisBarSettings::Save(platform::ProfileFile& profile) const {
    bool ok = true;
    auto put = [&](const char* key, int value) { ok = profile.WriteInt(kSection, key, value) && ok; };
    put("BarDockX", BarDockX);
    put("BarFloatX", BarFloatX);
    put("BarFloatY", BarFloatY);
    put("Spalten", Spalten);
    put("ShowRubrik", ShowRubrik);
    put("ShowElektrik", ShowElektrik);
    put("ModusSize", ModusSize);
    put("Groesse", Groesse);
    put("GroesseText", GroesseText);
    put("GroesseSchrift", GroesseSchrift);
    put("Offen3D", Offen3D);
    return ok;
}
