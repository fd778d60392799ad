// The XY point answer from the host program, on a market equilibrium
// (demand P = 84 - 2Q, supply P = 12 + Q, equilibrium (24, 36)): the start
// point (20.4, 31) is snapped onto the unit ticks, the arrow keys move the
// point, Delete leaves it, Enter submits, the review data keeps the point,
// and after a wrong last try the label at the correct point shows
// "You answered..." under the pointer.
#include "player/HostRunner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::runHost;

QStringList gets(const QList<QJsonObject> &lines, const char *name)
{
    QStringList values;
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("get")).toString() == QLatin1String(name))
            values << o.value(QStringLiteral("value")).toString();
    return values;
}

// "valuex,valuey" of the point answer's review element.
QString point(const QString &xml)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("<data valuex=\"([^\"]*)\" valuey=\"([^\"]*)\" name=\"XC1\"")).match(xml);
    return m.hasMatch() ? m.captured(1) + u',' + m.captured(2) : QStringLiteral("<none>");
}

QList<QJsonObject> play(const QStringList &commands)
{
    QStringList args;
    for (const QString &c : commands)
        args << QStringLiteral("--do") << c;
    args << QStringLiteral(QB_FIXTURES_DIR "/graphing/equilibrium-point-fixed.qmx");
    return runHost(args);
}

// What the "You answered" popup says, as "text frmResponseHint" read it
// while it was shown.
QString hint(const QList<QJsonObject> &lines)
{
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("text")).toString() == QLatin1String("frmResponseHint") &&
            o.value(QStringLiteral("visible")).toBool())
            return o.value(QStringLiteral("value")).toString();
    return QStringLiteral("<no popup>");
}

QString posted(const QList<QJsonObject> &lines)
{
    const QJsonObject e = hostrunner::event(lines, "OnResultsPosted");
    return QString::fromUtf8(QJsonDocument(e.value(QStringLiteral("args")).toArray()).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(HostXYCursor, ArrowsPlotDeleteIsSwallowedEnterSubmits)
{
    QStringList script{QStringLiteral("get ReviewData"), QStringLiteral("focus market")};
    for (int i = 0; i < 4; ++i)
        script << QStringLiteral("key Right");
    for (int i = 0; i < 5; ++i)
        script << QStringLiteral("key Up");
    script << QStringLiteral("key Delete") << QStringLiteral("get ReviewData") << QStringLiteral("key Enter");
    const QList<QJsonObject> lines = play(script);
    const QStringList data = gets(lines, "ReviewData");
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(point(data[0]), "20,31"); // 20.4 snapped to the unit ticks
    EXPECT_EQ(point(data[1]), "24,36");
    EXPECT_EQ(posted(lines), R"(["0","1"])");
}

TEST(HostXYCursor, WrongLockedLabelShowsWhatWasAnswered)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("hint.png"));
    // The label sits at (24, 36): pixel (94, 170) of the graph control.
    const QList<QJsonObject> lines =
        play({QStringLiteral("focus market"), QStringLiteral("key Right"), QStringLiteral("key Up"),
              QStringLiteral("key Enter"), QStringLiteral("hover market 94,170"), QStringLiteral("text frmResponseHint"),
              QStringLiteral("shot %1 frmResponseHint").arg(shot), QStringLiteral("get ReviewData")});
    EXPECT_EQ(posted(lines), R"(["0","0"])");
    bool shotTaken = false;
    for (const QJsonObject &o : lines)
        if (o.contains(QStringLiteral("shot")))
            shotTaken = o.value(QStringLiteral("ok")).toBool();
    EXPECT_TRUE(shotTaken) << "the You answered popup is open";
    EXPECT_TRUE(QFile::exists(shot));
    EXPECT_EQ(hint(lines), "You answered (21,32)") << hostrunner::dump(lines).toStdString();
    const QStringList data = gets(lines, "ReviewData");
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(point(data[0]), "21,32");
}

namespace {

class HostXYCursorSaved : public hostrunner::CoursePageTest
{
protected:
    HostXYCursorSaved() : CoursePageTest(QStringLiteral(QB_FIXTURES_DIR)) {}

    // state and step as a saved problem has them: "waitinginput" at the
    // step "Question", or "complete" at "$$$".
    QList<QJsonObject> playSaved(const QString &state, const QString &step, const QStringList &script)
    {
        serveSaved(QStringLiteral("<nvxreviewdata version=\"1.0\" state=\"%1\" attempted=\"1\" step=\"%2\" tries=\"0\" "
                                  "ivindex=\"-1\" ic=\"random\"><data value=\"24\" name=\"qe\"/><data value=\"12\" name=\"c\"/>"
                                  "<data value=\"2\" name=\"b\"/><data value=\"1\" name=\"d\"/><data value=\"36\" name=\"pe\"/>"
                                  "<data value=\"84\" name=\"a\"/><data valuex=\"22\" valuey=\"33\" name=\"XC1\"/></nvxreviewdata>")
                       .arg(state, step));
        return playFrom(QStringLiteral("/files/graphing/equilibrium-point-fixed.qmx"), script);
    }
};

} // namespace

// The point a student left comes back where it was, and the arrow keys go on
// from there.
TEST_F(HostXYCursorSaved, ThePointComesBackAndMovesOnFromThere)
{
    const auto lines = playSaved(QStringLiteral("waitinginput"), QStringLiteral("Question"),
                                 {QStringLiteral("get ReviewData"), QStringLiteral("text XC1"), QStringLiteral("focus market"),
                                  QStringLiteral("key Right"), QStringLiteral("get ReviewData")});
    const QStringList data = gets(lines, "ReviewData");
    ASSERT_EQ(data.size(), 2) << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(point(data[0]), "22,33");
    EXPECT_EQ(point(data[1]), "23,33");
}

// A finished wrong answer comes back locked: the label marks the correct
// point and hovering it shows what was answered.
TEST_F(HostXYCursorSaved, AFinishedWrongAnswerComesBackLocked)
{
    const QString shotFile = dir.filePath(QStringLiteral("hint.png"));
    const auto lines = playSaved(QStringLiteral("complete"), QStringLiteral("$$$"),
                                 {QStringLiteral("get ProblemState"), QStringLiteral("hover market 94,170"),
                                  QStringLiteral("text frmResponseHint"), QStringLiteral("shot %1 frmResponseHint").arg(shotFile),
                                  QStringLiteral("get ReviewData")});
    EXPECT_EQ(gets(lines, "ProblemState"), QStringList{QStringLiteral("complete")}) << hostrunner::dump(lines).toStdString();
    bool shotTaken = false;
    for (const QJsonObject &o : lines)
        if (o.contains(QStringLiteral("shot")))
            shotTaken = o.value(QStringLiteral("ok")).toBool();
    EXPECT_TRUE(shotTaken) << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(hint(lines), "You answered (22,33)") << hostrunner::dump(lines).toStdString();
    const QStringList data = gets(lines, "ReviewData");
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(point(data[0]), "22,33");
}

// After a wrong last try the answer box shows the correct point with the red
// corner mark of every missed answer, and hovering the box too shows what
// was answered.
TEST(HostXYCursor, WrongLockedBoxCarriesTheCornerMark)
{
    QTemporaryDir dir;
    const QString box = dir.filePath(QStringLiteral("box.png"));
    const QList<QJsonObject> lines =
        play({QStringLiteral("focus market"), QStringLiteral("key Right"), QStringLiteral("key Up"),
              QStringLiteral("key Enter"), QStringLiteral("shot %1 XC1").arg(box), QStringLiteral("hover XC1"),
              QStringLiteral("text frmResponseHint")});
    EXPECT_EQ(hint(lines), "You answered (21,32)") << hostrunner::dump(lines).toStdString();
    const QImage image(box);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(image.width() - 3, 2), qRgb(191, 35, 36));
}

// The popup of a wrong last try shows the correct point and the student's in
// the colour of the text around them, as it shows typed answers: none of the
// light grey (165, 165, 165) the locked boxes of the page never use either.
TEST(HostXYCursor, TheLastTryPopupShowsThePointsInTheTextColour)
{
    QTemporaryDir dir;
    const QString popup = dir.filePath(QStringLiteral("popup.png"));
    const QList<QJsonObject> lines =
        play({QStringLiteral("focus market"), QStringLiteral("key Right"), QStringLiteral("key Up"),
              QStringLiteral("modal text frmPopupMsg"), QStringLiteral("modal shot %1 frmPopupMsg").arg(popup),
              QStringLiteral("key Enter")});
    const QStringList told = hostrunner::values(lines, "text", "frmPopupMsg");
    ASSERT_EQ(told.size(), 1) << hostrunner::dump(lines).toStdString();
    EXPECT_TRUE(told[0].contains(QLatin1String("Your answer"))) << told[0].toStdString();
    const QImage image(popup);
    ASSERT_FALSE(image.isNull());
    const auto [grey, dark] = hostrunner::countInk(image);
    EXPECT_LT(grey, 20) << "grey glyphs";
    EXPECT_GT(dark, 100) << "the texts and points are drawn dark";
}
