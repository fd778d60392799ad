#include "qbhost/HostPointer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace hostpointer {

namespace {

// The widget under a point of the target, and the point in its coordinates.
QWidget *deepest(QWidget *target, QPoint at, QPoint &local)
{
    QWidget *w = target->childAt(at);
    if (!w)
        w = target;
    local = w->mapFrom(target, at);
    return w;
}

void sendMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The first shown widget of that name, else the first hidden one; an exact
// match before one without regard to case.
QWidget *named(const QList<QWidget *> &all, const QString &name)
{
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        QWidget *hidden = nullptr;
        for (QWidget *w : all)
            if (w->objectName().compare(name, cs) == 0) {
                if (w->isVisible())
                    return w;
                if (!hidden)
                    hidden = w;
            }
        if (hidden)
            return hidden;
    }
    return nullptr;
}

} // namespace

QWidget *findWidget(QWidget *window, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    QList<QWidget *> all;
    // "OUTER/NAME": the widget NAME inside the widget OUTER (two palettes
    // both have a Help button).
    if (const qsizetype slash = name.lastIndexOf(QLatin1Char('/')); slash > 0) {
        QWidget *outer = findWidget(window, name.left(slash));
        if (!outer)
            return nullptr;
        all = outer->findChildren<QWidget *>();
        return named(all, name.mid(slash + 1));
    }
    if (window)
        all << window << window->findChildren<QWidget *>();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window) {
            all << top;
            all << top->findChildren<QWidget *>();
        }
    return named(all, name);
}

bool chooseMenuItem(const QString &text)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *menu = qobject_cast<QMenu *>(top);
        if (!menu || !menu->isVisible())
            continue;
        for (QAction *action : menu->actions())
            if (!action->isSeparator() && action->isEnabled() &&
                action->text().remove(QLatin1Char('&')).compare(text, Qt::CaseInsensitive) == 0) {
                menu->hide();
                action->trigger();
                QCoreApplication::processEvents();
                return true;
            }
    }
    return false;
}

bool parsePoint(const QString &text, QPoint &point)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool okX = false, okY = false;
    const int x = parts[0].trimmed().toInt(&okX);
    const int y = parts[1].trimmed().toInt(&okY);
    if (!okX || !okY)
        return false;
    point = QPoint(x, y);
    return true;
}

// Whether a window never takes the focus: a tool tip, or one that says so
// (the symbol palettes, hint windows). A window manager never activates it,
// and a click there leaves the focus where it was.
static bool takesNoFocus(const QWidget *window)
{
    return window->windowType() == Qt::ToolTip || window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// A press in a window that is not active activates it first, as the window
// manager does; the window gives the focus back to its focus widget.
static void activateWindowOf(QWidget *w)
{
    if (w && !w->window()->isActiveWindow() && !takesNoFocus(w->window())) {
        QApplication::setActiveWindow(w->window());
        QCoreApplication::processEvents();
    }
}

void Pointer::enter(QWidget *widget, QPoint local)
{
    if (m_over == widget)
        return;
    if (m_over) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(m_over, &leave);
    }
    m_over = widget;
    QEnterEvent e(QPointF(local), QPointF(widget->mapTo(widget->window(), local)), QPointF(widget->mapToGlobal(local)));
    QApplication::sendEvent(widget, &e);
}

void Pointer::click(QWidget *target, QPoint at)
{
    QPoint local;
    QPointer<QWidget> w = deepest(target, at, local);
    enter(w, local);
    activateWindowOf(w);
    sendMouse(w, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    if (w)
        sendMouse(w, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

void Pointer::doubleClick(QWidget *target, QPoint at)
{
    click(target, at);
    QPoint local;
    QPointer<QWidget> w = deepest(target, at, local);
    sendMouse(w, QEvent::MouseButtonDblClick, local, Qt::LeftButton, Qt::LeftButton);
    if (w)
        sendMouse(w, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

void Pointer::hover(QWidget *target, QPoint at)
{
    QPoint local;
    QPointer<QWidget> w = deepest(target, at, local);
    enter(w, local);
    if (w)
        sendMouse(w, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

void Pointer::drag(QWidget *target, QPoint from, QPoint to)
{
    QPoint local;
    QPointer<QWidget> w = deepest(target, from, local);
    enter(w, local);
    activateWindowOf(w);
    sendMouse(w, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    // The widget that took the press keeps the mouse until the release.
    const QPoint offset = local - from;
    constexpr int steps = 8;
    for (int i = 1; i <= steps && w; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        sendMouse(w, QEvent::MouseMove, p + offset, Qt::NoButton, Qt::LeftButton);
    }
    if (w)
        sendMouse(w, QEvent::MouseButtonRelease, to + offset, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

void Pointer::contextMenu(QWidget *target, QPoint at)
{
    QPoint local;
    QPointer<QWidget> w = deepest(target, at, local);
    enter(w, local);
    activateWindowOf(w);
    sendMouse(w, QEvent::MouseButtonPress, local, Qt::RightButton, Qt::RightButton);
    if (w)
        sendMouse(w, QEvent::MouseButtonRelease, local, Qt::RightButton, Qt::NoButton);
    if (w) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, local, w->mapToGlobal(local));
        QApplication::sendEvent(w, &e);
    }
    QCoreApplication::processEvents();
}

void Pointer::wheel(QWidget *target, QPoint at, int delta)
{
    QPoint local;
    QWidget *w = deepest(target, at, local);
    QWheelEvent e(QPointF(local), QPointF(w->mapToGlobal(local)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    QCoreApplication::processEvents();
}

} // namespace hostpointer
