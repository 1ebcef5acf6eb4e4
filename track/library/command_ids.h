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
// Menu and tool bar commands (texts in the shell's menu table).
constexpr unsigned ID_HINT_OF_THE_DAY = 160;
constexpr unsigned ID_VIEW_SYMBOL_BAR = 32768;
constexpr unsigned ID_FILE_EXPORT = 32773;
constexpr unsigned ID_OPTIONS_SCREEN = 32775;
constexpr unsigned ID_FILE_LOAD_MACRO = 32781;
constexpr unsigned ID_FILE_SAVE_MACRO = 32782;
constexpr unsigned ID_INSERT_FLEX_MOUSE = 32784;
constexpr unsigned ID_VIEW_AUTO_TRACKING = 32798;
constexpr unsigned ID_EDIT_SELECT_TRACKS = 32799;
constexpr unsigned ID_VIEW_ALL_LAYERS = 32821;
constexpr unsigned ID_INSERT_FLEX_STRAIGHT_CURVE = 32827;
constexpr unsigned ID_INSERT_FRAMEWORK_SIDE = 32829;
constexpr unsigned ID_OPTIONS_SETTINGS = 32832;
constexpr unsigned ID_VIEW_ZOOM_CUTOUT = 32837;
constexpr unsigned ID_FILE_DELETE = 32840;
constexpr unsigned ID_EXTRAS_CREATE_SYMBOL = 32845;
constexpr unsigned ID_INSERT_CABLE = 32851;
constexpr unsigned ID_VIEW_LAYER_BAR = 32864;
constexpr unsigned ID_INSERT_FRAMEWORK = 32874;
constexpr unsigned ID_VIEW_3D_SHOW = 32875;
constexpr unsigned ID_VIEW_3D_HEIGHTS = 32876;
constexpr unsigned ID_HELP_TUTORIAL = 32877;
constexpr unsigned ID_INSERT_RIB = 32884;
constexpr unsigned ID_EXTRAS_IMPORT_3D = 32885;
constexpr unsigned ID_VIEW_3D_COMPLETE = 32889;
constexpr unsigned ID_VIEW_3D_NO_TUNNEL = 32890;
constexpr unsigned ID_VIEW_3D_FROM_SHELL = 32891;
constexpr unsigned ID_VIEW_3D_FROM_FRAME = 32892;
constexpr unsigned ID_VIEW_3D_QUICK = 32893;
constexpr unsigned ID_INSERT_HELIX = 32894;
constexpr unsigned ID_INSERT_PARALLEL = 32895;
constexpr unsigned ID_INSERT_TRANSITION_CURVE = 32896;
constexpr unsigned ID_EXTRAS_SECTION_LENGTH = 32899;
constexpr unsigned ID_EDIT_SELECT_SECTION = 32900;
constexpr unsigned ID_VIEW_TOOLBAR2 = 32935;
constexpr unsigned ID_VIEW_CUSTOMIZE_TOOLBAR1 = 32936;
constexpr unsigned ID_VIEW_CUSTOMIZE_TOOLBAR2 = 32937;
constexpr unsigned ID_VIEW_ONLY_LAYER = 32938;
constexpr unsigned ID_VIEW_HIDE_LAYER = 32939;
constexpr unsigned ID_VIEW_ADDITIONAL_INFO = 32951;
constexpr unsigned ID_EXTRAS_CREATE_TRACK = 32952;
constexpr unsigned ID_EDIT_CHANGE_FLEX = 32958;
constexpr unsigned ID_EXTRAS_DISTANCE_FRAMEWORK = 32961;
constexpr unsigned ID_INSERT_CATENARY = 32963;
constexpr unsigned ID_INSERT_POLE = 32964;
constexpr unsigned ID_FILE_PRINT_SECTOR = 32967;
constexpr unsigned ID_EDIT_DETACH = 32969;
constexpr unsigned ID_EDIT_SHOW_DOCKING = 32970;
constexpr unsigned ID_INSERT_IMAGE = 32992;
constexpr unsigned ID_MODULE_JOIN = 32995;
constexpr unsigned ID_MODULE_DELETE = 32997;
constexpr unsigned ID_EDIT_COMPLEX_SLOPE = 32998;
constexpr unsigned ID_MODULE_JOIN_FIRST = 33000;
constexpr unsigned ID_CONVERT_C_TO_TRIX = 33003;
constexpr unsigned ID_CONVERT_TRIX_TO_C = 33004;
constexpr unsigned ID_CONVERT_ROCO_BEDDING = 33005;
constexpr unsigned ID_CONVERT_ROCO_NO_BEDDING = 33006;
constexpr unsigned ID_MODULE_REFRESH = 33012;
constexpr unsigned ID_FILE_LOAD_PROFILE = 33013;
constexpr unsigned ID_FILE_SAVE_PROFILE = 33014;
constexpr unsigned ID_FILE_ASSIGN_PROFILE = 33016;
constexpr unsigned ID_FILE_REMOVE_PROFILE = 33017;
constexpr unsigned ID_INSERT_DIMENSION = 33018;
constexpr unsigned ID_ISOLATION_REMOVE_ALL = 33020;
constexpr unsigned ID_ISOLATION_THIRD_RAIL = 33021;
constexpr unsigned ID_ISOLATION_RAIL_A = 33022;
constexpr unsigned ID_ISOLATION_RAIL_B = 33023;
constexpr unsigned ID_ISOLATION_BOTH = 33024;
constexpr unsigned ID_ISOLATION_THIRD_RAIL_OFF = 33025;
constexpr unsigned ID_ISOLATION_NONE = 33026;
constexpr unsigned ID_VIEW_ELECTRIC_TEST = 33027;
constexpr unsigned ID_EDIT_MIRROR_JOINER = 33028;
constexpr unsigned ID_EDIT_MIRROR_VERTICAL = 33029;
constexpr unsigned ID_EDIT_MIRROR_HORIZONTAL = 33030;
constexpr unsigned ID_EDIT_DIVIDE_FLEX = 33032;
constexpr unsigned ID_VIEW_ISOLATIONS = 33040;
constexpr unsigned ID_EXTRAS_SHOW_CIRCUIT = 33041;
constexpr unsigned ID_EDIT_COMBINE_FLEX = 33050;
constexpr unsigned ID_VIEW_RULER = 33055;
constexpr unsigned ID_EXTRAS_RECALC_CABLE = 33057;
constexpr unsigned ID_EXTRAS_RECALC_CABLES = 33058;
constexpr unsigned ID_INSERT_CONNECTION = 33059;
constexpr unsigned ID_INSERT_SIMULATION_START = 33060;
constexpr unsigned ID_EXTRAS_SEPARATE_SYMBOL = 33061;
constexpr unsigned ID_CONVERT_GAUGE1 = 33063;
constexpr unsigned ID_EXTRAS_SHOW_IN_SYMBOL_BAR = 33064;
constexpr unsigned ID_INSERT_CAMERA = 33071;
constexpr unsigned ID_EDIT_BEND_FLEX_TURNOUT = 33072;
constexpr unsigned ID_CONVERT_PIKO_BEDDING = 33073;
constexpr unsigned ID_CONVERT_PIKO_NO_BEDDING = 33074;
constexpr unsigned ID_INSERT_FLEX_1 = 33075;
constexpr unsigned ID_INSERT_FLEX_2 = 33076;
constexpr unsigned ID_INSERT_FLEX_3 = 33077;
constexpr unsigned ID_INSERT_FLEX_4 = 33078;
constexpr unsigned ID_MODULE_COPY_LIST = 33080;
constexpr unsigned ID_EDIT_REPLACE_FLEX = 33081;
constexpr unsigned ID_FILE_PAGE_SETUP = 57606;
constexpr unsigned ID_FILE_PRINT = 57607;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
constexpr unsigned ID_EDIT_FIND = 57636;
constexpr unsigned ID_EDIT_UNDO = 57643;
constexpr unsigned ID_EDIT_REDO = 57644;
constexpr unsigned ID_WINDOW_ARRANGE = 57649;
constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_HELP_INDEX = 57667;
constexpr unsigned ID_VIEW_TOOLBAR = 59392;
constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

// Commands without a menu entry of their own, and id ranges of the menus' lists.
constexpr unsigned ID_CUSTOMIZE_SYMBOL_BAR = 32771; // "&Customize symbol bar..." (bar's context menu)
constexpr unsigned ID_GROUP_FIRST = 32907;          // "Groups/1" ... 28 candidates under the cursor
constexpr unsigned ID_GROUP_LAST = 32934;
constexpr unsigned ID_VIEW_SAVED_FIRST = 32941;   // View of plan 1 to 5
constexpr unsigned ID_VIEW_SAVE_AS_FIRST = 32946; // Save view as No. 1 to 5
constexpr unsigned ID_EDIT_DELETE_POINT = 32957;  // "Delete Point" (context menu)
constexpr unsigned ID_SELECT_FILE_LINK = 33069;   // "Select file..."
constexpr unsigned ID_OPEN_FILE_LINK = 33070;     // "Open file/link"
constexpr unsigned ID_LAYER_ENTRY_FIRST = 33852;  // the layer menu's entries 1 to 99
constexpr unsigned ID_LAYER_ENTRY_LAST = 33950;
constexpr unsigned ID_MODULE_SELECT_FIRST = 35000; // "&Modules/&Select module" entries
constexpr unsigned ID_MODULE_SELECT_LAST = 35254;
constexpr unsigned ID_CONTEXT_HELP = 57669;     // the tool bar's help pointer
constexpr unsigned ID_HELP = 57670;             // F1: help on the current operation
constexpr unsigned ID_INDICATOR_STATUS = 59144; // pane of the current element's status text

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
