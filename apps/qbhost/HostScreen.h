// What the window system shows of the host window, as against a fresh paint
// of it (`shot`): on X the window's pixels as the server holds them, which
// are what the paints so far and the scrolls that moved their pixels left
// there. A pixel that differs from a fresh paint is one a paint missed.
#pragma once

#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QString>

class QWidget;

namespace hostscreen {

// Runs events until the window is exposed (limitMs at most) and its
// pending paints are on the screen, then reads the window's pixels from the
// screen until two readings agree. Null with `error` set when the window is
// not exposed in time, cannot be read, or its pixels do not settle.
QImage grabShown(QWidget *window, int limitMs, QString &error);

// The caret of the focused widget (its cursor rectangle) in the window's
// pixels, one pixel wider each way for the edges of a caret drawn between
// pixels; empty when the focus is outside the window or shows no caret.
QRect focusCaret(QWidget *window);

// The script's "screen FILE": writes what the screen shows of the window to
// FILE (PNG) and answers the line to print, with the focused caret's
// rectangle ("caret": "x,y,w,h", empty without one) for a comparison to
// leave out (it blinks on a timer). An empty object with `error` set when
// the pixels cannot be read or written.
QJsonObject saveShown(QWidget *window, const QString &file, int limitMs, QString &error);

} // namespace hostscreen
