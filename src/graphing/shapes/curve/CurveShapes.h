// The smooth curves a student draws through three or four points: their
// drawn objects, tools and rows (RegisterShapes_curve); the edit objects
// that grade them are QMXXYGraphEditCurve3.h and QMXXYGraphEditCurve4.h
// beside it.
#pragma once

#include "graphing/tools/GraphObjects.h"
#include "graphing/tools/GraphTools.h"

// The quadratic curve through three points, in drawing order.
class TGraphCurve3Object : public TAbstractGraphObject
{
public:
    explicit TGraphCurve3Object(QObject *owner) : TAbstractGraphObject(owner, 3) {}
    int HitDistance(double x, double y) override;
    TKXGraphPtArray Samples(const TKXGraphPtArray &points, int count) const;

protected:
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

// The natural cubic spline through its points (four when drawn).
class TGraphCurveXObject : public TAbstractGraphObject
{
public:
    explicit TGraphCurveXObject(QObject *owner) : TAbstractGraphObject(owner, 0) {}
    int HitDistance(double x, double y) override;

protected:
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

class TCurve3GraphTool : public TFixedClicksTool
{
public:
    TCurve3GraphTool() : TFixedClicksTool(3) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};

class TCurve4GraphTool : public TFixedClicksTool
{
public:
    TCurve4GraphTool() : TFixedClicksTool(4) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};
