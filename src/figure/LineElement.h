// A straight line of a figure: the segment from (0, 0) to (1, 0) scaled by
// its length and turned by its angle, solid, dashed or dotted, with notched
// arrow heads at either end.
#pragma once

#include "figure/AbstractElement.h"

#include <QPoint>
#include <array>

class TLineElement : public TAbstractElement
{
public:
    TLineElement();

    TLineArrowStyle ArrowStyle = arNone;
    TLineStyle Style = lnSolid;
    int Thickness = 1;
    int ArrowSize = 11;

    QString GetElementName() const override { return QStringLiteral("Line"); }
    // A line is never scaled across: its ScaleY stays "0".
    void SetScaleY(const QString &) override;

    void Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m) override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &parent) override;
    void LoadFromVKL(const QStringList &fields, double height) override;

    // The arrow from `from` to the tip: the tip, one barb, the notch (a
    // third of the way from the base to the tip) and the other barb.
    using ArrowPoints = std::array<QPoint, 4>;
    ArrowPoints MakeArrowHead(QPoint from, QPoint tip) const;
};
