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
    if (p.style == PenStyle::Clear) {
        painter().setPen(Qt::NoPen);
        return;
    }
    QPen qp(Colors::toQColor(p.color));
    qp.setWidth(std::max(0, p.width) <= 1 ? 0 : p.width);
    switch (p.style) {
    case PenStyle::Dash: qp.setStyle(Qt::DashLine); break;
    case PenStyle::Dot: qp.setStyle(Qt::DotLine); break;
    case PenStyle::DashDot: qp.setStyle(Qt::DashDotLine); break;
    default: qp.setStyle(Qt::SolidLine); break;
    }
    qp.setCapStyle(p.width > 1 ? Qt::RoundCap : Qt::SquareCap);
    qp.setJoinStyle(Qt::RoundJoin);
    painter().setPen(qp);
}

void PainterCanvas::applyBrush()
{
    if (brush().style == BrushStyle::Clear)
        painter().setBrush(Qt::NoBrush);
    else
        painter().setBrush(Colors::toQColor(brush().color));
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
    painter().setPen(Colors::toQColor(font().color));
    const QPointF baseline(topLeft.x(), topLeft.y() + e.figures.ascent);
    // Glyph runs carry no characters, so a recording or a printer would get
    // the text as outlines that text search, copying and screen readers
    // cannot read. There it goes as text, shaped by the same font.
    if (const QPaintEngine *engine = painter().paintEngine(); engine && engine->type() != QPaintEngine::Raster) {
        painter().setFont(e.font);
        painter().drawText(baseline, shown);
        return;
    }
    for (const QGlyphRun &run : e.glyphRuns(shown))
        painter().drawGlyphRun(baseline, run);
}

void PainterCanvas::doImage(QPoint topLeft, const QImage &image)
{
    painter().drawImage(topLeft, image);
}
