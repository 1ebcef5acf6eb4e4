#pragma once
// The editor's commands: their ids, where the menu holds them, their keys and the prompts that
// the status bar shows; and the buttons of the symbol bar.

#include "platform/ui/command_target.h"

#include <array>
#include <span>

namespace formwerk {

using platform::CommandId;

inline constexpr CommandId kFileNew = 57600;
inline constexpr CommandId kFileOpen = 57601;
inline constexpr CommandId kFileSave = 57603;
inline constexpr CommandId kFileSaveAs = 57604;
inline constexpr CommandId kFileImport = 32798;
inline constexpr CommandId kFilePrint = 57607;
inline constexpr CommandId kFileMru1 = 57616; // the recent files: 57616 to 57623
inline constexpr CommandId kAppExit = 57665;
inline constexpr CommandId kEditUndo = 57643;
inline constexpr CommandId kEditCut = 57635;
inline constexpr CommandId kEditCopy = 57634;
inline constexpr CommandId kEditPaste = 57637;
inline constexpr CommandId kEditSelectAll = 57642;
inline constexpr CommandId kMovePolygons = 32799;
inline constexpr CommandId kMirrorX = 104;
inline constexpr CommandId kMirrorY = 105;
inline constexpr CommandId kTurn180 = 103;
inline constexpr CommandId kCommentLines = 32801;
inline constexpr CommandId kEditFind = 57636;
inline constexpr CommandId kEditReplace = 57641;
inline constexpr CommandId kInsertColor = 32772;
inline constexpr CommandId kInsertTexture = 32787;
inline constexpr CommandId kInsertRailing = 32776;
inline constexpr CommandId kInsertWindow = 32781;
inline constexpr CommandId kInsertStairs = 32786;
inline constexpr CommandId kViewToolbar = 59392;
inline constexpr CommandId kViewStatusBar = 59393;
inline constexpr CommandId kViewSyntaxWindow = 32785;
inline constexpr CommandId kViewFont = 32796;
inline constexpr CommandId kViewSnow = 32789;
inline constexpr CommandId kViewRememberViewpoint = 32795;
inline constexpr CommandId kView3d = 32771;
inline constexpr CommandId kSelectionColour = 32797;
inline constexpr CommandId kHelpTopics = 57667;
inline constexpr CommandId kAppAbout = 57664;
inline constexpr CommandId kContextHelp = 57669;
inline constexpr CommandId kNextPane = 57680;
inline constexpr CommandId kPrevPane = 57681;

// One command: its menu ("&File") and entry text (the keys after a tab), whether a separator
// stands before the entry, its keys (Qt's portable notation) and its prompt ("status text\ntip").
// Commands without a menu are reached by their keys or the symbol bar only.
struct CommandEntry {
    CommandId id;
    const char* menu;
    const char* item;
    bool separatorBefore;
    std::array<const char*, 2> keys;
    const char* prompt;
};

// In menu order.
std::span<const CommandEntry> CommandTable();
const CommandEntry* FindCommand(CommandId id);
// The symbol bar's buttons in order; 0 stands for a separator.
std::span<const CommandId> SymbolBarButtons();

} // namespace formwerk
