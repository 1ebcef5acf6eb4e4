/*
 * Holds the table of statements and the table of their syntax help, with the lookups into both.
 * FindStatement turns a keyword into a row of the statement table, and EntryOf reaches a row from
 * the enum value. The help table is searched by its own text and has a different order (POLYGON2D
 * comes before ANFASSER2D there), so a row number from one must not be used in the other.
 */
#include "formwerk/language/model_statements.h"

namespace formwerk::language {

// Row order must follow the Statement enum, because EntryOf uses the enum value as index. Keywords
// must be in capitals, since FindStatement raises only the searched word. The two numbers match
// the parameter counts in the help: POLYGON takes 3 to 8 points of three coordinates, so 9 to 24.
const std::array<StatementSpec, kStatementCount> kStatementTable = {{
    {"COLOR", 3, 4, true},       {"FAKTOR", 2, 2, true},      {"BOX", 6, 9, true},
    {"POLYGON", 9, 24, true},    {"STREIFEN", 9, 24, true},   {"CYLINDER", 10, 11, true},
    {"PYRAMIDE", 6, 6, true},    {"KUGEL", 5, 12, true},      {"HEXAEDER", 24, 25, true},
    {"VERSCHIEBEN", 3, 3, true}, {"TEXT", 8, 9, true},        {"TEXTURE", 1, 4, true},
    {"DREHEN", 1, 6, true},      {"RECHTECK2D", 5, 5, false}, {"LINIE2D", 4, 16, false},
    {"KREIS2D", 4, 4, false},    {"ANFASSER2D", 2, 2, false}, {"POLYGON2D", 6, 16, false},
    {"SNAP", 2, 2, false},       {"LOCH", 6, 16, false},      {"HOHLCYLINDER", 12, 19, true},
    {"PLUSFWK", 3, 3, true},     {"TORUS", 8, 15, true},
}};

// Texts in cp1252; a string break follows each escape so that no later letter joins its digits.
const std::array<const char*, kSyntaxLineCount> kSyntaxHelpTable = {{
    "COLOR  Rotanteil 0...1, Gr\xFC"
    "nanteil 0...1, Blauanteil 0...1[, Sonderfarbe (=1: Gel\xE4"
    "ndefarbe, =2: Schnee, 0.1-0.9: Transparenz)]",
    "FAKTOR  Zoomfaktor f\xFC"
    "r Editor,Vergr\xF6\xDF"
    "erungsfaktor",
    "BOX  Eckpunkt x,y,z, gegen\xFC"
    "berliegende Eckpunkt x,y,z [,sichtbare Seiten[,Texturstart xt,yt]]",
    "POLYGON  x1,y1,z1, x2,y2,z2, x3,y3,z3 ... min. 3 bis max. 8 Punkte",
    "STREIFEN  x1,y1,z1, x2,y2,z2, x3,y3,z3 ... min. 3 bis max. 8 Punkte",
    "CYLINDER  Mittelpunkt x,y,z, H\xF6"
    "he,Radius unten,Radius oben,Segmentanzahl 3...32, Drehwinkel um x,y,z-Achse [,sichtbare Seiten]",
    "PYRAMIDE  Mittelpunkt x,y,z, H\xF6"
    "he,Seitenl\xE4"
    "nge unten,Seitenl\xE4"
    "nge oben",
    "KUGEL  Mittelpunkt x,y,z, Radius,Segmentanzahl 3...32 [,sichtbare Segmente in z-Achse[,sichtbare "
    "Segmente x/y-Achse [,Drehwinkel um x,y,z-Achse [,Radius y-,z-Achse]]]]",
    "HEXAEDER  x1,y1,z1,...,x8,y8,z8 [,sichtbare Seiten]",
    "VERSCHIEBEN  x,y,z",
    "TEXT x,y,z, Drehwinkel um x,y,z-Achse, Breite,H\xF6"
    "he, Text",
    "TEXTURE Nummer, Gr\xF6\xDF"
    "e, Farbmischung 0/1, Drehwinkel[,Datei]",
    "DREHEN um x,y,z, Drehwinkel um x,y,z-Achse",
    "RECHTECK2D  Eckpunkt x,y, gegen\xFC"
    "berliegende Eckpunkt x,y, Ausf\xFC"
    "llen",
    "LINIE2D  x1,y1, x2,y2, ... min. 2 bis max. 8 Punkte",
    "KREIS2D  Mittelpunkt x,y, Radius, Ausf\xFC"
    "llen",
    "POLYGON2D  x1,y1, x2,y2, x3,y3, ... min. 3 bis max. 8 Punkte; im Gegenuhrzeigersinn",
    "ANFASSER2D  x,y",
    "SNAP Fangpunkt links, rechts",
    "LOCH  x1,y1, x2,y2, x3,y3, ... min. 3 bis max. 8 Punkte; im Gegenuhrzeigersinn",
    "HOHLCYLINDER  Mittelpunkt x,y,z, H\xF6"
    "he,Radius x,y, Wanddicke,Seg.anzahl 3...360,sichtbare Seg. 3...32, Drehwinkel um "
    "x,y,z-Achse[,sichtbare Seiten[,Radius x,y oben[,Verschiebung x,y[,Kr\xFC"
    "mmung unten,oben]]]]",
    "PLUSFWK  x-Verschiebung, Ausrichtung, na, fwk-Datei",
    "TORUS  Mittelpunkt x,y,z, Radius,Rad. Kreisfl\xE4"
    "che, Seg.anzahl 3...360,sichtbar 3...32,Kreis-Seg.anzahl 3...32,sichtbar "
    "3...32[,zentriert[,Drehwinkel um x,y,z-Achse[,Drehung intern[,sichtbare Seiten]]]]",
}};

namespace {

// Changes a to z only, whatever the locale, so cp1252 bytes such as umlauts pass through
// unchanged.
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// The index is not checked, so a -1 from FindStatement must be dealt with before it is cast to a
// Statement.
const StatementSpec& EntryOf(Statement statement) {
    return kStatementTable[static_cast<int>(statement)];
}

// Matches the whole keyword in either case: "box" finds BOX, "BO" gives -1.
int FindStatement(std::string_view keyword) {
    if (keyword.empty() || keyword.size() > kMaxKeywordLength)
        return -1;
    for (int i = 0; i < kStatementCount; ++i) {
        std::string_view name = kStatementTable[i].keyword;
        if (name.size() != keyword.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k)
            same = UpperAscii(keyword[k]) == name[k];
        if (same)
            return i;
    }
    return -1;
}

// Matches by prefix, unlike FindStatement, and the first hit in table order wins: "poly" returns
// the POLYGON line, while "polygon2d" fails there at the "2" and goes on to its own line. An empty
// keyword would match the first line, so it is turned away first.
std::string LookupSyntax(std::string_view keyword) {
    if (keyword.empty())
        return {};
    // kSyntaxLineCount must equal the number of help strings. A larger count still compiles but
    // leaves null pointers at the end, which must not become a string_view.
    for (const char* line : kSyntaxHelpTable) {
        std::string_view text = line;
        // Keeps text[k] within the line in the loop below.
        if (text.size() < keyword.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < keyword.size() && same; ++k)
            same = UpperAscii(keyword[k]) == text[k];
        if (same)
            return std::string(text);
    }
    return {};
}

} // namespace formwerk::language
