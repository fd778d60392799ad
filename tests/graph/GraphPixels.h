// Pixel probes shared by the drawing tests.
#pragma once

#include "graph/Bitmap32.h"

#include <QImage>
#include <vector>

namespace graphtest {

// True when the pixel differs visibly from white.
inline bool inked(Bitmap32 &bmp, int x, int y)
{
    const TColor32 c = bmp.pixel(x, y);
    const int a = AlphaComponent(c);
    // Over white: the visible darkness of the pixel.
    const int lum = (RedComponent(c) + GreenComponent(c) + BlueComponent(c)) / 3;
    const int shown = 255 - (a * (255 - lum)) / 255;
    return shown < 200;
}

inline int inkCount(Bitmap32 &bmp)
{
    int n = 0;
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x)
            n += inked(bmp, x, y);
    return n;
}

// Lengths of the alternating inked and blank runs along row y, starting
// with the first inked pixel.
inline std::vector<int> rowRuns(Bitmap32 &bmp, int y, int x0, int x1)
{
    std::vector<int> runs;
    int x = x0;
    while (x < x1 && !inked(bmp, x, y))
        ++x;
    bool state = true;
    int len = 0;
    for (; x < x1; ++x) {
        if (inked(bmp, x, y) == state) {
            ++len;
        } else {
            runs.push_back(len);
            state = !state;
            len = 1;
        }
    }
    runs.push_back(len);
    return runs;
}

inline bool sameImage(Bitmap32 &a, Bitmap32 &b)
{
    return a.image() == b.image();
}

} // namespace graphtest
