/*
 * Holds the editor's commands and the symbol bar as constant data and hands out views of it. The
 * command id ties the two arrays together and is also what handlers are registered under. The
 * spans and pointers returned refer to arrays that last as long as the program, so callers may
 * keep them and need not copy.
 */
#include "formwerk/formwerk_commands.h"

namespace formwerk {

namespace {

// The order of the rows is the menu order, so a row's place matters as well as its contents. Keys
// stand in a row twice, after the tab in the entry text and in the key list, and both have to be
// changed together; the text names only the first key, as with Cut, which shows Ctrl+X and also
// has Shift+Del. Empty braces mean two null keys. A prompt without a line break, such as the one
// for Import, has no tip part. Only the first recent file has a row here, though its command range
// is longer.
constexpr CommandEntry kCommands[] = {
    {kFileNew, "&File", "&New\tCtrl+N", false, {"Ctrl+N", nullptr}, "Create a new document.\nNew"},
    {kFileOpen, "&File", "&Open...\tCtrl+O", false, {"Ctrl+O", nullptr}, "Open an exsisting file.\nOpen"},
    {kFileSave, "&File", "&Save\tCtrl+S", false, {"Ctrl+S", nullptr}, "Save activated document.\nSave"},
    {kFileSaveAs, "&File", "Save &as...", false, {}, "Save activated document under new name.\nSave as"},
    {kFileImport, "&File", "&Import...", true, {}, "Import obj to cursor position"},
    {kFilePrint, "&File", "&Print...", true, {}, "Print description of modell"},
    {kFileMru1, "&File", "Last file", true, {}, "Open this file"},
    {kAppExit, "&File", "&Exit", true, {}, "Leave application; ask to save documents.\nExit"},
    {kEditUndo, "&Edit", "&Undo\tCtrl+Z", false, {"Ctrl+Z", "Alt+Backspace"}, "Undo last activity.\nUndo"},
    {kEditCut, "&Edit", "&Cut\tCtrl+X", true, {"Ctrl+X", "Shift+Del"}, "Cut to clipboard.\nCut"},
    {kEditCopy, "&Edit", "&Copy\tCtrl+C", false, {"Ctrl+C", "Ctrl+Ins"}, "Copy to clipboard.\nCopy"},
    {kEditPaste,
     "&Edit",
     "&Insert\tCtrl+V",
     false,
     {"Ctrl+V", "Shift+Ins"},
     "Insert from clipboard.\nInsert"},
    {kEditSelectAll, "&Edit", "Select all\tCtrl+A", false, {}, "Select complete document.\nSelect all"},
    {kMovePolygons,
     "&Edit",
     "Move Polygons...\tCtrl+F5",
     true,
     {"Ctrl+F5", nullptr},
     "Chose polygons in 3D-view and move them."},
    {kMirrorX, "&Edit", "Mirror on &X axis\tF11", false, {"F11", nullptr}, "Mirror on X axis."},
    {kMirrorY, "&Edit", "Mirror on &Y axis\tF12", false, {"F12", nullptr}, "Mirror on Y axis."},
    {kTurn180, nullptr, nullptr, false, {"F10", nullptr}, ""},
    {kCommentLines,
     "&Edit",
     "Comment/uncomment line(s)\tCtrl+Space",
     true,
     {"Ctrl+Space", nullptr},
     "Comment/uncomment selected line(s)."},
    {kEditFind, "&Edit", "Find...\tCtrl+F", true, {"Ctrl+F", nullptr}, "Search for denoted text.\nSearch"},
    {kEditReplace, "&Edit", "Replace...", false, {}, "Replace defined text with a different one.\nReplace"},
    {kInsertColor,
     "&Insert",
     "&color command...",
     false,
     {},
     "Insert color command (color)\nInsert Color command"},
    {kInsertTexture,
     "&Insert",
     "te&xture command...",
     false,
     {},
     "Insert texture command\nInsert texture command"},
    {kInsertRailing, "&Insert", "&Railing...", false, {}, "Insert hand rail\nInsert hand rail"},
    {kInsertWindow, "&Insert", "W&indow...", false, {}, "Insert window\nInsert window"},
    {kInsertStairs, "&Insert", "&Stairs/ ladder...", false, {}, "Insert stairway\nInsert stairway"},
    {kViewToolbar, "&View", "&Toolbar", false, {}, "Display or hide symbol bar\nDisplay/Hide symbol bar"},
    {kViewStatusBar,
     "&View",
     "st&atus bar",
     false,
     {},
     "Display or hide status bar.\nDisplay/Hide status bar"},
    {kViewSyntaxWindow,
     "&View",
     "S&yntax window",
     true,
     {},
     "Show command syntax (small pop up window) during input"},
    {kViewFont, "&View", "Font...", false, {}, "Change font"},
    {kViewSnow, "&View", "S&now", true, {}, "Simulate scenery design \"snow\"\nSnow"},
    {kViewRememberViewpoint,
     "&View",
     "&Remember last 3D view",
     false,
     {},
     "3D view opens the next time on the last position"},
    {kView3d, "&View", "&3D View\tF5", true, {"F5", nullptr}, "3D-view\n3D-view"},
    {kSelectionColour, nullptr, nullptr, false, {}, "color red/green for selection\nSelection color"},
    {kHelpTopics, "&?", "&Help Topics\tF1", false, {"F1", nullptr}, "List help topic"},
    {kAppAbout, "&?", "Inf&o about Formwerk...", false, {}, "Program information\nInfo"},
    {kContextHelp,
     nullptr,
     nullptr,
     false,
     {"Shift+F1", nullptr},
     "Display help for clicked on buttons\nHelp"},
    {kNextPane, nullptr, nullptr, false, {"F6", nullptr}, "Change to next window section.\nNext section"},
    {kPrevPane,
     nullptr,
     nullptr,
     false,
     {"Shift+F6", nullptr},
     "Return to former window section.\nFormer section"},
};

// Every id other than 0 also has a row in kCommands, and a new button needs one too, or
// FindCommand returns null for it. No command uses the id 0, which is why it can mark a separator.
// kSelectionColour has neither menu nor keys in the table, so this button is the only place given
// for it.
constexpr CommandId kBar[] = {kFileNew,
                              kFileOpen,
                              kFileSave,
                              0,
                              kEditUndo,
                              0,
                              kEditCut,
                              kEditCopy,
                              kEditPaste,
                              0,
                              kInsertColor,
                              kInsertTexture,
                              kInsertRailing,
                              kInsertWindow,
                              kInsertStairs,
                              0,
                              kViewSnow,
                              0,
                              kView3d,
                              kSelectionColour,
                              0,
                              kAppAbout,
                              kContextHelp};

} // namespace

// The span takes its length from the array type, so a new row needs no count to be changed.
std::span<const CommandEntry> CommandTable() {
    return kCommands;
}

// Searches the rows from the top and returns the first match; each id stands in the table once, so
// their order does not affect the result. The pointer leads into the table itself and must not be
// deleted.
const CommandEntry* FindCommand(CommandId id) {
    for (const CommandEntry& c : kCommands)
        if (c.id == id)
            return &c;
    // Reached for the separator id 0 and for the recent files after the first: 57616 finds its
    // row, 57617 gives null. Callers have to test the result.
    return nullptr;
}

// The separators are part of the sequence, so a caller has to sort out the zeros before looking up
// an entry.
std::span<const CommandId> SymbolBarButtons() {
    return kBar;
}

} // namespace formwerk
