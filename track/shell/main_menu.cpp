#include "track/shell/main_menu.h"

#include "track/library/command_ids.h"

#include <QHash>

namespace {

// Menus and entries in order. Depth 0 is the menu bar; each further level a submenu.
constexpr MenuLine kMainMenu[] = {
    {0, kMenuPopup, "&File"},
    {1, ID_FILE_NEW, "&New\tCtrl+N"},
    {1, ID_FILE_OPEN, "O&pen...\tCtrl+O"},
    {1, ID_FILE_SAVE, "&Save\tCtrl+S"},
    {1, ID_FILE_SAVE_AS, "Save &as..."},
    {1, ID_FILE_DELETE, "&Delete..."},
    {1, kMenuSeparator, nullptr},
    {1, ID_FILE_LOAD_MACRO, "&Load macro..."},
    {1, ID_FILE_SAVE_MACRO, "Save m&acro..."},
    {1, kMenuPopup, "Profiles"},
    {2, ID_FILE_LOAD_PROFILE, "&Load profile..."},
    {2, ID_FILE_SAVE_PROFILE, "&Save profile as..."},
    {2, ID_FILE_ASSIGN_PROFILE, "Load and &assign profile..."},
    {2, ID_FILE_REMOVE_PROFILE, "... loading..."},
    {1, kMenuSeparator, nullptr},
    {1, ID_FILE_EXPORT, "&Export..."},
    {1, ID_ITEMS_LIST, "Items &list..."},
    {1, kMenuSeparator, nullptr},
    {1, ID_FILE_PAGE_SETUP, "Page &setup..."},
    {1, ID_FILE_PRINT_SECTOR, "Print &sector...."},
    {1, ID_FILE_PRINT_PREVIEW, "Print pre&view"},
    {1, ID_FILE_PRINT, "&Print..."},
    {1, kMenuSeparator, nullptr},
    {1, ID_FILE_BACKUP, "Restore..."},
    {1, kMenuSeparator, nullptr},
    {1, kMenuListRecent, nullptr},
    {1, kMenuSeparator, nullptr},
    {1, ID_APP_EXIT, "E&xit"},
    {0, kMenuPopup, "&Edit"},
    {1, ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
    {1, ID_EDIT_REDO, "&Recover\tCtrl+Y"},
    {1, kMenuSeparator, nullptr},
    {1, ID_EDIT_CUT, "&Cut\tCtrl+X"},
    {1, ID_EDIT_COPY, "C&opy\tCtrl+C"},
    {1, ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    {1, ID_EDIT_PASTE_LAYER, "Paste with adoption of the &layer\tAlt+V"},
    {1, kMenuSeparator, nullptr},
    {1, ID_EDIT_DELETE, "&Delete\tDel"},
    {1, ID_EDIT_DELETE_CONTINUE, "Delete && Co&ntinue"},
    {1, ID_EDIT_CLEAR_ALL, "Delete &all"},
    {1, kMenuSeparator, nullptr},
    {1, ID_EDIT_FIND, "Searc&h...\tCtrl+F"},
    {1, kMenuSeparator, nullptr},
    {1, kMenuPopup, "&Select"},
    {2, ID_EDIT_SELECT_TRACKS, "&Select tracks...\tCtrl+M"},
    {2, ID_EDIT_SELECT_SECTION, "S&elect section of track\tCtrl+W"},
    {2, ID_EDIT_SELECT_BETWEEN, "Select tracks in &between\tCtrl+U"},
    {2, ID_EDIT_SELECT_IDENTICAL, "Select &identical tracks"},
    {1, kMenuSeparator, nullptr},
    {1, ID_EDIT_ROTATE, "Rotate &track/symbol\tD"},
    {1, kMenuPopup, "Direction of &curve"},
    {2, ID_EDIT_CURVE_LEFT, "&Left\tL"},
    {2, ID_EDIT_CURVE_RIGHT, "&Right\tR"},
    {1, ID_BEND_TRACK, "&Bend track...\tCtrl+J"},
    {1, kMenuPopup, "&Flex symbol/turnout"},
    {2, ID_EDIT_CHANGE_FLEX, "&Change flex symbol..."},
    {2, ID_EDIT_DIVIDE_FLEX, "&Divide flex symbol..."},
    {2, ID_EDIT_COMBINE_FLEX, "C&ombine flex symbols"},
    {2, ID_EDIT_BEND_FLEX_TURNOUT, "Bend flex &turnout..."},
    {2, ID_EDIT_REPLACE_FLEX, "&Replace flex symbol\tStrg+Ums+F"},
    {1, kMenuPopup, "&Mirror"},
    {2, ID_EDIT_MIRROR_JOINER, "... at rail &joiner"},
    {2, ID_EDIT_MIRROR_VERTICAL, "... from &top to bottom"},
    {2, ID_EDIT_MIRROR_HORIZONTAL, "... from &left to right"},
    {1, kMenuPopup, "Mo&ve tracks/symbols"},
    {2, ID_EDIT_MOVE_MOUSE, "Move with &mouse"},
    {2, ID_EDIT_MOVE_DIALOG, "Move with &dialog...\tCtrl+I"},
    {2, ID_EDIT_TURN_180, "&Turn 180°"},
    {2, ID_EDIT_MOVE_TO_TRACK, "&Move tracks to track...\tCtrl+4"},
    {2, ID_EDIT_MOVE_ALONG_ALIGNMENT, "Move along &alignment...\tCtrl+L"},
    {1, ID_EDIT_AUTO_CONNECT, "Conn&ect tracks automatically...\tCtrl+D"},
    {1, ID_EDIT_CONNECT_END, "Connect/disconnect end of tracks\tCtrl+E"},
    {1, kMenuPopup, "&Isolation"},
    {2, ID_ISOLATION_THIRD_RAIL, "3rd rail isolated"},
    {2, ID_ISOLATION_THIRD_RAIL_OFF, "3rd rail not isolated"},
    {2, kMenuSeparator, nullptr},
    {2, ID_ISOLATION_RAIL_A, "%s isolated rail"},
    {2, ID_ISOLATION_RAIL_B, "%s isolated rail"},
    {2, ID_ISOLATION_BOTH, "&Both tracks isolated"},
    {2, ID_ISOLATION_NONE, "No tracks isolated"},
    {2, kMenuSeparator, nullptr},
    {2, ID_ISOLATION_REMOVE_ALL, "&Remove all isolation"},
    {1, kMenuPopup, "&Z-postion"},
    {2, ID_EDIT_TO_FOREGROUND, "To the &foreground"},
    {2, ID_EDIT_TO_BACKGROUND, "To the &background"},
    {1, ID_EDIT_DOCK_SYMBOL, "Doc&k symbol..."},
    {1, ID_EDIT_DETACH, "Detach docked s&ymbols"},
    {1, ID_EDIT_SHOW_DOCKING, "Display dockin&g symbol"},
    {1, ID_EDIT_COMPLEX_SLOPE, "Cr&eate complex slope..."},
    {1, ID_MOVE_TRACK_PLAN, "Move track plan"},
    {1, kMenuSeparator, nullptr},
    {1, ID_EDIT_PROPERTIES, "P&roperties..."},
    {1, ID_EDIT_TRANSFER_PROPERTIES, "Transfer properties...\tAtl+D"},
    {0, kMenuPopup, "&View"},
    {1, ID_VIEW_ZOOM_IN, "&Zoom in\t+"},
    {1, ID_VIEW_ZOOM_OUT, "Z&oom out\t-"},
    {1, ID_VIEW_ZOOM_CUTOUT, "Zoo&m in (cutout)..."},
    {1, ID_VIEW_ZOOM_OUT_CUTOUT, "Zoom out (cutout)\tAlt+-"},
    {1, ID_VIEW_ZOOM_FULLSCREEN, "Zoom &fullscreen\t*"},
    {1, ID_VIEW_DRAW_NEW, "Draw n&ew\tCtrl+B"},
    {1, kMenuSeparator, nullptr},
    {1, ID_VIEW_TRACKING, "Trac&king"},
    {1, ID_VIEW_AUTO_TRACKING, "A&utomatic tracking"},
    {1, kMenuSeparator, nullptr},
    {1, ID_VIEW_LAYERS, "&Layers/symbols..."},
    {1, ID_VIEW_ALL_LAYERS, "All layers &visible\tCtrl+F9"},
    {1, ID_VIEW_ONLY_LAYER, "Only c&hosen layer"},
    {1, ID_VIEW_HIDE_LAYER, "Layer &invisible"},
    {1, kMenuPopup, "Layer"},
    {2, kMenuListLayers, nullptr},
    {1, kMenuPopup, "View of plan"},
    {2, kMenuListViews, nullptr},
    {1, kMenuPopup, "Save view as"},
    {2, kMenuListSaveviews, nullptr},
    {1, kMenuSeparator, nullptr},
    {1, kMenuPopup, "&Item &numbers"},
    {2, ID_VIEW_ITEMNO_NONE, "&Don't show"},
    {2, ID_VIEW_ITEMNO_TRACKS, "of &tracks/accessories"},
    {2, ID_VIEW_ITEMNO_CATENARY, "of &catenary"},
    {2, ID_VIEW_ITEMNO_FROM_TRACKS, "from Trac&ks"},
    {2, ID_VIEW_ITEMNO_FROM_ACCESSORIES, "from &Accessoiries"},
    {2, ID_VIEW_ITEMNO_FROM_ELECTRIC, "from &Electric items"},
    {1, ID_VIEW_ADDITIONAL_INFO, "&Additional information"},
    {1, ID_VIEW_ISOLATIONS, "Isolations/connections"},
    {1, ID_VIEW_ELECTRIC_TEST, "Ele&ctric Test"},
    {1, ID_VIEW_PAGE_LAYOUT, "&Page layout"},
    {1, ID_VIEW_RULER, "&Ruler"},
    {1, kMenuSeparator, nullptr},
    {1, ID_VIEW_3D_HEIGHTS, "3D - &heights"},
    {1, kMenuPopup, "&3D view"},
    {2, ID_VIEW_3D_SHOW, "&Show"},
    {2, ID_VIEW_3D_COMPLETE, "Show &complete"},
    {2, ID_VIEW_3D_NO_TUNNEL, "Display without tunnel lines"},
    {2, ID_VIEW_3D_FROM_SHELL, "Show up from layout shell"},
    {2, ID_VIEW_3D_FROM_FRAME, "Show up from la&yout frame"},
    {2, ID_VIEW_3D_QUICK, "&Quick view"},
    {1, kMenuSeparator, nullptr},
    {1, ID_VIEW_TOOLBAR, "&Function bar 1"},
    {1, ID_VIEW_TOOLBAR2, "Function bar &2"},
    {1, ID_VIEW_LAYER_BAR, "L&ayer bar"},
    {1, ID_VIEW_SYMBOL_BAR, "Symbol selection &window\tCtrl+G"},
    {1, ID_VIEW_STATUS_BAR, "&Status bar"},
    {1, ID_VIEW_CUSTOMIZE_TOOLBAR1, "Adjust f&unction bar 1..."},
    {1, ID_VIEW_CUSTOMIZE_TOOLBAR2, "Adjust function bar 2..."},
    {0, kMenuPopup, "&Insert"},
    {1, kMenuPopup, "&Flex symbol"},
    {2, ID_INSERT_FLEX_MOUSE, "&Input via mouse..."},
    {2, ID_INSERT_FLEX_STRAIGHT_CURVE, "Straight/Curve...\tCtrl+R"},
    {2, ID_INSERT_TRANSITION_CURVE, "Transi&tion curve"},
    {2, ID_INSERT_FIXED_RADIUS, "Connection with a fixed radius..."},
    {2, kMenuSeparator, nullptr},
    {2, ID_INSERT_FLEX_1, "f1"},
    {2, ID_INSERT_FLEX_2, "f2"},
    {2, ID_INSERT_FLEX_3, "f3"},
    {2, ID_INSERT_FLEX_4, "f4"},
    {1, ID_INSERT_PARALLEL, "&Parallel track...\tCtrl+P"},
    {1, ID_INSERT_HELIX, "Helix"},
    {1, kMenuSeparator, nullptr},
    {1, ID_INSERT_FRAMEWORK_SIDE, "Fra&mework side"},
    {1, ID_INSERT_FRAMEWORK, "Fr&amework..."},
    {1, kMenuSeparator, nullptr},
    {1, ID_INSERT_DIMENSION, "Di&mensioning..."},
    {1, ID_INSERT_LEGEND, "&Legend...\tCtrl+T"},
    {1, ID_INSERT_ELEVATION, "&Elevation...\tCtrl+H"},
    {1, ID_INSERT_STRUCTURE, "&Structure/ Rectangle..."},
    {1, ID_INSERT_PLATFORM, "Pla&tform/ Sidewalk..."},
    {1, ID_INSERT_FREEHAND, "Fr&eehand line/ Contour line..."},
    {1, ID_INSERT_CONNECTION, "&Connection..."},
    {1, ID_INSERT_CABLE, "&Cable..."},
    {1, ID_INSERT_RIB, "&Rib..."},
    {1, ID_INSERT_IMAGE, "Ima&ge/ Sketch..."},
    {1, kMenuSeparator, nullptr},
    {1, ID_INSERT_SIMULATION_START, "Simulation starting point"},
    {1, ID_INSERT_CAMERA, "Camera &position..."},
    {1, kMenuPopup, "Catenary"},
    {2, ID_INSERT_CATENARY, "Catenary (with poles)"},
    {2, ID_INSERT_POLE, "Pole/cantilever"},
    {0, kMenuPopup, "E&xtras"},
    {1, ID_EXTRAS_DISTANCE, "&Distance..."},
    {1, ID_EXTRAS_DISTANCE_FRAMEWORK, "Distance to framework &side..."},
    {1, ID_EXTRAS_SECTION_LENGTH, "L&ength of track section\tCtrl+L"},
    {1, kMenuSeparator, nullptr},
    {1, ID_CALCULATE_GRADE, "C&alculate grade..."},
    {1, ID_CHECK_GRADE, "Check &grade..."},
    {1, kMenuSeparator, nullptr},
    {1, ID_EXTRAS_REQUIRED_ITEMS, "&Required item numbers..."},
    {1, ID_EXTRAS_ALL_ITEMS, "&All item numbers..."},
    {1, kMenuSeparator, nullptr},
    {1, ID_EXTRAS_CREATE_TRACK, "&Create track"},
    {1, ID_EXTRAS_CREATE_SYMBOL, "Create &symbol..."},
    {1, ID_EXTRAS_SEPARATE_SYMBOL, "Separate s&ymbol"},
    {1, ID_EXTRAS_SHOW_IN_SYMBOL_BAR, "Symbol in symbol selection window\tCtrl+A"},
    {1, ID_EXTRAS_IMPORT_3D, "Import &3D model..."},
    {1, kMenuSeparator, nullptr},
    {1, ID_EXTRAS_SHOW_CIRCUIT, "Show electric circuit..."},
    {1, ID_EXTRAS_RECALC_CABLES, "Recalculate all &cables"},
    {1, kMenuPopup, "Freehand line"},
    {2, ID_EXTRAS_RECALC_CABLE, "&Recalculate selected cable"},
    {2, ID_EDIT_DELETE_POINT, "&Delete point"},
    {1, kMenuSeparator, nullptr},
    {1, kMenuPopup, "Convert track &plan"},
    {2, ID_CONVERT_C_TO_TRIX, "Marklin C-track -> Trix C-track..."},
    {2, ID_CONVERT_TRIX_TO_C, "Trix C-Track -> Marklin C-track..."},
    {2, ID_CONVERT_ROCO_BEDDING, "RocoLine without bedding -> with bedding..."},
    {2, ID_CONVERT_ROCO_NO_BEDDING, "RocoLine with bedding -> without bedding..."},
    {2, ID_CONVERT_PIKO_BEDDING, "Piko A-track without bedding -> with bedding..."},
    {2, ID_CONVERT_PIKO_NO_BEDDING, "Piko A-track with bedding -> without bedding..."},
    {2, ID_CONVERT_GAUGE1, "Hübner Gauge 1 -> Marklin Gauge 1"},
    {0, kMenuPopup, "&Modules"},
    {1, kMenuPopup, "&Module transition"},
    {2, ID_MODULE_CREATE, "Create module..."},
    {1, kMenuPopup, "&Join module"},
    {2, ID_MODULE_JOIN_FIRST, "&1. module ..."},
    {2, ID_MODULE_JOIN, "Join module..."},
    {1, kMenuPopup, "&Select module"},
    {2, kMenuListModules, nullptr},
    {1, ID_MODULE_DELETE, "&Delete selected module"},
    {1, ID_MODULE_REFRESH, "&Refresh selected module"},
    {1, ID_MODULE_COPY_LIST, "Copy module list"},
    {0, kMenuPopup, "&Options"},
    {1, ID_OPTIONS_SCREEN, "&Screen..."},
    {1, ID_OPTIONS_SETTINGS, "Se&ttings..."},
    {1, ID_OPTIONS_SYMBOL_FILES, "&Symbol files..."},
    {0, kMenuPopup, "&Window"},
    {1, ID_WINDOW_CASCADE, "&Cascade"},
    {1, ID_WINDOW_TILE_HORZ, "&Tile"},
    {1, ID_WINDOW_ARRANGE, "&Arrange icons"},
    {0, kMenuPopup, "&?"},
    {1, ID_HELP_INDEX, "&Help items"},
    {1, ID_HELP_TUTORIAL, "&Tutorial"},
    {1, kMenuSeparator, nullptr},
    {1, ID_HINT_OF_THE_DAY, "H&int of the day"},
    {1, kMenuSeparator, nullptr},
    {1, ID_APP_ABOUT, "About &BRAMBEL..."},
};

QString Unmnemonic(QString text) {
    // "&&" is a literal ampersand; a single "&" marks the mnemonic.
    text.replace("&&", QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), "&");
    return text;
}

} // namespace

std::span<const MenuLine> MainMenuLines() {
    return kMainMenu;
}

QString MenuTextOf(unsigned id) {
    static const QHash<unsigned, QString> texts = [] {
        QHash<unsigned, QString> t;
        for (const MenuLine& line : kMainMenu)
            if (line.id >= kMenuLineKinds && line.text && !t.contains(line.id))
                t.insert(line.id, QString::fromUtf8(line.text));
        return t;
    }();
    return texts.value(id);
}

QString CommandName(unsigned id) {
    QString text = MenuTextOf(id);
    if (const qsizetype tab = text.indexOf('\t'); tab >= 0)
        text.truncate(tab);
    return Unmnemonic(text).trimmed();
}

QList<QKeySequence> KeysOfAccelerator(const QString& accelerator) {
    QString keys = accelerator.trimmed();
    if (keys.isEmpty())
        return {};
    // The key names of the German keyboard and a slip of the pen, as the texts carry them.
    keys.replace("Strg+", "Ctrl+").replace("Ums+", "Shift+").replace("Atl+", "Alt+");
    QList<QKeySequence> result{QKeySequence(keys, QKeySequence::PortableText)};
    if (result.front().isEmpty() || result.front()[0].key() == Qt::Key_unknown)
        return {};
    // The number pad's +, - and * zoom as well.
    const Qt::Key key = result.front()[0].key();
    if (key == Qt::Key_Plus || key == Qt::Key_Minus || key == Qt::Key_Asterisk)
        result.append(QKeySequence(result.front()[0].keyboardModifiers() | Qt::KeypadModifier | key));
    return result;
}
