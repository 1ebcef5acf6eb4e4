#pragma once
// The values of the property pages of flex pieces, height markers, legends and dimensions, and
// how they are read from and written into the descriptions of those elements' definitions. The
// pages themselves are in track/dialogs/flex_pages.h; the commands that run them are the flex
// insert (CTrackDoc::OnInsertFlexSymbol) and the Properties command (element_properties.h).

#include "track/document/flex_builder.h"

#include <string>
#include <string_view>

class CGleis;
class CGleisDef;
class CTrackDoc;

// ---- flex piece ----

// What the "Flexsymbol" page shows and hands back.
struct FlexPageValues {
    FlexParams params;    // the names and codes of the piece's flex kind
    float radius = 30.0f; // radius of a curve or length of a straight (mm)
    float angle = 30.0f;  // angle of a curve (degrees)
    int kind = -1;        // 0 track, 1 street, 2 path, 3 body of water; -1: taken from the names
    int width = 100;      // band width of a street, path or water (mm)
    int shape = 0;        // 0 straight, 1 curve to the left, 2 curve to the right; -1 none to choose
    int picture = 0;      // street surface picture
    bool SameAs(const FlexPageValues& o) const;
};

inline constexpr int kFlexMinWidth = 1;
inline constexpr int kFlexMaxWidth = 500;

// The flex kind a model file names: "18xA".."18xI" (by sort order) and "18xx" street, "18xg"
// path, "18xw" water, anything else track; *picture gets the street picture of the name.
int FlexKindOfModelFile(std::string_view modelFile, int* picture);
// Replaces kind -1 by the kind the params' model file names; for a kind other than track the
// width becomes the width code rounded (within 1..500) and the picture that of the name.
void ResolveFlexKind(FlexPageValues& values);

// The page's values for an editable flex piece: its kind's parameters, and radius, angle and
// shape read from its shape string (shape -1 when it is neither a flex straight nor curve).
FlexPageValues FlexPageValuesOf(const CTrackDoc& doc, const CGleis& element, const CGleisDef& def);
// Rebuilds the piece's definition in place from the page: a changed shape, radius or angle
// gives a new straight or curve of its kind, a street, path or water takes the page's width and
// picture. Its ends follow at once. Runs in the caller's edit. False when nothing changed.
bool ApplyFlexPage(CTrackDoc& doc, CGleis& element, const FlexPageValues& values,
                   const FlexPageValues& shown);

// ---- legend ----

// The font of a legend: the face, the height value (negative: character height), weight, italic.
struct LegendFont {
    std::string face = "Arial";
    int height = -12;
    int weight = 400;
    int italic = 0;
    bool operator==(const LegendFont&) const = default;
};
// The font of the last legend confirmed, for the run of the program.
LegendFont& LastLegendFont();

// What the "Legend" page shows and hands back. The text is as typed (commas and line breaks);
// descriptions keep commas as 0xA1 and line breaks as 0xAC.
struct LegendValues {
    LegendFont font;
    std::string text;
    int alignment = 0; // 0 left, 1 centred, 2 right
    // Reads "AS<text>,<height> <weight> <italic> [#<alignment>]<face>,..."; the font is the last
    // legend's when the description holds none.
    void Parse(const std::string& description);
    // The description after "AS": the stored text, then the font part. It begins with ',' when
    // the text is empty (or only blanks).
    std::string Result() const;
    bool operator==(const LegendValues&) const = default;
};
// '#' separates the sections of a shape string: a text with one cannot be stored.
bool IsStorableLegendText(std::string_view text);
// Trailing blanks and line breaks go; commas become 0xA1 and every line break ("\r\n", "\n" or
// "\r") one 0xAC.
std::string EncodeLegendText(std::string_view typed);
// Back as typed: 0xA1 a comma, 0xAC a line break "\n".
std::string DecodeLegendText(std::string_view stored);

// ---- height marker and dimension ----

// The height after "HS" (0 when there is none).
int ElevationOfDescription(const std::string& description);
// "HS" and the height, then the old description from its first comma.
std::string WithElevation(const std::string& description, int height);

// The text of a dimension's "S" record (up to its comma), as typed; false without one.
bool DimensionTextOf(const std::string& description, std::string* text);
// The description with the "S" record's text replaced (commas stored as 0xA1).
std::string WithDimensionText(const std::string& description, std::string_view text);
