#pragma once
// String table ids of the planner. The texts are in track_strings.cpp; the display names of
// the track systems have the ids of the track system table (track_systems.h).

constexpr unsigned IDS_SYMBOL_FILE_ERROR = 4;
constexpr unsigned IDS_NEED_TRA_EXTENSION = 5;
constexpr unsigned IDS_MACRO_OPEN_ERROR = 6;
constexpr unsigned IDS_MACRO_OTHER_SYSTEM = 7;
constexpr unsigned IDS_CLOSE_PLANS_FOR_LIBRARY = 20;
constexpr unsigned IDS_LEGEND_MEMORY_FULL = 33;
constexpr unsigned IDS_FLEX_MEMORY_FULL = 36;
constexpr unsigned IDS_STRUCTURE_MEMORY_FULL = 45;
constexpr unsigned IDS_FREEHAND_MEMORY_FULL = 46;
constexpr unsigned IDS_SYMBOL_MEMORY_FULL = 79;
constexpr unsigned IDS_LAYERS_CAPTION = 101;
constexpr unsigned IDS_PROPERTIES_CAPTION = 103;
constexpr unsigned IDS_GRADE_CHECK_RESULT = 140;
constexpr unsigned IDS_OFFER_AUTOSAVE = 166;
constexpr unsigned IDS_SYMBOL_FOLDER_MISSING = 190;
constexpr unsigned IDS_OWN_SYMBOLS_NOT_SAVED = 191;
constexpr unsigned IDS_TURNOUT_ACCESSORIES_CAPTION = 239;
constexpr unsigned IDS_PROFILE_WRONG_EXTENSION = 279;
constexpr unsigned IDS_LINK_NOT_FOUND = 399;
constexpr unsigned IDS_NO_APPLICATION = 400;
constexpr unsigned IDS_CHOOSE_SYMBOL_FILES = 32779;

namespace platform {
class StringTable;
}
// The planner's string table (made on first use, never changed afterwards).
const platform::StringTable& TrackStringTable();
