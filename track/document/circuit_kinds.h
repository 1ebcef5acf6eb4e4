#pragma once
// The fixed tables of the electrical model: the circuit kinds, the combined kinds that a terminal
// may accept, and the colours of kinds and of terminal letters.

#include "platform/gdi/gdi_types.h"
#include "track/document/circuit_model.h"

#include <array>
#include <cstdint>

namespace circuit_kinds {

inline constexpr int kTableSize = 101; // kinds 0 to 100
inline constexpr int kFirstCombined = 32000;
inline constexpr int kLastCombined = 32017;
inline constexpr int kAlternatives = 5;
inline constexpr int kPredefinedCount = 59;

// The record of every kind at the index of its kind; indices without a kind hold zero records.
const std::array<CircuitRecord, kTableSize>& PredefinedRecords();
// How many kinds the table defines.
int PredefinedCount();
bool IsCombined(int kind);
// The five places of a combined kind (unused places 0); null for any other kind.
const std::array<std::uint16_t, kAlternatives>* Alternatives(int kind);
// A combined kind by its first alternative; others as they are.
int FirstAlternative(int kind);
// The colour table entry (white beyond it).
platform::ColorRef FixedColour(int index);
// The colour of a terminal's letter (0..25 for a..z); black for letters without one.
platform::ColorRef LetterColour(int letter);
// The kinds whose colours the "KabelFarben" setting gives, in the setting's order, and their
// defaults.
inline constexpr std::array<int, 10> kCableColourKinds{1, 2, 8, 6, 12, 13, 10, 11, 14, 3};
const std::array<platform::ColorRef, 10>& DefaultCableColours();

} // namespace circuit_kinds
