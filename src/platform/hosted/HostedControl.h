// The contract between a rich-text item and the control it hosts.
//
// A control placed in a line of rich text is asked three things: how far its
// content reaches below the text baseline (so its own text lines up with the
// surrounding text), whether it prints itself, and to print itself. Controls
// answer by implementing HostedControl; a widget that does not implement it
// answers nothing (0), exactly like a window without a handler for the message.
// The message numbers stay available so callers that speak in message terms
// (a generic send with wParam/lParam) keep working.
#pragma once

#include <QPointer>
#include <QRect>
#include <QRectF>
#include <cstdint>

class QPainter;
class QWidget;

namespace hosted {

// A weak reference to a control placed in rich text or to the view that
// hosts it: null once the widget is freed. Code that only keeps such a
// reference and hands it on needs no widget header.
using WidgetRef = QPointer<QWidget>;

// Private message numbers of the original window-message contract (WM_USER + 333..335).
inline constexpr int QM_GETBASELINE = 1357;
inline constexpr int QM_CANPRINTSELF = 1358;
inline constexpr int QM_PRINTSELF = 1359;

// Relation between screen and device resolution, handed through to self-printing
// controls (six integers, as the print call received them).
struct ScreenAndDevice {
    int ppixScreen = 96, ppiyScreen = 96; // screen pixels per inch
    int ppixDevice = 96, ppiyDevice = 96; // device pixels per inch
    int leftMargin = 0, topMargin = 0;    // device margins in device pixels
};

// A print request for a control that draws itself onto the printer's painter.
// Valid during the call only.
struct PrintSelfParams {
    QPainter *canvas = nullptr; // printer or preview painter
    int x = 0;                  // item position on the canvas
    int y = 0;
    int x2 = 0;                 // second horizontal coordinate of the print call
    bool preview = false;       // printing into a preview
    bool correction = false;
    ScreenAndDevice sad;
    QWidget *view = nullptr;    // the rich-text view being printed
    QRect itemRect;             // the item's rectangle on the page (device pixels)
    QRectF itemBox;             // the same, unrounded (a baseline placed in it keeps its fraction)
    int part = 0;               // part of the item being printed
    int colorMode = 0;          // colour mode of the print (0 = colour)
    const void *data = nullptr; // the rich-text data that holds the item
};

// Implemented by controls that can live in rich text. Every answer has the
// "no handler" default, so a control implements only what it knows.
class HostedControl {
public:
    virtual ~HostedControl() = default;
    // Distance in pixels from the baseline of the control's text to its bottom
    // edge. Return false when the control has no baseline.
    virtual bool baselineDescent(int &descent) const { return false; }
    // True when the control draws itself on paper (printSelf is then called);
    // false prints a picture of the control.
    virtual bool canPrintSelf() const { return false; }
    virtual void printSelf(const PrintSelfParams &params) {}
};

// The contract seen from the item's side. Any widget may be passed; widgets
// that do not implement HostedControl answer nothing.
HostedControl *asHosted(QWidget *w);
// Descent reported by the control; false when it answers nothing.
bool queryDescent(QWidget *w, int &descent);
bool canPrintSelf(QWidget *w);
// Sends the print request when the control prints itself; returns whether it did.
bool printSelf(QWidget *w, const PrintSelfParams &params);
// Puts a control on paper into `box` (device pixels of the painter): a
// control that prints itself gets the request, with the box as its item
// rectangle and position; any other is drawn as a picture of itself
// scaled into the box. Views print their controls, and controls the
// controls they hold, through this one routine.
void printControl(QPainter &p, QWidget *w, const QRectF &box, PrintSelfParams request = {});

// Message-number form of the three calls: QM_GETBASELINE with lParam pointing at
// an int (set to 0 first), QM_CANPRINTSELF, QM_PRINTSELF with lParam pointing at
// PrintSelfParams. Returns the message result (0 = not answered).
std::intptr_t send(QWidget *w, int message, std::intptr_t wParam, void *lParam);

} // namespace hosted
