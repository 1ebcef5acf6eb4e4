/*
 * Reads the keyboard lights from the X server and shows Caps Lock and Num Lock as text in two
 * status bar panes. A timer asks the reader given to SetReader, and each known answer goes on to
 * Show.
 */
#include "platform/ui/lock_keys.h"

#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace platform {

LockKeys LockKeysFromLights(unsigned lightMask) {
    // Higher bits are ignored, so mask 7 gives both keys on, just like mask 3.
    return {(lightMask & 1u) != 0, (lightMask & 2u) != 0};
}

std::optional<LockKeys> ReadLockKeys() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const xcb_get_keyboard_control_cookie_t cookie = xcb_get_keyboard_control(c);
    // This waits for the server's answer. xcb hands the reply over as malloc memory, hence free as
    // the deleter.
    std::unique_ptr<xcb_get_keyboard_control_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_control_reply(c, cookie, nullptr), &std::free);
    if (!reply)
        return std::nullopt;
    return LockKeysFromLights(reply->led_mask);
}

LockKeyPanes::LockKeyPanes(QStatusBar& bar)
    : QObject(&bar), m_caps(new QLabel(&bar)), m_num(new QLabel(&bar)) {
    m_caps->setObjectName("capsLockPane");
    m_num->setObjectName("numLockPane");
    for (QLabel* pane : {m_caps, m_num}) {
        // Reserves room for the text, so an empty pane does not shrink below it when the key goes
        // off.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance("CAP") + 8);
        pane->setAlignment(Qt::AlignCenter);
        bar.addPermanentWidget(pane);
    }
    m_timer.setInterval(300);
    connect(&m_timer, &QTimer::timeout, this, &LockKeyPanes::Refresh);
}

void LockKeyPanes::Show(LockKeys keys) {
    m_caps->setText(keys.caps ? "CAP" : "");
    m_num->setText(keys.num ? "NUM" : "");
}

void LockKeyPanes::SetReader(Reader reader) {
    m_reader = std::move(reader);
    // An empty reader ends the polling and leaves the last texts standing.
    if (!m_reader) {
        m_timer.stop();
        return;
    }
    Refresh();
    m_timer.start();
}

void LockKeyPanes::Refresh() {
    if (!m_reader)
        return;
    if (const std::optional<LockKeys> keys = m_reader())
        Show(*keys);
}

} // namespace platform
