#pragma once
// Mirror and turn of one statement line (F11 mirrors on the x axis, F12 on the y axis, F10 turns
// by 180 degrees): the x and y coordinates of the statements in `MirrorTemplate` change sign,
// and the mirrors also reverse the order of a polygon's points and re-code the faces masks so
// that the body keeps its outward sides. Numbers keep the text they were written with (only a
// sign changes, and a zero never gets one); a trailing comment or text stays.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formwerk {

struct MirrorEntry {
    const char* keyword;
    int minNumbers, maxNumbers;
    const char* axes;             // per number: 'x', 'y' or '-' (unchanged)
    std::array<uint8_t, 26> swap; // per number position p: 0, or q for the number at q - 1
};
extern const std::array<MirrorEntry, 8> MirrorTemplate;

enum class TransformKind { Turn180 = 0, MirrorX = 1, MirrorY = 2 };

// The rewritten line, or nothing when the line is no statement of the table (or has a number
// count outside its entry's range).
std::optional<std::string> TransformStatementLine(std::string_view line, TransformKind kind);

} // namespace formwerk
