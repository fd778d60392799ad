// A Socratic problem played from the host program against the loopback
// course server: the Choose Hint menu with its costs, the confirmation of a
// costly hint, the points posted with the result, the path saved in the
// review data and replayed on the next visit, and the half-points restart.
#include "servers/StandInServer.h"
#include "player/HostRunner.h"
#include "player/PrintFileSetting.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::dump;
using hostrunner::popupPixels;
using hostrunner::events;
using hostrunner::rootAttr;
using hostrunner::values;

QStringList navigation(const QString &xml)
{
    QStringList steps;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<socstep navto=\"([^\"]*)\"")).globalMatch(xml);
    while (it.hasNext())
        steps << it.next().captured(1).replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return steps;
}

// socratic.qmx: a machine costs $10,000 and saves $3,000 a year for 5 years
// at 8%; the NPV is 1,978.13 and the PV of the savings 11,978.13. Its first
// step offers hints of 3 and 5 points (one group), a free one, and, once
// checked, one of 2 points.
class HostSocratic : public hostrunner::CoursePageTest
{
protected:
    HostSocratic() : CoursePageTest(QStringLiteral(QB_FIXTURES_DIR)) { acceptSubmits(); }
    QList<QJsonObject> play(const QStringList &script) { return playFrom(QStringLiteral("/files/player/socratic.qmx"), script); }
    QList<QByteArray> submitted()
    {
        QList<QByteArray> bodies;
        for (const QJsonValue &e : server.log())
            if (e.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/submit"))
                bodies << testsupport::StandInServer::body(e.toObject());
        return bodies;
    }
};

// The wrong answer, then the 3-point hint to the PV step.
const QStringList kToTheHint{QStringLiteral("focus npv"), QStringLiteral("type 11978.13"),
                             QStringLiteral("click btnCheckAnswer"), QStringLiteral("click btnChooseHint"),
                             QStringLiteral("text HintRow0"), QStringLiteral("text HintRow1"),
                             QStringLiteral("text HintRow2"), QStringLiteral("text HintRow3"),
                             QStringLiteral("text HintRow4"), QStringLiteral("text HintRow5"),
                             QStringLiteral("answer ok"), QStringLiteral("click HintRow0")};

TEST_F(HostSocratic, AHintCostsItsPointsAndThePostCarriesWhatIsLeft)
{
    serveSaved(QString());
    QStringList script = kToTheHint;
    script << QStringLiteral("get ReviewData") << QStringLiteral("focus pva") << QStringLiteral("type 11978.13")
           << QStringLiteral("click btnCheckAnswer") << QStringLiteral("focus npv2") << QStringLiteral("type 1978.13")
           << QStringLiteral("click btnCheckAnswer") << QStringLiteral("wait OnResultsPosted")
           << QStringLiteral("get ProblemState") << QStringLiteral("text lblRemaining");
    const auto lines = play(script);
    const QStringList rows = [&] {
        QStringList r;
        for (const char *n : {"HintRow0", "HintRow1", "HintRow2", "HintRow3", "HintRow4", "HintRow5"})
            r << values(lines, "text", n).value(0);
        return r;
    }();
    EXPECT_EQ(rows, QStringList({"What is the present value of the yearly savings? (-3 points)",
                                 "Show me the present value of the yearly savings (-5 points)",
                                 "Remind me what net present value means", "Did I forget the cost of the machine? (-2 points)",
                                 "Restart with new numbers for a maximum of 50 points",
                                 "Show the complete solution (-100 points)"}))
        << dump(lines).toStdString();
    QString asked;
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("modalForm")).toString() == QLatin1String("TfrmHintConfirmation"))
            asked = o.value(QStringLiteral("text")).toString();
    EXPECT_TRUE(asked.contains("What is the present value of the yearly savings?")) << asked.toStdString();
    EXPECT_TRUE(asked.contains("\n3 points will be deducted from your remaining points.")) << asked.toStdString();

    const QString midway = values(lines, "get", "ReviewData").value(0);
    EXPECT_EQ(rootAttr(midway, "step"), "AskPVA");
    EXPECT_EQ(navigation(midway), QStringList{"AskPVA"});
    EXPECT_EQ(values(lines, "get", "ProblemState"), QStringList{"complete"}) << dump(lines).toStdString();
    EXPECT_EQ(values(lines, "text", "lblRemaining"), QStringList{"97"});
    const QList<QByteArray> bodies = submitted();
    ASSERT_FALSE(bodies.isEmpty()) << dump(lines).toStdString();
    // The result is the share of the points left: 97 of 100.
    EXPECT_TRUE(bodies.last().contains("&result=0.97&")) << bodies.last().constData();
    EXPECT_TRUE(bodies.last().contains("socmaxpoints%3D%2297%22")) << bodies.last().constData();
}

TEST_F(HostSocratic, TheSavedPathReplaysOnTheNextVisit)
{
    serveSaved(QString());
    QStringList script = kToTheHint;
    script << QStringLiteral("get ReviewData");
    const QString saved = values(play(script), "get", "ReviewData").value(0);
    ASSERT_EQ(navigation(saved), QStringList{"AskPVA"}) << saved.toStdString();

    serveSaved(saved);
    const auto back = play({QStringLiteral("get ReviewData"), QStringLiteral("text lblRemaining"),
                            QStringLiteral("focus pva"), QStringLiteral("get ProblemState")});
    const QString again = values(back, "get", "ReviewData").value(0);
    EXPECT_EQ(rootAttr(again, "step"), "AskPVA") << dump(back).toStdString();
    EXPECT_EQ(rootAttr(again, "socmaxpoints"), "97");
    EXPECT_EQ(navigation(again), QStringList{"AskPVA"});
    EXPECT_EQ(values(back, "text", "lblRemaining"), QStringList{"97"});
    EXPECT_EQ(values(back, "get", "ProblemState"), QStringList{"waitinginput"});
    for (const QJsonObject &o : back)
        EXPECT_FALSE(o.contains(QStringLiteral("error"))) << dump(back).toStdString();
}

// The printout replays the path taken: the hint of the "pv" group prints
// what it cost on screen, though the group has been charged by then.
TEST_F(HostSocratic, APrintedHintShowsWhatItCost)
{
    serveSaved(QString());
    const testsupport::PrintFileSetting print;
    QStringList script = kToTheHint;
    script << QStringLiteral("call PrintProblem 0");
    const auto lines = play(script);
    const QString text = print.pdfText().simplified();
    EXPECT_TRUE(text.contains(QLatin1String("Present value of the savings (3 points)"))) << text.toStdString()
                                                                                        << dump(lines).toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("(0 points)"))) << text.toStdString();
}

TEST_F(HostSocratic, TheRestartHalvesThePointsAndScalesEveryHint)
{
    serveSaved(QString());
    const auto lines = play({QStringLiteral("click btnChooseHint"), QStringLiteral("answer ok"),
                             QStringLiteral("click HintRow3"), QStringLiteral("text lblPossible"),
                             QStringLiteral("text lblRemaining"), QStringLiteral("click btnChooseHint"),
                             QStringLiteral("text HintRow0"), QStringLiteral("text HintRow1"),
                             QStringLiteral("text HintRow3"), QStringLiteral("get ReviewData")});
    EXPECT_EQ(values(lines, "text", "lblPossible"), QStringList{"50"}) << dump(lines).toStdString();
    EXPECT_EQ(values(lines, "text", "lblRemaining"), QStringList{"50"});
    // 3 x 0.5 rounds to 2 and 5 x 0.5 to 2 (halves to even); the restart is
    // offered once, so the solution entry moves up.
    EXPECT_EQ(values(lines, "text", "HintRow0").value(0), "What is the present value of the yearly savings? (-2 points)");
    EXPECT_EQ(values(lines, "text", "HintRow1").value(0), "Show me the present value of the yearly savings (-2 points)");
    EXPECT_EQ(values(lines, "text", "HintRow3").value(0), "Show the complete solution (-50 points)");
    const QString saved = values(lines, "get", "ReviewData").value(0);
    EXPECT_EQ(rootAttr(saved, "socpointmult"), "0.5") << saved.toStdString();
}

} // namespace

// A free hint needs no confirmation; taking it still closes the "not
// correct" popup of the wrong answer (none of its pale yellow is left).
TEST_F(HostSocratic, AFreeHintClosesTheFeedbackOnTheWrongAnswer)
{
    serveSaved(QString());
    const QString before = dir.filePath(QStringLiteral("before.png"));
    const auto lines = play({QStringLiteral("focus npv"), QStringLiteral("type 1"), QStringLiteral("click btnCheckAnswer"),
                             QStringLiteral("shot ") + before, QStringLiteral("click btnChooseHint"),
                             QStringLiteral("text HintRow2"), QStringLiteral("click HintRow2"),
                             QStringLiteral("get ReviewData")});
    EXPECT_EQ(values(lines, "text", "HintRow2"), QStringList{"Remind me what net present value means"});
    EXPECT_EQ(rootAttr(values(lines, "get", "ReviewData").value(0), "step"), "AskNPV2") << dump(lines).toStdString();
    EXPECT_GT(popupPixels(QImage(before)), 1000) << "the popup is shown first";
    EXPECT_EQ(popupPixels(QImage(dir.filePath(QStringLiteral("shot.png")))), 0);
}

// The Socratic problem's top bar at the usual size and narrower: "Possible
// Points", "Points Remaining" and their figures lie whole inside the bar,
// clear of each other and of the banner; where the bar is narrow they move
// left into the banner's room, and where even that is not enough "Points
// Remaining" and its figure stay, alone.
TEST(HostSocraticTopBar, PointsStayWholeInANarrowBar)
{
    const char *const names[] = {"lblBanner", "lblPossibleCaption", "lblPossible", "lblRemainingCaption", "lblRemaining"};
    for (const char *size : {"1024x768", "640x480", "500x400", "400x300", "280x240"}) {
        SCOPED_TRACE(size);
        QStringList args{QStringLiteral("--size"), QLatin1String(size),
                         QStringLiteral(QB_EXAMPLES_DIR "/problems/socratic-npv.qmx"), QStringLiteral("--do"),
                         QStringLiteral("prop pnlTopPanel geometry")};
        for (const char *name : names)
            args << QStringLiteral("--do") << QStringLiteral("prop %1 geometry").arg(QLatin1String(name))
                 << QStringLiteral("--do") << QStringLiteral("prop %1 visible").arg(QLatin1String(name))
                 << QStringLiteral("--do") << QStringLiteral("text %1").arg(QLatin1String(name));
        const auto lines = hostrunner::runHost(args);
        const auto rect = [&](const char *name) {
            const QStringList v = hostrunner::props(lines, name, "geometry").value(0).split(QLatin1Char(','));
            return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
        };
        const auto shown = [&](const char *name) { return hostrunner::props(lines, name, "visible").value(0) == "true"; };
        const int barWidth = rect("pnlTopPanel").width();
        ASSERT_GT(barWidth, 0) << dump(lines).toStdString();
        EXPECT_EQ(values(lines, "text", "lblRemainingCaption").value(0), "Points Remaining:");
        EXPECT_EQ(values(lines, "text", "lblRemaining").value(0), "100");
        ASSERT_TRUE(shown("lblRemainingCaption") && shown("lblRemaining"));
        EXPECT_EQ(shown("lblPossibleCaption"), QLatin1String(size) != QLatin1String("280x240"));
        EXPECT_EQ(shown("lblPossible"), shown("lblPossibleCaption"));
        QList<QRect> placed;
        for (const char *name : names) {
            const QRect r = rect(name);
            if (!shown(name) || r.width() == 0) // the banner may shrink to nothing
                continue;
            EXPECT_GE(r.left(), 0) << name;
            EXPECT_LE(r.right(), barWidth - 1) << name << " ends at " << r.right() << " in a bar " << barWidth << " wide";
            for (const QRect &other : placed)
                EXPECT_FALSE(r.intersects(other)) << name;
            placed << r;
        }
        if (QLatin1String(size) == QLatin1String("1024x768")) { // room enough: where they were designed
            EXPECT_EQ(rect("lblPossibleCaption").x(), 276);
            EXPECT_EQ(rect("lblRemainingCaption").x(), 413);
        }
    }
}
