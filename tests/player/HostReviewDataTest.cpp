// Saved work from the host program against the loopback course server: a
// student answers, the review data is served back on the next visit and the
// problem comes back as it was left; failures to fetch or read it are
// reported and the problem starts fresh.
#include "servers/StandInServer.h"
#include "player/HostRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::attr;
using hostrunner::dump;
using hostrunner::events;
using hostrunner::gets;
using hostrunner::runHost;
using hostrunner::rootAttr;

// Whether "focus REF" found the control REF (a control of a message's step
// exists only while that message is shown); a miss is an error line.
bool found(const QList<QJsonObject> &lines, const char *ref)
{
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("focus")).toString() == QLatin1String(ref) && o.contains(QStringLiteral("error")))
            return false;
    return true;
}

QStringList messageBoxes(const QList<QJsonObject> &lines)
{
    QStringList texts;
    for (const QJsonObject &o : lines)
        if (o.contains(QStringLiteral("messageBox")))
            texts << o.value(QStringLiteral("messageBox")).toString();
    return texts;
}

QString dataValue(const QString &xml, const char *object)
{
    return attr(xml, QStringLiteral("<data value=\"([^\"]*)\" name=\"%1\"").arg(QLatin1String(object)));
}

// A course page with a single source and a results address on the loopback
// server; saved.qmx asks for 10 times a random k and has two conditional
// wrong messages: "~S1 = 41" (step "near", which shows tipnear) and "~k > 1"
// (step "big", which shows tipbig).
class HostReviewData : public hostrunner::CoursePageTest
{
protected:
    HostReviewData() : CoursePageTest(QStringLiteral(QB_FIXTURES_DIR)) {}

    QList<QJsonObject> play(const QStringList &script, const QString &source = QStringLiteral("/files/player/saved.qmx"))
    {
        return playFrom(source, script);
    }
};

TEST_F(HostReviewData, AnsweredOnceWronglyComesBackAndTheNextCheckShowsItsMessage)
{
    acceptSubmits();
    serveSaved(QString()); // nothing saved yet
    const auto first = play({QStringLiteral("focus S1"), QStringLiteral("type 1"), QStringLiteral("key Enter"),
                             QStringLiteral("focus tipnear"), QStringLiteral("focus tipbig"),
                             QStringLiteral("get ReviewData")});
    EXPECT_FALSE(found(first, "tipnear")) << dump(first).toStdString();
    EXPECT_TRUE(found(first, "tipbig")) << "the condition ~k > 1 holds";
    const QStringList saved = gets(first, "ReviewData");
    ASSERT_EQ(saved.size(), 1) << dump(first).toStdString();
    const QString k = dataValue(saved[0], "k");
    EXPECT_EQ(dataValue(saved[0], "S1"), QStringLiteral("1"));
    EXPECT_EQ(rootAttr(saved[0], "tries"), QStringLiteral("1"));
    EXPECT_EQ(rootAttr(saved[0], "state"), QStringLiteral("waitinginput"));
    // A single source is item 1.
    const QJsonArray log = server.log();
    ASSERT_FALSE(log.isEmpty());
    QStringList queries;
    for (const QJsonValue &e : log)
        if (e.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/results"))
            queries << e.toObject().value(QStringLiteral("query")).toString();
    EXPECT_EQ(queries, QStringList{QStringLiteral("user=7&item=1")});

    // The student comes back: the same k, the typed answer, one try used.
    // Checking the restored answer again counts a second try; then 41 shows
    // the message its condition names.
    server.reset();
    acceptSubmits();
    serveSaved(saved[0]);
    const auto second = play({QStringLiteral("get ReviewData"), QStringLiteral("focus S1"), QStringLiteral("key Enter"),
                              QStringLiteral("get ReviewData"), QStringLiteral("key Enter"), QStringLiteral("focus S1"),
                              QStringLiteral("key End"), QStringLiteral("key Backspace"), QStringLiteral("type 41"),
                              QStringLiteral("key Enter"), QStringLiteral("focus tipnear"), QStringLiteral("get ReviewData")});
    EXPECT_TRUE(messageBoxes(second).isEmpty()) << dump(second).toStdString();
    const QStringList back = gets(second, "ReviewData");
    ASSERT_EQ(back.size(), 3) << dump(second).toStdString();
    EXPECT_EQ(dataValue(back[0], "k"), k);
    EXPECT_EQ(dataValue(back[0], "S1"), QStringLiteral("1"));
    EXPECT_EQ(rootAttr(back[0], "tries"), QStringLiteral("1"));
    EXPECT_EQ(rootAttr(back[1], "tries"), QStringLiteral("2")) << "the field showed the restored answer";
    EXPECT_EQ(dataValue(back[1], "S1"), QStringLiteral("1"));
    EXPECT_TRUE(found(second, "tipnear")) << dump(second).toStdString();
    EXPECT_EQ(dataValue(back[2], "S1"), QStringLiteral("41"));
    EXPECT_EQ(dataValue(back[2], "k"), k);
}

TEST_F(HostReviewData, ASavedCompleteProblemReopensComplete)
{
    serveSaved(QStringLiteral("<?xml version=\"1.0\"?>\n<nvxreviewdata version=\"1.0\" state=\"complete\" "
                              "attempted=\"1\" step=\"$$$\" ivindex=\"-1\" ic=\"random\">\n"
                              "  <data value=\"7\" name=\"k\"/>\n  <data value=\"70\" name=\"S1\"/>\n</nvxreviewdata>\n"));
    const auto lines = play({QStringLiteral("get ProblemState"), QStringLiteral("get ReviewData")});
    EXPECT_TRUE(messageBoxes(lines).isEmpty()) << dump(lines).toStdString();
    EXPECT_EQ(gets(lines, "ProblemState"), QStringList{QStringLiteral("complete")}) << dump(lines).toStdString();
    const QStringList data = gets(lines, "ReviewData");
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(rootAttr(data[0], "step"), QStringLiteral("$$$"));
    EXPECT_EQ(dataValue(data[0], "k"), QStringLiteral("7"));
    EXPECT_EQ(dataValue(data[0], "S1"), QStringLiteral("70"));
}

// A homework item gets its own saved work ("item" is its position + 1).
TEST_F(HostReviewData, AHomeworkItemComesBackAsItWasLeft)
{
    server.script(QStringLiteral("/nav"), {{QStringLiteral("body"),
                                            QStringLiteral("<HomeworkResults><ex id=\"11\"/><ex id=\"12\"/></HomeworkResults>")}});
    serveSaved(QStringLiteral("<nvxreviewdata version=\"1.0\" state=\"waitinginput\" attempted=\"1\" step=\"ask\" "
                              "tries=\"2\" ivindex=\"-1\" ic=\"random\"><data value=\"7\" name=\"k\"/>"
                              "<data value=\"69\" name=\"S1\"/></nvxreviewdata>"));
    const auto lines = runHost({QStringLiteral("--param"), QStringLiteral("GetNavigationListURL=") + server.url(QStringLiteral("/nav")),
                                QStringLiteral("--param"),
                                QStringLiteral("GetExerciseURL=") + server.url(QStringLiteral("/files/player/saved.qmx")),
                                QStringLiteral("--param"), QStringLiteral("GetResultsURL=") + server.url(QStringLiteral("/results")),
                                QStringLiteral("--param"), QStringLiteral("CurQuestion=2"),
                                QStringLiteral("--do"), QStringLiteral("get ReviewData"),
                                QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("homework.png"))});
    EXPECT_TRUE(messageBoxes(lines).isEmpty()) << dump(lines).toStdString();
    const QStringList data = gets(lines, "ReviewData");
    ASSERT_EQ(data.size(), 1) << dump(lines).toStdString();
    EXPECT_EQ(dataValue(data[0], "k"), QStringLiteral("7"));
    EXPECT_EQ(dataValue(data[0], "S1"), QStringLiteral("69"));
    EXPECT_EQ(rootAttr(data[0], "tries"), QStringLiteral("2"));
    QStringList queries;
    for (const QJsonValue &e : server.log())
        if (e.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/results"))
            queries << e.toObject().value(QStringLiteral("query")).toString();
    EXPECT_EQ(queries, QStringList{QStringLiteral("item=2")});
}

struct BadCase {
    const char *name;
    int status;
    const char *body;
    bool box; // the error box is shown
};

class HostReviewDataFailure : public HostReviewData, public ::testing::WithParamInterface<BadCase>
{
};

// Saved work that cannot be fetched or read, or a reply that is no saved
// work whatever its shape (a page of another root, well formed or not, with
// or without a document type): the box and then the fresh problem, never
// the error page; and the untouched problem is not posted over the work
// the server may still hold, also not when the page closes.
TEST_P(HostReviewDataFailure, ShowsTheFreshProblem)
{
    const BadCase &c = GetParam();
    acceptSubmits();
    server.script(QStringLiteral("/results"),
                  {{QStringLiteral("status"), c.status},
                   {QStringLiteral("headers"), QJsonArray{QJsonArray{QStringLiteral("Content-Type"), QStringLiteral("text/html")}}},
                   {QStringLiteral("body"), QString::fromLatin1(c.body)}});
    const auto lines = play({QStringLiteral("get ProblemState"), QStringLiteral("get ReviewData")});
    const QStringList boxes = messageBoxes(lines);
    if (c.box) {
        ASSERT_EQ(boxes.size(), 1) << dump(lines).toStdString();
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Error encountered while attempting to read review data.\r\n")))
            << boxes[0].toStdString();
    } else {
        EXPECT_TRUE(boxes.isEmpty()) << dump(lines).toStdString();
    }
    EXPECT_EQ(gets(lines, "ProblemState"), QStringList{QStringLiteral("waitinginput")}) << dump(lines).toStdString();
    const QStringList data = gets(lines, "ReviewData");
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(rootAttr(data[0], "tries"), QStringLiteral("0"));
    EXPECT_FALSE(events(lines, "OnProblemLoaded").isEmpty());
    QStringList posted;
    for (const QJsonValue &e : server.log())
        if (e.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/submit"))
            posted << QString::fromUtf8(testsupport::StandInServer::body(e.toObject()));
    EXPECT_TRUE(posted.isEmpty()) << posted.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostReviewDataFailure,
    ::testing::Values(BadCase{"notFound", 404, "not found", true}, BadCase{"unreadable", 200, "<nvxreviewdata state=", true},
                      BadCase{"otherRoot", 200, "<reviews><data value=\"3\" name=\"k\"/></reviews>", true},
                      BadCase{"sessionExpired", 200, "<html><body>Session expired</body></html>", true},
                      BadCase{"signInPage", 200,
                              "<html><head><title>Sign in</title></head><body><form action=\"/login\" method=\"post\">"
                              "<input name=\"user\"/><input type=\"password\" name=\"pw\"/></form></body></html>",
                              true},
                      BadCase{"doctypePage", 200,
                              "<!DOCTYPE html>\n<html><body><p>Please sign in.</p></body></html>", true}),
    [](const auto &info) { return std::string(info.param.name); });

// A single problem left unfinished: the page asks before leaving
// (CheckProblemComplete), the student answers No, the page closes. One
// leave, one post: the close does not send the same result again.
TEST_F(HostReviewData, LeavingAnUnfinishedProblemPostsItOnce)
{
    acceptSubmits();
    serveSaved(QString());
    const auto lines = play({QStringLiteral("focus S1"), QStringLiteral("type 4"), QStringLiteral("answer no"),
                             QStringLiteral("call CheckProblemComplete")});
    ASSERT_EQ(messageBoxes(lines).size(), 1) << dump(lines).toStdString();
    EXPECT_TRUE(messageBoxes(lines)[0].startsWith(QStringLiteral("Warning! You will not receive credit")));
    QStringList posted;
    for (const QJsonValue &e : server.log())
        if (e.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/submit"))
            posted << QString::fromUtf8(testsupport::StandInServer::body(e.toObject()));
    ASSERT_EQ(posted.size(), 1) << posted.join(u'\n').toStdString();
    EXPECT_TRUE(posted[0].contains(QStringLiteral("&item=1&"))) << posted[0].toStdString();
    EXPECT_TRUE(posted[0].endsWith(QStringLiteral("&state=1&plaintext=1"))) << posted[0].toStdString();
}

// Rich text nested past the reader's bound: the step is not shown whole, its
// field is never made, and the problem waits instead of reporting itself
// complete.
TEST_F(HostReviewData, AFieldNestedTooDeeplyLeavesTheProblemWaiting)
{
    QString open, close;
    for (int i = 0; i < 70; ++i) {
        open += QStringLiteral("<table rows=\"1\" cols=\"1\"><row><cell>");
        close += QStringLiteral("</cell></row></table>");
    }
    const QString doc = QStringLiteral(
        "<?xml version=\"1.0\"?><qmx version=\"4.1\"><meta name=\"ProblemType\" value=\"exercise\"/>"
        "<objects><field name=\"S1\"><solution><expr>5</expr></solution></field></objects>"
        "<windows><window name=\"main\"><step name=\"ask\"><rvxml><document>%1<text>2 + 3 = </text>"
        "<control br=\"0\" data=\"name='S1'\"/>%2</document></rvxml></step></window></windows>"
        "<layout type=\"full\"><frame window=\"main\"/></layout><controller><display step=\"ask\"/></controller></qmx>")
                            .arg(open, close);
    server.script(QStringLiteral("/deep.qmx"), {{QStringLiteral("body"), doc}});
    serveSaved(QString());
    const auto lines = play({QStringLiteral("get ProblemState"), QStringLiteral("get ReviewData")}, QStringLiteral("/deep.qmx"));
    EXPECT_EQ(gets(lines, "ProblemState"), QStringList{QStringLiteral("waitinginput")}) << dump(lines).toStdString();
    // The author is told, and the field that was never made saves no answer.
    QStringList logged;
    for (const QJsonObject &o : lines)
        if (o.contains(QStringLiteral("problemLog")))
            logged << o.value(QStringLiteral("problemLog")).toString();
    EXPECT_TRUE(logged.contains(QStringLiteral("[Warning] Step <ask> is too large or too deeply nested to be read whole; "
                                               "the rest of it is not shown.")))
        << dump(lines).toStdString();
    const QStringList data = gets(lines, "ReviewData");
    ASSERT_EQ(data.size(), 1) << dump(lines).toStdString();
    EXPECT_EQ(dataValue(data[0], "S1"), QString()) << data[0].toStdString();
    EXPECT_TRUE(data[0].contains(QStringLiteral("state=\"waitinginput\""))) << data[0].toStdString();
}

// Saved work reopened gives the student the score they had. A homework page
// of one item with partial credit posts the score over the possible points
// as the result, when the problem is finished and when the page asks again.
class HostReplayScore : public HostReviewData
{
protected:
    QList<QJsonObject> playHomework(const QString &problem, const QStringList &script)
    {
        server.script(QStringLiteral("/nav"), {{QStringLiteral("body"), QStringLiteral("<HomeworkResults partialcredit=\"1\">"
                                                                                        "<ex id=\"11\"/></HomeworkResults>")}});
        server.script(QStringLiteral("/problem.qmx"), {{QStringLiteral("body"), problem}});
        acceptSubmits();
        QStringList args;
        for (const auto &[name, path] : {std::pair{"GetNavigationListURL", "/nav"}, {"GetExerciseURL", "/problem.qmx"},
                                         {"GetResultsURL", "/results"}, {"SubmitURL", "/submit"}})
            args << QStringLiteral("--param") << QLatin1String(name) + QLatin1Char('=') + server.url(QLatin1String(path));
        args << QStringLiteral("--param") << QStringLiteral("ServerParams=user=7");
        for (const QString &line : script)
            args << QStringLiteral("--do") << line;
        return runHost(args);
    }
    // The "result" of every post, in order.
    QStringList postedResults()
    {
        QStringList results;
        static const QRegularExpression result(QStringLiteral("(?:^|&)result=([^&]*)"));
        for (const QJsonValue &e : server.log())
            if (e.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/submit"))
                results << result.match(QString::fromUtf8(testsupport::StandInServer::body(e.toObject()))).captured(1);
        return results;
    }
};

// A fill-in without choices is left out of grading at the load (the author
// is told). The student answers the first step's field, leaves, comes back
// and answers the second: 2 of a possible 2, as when the problem is played
// in one sitting.
TEST_F(HostReplayScore, AFillInLeftOutOfGradingStaysOutWhenTheWorkIsReopened)
{
    const QString problem = QStringLiteral(
        "<?xml version=\"1.0\"?><qmx version=\"4.1\"><meta name=\"ProblemType\" value=\"exercise\"/><objects>"
        "<field name=\"S1\" rule=\"numeric\"><solution><expr>5</expr></solution></field><fillin name=\"B1\"/>"
        "<field name=\"S2\" rule=\"numeric\"><solution><expr>6</expr></solution></field></objects><windows>"
        "<window name=\"main\"><step name=\"first\"><rvxml><document><text>2 + 3 = </text>"
        "<control br=\"0\" data=\"name='S1'\"/><text br=\"0\"> in </text><control br=\"0\" data=\"name='B1'\"/>"
        "</document></rvxml></step><step name=\"second\"><rvxml><document><text>3 + 3 = </text>"
        "<control br=\"0\" data=\"name='S2'\"/></document></rvxml></step></window></windows>"
        "<layout type=\"full\"><frame window=\"main\"/></layout>"
        "<controller><display step=\"first\"/><display step=\"second\"/></controller></qmx>");
    const QStringList first = {QStringLiteral("focus S1"), QStringLiteral("type 5"), QStringLiteral("key Enter")};
    const QStringList second = {QStringLiteral("focus S2"), QStringLiteral("type 6"), QStringLiteral("key Enter")};
    serveSaved(QString());
    const auto whole = playHomework(problem, first + second);
    EXPECT_EQ(postedResults(), QStringList{QStringLiteral("1")}) << dump(whole).toStdString();

    server.reset();
    serveSaved(QString());
    const auto played = playHomework(problem, first + QStringList{QStringLiteral("get ReviewData")});
    const QStringList saved = gets(played, "ReviewData");
    ASSERT_EQ(saved.size(), 1) << dump(played).toStdString();
    ASSERT_EQ(rootAttr(saved[0], "step"), QStringLiteral("second"));

    server.reset();
    serveSaved(saved[0]);
    const auto reopened = playHomework(problem, second);
    EXPECT_EQ(postedResults(), QStringList{QStringLiteral("1")}) << dump(reopened).toStdString();
}

// A guided solution whose detour the student took (Need Help after a wrong
// answer) comes back in the detour, with the detour's try, and its step
// left for the detour is not graded; work saved before the detour was
// recorded still reopens as it always did.
TEST_F(HostReplayScore, ATakenDetourComesBackWhenTheWorkIsReopened)
{
    const QString source = QStringLiteral("/files/player/detour.qmx");
    serveSaved(QString());
    const auto played =
        play({QStringLiteral("focus total"), QStringLiteral("type 1"), QStringLiteral("key Enter"),
              QStringLiteral("click btnNeedHelp"), QStringLiteral("focus part"), QStringLiteral("type 4"),
              QStringLiteral("key Enter"), QStringLiteral("get ReviewData")},
             source);
    const QStringList saved = gets(played, "ReviewData");
    ASSERT_EQ(saved.size(), 1) << dump(played).toStdString();
    EXPECT_EQ(rootAttr(saved[0], "step"), QStringLiteral("Help")) << saved[0].toStdString();
    EXPECT_EQ(rootAttr(saved[0], "tries"), QStringLiteral("1")) << saved[0].toStdString();
    EXPECT_TRUE(saved[0].contains(QStringLiteral("<detour step=\"Ask\"/>"))) << saved[0].toStdString();

    server.reset();
    serveSaved(saved[0]);
    const auto reopened = play({QStringLiteral("get ReviewData"), QStringLiteral("focus")}, source);
    const QStringList back = gets(reopened, "ReviewData");
    ASSERT_EQ(back.size(), 1) << dump(reopened).toStdString();
    for (const char *name : {"state", "step", "tries"})
        EXPECT_EQ(rootAttr(back[0], name), rootAttr(saved[0], name)) << name << ": " << back[0].toStdString();
    EXPECT_EQ(dataValue(back[0], "part"), QStringLiteral("4"));
    int checkedTotal = 0;
    for (const QJsonObject &o : reopened)
        checkedTotal += o.value(QStringLiteral("problemLog")).toString().contains(QStringLiteral("Expr: 12"));
    EXPECT_EQ(checkedTotal, 0) << "the step left for its detour is graded on reopening: " << dump(reopened).toStdString();
}

} // namespace
