/*
 * Works on small in-memory bitmaps and reads back single pixels. The tests follow a colour from
 * being stored with its alpha, through drawing one bitmap onto another, to composing layers over a
 * base. Direct line calls and canvas calls must land in the same pixels, and composing must leave
 * the base bitmap as it was.
 */
#include "graph/BitmapLayers.h"

#include "graph/GraphPixels.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace graphtest;

TEST(Bitmap32, ColoursKeepTheirAlpha)
{
    Bitmap32 bmp(4, 4, Color32(0, 1, 1, 0));
    EXPECT_EQ(bmp.pixel(0, 0), Color32(0, 0, 0, 0)); // fully transparent holds no colour
    bmp.setPixel(1, 1, Color32(200, 100, 50, 255));
    EXPECT_EQ(bmp.pixel(1, 1), Color32(200, 100, 50, 255));
    // Alpha must come back exactly, while red may be off by up to 2, which leaves room for
    // rounding at partial alpha.
    bmp.setPixel(2, 2, Color32(255, 0, 0, 127));
    EXPECT_EQ(AlphaComponent(bmp.pixel(2, 2)), 127);
    EXPECT_NEAR(RedComponent(bmp.pixel(2, 2)), 255, 2);
    EXPECT_EQ(bmp.pixel(-1, 0), 0u);
    EXPECT_EQ(Color32FromColor(Colors::clRed), Color32(255, 0, 0));
}

TEST(Bitmap32, DrawModes)
{
    Bitmap32 target(2, 1, Color32(0, 0, 255));
    Bitmap32 source(2, 1, Color32(255, 0, 0, 128));
    source.drawTo(target); // opaque: copied as it is
    EXPECT_EQ(AlphaComponent(target.pixel(0, 0)), 128);

    target.clear(Color32(0, 0, 255));
    source.setDrawMode(TDrawMode::dmBlend);
    source.drawTo(target);
    const TColor32 mixed = target.pixel(0, 0);
    // Source alpha 128/255 is about 0.502, so red becomes 255 * 0.502 = 128 and blue keeps 255 *
    // 0.498 = 127.
    EXPECT_EQ(AlphaComponent(mixed), 255);
    EXPECT_NEAR(RedComponent(mixed), 128, 2);
    EXPECT_NEAR(BlueComponent(mixed), 127, 2);

    target.clear(Color32(0, 0, 255));
    source.setMasterAlpha(0);
    source.drawTo(target);
    EXPECT_EQ(target.pixel(1, 0), Color32(0, 0, 255));
}

TEST(Bitmap32, CanvasAndPainterShareThePixels)
{
    Bitmap32 bmp(20, 20);
    bmp.lineF(0, 5.5, 20, 5.5, clBlack32, false, false);
    Canvas &canvas = bmp.canvas();
    canvas.pen().color = Colors::clRed;
    canvas.line(0, 10, 10, 10); // end-exclusive
    EXPECT_EQ(bmp.pixel(9, 10), Color32(255, 0, 0));
    EXPECT_EQ(bmp.pixel(10, 10), clWhite32);
    EXPECT_EQ(bmp.pixel(3, 5), clBlack32);
}

TEST(BitmapLayers, LayersComposeOverTheBaseWithoutTouchingIt)
{
    Bitmap32 base(10, 10, clWhite32);
    BitmapLayers layers;
    BitmapLayer &dot = layers.add(QRect(2, 2, 4, 4));
    EXPECT_EQ(dot.bitmap.pixel(0, 0), 0u); // transparent
    dot.bitmap.setPixel(1, 1, Color32(0, 0, 255));
    BitmapLayer &hidden = layers.add(QRect(0, 0, 10, 10));
    hidden.bitmap.clear(clBlack32);
    hidden.visible = false;

    QImage shown = layers.compose(base);
    // Layer pixel (1, 1) plus the layer's corner (2, 2) gives (3, 3) in the composed image.
    EXPECT_EQ(shown.pixel(3, 3), Color32(0, 0, 255));
    EXPECT_EQ(shown.pixel(0, 0), clWhite32);
    EXPECT_EQ(base.pixel(3, 3), clWhite32);

    // Moving a layer repaints only the composition.
    dot.location = QPoint(5, 5);
    shown = layers.compose(base);
    EXPECT_EQ(shown.pixel(6, 6), Color32(0, 0, 255));
    EXPECT_EQ(shown.pixel(3, 3), clWhite32);
    EXPECT_TRUE(layers.remove(&hidden));
    EXPECT_EQ(layers.count(), 1);
}
