// An integer rectangle by its four edges, Right and Bottom exclusive as a
// fill covers it, the way the graph lays its plot area out: the axis ends
// sit on Left and Right, Bottom and Top, and the edges are compared and
// moved one by one.
#pragma once

#include <QRect>

struct TKXRect
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    bool operator==(const TKXRect &) const = default;
};
