#pragma once

// Messages of the library code that the program's string table holds: shown by their id when
// the active table has it, else with the text given here (tests, tools without a table).

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"

#include <string>

inline int ShowLibraryMessage(unsigned id, const char* text, unsigned flags) {
    if (platform::ActiveStringTable().Has(id))
        return platform::ShowMessage(id, flags);
    return platform::ShowMessage(text, flags);
}

inline constexpr unsigned IDS_LIB_SYMBOL_MEMORY_FULL = 79;
inline constexpr const char* kTextSymbolMemoryFull = "Symbol memory is complete !";
inline constexpr unsigned IDS_LIB_SYMBOL_FOLDER_MISSING = 190;
inline constexpr const char* kTextSymbolFolderMissing =
    "The \"Own symbols\" would be saved in a seperate file. Unfortunately the folder doesn't exsist.\n\n "
    "Please "
    "adjust the path for this file in the menu options | symbol files. Otherwise new symbols couldn't be "
    "saved "
    "and will be lost if you close this session.";
inline constexpr unsigned IDS_LIB_OWN_SYMBOLS_NOT_SAVED = 191;
inline constexpr const char* kTextOwnSymbolsNotSaved =
    "An error occured while saving the own symbols !\n\nBecause of an incorrect naming of the path the newly "
    "created symbols couldn't get saved. To protect from this in the future, please correct with menu optios "
    "| "
    "symbol files.";
inline constexpr unsigned IDS_LIB_SYMBOL_FILE_ERROR = 4;
inline constexpr const char* kTextSymbolFileError = "An error occured while reading the symbol file !";
inline constexpr unsigned IDS_LIB_FWK_NOT_FOUND = 128;
inline constexpr const char* kTextFwkNotFound = "'//Formwerk'-area not found.\n\n(The content of this area "
                                                "is data for 2D view. It'll be created by Formwerk "
                                                "while calling for 3D view.)";
inline constexpr unsigned IDS_LIB_FWK_NO_HANDLE = 129;
inline constexpr const char* kTextFwkNoHandle =
    "In the description of the symbols the hint 'handle 2D' is missing !\n\nThe position or the handling "
    "rectangle is choosen by BRAMBEL.";
inline constexpr unsigned IDS_LIB_FWK_NAME_TOO_LONG = 281;
inline constexpr const char* kTextFwkNameTooLong =
    "Filename for the fwk-file too long.\nPlease reduce the filename before the import to max. 25 chars.";
inline constexpr unsigned IDS_LIB_NO_CONNECTION = 42;
inline constexpr const char* kTextNoConnection = "Search was canceled or BRAMBEL didn't found a suitable "
                                                 "connection !\n\nIf available use last connection found ?";
inline constexpr unsigned IDS_LIB_CONNECTION_UNDER_EDGE = 343;
inline constexpr const char* kTextConnectionUnderEdge =
    "Impossible connection!\nThe current track end underruns the minimum distance to the framework edge.";
inline constexpr unsigned IDS_LIB_CLICK_TO_CANCEL = 75;
inline constexpr const char* kTextClickToCancel = "Click mouse to cancel";

// Texts of the library code from the program's string table, else the text given here.
inline std::string LibraryText(unsigned id, const char* text) {
    return platform::ActiveStringTable().Has(id) ? platform::LoadString(id) : std::string(text);
}

// Names of the feeder terminals on a track's left rail, centre conductor and right rail.
inline constexpr unsigned IDS_LIB_FEEDER_LEFT = 315;
inline constexpr unsigned IDS_LIB_FEEDER_CENTRE = 316;
inline constexpr unsigned IDS_LIB_FEEDER_RIGHT = 317;
