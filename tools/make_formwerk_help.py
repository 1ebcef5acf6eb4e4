#!/usr/bin/env python3
"""Writes the model editor's command pages, data/formwerk/help/<65536 + command>.html.

One page for every command of the editor's menus, symbol bar and keys: what the help pointer
("Context help", Shift+F1) and F1 on a highlighted menu entry open. The topic pages 131200 to
131209 (the index, the 3D view, the statements, the generators' Help buttons) are written by
hand and left alone. Edit the texts here and run the script again; the pages are committed.

usage: make_formwerk_help.py [repository root]
"""

import os
import sys

import help_pages

INDEX = 131200
STYLE = ("body{font-family:sans-serif;max-width:40em;margin:2em}h1{font-size:1.4em}"
         "kbd{font-family:monospace}td{vertical-align:top;padding:0.15em 0.8em 0.15em 0}")
RECENT_FILES = range(57616, 57624)


def topic(context, text):
    return f'<a href="{context}.html">{text}</a>'


# The commands: number(s), title (the entry's text), where it is, key, what it does (HTML).
COMMANDS = [
    # File
    ([57600], "New", "File menu; symbol bar", "Ctrl+N",
     "Starts an empty model. When the current text has unsaved changes you are asked first "
     "whether to save them."),
    ([57601], "Open...", "File menu; symbol bar", "Ctrl+O",
     "Opens a model file (\".fwk\"). The line the editor writes first, which begins with "
     "\"//Formwerk_generiert:\", is kept apart and not shown. Opening the file that is already "
     "open with unsaved changes asks \"Restore file and discard changes ?\"; No keeps your "
     "edits."),
    ([57603], "Save", "File menu; symbol bar", "Ctrl+S",
     "Saves the model under its name; a new model asks for one. The editor writes the 2D "
     "outline line for the planner first, then your text. Greyed while nothing has changed."),
    ([57604], "Save as...", "File menu", "",
     "Saves the model under a new name and goes on editing that file."),
    ([32798], "Import...", "File menu", "",
     "Reads a model in the OBJ format with its materials and inserts its faces as statements "
     f"at the caret. See {topic(131207, 'Importing OBJ models')}."),
    ([57607], "Print...", "File menu", "",
     "Prints the text of the model description."),
    (list(RECENT_FILES), "Recent files", "File menu, below Print", "",
     "The last eight files you opened, the newest first: choose one to open it again. While the "
     "list is empty a greyed \"Last file\" stands in its place."),
    ([57665], "Exit", "File menu", "",
     "Ends the editor; unsaved changes are asked for first. The 3D view closes with it."),
    # Edit
    ([57643], "Undo", "Edit menu; symbol bar", "Ctrl+Z, Alt+Backspace",
     "Takes back the last change of the text; a generator's insertion or a mirror counts as one "
     "change."),
    ([57635], "Cut", "Edit menu; symbol bar", "Ctrl+X, Shift+Delete",
     "Moves the selected text to the clipboard."),
    ([57634], "Copy", "Edit menu; symbol bar", "Ctrl+C, Ctrl+Insert",
     "Copies the selected text to the clipboard."),
    ([57637], "Insert", "Edit menu; symbol bar", "Ctrl+V, Shift+Insert",
     "Inserts the text of the clipboard at the caret, in place of the selection."),
    ([57642], "Select all", "Edit menu", "Ctrl+A", "Selects the whole text."),
    ([32799], "Move Polygons...", "Edit menu", "Ctrl+F5",
     "Builds the 3D view with every polygon on its own: click the polygons you want to move, "
     "then empty space, and their statements move to the end of the text. See "
     f"{topic(131206, 'Moving polygons, mirror and turn')}."),
    ([104], "Mirror on X axis", "Edit menu", "F11",
     "Mirrors the statement on the caret's line on the x axis; the caret then goes one line "
     "down, so pressing the key again mirrors the next line."),
    ([105], "Mirror on Y axis", "Edit menu", "F12",
     "Mirrors the statement on the caret's line on the y axis; the caret then goes one line "
     "down."),
    ([103], "Turn by 180 degrees", "Key only", "F10",
     "Turns the statement on the caret's line by 180 degrees; the caret then goes one line "
     "down."),
    ([32801], "Comment/uncomment line(s)", "Edit menu", "Ctrl+Space",
     "Puts \"//\" in front of the selected lines, or takes it away when they are all comments "
     "already. One Undo takes the whole change back."),
    ([57636], "Find...", "Edit menu", "Ctrl+F",
     "Searches the text for what you type, down or up from the caret, with or without matching "
     "the case; a search without a match says \"Text not found!\"."),
    ([57641], "Replace...", "Edit menu", "",
     "Searches for a text and replaces it with another, one match at a time or all at once."),
    # Insert
    ([32772], "Color command...", "Insert menu; symbol bar", "",
     "Opens the colour dialog and inserts a colour statement with the colour you choose at the "
     f"caret. See {topic(131204, 'Colour and texture commands')}."),
    ([32787], "Texture command...", "Insert menu; symbol bar", "",
     "Lets you choose one of the built-in textures and inserts its texture statement at the "
     f"caret. See {topic(131204, 'Colour and texture commands')}."),
    ([32776], "Railing...", "Insert menu; symbol bar", "",
     "Inserts a hand rail with posts and spindles between two points. See "
     f"{topic(131203, 'Railing')}."),
    ([32781], "Window...", "Insert menu; symbol bar", "",
     "Inserts a window with frame, rungs, sill and glass; with the caret on a wall's box "
     f"statement it also cuts the opening into the wall. See {topic(131205, 'Window')}."),
    ([32786], "Stairs/ ladder...", "Insert menu; symbol bar", "",
     "Inserts a flight of stairs or a ladder between two heights. See "
     f"{topic(131209, 'Stairs and ladder')}."),
    # View
    ([59392], "Toolbar", "View menu", "",
     "Shows or hides the symbol bar. Its buttons are also in the menus."),
    ([59393], "Status bar", "View menu", "",
     "Shows or hides the status bar: the syntax of the caret's statement or the help text of a "
     "command, the caret's line, and CAP and NUM while Caps Lock and Num Lock are on."),
    ([32785], "Syntax window", "View menu", "",
     "Shows the syntax of the statement you type in a small window below the caret. The choice "
     "is kept for the next start."),
    ([32796], "Font...", "View menu", "",
     "Chooses the fixed-pitch font of the text. The choice is kept for the next start."),
    ([32789], "Snow", "View menu; symbol bar", "",
     "Shows the model as in winter in the next 3D view: white ground and snowy textures."),
    ([32795], "Remember last 3D view", "View menu", "",
     "While it is checked the 3D view opens again where you last looked at the model from. "
     "Holding Ctrl while the 3D view is built does the same once."),
    ([32771], "3D View", "View menu; symbol bar", "F5",
     "Builds the model in the 3D view, a window of its own; an error selects its line and says "
     f"what is wrong. See {topic(131201, 'The 3D view')}."),
    ([32797], "Selection color", "Symbol bar", "",
     "Switches the colour in which the 3D view shows the statement on the caret's line between "
     "red and green, whichever stands out better on your model."),
    # Help
    ([57667], "Help Topics", "? menu", "F1",
     f"Opens the {topic(INDEX, 'help topics')}."),
    ([57664], "Info about Formwerk...", "? menu; symbol bar", "",
     "Shows the version of the editor."),
    ([57669], "Context help", "Symbol bar", "Shift+F1",
     "Turns the pointer into a question mark: click a button of the symbol bar or a menu entry "
     "to read its page instead of running it, or the text to open the help topics. Esc leaves "
     "the mode. F1 on a highlighted menu entry opens that entry's page as well."),
    ([57680], "Next section", "Key only", "F6",
     "Goes to the next section of the window. The editor's window has one section, the text, "
     "so the key changes nothing there."),
    ([57681], "Former section", "Key only", "Shift+F6",
     "Goes back to the former section of the window; with the text as the only section it "
     "changes nothing."),
]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    folder = os.path.join(root, "data", "formwerk", "help")
    back = (f"{INDEX}.html", "Help topics")
    pages = {}
    for numbers, title, where, key, text in COMMANDS:
        for number in numbers:
            pages[help_pages.COMMAND_BASE + number] = help_pages.page(
                title, help_pages.command_body(where, key, text), STYLE, back)
    # The topic pages (0x20000 + a number) are the hand-written ones.
    help_pages.write_pages(folder, pages, owned=lambda context: context < 0x20000)


if __name__ == "__main__":
    main()
