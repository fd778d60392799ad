// The essay example from the host program: an essay handed in with Check
// Answer shows its "submitted" message and posts a result that is not credit
// (a person grades it), the written text kept in the review data; a blank
// essay cannot be handed in and posts nothing.
#include "common/TestSupport.h"
#include "player/HostRunner.h"
#include "servers/StandInServer.h"

#include <QJsonArray>
#include <QTemporaryDir>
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

// Handing the essay in is not a wrong answer: the popup carries the
// "recorded" banner, not the red cross; the symbol palette, live while the
// student writes, takes no more symbols once the essay is locked.
TEST(HostEssay, HandedInShowsTheRecordedBannerAndLocksThePalette)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("handed-in.png"));
    const Played p = play({QStringLiteral("focus ES1"), QStringLiteral("prop btnPaletteOver enabled"),
                           QStringLiteral("type \"Buy machine B.\""), QStringLiteral("modal text Image3"),
                           QStringLiteral("modal shot %1 frmPopupMsg").arg(shot), QStringLiteral("click btnCheckAnswer"),
                           QStringLiteral("wait OnResultsPosted"), QStringLiteral("prop btnPaletteOver enabled")});
    QStringList banner;
    for (const QJsonObject &o : p.lines)
        if (o.value(QStringLiteral("text")).toString() == QLatin1String("Image3"))
            banner << (o.value(QStringLiteral("visible")).toBool() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    EXPECT_EQ(banner, QStringList{QStringLiteral("shown")}) << dump(p.lines).toStdString();
    EXPECT_EQ(hostrunner::props(p.lines, "btnPaletteOver", "enabled"), QStringList({"true", "false"}))
        << dump(p.lines).toStdString();

    // Where the popup closes with the focus staying in the essay (nothing
    // moves it), the lock itself turns the palette off.
    const Played stays = play({QStringLiteral("focus ES1"), QStringLiteral("type \"Buy machine B.\""),
                               QStringLiteral("click btnCheckAnswer"), QStringLiteral("prop btnPaletteOver enabled"),
                               QStringLiteral("focus")});
    EXPECT_EQ(hostrunner::props(stays.lines, "btnPaletteOver", "enabled"), QStringList({"false"}))
        << dump(stays.lines).toStdString();
}

// A fraction from the palette is drawn at the size of the essay's words and
// shows whole while it is edited; Right past its end goes back to the text,
// so the words typed next follow the equation instead of joining it.
TEST(HostEssay, APaletteFractionFitsTheTextAndRightLeavesIt)
{
    const Played p = play({QStringLiteral("focus ES1"), QStringLiteral("type \"Rate \""),
                           QStringLiteral("click btnPaletteOver"), QStringLiteral("type 1"), QStringLiteral("key Tab"),
                           QStringLiteral("type 2"), QStringLiteral("prop EssayEquation size"),
                           QStringLiteral("prop EssayEquation shownRect"), QStringLiteral("key Right"),
                           QStringLiteral("key Right"), QStringLiteral("type \" is low\""), QStringLiteral("get ReviewData")});
    const QStringList sized = hostrunner::props(p.lines, "EssayEquation", "size");
    const QStringList shown = hostrunner::props(p.lines, "EssayEquation", "shownRect");
    ASSERT_EQ(sized.size(), 1) << dump(p.lines).toStdString();
    ASSERT_EQ(shown.size(), 1);
    const int height = sized[0].section(u',', 1).toInt();
    // Two digits over each other at the text's size (16 pixels a line),
    // not at the equation editor's own larger size.
    EXPECT_GT(height, 24);
    EXPECT_LT(height, 56) << sized[0].toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("0,0,") + sized[0]) << "the fraction is cut off";
    const QString review = hostrunner::gets(p.lines, "ReviewData").value(0);
    const qsizetype equation = review.indexOf(QLatin1String("<control"));
    const qsizetype after = review.indexOf(QLatin1String(" is low"));
    ASSERT_GE(equation, 0) << review.toStdString();
    EXPECT_GT(after, review.indexOf(u'>', equation)) << review.toStdString();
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
