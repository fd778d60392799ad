// The whole road from the host program: a problem loads, the student types
// an answer into the focused field and presses Enter, the answer is checked,
// the result is posted to the course server and the page hears
// OnResultsPosted.
#include "servers/StandInServer.h"
#include "player/HostRunner.h"
#include "common/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::dump;
using hostrunner::events;
using hostrunner::runHost;

struct Case {
    const char *name;
    QStringList typed;    // answers typed, each followed by Enter
    const char *result;   // the posted result field
};

class HostAnswer : public ::testing::TestWithParam<Case>
{
};

TEST_P(HostAnswer, TypedAnswerIsCheckedAndPosted)
{
    const Case &c = GetParam();
    testsupport::StandInServer server(QStringLiteral("course_server.py"));
    server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    QTemporaryDir dir;
    QStringList args{QStringLiteral("--param"), QStringLiteral("SubmitURL=") + server.url(QStringLiteral("/submit")),
                     QStringLiteral("--param"), QStringLiteral("ServerParams=user=7"),
                     QStringLiteral("--do"), QStringLiteral("focus")};
    for (int i = 0; i < c.typed.size(); ++i) {
        // A wrong answer's popup holds the focus: Enter presses its Done
        // button and the focus goes back to the field.
        if (i > 0)
            args << QStringLiteral("--do") << QStringLiteral("key Enter");
        // The last answer stays in the field: erase it from its end (Ctrl+A
        // is a symbol key in the equation editor, not select-all).
        if (i > 0) {
            args << QStringLiteral("--do") << QStringLiteral("key End");
            for (qsizetype n = 0; n < c.typed[i - 1].size(); ++n)
                args << QStringLiteral("--do") << QStringLiteral("key Backspace");
        }
        args << QStringLiteral("--do") << QStringLiteral("type ") + c.typed[i]
             << QStringLiteral("--do") << QStringLiteral("key Enter");
    }
    int exitCode = -1;
    args << QStringLiteral("--do") << QStringLiteral("wait OnResultsPosted") << QStringLiteral("--do")
         << QStringLiteral("get ProblemState") << QStringLiteral("--do")
         << QStringLiteral("get ReviewData") << QStringLiteral("--screenshot")
         << dir.filePath(QStringLiteral("answer.png"))
         << testsupport::fixturePath(QStringLiteral("player/answer.qmx"));
    const auto lines = runHost(args, &exitCode);
    EXPECT_EQ(exitCode, 0) << dump(lines).toStdString();
    const auto posted = events(lines, "OnResultsPosted");
    ASSERT_EQ(posted.size(), 1) << dump(lines).toStdString();
    const QJsonArray log = server.log();
    ASSERT_EQ(log.size(), 1) << dump(lines).toStdString();
    const QByteArray body = testsupport::StandInServer::body(log[0].toObject());
    EXPECT_TRUE(body.startsWith("user=7&sId=-1&exerciseId=-1&time=")) << body.constData();
    EXPECT_TRUE(body.endsWith(QByteArray("&result=") + c.result + "&plaintext=1")) << body.constData();
    EXPECT_EQ(posted[0].value(QStringLiteral("args")).toArray().at(1).toString(), QString::fromLatin1(c.result));
    QString state;
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("get")).toString() == QLatin1String("ProblemState"))
            state = o.value(QStringLiteral("value")).toString();
    EXPECT_EQ(state, QStringLiteral("complete"));
    // The answer last checked is the one typed last, not the earlier ones run together.
    QString review;
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("get")).toString() == QLatin1String("ReviewData"))
            review = o.value(QStringLiteral("value")).toString();
    EXPECT_TRUE(review.contains(QStringLiteral("<data value=\"%1\" name=\"S1\"").arg(c.typed.last())))
        << review.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, HostAnswer,
                         ::testing::Values(Case{"right", {QStringLiteral("5")}, "1"},
                                           Case{"rightForm", {QStringLiteral("1+4")}, "1"},
                                           Case{"wrongThrice",
                                                {QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")},
                                                "0"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// A timed test from the host: the list's time limit runs out while the
// student works, the test is submitted with "outoftime" and the page hears
// OnResultsPosted. (The 90 s / 100 s case runs in-process on a fake clock;
// here the real clock runs a 2-second limit, and the host waits for the
// post rather than for a length of time.)
TEST(HostTimedTest, ExpiredLimitSubmitsOutOfTime)
{
    QFile problem(testsupport::fixturePath(QStringLiteral("player/answer.qmx")));
    ASSERT_TRUE(problem.open(QIODevice::ReadOnly));
    testsupport::StandInServer server(QStringLiteral("course_server.py"));
    server.script(QStringLiteral("/nav"),
                  {{QStringLiteral("body"),
                    QStringLiteral("<?xml version=\"1.0\"?><testresults timelimit=\"2\" warninglimit=\"0\" "
                                   "useplaintext=\"1\" handedin=\"\"><ex id=\"1\" points=\"1\"/></testresults>")}});
    server.script(QStringLiteral("/files/answer.qmx"), {{QStringLiteral("body"), QString::fromUtf8(problem.readAll())}});
    server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    QTemporaryDir dir;
    int exitCode = -1;
    const auto lines = runHost({QStringLiteral("--param"), QStringLiteral("GetNavigationListURL=") + server.url(QStringLiteral("/nav")),
                                QStringLiteral("--param"), QStringLiteral("GetExerciseURL=") + server.url(QStringLiteral("/files/answer.qmx")),
                                QStringLiteral("--param"), QStringLiteral("SubmitURL=") + server.url(QStringLiteral("/submit")),
                                QStringLiteral("--param"), QStringLiteral("ServerParams=t=1"),
                                QStringLiteral("--do"), QStringLiteral("type 5"),
                                QStringLiteral("--do"), QStringLiteral("wait OnResultsPosted"),
                                QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("timed.png"))},
                               &exitCode);
    EXPECT_EQ(exitCode, 0) << dump(lines).toStdString();
    QList<QByteArray> bodies;
    for (const QJsonValue &entry : server.log())
        if (entry.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/submit"))
            bodies << testsupport::StandInServer::body(entry.toObject());
    ASSERT_FALSE(bodies.isEmpty()) << dump(lines).toStdString();
    EXPECT_TRUE(bodies.last().contains("outoftime=yes")) << bodies.last().constData();
    EXPECT_FALSE(events(lines, "OnResultsPosted").isEmpty()) << dump(lines).toStdString();
}

// A step whose text is nested past the reader's bound loses its answer
// field: Check says the step cannot be graded, and nothing is posted as
// answered, let alone as full credit.
TEST(HostCutStep, NeverGradesAsAnswered)
{
    QTemporaryDir dir;
    const auto lines = runHost({QStringLiteral("--do"), QStringLiteral("click btnCheckAnswer"),
                                QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("x.png")),
                                QStringLiteral(QB_FIXTURES_DIR "/player/cut-step.qmx")});
    for (const QJsonObject &o : events(lines, "OnResultsPosted"))
        EXPECT_NE(o.value(QStringLiteral("args")).toArray().at(1).toString(), QStringLiteral("1")) << dump(lines).toStdString();
    bool told = false;
    for (const QJsonObject &o : lines)
        told = told || o.value(QStringLiteral("text")).toString().contains(QStringLiteral("cannot be graded"));
    EXPECT_TRUE(told) << dump(lines).toStdString();
}

} // namespace

namespace {

// Need Help after a wrong answer starts the detour: the detour's field has
// tries of its own, so its first wrong answer asks for another try instead
// of revealing the answer, and the abandoned field is graded no more.
TEST(HostDetour, DetourAnswerHasItsOwnTries)
{
    const auto lines = runHost({QStringLiteral("--do"), QStringLiteral("focus"), QStringLiteral("--do"),
                                QStringLiteral("type 1"), QStringLiteral("--do"), QStringLiteral("key Enter"),
                                QStringLiteral("--do"), QStringLiteral("click btnNeedHelp"), QStringLiteral("--do"),
                                QStringLiteral("focus"), QStringLiteral("--do"), QStringLiteral("type 4"),
                                QStringLiteral("--do"), QStringLiteral("key Enter"), QStringLiteral("--do"),
                                QStringLiteral("get ProblemState"),
                                testsupport::fixturePath(QStringLiteral("player/detour.qmx"))});
    QStringList focused, shown;
    for (const QJsonObject &o : lines) {
        if (o.contains(QStringLiteral("focus")))
            focused << o.value(QStringLiteral("name")).toString();
        if (o.contains(QStringLiteral("modalForm")) || o.contains(QStringLiteral("popup")))
            shown << o.value(QStringLiteral("text")).toString();
    }
    EXPECT_EQ(focused, QStringList({QStringLiteral("total"), QStringLiteral("part")})) << dump(lines).toStdString();
    for (const QString &text : shown)
        EXPECT_FALSE(text.contains(QStringLiteral("Correct answer"))) << dump(lines).toStdString();
    EXPECT_EQ(hostrunner::gets(lines, "ProblemState"), QStringList({QStringLiteral("waitinginput")}))
        << dump(lines).toStdString();
    // Only the detour's answer is checked after Need Help.
    int checkedTotal = 0;
    for (const QJsonObject &o : lines)
        checkedTotal += o.value(QStringLiteral("problemLog")).toString().contains(QStringLiteral("Correct  Expr: 12"));
    EXPECT_EQ(checkedTotal, 1) << dump(lines).toStdString();
}

} // namespace

namespace {

// An empty answer field is a box a few characters wide beside its text, not
// a sliver: a click at its centre lands well inside it.
TEST(HostEmptyField, IsWideEnoughToSee)
{
    const auto lines = runHost({QStringLiteral("--do"), QStringLiteral("click S1"),
                                testsupport::fixturePath(QStringLiteral("player/answer.qmx"))});
    const QJsonObject click = hostrunner::answers(lines, "click").value(0);
    // The centre is half the width: at least 3 ems of a 16-pixel font.
    EXPECT_GE(click.value(QStringLiteral("x")).toInt(), 24) << dump(lines).toStdString();
}

} // namespace
