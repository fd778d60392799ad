// The straight-sided shapes: triangle, rectangle and polygon. Their points are
// their vertices in order (the rectangle: two opposite corners), and the
// shared tests see the open path through those points, without a closing
// side back to the first vertex; only "HasVertices" sees a rectangle's four
// corners.
#pragma once

#include "graphing/shapes/QMXXYGraphEditObject.h"

// The colour of a rectangle or polygon the student draws; a rectangle read
// in the default blue is drawn in it too, so that it stands apart from the
// lines around it.
inline constexpr TColor kFilledShapeColor = RGBColor(60, 224, 112);

// Three vertices. Unknown property names raise the invalid-property error.
class TQMXXYGraphEditTriangle : public TQMXXYGraphEditObject
{
public:
    explicit TQMXXYGraphEditTriangle(IQMXEditObjectOwner *owner);
    int DrawnObjectKind() const override { return okTriangle; }
    void EvaluateProperty(const QString &name, const Variant &args, Variant &result) override;
};

// Two opposite corners P0 and P1.
class TQMXXYGraphEditRectangle : public TQMXXYGraphEditObject
{
public:
    explicit TQMXXYGraphEditRectangle(IQMXEditObjectOwner *owner);
    int DrawnObjectKind() const override { return okRectangle; }
    void EvaluateProperty(const QString &name, const Variant &args, Variant &result) override;
    void ReadXml(const xml::XmlElement &element) override;
    // (x0, y0), (x0, y1), (x1, y1), (x1, y0).
    TKXGraphPtArray GetVertices() override;
};

// Any number of vertices; an unknown property name leaves the result empty.
class TQMXXYGraphEditPolygon : public TQMXXYGraphEditObject
{
public:
    explicit TQMXXYGraphEditPolygon(IQMXEditObjectOwner *owner);
    int DrawnObjectKind() const override { return okPolygon; }
};
