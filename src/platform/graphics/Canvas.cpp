#include "platform/graphics/Canvas.h"

#include "platform/graphics/FontMetricsCache.h"

#include "platform/graphics/TextMetrics.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <cstdlib>

QPoint Canvas::toDevice(QPoint p) const
{
    if (m_mirrorWidth > 0)
        p.setX(m_mirrorWidth - 1 - p.x());
    return p + m_origin;
}

QRect Canvas::toDevice(const QRect &r) const
{
    if (m_mirrorWidth == 0)
        return r.translated(m_origin);
    return QRect(QPoint(m_mirrorWidth - 1 - r.right(), r.top()), QPoint(m_mirrorWidth - 1 - r.left(), r.bottom()))
        .translated(m_origin);
}

void Canvas::lineTo(int x, int y)
{
    const QPoint from = toDevice(m_penPos);
    m_penPos = QPoint(x, y);
    if (m_pen.style != PenStyle::Clear)
        doLine(from, toDevice(m_penPos));
}

void Canvas::polyline(const QVector<QPoint> &points)
{
    if (points.isEmpty())
        return;
    moveTo(points.first().x(), points.first().y());
    for (qsizetype i = 1; i < points.size(); ++i)
        lineTo(points[i].x(), points[i].y());
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    const QRect r(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    if (r.isValid())
        doRectangle(toDevice(r));
}

void Canvas::fillRect(const QRect &r)
{
    if (r.isValid() && m_brush.style != BrushStyle::Clear)
        doFillRect(toDevice(r));
}

void Canvas::ellipse(int x1, int y1, int x2, int y2)
{
    const QRect r(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    if (r.isValid())
        doEllipse(toDevice(r));
}

void Canvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const QRect r(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    if (!r.isValid() || m_pen.style == PenStyle::Clear)
        return;
    // A mirror turns counter-clockwise into clockwise: the same pixels run
    // counter-clockwise from the mirrored end to the mirrored start.
    if (m_mirrorWidth > 0)
        doArc(toDevice(r), toDevice(QPoint(x4, y4)), toDevice(QPoint(x3, y3)));
    else
        doArc(toDevice(r), toDevice(QPoint(x3, y3)), toDevice(QPoint(x4, y4)));
}

void Canvas::textOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    if (m_mirrorWidth > 0)
        x += textWidth(text) - 1; // the text's box is mirrored, not its glyphs
    doText(toDevice(QPoint(x, y)), text);
}

int Canvas::textWidth(const QString &text) const
{
    return TextMetrics::width(m_font, text);
}

void Canvas::drawImage(int x, int y, const QImage &image)
{
    if (m_mirrorWidth > 0)
        x += image.width() - 1;
    doImage(toDevice(QPoint(x, y)), image);
}

// ---------------------------------------------------------------------------

PainterCanvas::PainterCanvas(QPainter &painter) : m_painter(&painter)
{
    m_painter->setRenderHint(QPainter::Antialiasing, false);
}

PainterCanvas::PainterCanvas(QPaintDevice *device) : m_device(device) {}

PainterCanvas::~PainterCanvas()
{
    end();
}

QPainter &PainterCanvas::painter()
{
    if (!m_painter) {
        m_owned = std::make_unique<QPainter>(m_device);
        m_owned->setRenderHint(QPainter::Antialiasing, false);
        m_painter = m_owned.get();
    }
    return *m_painter;
}

void PainterCanvas::end()
{
    if (!m_owned)
        return;
    if (m_owned->isActive())
        m_owned->end();
    m_owned.reset();
    m_painter = nullptr;
}

void PainterCanvas::applyPen()
{
    const Pen &p = pen();
    QPainter &qpainter = painter();
    if (p.style == PenStyle::Clear) {
        if (qpainter.pen().style() != Qt::NoPen)
            qpainter.setPen(Qt::NoPen);
        return;
    }
    const QColor color = Colors::toQColor(p.color);
    const int width = std::max(0, p.width) <= 1 ? 0 : p.width;
    Qt::PenStyle style = Qt::SolidLine;
    switch (p.style) {
    case PenStyle::Dash: style = Qt::DashLine; break;
    case PenStyle::Dot: style = Qt::DotLine; break;
    case PenStyle::DashDot: style = Qt::DashDotLine; break;
    default: break;
    }
    const Qt::PenCapStyle cap = p.width > 1 ? Qt::RoundCap : Qt::SquareCap;
    // A painter that already holds this pen keeps it: a new QPen is a heap
    // block, and drawing calls come one a node.
    const QPen &current = qpainter.pen();
    if (current.style() == style && current.color() == color && current.width() == width
        && current.isCosmetic() == (width == 0) && current.capStyle() == cap && current.joinStyle() == Qt::RoundJoin
        && current.brush().style() == Qt::SolidPattern && current.dashOffset() == 0)
        return;
    QPen qp(color);
    qp.setWidth(width);
    qp.setStyle(style);
    qp.setCapStyle(cap);
    qp.setJoinStyle(Qt::RoundJoin);
    qpainter.setPen(qp);
}

void PainterCanvas::applyBrush()
{
    if (brush().style == BrushStyle::Clear)
        painter().setBrush(Qt::NoBrush);
    else
        painter().setBrush(Colors::toQColor(brush().color));
}

// Level and upright thin lines can be filled as rectangles: the painter
// draws on pixels, unscaled and without antialiasing.
static bool fillsStraightLines(const QPainter &p)
{
    const QPaintEngine *engine = p.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && p.deviceTransform().type() <= QTransform::TxTranslate
        && !p.testRenderHint(QPainter::Antialiasing);
}

void PainterCanvas::doLine(QPoint from, QPoint to)
{
    applyPen();
    if (pen().width > 1) {
        painter().drawLine(from, to);
        return;
    }
    // A thin line leaves out its end pixel: stop one step short along the
    // major axis, at the point the line passes there.
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return;
    if (steps == 1) {
        painter().drawPoint(from);
        return;
    }
    const double t = double(steps - 1) / steps;
    const QPoint last(from.x() + int(std::lround(dx * t)), from.y() + int(std::lround(dy * t)));
    // On a raster device a solid level or upright line is the row or column
    // of pixels from its first to its last point: filled as that rectangle
    // it is clipped before a pixel is visited and filled a span at a time,
    // where the line drawer visits every pixel of it, shown or not.
    if ((dx == 0 || dy == 0) && pen().style == PenStyle::Solid && fillsStraightLines(painter()))
        painter().fillRect(QRect(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                                 QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y()))),
                           Colors::toQColor(pen().color));
    else
        painter().drawLine(from, last);
}

void PainterCanvas::doRectangle(const QRect &r)
{
    if (brush().style != BrushStyle::Clear)
        painter().fillRect(r, Colors::toQColor(brush().color));
    if (pen().style == PenStyle::Clear)
        return;
    applyPen();
    painter().setBrush(Qt::NoBrush);
    const int inset = pen().width > 1 ? pen().width / 2 : 0;
    const QRect outline = r.adjusted(inset, inset, -inset, -inset);
    // QPainter's outline of (x, y, w, h) covers x..x+w with a thin pen.
    painter().drawRect(QRect(outline.topLeft(), QSize(outline.width() - 1, outline.height() - 1)));
}

void PainterCanvas::doFillRect(const QRect &r)
{
    painter().fillRect(r, Colors::toQColor(brush().color));
}

void PainterCanvas::doEllipse(const QRect &r)
{
    applyPen();
    applyBrush();
    painter().drawEllipse(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)));
}

static double angleOf(QPointF centre, QPoint p)
{
    // Qt angles run counter-clockwise on the screen, with y pointing down.
    return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180.0 / M_PI;
}

void PainterCanvas::doArc(const QRect &r, QPoint start, QPoint end)
{
    applyPen();
    painter().setBrush(Qt::NoBrush);
    const QRectF box(r.left(), r.top(), r.width() - 1, r.height() - 1);
    const QPointF centre = box.center();
    const double a0 = angleOf(centre, start);
    double span = angleOf(centre, end) - a0;
    while (span <= 0)
        span += 360.0;
    painter().drawArc(box, int(std::lround(a0 * 16)), int(std::lround(span * 16)));
}

void PainterCanvas::doText(QPoint topLeft, const QString &text)
{
    // The font's QFont, metrics and shaped text are made once per font and
    // text, and shared with the measuring that laid the text out.
    FontMetricsCache::Entry &e = FontMetricsCache::get(font());
    const QString shown = font().drawableText(text);
    if (brush().style != BrushStyle::Clear)
        painter().fillRect(QRect(topLeft, QSize(e.advance(shown), e.figures.height)), Colors::toQColor(brush().color));
    const QColor color = Colors::toQColor(font().color);
    const QPointF baseline(topLeft.x(), topLeft.y() + e.figures.ascent);
    // Glyph runs carry no characters, so a recording or a printer would get
    // the text as outlines that text search, copying and screen readers
    // cannot read. There it goes as text, shaped by the same font.
    if (const QPaintEngine *engine = painter().paintEngine(); engine && engine->type() != QPaintEngine::Raster) {
        painter().setPen(color);
        painter().setFont(e.font);
        painter().drawText(baseline, shown);
        return;
    }
    // Glyphs on pixels are filled with the pen's colour alone: a painter
    // that already holds a solid pen of it keeps its pen (a new QPen is a
    // heap block, and texts come one a node).
    const QPen &current = painter().pen();
    if (current.style() != Qt::SolidLine || current.color() != color || current.brush().style() != Qt::SolidPattern)
        painter().setPen(color);
    for (const QGlyphRun &run : e.glyphRuns(shown))
        painter().drawGlyphRun(baseline, run);
}

void PainterCanvas::doImage(QPoint topLeft, const QImage &image)
{
    painter().drawImage(topLeft, image);
}
