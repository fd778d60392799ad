/*
 * Draws figure shapes, text and images on a 32-bit bitmap, moving the integer points of lines and
 * outlines by half a pixel first. Rectangles and polygons share one outline routine, which chooses
 * a polyline or a polygon call by the stored line style. Filled ellipses and polygons paint the
 * inside in the back colour and then the edge in the fore colour. Colours, font and style are kept
 * between calls, so callers set them before drawing, the fore colour ahead of the style.
 */
#include "figure/GR32ShapePainter.h"

#include "equation/KXEqDocument.h"
#include "graph/Bitmap32.h"
#include "graph/DoublePtList.h"
#include "graph/KXGRUtils.h"
#include "graph/KXGeometry.h"
#include "graph/KXVectorDraw.h"

#include <QPainter>
#include <cmath>

namespace {

// The centre of a device pixel in fixed point.
TFixedPoint centre(QPoint p) { return FixedPoint(p.x() + 0.5, p.y() + 0.5); }

TArrayOfFixedPoint centres(const std::vector<QPoint> &points)
{
    TArrayOfFixedPoint out;
    out.reserve(points.size());
    for (const QPoint &p : points)
        out.push_back(centre(p));
    return out;
}

// The far corner is passed as x + width, because QRect::right() is one less: x 10 and width 5 give
// 15, not 14.
QRect normalized(const QRect &r) { return RectFromPoints(r.topLeft(), QPoint(r.x() + r.width(), r.y() + r.height())); }

// For x 10 and width 5 the sides lie at 10.5 and 15.5.
TFixedRect fixedRect(const QRect &r)
{
    // The rectangle's corners as pixel centres, like the outline of FrameRect.
    return TFixedRect{Fixed(r.left() + 0.5), Fixed(r.top() + 0.5), Fixed(r.left() + r.width() + 0.5),
                      Fixed(r.top() + r.height() + 0.5)};
}

} // namespace

void TGR32ShapePainter::MoveTo(int x, int y)
{
    TShapePainter::MoveTo(x, y);
    const TFixedPoint p = centre(QPoint(x, y));
    m_bmp.moveToF(p.X, p.Y);
}

QSize TGR32ShapePainter::TextExtent(const QString &text)
{
    // Measures with the same font and level that TextOut draws with, so the extent fits the drawn
    // text.
    m_bmp.setFont(m_font);
    return TextExtentAA(m_bmp, text, textLevel());
}

void TGR32ShapePainter::Clear() { m_bmp.clear(clWhite32); }

void TGR32ShapePainter::TextOut(int x, int y, const QString &text)
{
    m_bmp.setFont(m_font);
    const QSize size = TextExtentAA(m_bmp, text, textLevel());
    QRect r(QPoint(x, y), size);
    DrawTextAA(m_bmp, text, textLevel(), m_fore, r, TextFlags::DT_NOPREFIX);
}

void TGR32ShapePainter::LineTo(int x, int y, int thickness)
{
    const QPoint to(x, y);
    if (thickness == 1) {
        const TFixedPoint a = centre(m_pos), b = centre(to);
        m_bmp.lineF(FixedToDouble(a.X), FixedToDouble(a.Y), FixedToDouble(b.X), FixedToDouble(b.Y), m_fore,
                    AntialiasShapes, false);
        MoveTo(x, y);
        return;
    }
    // Any other thickness is drawn as a polygon. Its outline is computed from the integer end
    // points and moved to pixel centres afterwards, as centre() does for single points.
    TDoublePtList band;
    ThickLineOutline(m_pos, to, thickness, band);
    TArrayOfFixedPoint corners;
    for (const TKXGraphPt &p : band.Points())
        corners.push_back(FixedPoint(p.X + 0.5, p.Y + 0.5));
    const int aa = AntialiasShapes ? DrawFlags::AntiAlias : 0;
    DrawPolygon(m_bmp, corners, m_fore, DrawFlags::Fill | aa, true, 0);
    DrawPolygon(m_bmp, corners, m_fore, aa, true, 0);
}

void TGR32ShapePainter::SetLineStyle(TKXGRLineStyle style)
{
    m_style = style;
    // The pattern is applied with the fore colour of this moment, and LineToStyled relies on it,
    // as it passes no colour itself. After a change of colour the style has to be set again.
    ApplyLineStyle(m_bmp, style, m_fore);
}

void TGR32ShapePainter::LineToStyled(int x, int y)
{
    const TFixedPoint a = centre(m_pos), b = centre(QPoint(x, y));
    m_bmp.lineFS(a.X, a.Y, b.X, b.Y, false);
    MoveTo(x, y);
}

void TGR32ShapePainter::FrameRect(const QRect &r)
{
    const QRect n = normalized(r);
    outline({n.topLeft(), QPoint(n.right(), n.top()), n.bottomRight(), QPoint(n.left(), n.bottom())}, true);
}

void TGR32ShapePainter::FillRect(const QRect &r)
{
    QPainter &p = m_bmp.painter();
    p.fillRect(QRect(r.x(), r.y(), r.width(), r.height()), ToQColor(m_back));
}

void TGR32ShapePainter::Arc(const QRect &r, int a1, int a2)
{
    const int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
    QPoint c;
    // The centre is a corner of the box, not its middle, and the box's width and height serve as
    // radii. The double remainder brings negative start angles into 0 to 359: -90 becomes 270 and
    // takes the top left corner, 450 becomes 90 and takes the bottom right one.
    switch (((a1 % 360) + 360) % 360) {
    case 0: c = QPoint(left, bottom); break;
    case 90: c = QPoint(right, bottom); break;
    case 180: c = QPoint(right, top); break;
    default: c = QPoint(left, top); break;
    }
    constexpr double degToRad = 0.017453292519943295769;
    DrawArc(m_bmp, centre(c), Fixed(right - left), Fixed(bottom - top), a1 * degToRad, a2 * degToRad, m_fore,
            AntialiasShapes ? DrawFlags::Outline : DrawFlags::AntiAlias);
}

void TGR32ShapePainter::Ellipse(const QRect &r)
{
    DrawEllipse(m_bmp, fixedRect(normalized(r)), m_fore, AntialiasShapes ? DrawFlags::Outline : DrawFlags::AntiAlias);
}

void TGR32ShapePainter::FilledEllipse(const QRect &r)
{
    DrawEllipse(m_bmp, fixedRect(normalized(r)), m_back,
                AntialiasShapes ? DrawFlags::FillWithEdge : DrawFlags::Fill);
    Ellipse(r);
}

void TGR32ShapePainter::outline(const std::vector<QPoint> &points, bool closed)
{
    if (points.size() < 2)
        return;
    TArrayOfFixedPoint path = centres(points);
    // DrawPolyline takes no closing flag, so a closed path repeats its first point: four corners
    // become five points.
    if (m_style != grSolid) {
        // Dashes run on across the corners, closing back to the start.
        if (closed)
            path.push_back(path.front());
        DrawPolyline(m_bmp, path, m_fore, m_style, 0);
        return;
    }
    DrawPolygon(m_bmp, path, m_fore, AntialiasShapes ? DrawFlags::AntiAlias : 0, closed, 0);
}

void TGR32ShapePainter::Polyline(const std::vector<QPoint> &points) { outline(points, false); }

void TGR32ShapePainter::Polygon(const std::vector<QPoint> &points) { outline(points, true); }

void TGR32ShapePainter::FilledPolygon(const std::vector<QPoint> &points)
{
    if (points.size() < 2)
        return;
    DrawPolygon(m_bmp, centres(points), m_back, DrawFlags::Fill | (AntialiasShapes ? DrawFlags::AntiAlias : 0), true,
                0);
    outline(points, true);
}

void TGR32ShapePainter::StretchImage(const QRect &target, const QImage &image)
{
    if (image.isNull() || target.isEmpty())
        return;
    QPainter &p = m_bmp.painter();
    // Other drawing calls use the same painter, so the smoothing hint is undone afterwards.
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, AntialiasShapes);
    p.drawImage(target, image);
    p.restore();
}

void TGR32ShapePainter::DrawEquation(int x, int y, TKXEqDocument &doc)
{
    Canvas &canvas = m_bmp.canvas();
    const QPoint saved = canvas.origin();
    // The document paints relative to the canvas origin, which is moved to x, y and put back
    // afterwards. The clear brush keeps a background from being filled behind the equation.
    canvas.setOrigin(QPoint(x, y));
    canvas.brush().style = BrushStyle::Clear;
    doc.Paint(canvas);
    canvas.setOrigin(saved);
}

void TGR32ShapePainter::DrawImage(int x, int y, const QImage &image)
{
    if (!image.isNull())
        m_bmp.painter().drawImage(QPoint(x, y), image);
}
