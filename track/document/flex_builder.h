#pragma once
// Flex track as generated symbols: the parameters of a flex kind, the flexible-turnout article
// table that tells which kind continues a turnout's end, and the shape strings, names and
// definitions of flex straights and curves. The document's commands over them are CTrackDoc
// members (track_doc.h, flex section); everything here is pure and needs no plan.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CGleisDef;

// The names, width code, kind code and kind constant of one flex kind, carried into the shape
// string of a flex piece.
struct FlexParams {
    std::string designation;
    std::string secondName;
    std::string modelFile;     // "18x" plus one letter for generated track
    float widthCode = 0.0f;    // the leading "B" value modulo 1000
    float kindCode = 0.0f;     // the leading "B" value divided by 1000; 0 for plain flex track
    float kindConstant = 0.0f; // offset of the track axis; 0 when the kind has none
};

// The offset of the track axis of a kind code (0 for a kind without one).
float FlexKindConstant(int kindCode);
// The kind code of the mirrored piece: 13 and 4, 9 and 8 swap, the others stay.
int MirroredFlexKind(int kindCode);
// The leading "B" value of a flex shape string: kind code * 1000 + the rounded width code.
int FlexBCode(const FlexParams& params);

// One row of the flexible-turnout article table: the article (model file) of the piece at the
// current end, the end number (1-based) the row requires (0 any) and the parameter class.
struct FlexTurnoutRow {
    char article[9];
    uint8_t end;
    uint8_t flexClass;
};
inline constexpr int kFlexTurnoutRows = 54;
extern const std::array<FlexTurnoutRow, kFlexTurnoutRows> kFlexTurnoutArticles;
// The class of the first row whose article is the model file exactly and whose end is 0 or
// endNumber; -1 when none.
int FlexTurnoutClass(std::string_view modelFile, int endNumber);
// Classes 0 and 1, 2 and 3 swap when the piece is mirrored.
int MirroredFlexClass(int flexClass);
// Applies the parameter set of a class (0 to 9) to params, whose width code is the one the
// piece brought; gleisSystem is the plan's track system index (class 7 names depend on it).
void ApplyFlexClass(FlexParams& params, int flexClass, std::string_view pieceModelFile, int gleisSystem);

// The parameters a flex definition carries (its leading "B" code and names), mirrored on request.
FlexParams FlexParamsOfDefinition(const CGleisDef& def, bool mirror);

// The shape string of a flex curve of radius r and angle angleDeg (> 0), and of a straight of
// the length (its line end included).
std::string FlexCurveShape(const FlexParams& params, float radius, float angleDeg);
std::string FlexStraightShape(const FlexParams& params, float length);
// The text of a flex curve ("Flexgleis R500/30°" and a line end, every ".0" dropped; the degree
// sign is the cp1252 byte 0xB0) and of a straight ("Flexgleis R-", no line end).
std::string FlexCurveText(float radius, float angleDeg);
std::string FlexStraightText();
// The length of a flex curve in mm.
float FlexCurveLength(float radius, float angleDeg);

// A flex straight (angleDeg <= 0, radiusOrLength its length) or curve as a generated
// definition under the key.
std::unique_ptr<CGleisDef> MakeFlexDefinition(uint16_t key, const FlexParams& params, float radiusOrLength,
                                              float angleDeg);
// Rewrites the length, description and text of def as that piece, its names kept.
void RewriteFlexDefinition(CGleisDef& def, const FlexParams& params, float radiusOrLength, float angleDeg);
// Turns def into a generic flex piece of type 1 (street), 2 (path) or 3 (water) of the width;
// listIndex picks the street texture. A curve is rebuilt in place; any other description keeps
// what follows its "B" code. Other types keep the names and only set the width.
void MakeGenericFlexDefinition(CGleisDef& def, int type, int width, int listIndex);

// What the flex page hands back for one piece.
struct FlexPieceValues {
    float radiusOrLength = 500.0f;
    float angle = 30.0f;
    int direction = 0; // 0 straight, 1 curve to the left, 2 curve to the right
    int type = 0;      // 0 the system's flex kind (or the current end's), 1 street, 2 path, 3 water
    int width = 100;
    int listIndex = 0;
};
// The flex page's values as the user left them last, kept for the run of the program.
FlexPieceValues& RememberedFlexValues();
