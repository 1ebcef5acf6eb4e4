#pragma once

// The pieces of the new-track wizard: from the values of its pages to a piece's shape
// description, texts, length and counts, and the "NSneupara;" record that carries the values
// inside the description so that a piece can be started again from them. Pure functions; the
// texts come from the active string table.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One curve of a turnout: angle (degrees, unsigned), radius, straights before and after it,
// direction (0 left, 1 right).
struct WizardCurve {
    float angle = 0;
    float radius = 0;
    float before = 0;
    float after = 0;
    int direction = 0;
};

// Kinds of piece of the wizard's first page (a road uses 0, 1 and, as junction, 2).
enum WizardKind {
    kWizStraight = 0,
    kWizCurve,
    kWizTurnout,
    kWizCurvedTurnout,
    kWizWye,
    kWizThreeWay,
    kWizCrossing
};

struct WizardValues {
    int kind = kWizStraight;
    int road = 0;
    int width = 0;
    float length = 0;
    float curveAngle = 0;
    float curveRadius = 0;
    WizardCurve first;
    WizardCurve second;
    // Crossing page: kind (0 crossing, 1 slip above, 2 slip below, 3 double slip), straight
    // length, crossing track length, distances to the crossing point, crossing angle.
    int crossingKind = 0;
    float crossStraight = 0;
    float crossTrack = 0;
    float crossDistStraight = 0;
    float crossDistTrack = 0;
    float crossAngle = 0;
    // Junction page.
    int sideWidth = 0;
    int crossRoad = 0;
};

struct WizardPiece {
    std::string shape;
    std::string text;
    std::string brief;
    float length = 0;
    int variants = 0;
    int ends = 0;
};

WizardPiece BuildWizardStraight(const WizardValues& v);
WizardPiece BuildWizardCurve(const WizardValues& v);
WizardPiece BuildWizardTurnout(const WizardValues& v);
// Curved turnout (both curves one way) and wye (the two ways differ).
WizardPiece BuildWizardCurvedTurnout(const WizardValues& v);
WizardPiece BuildWizardThreeWay(const WizardValues& v);
WizardPiece BuildWizardCrossing(const WizardValues& v);
WizardPiece BuildWizardJunction(const WizardValues& v);

// The record code of the values: road flag × 10 + kind, 12 for a road junction.
int WizardKindCode(const WizardValues& v);
// The builder of the values' kind, with the record appended to the shape.
WizardPiece BuildWizardPiece(const WizardValues& v);

// The record as the builder of the values' kind writes it (".00;" already shortened).
std::string WizardRecord(const WizardValues& v);
// Appends `record` behind the shape, ".00;" shortened to ";".
void AppendNeuparaRecord(WizardPiece& piece, std::string_view record);
// The values of the first record in `description`; nothing when it is missing, incomplete or
// holds values no page can hold (not finite, unknown kind), so a damaged piece never presets
// the pages.
std::optional<WizardValues> ReadNeuparaRecord(std::string_view description);

// Whether the values can be built without an infinite or undefined number: every radius above
// half the width, every angle above 0 (a crossing angle also below 180), no length below 0.
bool WizardValuesValid(const WizardValues& v);

// Remembered floats are kept as whole hundredths, rounded so that 2.3 stays 2.3.
int WizardToHundredths(float value);
float WizardFromHundredths(int hundredths);

// Replaces every occurrence of `from`, left to right and not overlapping.
std::string WizardReplaceAll(std::string text, std::string_view from, std::string_view to);

// The finished piece as an own symbol.

class CGleisDef;
class CTrackAppBase;

// The properties page of a wizard piece.
struct WizardSymbolFields {
    std::string itemNumber;
    std::string text;
    std::string brief;
    std::string modelFile;
    int size = 10;
};

// The own symbol (kind "A") under `key` for a built piece; commas in the item number, brief
// description and model file become blanks, as they separate the fields of the symbol's name line.
std::unique_ptr<CGleisDef> MakeWizardSymbol(uint16_t key, const WizardPiece& piece,
                                            const WizardSymbolFields& fields);

// Finish of the wizard: with values that can be built and a piece with a length, inserts its own
// symbol under a free own number at `insertAt` (the key-999 position when negative) and sets the
// own symbols' modified flag. nullptr, after message 79, 441 or the invalid-value message, when
// nothing was added.
CGleisDef* AddWizardSymbol(CTrackAppBase& app, const WizardValues& values, const WizardSymbolFields& fields,
                           int insertAt = -1);
