// The variable inspector opened from the host program on the number-line
// example: what each point answer expects is plain text, an infinite value
// written with the infinity sign rather than the equation entity.
#include "player/HostRunner.h"

#include <gtest/gtest.h>

namespace {

using hostrunner::dump;
using hostrunner::props;
using hostrunner::runHost;

TEST(HostInspector, AnInfiniteAnswerShowsTheInfinitySign)
{
    int exitCode = -1;
    const QList<QJsonObject> lines =
        runHost({QStringLiteral("--do"), QStringLiteral("call ShowVarList"), QStringLiteral("--do"),
                 QStringLiteral("prop memInputs plainText"),
                 QStringLiteral(QB_EXAMPLES_DIR "/problems/elasticity-number-line.qmx")},
                &exitCode);
    EXPECT_EQ(exitCode, 0) << dump(lines).toStdString();
    const QString inputs = props(lines, "memInputs", "plainText").value(0);
    EXPECT_TRUE(inputs.contains(QStringLiteral("NumberLine Cursor: NC2"))) << inputs.toStdString();
    EXPECT_TRUE(inputs.contains(QStringLiteral("(-\u221E,0)"))) << inputs.toStdString();
    EXPECT_FALSE(inputs.contains(QLatin1String("&inf;"))) << inputs.toStdString();
}

} // namespace
