// A view rendered into a recording, as a control is when it is printed on a
// page: the recording holds only what the view shows. Played without a clip
// of its own, nothing of a line wider than the view lands past its edge.
#include "richview/RichTestSupport.h"
#include "platform/richview/RichView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

namespace {

// Pixels not white in the columns [left, right).
int inkedPixels(const QImage &image, int left, int right)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right; ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    return inked;
}

} // namespace

TEST(PrintClip, AWordWiderThanTheViewEndsAtItsEdgeInARecording)
{
    rv::RichView view;
    rvtest::addText(view.data(), QString(60, QLatin1Char('W')));
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(200, 60);
    view.show();
    QCoreApplication::processEvents();
    view.format();

    QPicture recording;
    {
        QPainter q(&recording);
        view.render(&q, QPoint(), QRegion(view.rect()), QWidget::DrawChildren);
    }
    QImage page(4 * view.width(), 2 * view.height(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        p.drawPicture(0, 0, recording);
    }
    EXPECT_GT(inkedPixels(page, 0, view.width()), 0) << "the word is drawn";
    EXPECT_EQ(inkedPixels(page, view.width(), page.width()), 0) << "pixels inked right of the view";
}
