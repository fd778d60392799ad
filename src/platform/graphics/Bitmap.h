// A 32-bit bitmap (ARGB32 premultiplied) with a canvas to draw on it.
// Pictures, off-screen buffers and printed graphs are drawn into one.
#pragma once

#include "platform/graphics/Canvas.h"

#include <QImage>
#include <memory>

class Bitmap
{
public:
    Bitmap() = default;
    Bitmap(int width, int height, TColor fill = Colors::clWhite);
    ~Bitmap();
    Bitmap(const Bitmap &) = delete;
    Bitmap &operator=(const Bitmap &) = delete;

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    // Resizing keeps nothing of the old picture; the new one is `fill`.
    void setSize(int width, int height, TColor fill = Colors::clWhite);
    void clear(TColor fill);

    // The canvas lives as long as the bitmap; pixel and image access,
    // resizing and endPaint close its painter, and its next drawing call
    // opens it again.
    Canvas &canvas();
    void endPaint();

    TColor pixel(int x, int y);
    void setPixel(int x, int y, TColor color);

    const QImage &image();
    QImage &imageForUpdate();
    bool savePng(const QString &path);

private:
    QImage m_image;
    std::unique_ptr<PainterCanvas> m_canvas;
};
