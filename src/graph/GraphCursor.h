// The drawing cursor of the drawing grapher: a small grey dot that follows
// the pointer and, while it has the keyboard focus, shows dotted cross-hair
// lines across the plot. A press on empty space does not take its focus.
#pragma once

#include "graph/KXGraphShapeBlob.h"

// A drawing hook called first with the location in graph units.
using TGraphBlobDrawEvent = std::function<void(TKXGraphBlob *sender, Bitmap32 &bmp, double x, double y)>;

inline constexpr TColor32 kCursorDotColor = Color32(153, 153, 153);

class TGraphCursor : public TKXGraphShapeBlob
{
public:
    explicit TGraphCursor(QObject *owner);

    TGraphBlobDrawEvent OnDraw;
    bool GetHideCrossHair() const { return m_hideCrossHair; }
    // No cross-hair and no dot (while a selection or text tool is active);
    // the cursor still follows the pointer.
    void SetHideCrossHair(bool value);

    void DoFocusGained() override;
    void DoFocusLost() override;
    void DrawShape(Bitmap32 &bmp, TFixedPoint centre) override;

private:
    // Follows the pointer, keeps a sticky focus, 3 pixels; the cross-hair
    // shows exactly while the cursor is focused.
    void applyLook();
    bool m_hideCrossHair = false;
};
