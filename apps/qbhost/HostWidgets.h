// The form side of the host's script: moves sliders and chooses list
// entries as a student would, reads and waits for widget properties.
#pragma once

#include <QJsonObject>
#include <QString>

class QWidget;

namespace hostwidgets {

// Drags a slider's thumb to `position` and lets it go (the value changes
// while the thumb is held, then the slider reports the release). False
// with `error` set when the widget is no slider.
bool slide(QWidget *target, int position, QString &error);

// Chooses the entry of a drop-down list or a list box: by its text, else by
// its number (0 is the first). The list reports the choice as a click does.
bool select(QWidget *target, const QString &item, QString &error);

// The property `name` of the widget as text; false when there is none.
// Rectangles read "x,y,w,h", points "x,y" and sizes "w,h"; "shownRect" is
// the part of the widget that its parents leave in sight, in its own pixels
// (0,0,0,0 when none); "globalRect" is its rectangle on the screen;
// "vScroll" ("hScroll") is the vertical (horizontal) scroll bar of the view
// the widget is or holds:
// "value,maximum,pageStep,TX,TY,TW,TH,GX,GY,GW,GH" with the rectangles of its
// thumb and its groove in the widget's pixels, or "hidden".
bool property(QWidget *target, const QString &name, QString &value);

// The entries of a drop-down list or a list box ("items"), added to `o`.
void addItems(QWidget *target, QJsonObject &o);

} // namespace hostwidgets
