#!/usr/bin/env python3
"""Writes the planner's command pages, data/help/<65536 + command>.html, and its index.

The commands, their menu paths and keys are read from the planner's own tables: the ids from
track/library/command_ids.h, the menus from track/shell/main_menu.cpp, the function bars'
buttons and the plan's context menu from track/shell/main_frame.cpp. What each command does is
written below. A page that exists and was not made here (the dialogs', the mouse operations' and
the common commands' pages) is kept as it is; the index lists every page once, the commands by
menu. Edit the texts here and run the script again; the pages are committed.

usage: make_planner_help.py [repository root]
"""

import html
import os
import re
import sys

import help_pages

COMMAND_BASE = help_pages.COMMAND_BASE
STYLE = "body{font-family:sans-serif;max-width:40em;margin:2em}h1{font-size:1.4em}"
COMMAND_STYLE = STYLE + "td{vertical-align:top;padding:0.15em 0.8em 0.15em 0}"
# The foot of the pages made here; a page without it is hand-written and stays.
BACK = ("index.html", "Planner help: contents")
MARK = f'<a href="{BACK[0]}">{BACK[1]}</a>'

INTRO = ("<p>Press F1 while a mouse operation runs to open its page; Esc ends an operation. Every "
         "dialog&rsquo;s &ldquo;Help&rdquo; button opens its page. Shift+F1 or the tool bar&rsquo;s "
         "help button turns on the help pointer: the next click on a menu entry, a tool bar button or "
         "the plan opens its page, Esc turns it off. F1 on a highlighted menu entry opens that "
         "entry&rsquo;s page.</p>")


def link(context, text):
    return f'<a href="{context}.html">{html.escape(text)}</a>'


def see(*links):
    return " See " + ", ".join(link(c, t) for c, t in links) + "."


def cmd(number, text):
    return link(COMMAND_BASE + number, text)


# What each command does, by its id's name: the text (HTML), optionally with a title of its own
# where the menu text alone says too little.
TEXTS = {
    # File
    "ID_FILE_SAVE_AS": "Saves the plan under a new name or in another folder; the window then shows "
                       "the new name. The old file stays as it was.",
    "ID_FILE_DELETE": ("Delete plan file", "Deletes a plan file from the disk: choose it in the file dialog and confirm. "
                      "The plan's \".trs\" file beside it goes with it."),
    "ID_FILE_LOAD_MACRO": "Loads a macro, a track group saved with &ldquo;Save macro&rdquo; (a plan "
                          "file, \".tra\"), into the clipboard: paste it to put the group, a station "
                          "throat or a yard fan, into the plan. A macro of another gauge is refused."
                          + see((123173, "Paste")),
    "ID_FILE_SAVE_MACRO": "Saves what was last cut or copied as a macro file (\".tra\"), with the own "
                          "symbols it uses, so that you can load the same group into other plans. "
                          "Greyed while the clipboard is empty. The plan itself is not changed."
                          + see((123170, "Copy")),
    "ID_FILE_LOAD_PROFILE": "Loads a profile (\".trp\"): the program's settings saved before with "
                            "&ldquo;Save profile as&rdquo;. A track system of another gauge class "
                            "is not taken over; when the track system or the own-symbol folder "
                            "changes, the symbol library changes with it.",
    "ID_FILE_SAVE_PROFILE": "Saves all of the program's current settings as a profile file "
                            "(\".trp\"), for instance one for each scale or each layout you plan.",
    "ID_FILE_ASSIGN_PROFILE": "Loads a profile and assigns it to the plan: whenever the plan is "
                              "opened again, its profile is loaded with it.",
    "ID_FILE_REMOVE_PROFILE": ("Remove the plan's profile",
                               "Removes the profile assigned to the plan: from now on the plan "
                               "opens with the settings in use. The entry shows the profile's name."),
    "ID_FILE_EXPORT": "Exports the plan for other programs, as a DXF drawing or as an EMF, BMP or JPG "
                      "picture: the file's ending decides. With tracks marked, only they are "
                      "exported. A failed export leaves an old file of the name as it was.",
    "ID_FILE_PAGE_SETUP": "Opens the page setup: the scale of the print, the margins, cut marks "
                          "for pasting pages together and the coordinates printed at the edge."
                          + see((131302, "Page setup: Layout"), (131303, "Page setup: Miscellaneous")),
    "ID_FILE_BACKUP": "Backs up your files, or brings a backup back: the settings, stock files and "
                      "module profiles of the data folder and the plans, 3D models and own symbol "
                      "files of their folders go into a dated folder below a master folder of "
                      "your choice, and from such a folder back to where each came from."
                      + see((131466, "Restore")),
    "ID_APP_EXIT": "Ends the program. For every plan with unsaved changes it asks whether to save "
                   "them first.",
    "ID_FILE_MRU_FILE1": ("Recent plans",
                          "The plans opened last, newest first, under their numbers 1 to 8. Click "
                          "one to open it again; a plan that is no longer there is removed from "
                          "the list."),
    # Edit
    "ID_EDIT_PASTE_LAYER": "Pastes the tracks and symbols of the clipboard and puts them on the "
                           "layers they had when they were copied, instead of the current layer."
                           + see((123173, "Paste"), (131199, "Paste dialog")),
    "ID_EDIT_DELETE_CONTINUE": "Removes the current piece and closes the gap: the tracks on both "
                               "sides move together and are joined.",
    "ID_EDIT_CLEAR_ALL": "Deletes everything in the plan after asking. Undo brings it back; the "
                      "emptied plan counts as changed until it is saved.",
    "ID_EDIT_FIND": "Searches the plan for a text in the legends and additional information that "
                    "are shown and makes the first one found the current element. Search again to "
                    "find the next one.",
    "ID_EDIT_SELECT_SECTION": "Marks the run of track the current piece belongs to: the connected "
                              "pieces up to the buffer stops at its ends, and shows its length." + see((COMMAND_BASE + 32899, "Length of track section")),
    "ID_EDIT_SELECT_BETWEEN": "With exactly two tracks marked, marks the connected pieces of track "
                              "that run between them as well.",
    "ID_EDIT_SELECT_IDENTICAL": "Marks every element of the plan of the same kind as the current "
                                "one, for instance all turnouts of one type, to move them to a "
                                "layer or change them together. When some lie on hidden layers, "
                                "it asks whether to mark those as well.",
    "ID_EDIT_CURVE_LEFT": ("Direction of curve: left",
                           "New curves are laid to the left: the next curved track you add from "
                           "the symbol bar bends to the left from the current end."),
    "ID_EDIT_CURVE_RIGHT": ("Direction of curve: right",
                            "New curves are laid to the right from the current end."),
    "ID_BEND_TRACK": "Bends the track at the current end's joint: the smaller side of the "
                     "joint turns about it by the angle you give, up to 5 degrees either way, With &ldquo;Transfer input directly into plan&rdquo; the "
                     "plan shows the bend while you type. Not possible where both sides are "
                     "joined elsewhere too." + see((131206, "Bend track")),
    "ID_EDIT_CHANGE_FLEX": "Changes the course of the current flex symbol with the mouse, as when it "
                           "was laid." + see((98320, "Flex symbol / input via mouse"),
                                             (131207, "Properties: Flexsymbol")),
    "ID_EDIT_COMBINE_FLEX": "With two joined flex symbols marked, makes one piece of them, so "
                            "that the items list counts one length.",
    "ID_EDIT_REPLACE_FLEX": "Gives the current flex symbol the names and width of the flex "
                            "track chosen in the symbol bar; its course stays as it is.",
    "ID_EDIT_MIRROR_JOINER": ("Mirror at rail joiner",
                              "Mirrors the group of tracks at the current end across the line "
                              "through that end: a left turnout becomes a right one. Offered when "
                              "the current position is an end." + see((98565, "Mirror from top to bottom"))),
    "ID_EDIT_MOVE_MOUSE": "Hangs the marked tracks and symbols on the mouse: move them and click "
                          "to put them down. The entry is checked while they hang on the mouse."
                          + see((98386, "Move with dialog")),
    "ID_EDIT_CONNECT_END": "Joins the current end with the free end that lies on it, or separates "
                           "two joined tracks at the current end.",
    "ID_ISOLATION_THIRD_RAIL": ("Isolation: 3rd rail isolated",
                                "Marks the centre conductor (third rail) as isolated at the "
                                "current rail joiner, to divide a three-rail layout into sections."),
    "ID_ISOLATION_THIRD_RAIL_OFF": ("Isolation: 3rd rail not isolated",
                                    "Takes the isolation of the centre conductor away at the "
                                    "current rail joiner."),
    "ID_ISOLATION_RAIL_A": ("Isolation: first rail isolated",
                            "Isolates one rail at the current rail joiner; the entry names the "
                            "rail. The isolated joiners show in the plan and are counted in the "
                            "items list."),
    "ID_ISOLATION_RAIL_B": ("Isolation: second rail isolated",
                            "Isolates the other rail at the current rail joiner; the entry names "
                            "the rail."),
    "ID_ISOLATION_BOTH": ("Isolation: both rails isolated",
                          "Isolates both rails at the current rail joiner."),
    "ID_ISOLATION_NONE": ("Isolation: no rail isolated",
                          "Takes the isolation of both rails away at the current rail joiner."),
    "ID_ISOLATION_REMOVE_ALL": ("Remove all isolation",
                                "Takes every isolation of the current track away."),
    "ID_EDIT_DETACH": "Detaches the marked symbols, such as signals or buffers, from the "
                      "tracks they are docked to: they stay where they are but no longer move "
                      "with the track."
                      + see((98504, "Dock symbol")),
    "ID_EDIT_SHOW_DOCKING": "Makes the element the current symbol is docked to the current element, "
                            "so that you find the track a signal or buffer belongs to."
                            + see((98504, "Dock symbol")),
    "ID_MOVE_TRACK_PLAN": "Moves and turns the whole plan, every element but the base plates, about "
                          "the plan's middle, by the distances and angle you give." + see((131224, "Move symbols/track plan"), (131221, "New origin")),
    "ID_OPEN_FILE_LINK": ("Open file/link",
                          "Opens the file or web address linked to the element under the pointer, "
                          "with the program your system has for it."),
    "ID_GROUP_FIRST": ("Elements under the pointer",
                       "When several tracks or symbols lie under the pointer, the plan's context "
                       "menu lists them by number; pointing at one highlights it in the plan and a "
                       "click makes it the current element."),
    # View
    "ID_VIEW_ZOOM_OUT_CUTOUT": "Goes back from a zoom into a cutout: the zoom and the part of the "
                               "plan shown before it come back."
                               + see((98373, "Zoom in (cutout)")),
    "ID_VIEW_DRAW_NEW": "Draws the plan in the window afresh.",
    "ID_VIEW_TRACKING": "Scrolls the plan so that the current end lies in the middle of the "
                        "window. Greyed without a current end.",
    "ID_VIEW_AUTO_TRACKING": "Turns automatic tracking on or off: while it is on, the view keeps "
                             "the current end inside the middle of the window and centres on it "
                             "when the end comes near an edge. The choice is saved with the plan.",
    "ID_VIEW_ALL_LAYERS": "Makes all 99 layers visible. The plan itself does not change." + see((98321, "Layers/symbols")),
    "ID_VIEW_ONLY_LAYER": "Hides every layer but the framework layer, the current layer and the "
                          "layer worked on, to work on one level of the layout alone." + see((98321, "Layers/symbols")),
    "ID_VIEW_HIDE_LAYER": "Hides the layer of the current element (never the current layer)." + see((98321, "Layers/symbols")),
    "ID_LAYER_ENTRY_FIRST": ("Layer entries",
                             "The layer bar's buttons and the View menu's &ldquo;Layer&rdquo; list "
                             "show the plan's layers; the status bar names the layer and the tool "
                             "tip counts its elements. A click shows or hides the layer; with Shift "
                             "it becomes the current layer, with Ctrl the marked or current "
                             "elements move onto it, with Alt it turns inactive or shown again." + see((98321, "Layers/symbols"))),
    "ID_VIEW_SAVED_FIRST": ("View of plan",
                            "Brings back one of the five views saved with &ldquo;Save view "
                            "as&rdquo;: their layers, display filter and item numbers; with Shift "
                            "also their zoom and place. Ctrl and a click delete the view. The "
                            "layer bar has them too."),
    "ID_VIEW_SAVE_AS_FIRST": ("Save view as",
                              "Keeps the layers, display filter, item numbers, current layer, "
                              "place and zoom of the window as one of five views under a name of "
                              "your choice, to come back to them with &ldquo;View of plan&rdquo;."),
    "ID_VIEW_ITEMNO_NONE": ("Item numbers: don't show", "Hides the item numbers in the plan."),
    "ID_VIEW_ITEMNO_TRACKS": ("Item numbers of tracks/accessories",
                              "Writes the maker's item number beside each track and accessory "
                              "whose number is switched on (not the catenary)." + see((131198, "Screen: Item No."))),
    "ID_VIEW_ITEMNO_CATENARY": ("Item numbers of catenary",
                                "Writes the item numbers of the catenary parts only."),
    "ID_VIEW_ITEMNO_FROM_TRACKS": ("Item numbers from tracks",
                                   "Writes the item numbers of the tracks only, the pieces with "
                                   "ends."),
    "ID_VIEW_ITEMNO_FROM_ACCESSORIES": ("Item numbers from accessories",
                                        "Writes the item numbers of the accessories only, the pieces "
                                        "without ends."),
    "ID_VIEW_ITEMNO_FROM_ELECTRIC": ("Item numbers from electric items",
                                     "Writes the item numbers of the electric items only."),
    "ID_VIEW_ADDITIONAL_INFO": "Shows or hides the additional information of the elements, the "
                               "texts entered after a backslash in their text, in place of the item "
                               "number."
                               + see((131386, "Screen: Additional Info")),
    "ID_VIEW_ISOLATIONS": "Shows or hides the isolated rail joiners and the connections of the "
                          "tracks in every plan window.",
    "ID_VIEW_PAGE_LAYOUT": "Shows or hides the borders of the printed pages over the plan, with "
                           "the scale of the page setup." + see((131302, "Page setup: Layout")),
    "ID_VIEW_RULER": "Shows or hides the rulers along the edges of every plan window.",
    "ID_VIEW_3D_HEIGHTS": "Shows the tracks' heights in the plan, coloured when the screen "
                          "settings ask for it, so that grades and levels can be seen." + see((131343, "Screen: 3D - heights")),
    "ID_VIEW_3D_SHOW": ("3D view: show",
                        "Opens the plan in the 3D view, with the variant chosen last."
                        + see((131336, "Screen: 3D - view"))),
    "ID_VIEW_3D_COMPLETE": ("3D view: show complete",
                            "Opens the 3D view with everything: tracks, landscape, structures and "
                            "accessories."),
    "ID_VIEW_3D_NO_TUNNEL": ("3D view without tunnel lines",
                             "Opens the 3D view like &ldquo;Show complete&rdquo;, but without the "
                             "end pieces of tracks that end in a tunnel."),
    "ID_VIEW_3D_FROM_SHELL": ("3D view from layout shell",
                              "Opens the 3D view with the tracks and their outlines, base plates, "
                              "ribs, bridges, tunnels, freehand lines and catenary; without "
                              "backdrops and the other accessories."),
    "ID_VIEW_3D_FROM_FRAME": ("3D view from layout frame",
                              "Opens the 3D view with only the base plates and the catenary: the "
                              "bare layout frame."),
    "ID_VIEW_3D_QUICK": ("3D view: quick view",
                         "Opens a quick 3D view with only the tracks and base plates of the "
                         "visible layers: fast on large plans."),
    "ID_VIEW_TOOLBAR": "Shows or hides function bar 1 with the buttons of the common commands.",
    "ID_VIEW_TOOLBAR2": "Shows or hides function bar 2 with the buttons of the Insert commands.",
    "ID_VIEW_LAYER_BAR": "Shows or hides the layer bar with the layer entries and saved views.",
    "ID_VIEW_SYMBOL_BAR": "Shows or hides the symbol selection window: the tracks, turnouts and "
                          "accessories of the chosen track system to put into the plan."
                          + see((131365, "Symbol selection window"), (131175, "Symbol bar")),
    "ID_VIEW_STATUS_BAR": "Shows or hides the status bar with the prompts, the current element "
                          "and the pointer's coordinates.",
    "ID_VIEW_CUSTOMIZE_TOOLBAR1": "Chooses and orders the buttons of function bar 1."
                                  + see((161795, "Customize tool bar")),
    "ID_VIEW_CUSTOMIZE_TOOLBAR2": "Chooses and orders the buttons of function bar 2."
                                  + see((161795, "Customize tool bar")),
    "ID_CUSTOMIZE_SYMBOL_BAR": ("Customize symbol bar",
                                "The entry of a function bar's context menu: chooses and orders "
                                "that bar's buttons." + see((161795, "Customize tool bar"))),
    # Insert
    "ID_INSERT_FLEX_STRAIGHT_CURVE": ("Flex symbol: straight/curve",
                                      "Opens the flex page: give the length of a straight piece or "
                                      "the radius and angle of a curve. The piece is laid at the "
                                      "current end; without one it hangs on the mouse until a click "
                                      "puts it down."
                                      + see((131207, "Properties: Flexsymbol"),
                                            (98320, "Flex symbol / input via mouse"))),
    "ID_INSERT_FLEX_1": ("Flex track 1",
                         "A track system has up to four flex tracks. This entry chooses the first "
                         "as the one new flex pieces are made of; it names the track and its ties "
                         "and is checked while chosen. Greyed where the system has no such track."),
    "ID_INSERT_FLEX_2": ("Flex track 2", "Chooses the track system's second flex track for new "
                                         "flex pieces; the entry names it."),
    "ID_INSERT_FLEX_3": ("Flex track 3", "Chooses the track system's third flex track for new "
                                         "flex pieces; the entry names it."),
    "ID_INSERT_FLEX_4": ("Flex track 4", "Chooses the track system's fourth flex track for new "
                                         "flex pieces; the entry names it."),
    "ID_INSERT_SIMULATION_START": "Places a starting point for a ride in the 3D view at the "
                                  "current end (else at the current element's first end), docked to "
                                  "that track: the driver's cab starts there.",
    # Extras
    "ID_EXTRAS_DISTANCE_FRAMEWORK": "Measures the clearance from the current end to the nearest "
                                    "straight framework side, square to the side, on the layers "
                                    "shown." + see((98369, "Distance")),
    "ID_EXTRAS_SECTION_LENGTH": "Marks the run of track the current piece belongs to, up to the "
                                "buffer stops at its ends, and shows its length in metres. The "
                                "plan is not changed. Its key Ctrl+L belongs to &ldquo;Move along "
                                "alignment&rdquo;.",
    "ID_CALCULATE_GRADE": "A grade calculator, with the length of the marked tracks in cm and the "
                          "grade of the settings filled in: give two of length, rise and grade and it "
                          "works out the third. The grade you close with becomes the setting; the "
                          "plan stays as it is."
                          + see((131271, "Grade")),
    "ID_CHECK_GRADE": "Checks the grades of the tracks against the greatest grade you give, "
                      "marks the pieces that are steeper and says how many there are." + see((131379, "Check grade")),
    "ID_EXTRAS_REQUIRED_ITEMS": "After asking, switches on the item numbers that are needed: a run "
                                "of equal joined pieces shows one number instead of one on every "
                                "piece.",
    "ID_EXTRAS_ALL_ITEMS": "Switches on the item number of every element, after asking.",
    "ID_EXTRAS_CREATE_TRACK": "Creates a track of your own, a special turnout or crossing for "
                              "instance, step by step in a dialog, and shows it among your own "
                              "symbols in the symbol bar."
                              + see((131274, "Properties of a symbol"), (131473, "Own symbol files")),
    "ID_EXTRAS_CREATE_SYMBOL": "Creates a symbol of your own from the marked tracks and symbols "
                               "and keeps it in your own symbol file." + see((131473, "Own symbol files")),
    "ID_EXTRAS_SEPARATE_SYMBOL": "Divides a symbol made of several parts (as &ldquo;Create symbol&rdquo; makes "
                                 "them) back into one symbol per part, each where it was drawn.",
    "ID_EXTRAS_SHOW_IN_SYMBOL_BAR": "Turns the symbol selection window to the current element's "
                                    "symbol, to add more of the same."
                                    + see((131365, "Symbol selection window")),
    "ID_EXTRAS_IMPORT_3D": "Makes a symbol of your own from a 3D model file, to place it in the "
                           "plan and see it in the 3D view." + see((131473, "Own symbol files")),
    "ID_EXTRAS_RECALC_CABLES": "Routes every cable of the plan afresh, after the tracks they run to "
                               "have moved." + see((98387, "Cable")),
    "ID_EXTRAS_RECALC_CABLE": "Routes the current cable afresh."
                              + see((98387, "Cable")),
    "ID_EDIT_DELETE_POINT": "Deletes the point of the freehand line or cable nearest the pointer."
                            + see((98370, "Freehand line / contour line")),
    "ID_CONVERT_C_TO_TRIX": "Converts the plan's M&auml;rklin C-track pieces into the matching Trix "
                            "C-track pieces. Pieces without a counterpart are marked and listed, "
                            "and you choose whether they go.",
    "ID_CONVERT_TRIX_TO_C": "Converts the plan's Trix C-track pieces into the matching M&auml;rklin "
                            "C-track pieces; pieces without a counterpart are marked and listed.",
    "ID_CONVERT_ROCO_BEDDING": "Converts RocoLine track without bedding into the matching pieces "
                               "with bedding.",
    "ID_CONVERT_ROCO_NO_BEDDING": "Converts RocoLine track with bedding into the matching pieces "
                                  "without bedding.",
    "ID_CONVERT_PIKO_BEDDING": "Converts Piko A-track without bedding into the matching pieces "
                               "with bedding.",
    "ID_CONVERT_PIKO_NO_BEDDING": "Converts Piko A-track with bedding into the matching pieces "
                                  "without bedding.",
    "ID_CONVERT_GAUGE1": "Converts the plan's H&uuml;bner gauge 1 track into the matching "
                         "M&auml;rklin gauge 1 pieces.",
    # Modules
    "ID_MODULE_CREATE": "Chooses a module transition, the standard end profile of a module, and "
                        "puts it at the free current end, or at two clicks in the plan; "
                        "&ldquo;Create module&rdquo; makes a whole module frame with it."
                        + see((131451, "Module transition"), (131454, "Create module")),
    "ID_MODULE_JOIN_FIRST": ("Join module: first module",
                             "Loads the first module of a layout from its plan file and puts "
                             "it down where its file has it." + see((COMMAND_BASE + 32995, "Join module"))),
    "ID_MODULE_JOIN": "Joins one more module from its plan file at the current end, a "
                      "free end of a module transition. A module already in the plan is asked "
                      "about." + see((COMMAND_BASE + 32993, "Create module")),
    "ID_MODULE_SELECT_FIRST": ("Select module",
                               "Lists the plan's modules by name; choose one to mark all its "
                               "elements."),
    "ID_MODULE_DELETE": "Deletes the selected module from the plan, with everything docked to "
                        "its elements.",
    "ID_MODULE_REFRESH": "Reads the selected module again from its plan file, after it was "
                         "changed there, and joins it where the old one was joined. The module "
                         "stays as it was when its file is gone or does not read.",
    "ID_MODULE_COPY_LIST": "Copies the names of the plan's modules to the clipboard as text, one a "
                           "line.",
    # Window and help
    "ID_WINDOW_CASCADE": "Arranges the plan windows overlapping, so that every title can be seen.",
    "ID_WINDOW_TILE_HORZ": "Arranges the plan windows side by side without overlap.",
    "ID_WINDOW_ARRANGE": "Lines up the minimized plan windows at the bottom of the main window.",
    "ID_HINT_OF_THE_DAY": "Shows a hint on planning with the program; the next button shows the "
                          "next one. It can show at every start.",
    "ID_APP_ABOUT": "Shows the program's version.",
    # The symbol bar's own symbols
    "kCmdDeleteSymbol": ("Delete symbol",
                         "Deletes the own symbol you right-clicked in the symbol bar, after "
                         "asking." + see((131175, "Symbol bar"))),
    "kCmdSymbolProperties": ("Change symbol properties",
                             "Opens the properties of the own symbol: its names, item number, "
                             "description and 3D file." + see((131274, "Properties of a symbol"))),
    "kCmdRenewFromModel": ("New memorize for 3D model",
                           "Makes the own symbol's plan drawing afresh from its 3D model file, "
                           "after the model was changed: the properties open with the new "
                           "drawing as the description, for you to check and keep. When the "
                           "drawing is the same, a message says so."
                           + see((131274, "Properties of a symbol"))),
    "kCmdCreateSimilar": ("Create similar track",
                          "Starts &ldquo;Create track&rdquo; again with the values of this own "
                          "track, to make a similar one." + see((COMMAND_BASE + 32952, "Create track"))),
    "ID_HELP": ("Help on the current operation",
                "Opens the page of the mouse operation that is running and ends it; with none "
                "running, this list." + see((123205, "Help pointer"))),
}

# Commands without a menu entry of their own: where they are and their key.
OTHER = [
    ("ID_HELP", "Key only", "F1"),
    ("ID_CUSTOMIZE_SYMBOL_BAR", "Context menu of function bars 1 and 2", ""),
    ("ID_OPEN_FILE_LINK", "Context menu of the plan", ""),
    ("ID_GROUP_FIRST", "Context menu of the plan", ""),
    ("ID_CONTEXT_HELP", "Function bar 1", "Shift+F1"),
    ("kCmdDeleteSymbol", "Symbol bar: context menu of an own symbol", ""),
    ("kCmdSymbolProperties", "Symbol bar: context menu of an own symbol", ""),
    ("kCmdRenewFromModel", "Symbol bar: context menu of an own symbol", ""),
    ("kCmdCreateSimilar", "Symbol bar: context menu of an own track made with Create track", ""),
]


OTHER_PLACES = "Keys, bars and context menus"


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read()


def unmnemonic(text):
    return text.replace("&&", "\x01").replace("&", "").replace("\x01", "&")


def key_text(accelerator):
    # The key names as the menu texts carry them, in the planner's own spelling.
    return accelerator.replace("Strg+", "Ctrl+").replace("Ums+", "Shift+").replace("Atl+", "Alt+")


def button_list(source, function):
    body = re.search(function + r"\(\) \{(.*?)return ids;", source, re.S).group(1)
    return re.findall(r"\b(ID_\w+)", body)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    folder = os.path.join(root, "data", "help")
    ids = {name: int(value, 0) for name, value in
           re.findall(r"constexpr unsigned (ID_\w+) = (0x[0-9A-Fa-f]+|\d+);",
                      read(root, "track/library/command_ids.h"))}
    # The symbol bar's own-symbol popup.
    ids.update({name: int(value) for name, value in
                re.findall(r"\b(kCmd\w+) = (\d+)", read(root, "track/shell/gleis_bar.h"))})
    frame = read(root, "track/shell/main_frame.cpp")
    bar1 = button_list(frame, "ToolBar1Buttons")
    bar2 = button_list(frame, "ToolBar2Buttons")
    layer_bar = button_list(frame, "LayerBarButtons")
    context_menu = set(re.findall(r"\b(ID_\w+)", frame[frame.index("CMainFrame::BuildContextMenu"):
                                                        frame.index("CMainFrame::ShowContextMenu")]))
    # The menus: every entry with its path and key; a key an earlier entry took stays there.
    lists = {"kMenuListRecent": "ID_FILE_MRU_FILE1", "kMenuListLayers": "ID_LAYER_ENTRY_FIRST",
             "kMenuListViews": "ID_VIEW_SAVED_FIRST", "kMenuListSaveviews": "ID_VIEW_SAVE_AS_FIRST",
             "kMenuListModules": "ID_MODULE_SELECT_FIRST"}
    entries, path, taken = [], [], set()
    for depth, name, text in re.findall(r'\{(\d), (\w+), (?:"((?:[^"\\]|\\.)*)"|nullptr)\}',
                                        read(root, "track/shell/main_menu.cpp")):
        depth = int(depth)
        text = text.encode("utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
        label, _, accelerator = text.partition("\t")
        label = unmnemonic(label).strip()
        del path[depth:]
        if name == "kMenuPopup":
            path.append(label)
            continue
        if name in lists:
            entries.append((lists[name], path[:], ""))
            continue
        if not name.startswith("ID_"):
            continue
        key = key_text(accelerator)
        if key in taken:
            key = ""
        taken.add(key)
        # An entry that the program fills in shows what it is for.
        entries.append((name, path + [label.replace("%s", "(rail)")], key))

    def existing(context):
        page = os.path.join(folder, f"{context}.html")
        if not os.path.exists(page):
            return None
        with open(page, encoding="utf-8") as f:
            text = f.read()
        return None if MARK in text else re.search(r"<title>(.*?)</title>", text).group(1)

    pages, titles, menus = {}, {}, []
    seen = set()

    def add(name, where, key, menu):
        if name in seen:
            return
        seen.add(name)
        context = COMMAND_BASE + ids[name]
        kept = existing(context)
        if kept is not None:
            titles[context] = html.unescape(kept)
        else:
            entry = TEXTS[name]
            title, text = entry if isinstance(entry, tuple) else (where.split(" / ")[-1].rstrip("."), entry)
            places = [f"Menu {where}" if menu != OTHER_PLACES else where]
            places += ["function bar 1"] if name in bar1 else []
            places += ["function bar 2"] if name in bar2 else []
            places += ["layer bar"] if name in layer_bar else []
            places += ["context menu of the plan"] if name in context_menu and menu != OTHER_PLACES else []
            pages[context] = help_pages.page(
                title, help_pages.command_body("; ".join(places), key, text), COMMAND_STYLE, BACK)
            titles[context] = title
        if not menus or menus[-1][0] != menu:
            menus.append((menu, []))
        menus[-1][1].append(context)

    for name, where, key in entries:
        add(name, " / ".join(where), key, where[0])
    for name, where, key in OTHER:
        add(name, where, key, OTHER_PLACES)
    help_pages.write_pages(folder, pages, owned=lambda context: existing(context) is None)

    # The index: the commands by menu, then every other page by its title.
    listed = {c for _, contexts in menus for c in contexts}
    body = [INTRO, "<h2>Commands by menu</h2>"]
    for menu, contexts in menus:
        body.append(f"<h3>{html.escape(menu)}</h3>\n<ul>")
        body += [f"<li>{link(c, titles[c])}</li>" for c in contexts]
        body.append("</ul>")
    others = []
    for name in os.listdir(folder):
        if name[:-5].isdigit() and int(name[:-5]) not in listed:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                title = html.unescape(re.search(r"<title>(.*?)</title>", f.read()).group(1))
            others.append((title.lower(), int(name[:-5]), title))
    body.append("<h2>Dialogs and other topics</h2>\n<ul>")
    body += [f"<li>{link(c, t)}</li>" for _, c, t in sorted(others)]
    body.append("</ul>")
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8", newline="\n") as out:
        out.write(help_pages.page("Brambel help", "\n".join(body), STYLE))


if __name__ == "__main__":
    main()
