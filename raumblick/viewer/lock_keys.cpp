/*
 * Asks the X server for its keyboard control state and turns the light mask into two flags.
 */
#include "raumblick/viewer/lock_keys.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace raumblick {

LockKeys LockKeysFromLights(unsigned lightMask) {
    return {(lightMask & 1u) != 0, (lightMask & 2u) != 0};
}

std::optional<LockKeys> ReadLockKeys() {
    // Null without an application object or on another Qt platform, which ends in nullopt below.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const xcb_get_keyboard_control_cookie_t cookie = xcb_get_keyboard_control(c);
    // xcb allocates the reply with malloc, so it must be released with free, not delete.
    std::unique_ptr<xcb_get_keyboard_control_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_control_reply(c, cookie, nullptr), &std::free);
    if (!reply)
        return std::nullopt;
    return LockKeysFromLights(reply->led_mask);
}

} // namespace raumblick
