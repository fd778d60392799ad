// A person's press aimed where no window of the host is (beside it, or off
// the screen) would go to another window or to none, and its release would
// never come back: the host refuses it at once with the reason, and goes
// on with the script.
#include "player/HostRunner.h"
#include "player/XServer.h"

#include <gtest/gtest.h>

namespace {

struct Aimed {
    const char *command;
    const char *reason; // part of the error; null where the command works
};

} // namespace

TEST(HostXPointerOutside, APressWhereNoWindowOfTheHostIsFailsAtOnceWithTheReason)
{
    xserver::XServer x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    // The host's window is 640 x 480 on a screen of 1280 x 1024; the page
    // (FramePanel_main) lies inside it.
    const Aimed aimed[] = {
        {"xclick FramePanel_main 900,200", "outside the host's windows"},
        {"xclick FramePanel_main 200,700", "outside the host's windows"},
        {"xclick FramePanel_main -3000,10", "off the screen"},
        {"xclick FramePanel_main 10,5000", "off the screen"},
        {"xdrag FramePanel_main 900,200 100,100", "outside the host's windows"},
        {"xwheel FramePanel_main 2 900,200", "outside the host's windows"},
        {"xwheel FramePanel_main -1 10,5000", "off the screen"},
        // The window is still the script's: a press inside it works.
        {"xclick FramePanel_main 100,100", nullptr},
        // A drag may end outside: the release goes to the window pressed.
        {"xdrag FramePanel_main 100,100 900,200", nullptr},
        {"xwheel FramePanel_main -1 100,100", nullptr},
    };
    QStringList args{QStringLiteral("--exit"), QStringLiteral("--size"), QStringLiteral("640x480")};
    for (const Aimed &a : aimed)
        args << QStringLiteral("--do") << QString::fromLatin1(a.command);
    args << QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx");
    int exitCode = -1;
    const QList<QJsonObject> lines = hostrunner::runHostIn(x.environment(), args, &exitCode);
    const std::string all = hostrunner::dump(lines).toStdString();
    QList<QJsonObject> answered;
    for (const QJsonObject &o : lines)
        if (o.contains(QLatin1String("xclick")) || o.contains(QLatin1String("xdrag")) ||
            o.contains(QLatin1String("xwheel")))
            answered << o;
    ASSERT_EQ(answered.size(), qsizetype(std::size(aimed))) << all;
    for (size_t i = 0; i < std::size(aimed); ++i) {
        const QJsonObject &o = answered[qsizetype(i)];
        if (aimed[i].reason)
            EXPECT_TRUE(o.value(QStringLiteral("error")).toString().contains(QLatin1String(aimed[i].reason)))
                << aimed[i].command << "\n" << all;
        else
            EXPECT_TRUE(o.value(QStringLiteral("ok")).toBool()) << aimed[i].command << "\n" << all;
    }
    EXPECT_EQ(exitCode, 3) << "the refused presses are the run's failures\n" << all;
}
