// The NPV problem from the host program: the answer field that a formula
// hosts in its input box takes the focus, is typed into and posts on Enter.
#include "player/HostRunner.h"
#include "common/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(HostFormulaAnswer, FieldInsideTheFormulaIsTypedAndPostsOnEnter)
{
    QTemporaryDir dir;
    // The screenshot makes the host exit when the script is done.
    const QStringList args{QStringLiteral("--do"), QStringLiteral("focus"),
                           QStringLiteral("--do"), QStringLiteral("type 1150"),
                           QStringLiteral("--do"), QStringLiteral("answer ok"),
                           QStringLiteral("--do"), QStringLiteral("key Enter"),
                           QStringLiteral("--do"), QStringLiteral("get ProblemState"),
                           QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("npv.png")),
                           testsupport::fixturePath(QStringLiteral("answers/npv.qmx"))};
    int exitCode = -1;
    const auto lines = hostrunner::runHost(args, &exitCode);
    const QString all = hostrunner::dump(lines);
    EXPECT_EQ(exitCode, 0) << all.toStdString();
    bool focused = false, complete = false;
    for (const QJsonObject &o : lines) {
        focused = focused || (o.value(QStringLiteral("focus")).toString() == QLatin1String("TQMXEqEditorField") &&
                              o.value(QStringLiteral("name")).toString() == QLatin1String("npv"));
        complete = complete || o.value(QStringLiteral("value")).toString() == QLatin1String("complete");
    }
    EXPECT_TRUE(focused) << all.toStdString();
    EXPECT_TRUE(complete) << all.toStdString();
    const QJsonObject posted = hostrunner::event(lines, "OnResultsPosted");
    EXPECT_EQ(posted.value(QStringLiteral("args")).toArray().at(1).toString(), "1") << all.toStdString();
}
