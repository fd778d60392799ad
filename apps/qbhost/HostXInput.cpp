#include "qbhost/HostXInput.h"

#include "qbhost/HostXTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <functional>

namespace hostxinput {

namespace {

// Counts the events of one kind that the window system hands to the
// application's windows as the user's input. Each comes to its window
// before the widgets get it; once the event loop returns, they have.
class Arrivals : public QObject
{
public:
    // `weight`: how many of the awaited inputs one event carries (a wheel
    // event may carry more than one notch); one when none.
    explicit Arrivals(QEvent::Type type, int (*weight)(const QEvent *) = nullptr) : type_(type), weight_(weight)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~Arrivals() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == type_ && e->spontaneous() && watched->isWindowType())
            count_ += weight_ ? weight_(e) : 1;
        return false;
    }

private:
    QEvent::Type type_;
    int (*weight_)(const QEvent *);
    int count_ = 0;
};

// Runs events until `done` holds; false past the limit.
bool runUntil(const std::function<bool()> &done, int limitMs)
{
    bool expired = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&expired] { expired = true; });
    safety.start(std::max(limitMs, 0));
    while (!done() && !expired)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// Activates the window (the server gives it the keyboard) and waits until
// Qt has been told so.
bool activate(QWidget *top, int limitMs, QString &error)
{
    top->activateWindow();
    const bool active = runUntil(
        [top] { return top->windowHandle() && QGuiApplication::focusWindow() == top->windowHandle(); }, limitMs);
    if (!active)
        error = QStringLiteral("the window does not get the keyboard of the X display");
    return active;
}

// Sends what was asked to the server and waits until `expected` releases
// of that kind have come back.
bool deliver(Arrivals &releases, int expected, int limitMs, QString &error)
{
    hostxtest::sync();
    if (runUntil([&] { return releases.count() >= expected; }, limitMs))
        return true;
    error = QStringLiteral("the X server's events did not come back to the host");
    return false;
}

// The X key of a Qt key: its name for the keys that have one, else the
// Latin-1 character it types (letters unshifted).
unsigned long keysymOfKey(int key)
{
    struct Named {
        int key;
        const char *name;
    };
    static const Named named[] = {
        {Qt::Key_Return, "Return"}, {Qt::Key_Enter, "Return"},  {Qt::Key_Tab, "Tab"},
        {Qt::Key_Backtab, "Tab"},   {Qt::Key_Backspace, "BackSpace"}, {Qt::Key_Escape, "Escape"},
        {Qt::Key_Delete, "Delete"}, {Qt::Key_Insert, "Insert"}, {Qt::Key_Home, "Home"},
        {Qt::Key_End, "End"},       {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"},
        {Qt::Key_Up, "Up"},         {Qt::Key_Down, "Down"},     {Qt::Key_PageUp, "Prior"},
        {Qt::Key_PageDown, "Next"}, {Qt::Key_Space, "space"},
    };
    for (const Named &n : named)
        if (n.key == key)
            return hostxtest::keysymNamed(n.name);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return hostxtest::keysymNamed(QByteArray("F" + QByteArray::number(key - Qt::Key_F1 + 1)).constData());
    // Latin-1 keysyms are the characters' own codes.
    if (key > 0x20 && key < 0x7f)
        return QChar(key).toLower().unicode();
    return 0;
}

// The window the keys go to: the active one, else the host's, activated.
bool keyboardTo(QWidget *window, int limitMs, QString &error)
{
    QWidget *top = QApplication::activeWindow();
    if (!top)
        top = window ? window->window() : nullptr;
    // A hidden window never gets the keyboard: waiting for it would only
    // run out the limit.
    if (!top || !top->isVisible()) {
        error = QStringLiteral("no shown window takes keys");
        return false;
    }
    return QGuiApplication::focusWindow() == top->windowHandle() || activate(top, limitMs, error);
}

// Presses the keys in order and releases them the other way round, and
// waits until every release has come back.
bool chord(const QList<unsigned> &codes, int limitMs, QString &error)
{
    Arrivals releases(QEvent::KeyRelease);
    for (unsigned code : codes)
        hostxtest::key(code, true);
    for (auto it = codes.crbegin(); it != codes.crend(); ++it)
        hostxtest::key(*it, false);
    return deliver(releases, int(codes.size()), limitMs, error);
}

unsigned modifierCode(const char *name)
{
    bool shifted = false;
    return hostxtest::keycodeOf(hostxtest::keysymNamed(name), &shifted);
}

// Whether a click leaves a window as it is: a tool tip, a popup (it holds
// the pointer and the keyboard already), or one that takes no focus.
bool takesNoFocus(const QWidget *window)
{
    return window->windowType() == Qt::ToolTip || window->windowType() == Qt::Popup ||
           window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

bool ready(QString &error)
{
    error = hostxtest::unavailable();
    return error.isEmpty();
}

// The host's shown window whose inside (its frame left out: that is the
// window manager's) holds a point of the screen, the one on top where
// several do; null when none does.
QWidget *hostWindowAt(QPoint global)
{
    QWidget *found = nullptr;
    // Listed from the oldest: a later window (a popup, a dialog) lies above.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->geometry().contains(global))
            found = top;
    return found;
}

// The host's shown window at a point of the screen, or none (with the
// reason). A press or a wheel goes to the X window under the pointer, and
// its release to that window's client: at a point off the screen (the
// server stops the pointer at its edge) or outside the host's shown windows
// it goes to another client or to none, and nothing comes back here, so
// such a point is refused at once.
QWidget *hostWindowUnder(QPoint global, QString &error)
{
    if (!ready(error))
        return nullptr;
    const QString at = QStringLiteral("the screen point %1,%2").arg(global.x()).arg(global.y());
    if (!QGuiApplication::screenAt(global)) {
        error = QStringLiteral("%1 is off the screen").arg(at);
        return nullptr;
    }
    QWidget *top = hostWindowAt(global);
    if (!top)
        error = QStringLiteral("%1 lies outside the host's windows").arg(at);
    return top;
}

// Ready for a press at a point of the screen: a window there that is not
// active is activated first, as a desktop's window manager does on a click.
bool pointerReady(QPoint global, int limitMs, QString &error)
{
    QWidget *top = hostWindowUnder(global, error);
    return top &&
           (takesNoFocus(top) || QGuiApplication::focusWindow() == top->windowHandle() || activate(top, limitMs, error));
}

} // namespace

bool click(QPoint global, int limitMs, QString &error)
{
    if (!pointerReady(global, limitMs, error))
        return false;
    Arrivals releases(QEvent::MouseButtonRelease);
    hostxtest::movePointer(global);
    hostxtest::button(1, true);
    hostxtest::button(1, false);
    return deliver(releases, 1, limitMs, error);
}

bool drag(QPoint from, QPoint to, int limitMs, QString &error)
{
    if (!pointerReady(from, limitMs, error))
        return false;
    Arrivals releases(QEvent::MouseButtonRelease);
    hostxtest::movePointer(from);
    hostxtest::button(1, true);
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i)
        hostxtest::movePointer(from + (to - from) * i / steps);
    hostxtest::button(1, false);
    return deliver(releases, 1, limitMs, error);
}

bool wheel(QPoint global, int notches, int limitMs, QString &error)
{
    // The wheel turns over whatever window lies under the pointer, active
    // or not; one that is not the host's would never hand the turns back.
    if (!hostWindowUnder(global, error))
        return false;
    // A notch is 120 eighths of a degree, whichever way it turns.
    Arrivals turns(QEvent::Wheel, [](const QEvent *e) {
        const QPoint delta = static_cast<const QWheelEvent *>(e)->angleDelta();
        return (std::abs(delta.y()) + std::abs(delta.x())) / 120;
    });
    hostxtest::movePointer(global);
    const int button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        hostxtest::button(button, true);
        hostxtest::button(button, false);
    }
    return deliver(turns, std::abs(notches), limitMs, error);
}

bool key(const QString &keys, QWidget *window, int limitMs, QString &error)
{
    if (!ready(error))
        return false;
    // A modifier alone ("Shift", "Ctrl", "Alt"), as a person presses one
    // before the key it changes, or lets go of it again.
    static const char *const lone[][2] = {
        {"Shift", "Shift_L"}, {"Ctrl", "Control_L"}, {"Control", "Control_L"}, {"Alt", "Alt_L"}, {"Meta", "Super_L"}};
    for (const auto &m : lone)
        if (keys.compare(QLatin1String(m[0]), Qt::CaseInsensitive) == 0) {
            const unsigned code = modifierCode(m[1]);
            if (code == 0) {
                error = QStringLiteral("the X keyboard has no key %1").arg(keys);
                return false;
            }
            return keyboardTo(window, limitMs, error) && chord({code}, limitMs, error);
        }
    const QString name = keys.compare(QLatin1String("Enter"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Return") : keys;
    const QKeySequence seq = QKeySequence::fromString(name, QKeySequence::PortableText);
    const unsigned long sym = seq.isEmpty() ? 0 : keysymOfKey(seq[0].key());
    bool shifted = false;
    const unsigned code = sym ? hostxtest::keycodeOf(sym, &shifted) : 0;
    if (code == 0) {
        error = QStringLiteral("no key of the X keyboard gives %1").arg(keys);
        return false;
    }
    const Qt::KeyboardModifiers mods = seq[0].keyboardModifiers();
    QList<unsigned> codes;
    if (mods & Qt::ControlModifier)
        codes << modifierCode("Control_L");
    if (mods & Qt::AltModifier)
        codes << modifierCode("Alt_L");
    if ((mods & Qt::ShiftModifier) || shifted || seq[0].key() == Qt::Key_Backtab)
        codes << modifierCode("Shift_L");
    codes << code;
    if (codes.contains(0u)) {
        error = QStringLiteral("the X keyboard has no modifier key for %1").arg(keys);
        return false;
    }
    return keyboardTo(window, limitMs, error) && chord(codes, limitMs, error);
}

bool type(const QString &text, QWidget *window, int limitMs, QString &error)
{
    if (!ready(error) || !keyboardTo(window, limitMs, error))
        return false;
    const unsigned shift = modifierCode("Shift_L");
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        bool shifted = false;
        // Latin-1 keysyms are the characters' own codes.
        const unsigned code = (u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0xff) ? hostxtest::keycodeOf(u, &shifted) : 0;
        if (code == 0 || (shifted && shift == 0)) {
            error = QStringLiteral("no key of the X keyboard types %1").arg(ch);
            return false;
        }
        // Key by key, each release back before the next press: a key typed
        // twice in a row is then never taken for one held down (repeating).
        if (!chord(shifted ? QList<unsigned>{shift, code} : QList<unsigned>{code}, limitMs, error))
            return false;
    }
    return true;
}

} // namespace hostxinput
