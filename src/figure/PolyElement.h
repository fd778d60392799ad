// Figure elements made of a list of points in local coordinates (normally
// within the unit square), scaled by the element's width and height: the
// closed, optionally filled polygon and the open polyline.
#pragma once

#include "figure/AbstractElement.h"
#include "graph/DoublePtList.h"

#include <QPoint>
#include <vector>

class TPolyElement : public TAbstractElement
{
public:
    TLineStyle Style = lnSolid;

    const TDoublePtList &Points() const { return m_points; }
    // Copies the points; the device points are reallocated only when the
    // count changes.
    void SetPoints(const TDoublePtList &points);
    const std::vector<QPoint> &DevicePoints() const { return m_device; }

    // Reads the shared attributes and the "point" children; `filled` adds
    // "backcolor" and "fill".
    void ReadPoly(const xml::XmlElement &e, bool filled);
    void WritePoly(xml::XmlElement &parent, const QString &tag, bool filled);

protected:
    // Base step, then one device point per local point.
    void MapPoints(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m);

private:
    TDoublePtList m_points;
    std::vector<QPoint> m_device;
};

class TPolygonElement : public TPolyElement
{
public:
    QString GetElementName() const override { return QStringLiteral("Polygon"); }
    void Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m) override;
    void ReadXml(const xml::XmlElement &e) override { ReadPoly(e, true); }
    void WriteXml(xml::XmlElement &parent) override { WritePoly(parent, QStringLiteral("polygon"), true); }
    void LoadFromVKL(const QStringList &fields, double height) override;
};

class TPolylineElement : public TPolyElement
{
public:
    TPolylineElement() { HasBrush = false; }
    QString GetElementName() const override { return QStringLiteral("Polyline"); }
    void Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m) override;
    void ReadXml(const xml::XmlElement &e) override { ReadPoly(e, false); }
    void WriteXml(xml::XmlElement &parent) override { WritePoly(parent, QStringLiteral("polyline"), false); }
};
