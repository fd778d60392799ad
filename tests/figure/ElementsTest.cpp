/*
 * Draws single figure elements into a RecordingPainter, which notes each call as text, and
 * compares those strings with the expected device coordinates. The drawn helper supplies the
 * viewport and matrix, so a test only sets up its element and reads the calls. Element coordinates
 * run upwards and device coordinates downwards: in a viewport 200 high, y 10 becomes 190. Some
 * tests also look at the element after drawing, since drawing stores measured sizes and keeps
 * point buffers for reuse.
 */
#include "figure/RecordingPainter.h"

#include "figure/ArcElement.h"
#include "figure/EllipseElement.h"
#include "figure/LineElement.h"
#include "figure/PolyElement.h"
#include "figure/TextElement.h"

#include <gtest/gtest.h>

namespace {

// A caller passes its own painter when it must set the text size beforehand or read the polygons
// afterwards. The calls are returned by value, so they outlive the local painter.
template <class T> QStringList drawn(T &element, int w = 200, int h = 200, RecordingPainter *out = nullptr)
{
    RecordingPainter local;
    RecordingPainter &painter = out ? *out : local;
    TViewPort vp = UnitViewPort(w, h);
    TMatrix3x3 m;
    element.Draw(painter, vp, m);
    return painter.calls;
}

} // namespace

TEST(FigureLine, ArrowPointsFollowSizeAndThickness)
{
    struct Case {
        QPoint from, tip;
        int size, thickness;
        TLineElement::ArrowPoints expected;
    } cases[] = {
        // Length 11, half-width 3.67, notch 7.33 back from the tip.
        {{0, 100}, {100, 100}, 11, 1, {QPoint(100, 100), QPoint(89, 96), QPoint(93, 100), QPoint(89, 104)}},
        // Thickness 3: length 17, half-width 5.67.
        {{0, 100}, {100, 100}, 11, 3, {QPoint(100, 100), QPoint(83, 94), QPoint(89, 100), QPoint(83, 106)}},
        {{50, 0}, {50, 90}, 11, 1, {QPoint(50, 90), QPoint(54, 79), QPoint(50, 83), QPoint(46, 79)}},
        {{0, 0}, {30, 40}, 15, 0, {QPoint(30, 40), QPoint(25, 25), QPoint(24, 32), QPoint(17, 31)}},
        // A zero-length line has no direction: every point is the tip.
        {{7, 7}, {7, 7}, 11, 1, {QPoint(7, 7), QPoint(7, 7), QPoint(7, 7), QPoint(7, 7)}},
    };
    // The points come in the order tip, one side, notch, other side. For the slanted line the
    // direction is (0.6,0.8) and the length 15, so the base centre is (30-9,40-12) = (21,28). The
    // half-width 5 puts the sides at (25,25) and (17,31), and the notch, 10 back from the tip, is
    // (24,32).
    for (const Case &c : cases) {
        TLineElement line;
        line.ArrowSize = c.size;
        line.Thickness = c.thickness;
        EXPECT_EQ(line.MakeArrowHead(c.from, c.tip), c.expected) << c.tip.x() << "," << c.tip.y() << " t" << c.thickness;
    }
}

TEST(FigureLine, StopsAtTheNotchAndDrawsDashedLinesThin)
{
    TLineElement line;
    line.SetScaleX("100");
    line.SetPositionY(100);
    line.ArrowStyle = arBoth;
    line.Thickness = 1;
    // With a head at both ends the line is shortened at both: the notches lie 7.33 from the tips,
    // so it runs from x 7 to x 93. Drawn through to the tips, it would fill the notches.
    const QStringList calls = drawn(line);
    EXPECT_TRUE(calls.contains("MoveTo (7,100)")) << calls.join('\n').toStdString();
    EXPECT_TRUE(calls.contains("LineTo (93,100) 1"));
    EXPECT_TRUE(calls.contains("FilledPolygon (100,100) (89,96) (93,100) (89,104)"));
    EXPECT_TRUE(calls.contains("FilledPolygon (0,100) (11,104) (7,100) (11,96)"));

    TLineElement dashed;
    dashed.SetScaleX("50");
    dashed.Style = lnDashed;
    dashed.Thickness = 4;
    const QStringList d = drawn(dashed);
    // QStringList::contains compares whole entries, so this also proves that the styled call
    // records no width, although Thickness is 4. The next check looks for "LineTo (" with its
    // bracket, which "LineToStyled (" does not match.
    EXPECT_TRUE(d.contains("LineToStyled (50,200)")) << d.join('\n').toStdString();
    EXPECT_FALSE(d.join(' ').contains("LineTo ("));
    // A line keeps ScaleY "0" whatever it is given.
    dashed.SetScaleY("7");
    EXPECT_EQ(dashed.ScaleY(), "0");
}

TEST(FigureEllipse, UprightCurvesTiltedPolygonsAndCappedCounts)
{
    struct Case {
        const char *angle, *w, *h;
        QString expected; // the painter call, or "Polygon n"
    } cases[] = {
        {"30", "100", "40", "Polygon 21"},
        {"-30", "100", "40", "Polygon 21"},
        {"90", "100", "40", "Ellipse [120,50 -40x100]"},
        {"180", "100", "40", "Ellipse [50,120 100x-40]"},
        {"30", "10", "10", "Ellipse [95,105 10x-10]"},
        {"30", "10", "4", "Polygon 20"},
        {"0", "0", "40", "LineTo"},
        {"30", "1000000", "400000", "Polygon 2000"},
    };
    // Quarter turns and circles need no tilted outline, so they stay Ellipse calls: at 90 degrees
    // the 100 by 40 box around (100,100) is drawn 40 wide and 100 high. Other angles give a
    // polygon whose point count grows with the size but stops at 2000. A zero width leaves just a
    // line. Boxes may have negative sizes, as in -40x100 starting at x 120.
    for (const Case &c : cases) {
        TEllipseElement e;
        e.SetRotation(c.angle);
        e.SetScaleX(c.w);
        e.SetScaleY(c.h);
        e.SetOriginX(0.5);
        e.SetOriginY(0.5);
        e.SetPositionX(100);
        e.SetPositionY(100);
        RecordingPainter painter;
        const QStringList calls = drawn(e, 200, 200, &painter);
        const QString got = calls.isEmpty() ? QString() : calls.last();
        if (QString(c.expected).startsWith("Polygon")) {
            ASSERT_EQ(painter.polygons.size(), 1u) << c.angle << " " << c.w;
            EXPECT_EQ(QStringLiteral("Polygon %1").arg(painter.polygons[0].size()), c.expected) << c.angle << " " << c.w;
            EXPECT_LE(e.PointCapacity(), size_t(2500));
        } else {
            EXPECT_TRUE(got.startsWith(c.expected)) << c.angle << " " << c.w << ": " << got.toStdString();
        }
    }
}

TEST(FigureEllipse, PointBufferIsKeptWhileTheCountFits)
{
    TEllipseElement e;
    e.SetRotation("30");
    e.SetScaleX("100");
    e.SetScaleY("40");
    drawn(e);
    const size_t capacity = e.PointCapacity();
    // 1.25 x 21 is 26.25, cut to 26. The spare room is what lets the 23 points below fit without a
    // new buffer.
    EXPECT_EQ(capacity, 26u); // 1.25 x 21
    e.SetScaleY("44");        // 23 points: still fits
    drawn(e);
    EXPECT_EQ(e.PointCapacity(), capacity);
    EXPECT_EQ(e.Points().size(), 23u);
}

TEST(FigureArc, QuarterCentredBetweenItsEnds)
{
    struct Case {
        const char *w, *h;
        QString expected;
    } cases[] = {
        {"40", "30", "Arc [10,160 40x30] 270 360"},
        {"40", "-30", "Arc [10,190 40x30] 0 90"},
        {"-40", "30", "Arc [-30,160 40x30] 180 270"},
        {"-40", "-30", "Arc [-30,190 40x30] 90 180"},
    };
    // The position (10,10) is device point (10,190). The sign of each size tells to which side the
    // box extends: width -40 moves its left edge from 10 to -30, and height -30 moves its top from
    // 160 to 190. The recorded box has positive sizes, so the signs survive only in the choice of
    // quarter.
    for (const Case &c : cases) {
        TArcElement a;
        a.SetScaleX(c.w);
        a.SetScaleY(c.h);
        a.SetPositionX(10);
        a.SetPositionY(10);
        EXPECT_EQ(drawn(a).last(), c.expected) << c.w << " " << c.h;
    }
}

TEST(FigurePoly, TriangleCoversItsScaledBox)
{
    TPolygonElement p;
    TDoublePtList pts;
    pts.Add(0, 0), pts.Add(1, 0), pts.Add(0.5, 1);
    p.SetPoints(pts);
    p.SetScaleX("80");
    p.SetScaleY("60");
    p.SetPositionX(10);
    p.SetPositionY(10);
    p.FillStyle = fSolid;
    // Points are fractions of the scaled box, measured from the position: (0.5,1) gives x 10 + 0.5
    // x 80 = 50 and y 100 - (10 + 60) = 30.
    EXPECT_TRUE(drawn(p, 100, 100).contains("FilledPolygon (10,90) (90,90) (50,30)"));
    // The same count reuses the device points; a new count replaces them.
    const QPoint *before = p.DevicePoints().data();
    p.SetPoints(pts);
    EXPECT_EQ(p.DevicePoints().data(), before);
    p.SetPoints(TDoublePtList());
    EXPECT_TRUE(p.DevicePoints().empty());

    TPolylineElement single;
    TDoublePtList one;
    one.Add(0.5, 0.5);
    single.SetPoints(one);
    single.SetScaleX("10");
    single.SetScaleY("10");
    EXPECT_TRUE(drawn(single).contains("Polyline (5,195)"));
}

TEST(FigureText, BoxIsMeasuredCentredAndUpright)
{
    struct Case {
        const char *angle;
        double insertX, insertY;
        QString expected;
    } cases[] = {
        {"0", 0.5, 0.5, "TextOut (35,44) Hi"},
        {"0", 0, 0, "TextOut (50,38) Hi"},
        // A turned text stays upright with its insertion point in place.
        {"90", 0.5, 0.5, "TextOut (35,44) Hi"},
        {"135", 0, 0, "TextOut (50,38) Hi"},
    };
    for (const Case &c : cases) {
        TTextElement t;
        t.Text = "Hi";
        t.SetRotation(c.angle);
        t.SetOriginX(c.insertX);
        t.SetOriginY(c.insertY);
        t.SetPositionX(50);
        t.SetPositionY(50);
        // TextOut takes the top-left corner. The painter measures "Hi" as 30 by 12, so with
        // insertion 0.5,0.5 at device point (50,50) the corner is (50-15,50-6) = (35,44); with 0,0
        // the point is the bottom-left corner, giving (50,38).
        EXPECT_EQ(drawn(t, 100, 100).last(), c.expected) << c.angle;
        // Drawing writes the measured size back into the scales, replacing whatever they held.
        EXPECT_EQ(t.ScaleX(), "30");
        EXPECT_EQ(t.ScaleY(), "12");
    }
    // Formula and math image exclude each other; a bad formula is "!ERROR".
    TTextElement f;
    f.Text = "@DIV{a;";
    f.SetMathImage(true);
    // The later call wins: turning the formula on switches the math image off.
    f.SetFormula(true);
    EXPECT_FALSE(f.MathImage());
    EXPECT_TRUE(drawn(f).last().endsWith("!ERROR"));
    // An empty text has no box and draws nothing.
    TTextElement empty;
    RecordingPainter p;
    p.textSize = QSize(0, 12);
    EXPECT_TRUE(drawn(empty, 100, 100, &p).isEmpty());
}
