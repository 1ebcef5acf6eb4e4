#pragma once
// The title of another program's X11 window and its activation, through xcb.

#include <cstdint>
#include <optional>
#include <string>

namespace raumblick {

// The UTF-8 title (_NET_WM_NAME, else WM_NAME) of the window; nullopt without a display, for a
// window that does not exist, or one without a title.
std::optional<std::string> ReadX11WindowTitle(uint32_t window);

// Asks the window manager to bring another program's window to the front (_NET_ACTIVE_WINDOW);
// false without a display or for a window that does not exist.
bool ActivateX11Window(uint32_t window);

} // namespace raumblick
