#pragma once
// The statements of the model language: keyword and parameter range of each, in the order that
// gives a statement its number, with the syntax help lines the editor shows for them.

#include <array>
#include <string>
#include <string_view>

namespace formwerk::language {

struct StatementSpec {
    const char* keyword; // upper case, at most 15 characters
    int minParams;
    int maxParams;
    bool in3dView; // the 3D view builds it; the others it skips silently
};

// Statement numbers: the index into kStatementTable.
enum class Statement : int {
    Color,
    Faktor,
    Box,
    Polygon,
    Streifen,
    Cylinder,
    Pyramide,
    Kugel,
    Hexaeder,
    Verschieben,
    Text,
    Texture,
    Drehen,
    Rechteck2d,
    Linie2d,
    Kreis2d,
    Anfasser2d,
    Polygon2d,
    Snap,
    Loch,
    Hohlcylinder,
    Plusfwk,
    Torus,
};
inline constexpr int kStatementCount = 23;
inline constexpr std::size_t kMaxKeywordLength = 15;
// The most numbers a statement line can carry.
inline constexpr int kMaxScannedNumbers = 26;

extern const std::array<StatementSpec, kStatementCount> kStatementTable;

const StatementSpec& EntryOf(Statement statement);

// The statement of a keyword, compared without regard to ASCII case; -1 when there is none (also
// for a keyword longer than any in the table).
int FindStatement(std::string_view keyword);

// The syntax help lines (cp1252) in the order the editor searches them; not the statement order.
inline constexpr int kSyntaxLineCount = 23;
extern const std::array<const char*, kSyntaxLineCount> kSyntaxHelpTable;

// The first syntax line that begins with the keyword in upper case ("TEXT" finds the TEXT line,
// "POLY" the POLYGON line); empty for an empty keyword or when none begins so.
std::string LookupSyntax(std::string_view keyword);

// Shown where the caret stands on no known keyword.
inline constexpr const char* kKeywordList =
    "//, faktor, verschieben, drehen, color, texture, box, polygon, streifen, cylinder, hohlcylinder, "
    "pyramide, hexaeder, kugel, text, rechteck2d, linie2d, kreis2d, polygon2d, anfasser2d, snap, loch, "
    "plusfwk, torus";

} // namespace formwerk::language
