/*
 * Reads the title of an X11 window and asks for the window to be brought forward. Each of the two
 * public calls opens its own connection to the display and closes it on return, so nothing is kept
 * between calls. Atoms are looked up first, then a property is read or a message sent with them. A
 * missing display, window or atom ends in nullopt or false.
 */
#include "raumblick/viewer/window_title.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace raumblick {

namespace {

// The 1 is only_if_exists: a name the server does not know yields XCB_ATOM_NONE and is not
// created. A failed request gives the same result, so callers have one case to check.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::optional<std::string> Property(xcb_connection_t* c, uint32_t window, xcb_atom_t property,
                                    xcb_atom_t type) {
    if (property == static_cast<xcb_atom_t>(XCB_ATOM_NONE) || type == static_cast<xcb_atom_t>(XCB_ATOM_NONE))
        return std::nullopt;
    // The length counts 32-bit units, so at most 16384 bytes of a title are read.
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, property, type, 0, 4096);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    // A window that does not exist gives no reply, and a property that is not set replies with
    // type None. Format 8 means the value is bytes.
    if (!reply || reply->type != type || reply->format != 8)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get());
    if (length <= 0)
        return std::nullopt;
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(length));
}

} // namespace

std::optional<std::string> ReadX11WindowTitle(uint32_t window) {
    if (window == 0 || std::getenv("DISPLAY") == nullptr)
        return std::nullopt;
    // xcb_connect returns an object even when it fails, and that object must be released too, so
    // the deleter is in place before the error check.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(nullptr, nullptr),
                                                                   &xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return std::nullopt;
    if (auto title = Property(c.get(), window, Atom(c.get(), "_NET_WM_NAME"), Atom(c.get(), "UTF8_STRING")))
        return title;
    // WM_NAME is Latin-1 by the protocol; the planner sets both, this is for other hosts.
    if (auto latin = Property(c.get(), window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING)) {
        std::string utf8;
        for (unsigned char ch : *latin) {
            if (ch < 0x80) {
                utf8 += static_cast<char>(ch);
            } else {
                // Latin-1 codes equal the first 256 Unicode code points, so two bytes are enough:
                // 0xE9 becomes 0xC3 0xA9.
                utf8 += static_cast<char>(0xC0 | (ch >> 6));
                utf8 += static_cast<char>(0x80 | (ch & 0x3F));
            }
        }
        return utf8;
    }
    return std::nullopt;
}

bool ActivateX11Window(uint32_t window) {
    if (window == 0 || std::getenv("DISPLAY") == nullptr)
        return false;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(nullptr, nullptr),
                                                                   &xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return false;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> exists(
        xcb_get_window_attributes_reply(c.get(), xcb_get_window_attributes(c.get(), window), nullptr),
        &std::free);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data;
    const xcb_atom_t active = Atom(c.get(), "_NET_ACTIVE_WINDOW");
    if (!exists || !screen || active == static_cast<xcb_atom_t>(XCB_ATOM_NONE))
        return false;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = active;
    event.data.data32[0] = 2; // from a pager-like tool: the window manager does not refuse it
    // The message goes to the root window with the substructure masks because that is where a
    // window manager listens for such requests.
    xcb_send_event(c.get(), 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    // True means the request was written to the server, not that the window has come to the front.
    return xcb_flush(c.get()) > 0;
}

} // namespace raumblick
