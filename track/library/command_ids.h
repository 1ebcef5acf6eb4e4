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

// Editing commands of the plan.
constexpr unsigned ID_EDIT_ROTATE = 32770;           // "&Edit/Rotate &track/symbol\tD"
constexpr unsigned ID_EDIT_DELETE = 32774;           // "&Edit/&Delete\tDel"
constexpr unsigned ID_VIEW_ITEMNO_TRACKS = 32789;    // "&View/&Item &numbers/of &tracks/accessories"
constexpr unsigned ID_EDIT_CURVE_LEFT = 32792;       // "&Edit/Direction of &curve/&Left\tL"
constexpr unsigned ID_EDIT_CURVE_RIGHT = 32793;      // "&Edit/Direction of &curve/&Right\tR"
constexpr unsigned ID_EDIT_DELETE_CONTINUE = 32803;  // "&Edit/Delete && Co&ntinue"
constexpr unsigned ID_EDIT_CONNECT_END = 32806;      // "&Edit/Connect/disconnect end of tracks\tCtrl+E"
constexpr unsigned ID_EXTRAS_REQUIRED_ITEMS = 32841; // "E&xtras/&Required item numbers..."
constexpr unsigned ID_EXTRAS_ALL_ITEMS = 32844;      // "E&xtras/&All item numbers..."
constexpr unsigned ID_EDIT_TO_FOREGROUND = 32848;    // "&Edit/&Z-postion/To the &foreground"
constexpr unsigned ID_EDIT_TO_BACKGROUND = 32849;    // "&Edit/&Z-postion/To the &background"
constexpr unsigned ID_EDIT_MOVE_DIALOG = 32850; // "&Edit/Mo&ve tracks/symbols/Move with &dialog...\tCtrl+I"
constexpr unsigned ID_EDIT_TURN_180 = 32878;    // "&Edit/Mo&ve tracks/symbols/&Turn 180\xB0"
constexpr unsigned ID_EDIT_SELECT_BETWEEN = 32953;   // "&Edit/&Select/Select tracks in &between\tCtrl+U"
constexpr unsigned ID_EDIT_PASTE_LAYER = 32959;      // "&Edit/Paste with adoption of the &layer\tAlt+V"
constexpr unsigned ID_EDIT_SELECT_IDENTICAL = 32960; // "&Edit/&Select/Select &identical tracks"
constexpr unsigned ID_VIEW_ITEMNO_CATENARY = 32966;  // "&View/&Item &numbers/of &catenary"
constexpr unsigned ID_VIEW_ITEMNO_NONE = 33051;      // "&View/&Item &numbers/&Don't show"
constexpr unsigned ID_VIEW_ITEMNO_FROM_TRACKS = 33052;
constexpr unsigned ID_VIEW_ITEMNO_FROM_ACCESSORIES = 33053;
constexpr unsigned ID_VIEW_ITEMNO_FROM_ELECTRIC = 33054;
constexpr unsigned ID_EDIT_CLEAR_ALL = 57633; // "&Edit/Delete &all"
constexpr unsigned ID_EDIT_COPY = 57634;      // "&Edit/C&opy\tCtrl+C"
constexpr unsigned ID_EDIT_CUT = 57635;       // "&Edit/&Cut\tCtrl+X"
constexpr unsigned ID_EDIT_PASTE = 57637;     // "&Edit/&Paste\tCtrl+V"

// Mouse operations of the plan view.
// "&Edit/Conn&ect tracks automatically...\tCtrl+D"
constexpr unsigned ID_EDIT_AUTO_CONNECT = 32777;
// "&Edit/Mo&ve tracks/symbols/&Move tracks to track...\tCtrl+4"
constexpr unsigned ID_EDIT_MOVE_TO_TRACK = 32804;
// "E&xtras/&Distance..."
constexpr unsigned ID_EXTRAS_DISTANCE = 32833;
// "&Edit/Mo&ve tracks/symbols/Move with &mouse"
constexpr unsigned ID_EDIT_MOVE_MOUSE = 32872;
// "&Edit/Doc&k symbol..."
constexpr unsigned ID_EDIT_DOCK_SYMBOL = 32968;
// "&Edit/Mo&ve tracks/symbols/Move along &alignment...\tCtrl+L"
constexpr unsigned ID_EDIT_MOVE_ALONG_ALIGNMENT = 33033;
// "&Insert/&Flex symbol/Connection with a fixed radius..."
constexpr unsigned ID_INSERT_FIXED_RADIUS = 33034;
// "&Edit/Transfer properties...\tAtl+D"
constexpr unsigned ID_EDIT_TRANSFER_PROPERTIES = 33065;

// Help contexts: 65536 + command id for a command's topic, 131072 + dialog id for a dialog's.
constexpr unsigned kHelpCommandBase = 0x10000;
constexpr unsigned kHelpDialogBase = 0x20000;
