#pragma once
// Helpers of the planner that need the desktop: opening a file or address with the program the
// desktop associates with it, and sizes scaled to the screen's resolution.

#include <functional>
#include <string>

// Opens a file or an address with the desktop's program for it. A file that does not exist (or an
// address without scheme that names no file) gives message 399, any other failure message 400,
// both with the error icon, and false. `open` is the desktop call (tests replace it).
bool ShellOpen(const std::string& pathOrLink, const std::function<bool(const std::string&)>& open = {});

// value × the screen's horizontal pixels per logical inch / 96 (integer division); the screen's
// value is read once.
int ScaleForDpi(int value);

// Whether the pointer is taken to have a middle button, from the number of buttons the desktop
// reports for it (0 = not known). The window system counts the wheel's steps as buttons too, so
// any count from 3 up has one; an unknown count is taken as a usual three-button wheel mouse.
bool HasMiddleButton(int reportedButtons);
// The number of buttons of the primary pointing device, 0 when the desktop does not tell.
int PointerButtonCount();

// The planner draws in an X11 window (also under XWayland). Without a display to connect to,
// the one line that says so and how to run it without one; empty when there is a display or
// another window system was asked for (QT_QPA_PLATFORM, e.g. "offscreen"). Arguments are the
// values of QT_QPA_PLATFORM and DISPLAY (nullptr when unset); a Wayland session offers X11
// windows through XWayland and sets DISPLAY for them.
std::string DisplayProblem(const char* qpaPlatform, const char* display);
// The same line, for the window system's own message when it could not start (a display that is
// set but cannot be reached); empty for any other message.
std::string DisplayProblemOfQtMessage(const std::string& message);
