#pragma once
// The "&Help" button (151) of the planner's dialogs: every form the modal runner builds gets one
// beside its OK/Cancel row when its dialog has a help page; a click opens the page through the
// help link. A sheet's button opens the page of the tab in front.

class QDialog;
class QPushButton;
class QWidget;

// The help context of a dialog or sheet page (131072 + its id; a few share or lack a page): 0
// when it has none.
unsigned DialogHelpContext(int dialogId);

// Adds the help button to a built form of the dialog `dialogId` (nothing when it has no page or
// already has its button).
void AddDialogHelp(QDialog& form, int dialogId);

// A "&Help" button (151, key F1) that opens the page of `context` and leaves its dialog open; 0 asks
// the sheet tabs of `dialog` which page is in front.
QPushButton* MakeHelpButton(QWidget& dialog, unsigned context);

// The property that marks a help button, holding its fixed context (0: the sheet's tab decides).
inline constexpr char kHelpButtonProperty[] = "helpContext";
