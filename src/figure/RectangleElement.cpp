/*
 * Draws a rectangle by sending the corners of the unit square through the element's matrix to
 * device pixels, and moves its attributes between XML and fields. The two box functions hold the
 * attributes shared with other shapes, so the rectangle's own reader and writer add only the
 * placement, the line style and, when writing, the element and its name.
 */
#include "figure/RectangleElement.h"

#include "figure/ShapePainter.h"
#include "figure/ViewPort.h"
#include "platform/xml/XmlDom.h"

void ReadBoxAttributes(TAbstractElement &el, const xml::XmlElement &e, bool filled)
{
    // Angle and sizes go on as text, not as numbers, so what stands in the attribute reaches the
    // setters unevaluated.
    el.SetRotation(AttrToStr(e.attribute("angle"), QStringLiteral("0.0")));
    el.SetScaleX(AttrToStr(e.attribute("width"), QStringLiteral("0")));
    el.SetScaleY(AttrToStr(e.attribute("height"), QStringLiteral("0")));
    el.ForeColor = AttrToColor(e.attribute("color"), clBlack);
    if (filled) {
        el.BackColor = AttrToColor(e.attribute("backcolor"), clWhite);
        el.FillStyle = TElementFillStyle(AttrToEnum(e.attribute("fill"), FillStyleWords(), fUnfilled));
    }
}

void WriteBoxAttributes(const TAbstractElement &el, xml::XmlElement &e, bool filled)
{
    e.setAttribute("angle", el.Rotation());
    e.setAttribute("width", el.ScaleX());
    e.setAttribute("height", el.ScaleY());
    e.setAttribute("color", ColorToAttr(el.ForeColor));
    if (filled) {
        e.setAttribute("backcolor", ColorToAttr(el.BackColor));
        // The enum value is the index into the word list, so enumerators and words must keep the
        // same order.
        e.setAttribute("fill", FillStyleWords().at(el.FillStyle));
    }
}

void TRectangleElement::Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m)
{
    if (!Visible)
        return;
    TAbstractElement::Draw(painter, viewport, m);
    // The corners run round the square; swapping two neighbours would make the outline cross
    // itself.
    const std::vector<QPoint> corners{DevicePoint(m, viewport, 0, 0), DevicePoint(m, viewport, 1, 0),
                                      DevicePoint(m, viewport, 1, 1), DevicePoint(m, viewport, 0, 1)};
    painter.SetBackColor(BackColor);
    painter.SetForeColor(ForeColor);
    painter.SetLineStyle(ToGRLineStyle(Style));
    if (FillStyle == fSolid)
        painter.FilledPolygon(corners);
    else
        painter.Polygon(corners);
    // The stipple belongs to the painter, not to this element; left set, it would carry over to
    // the next styled outline.
    painter.SetLineStyle(grSolid);
}

void TRectangleElement::ReadXml(const xml::XmlElement &e)
{
    ReadPlacement(e);
    ReadBoxAttributes(*this, e, true);
    Style = TLineStyle(AttrToEnum(e.attribute("style"), LineStyleWords(), lnSolid));
}

void TRectangleElement::WriteXml(xml::XmlElement &parent)
{
    xml::XmlElement e = parent.appendElement(QStringLiteral("rectangle"));
    e.setAttribute("name", ElementName());
    WritePlacement(e);
    WriteBoxAttributes(*this, e, true);
    e.setAttribute("style", LineStyleWords().at(Style));
}
