/*
 * Draws a line with optional arrow heads and moves it to and from XML. Draw maps the two local end
 * points to device points, cuts the line back to the notch of each head, draws it and then fills
 * the heads in the line's colour.
 */
#include "figure/LineElement.h"

#include "figure/ShapePainter.h"
#include "figure/ViewPort.h"
#include "graph/Fixed.h"
#include "graph/KXGeometry.h"
#include "platform/xml/XmlDom.h"

#include <cmath>

TLineElement::TLineElement()
{
    HasBrush = false;
    TAbstractElement::SetScaleY(QStringLiteral("0"));
}

// The argument is dropped, so code that scales elements in general cannot give a line a cross
// scale.
void TLineElement::SetScaleY(const QString &) { TAbstractElement::SetScaleY(QStringLiteral("0")); }

// The direction (ux, uy) points to the tip, and w is a third of the arrow's length. From (0, 0) to
// (100, 0) with size 11 and thickness 1, the length is 11 and w about 3.67, which gives the tip,
// (89, -4), the notch (93, 0) and (89, 4). Thickness 3 lengthens the arrow to 17. When both points
// coincide, the direction stays zero and all four points fall on the tip.
TLineElement::ArrowPoints TLineElement::MakeArrowHead(QPoint from, QPoint tip) const
{
    const int dx = tip.x() - from.x(), dy = tip.y() - from.y();
    const double h = RoundHalfEven(IntHypot(dx, dy));
    double ux = 0, uy = 0;
    if (std::fabs(h) >= 1e-6) {
        ux = dx / h;
        uy = dy / h;
    }
    const double length = ArrowSize + 3.0 * (std::max(1, Thickness) - 1);
    const double w = length / 3;
    const double bx = tip.x() - length * ux, by = tip.y() - length * uy;
    const auto pt = [](double x, double y) { return QPoint(GuardedRound(x), GuardedRound(y)); };
    return {tip, pt(bx + w * uy, by - w * ux), pt(bx + w * ux, by + w * uy), pt(bx - w * uy, by + w * ux)};
}

void TLineElement::Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m)
{
    if (!Visible)
        return;
    TAbstractElement::Draw(painter, viewport, m);
    QPoint start = DevicePoint(m, viewport, 0, 0);
    QPoint end = DevicePoint(m, viewport, 1, 0);
    ArrowPoints head{}, tail{};
    const bool hasHead = ArrowStyle == arHead || ArrowStyle == arBoth;
    const bool hasTail = ArrowStyle == arTail || ArrowStyle == arBoth;
    if (hasHead) {
        head = MakeArrowHead(start, end);
        // The line stops at the notch, so a thick one does not show beside the pointed tip.
        end = head[2];
    }
    if (hasTail) {
        tail = MakeArrowHead(end, start);
        start = tail[2];
    }
    painter.SetForeColor(ForeColor);
    painter.MoveTo(start.x(), start.y());
    painter.SetLineStyle(ToGRLineStyle(Style));
    if (Style == lnSolid)
        painter.LineTo(end.x(), end.y(), Thickness);
    else
        painter.LineToStyled(end.x(), end.y());
    // The style goes back to solid before the heads are drawn, or their edges would be dashed too.
    painter.SetLineStyle(grSolid);
    painter.SetBackColor(ForeColor);
    if (hasHead)
        painter.FilledPolygon({head.begin(), head.end()});
    if (hasTail)
        painter.FilledPolygon({tail.begin(), tail.end()});
}

void TLineElement::ReadXml(const xml::XmlElement &e)
{
    ReadPlacement(e);
    SetRotation(AttrToStr(e.attribute("angle"), QStringLiteral("0.0")));
    SetScaleX(AttrToStr(e.attribute("length"), QStringLiteral("10")));
    ForeColor = AttrToColor(e.attribute("color"), clBlack);
    Style = TLineStyle(AttrToEnum(e.attribute("style"), LineStyleWords(), lnSolid));
    ArrowStyle = TLineArrowStyle(AttrToEnum(e.attribute("arrows"), ArrowStyleWords(), arNone));
    Thickness = AttrToInt(e.attribute("thickness"), 1);
    ArrowSize = AttrToInt(e.attribute("arrowsize"), 11);
}

void TLineElement::WriteXml(xml::XmlElement &parent)
{
    xml::XmlElement e = parent.appendElement(QStringLiteral("line"));
    e.setAttribute("name", ElementName());
    WritePlacement(e);
    e.setAttribute("angle", Rotation());
    e.setAttribute("length", ScaleX());
    e.setAttribute("color", ColorToAttr(ForeColor));
    // The style is used as an index here and cast back from one in ReadXml, so the word list must
    // keep the order of the enumerators. The same holds for the arrow words.
    e.setAttribute("style", LineStyleWords().at(Style));
    e.setAttribute("arrows", ArrowStyleWords().at(ArrowStyle));
    e.setAttribute("thickness", QString::number(Thickness));
    e.setAttribute("arrowsize", QString::number(ArrowSize));
}
