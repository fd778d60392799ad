// An ellipse of a figure, inscribed in the unit square and scaled by its
// width and height. Upright (or quarter-turned) ellipses and circles are
// drawn as curves; a tilted ellipse becomes a polygon whose point count
// follows its size, capped so a huge ellipse cannot ask for millions.
#pragma once

#include "figure/AbstractElement.h"

#include <QPoint>
#include <vector>

class TEllipseElement : public TAbstractElement
{
public:
    // The most points a tilted ellipse is drawn with.
    static constexpr int kMaxPolygonPoints = 2000;

    QString GetElementName() const override { return QStringLiteral("Ellipse"); }
    void Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m) override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &parent) override;
    void LoadFromVKL(const QStringList &fields, double height) override;

    // The polygon of the last tilted drawing, and the storage it keeps.
    const std::vector<QPoint> &Points() const { return m_points; }
    size_t PointCapacity() const { return m_capacity; }

private:
    // Keeps the storage while n is between half the capacity and the
    // capacity; otherwise makes room for 1.25 n.
    void ResizePoints(int n);

    std::vector<QPoint> m_points;
    size_t m_capacity = 0;
};
