// A person's input on an X display: the script's x-commands move the X
// server's own pointer and press its buttons and keys (its XTEST
// extension), as a person at the display does. What the server hands back
// Qt takes as the user's input (spontaneous events): a press moves the
// focus by the widgets' focus policies, walking up from the widget
// pressed, which the script's click and key (sent straight to the
// widgets) never do.
//
// Each call waits until the events have come back from the server and have
// been dispatched (limitMs at most, a safety net against input that never
// arrives), and is false with `error` set when the host is not on an X
// display with the extension, a key has no key on the keyboard, or the
// events do not come back.
#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace hostxinput {

// The left button pressed and released at a point of the screen. A window
// there that is not active is activated first, as a desktop's window
// manager does on a click.
bool click(QPoint global, int limitMs, QString &error);

// The left button pressed at `from`, the pointer moved in steps to `to`
// and the button released there.
bool drag(QPoint from, QPoint to, int limitMs, QString &error);

// The pointer moved to a point of the screen and its wheel turned by
// `notches` (positive away from the user, X button 4; negative towards,
// button 5). The window there is not activated: a wheel goes to the window
// under the pointer, active or not.
bool wheel(QPoint global, int notches, int limitMs, QString &error);

// One key with its modifiers ("Enter", "Ctrl+Left", "Shift+Tab", "x"), or
// a modifier alone ("Shift", "Ctrl", "Alt"), pressed and released. The keys go to the active window; with none,
// `window` is activated first.
bool key(const QString &keys, QWidget *window, int limitMs, QString &error);

// Types printable text (Latin-1) key by key, with Shift where a character
// wants it.
bool type(const QString &text, QWidget *window, int limitMs, QString &error);

} // namespace hostxinput
