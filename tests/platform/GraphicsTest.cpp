/*
 * Exercises the drawing value types and the bitmap they end up in: colour names and byte order,
 * font sizes and family substitution, text measurement, the Symbol code table, pixel access and
 * flood filling. Expected sizes follow from the font's pixel size, 27 for a 20 point font at 96
 * pixels per inch. Several tests measure or draw with real fonts, so they depend on the substitute
 * families being installed, while the fake metrics give fixed figures.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/FloodFill.h"
#include "platform/graphics/FontValue.h"
#include "platform/graphics/SymbolEncoding.h"
#include "platform/graphics/TextMetrics.h"

#include "common/TestSupport.h"

#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(GraphicsColor, NamesAndValuesBothWays)
{
    // Names match in any case and with or without the "cl" prefix; a "$" starts a hexadecimal
    // value and bare digits are decimal. A system colour such as clBtnFace keeps its high bit here
    // and is not resolved to RGB.
    struct Case
    {
        const char *name;
        TColor color;
    } cases[] = {{"clRed", 0x0000FF}, {"red", 0x0000FF}, {"CLBLUE", 0xFF0000}, {"clFuchsia", 0xFF00FF},
                 {"clBtnFace", TColor(0x8000000F)}, {"$00123456", 0x123456}, {"255", 255}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = Colors::fromName(QString::fromLatin1(c.name));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.color);
    }
    EXPECT_FALSE(Colors::fromName(QStringLiteral("notacolour")).has_value());
    EXPECT_EQ(Colors::toName(Colors::clRed), QStringLiteral("clRed"));
    EXPECT_EQ(Colors::toName(Colors::clSilver), QStringLiteral("clSilver"));
    EXPECT_EQ(Colors::toName(0x123456), QStringLiteral("$00123456"));
    // 0x00BBGGRR: red is the low byte.
    EXPECT_EQ(Colors::toQColor(Colors::clRed), QColor(255, 0, 0));
    // Red 1 lands in the low byte, green 2 in the middle and blue 3 on top, which gives 0x030201.
    EXPECT_EQ(Colors::fromQColor(QColor(1, 2, 3)), 0x030201);
    // System colours resolve through a fixed table.
    EXPECT_EQ(Colors::toRgb(Colors::clWindow), Colors::clWhite);
    EXPECT_EQ(Colors::toRgb(Colors::clWindowText), Colors::clBlack);
}

TEST(GraphicsFont, PixelSizeAndFamilies)
{
    FontValue tnr(QStringLiteral("Times New Roman"), 20);
    EXPECT_EQ(tnr.pixelSize(), 27); // 20 x 96 / 72 = 26.67
    // 10 x 96 / 72 = 13.33, which rounds down to 13, where the 26.67 above rounds up; at 72 pixels
    // per inch points and pixels are the same.
    FontValue small(QStringLiteral("Arial"), 10);
    EXPECT_EQ(small.pixelSize(), 13);
    small.pixelsPerInch = 72;
    EXPECT_EQ(small.pixelSize(), 10);
    // A negative size is already a height in pixels, so the resolution does not enter: -15 gives
    // 15, not 20.
    FontValue px(QStringLiteral("Arial"), -15);
    EXPECT_EQ(px.pixelSize(), 15);

    // QFontInfo reports the font that was really matched, not the one asked for, so these lines
    // fail on a machine without the substitute families.
    EXPECT_EQ(QFontInfo(tnr.toQFont()).family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(QFontInfo(FontValue(QStringLiteral("Symbol"), 12).toQFont())
                    .family()
                    .startsWith(QStringLiteral("Standard Symbols PS")));
    EXPECT_TRUE(symbolFontInstalled());
    EXPECT_EQ(QFontInfo(FontValue(QStringLiteral("Lucida Sans Unicode"), 12).toQFont()).family(),
              QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(tnr.toQFont()).pixelSize(), 27);
}

TEST(GraphicsTextMetrics, RealFontInternalLeadingIsAscentPlusDescentMinusPixelSize)
{
    const QtTextMetrics qt;
    const FontValue tnr(QStringLiteral("Times New Roman"), 20);
    const TextMetric tm = qt.metrics(tnr);
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    // The 27 is the pixel size of the 20 point font; internal leading is what the ascent and
    // descent together take beyond it.
    EXPECT_EQ(tm.internalLeading, tm.ascent + tm.descent - 27);
    EXPECT_GT(tm.internalLeading, 0);
    EXPECT_GT(tm.ascent, 20);
    // "m" is wider than "i", and widths add up (no kerning).
    EXPECT_GT(qt.extent(tnr, QStringLiteral("m")).width(), qt.extent(tnr, QStringLiteral("i")).width());
    EXPECT_NEAR(qt.extent(tnr, QStringLiteral("AV")).width(),
                qt.extent(tnr, QStringLiteral("A")).width() + qt.extent(tnr, QStringLiteral("V")).width(), 1);
    // Bold is wider.
    FontValue bold = tnr;
    bold.style = fsBold;
    EXPECT_GT(qt.extent(bold, QStringLiteral("mmmm")).width(), qt.extent(tnr, QStringLiteral("mmmm")).width());
}

TEST(GraphicsTextMetrics, FakeFiguresAndScopedProvider)
{
    // With a pixel size of 27 the fake gives ascent 27 and descent 6, so the leading is 27 + 6 -
    // 27 = 6. An "a" or "b" is 13 wide, half the size rounded down, and an "m" the full 27.
    const FakeTextMetrics fake;
    const FontValue f(QStringLiteral("Times New Roman"), 20);
    const TextMetric tm = fake.metrics(f);
    EXPECT_EQ(tm.ascent, 27);
    EXPECT_EQ(tm.descent, 6);
    EXPECT_EQ(tm.internalLeading, 6);
    EXPECT_EQ(fake.extent(f, QStringLiteral("abm")).width(), 13 + 13 + 27);
    {
        // The static TextMetrics calls use the fake while this scope lives, hence 13 + 13 = 26.
        // Afterwards the fake must no longer be the current provider, as it is a local object that
        // dies with the test.
        ScopedTextMetrics scope(fake);
        EXPECT_EQ(TextMetrics::width(f, QStringLiteral("ab")), 26);
    }
    EXPECT_NE(&TextMetrics::current(), static_cast<const TextMetricsProvider *>(&fake));
}

TEST(GraphicsSymbol, EncodingTable)
{
    EXPECT_EQ(SymbolEncoding::toUnicode(0x61), QChar(0x03B1));  // alpha
    EXPECT_EQ(SymbolEncoding::toUnicode(0xA3), QChar(0x2264));  // less-equal
    EXPECT_EQ(SymbolEncoding::toUnicode(0x40), QChar(0x2245));  // congruent
    EXPECT_EQ(SymbolEncoding::toUnicode(0xD6), QChar(0x221A));  // radical
    EXPECT_EQ(SymbolEncoding::toUnicode(0x41), QChar(0x0391));  // Alpha
    EXPECT_EQ(SymbolEncoding::fromUnicode(QChar(0x221E)), 0xA5);
    // A character without a Symbol code gives -1, so callers must check the result before using it
    // as a byte.
    EXPECT_EQ(SymbolEncoding::fromUnicode(QChar(u'x')), -1);
}

// Counts the pixels with a grey value below 128, so faint edges of smoothed glyphs are left out.
static int darkPixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

TEST(GraphicsSymbol, SymbolGlyphPaintsAsItsUnicodeCharacter)
{
    FontValue sym(QStringLiteral("Symbol"), 20);
    Bitmap a(40, 40);
    a.canvas().setFont(sym);
    a.canvas().brush().style = BrushStyle::Clear;
    a.canvas().textOut(5, 2, QString(QChar(0x61)));
    // The same code in a text font is a Latin "a", not the alpha.
    Bitmap b(40, 40);
    b.canvas().setFont(FontValue(QStringLiteral("Times New Roman"), 20));
    b.canvas().brush().style = BrushStyle::Clear;
    b.canvas().textOut(5, 2, QStringLiteral("a"));
    // The count rules out an empty picture, which would also differ from the Latin "a" and let the
    // next check pass.
    EXPECT_GT(darkPixels(a.image()), 10);
    EXPECT_NE(a.image(), b.image());
    testsupport::saveShot(a.image(), QStringLiteral("graphics-symbol-alpha"));
}

TEST(GraphicsBitmap, PixelsAndPng)
{
    Bitmap bmp(4, 3, Colors::clRed);
    EXPECT_EQ(bmp.width(), 4);
    // Coordinates start at 0, so (3, 2) is the last pixel of a 4 x 3 bitmap.
    EXPECT_EQ(bmp.pixel(3, 2), Colors::clRed);
    bmp.setPixel(1, 1, Colors::clBlue);
    EXPECT_EQ(bmp.pixel(1, 1), Colors::clBlue);
    // Reading outside the bitmap is allowed and gives clNone.
    EXPECT_EQ(bmp.pixel(9, 9), Colors::clNone);
    EXPECT_EQ(bmp.image().format(), QImage::Format_ARGB32_Premultiplied);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bitmap.png"));
    ASSERT_TRUE(bmp.savePng(path));
    QImage back(path);
    EXPECT_EQ(back.pixelColor(1, 1), QColor(0, 0, 255));
}

TEST(GraphicsFloodFill, SurfaceAndBorder)
{
    Bitmap bmp(10, 10, Colors::clWhite);
    Canvas &c = bmp.canvas();
    c.pen().color = Colors::clBlack;
    // With a clear brush the rectangle draws its outline alone and the inside stays white, which
    // the first fill needs as its surface.
    c.brush().style = BrushStyle::Clear;
    // Right and bottom are exclusive, so each side is 8 - 2 = 6 pixels long: 36 pixels in all, 20
    // of outline and 16 inside.
    c.rectangle(2, 2, 8, 8); // outline on 2..7
    QImage &img = bmp.imageForUpdate();
    // The inside of the square is 4 x 4.
    EXPECT_EQ(floodFill(img, 4, 4, Colors::clWhite, FillMode::Surface, Colors::clRed), 16);
    EXPECT_EQ(Colors::fromQColor(img.pixelColor(3, 3)), Colors::clRed);
    // The corner is still white, so the fill did not get past the outline.
    EXPECT_EQ(Colors::fromQColor(img.pixelColor(0, 0)), Colors::clWhite);
    // Up to the black border from outside: everything but the square.
    EXPECT_EQ(floodFill(img, 0, 0, Colors::clBlack, FillMode::Border, Colors::clLime), 100 - 36);
    // Filling with the area's own colour ends.
    EXPECT_EQ(floodFill(img, 0, 0, Colors::clLime, FillMode::Surface, Colors::clLime), 64);
    // A start point outside the image fills nothing and counts 0.
    EXPECT_EQ(floodFill(img, 50, 50, Colors::clLime, FillMode::Surface, Colors::clRed), 0);
}
