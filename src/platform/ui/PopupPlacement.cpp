/*
 * Computes a popup's rectangle from plain rectangles, then applies it to a real widget on the
 * anchor's screen. Only the vertical position is fitted to the work area; neither rule corrects
 * left or right.
 */
#include "platform/ui/PopupPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Ui {

QRect popupGeometry(const QRect &anchor, const QSize &popup, const QRect &work, PopupPlace place)
{
    QRect g(QPoint(0, 0), popup);
    switch (place) {
    case PopupPlace::CentredOver: {
        g.moveCenter(anchor.isValid() ? anchor.center() : work.center());
        if (!work.isValid())
            break;
        if (g.bottom() > work.bottom())
            g.moveBottom(work.bottom());
        // The top is fitted after the bottom so that it wins: a popup too tall for the area keeps
        // its top in sight and loses its lower end.
        if (g.top() < work.top())
            g.moveTop(work.top());
        if (g.bottom() > work.bottom())
            g.setBottom(work.bottom());
        break;
    }
    case PopupPlace::Below: {
        g.moveTopLeft(QPoint(anchor.left() + 5, anchor.top() + anchor.height() + 5));
        const int above = anchor.top() - 5 - popup.height();
        // QRect::bottom() is the last row inside, hence the + 1. With rows 0 to 1039, an anchor at
        // top 1000, height 20, and a popup 50 high, 1025 + 50 passes 1040, so the top becomes 945.
        // If neither side fits, it stays below.
        if (work.isValid() && g.top() + popup.height() > work.bottom() + 1 && above >= work.top())
            g.moveTop(above);
        break;
    }
    }
    return g;
}

void placePopup(QWidget *popup, const QWidget *anchor, PopupPlace place)
{
    if (!popup)
        return;
    const QRect onScreen = anchor ? QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()) : QRect();
    const QScreen *screen = anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect();
    // The popup's current size is used, so it must be sized before this call.
    const QRect g = popupGeometry(onScreen, popup->size(), work, place);
    // A hover popup is a frameless tool tip: its frame is its client area.
    // A centred popup may be cut, so its client area is set.
    if (place == PopupPlace::Below)
        popup->move(g.topLeft());
    else
        popup->setGeometry(g);
}

} // namespace Ui
