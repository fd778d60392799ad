// A draggable point with a visible body: a marker of a pixel size (a
// translucent red disc unless a kind draws another), optional dotted guide
// lines through the point across the whole axis range, and a square hit
// area of the same half-size.
#pragma once

#include "graph/KXGraphBlob.h"

class TKXGraphShapeBlob : public TKXGraphBlob
{
public:
    explicit TKXGraphShapeBlob(QObject *owner) : TKXGraphBlob(owner) {}

    // Half-width of the marker and of the hit square, in pixels.
    int GetSize() const { return m_size; }
    void SetSize(int value) { SetAndChange(*this, m_size, value); }
    bool GetShowVertLine() const { return m_showVertLine; }
    void SetShowVertLine(bool value) { SetAndChange(*this, m_showVertLine, value); }
    bool GetShowHorzLine() const { return m_showHorzLine; }
    void SetShowHorzLine(bool value) { SetAndChange(*this, m_showHorzLine, value); }

    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override;
    TKXGraphBlob *HitTest(double x, double y) override;
    // The marker at the centre (16.16 fixed-point pixels).
    virtual void DrawShape(Bitmap32 &bmp, TFixedPoint centre);

private:
    int m_size = 10;
    bool m_showVertLine = false;
    bool m_showHorzLine = false;
};
