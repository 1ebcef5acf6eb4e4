#pragma once

// Lexical rules of the shape language: number, angle, integer and text fields. A field ends at
// the next ','; every reader leaves the cursor after that ',' (or at the end of the text).

#include "track/library/geometry.h"
#include "track/library/parsed_shape.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using LibParams = std::array<float, 26>; // header parameters 'a'..'z'

struct ShapeCursor {
    std::string_view text;
    std::size_t pos = 0;
    // The same text read ahead, when there is one: the readers then take fields from its tables.
    const ParsedShape* parsed = nullptr;

    bool AtEnd() const { return pos >= text.size(); }
    char Peek(std::size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
    // Moves past the next ',' (or to the end when there is none).
    void SkipField() {
        if (parsed != nullptr && pos < text.size()) {
            const std::size_t comma = parsed->NextComma(pos);
            pos = comma >= text.size() ? text.size() : comma + 1;
            return;
        }
        std::size_t comma = text.find(',', pos);
        pos = comma == std::string_view::npos ? text.size() : comma + 1;
    }
};

// Digits are summed one by one ("1e3" reads 13); a '-' anywhere negates; the field ends at ','.
double ParseDescriptionNumber(std::string_view text);

// The field readers run for every field of every drawing: they are inline, so that the
// interpreter's loop takes a field read ahead without a call.
namespace shape_reader_detail {
inline bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
// A field of hundreds of digits exceeds the float range: it saturates instead.
inline float ToFloat(double v) {
    return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}
// The number field at the cursor, from the parsed tables where they hold it.
inline float FieldNumber(const ShapeCursor& cursor) {
    if (cursor.parsed != nullptr && cursor.pos <= cursor.text.size()) {
        const float v = cursor.parsed->Number(cursor.pos);
        if (!std::isnan(v))
            return v;
    }
    return ToFloat(ParseDescriptionNumber(cursor.text.substr(cursor.pos)));
}
} // namespace shape_reader_detail

inline float ReadNumberArg(ShapeCursor& cursor, const LibParams& params) {
    using namespace shape_reader_detail;
    char c = cursor.Peek();
    float v;
    if (IsLower(c))
        v = params[c - 'a'];
    else if (c == '-' && IsLower(cursor.Peek(1)))
        v = -params[cursor.Peek(1) - 'a'];
    else
        v = FieldNumber(cursor);
    cursor.SkipField();
    return v;
}

// Angle field in degrees ("p" 180, "p+" 90, "p-" -90, letters are parameters), result in radians.
inline float ReadAngleArg(ShapeCursor& cursor, const LibParams& params) {
    using namespace shape_reader_detail;
    char c = cursor.Peek();
    float deg;
    if (c == 'p') {
        char n = cursor.Peek(1);
        deg = n == '+' ? 90.0f : n == '-' ? -90.0f : 180.0f;
    } else if (IsLower(c)) {
        deg = params[c - 'a'];
    } else if (c == '-' && IsLower(cursor.Peek(1))) {
        deg = -params[cursor.Peek(1) - 'a'];
    } else {
        deg = FieldNumber(cursor);
    }
    cursor.SkipField();
    return deg * kDegToRad;
}
// Plain decimal integer: optional '-' then digits; saturates at the 32-bit range.
int ReadIntegerArg(ShapeCursor& cursor);
// The characters up to the next ',', cursor moved past it.
std::string_view ReadTextArg(ShapeCursor& cursor);
// Characters before the next terminator, cursor moved past it; 0xFFFF and the cursor unchanged
// when the text ends first.
std::uint16_t ReadFieldLength(ShapeCursor& cursor, char terminator);

// The arguments of the commands, read alike by the full and the light interpreter: each reader
// consumes exactly the fields of its command.

// 'C' turn1, distance, turn2: from the origin, turn, go, turn.
struct PlaceArgs {
    float turn1 = 0, distance = 0, turn2 = 0;
};
inline PlaceArgs ReadPlaceArgs(ShapeCursor& cursor, const LibParams& params) {
    PlaceArgs a;
    a.turn1 = ReadAngleArg(cursor, params);
    a.distance = ReadNumberArg(cursor, params);
    a.turn2 = ReadAngleArg(cursor, params);
    return a;
}

// 'D' and 'T' turn, length. A length field that starts with 'b' or 'c' marks the end strokes of
// a generated track.
struct StrokeArgs {
    float turn = 0;
    bool endStroke = false;
    float length = 0;
};
inline StrokeArgs ReadStrokeArgs(ShapeCursor& cursor, const LibParams& params) {
    StrokeArgs a;
    a.turn = ReadAngleArg(cursor, params);
    a.endStroke = cursor.Peek() == 'b' || cursor.Peek() == 'c';
    a.length = ReadNumberArg(cursor, params);
    return a;
}

// 'K' sweep, radius.
struct ArcArgs {
    float sweep = 0, radius = 0;
};
inline ArcArgs ReadArcArgs(ShapeCursor& cursor, const LibParams& params) {
    ArcArgs a;
    a.sweep = ReadAngleArg(cursor, params);
    a.radius = ReadNumberArg(cursor, params);
    return a;
}

// 'B' with a width code (a digit follows); nothing is read otherwise.
inline bool HasWidthCode(const ShapeCursor& cursor) {
    return cursor.Peek() >= '0' && cursor.Peek() <= '9';
}

// 'G' width, height, rotation, kind and, for kind 1, the picture's file name.
struct PictureArgs {
    float width = 0, height = 0, rotation = 0, kind = 0;
    std::string_view name;
};
PictureArgs ReadPictureArgs(ShapeCursor& cursor, const LibParams& params);

// 'I' with an optional colour or pattern value. The full interpreter reads a value that starts
// with a digit or '-'; the light one only a value that starts with a digit.
struct FillArgs {
    bool hasValue = false;
    int value = 0;
};
FillArgs ReadFillArgs(ShapeCursor& cursor, bool signedValue);

// 'M' with an optional kind letter ('a' = 1 ...) before the length, which only the full
// interpreter reads: the light one takes the field as the length.
struct MastArgs {
    int kind = 0;
    float length = 0;
};
MastArgs ReadMastArgs(ShapeCursor& cursor, const LibParams& params, bool kindLetter);

// 'S' text and, when the next field starts with '-', its font field.
struct TextArgs {
    std::string_view text;
    bool hasFont = false;
    std::string_view font;
};
TextArgs ReadTextArgs(ShapeCursor& cursor);

// A text's font field "size weight italic face"; the face may start with "#j" or "=j" (j the
// justification 0-2; '=' black and kept upright).
struct FontField {
    int fields = 0;       // fields read
    bool present = false; // at least the size was read
    float size = 0;
    int weight = 400;
    int italic = 0;
    int justification = 1;
    bool justified = false; // the face started with "#j" or "=j", which face no longer holds
    bool upright = false;
    std::string rawFace; // the face as written
    std::string face;
};
FontField ParseFontField(std::string_view field);

// 'X' terminal number, three kinds, the letter field and the name.
struct TerminalArgs {
    float number = 0, kind1 = 0, kind2 = 0, kind3 = 0;
    std::string_view letterField, name;
};
TerminalArgs ReadTerminalArgs(ShapeCursor& cursor, const LibParams& params);

// 'R' repeat: the first 'R' reads the count and marks the place after it; each later 'R' jumps
// back there until the count is used up.
struct RepeatState {
    bool active = false;
    int count = 0;
    std::size_t pos = 0;
    void Step(ShapeCursor& cursor);
};
