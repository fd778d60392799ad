// The golden-picture comparer: tight enough that one glyph of a sample line
// moved by 2 pixels fails, loose enough for shades of anti-aliasing.
#include "common/GoldenImage.h"
#include "platform/graphics/Bitmap.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::compareImages;
using testsupport::ImageTolerance;

namespace {

// A sample line: each glyph drawn on its own at a fixed place, except the
// moved one, drawn shifted by `by`.
QImage sampleLine(const QString &family, int points, int moved = -1, QPoint by = {})
{
    const QString glyphs = QStringLiteral("y=3x+2.,-|");
    Bitmap bmp(int(glyphs.size()) * points + 20, points * 2 + 10);
    Canvas &c = bmp.canvas();
    c.setFont(FontValue(family, points));
    c.brush().style = BrushStyle::Clear;
    for (int i = 0; i < glyphs.size(); ++i) {
        const QPoint at = QPoint(10 + i * points, 5) + (i == moved ? by : QPoint());
        c.textOut(at.x(), at.y(), QString(glyphs[i]));
    }
    return bmp.image();
}

bool passes(const QImage &actual, const QImage &expected, const ImageTolerance &t = {})
{
    const testsupport::ImageComparison c = compareImages(actual, expected, t.channel);
    return c.sameSize && c.differingPixels <= t.differingPixels;
}

bool updatingGoldens() { return qEnvironmentVariable("QB_UPDATE_GOLDEN") == QLatin1String("1"); }

} // namespace

TEST(GoldenImage, AGlyphMovedTwoPixelsFailsARedrawPasses)
{
    // Text, symbol and sans fonts from small print to the equation size; the
    // thin glyphs ("|", ".", "-") moved along their strokes change the
    // fewest pixels.
    for (const char *family : {"Times New Roman", "Arial", "Symbol"}) {
        for (int points : {8, 12, 20}) {
            const QImage still = sampleLine(QString::fromLatin1(family), points);
            EXPECT_EQ(compareImages(sampleLine(QString::fromLatin1(family), points), still, 0).differingPixels, 0)
                << family << " " << points << ": a redraw is the same picture";
            for (int glyph = 0; glyph < 10; ++glyph) {
                for (QPoint by : {QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2), QPoint(0, -2)}) {
                    EXPECT_FALSE(passes(sampleLine(QString::fromLatin1(family), points, glyph, by), still))
                        << family << " " << points << " pt, glyph " << glyph << " moved by " << by.x() << ","
                        << by.y();
                }
            }
        }
    }
}

TEST(GoldenImage, ShadesWithinTheToleranceAndAFewStrayPixelsPass)
{
    const ImageTolerance t;
    const QImage still = sampleLine(QStringLiteral("Times New Roman"), 20);
    // Every pixel a shade off: still the same picture.
    QImage shaded = still.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shaded.height(); ++y)
        for (int x = 0; x < shaded.width(); ++x) {
            const QRgb p = shaded.pixel(x, y);
            const int d = qRed(p) >= t.channel ? -t.channel : t.channel;
            shaded.setPixel(x, y, qRgba(qRed(p) + d, qGreen(p), qBlue(p), qAlpha(p)));
        }
    const testsupport::ImageComparison c = compareImages(shaded, still, t.channel);
    EXPECT_EQ(c.differingPixels, 0);
    EXPECT_EQ(c.largestChannelDelta, t.channel);
    // Stray pixels: as many as the tolerance allows pass, one more fails.
    QImage stray = still.convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < t.differingPixels; ++i)
        stray.setPixel(i, 0, qRgb(0, 0, 255));
    EXPECT_TRUE(passes(stray, still));
    stray.setPixel(t.differingPixels, 0, qRgb(0, 0, 255));
    EXPECT_FALSE(passes(stray, still));
    // The alpha channel counts too, and the sizes must agree.
    QImage clear = still.convertToFormat(QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    EXPECT_FALSE(passes(clear, still));
    EXPECT_FALSE(passes(still.copy(0, 0, still.width() - 1, still.height()), still));
}

TEST(GoldenImage, AKeptGoldenMatchesAndAMismatchLeavesPicturesToLookAt)
{
    const QImage still = sampleLine(QStringLiteral("Times New Roman"), 20);
    EXPECT_TRUE(testsupport::matchesGolden(still, QStringLiteral("common"), QStringLiteral("glyphs")));
    if (updatingGoldens())
        return; // the mismatch below must not become the golden
    const ::testing::AssertionResult moved = testsupport::matchesGolden(
        sampleLine(QStringLiteral("Times New Roman"), 20, 3, QPoint(2, 0)), QStringLiteral("common"),
        QStringLiteral("glyphs"));
    ASSERT_FALSE(moved);
    const QString message = QString::fromStdString(moved.message());
    for (const char *suffix : {"glyphs.actual.png", "glyphs.diff.png"}) {
        const qsizetype at = message.indexOf(QLatin1String(suffix));
        ASSERT_GE(at, 0) << message.toStdString();
        const qsizetype start = message.lastIndexOf(u' ', at) + 1;
        EXPECT_TRUE(QFileInfo::exists(message.mid(start, at + qsizetype(qstrlen(suffix)) - start)))
            << message.toStdString();
    }
    EXPECT_FALSE(testsupport::matchesGolden(still, QStringLiteral("common"), QStringLiteral("no-such-golden")));
}
