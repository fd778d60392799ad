#include "qbhost/HostXTest.h"

#include <QGuiApplication>

#ifdef QB_HOST_XTEST
// After every Qt header: the X headers define macros (KeyPress, None, Bool)
// that Qt's names would meet.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

namespace hostxtest {

#ifdef QB_HOST_XTEST

namespace {

// The X connection Qt's xcb platform opened; null on any other platform.
Display *display()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

QString unavailable()
{
    Display *d = display();
    if (!d)
        return QStringLiteral("not on an X display (platform %1)").arg(QGuiApplication::platformName());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor))
        return QStringLiteral("the X server has no XTEST extension");
    return QString();
}

void movePointer(QPoint global)
{
    // -1: the screen the pointer is on (the display's only one here).
    XTestFakeMotionEvent(display(), -1, global.x(), global.y(), CurrentTime);
}

void button(int number, bool down)
{
    XTestFakeButtonEvent(display(), unsigned(number), down ? True : False, CurrentTime);
}

void key(unsigned keycode, bool down)
{
    XTestFakeKeyEvent(display(), keycode, down ? True : False, CurrentTime);
}

unsigned long keysymNamed(const char *name)
{
    const KeySym sym = XStringToKeysym(name);
    return sym == NoSymbol ? 0 : sym;
}

unsigned keycodeOf(unsigned long keysym, bool *shifted)
{
    Display *d = display();
    const KeyCode code = XKeysymToKeycode(d, KeySym(keysym));
    if (code == 0)
        return 0;
    // The key's first level gives the symbol unshifted, its second with Shift.
    if (XkbKeycodeToKeysym(d, code, 0, 0) == KeySym(keysym)) {
        *shifted = false;
        return code;
    }
    if (XkbKeycodeToKeysym(d, code, 0, 1) == KeySym(keysym)) {
        *shifted = true;
        return code;
    }
    return 0;
}

void sync()
{
    XSync(display(), False);
}

#else

QString unavailable()
{
    return QStringLiteral("qbhost was built without the X test extension (libxtst-dev)");
}

void movePointer(QPoint) {}
void button(int, bool) {}
void key(unsigned, bool) {}
unsigned long keysymNamed(const char *) { return 0; }
unsigned keycodeOf(unsigned long, bool *) { return 0; }
void sync() {}

#endif

} // namespace hostxtest
