// The parabolas, opening up or down and left or right: their drawn object,
// their tools and their two rows (RegisterShapes_parabola), which share the
// word "parabola"; the edit object that grades both is
// QMXXYGraphEditParabola.h beside it.
#pragma once

#include "graphing/tools/GraphObjects.h"
#include "graphing/tools/GraphTools.h"

// Vertex and a second point; opening up or down, or left or right.
class TGraphParabolaObject : public TAbstractGraphObject
{
public:
    explicit TGraphParabolaObject(QObject *owner) : TAbstractGraphObject(owner, 2) {}
    EditGeometry::TParabolaType ParabolaType = EditGeometry::TParabolaType::ptUpDown;
    std::uint8_t GetKind() const override;
    int HitDistance(double x, double y) override;
    // The polyline drawn for a vertex and a second point on this graph.
    TKXGraphPtArray Samples(const TKXGraphPtArray &points) const;

protected:
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

// The vertex, then another point.
class TParabolaGraphTool : public TFixedClicksTool
{
public:
    explicit TParabolaGraphTool(EditGeometry::TParabolaType type) : TFixedClicksTool(2), ParabolaType(type) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
    EditGeometry::TParabolaType ParabolaType;
};
