#include "platform/base/string_table.h"
#include "track/library/string_ids.h"

namespace {

// cp1252 bytes, exactly as the user sees them.
constexpr platform::StringEntry kStrings[] = {
    // The symbol bar, its dialogs and the stock list.
    {IDS_SEARCH_RESULTS, "Search results"},
    {IDS_NO_POLE_TO_CHOOSE,
     "The dialogue for catenary couldn't be displayed because there is no pole for choose.\nPerhaps all "
     "poles were filtered out with the filter (menu options | symbol files)."},
    {IDS_STOCK_NOT_SAVED, "An error occured while saving the stock list"},
    {IDS_STOCK_INCORRECT, "Stock data of track incorrect. Loading process canceled."},
    {IDS_DELETE_OWN_SYMBOLS, "Do you want to delete a selfmade symbol ?"},
    {IDS_TIP_STRAIGHT, "Straight track"},
    {IDS_TIP_CURVES, "Turned tracks"},
    {IDS_TIP_TURNOUTS, "Turnouts, Crossings"},
    {IDS_TIP_SPECIAL, "Turntables, switch tracks, etc."},
    {IDS_TIP_ACCESSORIES, "Accessories"},
    {IDS_TIP_OWN_SYMBOLS, "Own symbols"},
    {IDS_TIP_TRACK_SYSTEM, "Actual track system"},
    {IDS_TIP_GENERAL_SYMBOLS, "General symbols"},
    {IDS_SHOW_WIRING,
     "The symbol for \"wiring\" aren't visible in the moment. A new wiring could only be implemented if "
     "the wiring is visible.\n\nClick OK to show wiring now.\n(wiring could also be switched on or of in "
     "the menu view | layers | visible symbols)"},
    {IDS_SHOW_ACCESSORIES,
     "The symbol for \"accessories\" aren't visible in the moment. New accessoiries could only be "
     "implemented "
     "if the accessoiries are visible.\n\nClick OK to show accessoiries now.\n(accessoiries could also be "
     "switched on or of in the menu view | layers | visible symbols)"},
    {IDS_TIP_ADJUST_LIST, "Adjust list"},
    {IDS_TIP_SEARCH, "Direct input box for item numbers or input box for searching in the descriptions.\n"
                     "Browsing the possible matches with up/down cursor is possible."},
    {IDS_TIP_SYMBOL_HEIGHT, "Height of symbol graphics"},
    {IDS_COPY_TO_CURRENT_FILE, "The selected symbol can't be exported to this file, because this the actual "
                               "selected file for own symbols."},
    {IDS_TIP_MANUFACTURERS, "Manufacturers filter"},
    {IDS_TIP_SYMBOL_FILES, "Manage own symbol files"},
    {IDS_SYMBOL_FILE_RENAME_ERROR,
     "Error with delete/ Rename symbol file. The reason are probably missing writing rights."},
    {IDS_SYMBOL_FILE_NAME_INVALID,
     "The name includes invalid characters or a symbol file with this name is already exsisting!"},
    {IDS_DELETE_SYMBOL_FILE, "Would you really want to delete the symbol file?\n\nHint: All symbols in this "
                             "file will be deleted inrevocably."},
    {IDS_SYMBOLS_COPIED, "Symbols were copied succesfully."},
    {IDS_SYMBOLS_MOVED, "Symbols were moved succesfully."},
    {IDS_DELETE_CURRENT_SYMBOL_FILE, "Would you really want to delete the actual symbol file?\n\nHint: All "
                                     "symbols of this file will be deleted irrevocable."},
    {IDS_TIP_COLUMN_LESS, "Column less"},
    {IDS_TIP_COLUMN_MORE, "Add column"},
    {IDS_TIP_SIZE_FIT, "Symbol size suitable"},
    {IDS_TIP_SIZE_SCALE, "Symbol size in scale"},
    {IDS_TIP_SIZE_MIXED, "track symbols in scale, other symbols suitable"},
    {IDS_TIP_TITLE_HEIGHT, "Height of symbol description"},
    {IDS_TIP_TITLE_FONT, "Font size symbol description"},
    {IDS_ALL_OTHER_GAUGES, "all/other gauges..."},
    {IDS_DELETE_SYMBOL, "Are you sure to delete the symbol?"},
    {IDS_LAYOUT_BENCH_WORK, "Layout bench work RuvozEdav"},
    {313, "Maerklin H0/1"},
    {411, "M\xE4rklin/ Trix signals H0"},
    {319, "Maerklin 1 scale (old)"},
    {320, "Maerklin mini club"},
    {323, "Roco/ Fleischmann"},
    {314, "Viessmann common, H0"},
    {410, "Viessmann H0"},
    {387, "Viessmann TT"},
    {318, "Viessmann N"},
    {321, "Littfinski Datentechnik"},
    {322, "Uhlenbrock"},
    {324, "rautenhaus digital"},
    {325, "MTTM"},
    {328, "Tams Elektronik"},
    {330, "IEK"},
    {346, "Lenz Digital plus"},
    {349, "ESU"},
    {372, "CAN-digital-Bahn"},
    {405, "Digikeijs"},
    {119, "YaMoRC Digital"},
    {422, "Faller"},
    {427, "Fichtelbahn/ BiDiB"},
    {428, "Lokstoredigital"},
    {326, "Common"},
    {IDS_SYMBOL_FILE_ERROR, "An error occured while reading the symbol file !"},
    {IDS_NEED_TRA_EXTENSION, "Track plan file must have the extension *.tra !"},
    {IDS_MACRO_OPEN_ERROR, "An error occured while opening macro/module"},
    {IDS_MACRO_OTHER_SYSTEM, "Macro/module couldn't be found. It's part of another track system."},
    {IDS_CLOSE_PLANS_FOR_LIBRARY,
     "The choosen track library or the choosen track plan could only be opened after all "
     "opened track plans were closed.\n\nClose track plan now ?"},
    {IDS_LEGEND_MEMORY_FULL, "Legend memory is complete !"},
    {IDS_CONNECTED_ELSEWHERE, "Bending, Cancel or Paste are impossible at this spot, because there is a "
                              "connection of the tracks !"},
    {IDS_DELETE_ALL_UNSAVED, "Changes weren't saved ! Would you like to delete all anyway ?"},
    {IDS_MODULE_NO_INTERSECTION, "Module can't be joined because there is no module  intersection !"},
    {IDS_MOVE_WHICH_SIDE,
     "Do you want to move the marked (Yes) or not marked (No) tracks in case of paste/cut ?"},
    {IDS_SCROLL_WHICH_SIDE,
     "Shall the side with the highlighted tracks (Yes) or the other side (No) be scrolled ?"},
    {IDS_ASK_REQUIRED_NUMBERS, "Automatically activate necessary item numbers only?"},
    {IDS_ASK_ALL_NUMBERS, "Activate all item numbers?"},
    {IDS_PASTE_HEIGHT_DIFFERENCE,
     "Caution: The difference in height of the both modules is %i mm at the intersectional track."},
    {IDS_IDENTICAL_ON_HIDDEN_LAYERS,
     "%i Traks/symbols are not in the visible layer and weren't marked.\n\nShould "
     "this layers be shown and the set of markers be implemented again?"},
    {IDS_FLEX_MEMORY_FULL, "Flex track memory is complete !"},
    {IDS_STRUCTURE_MEMORY_FULL, "Structure memory is complete !"},
    {IDS_FREEHAND_MEMORY_FULL, "Freehand line memory is complete !"},
    {IDS_SYMBOL_MEMORY_FULL, "Symbol memory is complete !"},
    {IDS_LAYERS_CAPTION, "Layers"},
    {IDS_PROPERTIES_CAPTION, "Properties"},
    {IDS_GRADE_CHECK_RESULT, "There were %i track(s) found for which elevation was bigger then %.1f %%."},
    {IDS_OFFER_AUTOSAVE,
     "Your last work with BRAMBEL couldn't be finished correctly. It's possible that the plan you actually "
     "worked on is not saved.\nShould it be tried to open the last autosave file?"},
    {IDS_SYMBOL_FOLDER_MISSING, "The \"Own symbols\" would be saved in a seperate file. Unfortunately the "
                                "folder doesn't exsist.\n\n Please "
                                "adjust the path for this file in the menu options | symbol files. Otherwise "
                                "new symbols couldn't be saved "
                                "and will be lost if you close this session."},
    {IDS_OWN_SYMBOLS_NOT_SAVED, "An error occured while saving the own symbols !\n\nBecause of an incorrect "
                                "naming of the path the newly "
                                "created symbols couldn't get saved. To protect from this in the future, "
                                "please correct with menu optios | "
                                "symbol files."},
    {IDS_TURNOUT_ACCESSORIES_CAPTION, "Insert turnout accessories"},
    {IDS_PROFILE_WRONG_EXTENSION, "Wrong file extension !\n\nNo profile will be saved."},
    {IDS_LINK_NOT_FOUND, "The file or link couldn't be found.\n\nIf it is a link, perhaps its prefix (such "
                         "as \"http://\") is missing."},
    {IDS_NO_APPLICATION, "The according application for this file couldn't be started."},
    {IDS_CHOOSE_SYMBOL_FILES, "Choose symbol files"},
    {IDS_OUTSIDE_PLANNING_AREA, "Tracks/symbols out of range of planning area !\n\n Clic 'OK' to delete this "
                                "tracks/symbols.\nClick 'Cancel' to undo last move."},
    {IDS_NO_CONNECTION_FOUND, "Search was canceled or BRAMBEL didn't found a suitable "
                              "connection !\n\nIf available use last connection found ?"},
    {IDS_CLICK_TO_CANCEL, "Click mouse to cancel"},
    {IDS_SEGMENT_LENGTH, "Length=%.0fmm (dx=%i, dy=%i/ %.1f\x82)"},
    {IDS_SELECT_AREA, "Select area. To select only tracks: press shift-key while double click mouse button "
                      "for the last polygon point."},
    {IDS_BEND_FLEX_TURNOUT, "Bend the flex turnout with scrolling the wheel of the mouse or using the cursur "
                            "buttons. Resume with left mouse button"},
    {IDS_SLOPE_FIRST_POINT, "Click to the 1st reference point (In a later step you insert elevation for this "
                            "point)"},
    {IDS_SLOPE_NEXT_POINT, "Click now on the 2nd reference point and define the direction of the grade"},
    {IDS_SAVE_FILTER,
     "Brambel file (*.tra)|*.tra|Brambel V11.0-V13.0 (*.tra)|*.tra|Brambel V10.0 (*.tra)|*.tra|Brambel V9.0 "
     "(*.tra)|*.tra|Brambel V8.0 (*.tra)|*.tra|Brambel V8.0, H0 2L (*.tra)|*.tra|Brambel V7.0 (*.tra)|*.tra|"
     "Brambel V7.0, H0 2L (*.tra)|*.tra|Brambel V6.1 (*.tra)|*.tra|Brambel V6.1, H0 2L (*.tra)|*.tra|"},
    {IDS_SAVE_OLDER_FORMAT,
     "You've choosen the format of the actual Brambel version to save your track plan. This should be done "
     "if "
     "you want to open the plan with an older version. But it's not absolutly assure that this is realy "
     "possible. Because the following problems could occure:\n-The plan contains symbols which were not "
     "included in older versions.\n-The plan contains symbols which has changed their item number.\n-The "
     "plan "
     "contains a mixture of Dc and AC Marklin tracks.\n\nIn all this cases the opening with an older version "
     "and the message \"Unexpected file format\" appears. It's not absoluty sure that this file couldn'T be "
     "reopened with the actual version.\nIt's strongly advised to save the file with a different name in the "
     "actual format.\n\nDo you want to continue anyway?"},
    {IDS_COMPANION_INCORRECT,
     "An error occured while loading the track plan !\n\nThe according .trs file to this plan is incorrect. "
     "Out of this reason the plan couldn't get started."},
    {IDS_COMPANION_MISSING,
     "An error occured while loading the track plan !\n \nThe according .trs file for this plan is missing. "
     "Out of this reason the plan couldn't be opened."},
    {IDS_FWK_AREA_NOT_FOUND, "'//Formwerk'-area not found.\n\n(The content of this area "
                             "is data for 2D view. It'll be created by Formwerk "
                             "while calling for 3D view.)"},
    {IDS_FWK_NO_HANDLE,
     "In the description of the symbols the hint 'handle 2D' is missing !\n\nThe position or the handling "
     "rectangle is choosen by BRAMBEL."},
    {IDS_MOVE_FIXED_ELEMENT,
     "Throughout this activity a track/symbol will be scrolled which was marked with the attribute 'Fixed' "
     "against unintendent scrolling.\n\n Would you like to continue?"},
    {IDS_PLAN_FROM_NEWER_WINDOWS,
     "This plan was made with a version of MS Windows XP or higher.\n\nIt's possible that there are faults "
     "in "
     "display on your computer. Especially after opening the file the section of the plan must be selected."},
    {IDS_MOVE_FIXED_LAYER, "- At least one track/symbol is part of a layer which staus is 'fixed'.\n"},
    {IDS_MOVE_HIDDEN_LAYER, "- At least one track/symbol is part of a blanked or inactiv layer.\n"},
    {IDS_MOVE_PROTECTED,
     "Throughout this action tracks/symbols will be moved although they are saved against acidential moving "
     "by the followed(ing) argument(s):\n\n%sWould you like to continue anyway?"},
    {IDS_FWK_NAME_TOO_LONG,
     "Filename for the fwk-file too long.\nPlease reduce the filename before the import to max. 25 chars."},
    {IDS_BOTH_RAILS_CONNECTED,
     "You're opening a track plan with Maerklin C- or M-track. This plan was saved  with an older version, "
     "in "
     "which there was no possiblility to make a short circuit test.\nYou can now make settings how Brambel "
     "handle this trackplan and all future loading and inserting of C-/M-tracks.\n\nShould both rails be "
     "marked as electrically connected with this tracks?\nIn case of doubt you should chose \"Yes\", because "
     "these tracks are dlivered with this connection.\nThis setting can be made in the menu Options | "
     "Settings | Divers at any time."},
    {IDS_EASEMENT_RADII_TOO_CLOSE,
     "An easement curve with this data couldn't be created because the radii don't differ enough. \n\nTry it "
     "again with new data?"},
    {IDS_PARALLEL_OLD_FLEX,
     "This flex track was created with a version 4.0 or less.\nA parallel flex track can't be created."},
    {IDS_PARALLEL_FLEX_FOR_PIECE,
     "No matching parallel track found with standard tracks.\n\nShould flex trak be used for this parallel "
     "track ?\n\nHint: If you want to use flex track you must activate the option in the dialogue "
     "\"Parallel track\""},
    {IDS_PARALLEL_NEW_LEFT, "New track left"},
    {IDS_PARALLEL_NEW_RIGHT, "New track right"},
    {IDS_PARALLEL_FLEX_FOR_RUN,
     "In the standard tracks there is not found a matching parallel track  for all tracks of the "
     "line.\n\nWould you like to use flex track instead ?\n(No = Don't create a parallel track only for "
     "those tracks; cancel = Create no parallel track)\n\nHint: If you want to use flex track you'll have "
     "to activate this option in the dialogue \"parallel track\"."},
    {IDS_PARALLEL_ON_TRACK,
     "Caution: All tracks were inserted exactly above an existing track. Is this correct (for example in "
     "case of a helix) or could that be an input error ?\n\n Would you like to cancel that action to be on "
     "the save side ?"},
    {IDS_PARALLEL_NO_FLEX,
     "For at least one track there is no matching parallel track within the standard tracks found.\n\n"
     "Because there is no flex track for this track system available, no parallel track is created."},
    {IDS_FEEDER_LEFT, "Left"},
    {IDS_FEEDER_CENTRE, "Center"},
    {IDS_FEEDER_RIGHT, "Right"},
    {IDS_CONNECTION_UNDER_EDGE,
     "Impossible connection!\nThe current track end underruns the minimum distance to the framework edge."},
    {IDS_PLAN_DAMAGED,
     "The track plan file \"%s\" could not be read: it is damaged or not a track plan.\n\n%s"},
    {IDS_PLAN_NOT_SAVED, "The track plan could not be saved:\n\n%s"},
    {IDS_PLAN_UNREADABLE, "The track plan file \"%s\" could not be read.\n\n%s"},
    {IDS_SETTINGS_UNREADABLE,
     "%s\n\nThe planner starts with its default settings and cannot save its settings at exit."},
    {IDS_UNKNOWN_ARTICLE,
     "The track plan contains the item number %u, which is not in the loaded track library."},
    {IDS_OTHER_GAUGE_MISSING,
     "The track plan was made for another track system whose library is not installed."},
    {IDS_PLAN_FULL,
     "The track plan cannot hold more than 65,535 tracks and symbols.\n\nNothing more can be added to it."},
    {IDS_PLAN_TOO_LARGE, "the plan has %llu tracks and symbols; at most 65,535 can be stored"},
    {IDS_PLAN_NOT_FOUND, "The track plan file \"%s\" was not found."},
    // The property sheet of placed elements.
    {IDS_ELECTRICAL_DIGITAL, "Electrical/Digital"},
    {IDS_MIXED_VALUES, "<divers>"},
    {IDS_CABLE_COLOUR_FREE, "This cable is not yet connected with an output. A special colour is possible, "
                            "but the electrical check will overwrite it later."},
    {IDS_CABLE_COLOUR_OWN, "The differing colour can be deleted via a mouse clic on the colour window."},
    {IDS_CABLE_COLOUR_CHECKED, "The electrical check determines the colour of this cable from the voltage "
                               "applied."},
    {IDS_CONNECTION_COLUMN, "Connection"},
    {IDS_FILTER_HINT, "<Filter>"},
    {IDS_CONNECTION_INCOMPLETE,
     "The definition of the connection is incomplete.\nPlease select the Voltage and "
     "the colour of the connection and make an input for the name of the connection!"},
    {IDS_TRACK_COLOUR_DELETE, "The different track color can be deleted by clicking on the color field."},
    {IDS_SELECT_FILE, "Select file"},
    {IDS_PARALLEL_END_FOUND, "+++ Connection for parallel track available +++"},
    {IDS_PARALLEL_END_MISSING, "+++ No connection found for parallel track +++"},
    {IDS_CURSOR_KEYS_NOTE, "Note: Cursor keys move track plan"},
    {IDS_LINK_MAY_RUN, "The linked file can be run as a program:\n%s\n\nOpen it anyway?"},
    {IDS_MAINTENANCE_MISSING, "The maintenance tool is not installed: \"%s\" was not found."},
    {IDS_TOOLBAR2_TITLE, "Function bar 2"},
    {IDS_UNDO, "&Undo"},
    {IDS_REDO, "&Recover"},
    {IDS_SYMBOL_BAR_TITLE, "Track selection window"},
    {IDS_SHOW_SAVED_VIEW, "Show '%1' view"},
    {IDS_TOOLBAR1_TITLE, "Function bar 1"},
    {IDS_LAYER_BAR_TITLE, "Layer bar"},
    {IDS_HINT_HEADING, "Do you already know..."},
    {IDS_HINT_FILE_MISSING, "File for hints doesn't exsist in the stated folder."},
    {IDS_HINT_FILE_UNREADABLE, "The \"Hint file\" couldn't be read."},
    {IDS_CHOOSE_ELEMENT, "Choose track-/symbol"},
    {IDS_CHOOSE_JOINER, "Choose rail joiner"},
    {IDS_NO_MODULE, "No module in the plan"},
    {IDS_MODULE_JOINED, "Module joined from file '%s' to %s"},
    {IDS_NO_FLEX_TRACK, "no flex track available"},
    {IDS_FLEX_USE, "%s use"},
    {IDS_FLEX_USE_CONCRETE, "%s use (Concrete ties)"},
    {IDS_FLEX_USE_STEEL, "%s use (Steel ties)"},
    {IDS_RAIL_LOWER_ISOLATED, "Lower rail isolated"},
    {IDS_RAIL_RIGHT_ISOLATED, "Right rail isolated"},
    {IDS_RAIL_UPPER_ISOLATED, "Upper rail isolated"},
    {IDS_RAIL_LEFT_ISOLATED, "Left rail isolated"},
    {IDS_CONNECT_SCROLLED_WITH_FLEX,
     "Would you like to connect the scrolled tracks with pieces of flex track?"},
    {IDS_RADIUS_CHOOSE_TWO, "+++ Please choose exactly 2 data to be calculated +++"},
    {IDS_RADIUS_NO_CONNECTION, "+++ No connection possible with this data +++"},
    {IDS_RADIUS_MINIMUM, "+++ The minimum radius is %i mm +++"},
    {IDS_TEXT_NOT_FOUND,
     "The character string you are looking for isn't part of a \"legend\" or an \"Additional "
     "information\" which is actually shown."},
    {IDS_SAVED_VIEW_PROMPT,
     "Show as '%1' saved condition (also the postion: Ctrl+Click);Delete view: Ctrl+Click"},
    {IDS_OPEN_FILE_LINK, "Open file/link"},
    {IDS_LAYER_VISIBLE, " Visible?"},
    {IDS_LAYER_VISIBLE_CURRENT, " visible? Actual layer with Shift+click"},
    {IDS_LAYER_UNDEFINED, "No layer defined; see menu view | Layer"},
    {IDS_READY, "Press F1 key for help"},
    // Display names of the track systems.
    {48, "Marklin H0 C-track"},
    {8, "Marklin H0 K-track"},
    {9, "Marklin H0 M-track"},
    {257, "Marklin H0 Metal track (1953 - 1957)"},
    {10, "Marklin mini-club Z"},
    {11, "Marklin No. 1 to '87"},
    {12, "Marklin No. 1 from '87"},
    {13, "Marklin No. 1 from '93"},
    {14, "Huebner No. 1 Gauge"},
    {47, "Fleischmann Profi-track H0"},
    {41, "Fleischmann Modell-track H0"},
    {49, "Fleischmann piccolo-track N"},
    {180, "Trix C-track H0"},
    {50, "Trix H0"},
    {126, "Trix Express H0"},
    {51, "MiniTrix N scale"},
    {442, "MiniTrix N scale concrete"},
    {71, "Arnold Rapido N scale"},
    {234, "Roco geoLINE H0"},
    {53, "RocoLine without bedding"},
    {54, "RocoLine with bedding"},
    {55, "Roco 2,5 mm H0"},
    {122, "Roco H0e for DC"},
    {56, "Roco/Fleischmann N scale"},
    {39, "Lima H0 nickel silver"},
    {66, "Peco H0 Code 100"},
    {67, "Peco H0 Code 75"},
    {262, "Peco H0 Code 83"},
    {263, "Peco H0m for 2L"},
    {264, "Peco H0e for 2L"},
    {68, "Peco N Code 80"},
    {69, "Peco N Code 55"},
    {375, "Peco 0 Code 124"},
    {141, "Peco 0e Code 100"},
    {290, "KATO Unitrack H0 scale"},
    {175, "KATO Unitrack N Scale"},
    {287, "Hornby N scale"},
    {72, "Tillig/PILZ TT Modell track"},
    {164, "Tillig TT track with bedding"},
    {421, "Tillig TT-track with bedding brown"},
    {70, "Tillig TT Standard track"},
    {81, "Tillig H0 Elite"},
    {174, "Tillig H0 Standard"},
    {159, "Tillig H0m"},
    {380, "Tillig H0m Bettungsgleis"},
    {393, "Tillig H0m TT-Model track"},
    {161, "Tillig H0e Elite"},
    {353, "Tillig Luna-Tram H0 scale"},
    {394, "Tillig Luna-Tram TT"},
    {165, "Piko H0 A-track"},
    {425, "Piko H0 A-track with bedding"},
    {350, "Piko G"},
    {73, "Bemo H0m"},
    {74, "Bemo H0m (Code 70)"},
    {173, "Bemo H0e"},
    {111, "LGB (Lehmann-Gro\xDF-Bahn)"},
    {254, "LGB (Lehmann-Gro\xDF-Bahn) nickel-plated"},
    {288, "Lenz 0 scale"},
    {355, "Ferro-Flex scale 0m"},
    {327, "Tomix N scale"},
    {329, "Rokuhan Spur Z"},
    {347, "Kuehn-modell TT"},
    {423, "Roco TTm with N-track"},
    {352, "Busch/M\xE4rklin H0f (Z)"},
    {426, "M\xE4rklin gauge Nm (with Z-track)"},
    {374, "Weinert Mein Gleis H0"},
    {351, "Brawa, NOCH, Hapo H0 scale"},
    {378, "KM1 Modellbau Echtholz"},
    {379, "KM1 Modellbau Schmalspur 1e Echtholz"},
    {444, "KM1 Modellbau gauge 0 Echtholz"},
    {25, "Heki GBS (Display interlocking machine)"},
    {76, "Display interlocking machine"},
    {131, "Road (Faller) H0 gauge"},
    {142, "Road (Vollmer), H0 gauge"},
    {143, "Road (Faller), misc. N gauge"},
    // Circuit kinds of the electrical model.
    {5005, "Power supply 2 poles"},
    {5007, "Booster"},
    {5013, "DCC current"},
    {5014, "Ground (digital)"},
    {5015, "Ground AC"},
    {5016, "AC Voltage"},
    {5017, "Light AC"},
    {5018, "Feeder Mobile Station"},
    {5019, "S88 Bus"},
    {5020, "Magnet coil"},
    {5024, "Voltage"},
    {5025, "Signal"},
    {5026, "Distant signal"},
    {5027, "Data bus RocoNet"},
    {5028, "Feedback bus"},
    {5031, "Delta Pilot"},
    {5032, "Connection signal decoder"},
    {5034, "Feeder approach signal"},
    {5036, "Power supply"},
    {5039, "Maerklin Booster"},
    {5040, "LowSpeedBus LSB"},
    {5041, "HighSpeedBus HSB"},
    {5042, "Connection control module/relay"},
    {5043, "Signalbus"},
    {5044, "Feeder home signal"},
    {5045, "Distant signal control"},
    {5050, "Connection turntable"},
    {5051, "Connection terminal box"},
    {5052, "Data bus booster 60173"},
    {5053, "Maerklin data bus"},
    {5054, "Ethernet"},
    {5055, "Feeder"},
    {5056, "Miscellaneous, private"},
    {5057, "LocoNet"},
    {5059, "5pin DIN feeder"},
    {5061, "Servo"},
    {5062, "Dual Current DC +"},
    {5063, "Dual Current DC-"},
    {5064, "Dual Current DC + adjustable"},
    {5065, "Dual Current DC- adjustable"},
    {5071, "SX-Bus"},
    {5072, "PX-Bus"},
    {5074, "Feeder 4 pin"},
    {5075, "Lissy sensor"},
    {5076, "EasyNet"},
    {5077, "USB"},
    {5078, "XpressNet"},
    {5081, "RS232"},
    {5084, "CAN-Bus RJ45"},
    {5085, "Data bus (6pol.)"},
    {IDS_UNKNOWN_CIRCUIT_KIND, "The track library describes terminals with a circuit or kind that the "
                               "electric test does not know. They are taken as terminals without one."},
    // ---- plan file commands ----
    {IDS_DELETE_PLAN_ASK, "Are you shure to delete the track plan from volume ?"},
    {IDS_SELECT_FOLDER, "Please select folder:"},
    {IDS_REMOVE_PROFILE_NAMED, "&Remove profile \"%s\""},
    {IDS_REMOVE_PROFILE, "&Remove Profile"},
    {IDS_BACKUP_ASK, "The data backup will be processed to the following folder:\n%s\n\nThe nescessary sub "
                     "folder will be created.\nContinue?"},
    {IDS_BACKUP_FOLDER_FAILED, "Could not create folder (Error %u)."},
    {IDS_BACKUP_DONE, "Data were saved!"},
    {IDS_RESTORE_DONE, "Data was restored!"},
    {IDS_BACKUP_NO_PLAN_FOLDER, "Folder for track plans doesn't exsist!"},
    {IDS_BACKUP_NO_MODEL_FOLDER, "The folder for 3D-models doesn't exsist!\n\nHint: The folder for 3D-models "
                                 "is chhosen via menu Options | Settings."},
    {IDS_BACKUP_NO_MASTER_FOLDER,
     "Master folder for data backup doesn't exsist!\n\nPlease choose an exsisting folder."},
    {IDS_BACKUP_OVERWRITE, "%s\n\nexists already. Replace it with the file of the backup?"},
    {IDS_BACKUP_COPY_FAILED, "The file could not be copied:\n%s\n\n%s"},
    {IDS_PLAN_DELETE_FAILED, "The file could not be deleted:\n%s\n\n%s"},
    {IDS_PROFILE_NOT_SAVED, "The profile could not be saved:\n\n%s"},
    {IDS_PROFILE_UNREADABLE, "The profile could not be read:\n\n%s\n\nThe settings stay as they are."},
    {IDS_AUTOSAVE_FAILED, "The track plan could not be saved into the autosave file:\n\n%s\n\nFurther "
                          "autosaves are tried without this message until one succeeds."},

    // ---- printing ----
    {IDS_FONT_FACE_HINT, "Hint: The new type of font (only type of font, not font size) is applied for "
                         "dimensioning, elevation, 3D "
                         "elevation, structures, item numbers and legend from version 1.0 to 5.0\n\nThe font "
                         "types of changed and "
                         "inserted legends from versin 5.1 were not affected by this change."},
    {IDS_PRINT_SECTOR_ONE_PAGE, "approx. 1:%.2f on 1 page"},
    {IDS_PRINT_SECTOR_PAGES, "1:%i on %i x %i pages"},
    {IDS_PAGE_NUMBER_TOO_LARGE, "At least one page number exceeds the max. possible value."},
    {IDS_PAGE_LIST_HINT,
     "Individual pages and/or page ranges can be specified.\nIf multiple entries are made, "
     "these must be separated by commas.\nExample: \"1,5,8-10\""},
    {IDS_PRINT_ONE_PAGE, "% s (%i side, M1:% g)"},
    {IDS_PRINT_PAGES, "% s (%i pages, M1:% g)"},
    {IDS_PAGE_SETUP_CAPTION, "Setup page and printing options"},
    {IDS_PRINT_EMPTY_PLAN, "The plan holds nothing to print."},
    {IDS_PRINT_NOT_STARTED, "The printer could not be started; nothing was printed."},
    {IDS_PRINT_TOO_MANY_PAGES,
     "The printout would have %lld pages, more than can be printed. Choose a smaller "
     "scale or a print sector."},
    {IDS_HELP_PAGE_MISSING, "The help page %s is missing."},
    {IDS_HELP_NOT_OPENED, "The help page %s could not be opened in the browser."},
    {IDS_PRINT_PAGES_LABEL, "Pages (empty: all):"},
    {IDS_PRINT_PAGES_TAB, "Pages"},

    // ---- settings sheets ----
    {IDS_LAYER_NUMBER, "Layer %i"},
    {IDS_SETTINGS_CAPTION, "Settings"},
    {IDS_SCREEN_CAPTION, "Screen"},
    {IDS_RIGHT_BUTTON_COMMANDS,
     "Turn track;Remove track/symbol;Track display window;Zoom in;Pop-up menu;Undo;"
     "Connect/disconnect track end;Properties/Display"},
    {IDS_RESET_SETTINGS_ASK, "This command reset all settings to the condition at the starting of the "
                             "program. \nThis command CAN'T BE "
                             "CANCELED and should be only used in a case of emergency. \nSome settings "
                             "couldn't be reseted immediately "
                             "and will get active only after the next Start of Brambel. \n\nDo you really "
                             "want to reset all settings?"},

    // ---- library and layers sheets ----
    {IDS_POLES_0, "Sommerfeldt H0 DB/DRG"},
    {IDS_POLES_1, "Sommerfeldt H0 Simple overhead wire"},
    {IDS_POLES_2, "Sommerfeldt H0 \xD6"
                  "BB (Austria)"},
    {IDS_POLES_3, "Sommerfeldt H0 SBB (Switzerland)"},
    {IDS_POLES_4, "Sommerfeldt H0m RhB"},
    {IDS_POLES_5, "Sommerfeldt H0m FO"},
    {IDS_POLES_6, "Sommerfeldt H0 FS (Italy)"},
    {IDS_POLES_7, "Sommerfeldt H0 NS (Netherlands)"},
    {IDS_POLES_8, "Sommerfeldt H0 SNCB (Belgium)"},
    {IDS_POLES_9, "Sommerfeldt TT DB"},
    {IDS_POLES_10, "Sommerfeldt N DB"},
    {IDS_POLES_11, "Sommerfeldt N simple overhead wire"},
    {IDS_POLES_12, "Sommerfeldt N SBB (Switzerland)"},
    {IDS_POLES_13, "Sommerfeldt 0 DB"},
    {IDS_POLES_14, "Sommerfeldt 1 DB"},
    {IDS_POLES_15, "Viessmann H0 DB/DRG"},
    {IDS_POLES_16, "Viessmann TT DB"},
    {IDS_POLES_17, "Viessmann N DB/DRG"},
    {IDS_POLES_18, "Marklin H0"},
    {IDS_POLES_19, "Marklin H0 (up to 2003)"},
    {IDS_POLES_20, "Marklin mini-club Z DB"},
    {IDS_POLES_21, "Marklin No. 1 DB"},
    {IDS_POLES_22, "Vollmer H0 DB"},
    {IDS_POLES_23, "Vollmer N DB"},
    {IDS_POLES_24, "Telegraph poles H0"},
    {IDS_WIRE_0, "Sommerfeldt overhead wire H0/H0m"},
    {IDS_WIRE_1, "Sommerfeldt professional overhead wire H0"},
    {IDS_WIRE_2, "Sommerfeldt Simple overhead wire H0"},
    {IDS_WIRE_3, "Sommerfeldt overhead wire TT"},
    {IDS_WIRE_4, "Sommerfeldt overhead wire N"},
    {IDS_WIRE_5, "Sommerfeldt professional overhead wire N"},
    {IDS_WIRE_6, "Sommerfeldt Simple overhead wire N"},
    {IDS_WIRE_7, "Sommerfeldt overhead wire 0"},
    {IDS_WIRE_8, "Sommerfeldt overhead wire 1"},
    {IDS_WIRE_9, "Viessmann H0 (Standard with Universal)"},
    {IDS_WIRE_10, "Viessmann H0 (Standard with equalizing piece)"},
    {IDS_WIRE_11, "Viessmann H0 (Universal)"},
    {IDS_WIRE_12, "Viessmann TT (Standard with Universal)"},
    {IDS_WIRE_13, "ViessmannTT (Standard with equalizing piece)"},
    {IDS_WIRE_14, "Viessmann TT (Universal)"},
    {IDS_WIRE_15, "Viessmann N (Standard with Universal)"},
    {IDS_WIRE_16, "Viessmann N (Standard with equalizing piece)"},
    {IDS_WIRE_17, "Viessmann N (Universal)"},
    {IDS_WIRE_18, "Marklin H0 catenary"},
    {IDS_WIRE_19, "Marklin catenary H0 (up to 2003)"},
    {IDS_WIRE_20, "Marklin Z scale catenary"},
    {IDS_WIRE_21, "Marklin No. 1 catenary"},
    {IDS_WIRE_22, "Vollmer Catenary H0"},
    {IDS_WIRE_23, "Vollmer Catenary N"},
    {IDS_WIRE_24, "Wire"},
    {IDS_LAYER_ACT, "Act"},
    {IDS_LAYER_FIXED, "Fixed"},
    {IDS_LAYER_EL, "EL"},
    {IDS_LAYER_COUNT, "#"},
    {IDS_LAYER_HEIGHT, "h=\\mm"},
    {IDS_ACTUAL_LAYER, "Actual layer"},
    {IDS_LAYER_OF_TRACK, "Layer of track/mast"},
    {IDS_SET_LAYER_HEIGHTS,
     "On this command the elevation of all tracks in this plan will be set. Additional changes are already "
     "possible.\nTo do this the actual dialogue is shut and the input will be adopted. Then the in their "
     "layer defined elevation would be assigned to the tracks.\nCaution: Elevation settings done before "
     "will be transcribed.\n\nWould you like to continue ?\n\nHint: You can undo the new created "
     "elevation with 'Undo'."},

    // ---- parts list ----
    {IDS_PARTS_LIST_NOT_WRITTEN, "An error occured with output of inventory list"},
    {IDS_STOCK_DELETE_FILE, "Do you really want to delete the actual inventory file  (including pricing) ?"},
    {IDS_STOCK_COPY_TO_ITSELF,
     "The actual stock data couldn't be copied to itself. Please choose another file."},
    {IDS_STOCK_COPY_FILE,
     "Do you really want to copy the content of the inventory file %i to inventory file %i "
     "?\nIf the option 'Copy only pricing' isn't selected, the present content of the file %i "
     "will be deleted."},
    {IDS_STOCK_COPY_FAILED, "The inventory file couldn't be copied:\n%s"},
    {IDS_CABLE_COLOURS,
     "A,red,B,orange,C,yellow,D,green,E,green,F,turquoise,H,azure,I,blue,J,violet,L,magenta,M,"
     "white,N,black,O,grey,P,brown,"},
    {IDS_PARTS_REFRESH, "Refresh"},
    {IDS_PARTS_CLOSE, "Close"},
    {IDS_ISOLATION_THIRD_RAIL, "Isolation 3rd rail"},
    {IDS_ISOLATION_RAIL, "Isolation rail"},
    {IDS_PARTS_FILTER_HINT, "<Filter: No., Description>"},
    {IDS_ITEMS_LIST, "Items list"},
    {IDS_PRINT_JOB_NOT_STARTED, "Could not start print job."},

    // ---- conversion and mirroring ----
    {IDS_MIRROR_UNMATCHED, "These symbols have no mirrored counterpart and were removed from the "
                           "track plan:\n%1"},
    {IDS_CONVERT_UNMATCHED,
     "The following symbols can't be converted, because they're part of the track system "
     "which has to be converted or there is not matching symbol in the target track "
     "system:\n%1\n\nWould you like to delete these symbols?"},
    {IDS_CONVERT_C_TO_TRIX, "Alter track plan from Marklin C-track to Trix C-track ?"},
    {IDS_CONVERT_TRIX_TO_C, "Alter track plan from Trix C-track to Marklin C-track ?"},
    {IDS_CONVERT_ROCO_TO_BEDDING,
     "Alter track plan from RocoLine without bedding to RocoLine with bedding ?"},
    {IDS_CONVERT_ROCO_FROM_BEDDING,
     "Alter track plan from RocoLine with bedding to RocoLine without bedding ?"},
    {IDS_CONVERT_PIKO_FROM_BEDDING,
     "Convert track plan from Piko A track with bedding to A track without bedding?"},
    {IDS_CONVERT_PIKO_TO_BEDDING,
     "Convert track plan from Piko A track without bedding to A track with bedding?"},
    {IDS_CONVERT_GAUGE1, "Convert track plan from Hübner Gauge 1 to Marklun Gauge 1 ?"},
    // ---- create and separate symbols ----
    {IDS_SYMBOL_OF_OWN_SYMBOLS,
     "Symbol couldn't be created because a selfmade symbol couldn't be created out "
     "of other selfmade symbols."},
    {IDS_INTERNAL_CONNECTIONS,
     "The symbol to be generated contains the following connections which need to be "
     "connected internally:\n"},
    {IDS_NOTHING_TO_MERGE, "None of the marked elements is a legend, freehand line, structure or terminal: "
                           "there is nothing to merge into a symbol."},
    // ---- command availability ----
    {IDS_HEIGHTS_WANT_FILLED_DETAIL,
     "Heights are shown in colour only on filled pieces.\nSwitch the detail to "
     "\"tracks and accessories filled\"?"},
    // ---- modules ----
    {IDS_MACRO_SAVE_ERROR, "An error occured while saving a macro"},
    {IDS_MODULES_FULL, "You've reached the maximum number of modules per plan. Out of this reason no more "
                       "modules could be added."},
    {IDS_MODULE_PROFILE_DELETE_ASK, "Do you really want to cancel module intersection?"},
    {IDS_MODULE_JOIN_AGAIN,
     "The choosen module is actual part of the plan\n\nWould you like to insert the section once again?"},
    {IDS_MODULE_FILE_MISSING, "The file of this module does not exsist.\nSo actualisation is impossible."},
    {IDS_MODULE_REFRESH_ASK, "Module was inserted at:\n%s\n\nModule was last updated at:\n%s\n\nDo you "
                             "really want to refresh selected module?"},
    {IDS_MODULE_LIST_COPIED, "Modullist copied to clipboard."},
    {IDS_MODULE_SHAPES,
     "Straight module, front alignment; straight module, rear alignment; straight module, centered "
     "alignment; Angled module, front alignment; Angled module, rear alignment; Bowed module, "
     "curved framework sides;"},
    // ---- new-track wizard ----
    {IDS_IMPORT_MODEL_TITLE, "Import 3D modell"},
    {IDS_MODEL_DATA_UNCHANGED,
     "The 2D and 3D data weren't changed. An update is not nescessary.\nIf you want "
     "to change the description, choose 'Change attributes of symbols'."},
    {IDS_WIZ_STRAIGHT_TEXT, "Straight track %.1f mm"},
    {IDS_WIZ_CURVE_TEXT, "Curved track %.1f|,r=%.1f mm"},
    {IDS_WIZ_TURNOUT_LEFT_TEXT, "Turnout left %.1f\xB0,r=%.1f mm"},
    {IDS_WIZ_TURNOUT_RIGHT_TEXT, "Turnout right %.1f\xB0,r=%.1f mm"},
    {IDS_WIZ_CURVED_LEFT_TEXT, "Curved turnout left R%.0f:%.0f/%.1f\xB0:%.1f\xB0"},
    {IDS_WIZ_CURVED_RIGHT_TEXT, "Curved turnout right R%.0f:%.0f/%.1f\xB0:%.1f\xB0"},
    {IDS_WIZ_WYE_TEXT, "Wye turnout R%.0f/%.1f\xB0"},
    {IDS_WIZ_STRAIGHT_BRIEF, "Straight"},
    {IDS_WIZ_CURVE_BRIEF, "Curve"},
    {IDS_WIZ_TURNOUT_BRIEF, "Turnout"},
    {IDS_WIZ_THREEWAY_TEXT, "Threeway turnout"},
    {IDS_WIZ_CROSSING_BRIEF, "Crossing"},
    {IDS_WIZ_CROSSING_TEXT, "Crossing %.1f\xB0"},
    {IDS_WIZ_SLIP_TEXT, "Crossing switch %.1f\xB0"},
    {IDS_WIZ_RECORD_DAMAGED,
     "Fault with structure of data of the choosen track.\n\nSo the geometrie data of this "
     "track are not available. "},
    {IDS_WIZ_ROAD_STRAIGHT_TEXT, "Street straight %.1f mm"},
    {IDS_WIZ_ROAD_CURVE_TEXT, "Road curved r=%.1f mm/%.1f\xB0"},
    {IDS_WIZ_JUNCTION_TEXT, "Junction %i -> %i"},
    {IDS_WIZ_SIDE_ROAD_TOO_WIDE,
     "The width of the side street must not be greater than the width of the straight section!"},
    {IDS_WIZ_INTERSECTION_TEXT, "Intersection %i -> %i"},
    {IDS_WIZ_LENGTH_ZERO, "Incorrect values given: track/road has no length!"},
    {IDS_WIZ_VALUE_INVALID, "Every radius must be greater than half the width and every angle greater than 0 "
                            "(a crossing angle also below 180)."},
    // ---- 3D view launch ----
    {IDS_3D_VIEW_RUNNING,
     "3D - view is already in use!\n\nTo open a new 3D - view, the older 3D - view must  be "
     "closed at first."},
    {IDS_3D_VIEW_NOT_FOUND,
     "raumblick.exe or components of it not found.\n\n Reinstall BRAMBEL and then try it "
     "once again."},
    {IDS_3D_COLOUR_DEPTH,
     "The preset color depth of your graphic device is less then 16 Bit !\nThe 3D view is "
     "probalby not correct.\n\nFor an optimized 3D view colour depth must be a minimum of 16 "
     "Bit."},
    // ---- embedded 3D previews ----
    {IDS_NO_3D_DATA, "- No 3D data available -"},
    {IDS_NO_SYMBOL_FOR_3D, ">No symbol choosen for 3D preview<"},
    // ---- plan exports ----
    // File/Export, DXF, EMF, clipboard
    {IDS_EXPORT_NO_VALID_TYPE,
     "No valid type of file choosen!\n\nPlease choose a type of file within the dialogue "
     "or type in a file name with a valid ending, to define the format for export."},
    {IDS_EXPORT_NOT_WRITTEN, "The export could not be written:\n\n%s"},
    // Pictures
    {IDS_IMAGE_TOO_LARGE, "Image file too large. Can't create file."},
    {IDS_EXPORT_EMPTY_PLAN, "The plan holds nothing to export."},
    {IDS_PICTURE_NOT_WRITTEN, "The picture could not be written; an older file of that name is kept.\n\n%s"},
    // ---- framework ----
    {IDS_PLATE_MEMORY_FULL, "Baseplate memory is complete !"},
    {IDS_RIB_MEMORY_FULL, "Rib memory is complete !"},
    {IDS_FRAMEWORK_LAYER_HIDDEN, "Framework can't be inserted until framework layer is visible."},
    {IDS_MOVE_PLATE_POINT, "Move point (Shift key: Neighbor edge unchanged)"},
    // ---- framework insert and modules ----
    {IDS_FRAMEWORK_SHAPES, "Rectangle;L-shape;U-shape;"},
    {IDS_FRAMEWORK_D_NOT_BELOW_B, "Dimension 'd' must be smaller then dimension 'b' !"},
    {IDS_FRAMEWORK_DE_NOT_BELOW_B, "Dimension 'd' and 'e' together must be smaller then dimension 'b' !"},
    {IDS_FRAMEWORK_F_NOT_BELOW_AC, "Dimension 'f' must be smaller then dimensions 'a' and 'c' !"},
    {IDS_MODULE_WHICH_END,
     "The module intersection which is to be inserted contains definitions of elevation. To "
     "insert these correctly, Brambel has to be told if this intersection is the left or the "
     "right end of the module.\n\nYes=Left,No=Right."},
    {IDS_MODULE_PLATES_FULL, "Memory for plates is full !"},
    // ---- dimensions, pictures, camera ----
    {IDS_DIMENSION_MEMORY_FULL, "Memory for dimensioning is full !"},
    {IDS_IMAGE_MEMORY_FULL, "Image memory is complete !"},
    {IDS_CAMERA_MEMORY_FULL, "No more space to save camera postion!"},
    {IDS_CAMERA_FIRST_POINT, "At first clic to the position which the camera has focused."},
    {IDS_CAMERA_SECOND_POINT, "Clic now in the direction of the desired camera position."},
    {IDS_PICTURE_UNREADABLE, "The picture \"%s\" could not be read; nothing was inserted.\n\n%s"},
    {IDS_PICTURE_PATH_UNFIT, "The picture \"%s\" cannot be inserted: a track plan cannot store its path. "
                             "Give the file or its folder a name without '#' and without characters "
                             "outside the Western European letters."},
    // ---- freehand lines by mouse ----
    {IDS_SHOW_FREEHAND,
     "The symbol for \"freehand line\" aren't visible in the moment. A new freehand line could only be "
     "implemented if the freehand lines are visible.\n\nClick OK to show freehand line now.\n(freehand lines "
     "could also be switched on or of in the menu view | layers | visible symbols)"},
    // ---- heights, legends, structures by mouse ----
    {IDS_ELEVATION_MEMORY_FULL, "Elevation legend memory is complete !"},
    {IDS_SHOW_ELEVATIONS,
     "The symbol for \"elevation\" aren't visible in the moment. A new elevation could only be implemented "
     "if the elevations are visible.\n\nClick OK to show elevations now.\n(elevations could also be switched "
     "on or of in the menu view | layers | visible symbols)"},
    {IDS_SHOW_LEGENDS,
     "The symbol for \"legend\" aren't visible in the moment. A new legend could only be implemented if "
     "the legends are visible.\n\nClick OK to show legends now.\n(legends could also be switched on or of "
     "in the menu view | layers | visible symbols)"},
    {IDS_TEXT_WITHOUT_HASH, "The character '#' cannot be part of this text."},
    // ---- platforms by mouse ----
    {IDS_PLATFORM_NO_TRACK, "Not track line was found to create a platform for."},
    // The outline is not made at all when it would need more points: nothing to delete first.
    {IDS_PLATFORM_TOO_MANY_POINTS,
     "The platform/sidewalk wasn't created, because the specific shape needs more "
     "supporting points as available. In this case it makes sence to insert it "
     "in multiple parts."},
};

} // namespace

const platform::StringTable& TrackStringTable() {
    static const platform::StringTable table(kStrings);
    return table;
}
