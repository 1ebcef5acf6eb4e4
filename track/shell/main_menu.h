#pragma once
// The planner's main menu as one table: every menu and entry in order, with its command id and
// its text ("&" mnemonic, "\t" then the accelerator as the menu shows it). The frame builds the
// menu bar, the tool bars, the keys and the context menu from the same actions.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <span>

// What a line of the table is when it is no command: `id` holds one of these.
enum MenuLineKind : unsigned {
    kMenuPopup = 0,     // a menu; the lines below it with a greater depth are its entries
    kMenuSeparator = 1, // a separator line
    kMenuListRecent,    // the recent plans
    kMenuListLayers,    // the first 30 entries of the layer menu
    kMenuListViews,     // the five saved views of the plan
    kMenuListSaveviews, // saving the view into one of the five slots
    kMenuListModules,   // the modules of the plan
    kMenuLineKinds,
};

struct MenuLine {
    int depth;        // 0: a menu of the menu bar
    unsigned id;      // a command id, or a MenuLineKind below kMenuLineKinds
    const char* text; // UTF-8; nullptr for separators and lists
};

std::span<const MenuLine> MainMenuLines();

// The text of a command's menu entry ("&Delete\tDel"), empty for a command without one.
QString MenuTextOf(unsigned id);
// The name of a command for tool tips and the customize dialog: the menu text without "&" and
// accelerator ("Delete").
QString CommandName(unsigned id);

// The keys of an accelerator as the menu texts write it: "Ctrl+N", "Del", "+", "Alt+-", "D",
// "Ctrl+F9", and the German spellings "Strg+Ums+F"; "Atl" is read as Alt. "+", "-" and "*" are
// also taken from the number pad.
QList<QKeySequence> KeysOfAccelerator(const QString& accelerator);
