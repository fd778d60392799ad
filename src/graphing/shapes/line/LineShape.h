// The line shapes: a segment between two points, and the single and double
// arrow lines that are lines with heads at their ends. Their drawn object,
// their tool and their rows (RegisterShapes_line); the edit objects that
// grade them are QMXXYGraphEditLine.h and the two arrow files beside it.
#pragma once

#include "graphing/tools/GraphObjects.h"
#include "graphing/tools/GraphTools.h"

// The segment between two points, with arrow heads at either end.
class TGraphLineObject : public TAbstractGraphObject
{
public:
    explicit TGraphLineObject(QObject *owner) : TAbstractGraphObject(owner, 2) {}
    bool ExtendLine = false;
    bool StartArrow = false;
    bool EndArrow = false;
    std::uint8_t GetKind() const override;
    int HitDistance(double x, double y) override;

protected:
    void Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen) override;
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override;
};

// Two clicks; the preview shows the arrow heads the line will have.
class TLineGraphTool : public TFixedClicksTool
{
public:
    explicit TLineGraphTool(bool startArrow = false, bool endArrow = false)
        : TFixedClicksTool(2), StartArrow(startArrow), EndArrow(endArrow)
    {
    }
    bool StartArrow, EndArrow;
    void DrawPreview(Bitmap32 &bmp, double x, double y) override;
};
