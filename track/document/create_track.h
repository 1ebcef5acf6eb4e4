#pragma once
// Extras/Create track and the symbol bar's Create similar track: the new-track wizard's values,
// the pages a kind of piece leads through, the values the wizard remembers between runs
// (profile section "EigenGleis"), and the run that turns a finished wizard into an own symbol.

#include "track/library/model_file_symbols.h"
#include "track/library/wizard_pieces.h"

#include <array>
#include <cstdint>
#include <string>

class CGleisDef;
class CTrackAppBase;
class CTrackDocApp;
namespace platform {
class ProfileFile;
}

// The wizard's pages in the order they are shown.
enum WizardPage {
    kWizPageGeneral = 0,
    kWizPageStraight,
    kWizPageCurve,
    kWizPageTurnout1,
    kWizPageTurnout2,
    kWizPageCrossing,
    kWizPageJunction,
    kWizPageProperties,
    kWizPageCount
};

// What the wizard edits: the piece's values, the general page's choices that are no part of the
// piece's record, and the properties page.
struct NewTrackWizardValues {
    WizardValues piece;
    int sleeper = 0;  // 0 wood, 1 concrete, 2 steel
    int roadType = 0; // index of the road picture
    // Started from an existing definition: the turnout pages keep what that definition gave them.
    bool editing = false;
    ModelSymbolFields fields; // item number, description, brief description, size, model file
};

inline constexpr const char* kWizardSection = "EigenGleis";

// The pages a piece of the kind leads through; the general and the properties page always. A
// road knows only straight, curve and (as kind 2) junction.
std::array<bool, kWizPageCount> WizardEnabledPages(int kind, int road);

// The model file field of a wizard piece: "18x" and a letter from 'A' by road type for a road,
// "bto" for concrete and "sta" for steel sleepers, else empty.
std::string WizardAppearanceCode(int road, int sleeper, int roadType);
// Whether the model file field holds such a code rather than a file name.
bool IsWizardAppearanceCode(const std::string& modelFile);

// The pages' starting values: the defaults, then what the profile remembers. The turnout values
// are read only when `turnouts` is set (a new piece).
NewTrackWizardValues DefaultWizardValues();
void ReadWizardMemory(const platform::ProfileFile& profile, NewTrackWizardValues& values, bool turnouts);
// Remembers the pages' values (floats as whole hundredths); the wizard does so however it ends.
void WriteWizardMemory(platform::ProfileFile& profile, const NewTrackWizardValues& values);

// Presets the pages from the "NSneupara;" record of `from`: kind, road flag and width, the
// straight, curve angle and radius when above 0, the turnout and crossing values as read, for a
// junction its side road width and crossing flag. False, with the values left alone, when the
// record is missing or damaged. The sleeper material follows the model file in both cases.
bool PresetWizardFromDefinition(const CGleisDef& from, NewTrackWizardValues& values);

// Extras/Create track (`from` nullptr) and Create similar track: reserves a free own number
// (message 79 when none), presets the pages (message 272 for a damaged record), runs the wizard
// through the installed edit prompts and, on Finish, inserts the piece as an own symbol ("A") at
// `insertAt` (the key-999 position when negative) and marks the own symbols modified. The
// pages' values are remembered whether it finished or not. The new definition, or nullptr.
CGleisDef* RunCreateTrackWizard(CTrackDocApp& app, const CGleisDef* from = nullptr, int insertAt = -1);
