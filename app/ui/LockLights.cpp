// Kept apart: the X11 headers define macros (None, KeyRelease, ...) that
// clash with Qt's names.
#include "app/ui/LockLights.h"

#ifdef PEXA_HAVE_X11
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>
#endif

// Asks the X server's keyboard extension for the indicators named Caps Lock, Num Lock and Scroll
// Lock on Qt's X11 display. Without a Qt application, without an X11 display, or without X11
// support in the build, every light stays off. A name the server does not know also reads as off,
// because the atom is only looked up and never created.
LockLights readLockLights() {
    LockLights lights;
#ifdef PEXA_HAVE_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return lights;
    auto named = [display](const char* name) {
        Atom atom = XInternAtom(display, name, True);
        Bool on = False;
        if (atom != None) XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr);
        return on == True;
    };
    lights.caps = named("Caps Lock");
    lights.num = named("Num Lock");
    lights.scroll = named("Scroll Lock");
#endif
    return lights;
}
