// The circle: its drawn object, its tool and its row (RegisterShapes_circle);
// the edit object that grades it is QMXXYGraphEditCircle.h beside it.
#pragma once

#include "graphing/tools/GraphObjects.h"
#include "graphing/tools/GraphTools.h"

// Centre and a point on the circle; a circle in graph units.
class TGraphCircleObject : public TAbstractGraphObject
{
public:
    explicit TGraphCircleObject(QObject *owner) : TAbstractGraphObject(owner, 2) { CanChangeStyle = false; }
    int HitDistance(double x, double y) override;
    int GetAnchorPointIndex() const override { return 0; }

protected:
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

// The centre, then a point on the circle.
class TCircleGraphTool : public TFixedClicksTool
{
public:
    TCircleGraphTool() : TFixedClicksTool(2) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};
