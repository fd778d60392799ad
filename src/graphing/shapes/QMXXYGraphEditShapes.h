// The straight-sided shapes: triangle, rectangle and polygon, and the
// polyline that stands for a curve the graph already shows. Their points are
// their vertices in order (the rectangle: two opposite corners), and the
// shared tests see the open path through those points, without a closing
// side back to the first vertex; only "HasVertices" sees a rectangle's four
// corners.
#pragma once

#include "graphing/shapes/QMXXYGraphEditObject.h"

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

// The points of a curve of the graph, in order; never drawn by the student.
class TQMXXYGraphEditPolyline : public TQMXXYGraphEditObject
{
public:
    explicit TQMXXYGraphEditPolyline(IQMXEditObjectOwner *owner);
};
