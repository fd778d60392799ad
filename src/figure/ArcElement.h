// A quarter ellipse of a figure, from local (0, 0) to (1, 1): the quarter
// centred at the device point (x of (0, 0), y of (1, 1)) that passes
// through both ends. A rotation moves the ends but does not tilt the arc.
#pragma once

#include "figure/AbstractElement.h"

class TArcElement : public TAbstractElement
{
public:
    QString GetElementName() const override { return QStringLiteral("Arc"); }
    void Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m) override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &parent) override;
    void LoadFromVKL(const QStringList &fields, double height) override;
};
