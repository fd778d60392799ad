/*
 * Gives a movable point its look and keeps it within its permitted positions. Style, focus and
 * NumberLineMode together decide the look: UpdateAppearance sets size and guide lines, and
 * DrawShape picks the colours from the same style and focus. In number-line mode GetSnapLimits and
 * ConstrainLocation both use OverhangX, so the outermost positions agree.
 */
#include "graphing/xy/QMXXYPointCursor.h"

#include "graph/KXGRUtils.h"

#include <cmath>

namespace {

// Past-the-end moves within this distance of an axis end count as on it.
constexpr double kEndSlack = 1e-8;
constexpr int kOverhangPixels = 10;

const TColor32 kTrackingColor = Color32(153, 153, 153);
const TColor32 kRingColor = Color32(255, 203, 90);
const TColor32 kDotColor = Color32(0, 0, 0);

} // namespace

TQMXXYPointCursor::TQMXXYPointCursor(QObject *owner) : TKXGraphShapeBlob(owner) { UpdateAppearance(); }

void TQMXXYPointCursor::SetStyle(TQMXPointCursorStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    UpdateAppearance();
}

void TQMXXYPointCursor::UpdateAppearance()
{
    // Worked out first and applied once, so the marker never passes through
    // a look it does not end in.
    StickyFocus = true;
    bool guides = false;
    bool track = false;
    int size = 3;
    // Tracking is tested before focus, so a tracking marker keeps size 3 even while it is focused.
    if (m_style == pcTracking) {
        guides = !NumberLineMode;
        track = true;
    } else if (GetFocused()) {
        size = 5;
        guides = !NumberLineMode;
    }
    SetShowVertLine(guides);
    SetShowHorzLine(guides);
    SetTrackMouse(track);
    SetSize(size);
    Changed();
}

double TQMXXYPointCursor::OverhangX() const
{
    // The absolute value keeps the overhang positive whatever sign the pixel span has, so callers
    // can subtract it at the low end and add it at the high end.
    return GetGraph() ? std::abs(GetXAxis()->PixelSpanToValue(kOverhangPixels)) : 0;
}

void TQMXXYPointCursor::GetSnapLimits(double &xMin, double &xMax, double &yMin, double &yMax)
{
    if (!NumberLineMode || !GetGraph()) {
        TKXGraphShapeBlob::GetSnapLimits(xMin, xMax, yMin, yMax);
        return;
    }
    const double d = OverhangX();
    xMin = GetXAxis()->GetMinimum() - d;
    xMax = GetXAxis()->GetMaximum() + d;
    yMin = 0;
    yMax = 0;
}

void TQMXXYPointCursor::ConstrainLocation(double &x, double &y)
{
    if (NumberLineMode && GetGraph()) {
        const double lo = GetXAxis()->GetMinimum(), hi = GetXAxis()->GetMaximum();
        // Positions past an end jump to one fixed spot. On an axis from 0 to 10 where ten pixels
        // span 0.5, x = 10.2 becomes 10.5, while 10.000000001 is within the slack and goes to the
        // base class.
        if (x < lo - kEndSlack) {
            x = lo - OverhangX();
            y = 0;
            return;
        }
        if (x > hi + kEndSlack) {
            x = hi + OverhangX();
            y = 0;
            return;
        }
    }
    TKXGraphShapeBlob::ConstrainLocation(x, y);
}

void TQMXXYPointCursor::DoFocusGained()
{
    UpdateAppearance();
    TKXGraphShapeBlob::DoFocusGained();
}

void TQMXXYPointCursor::DoFocusLost()
{
    UpdateAppearance();
    TKXGraphShapeBlob::DoFocusLost();
}

void TQMXXYPointCursor::DrawShape(Bitmap32 &bmp, TFixedPoint centre)
{
    const int size = GetSize();
    if (m_style == pcTracking) {
        DrawSymbol(bmp, grCircle, centre.X, centre.Y, kTrackingColor, kTrackingColor, true, size);
    } else if (GetFocused()) {
        DrawSymbol(bmp, grCircle, centre.X, centre.Y, kRingColor, kRingColor, true, size);
        // Drawn after the ring so that it lies on top. At the focused size 5 the dot gets 5 - 2 =
        // 3, the same size as without focus.
        DrawSymbol(bmp, grCircle, centre.X, centre.Y, kDotColor, kDotColor, true, size - 2);
    } else {
        DrawSymbol(bmp, grCircle, centre.X, centre.Y, kDotColor, kDotColor, true, size);
    }
}
