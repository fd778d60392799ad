// The shape painter of the figure control: draws on a 32-bit bitmap with
// the vector routines of the graph folder. Integer device points stand for
// pixel centres, so one-pixel lines are crisp; fills cover what lies inside
// the outline.
#pragma once

#include "figure/ShapePainter.h"

class Bitmap32;

class TGR32ShapePainter final : public TShapePainter
{
public:
    explicit TGR32ShapePainter(Bitmap32 &buffer) : m_bmp(buffer) {}

    Bitmap32 &Buffer() { return m_bmp; }
    // Anti-aliasing level of text when AntialiasText.
    int TextLevel = 2;

    void MoveTo(int x, int y) override;
    QSize TextExtent(const QString &text) override;
    // Fills the bitmap with opaque white.
    void Clear() override;
    void TextOut(int x, int y, const QString &text) override;
    void LineTo(int x, int y, int thickness) override;
    void SetLineStyle(TKXGRLineStyle style) override;
    void LineToStyled(int x, int y) override;
    void FrameRect(const QRect &r) override;
    void FillRect(const QRect &r) override;
    void Arc(const QRect &r, int a1, int a2) override;
    void Ellipse(const QRect &r) override;
    void FilledEllipse(const QRect &r) override;
    void Polyline(const std::vector<QPoint> &points) override;
    void Polygon(const std::vector<QPoint> &points) override;
    void FilledPolygon(const std::vector<QPoint> &points) override;
    void StretchImage(const QRect &target, const QImage &image) override;
    void DrawEquation(int x, int y, TKXEqDocument &doc) override;
    void DrawImage(int x, int y, const QImage &image) override;

private:
    int textLevel() const { return AntialiasText ? TextLevel : 0; }
    void outline(const std::vector<QPoint> &points, bool closed);

    Bitmap32 &m_bmp;
    TKXGRLineStyle m_style = grSolid;
};
