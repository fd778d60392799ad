// qbhost against the loopback course server, as a student takes a test or
// does homework: the Submit Test button, the summary, a second submission,
// a handed-in reply, homework items that load once and are recorded when
// left unfinished, and the question navigator.
#include "servers/StandInServer.h"
#include "player/HostRunner.h"
#include "player/XServer.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::events;
using hostrunner::runHost;
using testsupport::StandInServer;

QString testList(int items, const char *attributes = "")
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?><testresults useplaintext=\"1\" %1>").arg(QLatin1String(attributes));
    for (int i = 1; i <= items; ++i)
        xml += QStringLiteral("<ex id=\"%1\" points=\"1\"/>").arg(i);
    return xml + QStringLiteral("</testresults>");
}

class HostTestFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    }

    // Loads the list from /nav (items from the answer fixture), runs the
    // script and takes a shot.
    QList<QJsonObject> run(const QString &list, const QStringList &script, const QStringList &params = {},
                           const QStringList &options = {})
    {
        server.script(QStringLiteral("/nav"), {{QStringLiteral("body"), list}});
        QStringList args{QStringLiteral("--param"), QStringLiteral("GetNavigationListURL=") + server.url(QStringLiteral("/nav")),
                         QStringLiteral("--param"), QStringLiteral("GetExerciseURL=") + server.url(QStringLiteral("/files/answer.qmx")),
                         QStringLiteral("--param"), QStringLiteral("SubmitURL=") + server.url(QStringLiteral("/submit"))};
        for (const QString &param : params)
            args << QStringLiteral("--param") << param;
        for (const QString &line : script)
            args << QStringLiteral("--do") << line;
        args << options << QStringLiteral("--screenshot") << shot();
        return runHost(args);
    }
    QString shot() const { return dir.filePath(QStringLiteral("shot.png")); }

    // Request bodies to a path, and the item numbers the exercise was asked for.
    QList<QByteArray> bodies(const char *path) { return server.bodiesTo(QLatin1String(path)); }
    QStringList fetches() { return server.queriesTo(QStringLiteral("/files/answer.qmx")); }
    static QStringList boxes(const QList<QJsonObject> &lines)
    {
        QStringList out;
        for (const QJsonObject &o : lines)
            if (o.contains(QStringLiteral("messageBox")))
                out << o[QStringLiteral("messageBox")].toString();
        return out;
    }
    // A widget's geometry as `prop NAME geometry` printed it; null when not.
    static QRect rect(const QList<QJsonObject> &lines, const char *name)
    {
        for (const QJsonObject &o : lines)
            if (o[QStringLiteral("prop")].toString() == QLatin1String(name)) {
                const QStringList v = o[QStringLiteral("value")].toString().split(QLatin1Char(','));
                if (v.size() == 4)
                    return QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
            }
        return QRect();
    }
    // The first value `prop NAME ...` printed.
    static QString propValue(const QList<QJsonObject> &lines, const char *name)
    {
        for (const QJsonObject &o : lines)
            if (o[QStringLiteral("prop")].toString() == QLatin1String(name))
                return o[QStringLiteral("value")].toString();
        return {};
    }
    static QJsonValue value(const QList<QJsonObject> &lines, const char *property)
    {
        for (const QJsonObject &o : lines)
            if (o[QStringLiteral("get")].toString() == QLatin1String(property))
                return o[QStringLiteral("value")];
        return {};
    }

    StandInServer server{QStringLiteral("course_server.py"),
                         {QStringLiteral("--root"), QStringLiteral(QB_FIXTURES_DIR "/player")}};
    QTemporaryDir dir;
};

TEST_F(HostTestFlow, SubmitTestAsksPostsOnceAndShowsTheSummary)
{
    const auto lines = run(testList(3), {QStringLiteral("focus S1"), QStringLiteral("type 5"), QStringLiteral("answer yes"),
                                         QStringLiteral("click btnSubmitTest"), QStringLiteral("call SubmitTest"),
                                         QStringLiteral("get CurQuestion")});
    EXPECT_EQ(boxes(lines), QStringList{QStringLiteral(
                                "You still have 2 incomplete questions.  Are you sure you want to submit your test?")});
    const QList<QByteArray> posts = bodies("/submit");
    ASSERT_GE(posts.size(), 2);
    EXPECT_TRUE(posts.first().startsWith("&duration=")) << posts.first().constData();
    EXPECT_TRUE(posts.first().contains("&item=1&correct=1&")) << posts.first().constData();
    // The submission comes last, and once: the second call posts nothing.
    EXPECT_EQ(posts.last(), QByteArray("&plaintext=1"));
    EXPECT_EQ(posts.count(QByteArray("&plaintext=1")), 1);
    EXPECT_EQ(events(lines, "OnSubmitTest").size(), 1);
    EXPECT_EQ(value(lines, "CurQuestion").toInt(), 0) << "the summary page";
    EXPECT_FALSE(QImage(shot()).isNull());
}

TEST_F(HostTestFlow, HandedInReplyShowsTheHandedInPage)
{
    server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("ERROR:HANDEDIN")}});
    const auto lines = run(testList(3), {QStringLiteral("focus S1"), QStringLiteral("type 5"),
                                         QStringLiteral("put CurQuestion 2"), QStringLiteral("wait OnSubmitTest"),
                                         QStringLiteral("get CurQuestion")});
    EXPECT_TRUE(events(lines, "OnResultsPosted").isEmpty());
    EXPECT_EQ(events(lines, "OnSubmitTest").size(), 1);
    EXPECT_EQ(value(lines, "CurQuestion").toInt(), 0);
    EXPECT_EQ(fetches(), QStringList{QStringLiteral("item=1")}) << "the student stays off question 2";
}

TEST_F(HostTestFlow, HomeworkItemsLoadOnceAndAnUncheckedAnswerIsRecordedOnLeaving)
{
    const QString list = QStringLiteral("<?xml version=\"1.0\"?><HomeworkResults>"
                                        "<ex id=\"21\" points=\"2\"/><ex id=\"22\"/><ex id=\"23\"/></HomeworkResults>");
    const auto lines = run(list, {QStringLiteral("put CurQuestion 2"), QStringLiteral("put CurQuestion 1"),
                                  QStringLiteral("focus S1"), QStringLiteral("type 4"), QStringLiteral("answer no"),
                                  QStringLiteral("click btnExArrowRight"), QStringLiteral("get CurQuestion")});
    EXPECT_EQ(fetches(), (QStringList{QStringLiteral("item=1"), QStringLiteral("item=2")}));
    ASSERT_EQ(boxes(lines).size(), 1);
    EXPECT_TRUE(boxes(lines)[0].startsWith(QStringLiteral("Warning! You will not receive credit for this exercise")));
    EXPECT_EQ(value(lines, "CurQuestion").toInt(), 2);
    // Item 1 was posted as answered ("state" 1) when it was left, once: one
    // leave, one post. (Its first leave, unanswered, posted "state" 0.)
    QList<QByteArray> item1;
    for (const QByteArray &body : bodies("/submit"))
        if (body.contains("&item=1&") && body.endsWith("&state=1&plaintext=1"))
            item1 << body;
    ASSERT_EQ(item1.size(), 1) << item1.join('\n').constData();
}

// Saved work the server could not give (an error status, no reply, a
// document cut short): the student is told, and an item left untouched is
// not posted, so the blank problem never replaces the work still on the
// server. An item the student answers is posted as usual.
TEST_F(HostTestFlow, SavedWorkThatCouldNotBeReadIsNotPostedOverUntilAnswered)
{
    const QString homework = QStringLiteral("<?xml version=\"1.0\"?><HomeworkResults><ex id=\"1\"/><ex id=\"2\"/></HomeworkResults>");
    const QList<QJsonObject> replies{
        {{QStringLiteral("status"), 500}, {QStringLiteral("body"), QStringLiteral("Internal")}},
        {{QStringLiteral("drop"), QStringLiteral("before")}},
        {{QStringLiteral("body"), QStringLiteral("<nvxreviewdata state=")}},
        // Pages in place of the work: well formed, with another root.
        {{QStringLiteral("headers"), QJsonArray{QJsonArray{QStringLiteral("Content-Type"), QStringLiteral("text/html")}}},
         {QStringLiteral("body"), QStringLiteral("<html><body>Session expired</body></html>")}},
        {{QStringLiteral("body"), QStringLiteral("<html><head><title>Sign in</title></head><body><form action=\"/login\">"
                                                 "<input name=\"user\"/></form></body></html>")}},
    };
    for (const QString &list : {homework, testList(2)}) {
        for (const QJsonObject &reply : replies) {
            server.reset();
            SetUp();
            server.script(QStringLiteral("/results"), reply);
            const auto lines = run(list,
                                   {QStringLiteral("put CurQuestion 2"), QStringLiteral("focus S1"), QStringLiteral("type 4"),
                                    QStringLiteral("get CurQuestion")},
                                   {QStringLiteral("GetResultsURL=") + server.url(QStringLiteral("/results"))});
            const QString what = list.left(60) + QLatin1Char(' ') + QString::fromUtf8(QJsonDocument(reply).toJson());
            EXPECT_EQ(value(lines, "CurQuestion").toInt(), 2) << what.toStdString();
            const QStringList told = boxes(lines);
            EXPECT_EQ(told.size(), 2) << what.toStdString();
            for (const QString &box : told) {
                EXPECT_TRUE(box.startsWith(QStringLiteral("Error encountered while attempting to read review data."))) << box.toStdString();
                // An error status is named as the server gave it.
                if (reply.contains(QStringLiteral("status"))) {
                    EXPECT_TRUE(box.contains(QStringLiteral("the server answered with the error status 500"))) << box.toStdString();
                }
            }
            bool first = false, second = false;
            for (const QByteArray &body : bodies("/submit")) {
                first = first || body.contains("&item=1&");
                second = second || body.contains("&item=2&");
            }
            EXPECT_FALSE(first) << "the untouched item 1: " << what.toStdString();
            EXPECT_TRUE(second) << "the answered item 2: " << what.toStdString();
        }
    }
}

// A server that fails the submission (an error status) leaves the test open
// on its question with a clear message; once the server is back the
// student submits again and the answer is there.
TEST_F(HostTestFlow, SubmissionTheServerFailedCanBeMadeAgain)
{
    // The failed posts are kept in a data folder of this test's own.
    QTemporaryDir dataHome;
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    struct Restore {
        QByteArray value;
        ~Restore() { qputenv("XDG_DATA_HOME", value); }
    } restore{oldDataHome};
    server.script(QStringLiteral("/down"), {{QStringLiteral("status"), 500}, {QStringLiteral("body"), QStringLiteral("Internal")}});
    const auto lines = run(testList(2), {QStringLiteral("focus S1"), QStringLiteral("type 5"),
                                         QStringLiteral("put SubmitURL ") + server.url(QStringLiteral("/down")),
                                         QStringLiteral("answer 0"), QStringLiteral("answer 0"), QStringLiteral("answer 0"),
                                         QStringLiteral("answer 0"), QStringLiteral("call SubmitTest"),
                                         QStringLiteral("get CurQuestion"),
                                         QStringLiteral("put SubmitURL ") + server.url(QStringLiteral("/submit")),
                                         QStringLiteral("call SubmitTest")});
    EXPECT_EQ(value(lines, "CurQuestion").toInt(), 1) << "still on the question after the failed submission";
    bool told = false;
    for (const QJsonObject &o : lines)
        told = told || o[QStringLiteral("choiceBox")].toString().startsWith(QStringLiteral("CLOSE ASSIGNMENT"));
    EXPECT_TRUE(told);
    EXPECT_EQ(events(lines, "OnSubmitTest").size(), 1) << "raised once, for the submission the server took";
    const QList<QByteArray> posts = bodies("/submit");
    EXPECT_TRUE(std::any_of(posts.begin(), posts.end(), [](const QByteArray &b) { return b.contains("&item=1&correct=1&"); }));
    EXPECT_TRUE(posts.contains(QByteArray("&plaintext=1")));
}

// An essay waits for the instructor: written, it is counted as ungraded
// (with the red note), whether or not the list flagged the question as an
// essay; left empty there is nothing to grade and it counts as incorrect.
TEST_F(HostTestFlow, SummaryCountsAWrittenEssayAsUngraded)
{
    struct Case {
        const char *ex;
        bool write;
        const char *incorrect, *ungraded;
    } const cases[] = {
        {"<ex id=\"1\" points=\"1\"/>", true, "0", "1"},
        {"<ex id=\"1\" points=\"1\" essay=\"1\"/>", true, "0", "1"},
        {"<ex id=\"1\" points=\"1\" essay=\"1\"/>", false, "1", "0"},
    };
    auto text = [](const QList<QJsonObject> &lines, const QString &name) {
        for (const QJsonObject &o : lines)
            if (o[QStringLiteral("text")].toString() == name)
                return o;
        return QJsonObject();
    };
    for (const Case &c : cases) {
        const QString list = QStringLiteral("<?xml version=\"1.0\"?><testresults useplaintext=\"1\">%1</testresults>")
                                 .arg(QLatin1String(c.ex));
        QStringList script{QStringLiteral("focus ES1")};
        if (c.write)
            script << QStringLiteral("type Buy machine B");
        script << QStringLiteral("answer yes") << QStringLiteral("call SubmitTest")
               << QStringLiteral("text value:Incorrect:") << QStringLiteral("text value:Ungraded:")
               << QStringLiteral("text lblEssayNote");
        const auto lines =
            run(list, script, {QStringLiteral("GetExerciseURL=") + server.url(QStringLiteral("/files/essay.qmx"))});
        const QString trace = QString::fromLatin1(c.ex) + (c.write ? QStringLiteral(" written") : QStringLiteral(" empty"));
        EXPECT_EQ(events(lines, "OnSubmitTest").size(), 1) << trace.toStdString();
        EXPECT_EQ(text(lines, QStringLiteral("value:Incorrect:"))[QStringLiteral("value")].toString(),
                  QLatin1String(c.incorrect))
            << trace.toStdString();
        EXPECT_EQ(text(lines, QStringLiteral("value:Ungraded:"))[QStringLiteral("value")].toString(),
                  QLatin1String(c.ungraded))
            << trace.toStdString();
        EXPECT_EQ(text(lines, QStringLiteral("lblEssayNote"))[QStringLiteral("visible")].toBool(), c.write)
            << trace.toStdString();
    }
}

// The top bar of a test: "0 of 2 completed" and the question's worth never
// run into each other; where the bar is narrow the count moves left and the
// worth stays whole, and at the usual size the bar is laid out as designed.
TEST_F(HostTestFlow, TopBarCountAndWorthDoNotOverlap)
{
    for (const char *size : {"640x480", "480x400", "1024x768"}) {
        const auto lines = run(testList(2, "timelimit=\"1800\" showtime=\"1\""),
                               {QStringLiteral("prop lblCompleted geometry"), QStringLiteral("prop lblStats geometry"),
                                QStringLiteral("text lblCompleted"), QStringLiteral("text lblStats")},
                               {}, {QStringLiteral("--size"), QLatin1String(size)});
        const QRect completed = rect(lines, "lblCompleted"), stats = rect(lines, "lblStats");
        ASSERT_TRUE(completed.isValid() && stats.isValid()) << size;
        EXPECT_FALSE(completed.intersects(stats)) << size;
        QStringList texts;
        for (const QJsonObject &o : lines)
            if (o.contains(QStringLiteral("text")))
                texts << o[QStringLiteral("value")].toString();
        EXPECT_EQ(texts, (QStringList{QStringLiteral("0 of 2 completed"), QStringLiteral("This question is worth 1 point")}))
            << size;
        if (QLatin1String(size) == QLatin1String("1024x768")) {
            EXPECT_EQ(completed.topLeft(), QPoint(274, 10));
            // The worth, as wide as its text, ends 40 short of the bar's end.
            EXPECT_EQ(stats.topRight(), QPoint(903, 10));
        }
    }
}

// The homework's exercise arrows sit centred in the bottom bar, and where
// the bar is narrow they end short of the action buttons (the aides give way
// where there is no room for them too).
TEST_F(HostTestFlow, HomeworkArrowsKeepClearOfTheButtons)
{
    const QString homework = QStringLiteral("<?xml version=\"1.0\"?><HomeworkResults><ex id=\"1\"/><ex id=\"2\"/></HomeworkResults>");
    for (const char *size : {"1024x768", "640x480", "500x400"}) {
        const auto lines = run(homework,
                               {QStringLiteral("prop pnlArrowNav geometry"), QStringLiteral("prop btnStartOver geometry"),
                                QStringLiteral("prop btnCheckAnswer geometry")},
                               {}, {QStringLiteral("--size"), QLatin1String(size)});
        const QRect arrows = rect(lines, "pnlArrowNav"), startOver = rect(lines, "btnStartOver");
        ASSERT_TRUE(arrows.isValid() && startOver.isValid()) << size;
        EXPECT_LT(arrows.right(), startOver.left()) << size;
        EXPECT_GE(arrows.left(), 0) << size;
        if (QLatin1String(size) == QLatin1String("1024x768")) { // room enough: centred in the bar
            EXPECT_NEAR(arrows.center().x(), (rect(lines, "btnCheckAnswer").right() + 5) / 2, 1);
        }
    }
}

// The test's bottom bar at small sizes: the navigator lies between the clock
// and Submit Test, both whole inside the bar, at the bar's gap (8 px) from
// each; where the room is short the arrows to the first and last question
// give way before those to the previous and next; where its buttons do not
// fit, its row scrolls, and the last question's button scrolls into sight.
TEST_F(HostTestFlow, NavigatorKeepsBetweenTheClockAndSubmitTest)
{
    struct Case {
        const char *size;
        int questions;
        bool ends; // the arrows to the first and last question show
    };
    for (const Case c : {Case{"640x480", 2, true}, Case{"640x480", 5, true}, Case{"640x480", 12, true},
                         Case{"500x400", 2, false}, Case{"500x400", 5, false}, Case{"500x400", 12, false}}) {
        SCOPED_TRACE(QStringLiteral("%1 questions at %2").arg(c.questions).arg(QLatin1String(c.size)).toStdString());
        QStringList script;
        for (const char *name : {"pnlBottom", "frmFinanceNav", "lblClock", "btnSubmitTest", "sboxItems", "pnlItems"})
            script << QStringLiteral("prop %1 geometry").arg(QLatin1String(name));
        for (const char *name : {"sbarItems", "btnStart", "btnLeft", "btnRight", "btnEnd"})
            script << QStringLiteral("prop %1 visible").arg(QLatin1String(name));
        script << QStringLiteral("put CurQuestion %1").arg(c.questions)
               << QStringLiteral("prop NavButton%1 shownRect").arg(c.questions);
        const auto lines = run(testList(c.questions, "timelimit=\"1800\" showtime=\"1\""), script, {},
                               {QStringLiteral("--size"), QLatin1String(c.size)});
        const QRect bar(QPoint(0, 0), rect(lines, "pnlBottom").size());
        const QRect nav = rect(lines, "frmFinanceNav"), clock = rect(lines, "lblClock"),
                    submit = rect(lines, "btnSubmitTest");
        ASSERT_TRUE(nav.isValid() && clock.isValid() && submit.isValid() && bar.isValid());
        EXPECT_TRUE(bar.contains(clock)) << clock.x() << "," << clock.right();
        EXPECT_TRUE(bar.contains(submit)) << submit.x() << "," << submit.right();
        EXPECT_GE(nav.left() - (clock.right() + 1), 8) << "from the clock";
        EXPECT_GE(submit.left() - (nav.right() + 1), 8) << "to Submit Test";
        const auto shows = [&](const char *arrow) { return propValue(lines, arrow) == QLatin1String("true"); };
        EXPECT_EQ(shows("btnStart"), c.ends);
        EXPECT_EQ(shows("btnEnd"), c.ends);
        EXPECT_TRUE(shows("btnLeft"));
        EXPECT_TRUE(shows("btnRight"));
        // The row scrolls exactly where it is wider than its box, and then
        // the last button comes whole into sight.
        const QRect box = rect(lines, "sboxItems"), row = rect(lines, "pnlItems");
        EXPECT_EQ(row.width(), c.questions * 28);
        EXPECT_EQ(propValue(lines, "sbarItems") == QLatin1String("true"), row.width() > box.width());
        EXPECT_EQ(rect(lines, QStringLiteral("NavButton%1").arg(c.questions).toLatin1().constData()).width(), 28);
    }
}

// The navigator's scroll bar (its groove colour) shows beyond ten questions.
TEST_F(HostTestFlow, NavigatorScrollsBeyondTenAndItsButtonsMove)
{
    auto barPixels = [](const QImage &image) {
        int n = 0;
        for (int y = image.height() - 60; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == qRgb(220, 218, 192);
        return n;
    };
    for (int count : {10, 11}) {
        const auto lines = run(testList(count, "timelimit=\"1800\" showtime=\"1\""),
                               {QStringLiteral("click NavButton3"), QStringLiteral("get CurQuestion")});
        EXPECT_EQ(value(lines, "CurQuestion").toInt(), 3) << count;
        const QImage image(shot());
        ASSERT_FALSE(image.isNull());
        if (count > 10)
            EXPECT_GT(barPixels(image), 20);
        else
            EXPECT_EQ(barPixels(image), 0);
    }
}

// A person's drag of the test's question strip's bar scrolls the
// strip and leaves the keys in the answer being typed (only input from the
// X server moves the focus as a person's press does).
TEST_F(HostTestFlow, APressOnTheQuestionStripsBarLeavesTheKeysInTheAnswer)
{
    xserver::XServer x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    server.script(QStringLiteral("/nav"), {{QStringLiteral("body"), testList(12, "timelimit=\"1800\" showtime=\"1\"")}});
    QStringList args{QStringLiteral("--exit"), QStringLiteral("--size"), QStringLiteral("500x400"),
                     QStringLiteral("--param"), QStringLiteral("GetNavigationListURL=") + server.url(QStringLiteral("/nav")),
                     QStringLiteral("--param"), QStringLiteral("GetExerciseURL=") + server.url(QStringLiteral("/files/answer.qmx")),
                     QStringLiteral("--param"), QStringLiteral("SubmitURL=") + server.url(QStringLiteral("/submit"))};
    // The strip's thumb stands at the bar's left end (question 1); the drag
    // takes it to the right.
    for (const QString &c : {QStringLiteral("focus S1"), QStringLiteral("xtype 2"), QStringLiteral("prop sbarItems value"),
                             QStringLiteral("xdrag sbarItems 20,7 90,7"),
                             QStringLiteral("prop sbarItems value"), QStringLiteral("focus"), QStringLiteral("xtype 3"),
                             QStringLiteral("get ReviewData")})
        args << QStringLiteral("--do") << c;
    const QList<QJsonObject> lines = hostrunner::runHostIn(x.environment(), args);
    const std::string all = hostrunner::dump(lines).toStdString();
    const QStringList values = hostrunner::props(lines, "sbarItems", "value");
    ASSERT_EQ(values.size(), 2) << all;
    EXPECT_NE(values[0], values[1]) << "the press scrolls the strip\n" << all;
    EXPECT_TRUE(hostrunner::gets(lines, "ReviewData").value(0).contains(QLatin1String("value=\"23\""))) << all;
}

// A homework item handed in keeps the student's work: a person's Enter that
// closes the "Thank you" message and one more after it start no new attempt,
// so no blank attempt is posted over the essay on the server. The item's
// Similar Exercise button is still there for a new attempt on purpose.
TEST_F(HostTestFlow, AStrayEnterOnAHandedInHomeworkItemKeepsItsWork)
{
    xserver::XServer x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    server.script(QStringLiteral("/nav"),
                  {{QStringLiteral("body"),
                    QStringLiteral("<?xml version=\"1.0\"?><HomeworkResults><ex id=\"1\"/><ex id=\"2\"/></HomeworkResults>")}});
    QStringList args{QStringLiteral("--exit"), QStringLiteral("--size"), QStringLiteral("640x480"),
                     QStringLiteral("--param"), QStringLiteral("GetNavigationListURL=") + server.url(QStringLiteral("/nav")),
                     QStringLiteral("--param"), QStringLiteral("GetExerciseURL=") + server.url(QStringLiteral("/files/essay.qmx")),
                     QStringLiteral("--param"), QStringLiteral("SubmitURL=") + server.url(QStringLiteral("/submit"))};
    for (const QString &c : {QStringLiteral("focus ES1"), QStringLiteral("xtype Machines"),
                             QStringLiteral("modal xkey Enter"), QStringLiteral("click btnCheckAnswer"),
                             QStringLiteral("get ProblemState"), QStringLiteral("xkey Enter"),
                             QStringLiteral("get ProblemState"), QStringLiteral("prop btnSimilarExercise visible"),
                             QStringLiteral("get ReviewData")})
        args << QStringLiteral("--do") << c;
    const QList<QJsonObject> lines = hostrunner::runHostIn(x.environment(), args);
    const std::string all = hostrunner::dump(lines).toStdString();
    EXPECT_EQ(hostrunner::gets(lines, "ProblemState"), QStringList({QStringLiteral("complete"), QStringLiteral("complete")}))
        << all;
    EXPECT_EQ(hostrunner::props(lines, "btnSimilarExercise", "visible"), QStringList{QStringLiteral("true")}) << all;
    EXPECT_TRUE(hostrunner::gets(lines, "ReviewData").value(0).contains(QLatin1String("Machines"))) << all;
    const QList<QByteArray> posts = bodies("/submit");
    ASSERT_FALSE(posts.isEmpty()) << all;
    for (const QByteArray &body : posts)
        EXPECT_TRUE(body.contains("Machines")) << "a post without the essay: " << body.constData();
}

} // namespace
