#pragma once
// The states of Caps Lock and Num Lock, as the X server's keyboard lights show them, for the
// frame's status bar panes.

#include <optional>

namespace raumblick {

struct LockKeys {
    bool caps = false, num = false;
    bool operator==(const LockKeys&) const = default;
};

// Nullopt where the program does not run on an X11 display.
std::optional<LockKeys> ReadLockKeys();

// The states in the light mask of the core keyboard control (light 1 Caps Lock, light 2 Num Lock).
LockKeys LockKeysFromLights(unsigned lightMask);

} // namespace raumblick
