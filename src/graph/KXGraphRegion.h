// A shaded area of a graph: the connected surface around a seed point that
// the outlines of the plots close off, filled in one colour. The graph's
// region pass computes every fill off screen on a mask of the plot outlines
// (KXGraphRegionPass.cpp); Draw fills from the seed on such a mask. A
// region can also show a paint-bucket marker at its seed.
#pragma once

#include "graph/KXGraphPart.h"

class TKXGraphRegion : public TKXGraphPart
{
public:
    // The marker's colour unless set: black at half coverage.
    static constexpr TColor32 DefaultMarkerColor = Color32(0, 0, 0, 127);

    explicit TKXGraphRegion(QObject *owner) : TKXGraphPart(owner, TKXGraphPartKind::Region) {}

    TColor GetColor() const { return m_color; }
    void SetColor(TColor value) { SetAndChange(*this, m_color, value); }
    double GetLocationX() const { return m_locationX; }
    void SetLocationX(double value) { SetAndChange(*this, m_locationX, value); }
    double GetLocationY() const { return m_locationY; }
    void SetLocationY(double value) { SetAndChange(*this, m_locationY, value); }
    // Pixels; a positive OffsetY moves the seed up.
    int GetOffsetX() const { return m_offsetX; }
    void SetOffsetX(int value) { SetAndChange(*this, m_offsetX, value); }
    int GetOffsetY() const { return m_offsetY; }
    void SetOffsetY(int value) { SetAndChange(*this, m_offsetY, value); }
    bool DrawMarker = false;
    TColor32 MarkerCOlor = DefaultMarkerColor;

    // The seed pixel: the location through the axes, moved by the offsets.
    QPoint SeedPixel() const;
    // Fills, four-connected, the surface of maskColor around the seed with
    // the region's colour (opaque). A seed outside the bitmap, or on a pixel
    // of another colour, fills nothing.
    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override;
    // The paint-bucket marker at the seed, when DrawMarker is set.
    virtual void PaintMarker(Bitmap32 &bmp);

protected:
    // Moves the seed without a repaint (a kind that keeps its seed elsewhere
    // brings it up to date while it draws).
    void StoreLocation(double x, double y)
    {
        m_locationX = x;
        m_locationY = y;
    }

private:
    TColor m_color = Colors::clRed;
    int m_offsetX = 0;
    int m_offsetY = 0;
    double m_locationX = 0;
    double m_locationY = 0;
};

// Fills, four-connected, the pixels of `surface` (compared as stored,
// premultiplied) connected to (x, y) with `fill`; returns how many. Nothing
// for a seed outside the image or not of the surface colour.
int FillSurface4(QImage &image, int x, int y, QRgb surface, QRgb fill);
