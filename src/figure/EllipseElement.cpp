/*
 * Draws an ellipse in one of three ways and stores it as an "ellipse" element. Draw splits the
 * matrix into scale and angle, then picks a line for a flat shape, the painter's ellipse for a
 * circle or quarter turn, or a polygon built in m_points. ResizePoints has to run before that
 * polygon is filled, since the loop assigns by index.
 */
#include "figure/EllipseElement.h"

#include "figure/RectangleElement.h"
#include "figure/ShapePainter.h"
#include "figure/ViewPort.h"
#include "graph/Fixed.h"
#include "platform/xml/XmlDom.h"

#include <cmath>
#include <numbers>

void TEllipseElement::ResizePoints(int n)
{
    const size_t count = size_t(n);
    // With n = 100 the capacity becomes 125, and the storage then serves 63 to 125 points. The
    // swap drops the old points, which Draw rewrites anyway.
    if (!(m_capacity >= count && 2 * count >= m_capacity)) {
        m_capacity = size_t(GuardedRound(1.25 * n));
        std::vector<QPoint> fresh;
        fresh.reserve(m_capacity);
        m_points.swap(fresh);
    }
    m_points.resize(count);
}

void TEllipseElement::Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m)
{
    if (!Visible)
        return;
    TAbstractElement::Draw(painter, viewport, m);
    const TDecomposition d = DecomposeTransform(m);
    const QPoint size = viewport.WorldSizeToDevice(d.ScaleX, d.ScaleY);
    const int w = size.x(), h = size.y();
    const QPoint c = DevicePoint(m, viewport, 0.5, 0.5);
    painter.SetBackColor(BackColor);
    painter.SetForeColor(ForeColor);
    if (w == 0 || h == 0) {
        const QPoint a = DevicePoint(m, viewport, 0, 0), b = DevicePoint(m, viewport, 1, 1);
        painter.MoveTo(a.x(), a.y());
        painter.LineTo(b.x(), b.y(), 1);
        return;
    }
    const double quarters = d.Angle / 90;
    if (std::abs(w) == std::abs(h) || std::fabs(quarters - std::trunc(quarters)) < 1e-6) {
        // An odd number of quarter turns swaps the sides: 40 by 20 at 90 degrees is drawn as 20 by
        // 40.
        const bool odd = (GuardedRound(quarters) & 1) != 0;
        const int bw = odd ? h : w, bh = odd ? w : h;
        const int left = c.x() - bw / 2, top = c.y() - bh / 2;
        const QRect r(left, top, bw, bh);
        if (FillStyle == fSolid)
            painter.FilledEllipse(r);
        else
            painter.Ellipse(r);
        return;
    }
    const double a = std::fabs(w / 2.0), b = std::fabs(h / 2.0);
    double mCount, e, phi;
    // Equal axes have returned above, so the longer half axis is greater than zero and can be
    // divided by.
    if (a > b) {
        mCount = RoundHalfEven(std::numbers::pi * b / 3);
        e = std::sqrt(a * a - b * b) / a;
        phi = 0;
    } else {
        mCount = RoundHalfEven(std::numbers::pi * a / 3);
        e = std::sqrt(b * b - a * a) / b;
        phi = std::numbers::pi / 2;
    }
    // A short half axis of 60 gives 62.8, rounded to 63 points. Clamping before the cast keeps the
    // value within int.
    const int n = int(std::clamp(mCount, 20.0, double(kMaxPolygonPoints)));
    ResizePoints(n);
    const double rad = d.Angle * 0.017453292519943295769;
    const double cs = std::cos(rad), sn = std::sin(rad);
    for (int i = 0; i < n; ++i) {
        const double t = i * 2 * std::numbers::pi / n;
        // The sine term packs the points towards the ends of the long axis, where the curve is
        // sharpest; phi moves the start to the vertical axis when that one is longer.
        const double t2 = t - (e / 4) * std::sin(2 * t) - phi;
        m_points[size_t(i)] = QPoint(c.x() + GuardedRound(cs * a * std::cos(t2) + sn * b * std::sin(t2)),
                                     c.y() + GuardedRound(cs * b * std::sin(t2) - sn * a * std::cos(t2)));
    }
    if (FillStyle == fSolid)
        painter.FilledPolygon(m_points);
    else
        painter.Polygon(m_points);
}

void TEllipseElement::ReadXml(const xml::XmlElement &e)
{
    ReadPlacement(e);
    ReadBoxAttributes(*this, e, true);
}

void TEllipseElement::WriteXml(xml::XmlElement &parent)
{
    xml::XmlElement e = parent.appendElement(QStringLiteral("ellipse"));
    e.setAttribute("name", ElementName());
    WritePlacement(e);
    WriteBoxAttributes(*this, e, true);
}
