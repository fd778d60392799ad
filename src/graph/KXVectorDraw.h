// Curved vector shapes on the 32-bit surface. Every curve is a chain of
// cubic Bezier segments in 16.16 fixed point (3k + 1 points: the start,
// then two controls and an end per segment; a straight piece has controls
// equal to its ends), flattened with a tolerance of 2 pixels into a polygon
// or polyline and drawn under a few draw flags:
//   1 anti-aliased, 3 finer anti-aliasing, 4 fill instead of outline
//   (with a fill mode: 0 even-odd, 1 non-zero), 15 plain fill followed by
//   an anti-aliased closed outline in the same colour.
// Angles are radians counted counter-clockwise on the screen: the point at
// angle a on an ellipse is (cx + rx cos a, cy - ry sin a).
#pragma once

#include "graph/Bitmap32.h"
#include "graph/Color32.h"
#include "graph/Fixed.h"
#include "platform/graphics/FontValue.h"

#include <QString>

namespace DrawFlags {
inline constexpr int AntiAlias = 1;
inline constexpr int FineAntiAlias = 2;
inline constexpr int Fill = 4;
inline constexpr int FillThenEdge = 8;
inline constexpr int Outline = AntiAlias | FineAntiAlias;               // 3
inline constexpr int FillAA = Fill | AntiAlias;                         // 5
inline constexpr int FillWithEdge = Outline | Fill | FillThenEdge;      // 15
} // namespace DrawFlags

struct TKXVectorPen
{
    TColor32 Color = clBlack32;
    TFixed Width = FixedOne;
    float EdgeSharpness = 0;
};

struct TKXVectorBrush
{
    TColor32 Color = clWhite32;
    bool Clear = false;
};

struct TFixedRect
{
    TFixed Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A 3x3 matrix mapping (x, y) to (x*m[0][0] + y*m[1][0] + m[2][0],
// x*m[0][1] + y*m[1][1] + m[2][1]), on screen coordinates (y downward).
struct TKXMatrix
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

inline constexpr double kBezierCircleHandle = 0.2761423749153967;

// --- polygons -------------------------------------------------------------
void DrawPolygon(Bitmap32 &bmp, const TArrayOfFixedPoint &points, TColor32 color, int flags, bool closed,
                 int fillMode);
void DrawPolyPolygon(Bitmap32 &bmp, const TArrayOfArrayOfFixedPoint &points, TColor32 color, int flags, bool closed,
                     int fillMode);
// Fills with the brush unless it is clear, then strokes the path with the
// pen as a band reaching the pen width to each side.
void DrawPolygonEx(Bitmap32 &bmp, const TArrayOfFixedPoint &points, bool closed, const TKXVectorPen &pen,
                   const TKXVectorBrush &brush, bool antialiased, int fillMode);

// --- Bezier chains --------------------------------------------------------
inline bool IsValidBezierChain(size_t count) { return count >= 4 && (count - 1) % 3 == 0; }
// The end points of the flattened pieces of a chain, culled against `clip`
// (all zero: no culling). Empty when the chain is invalid or lies wholly
// beyond one edge of the clip rectangle.
TArrayOfFixedPoint FlattenBezierChain(const TArrayOfFixedPoint &chain, const TFixedRect &clip);
void DrawBezierChain(Bitmap32 &bmp, const TArrayOfFixedPoint &chain, TColor32 color, int flags, bool closed,
                     int fillMode);
void DrawBezierChainEx(Bitmap32 &bmp, const TArrayOfFixedPoint &chain, bool closed, const TKXVectorPen &pen,
                       const TKXVectorBrush &brush, bool antialiased, int fillMode);
void DrawBezierChains(Bitmap32 &bmp, const TArrayOfArrayOfFixedPoint &chains, TColor32 color, int flags, bool closed,
                      int fillMode);

// --- ellipses, arcs, pies -------------------------------------------------
TArrayOfFixedPoint EllipseChain(const TFixedRect &r);
void DrawEllipse(Bitmap32 &bmp, const TFixedRect &r, TColor32 color, int flags);
void DrawEllipseEx(Bitmap32 &bmp, const TFixedRect &r, const TKXVectorPen &pen, const TKXVectorBrush &brush,
                   bool antialiased);
TArrayOfFixedPoint RotatedEllipseChain(TFixedPoint centre, TFixed width, TFixed height, double angle);
void DrawRotatedEllipse(Bitmap32 &bmp, TFixedPoint centre, TFixed width, TFixed height, double angle, TColor32 color,
                        int flags);
// Appends the arc from angle s to angle e: four points when the chain is
// empty, else three a segment continuing from the chain's last point. Arcs
// of a half turn or more are split in halves; an arc whose angle times
// (rx + ry) in fixed units is below 100 adds nothing.
void AppendArcBezier(TFixedPoint centre, TFixed rx, TFixed ry, double s, double e, TArrayOfFixedPoint &chain);
void DrawArc(Bitmap32 &bmp, TFixedPoint centre, TFixed rx, TFixed ry, double s, double e, TColor32 color, int flags);
void DrawEllipsePie(Bitmap32 &bmp, TFixedPoint centre, TFixed rx, TFixed ry, double s, double e, TColor32 color,
                    int flags);
void DrawPie(Bitmap32 &bmp, TFixedPoint centre, TFixed radius, double s, double e, TColor32 color, int flags);

// --- smooth curves and rounded corners -------------------------------------
// The cardinal spline through the points (tension 0: Catmull-Rom): 3n - 2
// points open, 3n + 1 closed; empty for fewer than three points.
TArrayOfFixedPoint BuildSmoothCurve(const TArrayOfFixedPoint &points, bool closed, double tension);
void DrawSmoothCurves(Bitmap32 &bmp, const TArrayOfArrayOfFixedPoint &points, TColor32 color, double tension,
                      bool closed, int flags);

struct TKXCornerFillet
{
    TFixedPoint T1, T2, Centre; // tangent points on BA and BC, arc centre
    double StartAngle = 0;
    double Sweep = 0;
};
// The rounding of corner B between A and C with radius r. A degenerate
// corner (two equal points, or a straight or folded-back one) stays sharp:
// both tangent points and the centre are B and the angles 0.
TKXCornerFillet CornerFillet(TFixedPoint a, TFixedPoint b, TFixedPoint c, TFixed r);
// Appends to a chain the straight piece to the corner's first tangent point
// (when the chain has points), the arc, and when `openNext` the second
// tangent point again as the first control of the next straight piece.
void AppendRoundedCorner(TFixedPoint a, TFixedPoint b, TFixedPoint c, TFixed r, TArrayOfFixedPoint &chain,
                         bool openNext);

// --- text as outlines -----------------------------------------------------
// Draws the text as filled glyph outlines transformed by the matrix (its
// linear part), the baseline origin of the first character at (x, y); the
// pen advances by each character's width mapped through the matrix.
void DrawGlyphText(Bitmap32 &bmp, const FontValue &font, TFixed x, TFixed y, const QString &text, TColor32 color,
                   int flags, const TKXMatrix &matrix);
