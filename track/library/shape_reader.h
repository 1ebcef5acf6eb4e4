#pragma once

// Lexical rules of the shape language: number, angle, integer and text fields. A field ends at
// the next ','; every reader leaves the cursor after that ',' (or at the end of the text).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using LibParams = std::array<float, 26>; // header parameters 'a'..'z'

struct ShapeCursor {
    std::string_view text;
    std::size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    char Peek(std::size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
    // Moves past the next ',' (or to the end when there is none).
    void SkipField();
};

// Digits are summed one by one ("1e3" reads 13); a '-' anywhere negates; the field ends at ','.
double ParseDescriptionNumber(std::string_view text);
float ReadNumberArg(ShapeCursor& cursor, const LibParams& params);
// Angle field in degrees ("p" 180, "p+" 90, "p-" -90, letters are parameters), result in radians.
float ReadAngleArg(ShapeCursor& cursor, const LibParams& params);
// Plain decimal integer: optional '-' then digits; saturates at the 32-bit range.
int ReadIntegerArg(ShapeCursor& cursor);
// The characters up to the next ',', cursor moved past it.
std::string_view ReadTextArg(ShapeCursor& cursor);
// Characters before the next terminator, cursor moved past it; 0xFFFF and the cursor unchanged
// when the text ends first.
std::uint16_t ReadFieldLength(ShapeCursor& cursor, char terminator);
