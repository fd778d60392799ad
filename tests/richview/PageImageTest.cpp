// Renders a page that mixes text, a table, an equation-like control and a
// picture, and compares it with its golden picture
// (tests/fixtures/richview/golden/richview-page.png).
#include "common/GoldenImage.h"
#include "richview/RichTestSupport.h"
#include "platform/richview/RVPainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace rv;

namespace {

// Draws a stacked fraction with its own baseline, like an equation editor.
class FractionControl : public QWidget, public hosted::HostedControl {
public:
    FractionControl()
    {
        QFont f(QStringLiteral("Times New Roman"));
        // A size in pixels keeps the text the same height at any screen resolution, which the
        // golden picture relies on.
        f.setPixelSize(15);
        setFont(f);
        resize(70, 40);
    }
    // The control is 40 high, so a descent of 12 puts its baseline 28 below the top, where the
    // surrounding text lines up.
    bool baselineDescent(int &d) const override
    {
        d = 12;
        return true;
    }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The test looks for this exact colour in the finished page, so the two must be changed
        // together.
        p.fillRect(rect(), QColor(0xF4, 0xF8, 0xFF));
        p.setPen(QColor(0x99, 0xAA, 0xCC));
        // A one pixel pen draws the right and bottom edges at x + width and y + height. Without
        // the -1 they would fall at 70 and 40, outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(QRect(0, 2, width(), 16), Qt::AlignHCenter, QStringLiteral("PV·r"));
        p.drawLine(8, 20, width() - 8, 20);
        p.drawText(QRect(0, 22, width(), 16), Qt::AlignHCenter, QStringLiteral("1 − (1+r)⁻ⁿ"));
    }
};

// Drawn in code, so the page needs no picture file. Any change here also changes the golden
// picture.
QImage chartPicture()
{
    QImage img(90, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::darkBlue, 2));
    p.drawLine(5, 55, 85, 55);
    p.drawLine(5, 5, 5, 55);
    p.setPen(QPen(Qt::red, 2));
    p.drawPolyline(QPolygon{QPoint(5, 50), QPoint(25, 40), QPoint(45, 35), QPoint(65, 20), QPoint(85, 8)});
    return img;
}

} // namespace

TEST(PageImage, MixedPageRendersToPng)
{
    // The numbers beside the push_back calls are the style numbers used by the text below. Text
    // and paragraph styles are counted separately, and each list already holds a style 0, so
    // reordering these calls restyles the page.
    Document doc;
    StyleSheet &s = doc.styles();
    TextStyle heading;
    heading.styleName = QStringLiteral("Heading");
    heading.size = 14;
    heading.bold = true;
    heading.color = rgb(0, 0, 0x80);
    s.textStyles.push_back(heading); // 1
    TextStyle link;
    link.jump = true;
    link.underline = true;
    link.color = clBlue;
    s.textStyles.push_back(link); // 2
    ParaStyle justified;
    justified.alignment = Alignment::Justify;
    justified.spaceAfter = 6;
    s.paraStyles.push_back(justified); // 1
    ParaStyle boxed;
    boxed.border.style = BorderStyle::Single;
    boxed.border.borderOffsets = {4, 4, 4, 4};
    boxed.background.color = rgb(0xFF, 0xFF, 0xE0);
    boxed.background.borderOffsets = {4, 4, 4, 4};
    s.paraStyles.push_back(boxed); // 2

    RVData &d = doc.data();
    rvtest::addText(d, QStringLiteral("Loan payments"), 1);
    rvtest::addText(d, QStringLiteral(
        "A loan of PV dollars at a periodic rate r is repaid in n equal payments. Each payment covers "
        "the interest of the period and repays part of the principal; see the "), 0, true, 1);
    // Passing false continues the paragraph, so the justified sentence runs through three items
    // with the link in the middle. The paragraph number is left out because continuing items take
    // that of their paragraph.
    rvtest::addText(d, QStringLiteral("annuity formula"), 2, false);
    rvtest::addText(d, QStringLiteral(" for the derivation."), 0, false);
    rvtest::addText(d, QStringLiteral("Payment = "), 0, true, 2);
    auto *eq = new FractionControl;
    rvtest::addControl(d, eq);
    rvtest::addText(d, QStringLiteral(" per period."), 0, false);

    auto t = std::make_unique<TableItem>(3, 3);
    t->borderWidth = 1;
    t->cellBorderWidth = 1;
    t->cellPadding = 4;
    t->color = rgb(0xFF, 0xFF, 0xBB);
    // The arguments are row, column, columns and rows: cell (0, 0) spreads over all three columns
    // of the first row and holds the table's title.
    t->mergeCells(0, 0, 3, 1);
    rvtest::addText(t->cell(0, 0)->data, QStringLiteral("Amortisation schedule"), 1);
    const char *cells[2][3] = {{"Period", "Interest", "Principal"}, {"1", "50.00", "180.97"}};
    // Row 0 is taken by the title, so the strings go into rows 1 and 2.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            rvtest::addText(t->cell(r + 1, c)->data, QString::fromLatin1(cells[r][c]));
    // A cell's own colour is painted over the table's. The other cells keep the yellow that is
    // searched for below.
    t->cell(1, 0)->color = rgb(0xDD, 0xEE, 0xFF);
    d.append(std::move(t));

    auto pic = std::make_unique<PictureItem>(Picture::fromImage(chartPicture()));
    d.append(std::move(pic));
    rvtest::addText(d, QStringLiteral("  Balance falls faster as the payments go on."), 0, false);
    d.append(std::make_unique<BreakItem>());

    QImage img = renderToImage(doc, 480);
    ASSERT_FALSE(img.isNull());
    EXPECT_GT(img.height(), 200);
    EXPECT_TRUE(testsupport::matchesGolden(img, QStringLiteral("richview"), QStringLiteral("richview-page")));

    // The equation control was drawn as a picture of itself (its fill colour appears).
    bool sawControl = false, sawTable = false;
    // The search stops after the row in which both colours have been seen. One pixel of each is
    // enough, but it must match exactly.
    for (int y = 0; y < img.height() && !(sawControl && sawTable); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            sawControl |= c == QColor(0xF4, 0xF8, 0xFF);
            sawTable |= c == QColor(0xFF, 0xFF, 0xBB);
        }
    EXPECT_TRUE(sawControl);
    EXPECT_TRUE(sawTable);
}

// A page (or a view scrolled along) paints its data at an origin of its
// own: a paragraph's background and border move with its text.
TEST(PageImage, ParagraphBackgroundAndBorderFollowThePaintOrigin)
{
    Document doc;
    StyleSheet &s = doc.styles();
    ParaStyle boxed;
    boxed.border.style = BorderStyle::Single;
    boxed.border.color = clRed;
    boxed.border.borderOffsets = {4, 4, 4, 4};
    boxed.background.color = rgb(0xFF, 0xFF, 0xE0);
    boxed.background.borderOffsets = {4, 4, 4, 4};
    s.paraStyles.push_back(boxed); // 1
    rvtest::addText(doc.data(), QStringLiteral("Net present value"), 0, true, 1);
    // Laid out once and painted twice: the origin belongs to painting, so the same boxes must
    // serve for both positions.
    const FormattedData fd = Layout::format(doc.data(), s, 200);
    ASSERT_EQ(fd.paras.size(), 1u);
    // Grows the text's rectangle by the 4 pixels set as border and background offsets above.
    // Change them together.
    const QRectF inner = fd.paras[0].textRect.adjusted(-4, -4, 4, 4);

    // Where the pixels of one colour lie: their bounding rectangle.
    const auto extent = [](const QImage &img, const QColor &colour) {
        // An empty rectangle joined with another gives the other, so the first matching pixel
        // starts the extent. If no pixel matches, it stays empty and the comparison fails.
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == colour)
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    const auto near = [](const QRect &got, const QRectF &want) {
        // QRect::right() is left + width - 1, while QRectF's is left + width: for x 0 and width 10
        // they give 9 and 10. Adding x and width makes both sides comparable. One pixel of slack
        // allows for rounding of fractional edges.
        return std::abs(got.left() - want.left()) <= 1 && std::abs(got.top() - want.top()) <= 1 &&
               std::abs(got.x() + got.width() - want.right()) <= 1 &&
               std::abs(got.y() + got.height() - want.bottom()) <= 1;
    };
    // The zero origin is the plain case. The second moves x and y by different amounts, so a
    // dropped or swapped coordinate shows up.
    for (const QPointF origin : {QPointF(0, 0), QPointF(37, 23)}) {
        SCOPED_TRACE(testing::Message() << "origin " << origin.x() << "," << origin.y());
        // Wide enough for the 200 of the layout moved by 37, so nothing is cut off at the right.
        QImage img(320, 120, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        PaintOptions opt;
        opt.origin = origin;
        Painter::paint(p, fd, s, opt);
        // Painting is finished before the pixels are read.
        p.end();
        const QRect back = extent(img, QColor(0xFF, 0xFF, 0xE0));
        const QRect border = extent(img, QColor(Qt::red));
        // The border runs just outside the background, so its outer edge lies one pixel further
        // out on each side.
        const QRectF wantBack = inner.translated(origin), wantBorder = inner.adjusted(-1, -1, 1, 1).translated(origin);
        EXPECT_TRUE(near(back, wantBack)) << "background " << back.x() << "," << back.y() << " " << back.width() << "x"
                                          << back.height();
        EXPECT_TRUE(near(border, wantBorder)) << "border " << border.x() << "," << border.y() << " " << border.width()
                                              << "x" << border.height();
    }
}

// A tab's leader fills its own box: whatever room its whole leaders leave
// over, none reaches back over the text before the tab. The text before
// it runs through many widths, so that the box's width takes every
// remainder of a leader's width.
TEST(PageImage, ATabLeaderStaysInItsTab)
{
    const QString words = QStringLiteral("Net present value of the machine at twelve per cent");
    for (int length = 1; length <= words.size(); ++length) {
        SCOPED_TRACE(testing::Message() << "text before the tab: " << words.left(length).toStdString());
        StyleSheet sheet;
        // The stop stands at 400 and the text after it starts there, so the tab's box fills what
        // the words leave: if they took 150, it would be 250 wide.
        sheet.paraStyles[0].tabs.push_back({400, TabAlign::Left, QStringLiteral(".")});
        RVData d;
        rvtest::addText(d, words.left(length));
        d.append(std::make_unique<TabItem>());
        // Keeps the tab on the line of the words. The amount after it is added as continuing too,
        // so all three items share one line.
        d.item(d.count() - 1)->sameAsPrev = true;
        rvtest::addText(d, QStringLiteral("1,000"), 0, false);
        FormattedData fd = Layout::format(d, sheet, 480);
        const auto tab = std::find_if(fd.boxes.begin(), fd.boxes.end(), [](const Box &b) { return b.kind == BoxKind::Tab; });
        // Stops the test here if there is no tab box, because the iterator is dereferenced next.
        ASSERT_NE(tab, fd.boxes.end());
        ASSERT_EQ(tab->label, QStringLiteral("."));
        // The picture with the leader and the one without: they differ in the tab's box alone.
        const QRectF tabRect = tab->rect;
        // Changes only the label in the finished layout and never formats again. Both pictures
        // therefore have the same boxes, and any pixel that differs comes from the leader. Each
        // call sets the label itself, so the order of the calls does not matter.
        const auto picture = [&](const QString &leader) {
            for (Box &b : fd.boxes)
                if (b.kind == BoxKind::Tab)
                    b.label = leader;
            // Rounded up so that a fractional height does not cut the last row: 15.3 gives 16
            // rows.
            QImage img(480, int(std::ceil(fd.height)), QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            Painter::paint(p, fd, sheet, PaintOptions());
            return img;
        };
        const QImage with = picture(QStringLiteral(".")), without = picture(QString());
        int inside = 0, before = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    ++(x < std::floor(tabRect.left()) ? before : inside);
        // Without this check the next one would also pass when no leader is painted at all.
        EXPECT_GT(inside, 0) << "the leader is drawn";
        EXPECT_EQ(before, 0) << "leader pixels left of the tab at " << tabRect.left();
    }
}
