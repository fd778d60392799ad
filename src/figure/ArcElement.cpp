/*
 * Draws a quarter ellipse between two end points and stores it as an "arc" element. Draw works out
 * both ends afresh from the matrix on each call; ReadXml and WriteXml leave placement and box to
 * helpers that the ellipse uses too.
 */
#include "figure/ArcElement.h"

#include "figure/RectangleElement.h"
#include "figure/ShapePainter.h"
#include "figure/ViewPort.h"
#include "platform/xml/XmlDom.h"

void TArcElement::Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m)
{
    if (!Visible)
        return;
    TAbstractElement::Draw(painter, viewport, m);
    const QPoint p = DevicePoint(m, viewport, 0, 0), q = DevicePoint(m, viewport, 1, 1);
    painter.SetBackColor(BackColor);
    painter.SetForeColor(ForeColor);
    const auto box = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
    // The quarter follows from how the ends lie, and the edges are ordered so that no side is
    // negative: (10, 50) and (30, 20) give a box at (10, 20), 20 by 30.
    if (p.x() < q.x() && p.y() >= q.y())
        painter.Arc(box(p.x(), q.y(), q.x(), p.y()), 270, 360);
    else if (p.x() < q.x())
        painter.Arc(box(p.x(), p.y(), q.x(), q.y()), 0, 90);
    else if (p.y() < q.y())
        painter.Arc(box(q.x(), p.y(), p.x(), q.y()), 90, 180);
    else
        painter.Arc(box(q.x(), q.y(), p.x(), p.y()), 180, 270);
}

void TArcElement::ReadXml(const xml::XmlElement &e)
{
    ReadPlacement(e);
    ReadBoxAttributes(*this, e, false);
}

void TArcElement::WriteXml(xml::XmlElement &parent)
{
    xml::XmlElement e = parent.appendElement(QStringLiteral("arc"));
    e.setAttribute("name", ElementName());
    WritePlacement(e);
    WriteBoxAttributes(*this, e, false);
}
