// The examples played from the keyboard alone: Tab reaches every answer,
// also the graphs whose point or drawing is moved with the arrow keys, and
// comes back to each after going round.
#include "player/HostRunner.h"

#include <gtest/gtest.h>

namespace {

using hostrunner::runHost;

struct TabCase {
    const char *example;            // under examples/problems
    std::vector<const char *> stops; // the named answers Tab visits, in order
};

// The names of the focused widgets after the start and after each Tab.
QStringList focusWalk(const char *example, int tabs)
{
    QStringList args{QStringLiteral("--do"), QStringLiteral("focus")};
    for (int i = 0; i < tabs; ++i)
        args << QStringLiteral("--do") << QStringLiteral("key Tab") << QStringLiteral("--do") << QStringLiteral("focus");
    args << QStringLiteral(QB_EXAMPLES_DIR "/problems/") + QLatin1String(example) + QStringLiteral(".qmx");
    QStringList names;
    const QList<QJsonObject> lines = runHost(args);
    for (const QJsonObject &o : lines)
        if (o.contains(QStringLiteral("focus")) && !o.contains(QStringLiteral("error")))
            names << o.value(QStringLiteral("name")).toString();
    return names;
}

TEST(HostKeyboard, TabReachesEveryAnswerAndComesBack)
{
    const TabCase cases[] = {
        {"elasticity-number-line", {"NL1", "NL2"}}, // two number lines, a point on each
        {"equilibrium-point", {"market"}},          // a point answer on an XY graph
        {"supply-shift", {"market"}},               // a drawing grapher
        {"bond-price-choice", {"M1"}},              // a multiple choice, one stop
    };
    for (const TabCase &c : cases) {
        SCOPED_TRACE(c.example);
        // Round the whole Tab order twice: each answer is visited each time.
        const QStringList walk = focusWalk(c.example, 12);
        ASSERT_EQ(walk.size(), 13);
        for (const char *stop : c.stops) {
            const qsizetype first = walk.indexOf(QLatin1String(stop));
            ASSERT_GE(first, 0) << stop << ": " << walk.join(u' ').toStdString();
            const qsizetype again = walk.indexOf(QLatin1String(stop), first + 1);
            EXPECT_GT(again, first) << stop << " is not reached again: " << walk.join(u' ').toStdString();
        }
    }
}

} // namespace
