#pragma once
// The way from a help button or command to the help page of a context id (65536 + command id for
// a command's topic, 131072 + dialog id for a dialog's, 0 for the index). The shell sets the
// handler that opens the page; without one nothing is shown.

#include <functional>

using HelpHandler = std::function<void(unsigned context)>;
void SetHelpHandler(HelpHandler handler);
void ShowHelpContext(unsigned context);
