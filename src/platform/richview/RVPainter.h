// Painting of formatted rich text on any QPainter: the view's viewport, a
// QImage, a printer. Painting reads the formatted result and the model; it
// never measures or changes them.
#pragma once

#include "platform/richview/RVLayout.h"

namespace rv {

struct PaintOptions {
    QPointF origin;                  // where the data's (0, 0) goes on the painter
    QRectF clip;                     // area to paint, in data coordinates; empty: everything
    const Item *hoverItem = nullptr; // link under the mouse (hover colours, hot pictures)
    // Hosted widgets are real children on screen and paint themselves. On pictures
    // and paper they are drawn here: through their print-self hook when they have
    // one, else as a picture of themselves.
    bool drawControls = false;
    bool preview = false;
    int dpi = 96;
    QWidget *view = nullptr;         // the view handed to self-printing controls
};

class Painter {
public:
    static void paint(QPainter &p, const FormattedData &fd, const StyleSheet &sheet, const PaintOptions &opt);
};

// Formats the document to width and renders it into a new image (margins of the
// document options around the text, background colour filled).
QImage renderToImage(Document &doc, int width, int dpi = 96);

// A 3-D frame of the given width: light on the top and left, dark on the bottom and right.
void drawBevel(QPainter &p, const QRectF &r, qreal width, const QColor &light, const QColor &dark);

} // namespace rv
