// Polygon drawing by draw flags, the pen-and-brush polygon, and text drawn
// as glyph outlines (see KXVectorDraw.h).
#include "graph/KXVectorDraw.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

QPolygonF toPolygon(const TArrayOfFixedPoint &points)
{
    QPolygonF poly;
    poly.reserve(qsizetype(points.size()));
    for (const TFixedPoint &p : points)
        poly.append(QPointF(FixedToDouble(p.X), FixedToDouble(p.Y)));
    return poly;
}

// Makes one subpath per contour. Only mode 1 selects the non-zero rule; any other value gives
// even-odd.
QPainterPath toPath(const TArrayOfArrayOfFixedPoint &contours, bool closed, int fillMode)
{
    QPainterPath path;
    path.setFillRule(fillMode == 1 ? Qt::WindingFill : Qt::OddEvenFill);
    for (const auto &c : contours) {
        // An empty contour has no first point for moveTo to use.
        if (c.empty())
            continue;
        QPolygonF poly = toPolygon(c);
        path.moveTo(poly.first());
        for (qsizetype i = 1; i < poly.size(); ++i)
            path.lineTo(poly[i]);
        if (closed)
            path.closeSubpath();
    }
    return path;
}

// Changes the painter's hint, pen and brush and leaves them so; DrawPolyPolygon brackets the call
// with save and restore.
void strokeOutline(QPainter &p, const QPainterPath &path, TColor32 color, bool antialiased)
{
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    QPen pen(ToQColor(color), 1.0);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void fillPath(QPainter &p, const QPainterPath &path, TColor32 color, bool antialiased)
{
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    p.fillPath(path, ToQColor(color));
}

} // namespace

void DrawPolyPolygon(Bitmap32 &bmp, const TArrayOfArrayOfFixedPoint &points, TColor32 color, int flags, bool closed,
                     int fillMode)
{
    if (bmp.empty() || AlphaComponent(color) == 0)
        return;
    QPainter &p = bmp.painter();
    p.save();
    // An outline honours the closed argument, while the filling branch closes each contour
    // regardless, since an area needs a full border.
    if (!(flags & DrawFlags::Fill)) {
        strokeOutline(p, toPath(points, closed, fillMode), color, flags & DrawFlags::AntiAlias);
    } else {
        const QPainterPath area = toPath(points, true, fillMode);
        // All four bits have to be present: FillAA is 5, and 5 & 15 is 5, not 15, so it takes the
        // single fill below.
        if ((flags & DrawFlags::FillWithEdge) == DrawFlags::FillWithEdge) {
            // The plain fill has hard edges, which the anti-aliased outline in the same colour
            // then softens.
            fillPath(p, area, color, false);
            strokeOutline(p, area, color, true);
        } else {
            fillPath(p, area, color, flags & DrawFlags::AntiAlias);
        }
    }
    p.restore();
}

void DrawPolygon(Bitmap32 &bmp, const TArrayOfFixedPoint &points, TColor32 color, int flags, bool closed,
                 int fillMode)
{
    if (points.empty())
        return;
    DrawPolyPolygon(bmp, TArrayOfArrayOfFixedPoint{points}, color, flags, closed, fillMode);
}

void DrawPolygonEx(Bitmap32 &bmp, const TArrayOfFixedPoint &points, bool closed, const TKXVectorPen &pen,
                   const TKXVectorBrush &brush, bool antialiased, int fillMode)
{
    // A single point spans neither an area nor a line, so at least two are needed.
    if (bmp.empty() || points.size() < 2)
        return;
    const QPainterPath path = toPath({points}, closed, fillMode);
    QPainter &p = bmp.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    // The fill goes first so that the inner half of the pen's band covers its edge.
    if (!brush.Clear && AlphaComponent(brush.Color) != 0)
        p.fillPath(path, ToQColor(brush.Color));
    const double width = FixedToDouble(pen.Width);
    if (width > 0 && AlphaComponent(pen.Color) != 0) {
        // The outline grown by the pen width on every side: a band twice the
        // pen width wide, round where it turns and at open ends.
        QPainterPathStroker stroker;
        // The stroker centres its band on the path, so a pen width of 3 needs a band of 6 to reach
        // 3 to each side.
        stroker.setWidth(2 * width);
        stroker.setJoinStyle(Qt::RoundJoin);
        stroker.setCapStyle(Qt::RoundCap);
        QPainterPath band = stroker.createStroke(path);
        // A stroked band can overlap itself; the non-zero rule keeps such overlaps filled where
        // even-odd could leave holes.
        band.setFillRule(Qt::WindingFill);
        p.fillPath(band, ToQColor(pen.Color));
    }
    p.restore();
}

void DrawGlyphText(Bitmap32 &bmp, const FontValue &font, TFixed x, TFixed y, const QString &text, TColor32 color,
                   int flags, const TKXMatrix &matrix)
{
    const QFont qfont = font.toQFont();
    const QFontMetricsF metrics(qfont);
    const QString drawable = font.drawableText(text);
    const double m00 = matrix.m[0][0], m01 = matrix.m[0][1], m10 = matrix.m[1][0], m11 = matrix.m[1][1];
    const double ox = FixedToDouble(x), oy = FixedToDouble(y);
    if (bmp.isVector()) {
        // A drawing keeps the words as text, turned by the matrix.
        QPainter &p = bmp.painter();
        p.save();
        p.translate(ox, oy);
        // Combined with the translation rather than replacing it, so the matrix turns the text
        // about its baseline origin at (ox, oy).
        p.setTransform(QTransform(m00, m01, m10, m11, 0, 0), true);
        p.setFont(qfont);
        p.setPen(ToQColor(color));
        p.drawText(QPointF(0, 0), drawable);
        p.restore();
        return;
    }
    // The pen offset is kept already mapped through the matrix, so it is added to mapped glyph
    // points without another multiplication.
    double penX = 0, penY = 0;
    TArrayOfArrayOfFixedPoint contours;
    for (const QChar ch : drawable) {
        const QString one(ch);
        QPainterPath glyph;
        glyph.addText(0, 0, qfont, one);
        const double advance = metrics.horizontalAdvance(one);
        if (!glyph.isEmpty()) {
            for (const QPolygonF &poly : glyph.toSubpathPolygons()) {
                TArrayOfFixedPoint contour;
                contour.reserve(size_t(poly.size()));
                // With a quarter-turn matrix (m00 0, m01 1, m10 -1, m11 0) the glyph point (3, -2)
                // lands at (2, 3) from the pen, and an advance of 10 moves the pen 10 down.
                for (const QPointF &q : poly)
                    contour.push_back(FixedPoint(ox + penX + q.x() * m00 + q.y() * m10,
                                                 oy + penY + q.x() * m01 + q.y() * m11));
                contours.push_back(std::move(contour));
            }
        }
        // A character without an outline (a space) only advances the pen.
        penX += advance * m00;
        penY += advance * m01;
    }
    // The glyphs go out in one call as closed contours under the even-odd rule, so an inner
    // contour, such as the one in an o, stays unfilled.
    DrawPolyPolygon(bmp, contours, color, flags, true, 0);
}
