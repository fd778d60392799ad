/*
 * Sets up a pointer-following blob whose cross-hair depends on focus and on m_hideCrossHair; each
 * change of either runs applyLook() again.
 */
#include "graph/GraphCursor.h"

#include "graph/KXGRUtils.h"

TGraphCursor::TGraphCursor(QObject *owner) : TKXGraphShapeBlob(owner)
{
    applyLook();
}

void TGraphCursor::applyLook()
{
    // Both lines are switched off first, so only the focused, unhidden case below turns them on.
    SetShowVertLine(false);
    SetShowHorzLine(false);
    SetTrackMouse(true);
    StickyFocus = true;
    SetSize(3);
    if (GetFocused() && !m_hideCrossHair) {
        SetShowVertLine(true);
        SetShowHorzLine(true);
    }
    Changed();
}

void TGraphCursor::SetHideCrossHair(bool value)
{
    m_hideCrossHair = value;
    applyLook();
}

void TGraphCursor::DoFocusGained()
{
    applyLook();
    TKXGraphShapeBlob::DoFocusGained();
}

void TGraphCursor::DoFocusLost()
{
    applyLook();
    TKXGraphShapeBlob::DoFocusLost();
}

void TGraphCursor::DrawShape(Bitmap32 &bmp, TFixedPoint centre)
{
    // The hook runs before the dot, which therefore lies on top, and it runs even when the dot is
    // hidden.
    if (OnDraw)
        OnDraw(this, bmp, GetLocationX(), GetLocationY());
    if (!m_hideCrossHair)
        DrawSymbol(bmp, grCircle, centre.X, centre.Y, kCursorDotColor, kCursorDotColor, true, GetSize());
}
