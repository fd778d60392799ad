// qbhost against the loopback course server: a page's SubmitTest call is
// posted, and the host logs OnResultsPosted and OnSubmitTest.
#include "servers/StandInServer.h"
#include "player/HostRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::event;
using hostrunner::runHost;

TEST(HostPosting, SubmitTestIsPostedAndReported)
{
    testsupport::StandInServer server(QStringLiteral("course_server.py"));
    // The reply is set before the host starts, because the post goes out during the run.
    server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    QTemporaryDir dir;
    const auto lines = runHost({QStringLiteral("--param"), QStringLiteral("SubmitURL=") + server.url(QStringLiteral("/submit")),
                                QStringLiteral("--param"), QStringLiteral("ServerParams=user=7"),
                                QStringLiteral("--do"), QStringLiteral("call SubmitTest"),
                                QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("x.png"))});
    const QJsonObject posted = event(lines, "OnResultsPosted");
    ASSERT_FALSE(posted.isEmpty());
    // The second argument is the same 1000 that the posted body carries as its result.
    EXPECT_EQ(posted.value(QStringLiteral("args")).toArray().at(1).toString(), QStringLiteral("1000"));
    EXPECT_FALSE(event(lines, "OnSubmitTest").isEmpty());
    const QJsonArray log = server.log();
    // A repeated post fails here, and an empty log ends the test before log[0] is read.
    ASSERT_EQ(log.size(), 1);
    const QByteArray body = testsupport::StandInServer::body(log[0].toObject());
    // The ServerParams text leads the body, and both ids are -1 in this run, which names no
    // problem file. The value of time is left unchecked: this prefix stops just before it and the
    // suffix below starts just after.
    EXPECT_TRUE(body.startsWith("user=7&sId=-1&exerciseId=-1&time=")) << body.constData();
    EXPECT_TRUE(body.endsWith("&result=1000&plaintext=1")) << body.constData();
}

} // namespace
