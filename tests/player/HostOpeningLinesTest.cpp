// Where the frame stands when a problem or a step opens, played from the
// host program: the first answer takes the focus, but the opening lines stay
// in sight; the answer comes into view when the student types into it.
#include "player/HostRunner.h"

#include "common/TestSupport.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::dump;
using hostrunner::props;
using hostrunner::runHost;

// Each step of the fixtures is an opening line, two charts and an answer:
// at 640x480 the answer lies below the view, at 1024x768 in it.
struct Case {
    const char *fixture; // under tests/fixtures/player
    const char *size;
    bool answerInSightAtLoad;
};

TEST(HostOpeningLines, FirstLinesStayInSightAndTypingBringsTheAnswerIn)
{
    const Case cases[] = {
        {"opening-lines.qmx", "640x480", false},
        {"opening-lines-socratic.qmx", "640x480", false},
        {"opening-lines.qmx", "1024x768", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " at " + c.size);
        QStringList args{QStringLiteral("--size"), QString::fromLatin1(c.size)};
        for (const char *command :
             {"focus", "prop FramePanel_main scrollTop", "prop share size", "prop share shownRect", "type 40",
              "prop share shownRect", "key Enter", "focus", "prop FramePanel_main scrollTop",
              "prop FramePanel_main readingTop", "prop cut size", "type 300", "prop cut shownRect"})
            args << QStringLiteral("--do") << QString::fromLatin1(command);
        args << testsupport::fixturePath(QStringLiteral("player/") + QLatin1String(c.fixture));
        const auto lines = runHost(args);
        const std::string log = dump(lines).toStdString();

        QStringList focused;
        for (const QJsonObject &o : lines)
            if (o.contains(QStringLiteral("focus")))
                focused << o.value(QStringLiteral("name")).toString();
        EXPECT_EQ(focused, QStringList({QStringLiteral("share"), QStringLiteral("cut")})) << log;

        const QStringList scrollTop = props(lines, "FramePanel_main", "scrollTop");
        const QString readingTop = props(lines, "FramePanel_main", "readingTop").value(0);
        ASSERT_EQ(scrollTop.size(), 2) << log;
        EXPECT_EQ(scrollTop[0].toInt(), 0) << "the question's first line is hidden at load\n" << log;

        const QString shareWhole = QStringLiteral("0,0,") + props(lines, "share", "size").value(0);
        const QStringList shareShown = props(lines, "share", "shownRect");
        ASSERT_EQ(shareShown.size(), 2) << log;
        EXPECT_EQ(shareShown[0] == shareWhole, c.answerInSightAtLoad) << log;
        EXPECT_EQ(shareShown[1].toStdString(), shareWhole.toStdString()) << "typed into an answer out of sight\n" << log;

        // The next step opens at its own first line, which an automatic
        // scroll to its answer does not push out of the view.
        EXPECT_GT(readingTop.toInt(), 0) << log;
        EXPECT_LE(scrollTop[1].toInt(), readingTop.toInt()) << "the step's opening line is hidden\n" << log;
        EXPECT_EQ(props(lines, "cut", "shownRect").value(0).toStdString(),
                  (QStringLiteral("0,0,") + props(lines, "cut", "size").value(0)).toStdString())
            << log;
    }
}

// "x,y,w,h" as a rectangle.
QRect rectAt(const QStringList &numbers, int first)
{
    return QRect(numbers.value(first).toInt(), numbers.value(first + 1).toInt(), numbers.value(first + 2).toInt(),
                 numbers.value(first + 3).toInt());
}

// The mean grey of the picture's column x over the rows of `rows`, taken
// in from both ends by 3 pixels (the thumb's rounded ends); -1 for none.
double meanGrey(const QImage &image, int x, const QList<int> &rows)
{
    if (rows.isEmpty())
        return -1;
    double sum = 0;
    for (int y : rows)
        sum += qGray(image.pixel(x, y));
    return sum / rows.size();
}

// The frame's scroll bar shows where the view stands: the thumb sits where
// the bar's value (the view's scroll position) puts it, and it is drawn so
// a student sees it there: darker than the groove beside it and than the
// white page. At load the view is at the top and so is the thumb; typing
// scrolls the view and the thumb moves down, with groove left above it.
TEST(HostOpeningLines, TheScrollBarsThumbIsDrawnWhereTheViewStands)
{
    QTemporaryDir dir;
    const QString atLoad = dir.filePath(QStringLiteral("load.png"));
    const QString typed = dir.filePath(QStringLiteral("typed.png"));
    QStringList args{QStringLiteral("--size"), QStringLiteral("640x480")};
    for (const QString &command :
         {QStringLiteral("focus"), QStringLiteral("prop FramePanel_main scrollTop"),
          QStringLiteral("prop FramePanel_main vScroll"), QStringLiteral("shot %1 FramePanel_main").arg(atLoad),
          QStringLiteral("type 40"), QStringLiteral("prop FramePanel_main scrollTop"),
          QStringLiteral("prop FramePanel_main vScroll"), QStringLiteral("shot %1 FramePanel_main").arg(typed)})
        args << QStringLiteral("--do") << command;
    args << testsupport::fixturePath(QStringLiteral("player/opening-lines.qmx"));
    const auto lines = runHost(args);
    const std::string log = dump(lines).toStdString();

    const QStringList scrollTop = props(lines, "FramePanel_main", "scrollTop");
    const QStringList bars = props(lines, "FramePanel_main", "vScroll");
    ASSERT_EQ(scrollTop.size(), 2) << log;
    ASSERT_EQ(bars.size(), 2) << log;
    const QString pictures[] = {atLoad, typed};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "at load" : "after typing");
        const QStringList bar = bars[i].split(QLatin1Char(','));
        ASSERT_EQ(bar.size(), 11) << "the frame shows no vertical scroll bar\n" << log;
        EXPECT_EQ(bar[0], scrollTop[i]) << "the bar's value is not the view's scroll position\n" << log;
        const QRect thumb = rectAt(bar, 3);
        const QRect groove = rectAt(bar, 7);
        ASSERT_TRUE(groove.contains(thumb)) << log;
        EXPECT_EQ(thumb.top() == groove.top(), scrollTop[i].toInt() == 0) << log;

        const QImage image(pictures[i]);
        ASSERT_FALSE(image.isNull());
        const int x = thumb.center().x();
        QList<int> inThumb, beside;
        for (int y = groove.top() + 3; y <= groove.bottom() - 3; ++y)
            (y >= thumb.top() + 3 && y <= thumb.bottom() - 3 ? inThumb : beside) << y;
        const double thumbGrey = meanGrey(image, x, inThumb);
        const double grooveGrey = meanGrey(image, x, beside);
        ASSERT_GE(grooveGrey, 0) << "the thumb fills the groove\n" << log;
        EXPECT_LT(thumbGrey + 20, grooveGrey) << "the thumb does not stand out from the groove";
        EXPECT_LT(thumbGrey, 230) << "the thumb is lost against the white page";
    }
}

} // namespace
