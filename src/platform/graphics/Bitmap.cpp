/*
 * Holds an image that can be drawn on or read, but not both at once: whatever reads, replaces or
 * hands out the pixels ends the canvas's painter first. The canvas is made on first use.
 */
#include "platform/graphics/Bitmap.h"

#include <QPainter>

Bitmap::Bitmap(int width, int height, TColor fill)
{
    setSize(width, height, fill);
}

Bitmap::~Bitmap() = default;

void Bitmap::setSize(int width, int height, TColor fill)
{
    endPaint();
    // A negative size counts as 0, which leaves a null image; clear() then skips the fill.
    m_image = QImage(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
    clear(fill);
}

void Bitmap::clear(TColor fill)
{
    endPaint();
    if (!m_image.isNull())
        m_image.fill(Colors::toQColor(fill));
}

Canvas &Bitmap::canvas()
{
    // The canvas points at the member m_image, so setSize() can assign a new image without
    // remaking it.
    if (!m_canvas)
        m_canvas = std::make_unique<PainterCanvas>(&m_image);
    return *m_canvas;
}

void Bitmap::endPaint()
{
    if (m_canvas)
        m_canvas->end();
}

TColor Bitmap::pixel(int x, int y)
{
    endPaint();
    if (!m_image.valid(x, y))
        return Colors::clNone;
    return Colors::fromQColor(QColor::fromRgba(m_image.pixel(x, y)));
}

void Bitmap::setPixel(int x, int y, TColor color)
{
    endPaint();
    if (m_image.valid(x, y))
        m_image.setPixel(x, y, Colors::toQColor(color).rgba());
}

const QImage &Bitmap::image()
{
    endPaint();
    return m_image;
}

QImage &Bitmap::imageForUpdate()
{
    endPaint();
    return m_image;
}

bool Bitmap::savePng(const QString &path)
{
    endPaint();
    return m_image.save(path, "PNG");
}
