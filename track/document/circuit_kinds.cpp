/*
 * Supplies the constant data of circuits through small lookup functions that check the range of
 * their argument. Sparse rows, one for each kind, are spread once into a table indexed by kind,
 * and numbers from 32000 lead to short lists of such kinds. Colours come from three separate
 * tables: by a record's colour index, by a terminal's letter and by a position among the cable
 * kinds. Nothing changes once built, so the references and pointers handed out stay usable.
 */
#include "track/document/circuit_kinds.h"

namespace circuit_kinds {

namespace {

struct KindRow {
    std::uint8_t kind, colourIndex;
    std::uint16_t nameId;
    // CCircuitModel::ResetCircuits reads this: with 0 or 1 each further terminal that declares the
    // kind gets its own circuit, with 2 or more they share one.
    std::uint8_t sharing;
};

// The row {8, 3, 5017, 0} gives kind 8 the colour index 3 (yellow) and the name string 5017. The
// first number is used as an array index, so it must stay below kTableSize and occur once; a
// repeated kind would overwrite the earlier row.
constexpr KindRow kKinds[] = {
    {0, 0, 5051, 2},    {1, 1, 5013, 0},    {2, 2, 5014, 1},   {3, 16, 5014, 0},  {5, 1, 5016, 0},
    {6, 2, 5015, 1},    {7, 7, 5034, 0},    {8, 3, 5017, 0},   {10, 2, 5062, 1},  {11, 4, 5063, 1},
    {12, 2, 5064, 0},   {13, 1, 5065, 1},   {14, 5, 5020, 0},  {19, 9, 0, 0},     {20, 9, 5031, 0},
    {21, 9, 5005, 0},   {22, 9, 5018, 0},   {23, 4, 5055, 0},  {24, 9, 5053, 0},  {25, 9, 5039, 0},
    {26, 9, 5019, 0},   {27, 9, 5074, 0},   {28, 13, 5025, 0}, {29, 13, 5026, 0}, {30, 7, 5032, 0},
    {31, 4, 5050, 0},   {32, 9, 5052, 0},   {33, 9, 5085, 0},  {34, 12, 5054, 5}, {35, 4, 5061, 0},
    {40, 9, 5036, 0},   {41, 9, 5040, 6},   {42, 9, 5041, 0},  {44, 9, 5042, 0},  {45, 7, 5043, 0},
    {46, 9, 5043, 0},   {47, 10, 5044, 0},  {48, 10, 5034, 0}, {49, 10, 5044, 0}, {50, 10, 5034, 0},
    {52, 7, 5045, 0},   {55, 4, 5050, 0},   {56, 9, 5024, 0},  {60, 11, 5057, 3}, {62, 4, 5059, 0},
    {63, 9, 5075, 0},   {70, 15, 5076, 9},  {76, 4, 5077, 10}, {77, 4, 5081, 11}, {80, 14, 5007, 0},
    {83, 11, 5084, 15}, {86, 11, 5084, 12}, {90, 9, 5071, 7},  {91, 5, 5072, 8},  {95, 14, 5078, 14},
    {96, 9, 5028, 0},   {98, 9, 5027, 0},   {99, 5, 5027, 0},  {100, 7, 5056, 0},
};
// Compares the number of rows, not their contents: adding a kind means raising kPredefinedCount
// too.
static_assert(std::size(kKinds) == kPredefinedCount);

// The row is found by position, kind minus 32000, so rows must stay in order. Used places come
// first, and the first of them stands for the whole row in FirstAlternative.
constexpr std::array<std::array<std::uint16_t, kAlternatives>, kLastCombined - kFirstCombined + 1> kCombined{{
    {1, 8, 11, 0, 0},  // 32000
    {2, 6, 10, 0, 0},  // 32001
    {8, 11, 10, 6, 0}, // 32002
    {6, 10, 0, 0, 0},  // 32003
    {1, 5, 13, 0, 0},  // 32004
    {2, 6, 12, 0, 0},  // 32005
    {0, 0, 0, 0, 0},   // 32006
    {11, 13, 0, 0, 0}, // 32007
    {10, 12, 0, 0, 0}, // 32008
    {1, 2, 0, 0, 0},   // 32009
    {90, 91, 0, 0, 0}, // 32010
    {2, 6, 3, 14, 0},  // 32011
    {2, 1, 8, 6, 3},   // 32012
    {14, 6, 1, 2, 0},  // 32013
    {14, 6, 0, 0, 0},  // 32014
    {1, 11, 13, 0, 0}, // 32015
    {2, 10, 12, 0, 0}, // 32016
    {14, 11, 0, 0, 0}, // 32017
}};

using platform::Rgb;

constexpr std::array<platform::ColorRef, 17> kFixedColours{
    Rgb(255, 255, 255), Rgb(255, 0, 0),   Rgb(128, 64, 0),  Rgb(255, 255, 0), Rgb(0, 0, 0),
    Rgb(0, 0, 255),     Rgb(0, 255, 0),   Rgb(166, 0, 166), Rgb(255, 128, 0), Rgb(128, 128, 128),
    Rgb(80, 80, 80),    Rgb(75, 3, 124),  Rgb(0, 106, 0),   Rgb(0, 128, 255), Rgb(60, 60, 60),
    Rgb(80, 80, 80),    Rgb(0, 255, 255),
};

} // namespace

const std::array<CircuitRecord, kTableSize>& PredefinedRecords() {
    static const std::array<CircuitRecord, kTableSize> records = [] {
        std::array<CircuitRecord, kTableSize> r{};
        for (const KindRow& k : kKinds)
            r[k.kind] = CircuitRecord{k.kind, k.colourIndex, k.nameId, k.sharing, 0};
        return r;
    }();
    return records;
}

int PredefinedCount() {
    return static_cast<int>(std::size(kKinds));
}

bool IsCombined(int kind) {
    return kind >= kFirstCombined && kind <= kLastCombined;
}

const std::array<std::uint16_t, kAlternatives>* Alternatives(int kind) {
    return IsCombined(kind) ? &kCombined[static_cast<size_t>(kind - kFirstCombined)] : nullptr;
}

// 32003 gives 6, 32006 gives 0 because its row is empty, and 8 stays 8.
int FirstAlternative(int kind) {
    const auto* alt = Alternatives(kind);
    return alt != nullptr ? (*alt)[0] : kind;
}

platform::ColorRef FixedColour(int index) {
    return index >= 0 && index < static_cast<int>(kFixedColours.size())
               ? kFixedColours[static_cast<size_t>(index)]
               : Rgb(255, 255, 255);
}

// Letter 2 is 'c' and gives dark violet. Letter 0 is 'a', whose white makes DrawTerminal leave out
// the inner dot.
platform::ColorRef LetterColour(int letter) {
    switch ('a' + letter) {
    case 'a':
        return Rgb(255, 255, 255);
    case 'c':
        return Rgb(75, 3, 124);
    case 'e':
        return Rgb(255, 255, 0);
    case 'g':
        return Rgb(80, 80, 80);
    case 'i':
        return Rgb(166, 0, 166);
    case 'k':
        return Rgb(255, 168, 255);
    case 'l':
        return Rgb(0, 0, 255);
    case 'm':
        return Rgb(0, 128, 255);
    case 'n':
        return Rgb(0, 255, 0);
    case 'o':
        return Rgb(255, 128, 0);
    case 'r':
        return Rgb(128, 64, 0);
    case 's':
        return Rgb(220, 220, 220);
    case 't':
        return Rgb(255, 0, 0);
    case 'u':
        return Rgb(128, 128, 128);
    case 'x':
        return Rgb(0, 106, 0);
    default:
        return Rgb(0, 0, 0);
    }
}

// Runs parallel to kCableColourKinds: position 2 there is kind 8, so its default here is yellow.
// Both arrays must change together.
const std::array<platform::ColorRef, 10>& DefaultCableColours() {
    static constexpr std::array<platform::ColorRef, 10> colours{
        Rgb(255, 0, 0), Rgb(128, 64, 0), Rgb(255, 255, 0), Rgb(128, 64, 0), Rgb(255, 0, 0),
        Rgb(0, 0, 255), Rgb(128, 64, 0), Rgb(0, 0, 0),     Rgb(0, 0, 255),  Rgb(0, 255, 255),
    };
    return colours;
}

} // namespace circuit_kinds
