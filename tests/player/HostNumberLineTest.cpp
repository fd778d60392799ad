// The number-line example played from the host program: the enlarged line a
// double click opens is larger than the page's and reads out the value, and
// after a wrong Check the student reaches the point again through its box;
// a label at the end of a line shows whole.
#include "player/HostRunner.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QImage>
#include <algorithm>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::dump;
using hostrunner::props;
using hostrunner::runHost;

QList<QJsonObject> play(const QStringList &commands)
{
    QStringList args;
    for (const QString &c : commands)
        args << QStringLiteral("--do") << c;
    args << QStringLiteral(QB_EXAMPLES_DIR "/problems/elasticity-number-line.qmx");
    return runHost(args);
}

QSize sizeOf(const QString &text)
{
    const QStringList n = text.split(u',');
    return n.size() == 2 ? QSize(n[0].toInt(), n[1].toInt()) : QSize();
}

QRect rectOf(const QString &text)
{
    const QStringList n = text.split(u',');
    return n.size() == 4 ? QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) : QRect();
}

// The ReviewData value of NC1.
QString value(const QString &xml) { return hostrunner::attr(xml, QStringLiteral("<data value=\"([^\"]*)\" name=\"NC1\"")); }

// A label at the end of the line is moved in to show whole: it is as wide
// in the picture as the same label in the middle of the line.
TEST(HostNumberLine, ALabelAtTheEndShowsWhole)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("line.png"));
    const QList<QJsonObject> lines = runHost({QStringLiteral("--do"), QStringLiteral("shot %1 NL1").arg(shot),
                                              QStringLiteral(QB_FIXTURES_DIR "/player/edge-label.qmx")});
    const QImage image(shot);
    ASSERT_FALSE(image.isNull()) << dump(lines).toStdString();
    // The black words above the line; the axis and its numbers are grey.
    const auto inkSpan = [&image](int from, int to) {
        int first = -1, last = -1;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < image.height() / 2; ++y)
                if (qGray(image.pixel(x, y)) < 100) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return first < 0 ? 0 : last - first + 1;
    };
    const int middle = inkSpan(0, image.width() * 3 / 4);
    const int end = inkSpan(image.width() * 3 / 4, image.width());
    EXPECT_GT(middle, 40);
    EXPECT_NEAR(end, middle, 1) << "the label at the end is cut";
}

} // namespace

TEST(HostNumberLine, TheEnlargedLineIsLargerAndReadsOutTheValue)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("enlarged.png"));
    const QList<QJsonObject> lines =
        play({QStringLiteral("prop NL1 size"), QStringLiteral("modal prop NumberLineGrapher/graph size"),
              QStringLiteral("modal prop NumberLineGrapher/lblPos shownRect"),
              QStringLiteral("modal prop NumberLineGrapher/lblPos size"),
              QStringLiteral("modal shot %1 NumberLineGrapher").arg(shot), QStringLiteral("dblclick NL1")});
    const QSize page = sizeOf(props(lines, "NL1", "size").value(0));
    const QSize enlarged = sizeOf(props(lines, "NumberLineGrapher/graph", "size").value(0));
    ASSERT_TRUE(page.isValid() && enlarged.isValid()) << dump(lines).toStdString();
    // As wide as the page's line at least, as far as the screen allows (the
    // offscreen screen is 800 pixels wide), and higher.
    EXPECT_GE(enlarged.width(), std::min(page.width(), 700)) << page.width();
    EXPECT_GT(enlarged.height(), page.height());
    const QRect readOut = rectOf(props(lines, "NumberLineGrapher/lblPos", "shownRect").value(0));
    EXPECT_GT(readOut.width(), 20) << "the value is read out beside the prompt";
    EXPECT_EQ(readOut.size(), sizeOf(props(lines, "NumberLineGrapher/lblPos", "size").value(0)))
        << "the read-out is cut\n" << dump(lines).toStdString();
}

// The enlarged line fits its window on a small, a middle and a large
// screen: the window stays on the screen, the line inside its panel and
// nothing of it is cut, so both ends and the point at -0.50 are in sight;
// where the screen has room the line is longer than the page's.
TEST(HostNumberLine, TheEnlargedLineFitsItsPanelOnEveryScreen)
{
    struct Screen {
        int width, height;
        const char *page; // the control's size, as a page on that screen
    } screens[] = {{800, 600, "780x560"}, {1366, 768, "1300x700"}, {1920, 1080, "1024x768"}};
    QTemporaryDir dir;
    for (const Screen &screen : screens) {
        SCOPED_TRACE(screen.width);
        const QString config = dir.filePath(QStringLiteral("screen%1.json").arg(screen.width));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                  R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(screen.width)
                       .arg(screen.height)
                       .toUtf8());
        file.close();
        const QString shot = dir.filePath(QStringLiteral("enlarged%1.png").arg(screen.width));
        QStringList args{QStringLiteral("-platform"), QStringLiteral("offscreen:configfile=") + config,
                         QStringLiteral("--size"), QString::fromLatin1(screen.page)};
        for (const char *c : {"prop NL1 size", "modal prop NumberLineGrapher globalRect",
                              "modal prop NumberLineGrapher/pnlGraph size", "modal prop NumberLineGrapher/graph geometry",
                              "modal prop NumberLineGrapher/graph shownRect"})
            args << QStringLiteral("--do") << QString::fromLatin1(c);
        args << QStringLiteral("--do") << QStringLiteral("modal shot %1 NumberLineGrapher").arg(shot)
             << QStringLiteral("--do") << QStringLiteral("dblclick NL1")
             << QStringLiteral(QB_EXAMPLES_DIR "/problems/elasticity-number-line.qmx");
        const QList<QJsonObject> lines = runHost(args);
        const QString log = dump(lines);
        const QRect window = rectOf(props(lines, "NumberLineGrapher", "globalRect").value(0));
        const QSize panel = sizeOf(props(lines, "NumberLineGrapher/pnlGraph", "size").value(0));
        const QRect line = rectOf(props(lines, "NumberLineGrapher/graph", "geometry").value(0));
        const QRect shown = rectOf(props(lines, "NumberLineGrapher/graph", "shownRect").value(0));
        const QSize page = sizeOf(props(lines, "NL1", "size").value(0));
        ASSERT_TRUE(window.isValid() && panel.isValid() && line.isValid() && page.isValid()) << log.toStdString();
        EXPECT_TRUE(QRect(0, 0, screen.width, screen.height).contains(window)) << log.toStdString();
        EXPECT_TRUE(QRect(QPoint(0, 0), panel).contains(line)) << log.toStdString();
        EXPECT_EQ(shown, QRect(QPoint(0, 0), line.size())) << "the line is cut\n" << log.toStdString();
        if (page.width() + page.width() / 4 < screen.width - 100)
            EXPECT_GT(line.width(), page.width()) << log.toStdString();
        else
            EXPECT_GT(line.width(), screen.width * 3 / 4) << "the line takes the room the screen has";
    }
}

// A wrong Check leaves the focus with the problem; a focus given to the
// number-line box (as the student's Tab or click gives it) goes on to the
// line, where the arrow keys move the point again (after the feedback popup
// closes the box holds the focus without a focus-in, so its keys go on).
TEST(HostNumberLine, AfterAWrongCheckTheBoxPassesTheKeysToTheLine)
{
    const QList<QJsonObject> lines =
        play({QStringLiteral("focus NC1"), QStringLiteral("key Right"), QStringLiteral("click btnCheckAnswer"),
              QStringLiteral("click btnDone"), QStringLiteral("get ReviewData"), QStringLiteral("focus NC1"),
              QStringLiteral("key Right"), QStringLiteral("key Right"), QStringLiteral("get ReviewData")});
    const QStringList saved = hostrunner::gets(lines, "ReviewData");
    ASSERT_EQ(saved.size(), 2) << dump(lines).toStdString();
    const double before = value(saved[0]).toDouble(), after = value(saved[1]).toDouble();
    EXPECT_NEAR(after - before, 0.02, 1e-9) << value(saved[0]).toStdString() << " -> " << value(saved[1]).toStdString()
                                           << '\n'
                                           << dump(lines).toStdString();
}

// An increment that names a missing variable is taken as absent: the point
// keeps its start between whole numbers (-0.5) and steps by the line's tick
// spacing (0.5), so the answer -1.5 can be placed and is graded right.
TEST(HostNumberLine, AnIncrementThatCannotBeWorkedOutStepsByTheTickSpacing)
{
    QStringList args = hostrunner::script({"get ReviewData", "focus f", "key Left", "get ReviewData", "key Left",
                                           "get ReviewData", "click btnCheckAnswer", "get ReviewData"});
    args << QStringLiteral(QB_FIXTURES_DIR "/authoring/nlcursor-missing-increment-variable.qmx");
    const QList<QJsonObject> lines = runHost(args);
    const QStringList saved = hostrunner::gets(lines, "ReviewData");
    ASSERT_EQ(saved.size(), 4) << dump(lines).toStdString();
    QStringList placed;
    for (const QString &xml : saved.mid(0, 3))
        placed << hostrunner::attr(xml, QStringLiteral("<data value=\"([^\"]*)\" name=\"f\""));
    EXPECT_EQ(placed, QStringList({"-0.5", "-1", "-1.5"})) << dump(lines).toStdString();
    // Right on the first of two tries: the problem is complete with the
    // whole point.
    EXPECT_EQ(hostrunner::rootAttr(saved[3], "state"), "complete") << saved[3].toStdString();
    const QJsonArray posted = hostrunner::event(lines, "OnResultsPosted").value(QStringLiteral("args")).toArray();
    EXPECT_EQ(posted.size() == 2 ? posted[1].toString() : QString(), "1") << dump(lines).toStdString();
}

// The popup of the last try reads the correct answers as its picture shows
// them: the infinity as its sign, not as the equation's entity.
TEST(HostNumberLine, TheLastTryPopupReadsTheInfinityAsItsSign)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("popup.png"));
    const QList<QJsonObject> lines =
        play({QStringLiteral("click btnCheckAnswer"), QStringLiteral("click btnDone"),
              QStringLiteral("modal text frmPopupMsg"), QStringLiteral("modal shot %1 frmPopupMsg").arg(shot),
              QStringLiteral("click btnCheckAnswer")});
    const QStringList told = hostrunner::values(lines, "text", "frmPopupMsg");
    ASSERT_EQ(told.size(), 1) << dump(lines).toStdString();
    EXPECT_TRUE(told[0].contains(QRegularExpression(QStringLiteral("Correct answers:\n-?\\d+\\.\\d\\d, -\u221E\n"))))
        << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(QLatin1String("&inf;"))) << told[0].toStdString();
}
