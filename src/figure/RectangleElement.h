// A rectangle of a figure: the unit square scaled by its width and height
// and turned by its angle, outlined in its colour and line style and
// optionally filled.
#pragma once

#include "figure/AbstractElement.h"

class TRectangleElement : public TAbstractElement
{
public:
    TLineStyle Style = lnSolid;

    QString GetElementName() const override { return QStringLiteral("Rect"); }
    void Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m) override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &parent) override;
    void LoadFromVKL(const QStringList &fields, double height) override;
};

// Attributes shared by the rectangle, the arc and the ellipse: "angle",
// "width", "height", "color", and with `filled` "backcolor" and "fill".
void ReadBoxAttributes(TAbstractElement &element, const xml::XmlElement &e, bool filled);
void WriteBoxAttributes(const TAbstractElement &element, xml::XmlElement &e, bool filled);
