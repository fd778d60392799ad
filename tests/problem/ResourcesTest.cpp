/*
 * Checks the program's shared pictures in two ways. The first test asks the single resources
 * object for its strips and cells and compares sizes, requires something drawn in each cell, and
 * expects a null picture for an index out of range. The second paints the strips, banners and
 * praise pictures onto one sheet and compares that with a stored golden image.
 */
#include "problem/QMXResources.h"

#include "common/GoldenImage.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Whether a cell holds anything drawn (not all transparent).
bool drawn(const QImage &cell)
{
    // One pixel that is not fully transparent is enough, so the scan stops there. A null image has
    // no pixels and counts as not drawn.
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (qAlpha(cell.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

TEST(Resources, PictureListsHaveTheirSizesAndEveryCellIsDrawn)
{
    const TQMXResources &r = TQMXResources::Instance();
    EXPECT_EQ(r.ChoiceStrip().size(), QSize(15 * 14, 15));
    EXPECT_EQ(r.PopupIconStrip().size(), QSize(25 * 5, 25));
    EXPECT_EQ(r.DetourLinkPicture().size(), QSize(87, 29));
    for (int i = 0; i < TQMXResources::ChoiceCellCount; ++i) {
        EXPECT_EQ(r.ChoicePicture(i).size(), QSize(15, 15));
        EXPECT_TRUE(drawn(r.ChoicePicture(i))) << i;
    }
    for (int i = 0; i < TQMXResources::PopupIconCount; ++i)
        EXPECT_TRUE(drawn(r.PopupIcon(i))) << i;
    // The strip holds 14 cells, numbered 0 to 13, so 14 is one past the end.
    EXPECT_TRUE(r.ChoicePicture(14).isNull());
    EXPECT_TRUE(r.PopupIcon(-1).isNull());
    // Cells that stand for different states differ.
    EXPECT_NE(r.ChoicePicture(TQMXResources::cpRoundUp), r.ChoicePicture(TQMXResources::cpRoundDown));
    EXPECT_NE(r.ChoicePicture(TQMXResources::cpChosenWrong), r.ChoicePicture(TQMXResources::cpChosenRight));
    EXPECT_EQ(DrawBanner(TQMXBanner::Right).size(), QSize(400, 40));
    EXPECT_EQ(DrawPraise(6).size(), QSize(237, 120));
}

// Every shared picture on one sheet, magnified, compared with its reviewed
// golden: a strip drawn wrong, moved or left out fails here.
TEST(Resources, SheetOfPictureStrips)
{
    const TQMXResources &r = TQMXResources::Instance();
    constexpr int zoom = 3;
    QImage sheet(800, 560, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.drawImage(QRect(10, 10, r.ChoiceStrip().width() * zoom, 15 * zoom), r.ChoiceStrip());
    p.drawImage(QRect(10, 70, r.PopupIconStrip().width() * zoom, 25 * zoom), r.PopupIconStrip());
    p.drawImage(QRect(420, 70, 87 * zoom, 29 * zoom), r.DetourLinkPicture());
    p.drawImage(10, 170, DrawBanner(TQMXBanner::Wrong));
    p.drawImage(10, 215, DrawBanner(TQMXBanner::Right));
    // Two columns, filled row by row: picture 5 lands at x = 420 + 120 = 540 and y = 170 + 2*65 =
    // 300.
    for (int i = 0; i < 7; ++i)
        p.drawImage(420 + (i % 2) * 120, 170 + (i / 2) * 65, DrawPraise(i).scaled(115, 58));
    // Painting must be finished before the sheet is read for the comparison.
    p.end();
    EXPECT_TRUE(testsupport::matchesGolden(sheet, QStringLiteral("problem"), QStringLiteral("picture-strips")));
}
