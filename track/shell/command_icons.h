#pragma once
// The pictures of the planner's commands for tool bars and menus: one set drawn by code on a
// 16 x 16 design grid, painted at whatever size and pixel ratio is asked, so they stay crisp on
// every screen. Layer buttons carry their number.

#include <QIcon>

// The picture of a command; a null icon for a command without one.
QIcon CommandIcon(unsigned id);
// Whether the command has a picture of its own.
bool HasCommandIcon(unsigned id);
