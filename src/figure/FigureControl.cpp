/*
 * Shows and prints a figure held in a bitmap. Drawing goes through Painter() into the bitmap, and
 * endPaint is called before its image is read. SetFigureSize keeps bitmap and widget at the same
 * size, so that paintEvent covers the whole widget, as WA_OpaquePaintEvent demands.
 */
#include "figure/FigureControl.h"

#include "figure/GR32ShapePainter.h"

#include <QPainter>

// m_bitmap is declared before m_painter, so it exists when the painter is built on it and outlives
// it.
TFigureControl::TFigureControl(QWidget *parent) : QWidget(parent), m_bitmap(1, 1), m_painter(std::make_unique<TGR32ShapePainter>(m_bitmap))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    resize(1, 1);
}

// Defined here, where TGR32ShapePainter is complete, because unique_ptr needs the full type to
// delete it.
TFigureControl::~TFigureControl() = default;

void TFigureControl::SetFigureSize(int width, int height)
{
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    if (m_bitmap.width() != width || m_bitmap.height() != height)
        m_bitmap.setSize(width, height);
    setFixedSize(width, height);
}

QImage TFigureControl::Picture()
{
    m_bitmap.endPaint();
    return m_bitmap.image().copy();
}

QSize TFigureControl::sizeHint() const { return QSize(m_bitmap.width(), m_bitmap.height()); }

void TFigureControl::printSelf(const hosted::PrintSelfParams &params)
{
    if (!params.canvas || params.itemRect.isEmpty() || width() <= 0 || height() <= 0)
        return;
    QPainter &p = *params.canvas;
    const QRectF box(params.itemRect);
    p.save();
    p.translate(box.topLeft());
    // From here on the units are widget pixels: a 200 by 100 control in a 400 by 200 box draws at
    // scale 2.
    p.scale(box.width() / width(), box.height() / height());
    p.setClipRect(rect(), Qt::IntersectClip);
    if (PrintDrawer) {
        Bitmap32 drawing(p, size());
        TGR32ShapePainter painter(drawing);
        PrintDrawer(painter);
    } else {
        m_bitmap.endPaint();
        p.drawImage(QPoint(0, 0), m_bitmap.image());
    }
    p.restore();
}

void TFigureControl::paintEvent(QPaintEvent *)
{
    m_bitmap.endPaint();
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_bitmap.image());
}
