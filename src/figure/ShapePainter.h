// The drawing interface of figure elements: device-pixel shapes in a fore
// (outline, text) and a back (fill) colour. Elements draw only through it,
// so tests record what an element draws and the figure control paints it
// on its bitmap (GR32ShapePainter).
#pragma once

#include "figure/ElemStyles.h"
#include "graph/Color32.h"
#include "graph/KXGRUtils.h"
#include "platform/graphics/FontValue.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class QImage;
class TKXEqDocument;

// The drawing routines' style of the same position.
inline TKXGRLineStyle ToGRLineStyle(TLineStyle style)
{
    return style == lnDashed ? grDashed : style == lnDotted ? grDotted : grSolid;
}

class TShapePainter
{
public:
    virtual ~TShapePainter() = default;

    // Colours given as content colours become opaque (system colours
    // resolved); the alpha setters replace the alpha byte only.
    virtual void SetForeColor(QMXColor color) { m_fore = SetAlpha(Color32FromColor(color), AlphaComponent(m_fore)); }
    virtual void SetBackColor(QMXColor color) { m_back = SetAlpha(Color32FromColor(color), AlphaComponent(m_back)); }
    void SetForeAlpha(int alpha) { m_fore = SetAlpha(m_fore, alpha); }
    void SetBackAlpha(int alpha) { m_back = SetAlpha(m_back, alpha); }
    TColor32 ForeColor32() const { return m_fore; }
    TColor32 BackColor32() const { return m_back; }
    // The element's pen and brush: their colours become fore and back.
    void SetPen(QMXColor color) { SetForeColor(color); }
    void SetBrush(QMXColor color) { SetBackColor(color); }

    void SetFont(const FontValue &font) { m_font = font; }
    const FontValue &Font() const { return m_font; }
    // Kept for callers; drawing takes the thickness of each LineTo.
    int Thickness = 1;
    bool AntialiasShapes = false;
    bool AntialiasText = false;

    QPoint Position() const { return m_pos; }
    virtual void MoveTo(int x, int y) { m_pos = QPoint(x, y); }

    virtual QSize TextExtent(const QString &text) = 0;
    virtual void Clear() = 0;
    virtual void TextOut(int x, int y, const QString &text) = 0;
    // Thickness 1: a one-pixel line, the position moves to (x, y). Any other
    // thickness: the band of that width, filled; the position stays.
    virtual void LineTo(int x, int y, int thickness) = 0;
    // The stipple of later styled lines and outlines; grSolid restores it.
    virtual void SetLineStyle(TKXGRLineStyle style) = 0;
    // A one-pixel line in the current stipple; the position moves.
    virtual void LineToStyled(int x, int y) = 0;
    virtual void FrameRect(const QRect &r) = 0;
    virtual void FillRect(const QRect &r) = 0;
    // Quarter arc starting at a1 (0, 90, 180 or 270 degrees) of the ellipse
    // centred at the rectangle's corner where that quarter starts.
    virtual void Arc(const QRect &r, int a1, int a2) = 0;
    virtual void Ellipse(const QRect &r) = 0;
    virtual void FilledEllipse(const QRect &r) = 0;
    virtual void Polyline(const std::vector<QPoint> &points) = 0;
    virtual void Polygon(const std::vector<QPoint> &points) = 0;
    virtual void FilledPolygon(const std::vector<QPoint> &points) = 0;
    // A picture stretched over the rectangle (smooth when AntialiasShapes);
    // its alpha is kept.
    virtual void StretchImage(const QRect &target, const QImage &image) = 0;
    // An equation or a picture with its top-left corner at (x, y).
    virtual void DrawEquation(int x, int y, TKXEqDocument &doc) = 0;
    virtual void DrawImage(int x, int y, const QImage &image) = 0;

    void Rectangle(const QRect &r, bool filled)
    {
        if (filled)
            FillRect(r);
        FrameRect(r);
    }

protected:
    TColor32 m_fore = clBlack32;
    TColor32 m_back = clWhite32;
    FontValue m_font;
    QPoint m_pos;
};
