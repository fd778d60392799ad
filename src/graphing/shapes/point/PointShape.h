// The point shapes: a point, and the region a student fills by clicking
// one point inside it (graded as a point there). Their drawn objects,
// tools and rows (RegisterShapes_point); the edit objects that grade them
// are in QMXXYGraphEditPoint.h beside it.
#pragma once

#include "graph/KXGraphRegion.h"
#include "graphing/tools/GraphObjects.h"
#include "graphing/tools/GraphTools.h"

// One point, with dotted lines to the axes and its coordinates written at
// the plot's edges; drawn even outside the plot.
class TGraphPointObject : public TAbstractGraphObject
{
public:
    explicit TGraphPointObject(QObject *owner);
    bool DrawLines = false;
    bool DrawValues = false;
    int HitDistance(double x, double y) override;
    void HidePointValues() override { DrawValues = false; }

protected:
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

// A filled region of the graph: the surface around its one point that the
// plot outlines close off, with a paint-bucket marker at the point.
class TGraphRegionObject : public TKXGraphRegion, public IEditableGraphObject
{
public:
    explicit TGraphRegionObject(QObject *owner);
    ~TGraphRegionObject() override;
    // The label beside the rightmost point, every time.
    void PlaceLabel() override;

    int HitDistance(double x, double y) override;
    void DrawObject(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color) override;
    TKXGraphPart *GetObject() override { return this; }
    void SetColor(TColor color) override { TKXGraphRegion::SetColor(color); }
    TColor GetColor() const override { return TKXGraphRegion::GetColor(); }
    std::uint8_t GetKind() const override { return okRegion; }
    bool KeepsLabelPlace() const override { return false; }
    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override;
    void PaintMarker(Bitmap32 &bmp) override;
    std::unique_ptr<TKXGraphPart> Clone() const override;

protected:
    bool LabelHasOwner() const override { return false; }
};

// One click places a point.
class TPointGraphTool : public TFixedClicksTool
{
public:
    TPointGraphTool() : TFixedClicksTool(1) {}
};

// One click fills the region around it; the preview is the marker at the
// cursor.
class TRegionGraphTool : public TFixedClicksTool
{
public:
    TRegionGraphTool() : TFixedClicksTool(1) {}
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};
