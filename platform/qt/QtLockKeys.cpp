/*
 * Reads the lock keys from the X server's keyboard LED mask. Without XCB support, an X11
 * connection under Qt or a reply, the result is empty, which callers can tell apart from all keys
 * being off.
 */
#include "QtLockKeys.h"

#include <QGuiApplication>
#include <cstdlib>

#ifdef KELMORA_HAVE_XCB
#include <xcb/xcb.h>
#endif

std::optional<LockKeyState> ReadLockKeys() {
#ifdef KELMORA_HAVE_XCB
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return std::nullopt;
    }
    xcb_get_keyboard_control_reply_t* reply =
        xcb_get_keyboard_control_reply(connection, xcb_get_keyboard_control(connection), nullptr);
    if (reply == nullptr) {
        return std::nullopt;
    }
    // The server's LEDs 1 to 3 are Caps Lock, Num Lock and Scroll Lock.
    const std::uint32_t leds = reply->led_mask;
    // The caller owns an xcb reply, so the mask is copied out first.
    std::free(reply);
    return LockKeyState{(leds & 1u) != 0, (leds & 2u) != 0, (leds & 4u) != 0};
#else
    return std::nullopt;
#endif
}
