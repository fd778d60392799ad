/*
 * Draws the vertex handles, both through free functions that need only a bitmap and a point, and
 * through a blob that picks the shape and passes on its focus state.
 */
#include "graph/GraphHandle.h"

#include "graph/KXGRUtils.h"

namespace {
void drawHandle(Bitmap32 &bmp, TKXGRShape shape, TFixed x, TFixed y, bool focused)
{
    // The symbol is drawn twice, at size 3 and then at size 2 on top, which leaves the line colour
    // as a rim.
    DrawSymbol(bmp, shape, x, y, HandleLineColor, HandleLineColor, true, 3);
    const TColor32 inner = focused ? HandleFocusColor : HandleFillColor;
    DrawSymbol(bmp, shape, x, y, inner, inner, true, 2);
}
} // namespace

void DrawSquareHandle(Bitmap32 &bmp, TFixed x, TFixed y, bool focused)
{
    drawHandle(bmp, grSquare, x, y, focused);
}

void DrawRoundHandle(Bitmap32 &bmp, TFixed x, TFixed y, bool focused)
{
    drawHandle(bmp, grCircle, x, y, focused);
}

TGraphHandle::TGraphHandle(QObject *owner) : TKXGraphShapeBlob(owner)
{
    applyLook();
}

void TGraphHandle::applyLook()
{
    SetShowVertLine(false);
    SetShowHorzLine(false);
    SetTrackMouse(false);
    StickyFocus = false;
    SetSize(4);
    Changed();
}

void TGraphHandle::DoFocusGained()
{
    // Resets size, tracking and line settings on each focus change, so values set from outside do
    // not last.
    applyLook();
    TKXGraphShapeBlob::DoFocusGained();
}

void TGraphHandle::DoFocusLost()
{
    applyLook();
    TKXGraphShapeBlob::DoFocusLost();
}

void TGraphHandle::DrawShape(Bitmap32 &bmp, TFixedPoint centre)
{
    if (OnDraw)
        OnDraw(this, bmp, GetLocationX(), GetLocationY());
    // Checked after the hook, so a hidden handle still lets OnDraw paint.
    if (m_hideHandle)
        return;
    if (m_roundHandle)
        DrawRoundHandle(bmp, centre.X, centre.Y, GetFocused());
    else
        DrawSquareHandle(bmp, centre.X, centre.Y, GetFocused());
}
