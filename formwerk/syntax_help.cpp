#include "formwerk/syntax_help.h"

#include "platform/base/cp1252.h"

namespace formwerk {

namespace {

// Held in UTF-8 here and turned into the program's code page once.
constexpr std::array<const char*, kSyntaxLineCount> kSyntaxUtf8 = {
    "COLOR  Rotanteil 0...1, Grünanteil 0...1, Blauanteil 0...1[, Sonderfarbe (=1: Geländefarbe, =2: Schnee, "
    "0.1-0.9: Transparenz)]",
    "FAKTOR  Zoomfaktor für Editor,Vergrößerungsfaktor",
    "BOX  Eckpunkt x,y,z, gegenüberliegende Eckpunkt x,y,z [,sichtbare Seiten[,Texturstart xt,yt]]",
    "POLYGON  x1,y1,z1, x2,y2,z2, x3,y3,z3 ... min. 3 bis max. 8 Punkte",
    "STREIFEN  x1,y1,z1, x2,y2,z2, x3,y3,z3 ... min. 3 bis max. 8 Punkte",
    "CYLINDER  Mittelpunkt x,y,z, Höhe,Radius unten,Radius oben,Segmentanzahl 3...32, Drehwinkel um "
    "x,y,z-Achse [,sichtbare Seiten]",
    "PYRAMIDE  Mittelpunkt x,y,z, Höhe,Seitenlänge unten,Seitenlänge oben",
    "KUGEL  Mittelpunkt x,y,z, Radius,Segmentanzahl 3...32 [,sichtbare Segmente in z-Achse[,sichtbare "
    "Segmente x/y-Achse [,Drehwinkel um x,y,z-Achse [,Radius y-,z-Achse]]]]",
    "HEXAEDER  x1,y1,z1,...,x8,y8,z8 [,sichtbare Seiten]",
    "VERSCHIEBEN  x,y,z",
    "TEXT x,y,z, Drehwinkel um x,y,z-Achse, Breite,Höhe, Text",
    "TEXTURE Nummer, Größe, Farbmischung 0/1, Drehwinkel[,Datei]",
    "DREHEN um x,y,z, Drehwinkel um x,y,z-Achse",
    "RECHTECK2D  Eckpunkt x,y, gegenüberliegende Eckpunkt x,y, Ausfüllen",
    "LINIE2D  x1,y1, x2,y2, ... min. 2 bis max. 8 Punkte",
    "KREIS2D  Mittelpunkt x,y, Radius, Ausfüllen",
    "POLYGON2D  x1,y1, x2,y2, x3,y3, ... min. 3 bis max. 8 Punkte; im Gegenuhrzeigersinn",
    "ANFASSER2D  x,y",
    "SNAP Fangpunkt links, rechts",
    "LOCH  x1,y1, x2,y2, x3,y3, ... min. 3 bis max. 8 Punkte; im Gegenuhrzeigersinn",
    "HOHLCYLINDER  Mittelpunkt x,y,z, Höhe,Radius x,y, Wanddicke,Seg.anzahl 3...360,sichtbare Seg. 3...32, "
    "Drehwinkel um x,y,z-Achse[,sichtbare Seiten[,Radius x,y oben[,Verschiebung x,y[,Krümmung unten,oben]]]]",
    "PLUSFWK  x-Verschiebung, Ausrichtung, na, fwk-Datei",
    "TORUS  Mittelpunkt x,y,z, Radius,Rad. Kreisfläche, Seg.anzahl 3...360,sichtbar 3...32,Kreis-Seg.anzahl "
    "3...32,sichtbar 3...32[,zentriert[,Drehwinkel um x,y,z-Achse[,Drehung intern[,sichtbare Seiten]]]]",
};

// Every keyword of the language, "hexaeder" spelt as the statement is.
constexpr std::string_view kKeywordList =
    "//, faktor, verschieben, drehen, color, texture, box, polygon, streifen, "
    "cylinder, hohlcylinder, pyramide, hexaeder, kugel, torus, text, "
    "rechteck2d, linie2d, kreis2d, polygon2d, anfasser2d, snap, loch, plusfwk";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

const std::array<std::string, kSyntaxLineCount>& SyntaxHelpTable() {
    static const std::array<std::string, kSyntaxLineCount> table = [] {
        std::array<std::string, kSyntaxLineCount> t;
        for (std::size_t i = 0; i < kSyntaxLineCount; ++i)
            t[i] = platform::Utf8ToCp1252(kSyntaxUtf8[i]);
        return t;
    }();
    return table;
}

std::string_view KeywordList() {
    return kKeywordList;
}

std::string GetCaretKeyword(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    line.remove_prefix(start);
    if (line.starts_with("//"))
        return "//";
    std::size_t end = 0;
    while (end < line.size() && IsAsciiAlnum(line[end]))
        ++end;
    return std::string(line.substr(0, end));
}

std::string LookupSyntax(std::string_view keyword) {
    if (keyword.empty())
        return {};
    std::string upper(keyword);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const std::string& line : SyntaxHelpTable())
        if (line.starts_with(upper))
            return line;
    return {};
}

std::string SyntaxTextForLine(std::string_view line) {
    const std::string keyword = GetCaretKeyword(line);
    if (keyword == "//")
        return {};
    std::string syntax = LookupSyntax(keyword);
    return syntax.empty() ? std::string(kKeywordList) : syntax;
}

std::vector<std::string> ToggleCommentLines(const std::vector<std::string>& lines) {
    std::vector<std::string> result;
    result.reserve(lines.size());
    const bool comment = lines.empty() || !TrimRight(lines.front()).starts_with("//");
    for (const std::string& raw : lines) {
        const std::string_view line = TrimRight(raw);
        if (line.empty())
            result.emplace_back();
        else if (comment)
            result.push_back("//" + std::string(line));
        else
            result.emplace_back(line.starts_with("//") ? line.substr(2) : line);
    }
    return result;
}

} // namespace formwerk
