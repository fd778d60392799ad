/*
 * Checks where a popup lands relative to a control or owner window. Two tables feed plain
 * rectangles to popupGeometry, so the edge cases need no real screen. The last test runs
 * placePopup on real widgets.
 */
#include "platform/ui/PopupPlacement.h"

#include <QWidget>
#include <gtest/gtest.h>

using Ui::PopupPlace;
using Ui::popupGeometry;

TEST(PopupPlacement, HoverPopupGoesBelowAndFlipsAboveNearTheScreenBottom)
{
    const QRect screen(0, 0, 1000, 700);
    const QSize popup(120, 40);
    struct Case {
        const char *what;
        QRect control;
        QPoint expected;
    };
    // Below puts the popup 5 right of the control and 5 under it. At y 635 it ends at 635 + 20 + 5
    // + 40 = 700, exactly the screen height; at 636 it would end at 701, so it flips.
    const Case cases[] = {
        {"room below", QRect(100, 200, 80, 20), QPoint(105, 225)},
        {"just fits below", QRect(100, 635, 80, 20), QPoint(105, 660)},
        {"flipped above", QRect(100, 636, 80, 20), QPoint(105, 636 - 5 - 40)},
        {"no room above either: stays below", QRect(100, 30, 80, 680), QPoint(105, 715)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(popupGeometry(c.control, popup, screen, PopupPlace::Below), QRect(c.expected, popup)) << c.what;
}

TEST(PopupPlacement, CentredPopupStaysInsideTheWorkArea)
{
    const QRect work(0, 20, 1000, 680); // rows 20..699
    struct Case {
        const char *what;
        QRect owner;
        QSize popup;
        QRect expected;
    };
    // Centring gives 100 + (400 - 200) / 2 = 200 across. An owner at y 600 would put the popup at
    // 700, so it moves up to 700 - 100 = 600.
    const Case cases[] = {
        {"centred", QRect(100, 100, 400, 300), QSize(200, 100), QRect(200, 200, 200, 100)},
        {"above the top: moved down", QRect(100, -200, 400, 300), QSize(200, 100), QRect(200, 20, 200, 100)},
        {"below the bottom: moved up, not cut", QRect(100, 600, 400, 300), QSize(200, 100),
         QRect(200, 600, 200, 100)},
        {"taller than the work area: cut", QRect(100, 100, 400, 300), QSize(200, 900), QRect(200, 20, 200, 680)},
        {"no owner: centred on the work area", QRect(), QSize(200, 100), QRect(400, 310, 200, 100)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(popupGeometry(c.owner, c.popup, work, PopupPlace::CentredOver), c.expected) << c.what;
}

TEST(PopupPlacement, PlacesAWindowForItsAnchorOnScreen)
{
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    owner.show();
    QWidget popup(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    popup.resize(120, 40);
    Ui::placePopup(&popup, &owner, PopupPlace::Below);
    // Expected positions start from the owner's actual global origin, which need not be the
    // requested 100, 100.
    const QPoint origin = owner.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(popup.pos(), origin + QPoint(5, 305));
    Ui::placePopup(&popup, &owner, PopupPlace::CentredOver);
    EXPECT_EQ(popup.geometry().center(), QRect(origin, owner.size()).center());
}
