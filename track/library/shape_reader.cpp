/*
 * Turns comma-separated description text into typed argument structs. The Read functions share one
 * ShapeCursor: each takes its fields from the current position and leaves the cursor at the start
 * of what follows, so the order of calls must match the order of fields. Optional fields are
 * detected by peeking, which lets an absent one stay in place for the next reader.
 * ParseDescriptionNumber and ParseFontField work on a plain view and move no cursor.
 */
#include "track/library/shape_reader.h"

#include "platform/base/c_number.h"
#include "track/library/geometry.h"
#include "track/library/parsed_shape.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

// Lenient parse that stops at the first comma and skips characters it does not know. A '-' at any
// position negates the result, and text without digits gives 0. For "1.25" the sum is 1 + 2*0.1 +
// 5*0.01.
double ParseDescriptionNumber(std::string_view text) {
    double value = 0.0;
    double weight = 0.0; // 0 while in the integer part
    bool negative = false;
    for (char c : text) {
        if (c == ',')
            break;
        if (c >= '0' && c <= '9') {
            if (weight == 0.0) {
                value = value * 10.0 + (c - '0');
            } else {
                value += (c - '0') * weight;
                weight *= 0.1;
            }
        } else if (c == '.') {
            if (weight == 0.0)
                weight = 0.1;
        } else if (c == '-') {
            negative = true;
        }
    }
    return negative ? -value : value;
}

namespace {
using shape_reader_detail::IsLower;
bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

int ReadIntegerArg(ShapeCursor& cursor) {
    std::size_t i = cursor.pos;
    bool negative = false;
    if (i < cursor.text.size() && cursor.text[i] == '-') {
        negative = true;
        ++i;
    }
    std::int64_t v = 0;
    while (i < cursor.text.size() && cursor.text[i] >= '0' && cursor.text[i] <= '9') {
        // Once v reaches this bound, further digits are passed over without being added, so a long
        // digit run cannot overflow 64 bits. The bound lies well beyond the int range, so the
        // clamps below still see the value as too large.
        if (v < 10000000000LL)
            v = v * 10 + (cursor.text[i] - '0');
        ++i;
    }
    // The scan used the local i, so cursor.pos is still at the start of the field here.
    cursor.SkipField();
    if (negative)
        v = -v;
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(v);
}

std::string_view ReadTextArg(ShapeCursor& cursor) {
    std::size_t start = cursor.pos;
    std::size_t comma = cursor.parsed != nullptr && start < cursor.text.size()
                            ? cursor.parsed->NextComma(start)
                            : cursor.text.find(',', start);
    // A comma at or past the end of this view counts as none, and the rest of the text becomes the
    // field.
    if (comma >= cursor.text.size())
        comma = std::string_view::npos;
    if (comma == std::string_view::npos) {
        cursor.pos = cursor.text.size();
        return cursor.text.substr(start);
    }
    cursor.pos = comma + 1;
    return cursor.text.substr(start, comma - start);
}

// Returns 0xFFFF, with the cursor unmoved, when the terminator is not found. Real lengths are
// capped at 0xFFFE to stay distinct from that marker, yet the cursor still passes the whole field.
std::uint16_t ReadFieldLength(ShapeCursor& cursor, char terminator) {
    std::size_t end = cursor.text.find(terminator, cursor.pos);
    if (end == std::string_view::npos || cursor.pos > cursor.text.size())
        return 0xFFFF;
    std::size_t n = end - cursor.pos;
    cursor.pos = end + 1;
    return static_cast<std::uint16_t>(n > 0xFFFE ? 0xFFFE : n);
}

PictureArgs ReadPictureArgs(ShapeCursor& cursor, const LibParams& params) {
    PictureArgs a;
    a.width = ReadNumberArg(cursor, params);
    a.height = ReadNumberArg(cursor, params);
    a.rotation = ReadNumberArg(cursor, params);
    a.kind = ReadNumberArg(cursor, params);
    // The name field is consumed for kind 1 only; for other kinds the cursor stays right after the
    // kind.
    if (a.kind == 1.0f)
        a.name = ReadTextArg(cursor);
    return a;
}

FillArgs ReadFillArgs(ShapeCursor& cursor, bool signedValue) {
    FillArgs a;
    a.hasValue = IsDigitChar(cursor.Peek()) || (signedValue && cursor.Peek() == '-');
    if (a.hasValue)
        a.value = ReadIntegerArg(cursor);
    return a;
}

MastArgs ReadMastArgs(ShapeCursor& cursor, const LibParams& params, bool kindLetter) {
    MastArgs a;
    // A letter counts as a kind prefix only if more of the field follows it. "c12" gives kind 3
    // ('c' is 99, minus 96) and leaves "12" for the length, while a lone "c" goes to ReadNumberArg
    // whole.
    if (kindLetter && IsLower(cursor.Peek()) && cursor.Peek(1) != ',' && cursor.Peek(1) != '\0') {
        a.kind = cursor.Peek() - 96;
        ++cursor.pos;
    }
    a.length = ReadNumberArg(cursor, params);
    return a;
}

TextArgs ReadTextArgs(ShapeCursor& cursor) {
    TextArgs a;
    a.text = ReadTextArg(cursor);
    // The leading '-' is what marks a font field, and it remains part of a.font.
    a.hasFont = cursor.Peek() == '-';
    if (a.hasFont)
        a.font = ReadTextArg(cursor);
    return a;
}

FontField ParseFontField(std::string_view field) {
    FontField f;
    f.fields = platform::ScanC(field, "%f %i %i %[^,]", &f.size, &f.weight, &f.italic, &f.rawFace);
    if (f.fields < 1)
        return f;
    f.present = true;
    f.face = f.rawFace;
    // A '#' or '=' plus a digit is a prefix to strip from the face: "=1Sans" gives justification
    // 1, upright true and face "Sans". Digits above 2 clamp to 2, and rawFace keeps the prefix.
    if (f.face.size() >= 2 && (f.face[0] == '#' || f.face[0] == '=') && IsDigitChar(f.face[1])) {
        f.justification = std::clamp(f.face[1] - '0', 0, 2);
        f.justified = true;
        f.upright = f.face[0] == '=';
        f.face = f.face.substr(2);
    }
    return f;
}

TerminalArgs ReadTerminalArgs(ShapeCursor& cursor, const LibParams& params) {
    TerminalArgs a;
    a.number = ReadNumberArg(cursor, params);
    a.kind1 = ReadNumberArg(cursor, params);
    a.kind2 = ReadNumberArg(cursor, params);
    a.kind3 = ReadNumberArg(cursor, params);
    a.letterField = ReadTextArg(cursor);
    a.name = ReadTextArg(cursor);
    return a;
}

// The first call reads the count and remembers where the body starts; each later call, made at the
// end of the body, jumps back or finishes. With count 3, two calls jump back and the third clears
// active, so the body runs three times. A count of 0 or less still gives one pass.
void RepeatState::Step(ShapeCursor& cursor) {
    if (!active) {
        count = ReadIntegerArg(cursor);
        active = true;
        pos = cursor.pos;
    } else if (count <= 1) {
        active = false;
    } else {
        --count;
        cursor.pos = pos;
    }
}
