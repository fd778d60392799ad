// The vertex handle by which a selected drawn object is reshaped: a small
// square (or round) body in blue, its inner fill orange while it has the
// keyboard focus; hit within 4 pixels although drawn 3 pixels wide. The two
// handle pictures are shared with the drawn objects.
#pragma once

#include "graph/GraphCursor.h"

inline constexpr TColor32 HandleLineColor = Color32(51, 102, 204);
inline constexpr TColor32 HandleFillColor = Color32(64, 128, 255);
inline constexpr TColor32 HandleFocusColor = Color32(255, 203, 90);

// A handle at a point (16.16 fixed-point pixels).
void DrawSquareHandle(Bitmap32 &bmp, TFixed x, TFixed y, bool focused);
void DrawRoundHandle(Bitmap32 &bmp, TFixed x, TFixed y, bool focused);

class TGraphHandle : public TKXGraphShapeBlob
{
public:
    explicit TGraphHandle(QObject *owner);

    TGraphBlobDrawEvent OnDraw;
    bool GetRoundHandle() const { return m_roundHandle; }
    void SetRoundHandle(bool value) { SetAndChange(*this, m_roundHandle, value); }
    // Only OnDraw draws.
    bool GetHideHandle() const { return m_hideHandle; }
    void SetHideHandle(bool value) { SetAndChange(*this, m_hideHandle, value); }

    void DoFocusGained() override;
    void DoFocusLost() override;
    void DrawShape(Bitmap32 &bmp, TFixedPoint centre) override;

private:
    void applyLook();
    bool m_roundHandle = false;
    bool m_hideHandle = false;
};
