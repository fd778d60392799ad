// The essay example from the host program: an essay handed in with Check
// Answer shows its "submitted" message and posts a result that is not credit
// (a person grades it), the written text kept in the review data; a blank
// essay cannot be handed in and posts nothing.
#include "common/TestSupport.h"
#include "player/HostRunner.h"
#include "servers/StandInServer.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

using hostrunner::dump;
using hostrunner::events;
using hostrunner::runHost;

struct Played {
    QList<QJsonObject> lines;
    QJsonArray posts;
};

Played play(const QStringList &commands)
{
    testsupport::StandInServer server(QStringLiteral("course_server.py"));
    server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    QStringList args{QStringLiteral("--param"), QStringLiteral("SubmitURL=") + server.url(QStringLiteral("/submit")),
                     QStringLiteral("--param"), QStringLiteral("ServerParams=user=7")};
    for (const QString &c : commands)
        args << QStringLiteral("--do") << c;
    args << QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx");
    int exitCode = -1;
    Played p{runHost(args, &exitCode), {}};
    EXPECT_EQ(exitCode, 0) << dump(p.lines).toStdString();
    p.posts = server.log();
    return p;
}

TEST(HostEssay, HandedInShowsTheSubmittedMessageAndPostsNoCredit)
{
    const Played p = play({QStringLiteral("focus ES1"), QStringLiteral("type \"Buy machine B.\""),
                           QStringLiteral("click btnCheckAnswer"), QStringLiteral("wait OnResultsPosted"),
                           QStringLiteral("get ReviewData")});
    QStringList shown;
    for (const QJsonObject &o : p.lines)
        if (o.contains(QLatin1String("modalForm")))
            shown << o.value(QStringLiteral("text")).toString();
    EXPECT_EQ(shown, QStringList{QStringLiteral(
                         "Thank you. Your essay has been saved and will be graded by your instructor.")})
        << dump(p.lines).toStdString();
    const auto posted = events(p.lines, "OnResultsPosted");
    ASSERT_EQ(posted.size(), 1) << dump(p.lines).toStdString();
    EXPECT_EQ(posted[0].value(QStringLiteral("args")).toArray().at(1).toString(), QStringLiteral("0"));
    ASSERT_EQ(p.posts.size(), 1);
    const QByteArray body = testsupport::StandInServer::body(p.posts[0].toObject());
    EXPECT_TRUE(body.contains("&result=0&")) << body.constData();
    const QStringList review = hostrunner::gets(p.lines, "ReviewData");
    ASSERT_EQ(review.size(), 1);
    EXPECT_TRUE(review[0].contains(QLatin1String("<text>Buy machine B.</text>"))) << review[0].toStdString();
}

TEST(HostEssay, BlankEssayCannotBeHandedIn)
{
    const Played p = play({QStringLiteral("focus ES1"), QStringLiteral("click btnCheckAnswer"),
                           QStringLiteral("get ProblemState")});
    EXPECT_TRUE(events(p.lines, "OnResultsPosted").isEmpty()) << dump(p.lines).toStdString();
    EXPECT_TRUE(p.posts.isEmpty());
    EXPECT_EQ(hostrunner::gets(p.lines, "ProblemState"), QStringList{QStringLiteral("waitinginput")});
}

} // namespace
