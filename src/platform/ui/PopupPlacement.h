// Where a popup window goes on the screen, relative to the widget it
// belongs to. Every popup of the player is placed here, so they agree on
// the rules: feedback popups and the "Correct!" popup are centred over the
// page they report on; hover popups sit just below their control.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace Ui {

enum class PopupPlace {
    // Centred over the anchor and kept inside the screen's work area from
    // top to bottom: moved up or down when it would stick out, cut to the
    // work area's height only when it is taller than that.
    CentredOver,
    // At the anchor's point (5, height + 5); when it would end below the
    // work area and fits above the anchor, its bottom goes 5 pixels above
    // the anchor's top instead.
    Below,
};

// The popup's screen rectangle for an anchor's screen rectangle and the
// work area of its screen. An invalid anchor centres over the work area; an
// invalid work area leaves the popup where the rule puts it.
QRect popupGeometry(const QRect &anchor, const QSize &popup, const QRect &work, PopupPlace place);

// Places a popup window by the rule for the anchor widget on the anchor's
// screen (the primary screen without an anchor). The popup keeps its size
// unless the rule cuts it.
void placePopup(QWidget *popup, const QWidget *anchor, PopupPlace place);

} // namespace Ui
