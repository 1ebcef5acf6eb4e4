#pragma once
// Turnout accessories: the drives, decoders and other symbols that a turnout's definition offers
// in its accessory records, docked to the turnout as elements of their own (variant 250 + slot).
// Which of them a turnout carries is chosen on the accessories page; the rules of a group decide
// how one choice changes the others.

#include "track/library/description_builder.h"

#include <cstdint>
#include <string>
#include <vector>

class CGleis;
class CTrackDoc;

// Whether the turnout's definition carries accessory records (its description ends with "~\n").
bool HasAccessoryRecords(const CGleis& turnout);
// The first element with the key docked to the turnout in that slot, or nullptr.
CGleis* FindAccessory(const CTrackDoc& doc, uint16_t key, const CGleis* turnout, int slot);
// Puts the turnout's accessories at their places beside it; with `create`, an accessory found
// under its record's alternative key takes the record's key.
void PlaceTurnoutAccessories(CTrackDoc& doc, CGleis* turnout, bool create);
// Deletes an element and everything docked to it; links and anchors of the other elements to
// them are cleared, and so is the current element when it is among them.
void DeleteWithDocked(CTrackDoc& doc, CGleis* element);

// One row of the accessories page.
struct AccessoryRow {
    AccessoryRecord record;
    CGleis* element = nullptr; // the accessory the turnout carries for this record
    bool rekey = false;        // found under the key it had before, to be given the record's key
    bool ticked = false;
    std::string label;
};

// The rows of a turnout: the accessories it carries ticked (editExisting), or the remembered
// choice of the last OK. Records whose symbol is not in the library are left out.
std::vector<AccessoryRow> BuildAccessoryRows(const CTrackDoc& doc, const CGleis& turnout, bool editExisting);
// The user changed the check mark of row `changed`: the other rows of its group follow.
void ApplyAccessoryChoiceRules(std::vector<AccessoryRow>& rows, size_t changed);
// OK of the page: deletes the accessories no longer ticked, adds the ticked ones that are
// missing, and remembers the choice for the next turnout.
void ApplyAccessoryRows(CTrackDoc& doc, CGleis* turnout, std::vector<AccessoryRow>& rows);
// The remembered choice: ",%i,%i," per accessory ticked at the last OK.
const std::string& RememberedAccessoryChoice();
