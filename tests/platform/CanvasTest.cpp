#include "platform/graphics/Bitmap.h"
#include "platform/graphics/RecordingCanvas.h"
#include "platform/graphics/TextMetrics.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

bool dark(Bitmap &b, int x, int y)
{
    return qGray(b.image().pixel(x, y)) < 128;
}

} // namespace

TEST(CanvasPainter, LinesLeaveOutTheirEndPixel)
{
    Bitmap b(20, 20);
    Canvas &c = b.canvas();
    c.line(2, 5, 10, 5);
    c.line(15, 2, 15, 9);
    c.line(0, 12, 6, 18); // diagonal
    for (int x = 2; x < 10; ++x)
        EXPECT_TRUE(dark(b, x, 5)) << x;
    EXPECT_FALSE(dark(b, 10, 5));
    EXPECT_FALSE(dark(b, 1, 5));
    EXPECT_TRUE(dark(b, 15, 8));
    EXPECT_FALSE(dark(b, 15, 9));
    EXPECT_TRUE(dark(b, 5, 17));
    EXPECT_FALSE(dark(b, 6, 18));
}

// Level and upright thin lines are filled as rectangles on pixels: they
// must cover exactly the pixels the line drawer gives them, in either
// direction, inside and across a clip, and with the origin moved.
TEST(CanvasPainter, StraightThinLinesCoverTheLineDrawersPixels)
{
    struct Case
    {
        QPoint from, to;
    };
    const Case cases[] = {
        {{2, 5}, {30, 5}}, {{30, 7}, {2, 7}},   {{4, 2}, {4, 30}}, {{6, 30}, {6, 2}},
        {{9, 9}, {11, 9}}, {{12, 12}, {12, 14}}, {{0, 0}, {39, 0}}, {{-5, 20}, {50, 20}},
    };
    const QRect clips[] = {QRect(), QRect(3, 3, 10, 30), QRect(0, 6, 40, 2)};
    for (const QRect &clip : clips) {
        for (const QPoint origin : {QPoint(0, 0), QPoint(3, -2)}) {
            for (const Case &k : cases) {
                QImage drawn(40, 40, QImage::Format_ARGB32_Premultiplied);
                drawn.fill(Qt::white);
                QImage expected = drawn;
                {
                    QPainter p(&drawn);
                    if (!clip.isNull())
                        p.setClipRect(clip);
                    PainterCanvas c(p);
                    c.setOrigin(origin);
                    c.pen().color = Colors::clRed;
                    c.line(k.from.x(), k.from.y(), k.to.x(), k.to.y());
                }
                {
                    // The line drawer, as thin lines were drawn before:
                    // a one-pixel pen up to the point before the end.
                    QPainter p(&expected);
                    if (!clip.isNull())
                        p.setClipRect(clip);
                    QPen pen(Qt::red);
                    pen.setWidth(0);
                    pen.setCapStyle(Qt::SquareCap);
                    pen.setJoinStyle(Qt::RoundJoin);
                    p.setPen(pen);
                    const QPoint step((k.to.x() > k.from.x()) - (k.to.x() < k.from.x()),
                                      (k.to.y() > k.from.y()) - (k.to.y() < k.from.y()));
                    p.drawLine(k.from + origin, k.to - step + origin);
                }
                ASSERT_EQ(drawn, expected) << k.from.x() << "," << k.from.y() << " to " << k.to.x() << "," << k.to.y()
                                           << " clip " << clip.x() << "," << clip.y() << " origin " << origin.x();
            }
        }
    }
}

// The canvas keeps a painter's pen when it already is the one a call needs:
// a later call in another colour, width or style, or after the caller
// changed the painter's pen, must never draw with the one kept.
TEST(CanvasPainter, EachCallDrawsWithItsOwnPenAfterAnyOther)
{
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    PainterCanvas c(p);
    c.pen().color = Colors::clRed;
    c.line(0, 2, 50, 2);
    c.setFont(FontValue(QStringLiteral("Times New Roman"), 20, fsNone, Colors::clBlue));
    c.brush().style = BrushStyle::Clear;
    c.textOut(0, 5, QStringLiteral("H"));
    c.line(0, 35, 50, 35); // red again after the blue text
    p.setPen(QPen(Qt::green, 5));
    c.line(55, 0, 55, 30); // thin and red after the caller's wide green pen
    c.pen().style = PenStyle::Dot;
    c.line(0, 38, 50, 38);
    p.end();
    EXPECT_EQ(image.pixelColor(10, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(10, 35), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(55, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(54, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(56, 10), QColor(Qt::white));
    int blue = 0, dots = 0;
    for (int y = 5; y < 33; ++y)
        for (int x = 0; x < 50; ++x)
            blue += image.pixelColor(x, y) == QColor(Qt::blue);
    for (int x = 0; x < 50; ++x)
        dots += image.pixelColor(x, 38) == QColor(Qt::red);
    EXPECT_GT(blue, 0);
    EXPECT_GT(dots, 5);
    EXPECT_LT(dots, 45); // dotted, not solid
}

TEST(CanvasPainter, RectangleCoversUpToRightAndBottomExclusive)
{
    Bitmap b(12, 12);
    Canvas &c = b.canvas();
    c.brush().color = Colors::clRed;
    c.rectangle(2, 2, 7, 6);
    EXPECT_TRUE(dark(b, 2, 2));
    EXPECT_TRUE(dark(b, 6, 5));
    EXPECT_FALSE(dark(b, 7, 5));
    EXPECT_FALSE(dark(b, 6, 6));
    EXPECT_EQ(b.pixel(4, 4), Colors::clRed); // fill inside the outline
}

// A rectangle's outline is drawn in the canvas's own pen, whatever the
// painter held before: the caller's pen (a wide one, or none), or the
// canvas's own pen of an earlier call. A band as deep as the pen runs
// inside the rectangle's edges, and nothing lies outside them.
TEST(CanvasPainter, RectangleOutlineTakesTheCanvasPenNotThePaintersOwn)
{
    struct Before {
        const char *what;
        void (*set)(QPainter &, Canvas &);
    };
    const Before befores[] = {
        {"a fresh painter", [](QPainter &, Canvas &) {}},
        {"the canvas's blue line",
         [](QPainter &, Canvas &c) {
             const Pen kept = c.pen();
             c.pen() = Pen{Colors::clBlue, 1, PenStyle::Solid};
             c.line(0, 45, 50, 45);
             c.pen() = kept;
         }},
        {"the caller's wide green pen", [](QPainter &p, Canvas &) { p.setPen(QPen(Qt::green, 5)); }},
        {"the caller's empty pen", [](QPainter &p, Canvas &) { p.setPen(Qt::NoPen); }},
    };
    // The rectangle covers x 10..29 and y 10..24.
    const QRect r(10, 10, 20, 15);
    for (const int width : {1, 3}) {
        for (const Before &before : befores) {
            QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                PainterCanvas c(p);
                c.pen() = Pen{Colors::clRed, width, PenStyle::Solid};
                c.brush().style = BrushStyle::Clear;
                before.set(p, c);
                c.rectangle(r);
            }
            const auto at = [&image](int x, int y) { return image.pixelColor(x, y); };
            const std::string what = std::string(before.what) + ", width " + std::to_string(width);
            // The middle of each edge, from one pixel outside to one past the band.
            const int mx = r.center().x(), my = r.center().y();
            for (int d = -1; d <= width; ++d) {
                const QColor want = d < 0 || d == width ? QColor(Qt::white) : QColor(Qt::red);
                EXPECT_EQ(at(mx, r.top() + d), want) << what << ", top edge, depth " << d;
                EXPECT_EQ(at(mx, r.bottom() - d), want) << what << ", bottom edge, depth " << d;
                EXPECT_EQ(at(r.left() + d, my), want) << what << ", left edge, depth " << d;
                EXPECT_EQ(at(r.right() - d, my), want) << what << ", right edge, depth " << d;
            }
        }
    }
}

TEST(CanvasPainter, TextIsPlacedByItsTopLeftCornerInTheFontColour)
{
    Bitmap b(60, 60);
    Canvas &c = b.canvas();
    c.setFont(FontValue(QStringLiteral("Times New Roman"), 20, fsNone, Colors::clBlue));
    c.brush().style = BrushStyle::Clear;
    c.textOut(10, 10, QStringLiteral("H"));
    const QImage &img = b.image();
    int top = -1, left = -1;
    for (int y = 0; y < img.height() && top < 0; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 200) {
                top = y;
                break;
            }
    for (int x = 0; x < img.width() && left < 0; ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 200) {
                left = x;
                break;
            }
    // The cap height starts below the internal leading; the glyph begins
    // just right of x = 10.
    const TextMetric tm = QtTextMetrics().metrics(c.font());
    EXPECT_GE(top, 10 + tm.internalLeading - 1);
    EXPECT_LE(top, 10 + tm.internalLeading + 4);
    EXPECT_GE(left, 10);
    EXPECT_LE(left, 12);
    bool blue = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            blue |= img.pixelColor(x, y) == QColor(0, 0, 255);
    EXPECT_TRUE(blue);
}

TEST(CanvasPainter, ArcRunsCounterClockwiseFromStartToEnd)
{
    Bitmap b(41, 41);
    Canvas &c = b.canvas();
    // Upper half of a circle: from the right (start) counter-clockwise to the left.
    c.arc(0, 0, 41, 41, 40, 20, 0, 20);
    bool upper = false, lower = false;
    for (int x = 0; x < 41; ++x) {
        upper |= dark(b, x, 0) || dark(b, x, 1);
        lower |= dark(b, x, 39) || dark(b, x, 40);
    }
    EXPECT_TRUE(upper);
    EXPECT_FALSE(lower);
}

TEST(CanvasRecording, RecordsDeviceCoordinatesAndState)
{
    RecordingCanvas c;
    c.translate(10, 20);
    c.pen().color = Colors::clRed;
    c.line(0, 0, 5, 0);
    c.rectangle(1, 1, 4, 4);
    c.font().name = QStringLiteral("Symbol");
    c.textOut(2, 3, QStringLiteral("a"));
    c.arc(0, 0, 10, 10, 10, 5, 0, 5);
    c.polyline({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(c.lines(), (QStringList{QStringLiteral("line 10,20-15,20"), QStringLiteral("rectangle 11,21-14,24"),
                                      QStringLiteral("text 12,23 \"a\""), QStringLiteral("arc 10,20-20,30 20,25 10,25"),
                                      QStringLiteral("line 10,20-11,20"), QStringLiteral("line 11,20-11,21")}));
    EXPECT_EQ(c.ops()[0].pen.color, Colors::clRed);
    EXPECT_EQ(c.texts().first().font.name, QStringLiteral("Symbol"));
    {
        CanvasStateSaver saver(c);
        c.translate(5, 5);
        c.pen().color = Colors::clLime;
    }
    EXPECT_EQ(c.origin(), QPoint(10, 20));
    EXPECT_EQ(c.pen().color, Colors::clRed);
}
