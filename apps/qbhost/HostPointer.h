// The mouse side of the host's script: finds a widget by the reference of a
// placed control ("S1", "M1", "S1.output") or by its widget name, and sends
// it clicks, hovers, drags and wheel turns as the mouse would, at a point
// given in the widget's own coordinates (its centre by default).
#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>

class QWidget;

namespace hostpointer {

// The widget named `name` (exact name first, then without regard to case;
// shown widgets before hidden ones) inside `window` or any other top-level
// window of the application; nullptr when there is none.
QWidget *findWidget(QWidget *window, const QString &name);

// Triggers the item of that text (ampersands ignored) of the context or
// popup menu now shown; false when no shown menu has an enabled one.
bool chooseMenuItem(const QString &text);

// "X,Y" in whole pixels.
bool parsePoint(const QString &text, QPoint &point);

class Pointer
{
public:
    // Press and release of the left button at `at` (the deepest child there
    // receives it; the focus moves as a real click moves it).
    void click(QWidget *target, QPoint at);
    // A click, then the second press that makes it a double click, and its
    // release, as the platform delivers them.
    void doubleClick(QWidget *target, QPoint at);
    // The mouse enters the target (the widget it was over before is left)
    // and moves to `at`.
    void hover(QWidget *target, QPoint at);
    // Press at `from`, moves in steps to `to`, release there.
    void drag(QWidget *target, QPoint from, QPoint to);
    // A wheel turn of `delta` eighths of a degree (120 a notch; positive
    // away from the user) at `at`.
    void wheel(QWidget *target, QPoint at, int delta);
    // A right click at `at`: press and release of the right button, then
    // the context-menu request (passed up to the parents while ignored).
    void contextMenu(QWidget *target, QPoint at);

private:
    void enter(QWidget *widget, QPoint local);
    QPointer<QWidget> m_over;
};

} // namespace hostpointer
