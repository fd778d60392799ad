// The drawn kinds that draw geometry (GraphObjects.h has their base): each
// knows its kind number, how many points it needs, how it draws through
// pixel points and how far a graph position lies from it in pixels.
#pragma once

#include "graphing/tools/GraphObjects.h"

// The segment between two points, with arrow heads at either end.
class TGraphLineObject : public TAbstractGraphObject
{
public:
    explicit TGraphLineObject(QObject *owner) : TAbstractGraphObject(owner) {}
    bool ExtendLine = false;
    bool StartArrow = false;
    bool EndArrow = false;
    std::uint8_t GetKind() const override;
    int HitDistance(double x, double y) override;

protected:
    int RequiredPoints() const override { return 2; }
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width, TKXGRLineStyle style,
               bool mask) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

class TGraphArrowLineObject : public TGraphLineObject
{
public:
    explicit TGraphArrowLineObject(QObject *owner) : TGraphLineObject(owner) { EndArrow = true; }
};

class TGraphDblArrowLineObject : public TGraphLineObject
{
public:
    explicit TGraphDblArrowLineObject(QObject *owner) : TGraphLineObject(owner)
    {
        StartArrow = true;
        EndArrow = true;
    }
};

// Centre and a point on the circle; a circle in graph units.
class TGraphCircleObject : public TAbstractGraphObject
{
public:
    explicit TGraphCircleObject(QObject *owner) : TAbstractGraphObject(owner) { CanChangeStyle = false; }
    std::uint8_t GetKind() const override { return okCircle; }
    int HitDistance(double x, double y) override;
    int GetAnchorPointIndex() const override { return 0; }

protected:
    int RequiredPoints() const override { return 2; }
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width, TKXGRLineStyle style,
               bool mask) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

// Vertex and a second point; opening up or down, or left or right.
class TGraphParabolaObject : public TAbstractGraphObject
{
public:
    explicit TGraphParabolaObject(QObject *owner) : TAbstractGraphObject(owner) {}
    EditGeometry::TParabolaType ParabolaType = EditGeometry::TParabolaType::ptUpDown;
    std::uint8_t GetKind() const override;
    int HitDistance(double x, double y) override;
    // The polyline drawn for a vertex and a second point on this graph.
    TKXGraphPtArray Samples(const TKXGraphPtArray &points) const;

protected:
    int RequiredPoints() const override { return 2; }
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width, TKXGRLineStyle style,
               bool mask) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

// One point, with dotted lines to the axes and its coordinates written at
// the plot's edges; drawn even outside the plot.
class TGraphPointObject : public TAbstractGraphObject
{
public:
    explicit TGraphPointObject(QObject *owner);
    bool DrawLines = false;
    bool DrawValues = false;
    std::uint8_t GetKind() const override { return okPoint; }
    int HitDistance(double x, double y) override;

protected:
    int RequiredPoints() const override { return 1; }
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width, TKXGRLineStyle style,
               bool mask) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

// The filled kinds: hit anywhere inside (the rectangle also near its edge).
class TGraphPolygonObject : public TAbstractGraphObject
{
public:
    explicit TGraphPolygonObject(QObject *owner) : TAbstractGraphObject(owner) { CanChangeStyle = false; }
    std::uint8_t GetKind() const override { return okPolygon; }
    int HitDistance(double x, double y) override;

protected:
    int RequiredPoints() const override { return 0; }
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width, TKXGRLineStyle style,
               bool mask) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

class TGraphTriangleObject : public TGraphPolygonObject
{
public:
    explicit TGraphTriangleObject(QObject *owner) : TGraphPolygonObject(owner) {}
    std::uint8_t GetKind() const override { return okTriangle; }

protected:
    int RequiredPoints() const override { return 3; }
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

class TGraphRectangleObject : public TAbstractGraphObject
{
public:
    explicit TGraphRectangleObject(QObject *owner) : TAbstractGraphObject(owner) { CanChangeStyle = false; }
    std::uint8_t GetKind() const override { return okRectangle; }
    int HitDistance(double x, double y) override;

protected:
    int RequiredPoints() const override { return 2; }
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width, TKXGRLineStyle style,
               bool mask) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

// The quadratic curve through three points, in drawing order.
class TGraphCurve3Object : public TAbstractGraphObject
{
public:
    explicit TGraphCurve3Object(QObject *owner) : TAbstractGraphObject(owner) {}
    std::uint8_t GetKind() const override { return okCurve3; }
    int HitDistance(double x, double y) override;
    TKXGraphPtArray Samples(const TKXGraphPtArray &points, int count) const;

protected:
    int RequiredPoints() const override { return 3; }
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width, TKXGRLineStyle style,
               bool mask) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

// The natural cubic spline through its points (four when drawn).
class TGraphCurveXObject : public TAbstractGraphObject
{
public:
    explicit TGraphCurveXObject(QObject *owner) : TAbstractGraphObject(owner) {}
    std::uint8_t GetKind() const override { return okCurve4; }
    int HitDistance(double x, double y) override;

protected:
    int RequiredPoints() const override { return 0; }
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width, TKXGRLineStyle style,
               bool mask) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};
