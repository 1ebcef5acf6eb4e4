#pragma once
// String table ids of the planner, one table for the library, document, view and shell. The
// texts are in track_strings.cpp; the display names of the track systems have the ids of the
// track system table (track/shell/track_systems.h). The application object makes the table
// active while it lives.

constexpr unsigned IDS_SYMBOL_FILE_ERROR = 4;
constexpr unsigned IDS_NEED_TRA_EXTENSION = 5;
constexpr unsigned IDS_MACRO_OPEN_ERROR = 6;
constexpr unsigned IDS_MACRO_OTHER_SYSTEM = 7;
constexpr unsigned IDS_CLOSE_PLANS_FOR_LIBRARY = 20;
constexpr unsigned IDS_CONNECTED_ELSEWHERE = 21;
constexpr unsigned IDS_DELETE_ALL_UNSAVED = 32;
constexpr unsigned IDS_LEGEND_MEMORY_FULL = 33;
constexpr unsigned IDS_MODULE_NO_INTERSECTION = 35;
constexpr unsigned IDS_FLEX_MEMORY_FULL = 36;
constexpr unsigned IDS_OUTSIDE_PLANNING_AREA = 38;
constexpr unsigned IDS_NO_CONNECTION_FOUND = 42;
constexpr unsigned IDS_STRUCTURE_MEMORY_FULL = 45;
constexpr unsigned IDS_FREEHAND_MEMORY_FULL = 46;
constexpr unsigned IDS_MOVE_WHICH_SIDE = 52;
constexpr unsigned IDS_ASK_REQUIRED_NUMBERS = 63;
constexpr unsigned IDS_ASK_ALL_NUMBERS = 64;
constexpr unsigned IDS_CLICK_TO_CANCEL = 75;
constexpr unsigned IDS_SYMBOL_MEMORY_FULL = 79;
// The Save As dialog's file types; the chosen index selects the file version code.
constexpr unsigned IDS_SAVE_FILTER = 86;
constexpr unsigned IDS_SAVE_OLDER_FORMAT = 87;
constexpr unsigned IDS_COMPANION_INCORRECT = 98;
constexpr unsigned IDS_LAYERS_CAPTION = 101;
constexpr unsigned IDS_PROPERTIES_CAPTION = 103;
constexpr unsigned IDS_COMPANION_MISSING = 124;
constexpr unsigned IDS_FWK_AREA_NOT_FOUND = 128;
constexpr unsigned IDS_FWK_NO_HANDLE = 129;
constexpr unsigned IDS_GRADE_CHECK_RESULT = 140;
constexpr unsigned IDS_OFFER_AUTOSAVE = 166;
constexpr unsigned IDS_MOVE_FIXED_ELEMENT = 188;
constexpr unsigned IDS_SYMBOL_FOLDER_MISSING = 190;
constexpr unsigned IDS_OWN_SYMBOLS_NOT_SAVED = 191;
constexpr unsigned IDS_NO_POLE_TO_CHOOSE = 199;
constexpr unsigned IDS_TURNOUT_ACCESSORIES_CAPTION = 239;
constexpr unsigned IDS_PLAN_FROM_NEWER_WINDOWS = 246;
constexpr unsigned IDS_PASTE_HEIGHT_DIFFERENCE = 251;
constexpr unsigned IDS_MOVE_FIXED_LAYER = 268;
constexpr unsigned IDS_MOVE_HIDDEN_LAYER = 269;
constexpr unsigned IDS_PROFILE_WRONG_EXTENSION = 279;
constexpr unsigned IDS_MOVE_PROTECTED = 280;
constexpr unsigned IDS_FWK_NAME_TOO_LONG = 281;
constexpr unsigned IDS_BOTH_RAILS_CONNECTED = 301;
constexpr unsigned IDS_EASEMENT_RADII_TOO_CLOSE = 302;
// Parallel track.
constexpr unsigned IDS_PARALLEL_OLD_FLEX = 138;
constexpr unsigned IDS_PARALLEL_FLEX_FOR_PIECE = 139;
constexpr unsigned IDS_PARALLEL_NEW_LEFT = 176;
constexpr unsigned IDS_PARALLEL_NEW_RIGHT = 177;
constexpr unsigned IDS_PARALLEL_FLEX_FOR_RUN = 178;
constexpr unsigned IDS_PARALLEL_ON_TRACK = 179;
constexpr unsigned IDS_PARALLEL_NO_FLEX = 291;
// Names of the feeder terminals on a track's left rail, centre conductor and right rail.
constexpr unsigned IDS_FEEDER_LEFT = 315;
constexpr unsigned IDS_FEEDER_CENTRE = 316;
constexpr unsigned IDS_FEEDER_RIGHT = 317;
constexpr unsigned IDS_SCROLL_WHICH_SIDE = 337;
constexpr unsigned IDS_CONNECTION_UNDER_EDGE = 343;
constexpr unsigned IDS_LINK_NOT_FOUND = 399;
constexpr unsigned IDS_NO_APPLICATION = 400;
constexpr unsigned IDS_CHOOSE_SYMBOL_FILES = 32779;
constexpr unsigned IDS_IDENTICAL_ON_HIDDEN_LAYERS = 32780;
// The main frame, its bars and the application's commands.
constexpr unsigned IDS_TOOLBAR2_TITLE = 27;
constexpr unsigned IDS_UNDO = 62;
constexpr unsigned IDS_REDO = 82;
constexpr unsigned IDS_SYMBOL_BAR_TITLE = 95;
constexpr unsigned IDS_SHOW_SAVED_VIEW = 96;
constexpr unsigned IDS_TOOLBAR1_TITLE = 134;
constexpr unsigned IDS_LAYER_BAR_TITLE = 135;
constexpr unsigned IDS_HINT_HEADING = 162;
constexpr unsigned IDS_HINT_FILE_MISSING = 189;
constexpr unsigned IDS_HINT_FILE_UNREADABLE = 219;
constexpr unsigned IDS_CHOOSE_ELEMENT = 181;
constexpr unsigned IDS_CHOOSE_JOINER = 182;
constexpr unsigned IDS_NO_MODULE = 250;
constexpr unsigned IDS_MODULE_JOINED = 252;
constexpr unsigned IDS_NO_FLEX_TRACK = 292;
constexpr unsigned IDS_FLEX_USE = 293;
constexpr unsigned IDS_FLEX_USE_CONCRETE = 294;
constexpr unsigned IDS_FLEX_USE_STEEL = 295;
// The rail named by its side of the joint: lower, right, upper, left, in that order.
constexpr unsigned IDS_RAIL_LOWER_ISOLATED = 296;
constexpr unsigned IDS_RAIL_RIGHT_ISOLATED = 297;
constexpr unsigned IDS_RAIL_UPPER_ISOLATED = 298;
constexpr unsigned IDS_RAIL_LEFT_ISOLATED = 299;
constexpr unsigned IDS_TEXT_NOT_FOUND = 309;
constexpr unsigned IDS_SAVED_VIEW_PROMPT = 32954;
constexpr unsigned IDS_OPEN_FILE_LINK = 33070;
constexpr unsigned IDS_LAYER_VISIBLE = 33852;
constexpr unsigned IDS_LAYER_VISIBLE_CURRENT = 33853;
constexpr unsigned IDS_LAYER_UNDEFINED = 33854;
constexpr unsigned IDS_READY = 57345;

// Texts of this program's own checks, above the ids of the program's resources and below the
// menu prompts.
constexpr unsigned IDS_PLAN_DAMAGED = 28672;
constexpr unsigned IDS_PLAN_NOT_SAVED = 28673;
constexpr unsigned IDS_UNKNOWN_ARTICLE = 28674;
constexpr unsigned IDS_OTHER_GAUGE_MISSING = 28675;
constexpr unsigned IDS_PLAN_FULL = 28676;
constexpr unsigned IDS_PLAN_TOO_LARGE = 28677;
constexpr unsigned IDS_PLAN_NOT_FOUND = 28678;
constexpr unsigned IDS_MAINTENANCE_MISSING = 28679;
constexpr unsigned IDS_PLAN_UNREADABLE = 28690;
constexpr unsigned IDS_SETTINGS_UNREADABLE = 28691;
// The connection with a given radius and the flex bridge of Move along alignment.
constexpr unsigned IDS_CONNECT_SCROLLED_WITH_FLEX = 307;
constexpr unsigned IDS_RADIUS_CHOOSE_TWO = 384;
constexpr unsigned IDS_RADIUS_NO_CONNECTION = 385;
constexpr unsigned IDS_RADIUS_MINIMUM = 388;
// The property sheet of placed elements.
constexpr unsigned IDS_ELECTRICAL_DIGITAL = 114;
constexpr unsigned IDS_MIXED_VALUES = 304;
constexpr unsigned IDS_CABLE_COLOUR_FREE = 338;
constexpr unsigned IDS_CABLE_COLOUR_OWN = 339;
constexpr unsigned IDS_CABLE_COLOUR_CHECKED = 340;
constexpr unsigned IDS_CONNECTION_COLUMN = 341;
constexpr unsigned IDS_FILTER_HINT = 342;
constexpr unsigned IDS_CONNECTION_INCOMPLETE = 373;
constexpr unsigned IDS_TRACK_COLOUR_DELETE = 412;
constexpr unsigned IDS_SELECT_FILE = 413;
constexpr unsigned IDS_PARALLEL_END_FOUND = 415;
constexpr unsigned IDS_PARALLEL_END_MISSING = 416;
constexpr unsigned IDS_CURSOR_KEYS_NOTE = 430;
constexpr unsigned IDS_LINK_MAY_RUN = 28700;

// The symbol bar, its dialogs and the stock list.
constexpr unsigned IDS_SEARCH_RESULTS = 16;
constexpr unsigned IDS_STOCK_NOT_SAVED = 43;
constexpr unsigned IDS_STOCK_INCORRECT = 44;
constexpr unsigned IDS_DELETE_OWN_SYMBOLS = 77;
constexpr unsigned IDS_TIP_STRAIGHT = 88;
constexpr unsigned IDS_TIP_CURVES = 89;
constexpr unsigned IDS_TIP_TURNOUTS = 90;
constexpr unsigned IDS_TIP_SPECIAL = 91;
constexpr unsigned IDS_TIP_ACCESSORIES = 92;
constexpr unsigned IDS_TIP_OWN_SYMBOLS = 93;
constexpr unsigned IDS_TIP_TRACK_SYSTEM = 99;
constexpr unsigned IDS_TIP_GENERAL_SYMBOLS = 113;
constexpr unsigned IDS_SHOW_WIRING = 168;
constexpr unsigned IDS_SHOW_ACCESSORIES = 171;
constexpr unsigned IDS_TIP_ADJUST_LIST = 200;
constexpr unsigned IDS_TIP_SEARCH = 224;
constexpr unsigned IDS_TIP_SYMBOL_HEIGHT = 270;
constexpr unsigned IDS_COPY_TO_CURRENT_FILE = 271;
constexpr unsigned IDS_TIP_MANUFACTURERS = 356;
constexpr unsigned IDS_TIP_SYMBOL_FILES = 357;
constexpr unsigned IDS_SYMBOL_FILE_RENAME_ERROR = 358;
constexpr unsigned IDS_SYMBOL_FILE_NAME_INVALID = 359;
constexpr unsigned IDS_DELETE_SYMBOL_FILE = 360;
constexpr unsigned IDS_SYMBOLS_COPIED = 361;
constexpr unsigned IDS_SYMBOLS_MOVED = 362;
constexpr unsigned IDS_DELETE_CURRENT_SYMBOL_FILE = 363;
constexpr unsigned IDS_TIP_COLUMN_LESS = 364;
constexpr unsigned IDS_TIP_COLUMN_MORE = 365;
constexpr unsigned IDS_TIP_SIZE_FIT = 366;
constexpr unsigned IDS_TIP_SIZE_SCALE = 367;
constexpr unsigned IDS_TIP_SIZE_MIXED = 368;
constexpr unsigned IDS_TIP_TITLE_HEIGHT = 369;
constexpr unsigned IDS_TIP_TITLE_FONT = 370;
constexpr unsigned IDS_ALL_OTHER_GAUGES = 390;
constexpr unsigned IDS_DELETE_SYMBOL = 398;
constexpr unsigned IDS_LAYOUT_BENCH_WORK = 33036;
// Mouse operations of the plan view.
constexpr unsigned IDS_SEGMENT_LENGTH = 265;
constexpr unsigned IDS_SELECT_AREA = 424;
constexpr unsigned IDS_BEND_FLEX_TURNOUT = 406;
constexpr unsigned IDS_SLOPE_FIRST_POINT = 236;
constexpr unsigned IDS_SLOPE_NEXT_POINT = 237;
// ---- plan file commands ----
constexpr unsigned IDS_DELETE_PLAN_ASK = 59;
constexpr unsigned IDS_SELECT_FOLDER = 130;
constexpr unsigned IDS_REMOVE_PROFILE_NAMED = 283;
constexpr unsigned IDS_REMOVE_PROFILE = 285;
constexpr unsigned IDS_BACKUP_ASK = 333;
constexpr unsigned IDS_BACKUP_FOLDER_FAILED = 334;
constexpr unsigned IDS_BACKUP_DONE = 335;
constexpr unsigned IDS_RESTORE_DONE = 336;
constexpr unsigned IDS_BACKUP_NO_PLAN_FOLDER = 344;
constexpr unsigned IDS_BACKUP_NO_MODEL_FOLDER = 345;
constexpr unsigned IDS_BACKUP_NO_MASTER_FOLDER = 348;
// A restore that would replace a file; a copy, delete or profile save that failed (with the
// reason); an autosave that failed.
constexpr unsigned IDS_BACKUP_OVERWRITE = 28740;
constexpr unsigned IDS_BACKUP_COPY_FAILED = 28741;
constexpr unsigned IDS_PLAN_DELETE_FAILED = 28742;
constexpr unsigned IDS_PROFILE_NOT_SAVED = 28743;
constexpr unsigned IDS_AUTOSAVE_FAILED = 28744;
constexpr unsigned IDS_PROFILE_UNREADABLE = 28745;

// ---- printing ----
constexpr unsigned IDS_FONT_FACE_HINT = 60;
constexpr unsigned IDS_PRINT_SECTOR_ONE_PAGE = 204; // "approx. 1:%.2f on 1 page"
constexpr unsigned IDS_PRINT_SECTOR_PAGES = 241;    // "1:%i on %i x %i pages"
constexpr unsigned IDS_PAGE_NUMBER_TOO_LARGE = 417;
constexpr unsigned IDS_PAGE_LIST_HINT = 418;
constexpr unsigned IDS_PRINT_ONE_PAGE = 419; // "% s (%i side, M1:% g)"
constexpr unsigned IDS_PRINT_PAGES = 420;    // "% s (%i pages, M1:% g)"
constexpr unsigned IDS_PAGE_SETUP_CAPTION = 57606;
// Messages of this program's own printing and help.
constexpr unsigned IDS_PRINT_EMPTY_PLAN = 5400;
constexpr unsigned IDS_PRINT_NOT_STARTED = 5401;
constexpr unsigned IDS_PRINT_TOO_MANY_PAGES = 5402;
constexpr unsigned IDS_HELP_PAGE_MISSING = 5403;
constexpr unsigned IDS_HELP_NOT_OPENED = 5404;
constexpr unsigned IDS_PRINT_PAGES_LABEL = 5405;
constexpr unsigned IDS_PRINT_PAGES_TAB = 5406;

// ---- settings sheets ----
constexpr unsigned IDS_LAYER_NUMBER = 24;
constexpr unsigned IDS_SETTINGS_CAPTION = 109;
constexpr unsigned IDS_SCREEN_CAPTION = 110;
constexpr unsigned IDS_RIGHT_BUTTON_COMMANDS = 278;
constexpr unsigned IDS_RESET_SETTINGS_ASK = 312;

// ---- library and layers sheets ----
// The catenary lists of the library sheet: IDS_POLES_0..24 and IDS_WIRE_0..24 in list order.
constexpr unsigned IDS_POLES_0 = 194;
constexpr unsigned IDS_POLES_1 = 210;
constexpr unsigned IDS_POLES_2 = 225;
constexpr unsigned IDS_POLES_3 = 226;
constexpr unsigned IDS_POLES_4 = 227;
constexpr unsigned IDS_POLES_5 = 228;
constexpr unsigned IDS_POLES_6 = 229;
constexpr unsigned IDS_POLES_7 = 230;
constexpr unsigned IDS_POLES_8 = 231;
constexpr unsigned IDS_POLES_9 = 211;
constexpr unsigned IDS_POLES_10 = 214;
constexpr unsigned IDS_POLES_11 = 233;
constexpr unsigned IDS_POLES_12 = 232;
constexpr unsigned IDS_POLES_13 = 381;
constexpr unsigned IDS_POLES_14 = 392;
constexpr unsigned IDS_POLES_15 = 198;
constexpr unsigned IDS_POLES_16 = 258;
constexpr unsigned IDS_POLES_17 = 217;
constexpr unsigned IDS_POLES_18 = 205;
constexpr unsigned IDS_POLES_19 = 255;
constexpr unsigned IDS_POLES_20 = 242;
constexpr unsigned IDS_POLES_21 = 244;
constexpr unsigned IDS_POLES_22 = 206;
constexpr unsigned IDS_POLES_23 = 208;
constexpr unsigned IDS_POLES_24 = 78;
constexpr unsigned IDS_WIRE_0 = 195;
constexpr unsigned IDS_WIRE_1 = 196;
constexpr unsigned IDS_WIRE_2 = 212;
constexpr unsigned IDS_WIRE_3 = 213;
constexpr unsigned IDS_WIRE_4 = 215;
constexpr unsigned IDS_WIRE_5 = 216;
constexpr unsigned IDS_WIRE_6 = 235;
constexpr unsigned IDS_WIRE_7 = 382;
constexpr unsigned IDS_WIRE_8 = 409;
constexpr unsigned IDS_WIRE_9 = 197;
constexpr unsigned IDS_WIRE_10 = 201;
constexpr unsigned IDS_WIRE_11 = 202;
constexpr unsigned IDS_WIRE_12 = 259;
constexpr unsigned IDS_WIRE_13 = 260;
constexpr unsigned IDS_WIRE_14 = 261;
constexpr unsigned IDS_WIRE_15 = 220;
constexpr unsigned IDS_WIRE_16 = 221;
constexpr unsigned IDS_WIRE_17 = 218;
constexpr unsigned IDS_WIRE_18 = 203;
constexpr unsigned IDS_WIRE_19 = 256;
constexpr unsigned IDS_WIRE_20 = 243;
constexpr unsigned IDS_WIRE_21 = 245;
constexpr unsigned IDS_WIRE_22 = 207;
constexpr unsigned IDS_WIRE_23 = 209;
constexpr unsigned IDS_WIRE_24 = 371;
constexpr unsigned IDS_LAYER_ACT = 102;
constexpr unsigned IDS_LAYER_FIXED = 267;
constexpr unsigned IDS_LAYER_EL = 146;
constexpr unsigned IDS_LAYER_COUNT = 123;
constexpr unsigned IDS_LAYER_HEIGHT = 186;
constexpr unsigned IDS_ACTUAL_LAYER = 147;
constexpr unsigned IDS_LAYER_OF_TRACK = 33056;
constexpr unsigned IDS_SET_LAYER_HEIGHTS = 187;

// ---- parts list ----
constexpr unsigned IDS_PARTS_LIST_NOT_WRITTEN = 40;
constexpr unsigned IDS_STOCK_DELETE_FILE = 183;
constexpr unsigned IDS_STOCK_COPY_TO_ITSELF = 184;
constexpr unsigned IDS_STOCK_COPY_FILE = 185;
constexpr unsigned IDS_STOCK_COPY_FAILED = 9301;
constexpr unsigned IDS_CABLE_COLOURS = 240;
constexpr unsigned IDS_PARTS_REFRESH = 310;
constexpr unsigned IDS_PARTS_CLOSE = 311;
constexpr unsigned IDS_ISOLATION_THIRD_RAIL = 376;
constexpr unsigned IDS_ISOLATION_RAIL = 377;
constexpr unsigned IDS_PARTS_FILTER_HINT = 429;
constexpr unsigned IDS_ITEMS_LIST = 32790;
constexpr unsigned IDS_PRINT_JOB_NOT_STARTED = 61702;

// ---- conversion and mirroring ----
constexpr unsigned IDS_MIRROR_UNMATCHED = 9190;
constexpr unsigned IDS_CONVERT_UNMATCHED = 132;
constexpr unsigned IDS_CONVERT_C_TO_TRIX = 163;
constexpr unsigned IDS_CONVERT_TRIX_TO_C = 172;
constexpr unsigned IDS_CONVERT_ROCO_TO_BEDDING = 222;
constexpr unsigned IDS_CONVERT_ROCO_FROM_BEDDING = 223;
constexpr unsigned IDS_CONVERT_PIKO_FROM_BEDDING = 431;
constexpr unsigned IDS_CONVERT_PIKO_TO_BEDDING = 432;
constexpr unsigned IDS_CONVERT_GAUGE1 = 383;
// ---- create and separate symbols ----
constexpr unsigned IDS_SYMBOL_OF_OWN_SYMBOLS = 115;
constexpr unsigned IDS_INTERNAL_CONNECTIONS = 397;
constexpr unsigned IDS_NOTHING_TO_MERGE = 33090;
// ---- command availability ----
constexpr unsigned IDS_HEIGHTS_WANT_FILLED_DETAIL = 32778;
// ---- modules ----
constexpr unsigned IDS_MACRO_SAVE_ERROR = 15;
constexpr unsigned IDS_MODULES_FULL = 248;
constexpr unsigned IDS_MODULE_JOIN_AGAIN = 249;
constexpr unsigned IDS_MODULE_PROFILE_DELETE_ASK = 247;
constexpr unsigned IDS_MODULE_FILE_MISSING = 276;
constexpr unsigned IDS_MODULE_REFRESH_ASK = 277;
constexpr unsigned IDS_MODULE_LIST_COPIED = 443;
// The module shapes of "Create module", ';' after each.
constexpr unsigned IDS_MODULE_SHAPES = 274;
// ---- new-track wizard ----
// Import 3D model and the own-symbol popup.
constexpr unsigned IDS_IMPORT_MODEL_TITLE = 127;
constexpr unsigned IDS_MODEL_DATA_UNCHANGED = 192;
// Texts of the wizard's pieces and its refusals.
constexpr unsigned IDS_WIZ_STRAIGHT_TEXT = 29;
constexpr unsigned IDS_WIZ_CURVE_TEXT = 30;
constexpr unsigned IDS_WIZ_TURNOUT_LEFT_TEXT = 83;
constexpr unsigned IDS_WIZ_TURNOUT_RIGHT_TEXT = 84;
constexpr unsigned IDS_WIZ_CURVED_LEFT_TEXT = 148;
constexpr unsigned IDS_WIZ_CURVED_RIGHT_TEXT = 149;
constexpr unsigned IDS_WIZ_WYE_TEXT = 150;
constexpr unsigned IDS_WIZ_STRAIGHT_BRIEF = 151;
constexpr unsigned IDS_WIZ_CURVE_BRIEF = 152;
constexpr unsigned IDS_WIZ_TURNOUT_BRIEF = 153;
constexpr unsigned IDS_WIZ_THREEWAY_TEXT = 154;
constexpr unsigned IDS_WIZ_CROSSING_BRIEF = 155;
constexpr unsigned IDS_WIZ_CROSSING_TEXT = 156;
constexpr unsigned IDS_WIZ_SLIP_TEXT = 157;
constexpr unsigned IDS_WIZ_RECORD_DAMAGED = 272;
constexpr unsigned IDS_WIZ_ROAD_STRAIGHT_TEXT = 435;
constexpr unsigned IDS_WIZ_ROAD_CURVE_TEXT = 436;
constexpr unsigned IDS_WIZ_JUNCTION_TEXT = 438;
constexpr unsigned IDS_WIZ_SIDE_ROAD_TOO_WIDE = 439;
constexpr unsigned IDS_WIZ_INTERSECTION_TEXT = 440;
constexpr unsigned IDS_WIZ_LENGTH_ZERO = 441;
// A value that would give an infinite or undefined description (a radius not above half the
// width, an angle not above 0).
constexpr unsigned IDS_WIZ_VALUE_INVALID = 60010;
// ---- 3D view launch ----
constexpr unsigned IDS_3D_VIEW_RUNNING = 117;
constexpr unsigned IDS_3D_VIEW_NOT_FOUND = 118;
constexpr unsigned IDS_3D_COLOUR_DEPTH = 121;
// ---- embedded 3D previews ----
constexpr unsigned IDS_NO_3D_DATA = 26;
constexpr unsigned IDS_NO_SYMBOL_FOR_3D = 94;
// ---- plan exports ----
// File/Export, DXF, EMF, clipboard
// File/Export: a name whose ending names no kind of export; a file that could not be written
// (with the reason). An empty plan is IDS_EXPORT_EMPTY_PLAN.
constexpr unsigned IDS_EXPORT_NO_VALID_TYPE = 389;
constexpr unsigned IDS_EXPORT_NOT_WRITTEN = 5171;
// Pictures
constexpr unsigned IDS_IMAGE_TOO_LARGE = 133;
constexpr unsigned IDS_EXPORT_EMPTY_PLAN = 5190;
constexpr unsigned IDS_PICTURE_NOT_WRITTEN = 5191;
// ---- framework ----
constexpr unsigned IDS_PLATE_MEMORY_FULL = 37;
constexpr unsigned IDS_RIB_MEMORY_FULL = 125;
constexpr unsigned IDS_FRAMEWORK_LAYER_HIDDEN = 32769;
constexpr unsigned IDS_MOVE_PLATE_POINT = 433;
// ---- framework insert and modules ----
// The names of the framework shapes, ';' after each.
constexpr unsigned IDS_FRAMEWORK_SHAPES = 105;
constexpr unsigned IDS_FRAMEWORK_D_NOT_BELOW_B = 106;
constexpr unsigned IDS_FRAMEWORK_DE_NOT_BELOW_B = 107;
constexpr unsigned IDS_FRAMEWORK_F_NOT_BELOW_AC = 108;
constexpr unsigned IDS_MODULE_WHICH_END = 273;
constexpr unsigned IDS_MODULE_PLATES_FULL = 275;
// ---- dimensions, pictures, camera ----
constexpr unsigned IDS_DIMENSION_MEMORY_FULL = 266;
constexpr unsigned IDS_IMAGE_MEMORY_FULL = 238;
constexpr unsigned IDS_CAMERA_MEMORY_FULL = 401;
constexpr unsigned IDS_CAMERA_FIRST_POINT = 402;
constexpr unsigned IDS_CAMERA_SECOND_POINT = 403;
constexpr unsigned IDS_PICTURE_UNREADABLE = 5127;
constexpr unsigned IDS_PICTURE_PATH_UNFIT = 5128;
// ---- freehand lines by mouse ----
constexpr unsigned IDS_SHOW_FREEHAND = 170;
// ---- heights, legends, structures by mouse ----
constexpr unsigned IDS_ELEVATION_MEMORY_FULL = 34;
constexpr unsigned IDS_SHOW_ELEVATIONS = 167;
constexpr unsigned IDS_SHOW_LEGENDS = 169;
constexpr unsigned IDS_TEXT_WITHOUT_HASH = 28771;
// ---- platforms by mouse ----
// Insert/Platform: no track beside the entered points, and an outline that needs more points
// than it may have.
constexpr unsigned IDS_PLATFORM_NO_TRACK = 282;
constexpr unsigned IDS_PLATFORM_TOO_MANY_POINTS = 408;
// ---- element kinds of the properties command ----
// The electrical model: a terminal naming a circuit or kind it does not know. The kinds' names
// are entries 5005 to 5085 of the table.
constexpr unsigned IDS_UNKNOWN_CIRCUIT_KIND = 5099;
// The names of the electrical categories: kElectricalCategoryNames (track/library/symbol_list.h).

namespace platform {
class StringTable;
}
// The planner's string table (made on first use, never changed afterwards).
const platform::StringTable& TrackStringTable();
