// Results posting against the loopback course server: the body of each
// mode, the request, the scrambled test body, the replies, the retry and
// failure dialogs, and kept posts that reach the server once it is back.
#include "common/WaitLimit.h"
#include "player/PlayerTestSupport.h"
#include "player/PostingFakes.h"
#include "platform/settings/RegistryStore.h"
#include "player/PlayerStartup.h"
#include "player/ResultsPoster.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace ResultsPosting;
using testsupport::StandInServer;

namespace {

QJsonObject reply(const QString &body) { return {{QStringLiteral("body"), body}}; }
// The connection breaks in the middle of the reply (Qt itself would resend
// a request whose connection closed before any byte came back).
QJsonObject dropped()
{
    return {{QStringLiteral("drop"), QStringLiteral("after_headers")}, {QStringLiteral("body"), QStringLiteral("OK, cut short")}};
}

class Posting : public CourseServerSuite
{
protected:
    void SetUp() override
    {
        CourseServerSuite::SetUp();
        server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
        ctx.SubmitURL = server().url(QStringLiteral("/submit"));
        ctx.TimeoutSeconds = testsupport::kWaitLimitSeconds;
    }

    QJsonArray posts() { return submits(); }
    QByteArray lastBody()
    {
        const QJsonArray p = posts();
        return p.isEmpty() ? QByteArray() : StandInServer::body(p.last().toObject());
    }
    TPostOutcome record(IPostingProblem *problem, int code)
    {
        return poster().RecordResult(ctx, panel, problem, code);
    }

    FakeMonotonicClock clock;
    std::unique_ptr<TResultsPoster> posterPtr = std::make_unique<TResultsPoster>(&clock);
    TResultsPoster &poster() { return *posterPtr; }
    FakePostingPanel panel;
    FakePostingProblem problem;
    TPostContext ctx;
    HookedUiService ui;
    ScopedUiService scope{&ui};
};

TEST_F(Posting, SingleSourceWithoutResultsAddressPostsThePlainForm)
{
    ctx.Cookies = QStringLiteral("session=abc; course=9");
    clock.advance(5400);
    const TPostOutcome out = record(nullptr, 1);
    EXPECT_TRUE(out.Recorded && out.Delivered && out.RaiseEvent);
    EXPECT_EQ(out.Time, QStringLiteral("5"));
    EXPECT_EQ(out.Result, QStringLiteral("1"));
    const QJsonArray p = posts();
    ASSERT_EQ(p.size(), 1);
    const QJsonObject req = p[0].toObject();
    EXPECT_EQ(req.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    EXPECT_EQ(StandInServer::body(req), QByteArray("&sId=-1&exerciseId=-1&time=5&result=1&plaintext=1"));
    EXPECT_EQ(StandInServer::header(req, QStringLiteral("Content-Type")),
              QStringLiteral("application/x-www-form-urlencoded"));
    EXPECT_EQ(QUrlQuery(req.value(QStringLiteral("query")).toString()).queryItemValue(QStringLiteral("rand")),
              QString::number(clock.nowMs()));
    EXPECT_EQ(req.value(QStringLiteral("cookies")).toArray().size(), 2);
    EXPECT_TRUE(ui.requests().isEmpty());
    // The time counts from the previous result.
    clock.advance(2000);
    EXPECT_EQ(record(nullptr, 0).Time, QStringLiteral("2"));
}

TEST_F(Posting, TestQuestionBodyIsScrambledAndDecodesToThePlainForm)
{
    ctx.TestList = true;
    ctx.ServerParams = QStringLiteral("user=7&test=3");
    panel.Test = true;
    panel.Index = 1;
    problem.Score = 1;
    problem.Total = 2;
    problem.ReviewData = QStringLiteral("a&b=c");
    clock.advance(12000);
    const TPostOutcome out = record(&problem, 0);
    EXPECT_EQ(out.Result, QStringLiteral("0.5"));
    const QJsonObject req = posts().last().toObject();
    EXPECT_EQ(StandInServer::header(req, QStringLiteral("Content-Type")), QStringLiteral("application/x-binary"));
    EXPECT_EQ(ScrambleBody(StandInServer::body(req), quint8(kDefaultScrambleKey)),
              QByteArray("user=7&test=3&&duration=12&item=2&correct=0.5&data=a%26b%3Dc"));
    EXPECT_TRUE(QUrlQuery(req.value(QStringLiteral("query")).toString())
                    .queryItemValue(QStringLiteral("rand"))
                    .startsWith(QStringLiteral("2_")));

    // The page may ask for plain text; the form then ends with plaintext=1.
    ctx.UsePlainText = true;
    record(nullptr, 1001);
    const QJsonObject plain = posts().last().toObject();
    EXPECT_EQ(StandInServer::body(plain), QByteArray("user=7&test=3&&outoftime=yes&plaintext=1"));
    EXPECT_TRUE(QUrlQuery(plain.value(QStringLiteral("query")).toString())
                    .queryItemValue(QStringLiteral("rand"))
                    .startsWith(QStringLiteral("outoftime_")));
}

TEST_F(Posting, RecordingModeFieldsRecordAndState)
{
    panel.Homework = true;
    panel.Partial = true;
    panel.Index = 2;
    panel.HasItem = true;
    panel.Item.Points = 10;
    panel.Problem = &problem;
    problem.Score = 3;
    problem.Total = 4;
    problem.Answered = true;
    problem.ReviewData = QStringLiteral("<r x=\"1\"/>");
    clock.advance(1000);
    TPostOutcome out = record(&problem, 0);
    EXPECT_EQ(lastBody(), QByteArray("&time=1&result=0.75&item=3&data=%3Cr%20x%3D%221%22%2F%3E"
                                     "&sourceId=ex%201%2Exml&state=1&plaintext=1"));
    EXPECT_EQ(out.Result, QStringLiteral("0.75"));
    EXPECT_DOUBLE_EQ(panel.Item.Score, 7.5);
    EXPECT_EQ(panel.QuestionInfoUpdates, 1);

    // Nothing answered: the body keeps the computed result, the record and
    // the page see "not answered".
    problem.Answered = false;
    panel.Item.Score = 2;
    out = record(&problem, 1);
    EXPECT_TRUE(lastBody().contains("&result=0.75&"));
    EXPECT_TRUE(lastBody().contains("&state=0&"));
    EXPECT_EQ(out.Result, QStringLiteral("-1"));
    EXPECT_DOUBLE_EQ(panel.Item.Score, 2);

    // Socratic with initial values; complete.
    problem.Socratic = true;
    problem.InitialValues = true;
    problem.SocraticPoints = 50;
    problem.Complete = true;
    out = record(&problem, 1);
    EXPECT_TRUE(lastBody().contains("&result=0.5&"));
    EXPECT_TRUE(lastBody().endsWith("&initialvalues=1&state=2&plaintext=1"));
    EXPECT_DOUBLE_EQ(panel.Item.Score, 10);

    // A single source with a results address: item 1, no record.
    panel.HasItem = false;
    panel.Index = 0;
    record(&problem, 2);
    EXPECT_TRUE(lastBody().contains("&item=1&"));
}

// An item recorded while a printout loads it gets no time: the seconds since
// the last post stay with the item the student works on, and the page sees
// "not answered" without the item's record or the question info changing.
TEST_F(Posting, AnItemRecordedWhilePrintingTakesNoTime)
{
    panel.Homework = true;
    panel.HasItem = true;
    panel.Index = 1;
    panel.Problem = &problem;
    panel.IsPrinting = true;
    panel.Item.Score = -1;
    clock.advance(5000);
    TPostOutcome out = record(&problem, 2);
    EXPECT_TRUE(lastBody().startsWith("&time=0&result=2&item=2&")) << lastBody().constData();
    EXPECT_TRUE(lastBody().endsWith("&state=0&plaintext=1"));
    EXPECT_EQ(out.Result, QStringLiteral("-1"));
    EXPECT_DOUBLE_EQ(panel.Item.Score, -1);
    EXPECT_EQ(panel.QuestionInfoUpdates, 0);

    panel.IsPrinting = false;
    clock.advance(2000);
    record(&problem, 2);
    EXPECT_TRUE(lastBody().startsWith("&time=7&")) << lastBody().constData();
}

TEST_F(Posting, PlainListSocraticPostsPointsAndTheEventKeepsTheCode)
{
    panel.HasItem = true;
    panel.Item.SectionId = 4;
    panel.Item.Id = 17;
    problem.Socratic = true;
    problem.SocraticPoints = 100;
    const TPostOutcome out = record(&problem, 0);
    EXPECT_EQ(lastBody(), QByteArray("&sId=4&exerciseId=17&socratic=1&ptsremaining=100&time=0&result=1&plaintext=1"));
    EXPECT_EQ(out.Result, QStringLiteral("0"));
}

TEST_F(Posting, RepliesSteerTheFlow)
{
    struct Case {
        const char *reply;
        bool delivered, handedIn;
        int dialogs;
    };
    // A leading space before OK is a failed try: two retry boxes, then the
    // final box.
    const Case cases[] = {
        {"OK", true, false, 0},
        {"OK and more\r\nlines", true, false, 0},
        {" OK", false, false, 3},
        {"ok", false, false, 3},
        {"ERROR:HANDEDIN", false, true, 0},
        {"ERROR:HANDEDIN:2024", false, true, 0},
        {"", false, false, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        server().reset();
        server().script(QStringLiteral("/submit"), reply(QString::fromLatin1(c.reply)));
        ui.clear();
        panel = FakePostingPanel();
        const TPostOutcome out = record(nullptr, 1);
        EXPECT_EQ(out.Delivered, c.delivered);
        EXPECT_EQ(out.HandedIn, c.handedIn);
        EXPECT_EQ(out.Recorded, c.delivered);
        EXPECT_EQ(out.RaiseEvent, !c.handedIn);
        EXPECT_EQ(ui.requests().size(), c.dialogs);
        EXPECT_EQ(posts().size(), c.delivered || c.handedIn ? 1 : 3);
        EXPECT_EQ(panel.HandedIn, c.handedIn);
        EXPECT_EQ(panel.AllowReview, !c.handedIn);
        EXPECT_EQ(panel.ShowPrint, !c.handedIn);
        EXPECT_EQ(panel.Date.isEmpty(), c.handedIn);
        if (c.dialogs) {
            EXPECT_EQ(ui.requests().first().text, QString::fromLatin1(kRetryText));
            EXPECT_EQ(ui.requests().first().caption, QStringLiteral("Communication Error."));
            EXPECT_EQ(ui.requests().first().choices, (QStringList{QStringLiteral("Try Later"), QStringLiteral("Retry")}));
            EXPECT_EQ(ui.requests().last().text, QString::fromLatin1(kFinalText));
        }
        posterPtr = std::make_unique<TResultsPoster>(&clock);
    }
}

TEST_F(Posting, SubmissionReplyLinesSetDateAndTimeSpent)
{
    ctx.TestList = true;
    panel.Spent = 40;
    server().script(QStringLiteral("/submit"),
                    reply(QStringLiteral("OK\r\nTIME:5/4/2026 3:12:09 PM\nTIMESPENT:125\rTIMESPENT:soon\nTIMEX:1")));
    record(nullptr, 1000);
    EXPECT_EQ(panel.Date, QStringLiteral("5/4/2026 3:12:09 PM"));
    EXPECT_EQ(panel.Spent, 125);
    // Lines are read only after a submission.
    panel.Date.clear();
    server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK\nTIME:later")));
    record(nullptr, 1);
    EXPECT_NE(panel.Date, QStringLiteral("later"));
    EXPECT_FALSE(panel.Date.isEmpty()); // the current date, US format
    EXPECT_TRUE(panel.Date.contains(u'/'));
}

TEST_F(Posting, ShowSubmitResultShowsEveryReplyEvenEmpty)
{
    ctx.ShowSubmitResult = true;
    server().script(QStringLiteral("/submit"), reply(QString()));
    record(nullptr, 1);
    const QStringList texts = ui.texts();
    ASSERT_EQ(texts.size(), 6); // three replies, two retry boxes, the final box
    EXPECT_EQ(texts[0], QString());
    EXPECT_EQ(ui.requests()[0].type, ScriptedUiService::Request::Message);
}

TEST_F(Posting, ReviewModeRecordsNothing)
{
    panel.Review = true;
    const TPostOutcome out = record(&problem, 1);
    EXPECT_FALSE(out.RaiseEvent);
    EXPECT_TRUE(out.Recorded);
    EXPECT_TRUE(posts().isEmpty());
}

TEST_F(Posting, WithoutSubmitAddressTheEventStillComes)
{
    ctx.SubmitURL.clear();
    const TPostOutcome out = record(nullptr, 1);
    EXPECT_TRUE(out.RaiseEvent);
    EXPECT_FALSE(out.Posted);
    EXPECT_TRUE(posts().isEmpty());
}

TEST_F(Posting, ThirdTryReachesAServerThatDroppedTheFirstTwo)
{
    server().script(QStringLiteral("/submit"), dropped());
    int boxes = 0;
    ui.onBox = [&](const QString &) {
        if (++boxes == 2) // the server is back before the third try
            server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
    };
    const TPostOutcome out = record(nullptr, 1);
    EXPECT_TRUE(out.Delivered);
    EXPECT_EQ(boxes, 2);
    const QJsonArray p = posts();
    ASSERT_EQ(p.size(), 3);
    // Every try sends the same address and body.
    EXPECT_EQ(p[0].toObject().value(QStringLiteral("query")), p[2].toObject().value(QStringLiteral("query")));
    EXPECT_EQ(p[0].toObject().value(QStringLiteral("body_b64")), p[2].toObject().value(QStringLiteral("body_b64")));
    EXPECT_TRUE(poster().pending().isEmpty());
}

TEST_F(Posting, TryLaterKeepsTheResultAndDeliversItWhenTheServerIsBack)
{
    server().script(QStringLiteral("/submit"), dropped());
    ui.queueAnswer(0); // Try Later
    clock.advance(3000);
    TPostOutcome out = record(nullptr, 0);
    EXPECT_FALSE(out.Recorded);
    EXPECT_TRUE(out.RaiseEvent); // pages rely on the event
    EXPECT_EQ(posts().size(), 1);
    ASSERT_EQ(ui.requests().size(), 2);
    EXPECT_EQ(ui.requests()[1].text, QString::fromLatin1(kFinalText));
    ASSERT_EQ(poster().pending().size(), 1);
    const QByteArray kept = poster().pending().first().Body;

    // Still down: the next result waits behind the first.
    ui.clear();
    ui.queueAnswer(0);
    record(nullptr, 1);
    EXPECT_EQ(poster().pending().size(), 2);

    // Back: both kept posts go first, in order, then the new one.
    server().reset();
    server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
    out = record(nullptr, 1);
    EXPECT_TRUE(out.Delivered);
    EXPECT_TRUE(poster().pending().isEmpty());
    const QJsonArray p = posts();
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(StandInServer::body(p[0].toObject()), kept);
    EXPECT_TRUE(kept.contains("&time=3&result=0&"));
}

// The same answers recorded again while the server is down (the student
// leaves the question, then the page closes) are kept once; a changed
// answer is a new result and is kept too. Back up, the server gets each
// result once. Kept by test items and homework alike, plain or scrambled.
TEST_F(Posting, SameResultRecordedAgainIsKeptOnceAndAChangedOneStill)
{
    struct Case {
        const char *name;
        bool test, homework, plain;
    };
    for (const Case &c : {Case{"test, plain", true, false, true}, Case{"test, scrambled", true, false, false},
                          Case{"homework", false, true, true}}) {
        SCOPED_TRACE(c.name);
        posterPtr = std::make_unique<TResultsPoster>(&clock);
        ctx.TestList = c.test;
        ctx.UsePlainText = c.plain;
        panel.Homework = c.homework;
        problem.Answered = true;
        server().reset();
        server().script(QStringLiteral("/submit"), dropped());
        auto recordAt = [&](const char *stamp, const char *answer) {
            problem.ReviewData = QStringLiteral("<nvxreviewdata version=\"1.0\" time=\"%1\" ivindex=\"-1\">"
                                                "<data value=\"%2\" name=\"S1\"/></nvxreviewdata>")
                                     .arg(QLatin1String(stamp), QLatin1String(answer));
            clock.advance(2000);
            ui.queueAnswer(0); // Try Later
            return record(&problem, 1);
        };
        EXPECT_FALSE(recordAt("2026-01-01T10:00:00Z", "5").Recorded);
        EXPECT_FALSE(recordAt("2026-01-01T10:00:02Z", "5").Recorded);
        EXPECT_EQ(poster().pending().size(), 1) << "the same answers again";
        recordAt("2026-01-01T10:00:04Z", "6");
        EXPECT_EQ(poster().pending().size(), 2) << "a changed answer";

        // Back up: the two kept results go, and the same answers recorded
        // once more count as delivered with them.
        server().reset();
        server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
        problem.ReviewData.replace(QStringLiteral("10:00:04"), QStringLiteral("10:00:09"));
        EXPECT_TRUE(record(&problem, 1).Delivered);
        EXPECT_TRUE(poster().pending().isEmpty());
        const QJsonArray p = posts();
        ASSERT_EQ(p.size(), 2);
        EXPECT_NE(p[0].toObject().value(QStringLiteral("body_b64")), p[1].toObject().value(QStringLiteral("body_b64")));
    }
}

// Leaving an unfinished item records it, and the move away (or the page's
// close) records it again: the result the server took last is not sent a
// second time, and its seconds go with the next post. The same answers
// after another post, or a changed answer, are sent.
TEST_F(Posting, TheResultDeliveredLastIsNotSentAgainAtOnce)
{
    panel.Homework = true;
    panel.Index = 0;
    panel.Problem = &problem;
    problem.Answered = true;
    auto recordAnswer = [&](int item, const char *answer, qint64 ms) {
        panel.Index = item - 1;
        problem.ReviewData = QStringLiteral("<nvxreviewdata time=\"2026-01-01T10:00:%1Z\"><data value=\"%2\" name=\"S1\"/>"
                                            "</nvxreviewdata>")
                                 .arg(clock.nowMs() / 1000 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(QLatin1String(answer));
        clock.advance(ms);
        return record(&problem, 2);
    };
    EXPECT_TRUE(recordAnswer(1, "4", 3000).RaiseEvent);
    const TPostOutcome again = recordAnswer(1, "4", 0);
    EXPECT_TRUE(again.Delivered && again.Recorded);
    EXPECT_FALSE(again.RaiseEvent) << "nothing was posted";
    ASSERT_EQ(posts().size(), 1);
    // A repeat that carries seconds spent since is sent, so none are lost.
    recordAnswer(1, "4", 2000);
    ASSERT_EQ(posts().size(), 2);
    EXPECT_TRUE(lastBody().startsWith("&time=2&")) << lastBody().constData();
    recordAnswer(1, "5", 1000);
    ASSERT_EQ(posts().size(), 3);
    recordAnswer(2, "5", 0);
    recordAnswer(1, "5", 0);
    EXPECT_EQ(posts().size(), 5) << "the same answers after another item's post are sent";
}

// The kept copy refused as handed in: the same result recorded again is
// refused with it, not reported delivered.
TEST_F(Posting, SameResultAfterItsKeptCopyWasRefusedIsHandedIn)
{
    ctx.TestList = true;
    ctx.UsePlainText = true;
    server().script(QStringLiteral("/submit"), dropped());
    ui.queueAnswer(0);
    record(&problem, 1);
    ASSERT_EQ(poster().pending().size(), 1);
    server().reset();
    server().script(QStringLiteral("/submit"), reply(QStringLiteral("ERROR:HANDEDIN")));
    const TPostOutcome out = record(&problem, 1);
    EXPECT_TRUE(out.HandedIn);
    EXPECT_FALSE(out.Delivered);
    EXPECT_TRUE(panel.HandedIn);
    EXPECT_TRUE(poster().pending().isEmpty());
}

TEST_F(Posting, KeptPostsGoOutInTheBackground)
{
    server().script(QStringLiteral("/submit"), dropped());
    ui.queueAnswer(0);
    record(nullptr, 1);
    ui.queueAnswer(0);
    record(nullptr, 0);
    ASSERT_EQ(poster().pending().size(), 2);
    server().reset();
    server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
    poster().ResendPendingInBackground(ctx);
    EXPECT_TRUE(QTest::qWaitFor([&] { return poster().pending().isEmpty(); }, testsupport::kWaitLimitMs));
    EXPECT_TRUE(poster().pending().isEmpty());
    EXPECT_EQ(posts().size(), 2);
}

// A redirect that would send the post on as a GET (301, 302, 303) drops its
// body: the reply to the GET is not taken for the server's answer, and the
// result is kept. (307 and 308 carry the body on.)
TEST_F(Posting, RedirectThatDropsTheBodyDeliversNothing)
{
    for (int status : {301, 302, 303}) {
        SCOPED_TRACE(status);
        posterPtr = std::make_unique<TResultsPoster>(&clock);
        server().reset();
        server().script(QStringLiteral("/moved"), {{QStringLiteral("status"), status},
                                                   {QStringLiteral("headers"), QJsonArray{QJsonArray{
                                                        QStringLiteral("Location"), server().url(QStringLiteral("/submit"))}}},
                                                   {QStringLiteral("body"), QString()}});
        server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
        ctx.SubmitURL = server().url(QStringLiteral("/moved"));
        ctx.Tries = 1;
        const TPostOutcome out = record(nullptr, 1);
        EXPECT_FALSE(out.Delivered);
        EXPECT_EQ(poster().pending().size(), 1) << "the result is kept";
        EXPECT_TRUE(posts().isEmpty()) << "nothing went on to the new address";
    }
}

// A 307 or 308 sends the post on with its body, once; the reply of the new
// address is the server's answer, so the result counts delivered and is
// never kept to be sent again. The redirect's own short body is no part of
// that answer. Each kind is played a few times: a fault here came and went.
TEST_F(Posting, RedirectThatKeepsTheBodyDeliversItOnce)
{
    for (int status : {307, 308}) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(testing::Message() << status << " round " << round);
            posterPtr = std::make_unique<TResultsPoster>(&clock);
            server().reset();
            server().script(QStringLiteral("/moved"),
                            {{QStringLiteral("status"), status},
                             {QStringLiteral("headers"),
                              QJsonArray{QJsonArray{QStringLiteral("Location"), QStringLiteral("/submit?from=moved")}}},
                             {QStringLiteral("body"), QStringLiteral("Moved; see /submit")}});
            server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
            ctx.SubmitURL = server().url(QStringLiteral("/moved"));
            ctx.Tries = 1;
            const TPostOutcome out = record(nullptr, 1);
            EXPECT_TRUE(out.Delivered);
            EXPECT_TRUE(poster().pending().isEmpty()) << "nothing kept to be sent again";
            EXPECT_TRUE(poster().FlushPending(ctx));
            const QJsonArray p = posts();
            ASSERT_EQ(p.size(), 1);
            EXPECT_EQ(p[0].toObject().value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
            EXPECT_EQ(StandInServer::body(p[0].toObject()), QByteArray("&sId=-1&exerciseId=-1&time=0&result=1&plaintext=1"));
            int moved = 0;
            for (const QJsonValue &v : server().log())
                moved += v.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/moved");
            EXPECT_EQ(moved, 1);
        }
    }
}

// A chain of redirects that keep the body is followed up to twenty long:
// the post of a chain of twenty is delivered once; one of twenty-one stops
// at the limit, reaches no server and is kept.
TEST_F(Posting, ARedirectChainIsFollowedUpToTwenty)
{
    for (const int hops : {20, 21}) {
        SCOPED_TRACE(testing::Message() << hops << " redirects");
        posterPtr = std::make_unique<TResultsPoster>(&clock);
        server().reset();
        for (int i = 0; i < hops; ++i) {
            const QString next = i + 1 < hops ? QStringLiteral("/hop%1").arg(i + 1) : QStringLiteral("/submit");
            server().script(QStringLiteral("/hop%1").arg(i),
                            {{QStringLiteral("status"), 307},
                             {QStringLiteral("headers"), QJsonArray{QJsonArray{QStringLiteral("Location"), next}}},
                             {QStringLiteral("body"), QString()}});
        }
        server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
        ctx.SubmitURL = server().url(QStringLiteral("/hop0"));
        ctx.Tries = 1;
        const bool followed = hops <= 20;
        const TPostOutcome out = record(nullptr, 1);
        EXPECT_EQ(out.Delivered, followed);
        EXPECT_EQ(poster().pending().size(), followed ? 0 : 1);
        EXPECT_EQ(posts().size(), followed ? 1 : 0);
        if (!followed) {
            // Deliver what was kept, so that no later test finds it.
            server().script(QStringLiteral("/hop0"), reply(QStringLiteral("OK")));
            EXPECT_TRUE(poster().FlushPending(ctx));
            EXPECT_TRUE(poster().pending().isEmpty());
        }
    }
}

TEST_F(Posting, HugeReplyIsCutAndStillRead)
{
    QByteArray big("OK\r\nTIME:x\r\n");
    big.append(QByteArray(4 * 1024 * 1024, 'z'));
    server().script(QStringLiteral("/submit"), {{QStringLiteral("body_b64"), QString::fromLatin1(big.toBase64())}});
    ctx.TestList = true;
    EXPECT_TRUE(record(nullptr, 1000).Delivered);
    EXPECT_EQ(panel.Date, QStringLiteral("x"));
}

TEST(PostingText, ScrambleKeyIsASetting)
{
    QTemporaryDir dir;
    RegistryStore::setRootFolder(dir.path());
    EXPECT_EQ(ScrambleKey(), quint8(kDefaultScrambleKey));
    RegistryStore(RegistryHive::LocalMachine)
        .writeInteger(QString::fromLatin1(PlayerSettings::kTimeoutKey), QString::fromLatin1(kScrambleKeyValue), 0x21);
    EXPECT_EQ(ScrambleKey(), quint8(0x21));
    RegistryStore::setRootFolder(QString());
}

TEST(PostingText, ScrambleAndFormValues)
{
    const QByteArray plain("a=1&b=%20");
    EXPECT_EQ(ScrambleBody(ScrambleBody(plain, 0x5A), 0x5A), plain);
    EXPECT_EQ(ScrambleBody(plain, 0x5A).size(), plain.size());
    EXPECT_EQ(ScrambleBody("A", 0x5A), QByteArray("\x1b"));
    EXPECT_EQ(EncodeFormValue(QStringLiteral("-1.5_x~ &=")), QStringLiteral("-1.5_x~%20%26%3D"));
    EXPECT_EQ(ResultText(1), QStringLiteral("1"));
    EXPECT_EQ(ResultText(-1), QStringLiteral("-1"));
    EXPECT_EQ(ResultText(2.0 / 3.0), QStringLiteral("0.666666666666667"));
    EXPECT_EQ(ClassifyReply(QStringLiteral("OK")), ReplyKind::Ok);
    EXPECT_EQ(ClassifyReply(QStringLiteral("ERROR:HANDEDI")), ReplyKind::Failed);
}

} // namespace
