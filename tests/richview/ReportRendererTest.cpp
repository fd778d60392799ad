// Pagination of the report renderer: pages end between lines and between
// table rows, always take at least one line, and can be withdrawn and redone.
#include "platform/richview/RVReportRenderer.h"
#include "platform/richview/RVTable.h"
#include "platform/richview/RichView.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace rv;

namespace {

// A block picture of the given height on a line of its own (1 px spacing).
std::unique_ptr<PictureItem> block(int height, bool pageBreak = false)
{
    QImage img(40, height, QImage::Format_ARGB32);
    img.fill(Qt::black);
    auto pic = std::make_unique<PictureItem>(Picture::fromImage(img));
    pic->pageBreakBefore = pageBreak;
    return pic;
}

void noMargins(ReportRenderer &r)
{
    DocumentOptions &o = r.document().options;
    o.leftMargin = o.rightMargin = o.topMargin = o.bottomMargin = 0;
}

// Heights of all pages formatted into the same room.
std::vector<int> paginate(ReportRenderer &r, int room)
{
    std::vector<int> heights;
    while (r.formatNextPage(room))
        heights.push_back(r.lastPageHeight());
    return heights;
}

// A control that lays its content out in rows for its width: the narrower,
// the taller (as answers in columns do).
class Wrapping : public QWidget
{
public:
    Wrapping() { resize(100, 20); }
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        ++resizes;
        const int rows = std::max(1, 1200 / std::max(1, e->size().width()));
        resize(width(), rows * 20);
    }
};

} // namespace

TEST(ReportRenderer, ControlsAsWideAsTheirLineTakeThePrintedLineAndItsHeight)
{
    ReportRenderer r;
    noMargins(r);
    auto *w = new Wrapping;
    auto item = std::make_unique<ControlItem>(w);
    item->percentWidth = 100;
    item->spacing = 0;
    r.richView().data().append(std::move(item));
    r.richView().data().append(block(98));
    w->setParent(r.richView().viewport());
    // 6 inches at 600 pixels per inch: 576 screen pixels, so two rows.
    r.init(600, 3600);
    EXPECT_EQ(w->width(), 576);
    EXPECT_EQ(w->height(), 40);
    const std::vector<Line> &lines = r.formatted().lines;
    ASSERT_EQ(lines.size(), 2u);
    // The line holds the control's new height in device pixels; the next line follows it.
    EXPECT_GE(lines[0].height, 40 * 600 / 96.0);
    EXPECT_GE(lines[1].top, lines[0].top + 40 * 600 / 96.0);
    // Laid out again at the same width, the control is left alone.
    const int resizes = w->resizes;
    r.init(600, 3600);
    EXPECT_EQ(w->resizes, resizes);
}

// Paper does not scroll sideways: a control wider than the printed line (a
// student's long equation) is scaled down to the line, keeping its
// proportions, and the widget itself keeps its size; one that fits keeps
// its size in inches.
TEST(ReportRenderer, AControlWiderThanThePagePrintsScaledToTheLine)
{
    ReportRenderer r;
    noMargins(r);
    auto *wide = new QWidget;
    wide->resize(1656, 1102);
    auto *small = new QWidget;
    small->resize(100, 20);
    for (QWidget *w : {wide, small}) {
        auto item = std::make_unique<ControlItem>(w);
        item->spacing = 0;
        r.richView().data().append(std::move(item));
        w->setParent(r.richView().viewport());
    }
    // 6 inches at 600 pixels per inch: 576 screen pixels.
    r.init(600, 3600);
    const std::vector<PlacedControl> placed = placedControls(r.formatted());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(placed[0].rect.width(), 3600, 1);
    EXPECT_NEAR(placed[0].rect.height(), 3600.0 * 1102 / 1656, 2);
    EXPECT_EQ(wide->size(), QSize(1656, 1102));
    EXPECT_NEAR(placed[1].rect.width(), 100 * 600 / 96.0, 1);
    EXPECT_NEAR(placed[1].rect.height(), 20 * 600 / 96.0, 1);
    EXPECT_GE(placed[1].rect.top(), placed[0].rect.bottom());
}

TEST(ReportRenderer, CutsBetweenLinesAndAlwaysAdvances)
{
    ReportRenderer r;
    noMargins(r);
    for (int i = 0; i < 10; ++i)
        r.richView().data().append(block(98));
    r.init(96, 400);
    ASSERT_EQ(r.formatted().lines.size(), 10u);
    const int h = int(r.formatted().lines[0].height);
    EXPECT_EQ(h, 100);

    EXPECT_EQ(paginate(r, 350), (std::vector<int>{300, 300, 300, 100}));
    EXPECT_TRUE(r.allFormatted());
    EXPECT_FALSE(r.formatNextPage(350));

    // A room smaller than one line still takes one line per page.
    r.restart();
    EXPECT_EQ(paginate(r, 30).size(), 10u);

    // Withdrawing the last page formats it again, here into a larger room.
    r.restart();
    ASSERT_TRUE(r.formatNextPage(150));
    r.withdrawLastPage();
    EXPECT_EQ(r.pageCount(), 0);
    ASSERT_TRUE(r.formatNextPage(1000));
    EXPECT_EQ(r.lastPageHeight(), 1000);
    EXPECT_TRUE(r.allFormatted());
}

TEST(ReportRenderer, MarginsScaleWithTheDeviceAndPageBreaksAreKept)
{
    ReportRenderer r;
    DocumentOptions &o = r.document().options;
    o.topMargin = 4;
    o.bottomMargin = 4;
    r.richView().data().append(block(98));
    r.richView().data().append(block(98));
    r.richView().data().append(block(98, true));
    r.init(192, 800); // twice the screen resolution
    const int line = int(r.formatted().lines[0].height);
    EXPECT_EQ(line, 200);
    // Two lines and the top margin on the first page; the page break starts
    // the next one, which carries the bottom margin.
    EXPECT_EQ(paginate(r, 5000), (std::vector<int>{8 + 2 * line, line + 8}));
}

TEST(ReportRenderer, TablesBreakBetweenRowsNotInsideSpans)
{
    ReportRenderer r;
    noMargins(r);
    auto table = std::make_unique<TableItem>(4, 2);
    for (int row = 0; row < 4; ++row)
        table->cell(row, 0)->data.append(block(98));
    table->mergeCells(1, 1, 1, 2); // a cell spanning rows 1 and 2 keeps them together
    r.richView().data().append(std::move(table));
    r.init(96, 400);
    const FormattedTable &ft = *r.formatted().tables.at(0);
    ASSERT_EQ(ft.rowY.size(), 4u);
    std::vector<int> heights = paginate(r, int(ft.rowY[1] + 10));
    // One row per page, except the spanned rows, which go together though
    // they are taller than the room.
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_NEAR(heights[0], (ft.rowY[0] + ft.rowH[0] + ft.rowY[1]) / 2, 1);
    EXPECT_GT(heights[1], 2 * ft.rowH[1]);
}

TEST(ReportRenderer, DrawsOnlyItsPageInsideTheRoom)
{
    ReportRenderer r;
    noMargins(r);
    for (int i = 0; i < 3; ++i)
        r.richView().data().append(block(98));
    r.init(96, 100);
    r.formatNextPage(100);
    r.formatNextPage(100);
    QImage img(100, 300, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        r.drawPage(p, 2, 0, 50, 60); // page 2 at y 50, clipped to 60 pixels
    }
    auto dark = [&](int y) { return qGray(img.pixel(20, y)) < 128; };
    EXPECT_FALSE(dark(45));
    EXPECT_TRUE(dark(60));
    EXPECT_TRUE(dark(105));
    EXPECT_FALSE(dark(115)); // outside the room
}
