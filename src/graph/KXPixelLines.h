// Whole-pixel horizontal and vertical lines, as axes, ticks, grids and
// outlines are drawn: no anti-aliasing, pixel (x, y) is the square
// [x, x+1) x [y, y+1), and each routine says whether it includes its end.
#pragma once

#include "graph/Bitmap32.h"

// Pixels x1..x2 (either order) of row y, both ends included.
void HorzLinePx(Bitmap32 &bmp, int x1, int x2, int y, TColor32 color);
// Pixels y1..y2 (either order) of column x, both ends included.
void VertLinePx(Bitmap32 &bmp, int x, int y1, int y2, TColor32 color);
// An axis-parallel line from (x1, y1) towards (x2, y2) that includes its
// start pixel and, only with includeEnd, its end pixel.
void AxisLinePx(Bitmap32 &bmp, int x1, int y1, int x2, int y2, TColor32 color, bool includeEnd);
