// Pictures held by rich-text items, list levels and table backgrounds: the
// decoded image together with the bytes and class name it was read from, so a
// document written back carries the picture exactly as it came.
#pragma once

#include "platform/richview/RVColor.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

namespace rv {

struct Picture {
    QString className;  // picture class named by the document ("TBitmap", "TPNGObject", ...)
    QByteArray data;    // the picture's own stream form (file image), may be empty
    QImage image;       // decoded picture; null when there is none

    bool isEmpty() const { return image.isNull(); }
    // Decodes data (any format Qt reads); false leaves image null.
    bool decode();
    static Picture fromImage(const QImage &img, const QString &className = QStringLiteral("TBitmap"));
};

// A list of equally sized pictures (bullets, hotspots, list markers) with one
// transparent colour.
struct ImageList {
    int width = 0;
    int height = 0;
    Color transparentColor = clNone; // pixels of this colour are not drawn
    std::vector<QImage> images;

    // Appends a picture; the first one fixes the list's size when it is unset.
    int add(const QImage &img, Color transparent = clNone);
    QImage image(int index) const; // with the transparent colour masked out; null when out of range
    int count() const { return int(images.size()); }
};

// Masks out every pixel of the given colour (for transparent bitmaps).
QImage withTransparentColor(const QImage &img, Color c);

} // namespace rv
