// The straight-sided shapes: the polygon, the triangle and the rectangle.
// Their drawn objects, tools and rows (RegisterShapes_polygons); the edit
// objects that grade them are in QMXXYGraphEditShapes.h beside it.
#pragma once

#include "graphing/tools/GraphObjects.h"
#include "graphing/tools/GraphTools.h"

// The filled kinds: hit anywhere inside (the rectangle also near its edge).
class TGraphPolygonObject : public TAbstractGraphObject
{
public:
    explicit TGraphPolygonObject(QObject *owner, int requiredPoints = 0) : TAbstractGraphObject(owner, requiredPoints)
    {
        CanChangeStyle = false;
    }
    int HitDistance(double x, double y) override;

protected:
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

class TGraphTriangleObject : public TGraphPolygonObject
{
public:
    explicit TGraphTriangleObject(QObject *owner) : TGraphPolygonObject(owner, 3) {}

protected:
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

class TGraphRectangleObject : public TAbstractGraphObject
{
public:
    explicit TGraphRectangleObject(QObject *owner) : TAbstractGraphObject(owner, 2) { CanChangeStyle = false; }
    int HitDistance(double x, double y) override;

protected:
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

class TTriangleGraphTool : public TFixedClicksTool
{
public:
    TTriangleGraphTool() : TFixedClicksTool(3) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};

// Two opposite corners.
class TRectangleGraphTool : public TFixedClicksTool
{
public:
    TRectangleGraphTool() : TFixedClicksTool(2) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};

// Three clicks or more; a click within 7 pixels of the first, or Esc,
// closes the polygon.
class TPolygonGraphTool : public TFixedClicksTool
{
public:
    TPolygonGraphTool() : TFixedClicksTool(0) {}
    static constexpr int CloseDistance = 8; // pixels; closer closes
    void AddClickPoint(bool &complete, double x, double y) override;
    IEditableGraphObject *CreateObject() override;
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
    void KeyDown(int &key) override;
};
