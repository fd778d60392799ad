// The time line: its element, the texts it computes from cells that hold
// lists, numbers and references, and its control's grid and axis.
#include "answers/QMXTimeline.h"
#include "answers/QMXTimelineControl.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXVariable.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

struct Timelines {
    TQMXProblem p;
    explicit Timelines(const QString &timeline, const QString &more = {})
    {
        p.LoadFromBytes("<qmx><objects><var name='k' type='int'/>" + more.toUtf8() + timeline.toUtf8() +
                        "</objects></qmx>");
        qobject_cast<TQMXVariable *>(p.ObjectManager()->FindObject("k"))->SetValue(Variant(2));
    }
    TQMXTimeline *timeline() { return qobject_cast<TQMXTimeline *>(p.ObjectManager()->FindObject("T1")); }
    std::unique_ptr<TQMXTimelineControl> control()
    {
        std::unique_ptr<TQMXTimelineControl> c(qobject_cast<TQMXTimelineControl *>(timeline()->CreateControl(nullptr, {}, {})));
        int shift = 0;
        timeline()->PrepareControl(nullptr, c.get(), shift);
        return c;
    }
};

QColor pixel(const QImage &image, int x, int y) { return image.pixelColor(x, y); }

} // namespace

TEST(TimelineTexts, ListsSpreadNaNIsEmptyAndSingleValuesShowTheirText)
{
    Timelines s("<timeline name='T1'><periods label='Year'><data value='~P'/></periods>"
                "<dataseries label='Flow'><data value='[10, 20, 30]'/><data value='~k*2'/></dataseries>"
                "<dataseries label='Other'><data value='~B'/><data value='~nosuch'/></dataseries></timeline>",
                "<array name='P'><data expr='0'/><data expr='[1, 2, 3]'/></array>"
                "<array name='B' format='$#,###'><data expr=''/><data expr='1500'/></array>");
    const TStringArray2D texts = s.timeline()->ComputeTexts();
    ASSERT_EQ(texts.size(), 3);
    // Rows start as five cells (the default "datacols"); a list pushes the
    // cells after it to the right.
    EXPECT_EQ(texts[0], QStringList({"Year", "0", "1", "2", "3", "", "", ""}));
    // The single value shows its own text with references expanded.
    EXPECT_EQ(texts[1], QStringList({"Flow", "10", "20", "30", "2*2", "", ""}));
    EXPECT_EQ(texts[2], QStringList({"Other", "", "$1,500", "~nosuch", "", ""}));
}

TEST(TimelineXml, DefaultsGrowthAndRoundTrip)
{
    Timelines empty("<Timeline name='T1'/>");
    TQMXTimeline *t = empty.timeline();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Data.size(), 3);
    EXPECT_EQ(t->Data[0].size(), 5);
    auto grid = empty.control();
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_FALSE(grid->isEnabled());

    Timelines s("<TIMELINE name='T1' basewidth='50' gap='6' datarows='3' datacols='2'>"
                "<periods label='t'><data value='0'/><data value='1'/></periods>"
                "<dataseries label='a'><data value='1'/><data value='2'/><data value='3'/><data value='4'/></dataseries>"
                "</TIMELINE>");
    t = s.timeline();
    EXPECT_EQ(t->Data.size(), 3);
    EXPECT_EQ(t->Data[1].size(), 5); // a longer series grows its row
    EXPECT_EQ(t->Data[2], QStringList({"", ""}));
    const QByteArray xml = t->SaveToBytes();
    EXPECT_TRUE(xml.contains("datarows=\"3\"") && xml.contains("datacols=\"2\"")) << xml.constData();
    EXPECT_TRUE(xml.contains("basewidth=\"50\"") && xml.contains("gap=\"6\""));
    EXPECT_EQ(xml.count("<dataseries"), 2);
    TQMXTimeline copy(nullptr);
    copy.LoadFromBytes(xml);
    EXPECT_EQ(copy.Data, t->Data);
    // The grid follows the periods row; the extra series cells are not shown.
    auto c = s.control();
    EXPECT_EQ(c->ColCount(), 3);
    EXPECT_EQ(c->RowCount(), 4);
    EXPECT_EQ(c->ColWidth(1), 50);
    EXPECT_GT(c->ColWidth(0), 0);
    for (int r = 0; r < c->RowCount(); ++r)
        EXPECT_GT(c->RowHeight(r), 6);
    EXPECT_EQ(c->width(), c->ColWidth(0) + 100);
}

TEST(TimelineControl, AxisIsSolidUnderLabelledPeriodsAndStartsAtTheFirstCentre)
{
    Timelines s("<Timeline name='T1' basewidth='40' gap='4' datarows='2' datacols='4'>"
                "<periods label='Year'><data value='0'/><data value=''/><data value='2'/></periods>"
                "<dataseries label='CF'><data value='5'/></dataseries></Timeline>");
    auto c = s.control();
    ASSERT_EQ(c->ColCount(), 4);
    QImage image(c->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    c->render(&image);
    const QRect axis1 = c->CellRect(1, 1), axis2 = c->CellRect(2, 1), axis3 = c->CellRect(3, 1);
    const int top = axis1.top() + 2, bottom = axis1.top() + axis1.height() - 2;
    const int y = (top + bottom) / 2;
    const int cx1 = axis1.left() + axis1.width() / 2;
    // Column 1: nothing left of the centre, a tick at the centre, the line to the right.
    EXPECT_EQ(pixel(image, axis1.left() + 2, y), QColor(Qt::white));
    EXPECT_EQ(pixel(image, cx1, top), QColor(Qt::black));
    EXPECT_EQ(pixel(image, cx1 + 5, y), QColor(Qt::black));
    // Column 2 has no label: dashed, so some pixels of its run are white.
    int whites = 0;
    for (int x = axis2.left(); x < axis2.left() + axis2.width(); ++x)
        whites += pixel(image, x, y) == QColor(Qt::white);
    EXPECT_GT(whites, 0);
    EXPECT_EQ(pixel(image, axis2.left() + axis2.width() / 2, top), QColor(Qt::white)); // no tick
    // The last column ends at its centre.
    EXPECT_EQ(pixel(image, axis3.left() + axis3.width() - 2, y), QColor(Qt::white));
    // Column 0 of the axis row stays empty.
    EXPECT_EQ(pixel(image, 2, y), QColor(Qt::white));
}
