#pragma once
// Command, status pane and dialog ids of the planner, one table for the library, document,
// view and shell. The framework's standard commands keep their usual numbers, so that ids
// stored in tool bar layouts and help contexts stay valid.

// Framework commands.
constexpr unsigned ID_FILE_NEW = 0xE100;
constexpr unsigned ID_FILE_OPEN = 0xE101;
constexpr unsigned ID_FILE_CLOSE = 0xE102;
constexpr unsigned ID_FILE_SAVE = 0xE103;
constexpr unsigned ID_FILE_SAVE_AS = 0xE104;
constexpr unsigned ID_FILE_MRU_FILE1 = 0xE110; // ... ID_FILE_MRU_FILE1 + 7
constexpr unsigned ID_WINDOW_CASCADE = 0xE132;
constexpr unsigned ID_WINDOW_TILE_HORZ = 0xE133;
constexpr unsigned ID_APP_EXIT = 0xE141;

// Planner commands.
constexpr unsigned ID_OPTIONS_SYMBOL_FILES = 32779; // "&Options/&Symbol files..."
constexpr unsigned ID_VIEW_LAYERS = 32785;          // "&View/&Layers/symbols..."
constexpr unsigned ID_INSERT_LEGEND = 32786;        // "&Insert/&Legend...\tCtrl+T"
constexpr unsigned ID_INSERT_ELEVATION = 32787;     // "&Insert/&Elevation...\tCtrl+H"
constexpr unsigned ID_ITEMS_LIST = 32788;           // "Items &list..."
constexpr unsigned ID_EDIT_PROPERTIES = 32823;      // "&Edit/P&roperties..."
constexpr unsigned ID_BEND_TRACK = 32824;           // "&Bend track..."
constexpr unsigned ID_INSERT_FREEHAND = 32834;      // "&Insert/Fr&eehand line/ Contour line..."
constexpr unsigned ID_INSERT_STRUCTURE = 32836;     // "&Insert/&Structure/ Rectangle..."
constexpr unsigned ID_MOVE_TRACK_PLAN = 32838;      // "Move track plan"
constexpr unsigned ID_CALCULATE_GRADE = 32846;      // "C&alculate grade..."
constexpr unsigned ID_CHECK_GRADE = 32901;          // "Check &grade..."
constexpr unsigned ID_MODULE_CREATE = 32993;        // "Modules/Module transition/Create module..."
constexpr unsigned ID_INSERT_PLATFORM = 33015;      // "&Insert/Pla&tform/ Sidewalk..."
constexpr unsigned ID_FILE_BACKUP = 33039;          // "&File/Backup..."

// View commands.
constexpr unsigned ID_VIEW_ZOOM_IN = 32795;         // "&View/&Zoom in\t+"
constexpr unsigned ID_VIEW_ZOOM_OUT = 32796;        // "&View/Z&oom out\t-"
constexpr unsigned ID_VIEW_TRACKING = 32797;        // "&View/Trac&king"
constexpr unsigned ID_VIEW_ZOOM_FULLSCREEN = 32879; // "&View/Zoom &fullscreen\t*"
constexpr unsigned ID_VIEW_PAGE_LAYOUT = 32883;     // "&View/&Page layout"
constexpr unsigned ID_VIEW_DRAW_NEW = 32887;        // "&View/Draw n&ew\tCtrl+B"
constexpr unsigned ID_VIEW_ZOOM_OUT_CUTOUT = 33079; // "&View/Zoom out (cutout)\tAlt+-"

// Status bar panes that the plan view fills.
constexpr unsigned ID_INDICATOR_X = 59142;      // pane "+00000": the mouse's plan x
constexpr unsigned ID_INDICATOR_Y = 59143;      // pane "+00000": the mouse's plan y
constexpr unsigned ID_INDICATOR_DISTANCE = 193; // pane "<- 00000 ->": distance from the last click

// Help contexts: 65536 + command id for a command's topic, 131072 + dialog id for a dialog's.
constexpr unsigned kHelpCommandBase = 0x10000;
constexpr unsigned kHelpDialogBase = 0x20000;
