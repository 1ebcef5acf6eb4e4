#include "track/shell/track_settings.h"

#include "platform/base/c_number.h"
#include "platform/base/ini_file.h"
#include "track/library/app_helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kSettings3d = "Settings3d";
constexpr const char* kAutoVerbind = "AutoVerbind";
constexpr const char* kRecentFiles = "Recent File List";

constexpr int kNoLimit = std::numeric_limits<int>::max();
constexpr double kNoColourValue = 0x1000000; // the largest stored colour: "no colour"

// One number of a composite key. `need` is the number of fields the file must give for this one
// to take the file's value; below that it takes its default, or keeps its value (`keep`).
// `fullOnly` fields keep their value in a profile load.
struct Field {
    enum class Type { Int, Unsigned, Colour, Float, Ignored, LowByte };
    Type type;
    void* value;
    double def;
    double min;
    double max;
    int need;
    bool keep = false;
    bool fullOnly = false;
};

Field I(int& v, int def, int min, int max, int need) {
    return {Field::Type::Int, &v, double(def), double(min), double(max), need};
}
Field U(unsigned& v, unsigned def, unsigned min, unsigned max, int need) {
    return {Field::Type::Unsigned, &v, double(def), double(min), double(max), need};
}
Field C(ColorRef& v, ColorRef def, int need) {
    return {Field::Type::Colour, &v, double(def), 0.0, kNoColourValue, need};
}
Field F(float& v, float def, float min, float max, int need) {
    return {Field::Type::Float, &v, double(def), double(min), double(max), need};
}
Field Keep(Field f) {
    f.keep = true;
    return f;
}
Field FullOnly(Field f) {
    f.fullOnly = true;
    return f;
}

// How a key is stored.
enum class Kind {
    Int,        // a plain integer
    Int16,      // a plain integer held in 16 bits
    Tenths,     // an integer in tenths, read × 0.1, written × 10 + 0.5 truncated
    TenthsDiv,  // an integer in tenths, read ÷ 10, written × 10 truncated
    TenthsNear, // an integer in tenths, read × 0.1, written × 10 rounded to the nearest
    String,
    Composite, // comma-separated numbers, `fields`
};

// One key of the settings file: where it is, which member holds it, its default and the range a
// value read is clamped to.
struct Key {
    const char* section = nullptr;
    const char* name = nullptr;
    Kind kind = Kind::Int;
    void* value = nullptr; // int, std::int16_t, float or std::string
    int def = 0;           // integers; tenths for the tenths kinds
    int min = 0;
    int max = 0;
    std::string defText;       // strings
    std::vector<Field> fields; // composites
    bool fullOnly = false;     // read only in a full load
    bool readOnly = false;     // read, never written
    bool writeOnly = false;    // written, never read (its member is set by the load itself)
};

Key MakeKey(const char* section, const char* name, Kind kind, void* value, int def = 0, int min = 0,
            int max = 0) {
    Key k;
    k.section = section;
    k.name = name;
    k.kind = kind;
    k.value = value;
    k.def = def;
    k.min = min;
    k.max = max;
    return k;
}
Key Int(const char* section, const char* name, int& v, int def, int min, int max) {
    return MakeKey(section, name, Kind::Int, &v, def, min, max);
}
Key Switch(const char* section, const char* name, int& v, int def) {
    return Int(section, name, v, def, 0, 1);
}
Key Str(const char* section, const char* name, std::string& v, std::string def) {
    Key k = MakeKey(section, name, Kind::String, &v);
    k.defText = std::move(def);
    return k;
}
Key Tenths(const char* name, Kind kind, float& v, int def, int max) {
    return MakeKey(kSettings, name, kind, &v, def, 0, max);
}
Key Composite(const char* section, const char* name, std::vector<Field> fields) {
    Key k = MakeKey(section, name, Kind::Composite, nullptr);
    k.fields = std::move(fields);
    return k;
}
Key Full(Key k) {
    k.fullOnly = true;
    return k;
}

// The table: every key in the order of the file, read in every load down to "Symbolverbinder",
// the rest only in a full load.
std::vector<Key> SettingsTable(CTrackSettings& s, const SettingsEnvironment& env) {
    auto& a = s.ArtikelNummer;
    auto& l = s.Layout;
    auto& g = s.Raster50;
    auto& h = s.Hoehen;
    auto& z = s.ZI;
    auto& o = s.Oberleitung;
    auto& f = s.Farben;
    std::vector<Key> t = {
        Int(kSettings, "GleisSystem", s.GleisSystem, 0, 0, 999),
        Int(kSettings, "AktFlexgleis", s.AktFlexgleis, 0, 0, 999),
        Int(kSettings, "Detail", s.Detail, 3, 0, 4),
        Switch(kSettings, "ImmerAusfuellen", s.ImmerAusfuellen, 1),
        Switch(kSettings, "Linienfarbe12", s.Linienfarbe12, 1),
        Switch(kSettings, "Gestrichelt", s.Gestrichelt, 1),
        Switch(kSettings, "BrueckeXXX", s.BrueckeXXX, 1),
        Int(kSettings, "Strichdicke", s.Strichdicke, 2, 0, 100),
        Int(kSettings, "StrichdickeStrom", s.StrichdickeStrom, 1, 0, 100),
        Int(kSettings, "PlatteDlg", s.PlatteDlg, 1, 0, 10),
        Int(kSettings, "RButton", s.RButton, 4, 0, 7),
        Switch(kSettings, "MButton", s.MButton, env.threeButtonMouse ? 1 : 0),
        Switch(kSettings, "FreihandKoord", s.FreihandKoord, 0),
        Int(kSettings, "FlexRadius", s.FlexRadius, 300, 0, 100000),
        Composite(kSettings, "Toleranz",
                  {F(s.Toleranz[0], 5.0f, 0.0f, 1000.0f, 6), F(s.Toleranz[1], 0.0873f, 0.0f, 3.1416f, 6),
                   F(s.Toleranz[2], 10.0f, 0.0f, 1000.0f, 6), F(s.Toleranz[3], 0.0873f, 0.0f, 3.1416f, 6),
                   F(s.Toleranz[4], 3.0f, 0.0f, 1000.0f, 6), F(s.Toleranz[5], 0.0873f, 0.0f, 3.1416f, 6)}),
        Int(kSettings, "Mauszeiger", s.Mauszeiger, 60, 0, 100000),
        Int(kSettings, "AbstandContext", s.AbstandContext, 20, 0, 100000),
        Int(kSettings, "VerschiebenDelta", s.VerschiebenDelta, 10, 0, 100000),
        Int(kSettings, "DrehenDelta", s.DrehenDelta, 15, 0, 360),
        Composite(kSettings, "ArtikelNummer",
                  {I(a.backdrop, 1, 0, 1, 4), I(a.alignment, 1, 0, 2, 4), C(a.colour, Rgb(0, 128, 64), 4),
                   I(a.autoSize, 0, 0, 1, 4)}),
        Switch(kSettings, "LaengeFlex", s.LaengeFlex, 0),
        Composite(kSettings, "Layout",
                  {I(l.scaleChoice, 6, 2, 1000, 6), I(l.field2, 0, -kNoLimit, kNoLimit, 6),
                   U(l.margins[0], 0, 0, 1000, 6), U(l.margins[1], 0, 0, 1000, 6),
                   U(l.margins[2], 0, 0, 1000, 6), U(l.margins[3], 0, 0, 1000, 6),
                   F(l.scale, 20.0f, 0.001f, 100000.0f, 7)}),
        Switch(kSettings, "Zusatzinfos", s.Zusatzinfos, 0),
        Switch(kSettings, "ZusatzinfosOben", s.ZusatzinfosOben, 1),
        Switch(kSettings, "Koordinaten", s.Koordinaten, 0),
        Int(kSettings, "KoordSize", s.KoordSize, 5, 0, 100),
        Int(kSettings, "KoordOft", s.KoordOft, 1, 0, 100),
        Composite(kSettings, "Raster50",
                  {I(g.shown, 1, 0, 1, 6), U(g.mainEvery, 10, 0, 10000, 6),
                   C(g.colour, Rgb(128, 128, 128), 6), I(g.spaceIndex, 1, 0, 4, 6), I(g.showMode, 0, 0, 3, 6),
                   I(g.catchMode, 1, 0, 10, 6)}),
        Str(kSettings, "FontDefault", s.FontDefault, "Arial"),
        Str(kSettings, "ArtikelFont", s.ArtikelFont, "Arial"),
    };
    static const char* const kFontKeys[6] = {"ArtikelFont0", "ArtikelFont1", "ArtikelFont2",
                                             "ArtikelFont3", "ArtikelFont4", "ArtikelFont5"};
    for (std::size_t i = 0; i < 6; ++i) {
        auto& r = s.ArtikelFontN[i];
        // Fields 1, 2 and 4 are read and dropped, and written as 0.
        const Field zero{Field::Type::Ignored, nullptr, 0, 0, 0, 6};
        t.push_back(
            Composite(kSettings, kFontKeys[i],
                      {zero, zero, I(r.height, -13, -10000, 10000, 6), zero, I(r.weight, 400, 0, 1000, 6),
                       Field{Field::Type::LowByte, &r.italic, 0, 0, 255, 6}}));
    }
    Key autoSave = MakeKey(kSettings, "AutoSave", Kind::Int16, &s.AutoSave, 10, 0, 32767);
    Key file1 = Str(kRecentFiles, "File1", s.File1, "");
    file1.readOnly = true;
    Key text3d = Int(kSettings3d, "3dText", s.Text3d, 1, 1, 1);
    text3d.writeOnly = true;
    std::vector<Key> rest = {
        autoSave,
        file1,
        Switch(kSettings, "LoadRecentFile", s.LoadRecentFile, 0),
        Str(kSettings, "Symboldatei", s.Symboldatei, "symbole.tre"),
        Str(kSettings, "Symbolpfad", s.Symbolpfad, env.documentsFolder),
        Str(kSettings, "PfadFwk", s.PfadFwk, env.documentsFolder),
        Str(kSettings, "Pfad", s.Pfad, ""),
        Int(kSettings, "BestandDatei", s.BestandDatei, 0, 0, 4),
        Switch(kSettings, "NichtPassendeVerbindungen", s.NichtPassendeVerbindungen, 0),
        Switch(kSettings, "Anfasser", s.Anfasser, 1),
        Switch(kSettings, "Kleben", s.Kleben, 0),
        Switch(kSettings, "PlatteFest", s.PlatteFest, 1),
        Str(kSettings, "PfadSicherung", s.PfadSicherung, ""),
        Switch(kSettings3d, "Texturen", s.Texturen, 1),
        Switch(kSettings3d, "TexturenGAWF", s.TexturenGAWF, 1),
        Switch(kSettings3d, "NoMenu", s.NoMenu, 0),
        Switch(kSettings3d, "EscTaste", s.EscTaste, 0),
        Switch(kSettings3d, "Bildaufbau", s.Bildaufbau, 1),
        Switch(kSettings3d, "KameraPos", s.KameraPos, 0),
        Switch(kSettings3d, "KameraDialog", s.KameraDialog, 0),
        Int(kSettings3d, "Trasse", s.Trasse, 70, 0, 100000),
        Int(kSettings, "TrasseDraw", s.TrasseDraw, 0, 0, 2),
        Switch(kSettings3d, "Spanten", s.Spanten, 1),
        text3d,
        Switch(kSettings3d, "Kulissen3D", s.Kulissen3D, 1),
        Composite(kSettings3d, "Hoehen",
                  {I(h.mode, 0, 0, 10, 3), I(h.fontHeight, -12, -10000, 10000, 3),
                   C(h.colour, Rgb(0, 128, 128), 3)}),
        Switch(kSettings, "SmartListe", s.SmartListe, 1),
        Switch(kSettings, "RestBestand", s.RestBestand, 0),
        Int(kSettings, "GroesseSymbole", s.GroesseSymbole, 10, 1, 1000),
        Int(kSettings, "AltFarbe", s.AltFarbe, 0, 0, 10),
        Switch(kSettings, "Nur3D", s.Nur3D, 0),
        Int(kSettings, "NurGroesse", s.NurGroesse, 0, 0, 1000),
        Int(kSettings, "NurHersteller", s.NurHersteller, 0, 0, 1000),
        Int(kSettings, "LetztesGleis", s.LetztesGleis, 0, 0, 65535),
        Switch(kSettings, "Gesamtliste", s.Gesamtliste, 0),
        Switch(kSettings3d, "FocusGAWF", s.FocusGAWF, 0),
        Composite(kSettings, "ZI",
                  {C(z.colour, Rgb(0, 128, 192), 3), I(z.connectionLine, 1, 0, 1, 3), I(z.frame, 1, 0, 1, 3),
                   I(z.deviceIdKind, 0, 0, 10, 4)}),
        Switch(kSettings, "AutoVerknuepfen", s.AutoVerknuepfen, 0),
        Switch(kSettings, "VerschiebMausNichtAbbrechen", s.VerschiebMausNichtAbbrechen, 0),
        Switch(kSettings, "AutoAndocken", s.AutoAndocken, 0),
        Int(kSettings, "TunnelFarbIntens", s.TunnelFarbIntens, 2, 0, 10),
        Str(kSettings, "AuswahlFilter", s.AuswahlFilter, ","),
        Int(kSettings, "Aufloesung", s.Aufloesung, 1, 0, 2),
        Int(kSettings, "RasterEbene", s.RasterEbene, 0, 0, 99),
        Switch(kSettings, "Bettung3d", s.Bettung3d, 1),
        Switch(kSettings, "Fixiert", s.Fixiert, 1),
        Switch(kSettings, "SizeAnschluesseVar", s.SizeAnschluesseVar, 1),
        Switch(kSettings, "WarnenVerschieben", s.WarnenVerschieben, 1),
        Switch(kSettings, "LaengeOL", s.LaengeOL, 0),
        Int(kSettings, "UndoLevels", s.UndoLevels, 10, 0, 1000),
        Switch(kSettings, "Bogengleich", s.Bogengleich, 0),
        Switch(kSettings, "AnsichtPosition", s.AnsichtPosition, 0),
        Int(kSettings3d, "Landschaft", s.Landschaft, 0, 0, 100),
        Switch(kSettings, "CMProfileVerbinden", s.CMProfileVerbinden, 1),
        Switch(kSettings, "FirstLoadCMWithV10", s.FirstLoadCMWithV10, 1),
        Int(kSettings, "IndiFarbFuellIntens", s.IndiFarbFuellIntens, 3, 0, 10),
        Switch(kSettings, "WasserFarbe3D", s.WasserFarbe3D, 0),
        Composite(kSettings, "Oberleitung",
                  {I(o.poleType, 0, 0, 1000, 7), I(o.catenaryType, 0, 0, 1000, 7),
                   I(o.lineWidth, 1, 0, 100, 7), F(o.maxDeviation, 6.0f, 0.0f, 1000.0f, 7),
                   C(o.colour, Rgb(0, 255, 0), 7), C(o.mountColour, Rgb(0, 255, 0), 7),
                   I(o.realisticWire, 1, 0, 1, 7)}),
        Composite(kSettings, "Farben",
                  {C(f.line, Rgb(0, 0, 0), 3), C(f.screenSheet, Rgb(0, 0, 255), 3),
                   C(f.selection, Rgb(255, 0, 0), 3), FullOnly(C(f.fullLoadOnly, Rgb(255, 255, 255), 6)),
                   C(f.fullColourTrack, Rgb(192, 192, 192), 6), I(f.alwaysOne, 1, 1, 1, 0),
                   C(f.openEnd, Rgb(255, 255, 0), 8), C(f.route, Rgb(230, 199, 96), 8),
                   C(f.individual, 0, 10), I(f.relativeThickness, 0, 0, 100, 10),
                   FullOnly(C(f.fullLoadValue, 0, 11))}),
    };
    t.insert(t.end(), rest.begin(), rest.end());
    {
        static constexpr ColorRef kCable[10] = {
            Rgb(255, 0, 0), Rgb(128, 64, 0), Rgb(255, 255, 0), Rgb(128, 64, 0), Rgb(255, 0, 0),
            Rgb(0, 0, 255), Rgb(128, 64, 0), Rgb(0, 0, 0),     Rgb(0, 0, 255),  Rgb(0, 255, 255)};
        std::vector<Field> cable;
        for (std::size_t i = 0; i < 16; ++i) {
            const ColorRef def = i < 10 ? kCable[i] : i >= 14 ? kNoColour : 0;
            Field c = C(s.KabelFarben[i], def, 16);
            cable.push_back(i >= 10 && i < 14 ? Keep(c) : c);
        }
        t.push_back(Composite(kSettings, "KabelFarben", std::move(cable)));
    }
    std::vector<Key> tail = {
        Switch(kSettings, "ShowAnschluesse", s.ShowAnschluesse, 1),
        Switch(kSettings, "NeuRouten", s.NeuRouten, 1),
        Switch(kSettings, "MasseBlitz", s.MasseBlitz, 1),
        Switch(kSettings, "FlexgleisWinkelRunden", s.FlexgleisWinkelRunden, 0),
        Switch(kSettings, "IsolInnen", s.IsolInnen, 0),
        Switch(kSettings, "Fussboden", s.Fussboden, 1),
        Switch(kSettings, "NurFelsen", s.NurFelsen, 0),
        Switch(kSettings, "Lineale", s.Lineale, 1),
        Switch(kSettings, "Fadenkreuz", s.Fadenkreuz, 1),
        Switch(kSettings, "FWKDateiMelden", s.FWKDateiMelden, 1),
        Switch(kSettings, "WasserMitTextur", s.WasserMitTextur, 1),
        Int(kSettings, "WasserTextur", s.WasserTextur, 1, 0, 100),
        Switch(kSettings, "Symbolverbinder", s.Symbolverbinder, 1),
    };
    t.insert(t.end(), tail.begin(), tail.end());

    // Keys of a full load only.
    {
        std::vector<Field> custom;
        for (std::size_t i = 0; i < 16; ++i)
            custom.push_back(Keep(C(s.SFarben[i], 0, int(i) + 1)));
        t.push_back(Full(Composite(kSettings, "SFarben", std::move(custom))));
    }
    std::vector<Key> full = {
        Tenths("AnfangPara", Kind::Tenths, s.AnfangPara, 600, 100000),
        Switch(kSettings, "ParaFlex", s.ParaFlex, 0),
        Switch(kSettings, "ParaTrasse", s.ParaTrasse, 0),
        Switch(kSettings, "ParaAktEbene", s.ParaAktEbene, 0),
        Tenths("Steigung", Kind::TenthsDiv, s.Steigung, 30, 1000),
        Switch(kSettings, "CheckSteigung", s.CheckSteigung, 0),
        Switch(kSettings, "Ebenen360", s.Ebenen360, 0),
        Composite(kSettings, "Uebogen",
                  {F(s.Uebogen[0], 30.0f, 0.0f, 360.0f, 3), F(s.Uebogen[1], 360.0f, 0.0f, 100000.0f, 3),
                   F(s.Uebogen[2], 360.0f, 0.0f, 100000.0f, 3)}),
        Int(kAutoVerbind, "MinRadius", s.MinRadius, 0, 0, 100000),
        Switch(kAutoVerbind, "AutoVerbindGleise", s.AutoVerbindGleise, 0),
        Switch(kAutoVerbind, "PlattenBeachten", s.PlattenBeachten, 0),
        Int(kAutoVerbind, "MinAbstand", s.MinAbstand, 40, 0, 100000),
        Switch(kSettings, "VerschiebenInPlan", s.VerschiebenInPlan, 1),
        Switch(kSettings, "VerschiebenRelativ", s.VerschiebenRelativ, 1),
        Switch(kSettings, "Weichenzubehoerdialog", s.Weichenzubehoerdialog, 0),
        Int(kSettings, "BahnsteigAbstandV13", s.BahnsteigAbstandV13, 0, 0, 100),
        Int(kSettings, "BahnsteigHoehe", s.BahnsteigHoehe, 7, 0, 100000),
        Int(kSettings, "BahnsteigBreite", s.BahnsteigBreite, 300, 0, 100000),
        Int(kSettings, "BahnsteigKante", s.BahnsteigKante, 0, 0, 100),
        Tenths("VerbindFlexRadius", Kind::TenthsNear, s.VerbindFlexRadius, 5000, 1000000),
        Tenths("VerbindFlexRadius1", Kind::TenthsNear, s.VerbindFlexRadius1, 3600, 1000000),
        Tenths("VerbindFlexRadius2", Kind::TenthsNear, s.VerbindFlexRadius2, 3600, 1000000),
        Switch(kSettings, "VerbindFlexRadienGleich", s.VerbindFlexRadienGleich, 1),
        Int(kSettings, "ExportFilterIndex", s.ExportFilterIndex, 3, 0, 100),
        Switch(kSettings, "KeinKabel", s.KeinKabel, 0),
        Switch(kSettings, "StrassenTextur", s.StrassenTextur, 0),
    };
    for (Key& k : full)
        t.push_back(Full(std::move(k)));
    // Reset by every load; written for the page setup.
    Key bias = Int(kSettings, "KorrektAusrichtung", s.KorrektAusrichtung, 0, 0, 1);
    bias.writeOnly = true;
    t.push_back(bias);
    return t;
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

// A value read into its valid range; what is not a number at all (NaN) takes the default.
double Clamped(double v, double def, double min, double max) {
    if (std::isnan(v))
        return def;
    return std::clamp(v, min, max);
}

const char* FormatOf(Field::Type type) {
    switch (type) {
    case Field::Type::Unsigned:
        return "%u";
    case Field::Type::Colour:
        return "%lu";
    case Field::Type::Float:
        return "%f";
    default:
        return "%i";
    }
}

void Set(const Field& f, double v) {
    switch (f.type) {
    case Field::Type::Unsigned:
        *static_cast<unsigned*>(f.value) = static_cast<unsigned>(v);
        break;
    case Field::Type::Colour:
        *static_cast<ColorRef*>(f.value) = static_cast<ColorRef>(v);
        break;
    case Field::Type::Float:
        *static_cast<float*>(f.value) = static_cast<float>(v);
        break;
    case Field::Type::Ignored:
        break;
    default:
        *static_cast<int*>(f.value) = static_cast<int>(v);
        break;
    }
}

void LoadComposite(const Key& key, const platform::IniFile& ini, bool full) {
    const std::size_t n = key.fields.size();
    std::string format;
    for (std::size_t i = 0; i < n; ++i)
        format += (i ? "," : "") + std::string(FormatOf(key.fields[i].type));
    // Every field is read into a copy of its own type; fields not read keep the copy's value.
    std::vector<std::int64_t> ints(n, 0);
    std::vector<std::uint32_t> unsigneds(n, 0);
    std::vector<float> floats(n, 0.0f);
    std::vector<platform::ScanArg> targets;
    for (std::size_t i = 0; i < n; ++i) {
        switch (key.fields[i].type) {
        case Field::Type::Unsigned:
        case Field::Type::Colour:
            targets.emplace_back(&unsigneds[i]);
            break;
        case Field::Type::Float:
            targets.emplace_back(&floats[i]);
            break;
        default:
            targets.emplace_back(&ints[i]);
            break;
        }
    }
    int read = platform::ScanC(ini.GetString(key.section, key.name), format,
                               std::span<const platform::ScanArg>(targets));
    read = std::max(read, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Field& f = key.fields[i];
        if (f.fullOnly && !full)
            continue;
        double v = 0;
        switch (f.type) {
        case Field::Type::Unsigned:
        case Field::Type::Colour:
            v = unsigneds[i];
            break;
        case Field::Type::Float:
            v = floats[i];
            break;
        case Field::Type::LowByte:
            v = static_cast<double>(static_cast<std::int32_t>(ints[i]) & 0xFF);
            break;
        default:
            v = static_cast<double>(static_cast<std::int32_t>(ints[i]));
            break;
        }
        if (read < f.need || int(i) >= read) {
            if (f.keep)
                continue;
            if (read < f.need)
                v = f.def;
        }
        Set(f, Clamped(v, f.def, f.min, f.max));
    }
}

std::string FormatComposite(const Key& key) {
    std::string text;
    for (std::size_t i = 0; i < key.fields.size(); ++i) {
        const Field& f = key.fields[i];
        if (i)
            text += ',';
        switch (f.type) {
        case Field::Type::Unsigned:
            text += platform::FormatC("%u", *static_cast<unsigned*>(f.value));
            break;
        case Field::Type::Colour:
            text += platform::FormatC("%lu", *static_cast<ColorRef*>(f.value));
            break;
        case Field::Type::Float:
            text += platform::FormatC("%f", *static_cast<float*>(f.value));
            break;
        case Field::Type::Ignored:
            text += '0';
            break;
        case Field::Type::LowByte:
            text += platform::FormatC("%i", *static_cast<int*>(f.value) & 0xFF);
            break;
        default:
            text += platform::FormatC("%i", *static_cast<int*>(f.value));
            break;
        }
    }
    return text;
}

void LoadKey(const Key& k, const platform::IniFile& ini, bool full) {
    switch (k.kind) {
    case Kind::Int:
        *static_cast<int*>(k.value) = std::clamp(ReadInt(ini, k.section, k.name, k.def), k.min, k.max);
        break;
    case Kind::Int16:
        *static_cast<std::int16_t*>(k.value) =
            static_cast<std::int16_t>(std::clamp(ReadInt(ini, k.section, k.name, k.def), k.min, k.max));
        break;
    case Kind::Tenths:
    case Kind::TenthsNear:
        *static_cast<float*>(k.value) =
            float(std::clamp(ReadInt(ini, k.section, k.name, k.def), k.min, k.max)) * 0.1f;
        break;
    case Kind::TenthsDiv:
        *static_cast<float*>(k.value) =
            float(std::clamp(ReadInt(ini, k.section, k.name, k.def), k.min, k.max)) / 10.0f;
        break;
    case Kind::String:
        *static_cast<std::string*>(k.value) = ini.GetString(k.section, k.name, k.defText);
        break;
    case Kind::Composite:
        LoadComposite(k, ini, full);
        break;
    }
}

void SaveKey(const Key& k, platform::ProfileFile& profile) {
    switch (k.kind) {
    case Kind::Int:
        profile.WriteInt(k.section, k.name, *static_cast<int*>(k.value));
        break;
    case Kind::Int16:
        profile.WriteInt(k.section, k.name, *static_cast<std::int16_t*>(k.value));
        break;
    case Kind::Tenths:
        profile.WriteInt(k.section, k.name, int(*static_cast<float*>(k.value) * 10.0f + 0.5f));
        break;
    case Kind::TenthsDiv:
        profile.WriteInt(k.section, k.name, int(*static_cast<float*>(k.value) * 10.0f));
        break;
    case Kind::TenthsNear:
        profile.WriteInt(k.section, k.name, int(std::lround(*static_cast<float*>(k.value) * 10.0f)));
        break;
    case Kind::String:
        profile.WriteString(k.section, k.name, *static_cast<std::string*>(k.value));
        break;
    case Kind::Composite:
        profile.WriteString(k.section, k.name, FormatComposite(k));
        break;
    }
}

} // namespace

CTrackSettings::CTrackSettings() {
    Load(platform::IniFile{}, true, SettingsEnvironment{});
}

void CTrackSettings::Load(const platform::IniFile& ini, bool full, const SettingsEnvironment& env) {
    bool symbolFolderInName = false;
    for (const Key& k : SettingsTable(*this, env)) {
        if (k.fullOnly && !full)
            break; // the full-load keys come last
        if (symbolFolderInName && k.value == &Symbolpfad)
            continue;
        if (!k.writeOnly)
            LoadKey(k, ini, full);
        if (std::string_view(k.name) == "Detail" && Detail == 2)
            Detail = 3; // the old detail 2 no longer exists
        if (std::string_view(k.name) == "Symboldatei") {
            // A whole path names the own-symbol folder as well.
            if (const std::string folder = GetPathFolder(Symboldatei); !folder.empty()) {
                Symbolpfad = folder;
                Symboldatei = GetPathFileName(Symboldatei);
                symbolFolderInName = true;
            }
        }
    }
    Text3d = 1; // whatever the file holds
    KorrektAusrichtung = 0;
}

bool CTrackSettings::Save(platform::ProfileFile& profile) const {
    CTrackSettings copy = *this;
    {
        platform::ProfileFile::Batch batch(profile);
        for (const Key& k : SettingsTable(copy, SettingsEnvironment{}))
            if (!k.readOnly)
                SaveKey(k, profile);
    }
    return profile.LastError().empty();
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
    {
        // One write of the file for the whole section.
        platform::ProfileFile::Batch batch(profile);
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
    }
    return ok && profile.LastError().empty();
}
