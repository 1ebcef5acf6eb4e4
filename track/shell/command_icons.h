#pragma once
// The pictures of the planner's commands for tool bars and menus: one set drawn by code on a
// 16 x 16 design grid, painted at whatever size and pixel ratio is asked, so they stay crisp on
// every screen. Layer buttons carry their number.

#include <QIcon>
#include <QSize>
#include <vector>

// The picture of a command; a null icon for a command without one.
QIcon CommandIcon(unsigned id);
// Whether the command has a picture of its own.
bool HasCommandIcon(unsigned id);

// Starts drawing the normal pictures of these commands at this size (in device pixels) on a
// thread of its own, for a window that is about to show them: the first paint of a button then
// takes the finished picture, the same pixels as one drawn then. Commands without a picture are
// left out; other sizes and looks are drawn when asked, as before.
void PrepareCommandIcons(const std::vector<unsigned>& ids, QSize size);
// How many prepared pictures buttons or menus have taken so far.
int PreparedCommandIconsTaken();
