// Renders a sample of the drawing vocabulary (symbols, dashes, widths,
// arrows, curves, anti-aliased and outline text) and compares it with the
// golden picture under tests/fixtures/graph/golden. With QB_UPDATE_GOLDEN=1
// the golden picture is written instead.
#include "graph/KXGRUtils.h"

#include "graph/GraphPixels.h"
#include "common/GoldenImage.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
const TColor32 kBlue = Color32(0, 70, 200), kRed = Color32(220, 30, 30), kGreen = Color32(0, 140, 60);

// The box is 400 pixels wide whatever the text. The level samples in drawText start only 80 pixels
// apart, so their boxes overlap and only short texts keep them from running into each other.
void label(Bitmap32 &bmp, int x, int y, const QString &text, int level = 2)
{
    QRect r(x, y, 400, 20);
    DrawTextAA(bmp, text, level, Color32(40, 40, 40), r, 0);
}

void drawSymbols(Bitmap32 &bmp)
{
    label(bmp, 10, 4, QStringLiteral("Symbols: outlined, filled"));
    // The loop value is symbol, index into ShapeNames and column number at once, so the values
    // from grCircle to grTriangle must stay consecutive and in the order of the name table. Value
    // 1 lands at x = 30, value 2 at x = 75.
    for (int shape = grCircle; shape <= grTriangle; ++shape) {
        const double x = 30 + (shape - 1) * 45;
        DrawSymbol(bmp, TKXGRShape(shape), Fixed(x), Fixed(38), kBlue, kRed, false, 8);
        DrawSymbol(bmp, TKXGRShape(shape), Fixed(x), Fixed(66), kBlue, kRed, true, 8);
        // At 44 pixels the name box is one less than the column pitch of 45, so neighbouring names
        // cannot overlap.
        QRect r(int(x) - 22, 80, 44, 14);
        DrawTextAA(bmp, QString::fromLatin1(ShapeNames[size_t(shape)]), 2, Color32(40, 40, 40), r,
                   TextFlags::DT_CENTER);
    }
}

void drawLines(Bitmap32 &bmp)
{
    label(bmp, 10, 104, QStringLiteral("Dashes run on across corners; widths 0, 1, 3"));
    for (int style = grSolid; style <= grDashDot; ++style) {
        const double y = 134 + style * 22;
        TArrayOfFixedPoint zig;
        // Seven points, alternately 8 pixels below and above y. Each piece is about 35.8 pixels
        // long, no multiple of a dash period, so a pattern that restarted at the corners would
        // change the picture.
        for (int i = 0; i <= 6; ++i)
            zig.push_back(FixedPoint(14 + i * 32, y + (i % 2 ? -8 : 8)));
        DrawPolyline(bmp, zig, clBlack32, TKXGRLineStyle(style), 0);
        QRect r(222, int(y) - 8, 60, 16);
        DrawTextAA(bmp, QString::fromLatin1(LineStyleNames[size_t(style)]), 2, Color32(40, 40, 40), r, 0);
    }
    DrawPolyline(bmp, {FixedPoint(290, 130), FixedPoint(330, 160), FixedPoint(370, 130)}, kGreen, grSolid, 1);
    DrawPolyline(bmp, {FixedPoint(290, 175), FixedPoint(330, 205), FixedPoint(370, 175)}, kGreen, grSolid, 3);
    // With only two points a wide dashed line is drawn as three thin parallel ones, which the
    // polylines above do not exercise.
    DrawPolyline(bmp, {FixedPoint(390, 130), FixedPoint(470, 200)}, kRed, grDashed, 3);
}

void drawArrowsAndCurves(Bitmap32 &bmp)
{
    label(bmp, 10, 214, QStringLiteral("Arrows, ellipse, arc, pie, smooth curve, rounded, marker"));
    const TFixedPoint c = FixedPoint(50, 265);
    for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4;
        // Pixel rows grow downwards, hence the minus before the sine: i = 2 gives the angle pi / 2
        // and the tip (50, 233), straight above the centre.
        const TFixedPoint tip = FixedPoint(50 + 32 * std::cos(a), 265 - 32 * std::sin(a));
        DrawPolyline(bmp, {c, tip}, clBlack32, grSolid, 0);
        DrawArrowHead(bmp, c, tip, clBlack32, 10);
    }
    DrawEllipseOutline(bmp, TFixedRect{Fixed(100), Fixed(240), Fixed(160), Fixed(290)}, kBlue, grSolid, 1.5f);
    DrawRotatedEllipse(bmp, FixedPoint(130, 265), Fixed(50), Fixed(16), pi / 6, SetAlpha(kRed, 140),
                       DrawFlags::FillWithEdge);
    DrawArc(bmp, FixedPoint(200, 270), Fixed(25), Fixed(25), 0, 1.5 * pi, kGreen, DrawFlags::Outline);
    DrawPie(bmp, FixedPoint(260, 265), Fixed(25), pi / 6, pi, kBlue, DrawFlags::FillWithEdge);
    DrawSmoothCurves(bmp, {{FixedPoint(300, 290), FixedPoint(320, 240), FixedPoint(345, 280), FixedPoint(370, 245)}},
                     kRed, 0, false, DrawFlags::Outline);
    DrawRoundedPolygon(bmp, {FixedPoint(385, 242), FixedPoint(440, 242), FixedPoint(440, 290), FixedPoint(385, 290)},
                       TArrayOfFixed(4, Fixed(8)), Color32(200, 200, 230), DrawFlags::FillAA, true, 0);
    DrawRegionMarker(bmp, 458, 268, clBlack32, true, kGreen);
}

void drawText(Bitmap32 &bmp)
{
    for (int level = 0; level <= 4; ++level)
        label(bmp, 10 + level * 80, 300, QStringLiteral("Level %1").arg(level), level);
    const FontValue font(QStringLiteral("Times New Roman"), 18, fsItalic);
    DrawGlyphText(bmp, font, Fixed(10), Fixed(345), QStringLiteral("Glyph text: y = f(x)"), kBlue, 7, TKXMatrix{});
    TKXMatrix up;
    // Only the upper left 2 by 2 part is replaced, by a quarter turn; the other entries keep their
    // default values.
    up.m[0][0] = 0, up.m[0][1] = -1, up.m[1][0] = 1, up.m[1][1] = 0;
    DrawGlyphText(bmp, FontValue(QStringLiteral("Arial"), 12), Fixed(470), Fixed(350), QStringLiteral("Rotated title"),
                  clBlack32, 7, up);
}

} // namespace

TEST(GraphDrawingSample, MatchesGolden)
{
    Bitmap32 bmp(480, 360, clWhite32);
    // Captions and names are drawn in the bitmap's own font, so it has to be set before the first
    // of the four painters runs. The glyph texts in drawText bring their own fonts.
    bmp.setFont(FontValue(QStringLiteral("Arial"), 9));
    drawSymbols(bmp);
    drawLines(bmp);
    drawArrowsAndCurves(bmp);
    drawText(bmp);

    EXPECT_TRUE(testsupport::matchesGolden(bmp.image(), QStringLiteral("graph"), QStringLiteral("drawing-sample")));
}
