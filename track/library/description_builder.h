#pragma once

// Routines that make or rewrite a definition's description: turnouts and flexible turnouts from
// their branches, mirroring, fitting two-point symbols between points, building names, the
// backdrop sections and the turnout-accessory records packed into descriptions, and the small
// readers of values that descriptions carry.

#include "track/library/geometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CGleisDef;

// Filled on request by the turnout builders: first and second flexible-turnout parameter, bend
// factor (bend angle / third parameter / 2), larger and smaller branch radius (0 when straight).
struct TurnoutRecord {
    std::array<float, 5> values{};
};

// One backdrop picture: its file and eight position and size values.
struct BackdropRecord {
    std::string m_strPicture;
    std::array<int32_t, 8> m_nValues{};
    friend bool operator==(const BackdropRecord&, const BackdropRecord&) = default;
};

// One drive or accessory position of a turnout.
struct AccessoryRecord {
    int16_t nKey = 0;
    int16_t nAltKey = 0;
    int32_t nSlot = 0;
    int32_t nKind = 0;
    float fAngle1 = 0; // degrees
    float fDistance = 0;
    float fAngle2 = 0; // degrees
    friend bool operator==(const AccessoryRecord&, const AccessoryRecord&) = default;
};
constexpr int kMaxAccessoryRecords = 16;
using AccessoryTable = std::array<AccessoryRecord, kMaxAccessoryRecords>;

// Description of a turnout from its two branches (lengths and offsets in mm, angles in radians,
// signed). A branch whose angle is below 0.001 in magnitude is straight.
std::string MakeTurnoutDescription(float width, float leftLength, float leftOffset, float leftAngle,
                                   float rightLength, float rightOffset, float rightAngle,
                                   TurnoutRecord* record = nullptr);
// A flexible turnout bent by the angle (degrees); any other definition's description unchanged.
std::string MakeFlexTurnoutDescription(const CGleisDef& def, float bendDegrees,
                                       TurnoutRecord* record = nullptr);

// Length of the first part of a piece: the "L" lengths and the "T" distances before the first 'N'.
float DescriptionLength(std::string_view description);
// Designation of a building from the measures its description starts with; unchanged otherwise.
void MakeBuildingName(CGleisDef& def);

// Backdrop sections after the description's first '#'. Returns the position after that '#' (0
// when there is none); the element values of the last section read go to first and second.
int ParseBackdrops(const CGleisDef& def, std::vector<BackdropRecord>& list, int& first, int& second);
std::string FormatBackdrops(const std::vector<BackdropRecord>& list, int first, int second);

// Mirrors the 'T', 'D' and 'K' commands in place, then the first free curve ('F').
void MirrorDescription(CGleisDef& def);
void MirrorFreeCurve(CGleisDef& def);

// Rebuilds a two-point symbol (dimension, labelled straight or flex arc) for the segment from
// (x1, y1) to (x2, y2); returns the centre of the segment.
CFloatPoint FitBetweenPoints(CGleisDef& def, float x1, float y1, float x2, float y2);

// The '~'-separated accessory records of a turnout's description; returns the count (at most 16).
int ParseAccessoryPositions(const CGleisDef& def, AccessoryTable& table);
// The records in the form ParseAccessoryPositions reads, starting with the opening '~'.
std::string FormatAccessoryPositions(const AccessoryTable& table, int count);

// The length "%.0f", halved for pieces of three or more ends.
std::string FormatSizeValue(const CGleisDef& def);
// n mod 1000 of a leading "B<n>," command, else the library's header parameter 'c'.
float GetTrackWidth(const CGleisDef& def);
// The values of a description starting "NTp+,<first>,S<second>,".
float GetPoleValue(const CGleisDef& def, bool second);
// Offset and length of a measuring line "T<offset>,0,PTp,<length>,".
bool GetMeasureLength(const CGleisDef& def, float& offset, float& length);
