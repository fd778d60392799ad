// The 32-bit drawing surface of graphs, charts and figures: a premultiplied
// ARGB bitmap with colours that carry alpha, an anti-aliasing painter for
// fractional lines and polygons, the device-context canvas of the platform
// layer for end-exclusive lines and text by the top-left corner, a font,
// a draw mode (opaque or blended, with a master alpha) used when the bitmap
// is drawn onto another one, and a fixed-point pen with a stipple pattern
// whose counter runs on from one line to the next, so the dashes of a
// polyline continue across its corners.
//
// Geometry: pixel (i, j) covers the square [i, i+1) x [j, j+1); fills cover
// what lies inside the outline, and a one-pixel line is centred on its path.
//
// A bitmap may also stand for a painter owned elsewhere (a printed page):
// it keeps its size in its own pixels, the painter's transform maps them
// onto the device, and everything drawn through painter() and canvas()
// stays vector paths and text. Such a bitmap has no pixels of its own:
// code that works on pixels asks isVector() and draws by the painter.
#pragma once

#include "graph/Color32.h"
#include "graph/Fixed.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/FontValue.h"

#include <QImage>
#include <QPointF>
#include <memory>
#include <vector>

class QPainter;

enum class TDrawMode { dmOpaque, dmBlend };

class Bitmap32
{
public:
    Bitmap32();
    Bitmap32(int width, int height, TColor32 fill = clWhite32);
    // Draws on `target` (not owned, open for the bitmap's lifetime) as on
    // a bitmap of `size`; the painter's state is restored afterwards.
    Bitmap32(QPainter &target, QSize size);
    ~Bitmap32();
    Bitmap32(const Bitmap32 &) = delete;
    Bitmap32 &operator=(const Bitmap32 &) = delete;

    // The largest part of a picture of `wanted` size that a graph may
    // allocate: no more pixels than the picture allocation limit allows
    // (four bytes each), the width kept and the height cut. A chart whose
    // legend would make it taller is drawn down to that height.
    static QSize CappedSize(QSize wanted);

    int width() const { return m_target ? m_size.width() : m_bitmap.width(); }
    int height() const { return m_target ? m_size.height() : m_bitmap.height(); }
    // True when the bitmap draws on a painter owned elsewhere (no pixels).
    bool isVector() const { return m_target != nullptr; }
    bool empty() const { return width() <= 0 || height() <= 0; }
    // Resizing keeps nothing of the old picture; the new one is `fill`. A
    // size past the allocation limit gets the capped size.
    void setSize(int width, int height, TColor32 fill = clWhite32);
    void clear(TColor32 fill);

    // Pixel access in straight (not premultiplied) ARGB; outside the bitmap
    // (and on a vector bitmap) `pixel` answers 0; `setPixel` does nothing
    // outside.
    TColor32 pixel(int x, int y);
    void setPixel(int x, int y, TColor32 color);

    // The painter for anti-aliased and sub-pixel drawing, open until
    // endPaint() or the next canvas, pixel or image access.
    QPainter &painter();
    // The device-context canvas of the platform layer (end-exclusive lines,
    // text placed by its top-left corner), on the same pixels.
    Canvas &canvas();
    void endPaint();
    // The pixels; a null image for a vector bitmap.
    const QImage &image();
    QImage &imageForUpdate();
    bool savePng(const QString &path);

    const FontValue &font() const { return m_font; }
    void setFont(const FontValue &font) { m_font = font; }

    void setDrawMode(TDrawMode mode) { m_drawMode = mode; }
    int masterAlpha() const { return m_masterAlpha; }
    void setMasterAlpha(int alpha) { m_masterAlpha = std::clamp(alpha, 0, 255); }
    // Draws `source` rectangle of this bitmap onto `target` with its top-left
    // corner at `at`: dmOpaque copies the pixels, dmBlend composes them over
    // the target with the master alpha.
    void drawTo(Bitmap32 &target, QPoint at, const QRect &source);
    void drawTo(Bitmap32 &target) { drawTo(target, QPoint(0, 0), QRect(0, 0, width(), height())); }

    // Plain lines and fills in a colour (all blend by the colour's alpha).
    // A line includes its end pixel only when `includeEnd` is set.
    void lineF(double x1, double y1, double x2, double y2, TColor32 color, bool antialiased, bool includeEnd);

    // The stipple: one colour a pixel step along a line; the counter says
    // where in the pattern the next stippled line starts.
    void setStipple(std::vector<TColor32> pattern);
    const std::vector<TColor32> &stipple() const { return m_stipple; }
    void resetStippleCounter() { m_stippleCounter = 0; }
    // The fixed-point pen of stippled lines.
    TFixedPoint penPos() const { return m_penPos; }
    void moveToF(TFixed x, TFixed y) { m_penPos = TFixedPoint{x, y}; }
    // A stippled anti-aliased line in the stipple colours; the counter
    // advances by the line's length, so consecutive lines continue the dash.
    void lineFS(TFixed x1, TFixed y1, TFixed x2, TFixed y2, bool includeEnd);
    void lineToFS(TFixed x, TFixed y);

private:
    Bitmap m_bitmap;
    std::unique_ptr<QPainter> m_painter;
    // Vector bitmaps: the painter drawn on, its canvas, the size.
    QPainter *m_target = nullptr;
    std::unique_ptr<PainterCanvas> m_targetCanvas;
    QSize m_size;
    QImage m_noPixels;
    FontValue m_font;
    TDrawMode m_drawMode = TDrawMode::dmOpaque;
    int m_masterAlpha = 255;
    std::vector<TColor32> m_stipple{clBlack32};
    double m_stippleCounter = 0;
    TFixedPoint m_penPos;
};
