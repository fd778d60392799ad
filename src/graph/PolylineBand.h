// The band of a thick solid polyline: every point within `halfWidth` of the
// path (round joins and caps), anti-aliased and blended once per pixel, so
// a line that crosses itself is no darker where it overlaps.
//
// The band is rasterised straight into the bitmap: each segment marks the
// coverage of the pixels near it in a mask (the largest coverage of any
// segment wins), and the mask is then blended in the colour in one pass.
// A pixel's coverage is taken from the distance of its centre to the path,
// which matches the covered area of the pixel up to anti-aliasing noise.
// Segments wholly outside the bitmap cost only their bounding-box test.
#pragma once

#include "graph/Bitmap32.h"

void FillPolylineBand(Bitmap32 &bmp, const TArrayOfFixedPoint &points, double halfWidth, TColor32 color);
