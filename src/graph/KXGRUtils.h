// The small drawing vocabulary shared by graphs, drawn objects and figures:
// line styles with their dash patterns, symbol shapes, the vertical
// alignment of labels and their word tables; text drawn with supersampled
// anti-aliasing; polylines of a width and style; arrow heads; polygons with
// rounded corners; the paint-bucket marker of a shaded region; the distance
// of a point from a segment. Points are 16.16 fixed-point pixels unless a
// routine says otherwise; colours are 0xAARRGGBB.
#pragma once

#include "utils/KXAlignment.h"

#include "graph/Bitmap32.h"
#include "graph/KXVectorDraw.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <array>

enum TKXGRLineStyle { grSolid, grDashed, grDotted, grDashDot };
enum TKXGRShape { grNone, grCircle, grSquare, grDiamond, grCross, grPlus, grTriangle };
// The standard horizontal alignment, in the order of its word table.
enum TKXHAlignment { taLeftJustify, taRightJustify, taCenter };

// Words of the members in member order, matched without regard to case.
inline constexpr std::array<const char *, 4> LineStyleNames{"Solid", "Dashed", "Dotted", "Dashdot"};
inline constexpr std::array<const char *, 7> ShapeNames{"None",  "Circle", "Square",  "Diamond",
                                                        "Cross", "Plus",   "Triangle"};
inline constexpr std::array<const char *, 3> VAlignmentNames{"Top", "Bottom", "Middle"};
inline constexpr std::array<const char *, 3> HAlignmentNames{"Left", "Right", "Center"};

// The stipple of each line style, one character a pixel step: "1" is the
// line's colour, anything else transparent white.
inline constexpr std::array<const char *, 4> DashPatterns{"1", "111111000000", "1100", "1111110000110000"};

// Index of `word` in a table (case ignored), or -1.
template <size_t N>
int NameIndex(const std::array<const char *, N> &table, const QString &word)
{
    for (size_t i = 0; i < N; ++i)
        if (word.compare(QLatin1String(table[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Text layout flags of DrawTextAA.
namespace TextFlags {
inline constexpr unsigned DT_LEFT = 0x0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_VCENTER = 0x4;
inline constexpr unsigned DT_WORDBREAK = 0x10;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_CALCRECT = 0x400;
inline constexpr unsigned DT_NOPREFIX = 0x800;
} // namespace TextFlags

void ApplyLineStyle(Bitmap32 &bmp, TKXGRLineStyle style, TColor32 color);

// One symbol centred at (x, y); `size` is half its width in pixels.
void DrawSymbol(Bitmap32 &bmp, TKXGRShape shape, TFixed x, TFixed y, TColor32 outline, TColor32 fill, bool filled,
                int size);

// Draws (or with DT_CALCRECT only measures, writing the size into `rect`)
// the text in the bitmap's font at anti-alias level 0..4 (clamped): level n
// renders it 2^n times larger and averages 2^n x 2^n blocks into coverage.
// The colour's alpha is the master alpha of the result. The picture is
// placed at the rectangle's top-left corner, centred in it horizontally
// with DT_CENTER and vertically with DT_VCENTER.
void DrawTextAA(Bitmap32 &bmp, const QString &text, int level, TColor32 color, QRect &rect, unsigned flags);
// Width and height that DrawTextAA gives the text without word wrap (only
// line breaks start new lines), and word-wrapped within a width.
QSize TextExtentAA(Bitmap32 &bmp, const QString &text, int level);
QSize TextExtentWrappedAA(Bitmap32 &bmp, const QString &text, int level, int maxWidth);
// The size DrawTextAA gives the text in a font, with its flags and (for a
// word break) the width to wrap at; no bitmap needed.
QSize MeasureTextAA(const FontValue &font, const QString &text, int level, unsigned flags, int width);

// Left <= Right and Top <= Bottom.
void NormalizeRect(QRect &r);

void MoveToFixed(Bitmap32 &bmp, TFixed x, TFixed y);
// A stippled anti-aliased line from the pen to (x, y), only when the target
// lies in another whole pixel than the pen; otherwise nothing, pen kept.
void LineToFixed(Bitmap32 &bmp, TFixed x, TFixed y);

// Fewer than two points draw nothing. A styled line, or a width of at most
// 0.0001, is a one-pixel line (dashes run on across the corners; exactly
// two points give three dashed lines, the middle one and one shifted by
// half the width to each side). A solid line of a width is a band reaching
// the width to each side of the path.
void DrawPolyline(Bitmap32 &bmp, const TArrayOfFixedPoint &points, TColor32 color, TKXGRLineStyle style, float width);
void DrawEllipseOutline(Bitmap32 &bmp, const TFixedRect &r, TColor32 color, TKXGRLineStyle style, float width);
// A filled triangle at the tip: `size` long, a third of it to each side.
void DrawArrowHead(Bitmap32 &bmp, TFixedPoint tail, TFixedPoint tip, TColor32 color, int size);

// The Bezier chain through the points whose corners are rounded by their
// radii (one a point; missing radii are 0, a sharp corner).
TArrayOfFixedPoint BuildRoundedPath(const TArrayOfFixedPoint &points, const TArrayOfFixed &radii, bool closed);
void DrawRoundedPolygon(Bitmap32 &bmp, const TArrayOfFixedPoint &points, const TArrayOfFixed &radii, TColor32 color,
                        int flags, bool closed, int fillMode);
void DrawRegionMarker(Bitmap32 &bmp, int x, int y, TColor32 outline, bool filled, TColor32 fill);

// Distance of (x, y) from the segment, or from its infinite line; a
// segment shorter than 0.001 gives the distance to the nearer end point.
double PointSegmentDistance(double x, double y, bool infiniteLine, double x1, double y1, double x2, double y2);
