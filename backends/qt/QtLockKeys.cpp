// SPDX-License-Identifier: MIT
#include "QtLockKeys.h"

#include <QGuiApplication>

#ifdef KELMORA_HAVE_X11
// After every Qt header: Xlib's macros (None, Bool, Status) would clash with Qt's names.
#include <X11/XKBlib.h>
#endif

#ifdef KELMORA_HAVE_X11
namespace {

// The state of the keyboard's indicator called `name` ("Caps Lock"); false when it has none.
bool IndicatorOn(Display* display, const char* name) {
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    return atom != 0 && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) != 0 &&
           on;
}

}  // namespace
#endif

std::optional<LockKeyState> ReadLockKeys() {
#ifdef KELMORA_HAVE_X11
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return std::nullopt;
    }
    // The keyboard extension's named indicators, as a desktop's own lock panel reads them.
    return LockKeyState{IndicatorOn(display, "Caps Lock"), IndicatorOn(display, "Num Lock"),
                        IndicatorOn(display, "Scroll Lock")};
#else
    return std::nullopt;
#endif
}
