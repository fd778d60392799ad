// The automation members that act on the shown problem, and the script's
// pointer commands, driven from the host program as a page drives them.
#include "player/HostRunner.h"
#include "common/TestSupport.h"

#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::answers;
using hostrunner::dump;
using hostrunner::popupPixels;
using hostrunner::runHost;
using hostrunner::script;

} // namespace

// One host run carries out the whole script in order, and the replies are then picked out by
// command name. An index therefore counts only commands of that kind: gets[0] is ReviewData after
// typing 5, gets[1] is ReviewData after ClearInputs.
TEST(HostAutomation, ReviewDataClearInputsAndFocusByReference)
{
    // Must stay in scope until the host has run, because the directory is deleted with this object
    // and the screenshot path lies inside it.
    QTemporaryDir dir;
    QStringList args = script({"focus", "type 5", "get ReviewData", "call ClearInputs", "get ReviewData",
                               "click S1 4,4", "hover S1.output", "wheel S1 -120", "focus S1"});
    args << QStringLiteral("--screenshot") << dir.filePath(QStringLiteral("a.png"))
         << testsupport::fixturePath(QStringLiteral("player/answer.qmx"));
    const auto lines = runHost(args);
    const QString all = dump(lines);

    const auto focus = answers(lines, "focus");
    // The first focus names no field and the second asks for S1, yet both must report S1. The size
    // is asserted first so that a missing reply ends the test before the list is indexed.
    ASSERT_EQ(focus.size(), 2) << all.toStdString();
    EXPECT_EQ(focus[0].value(QStringLiteral("name")).toString(), QStringLiteral("S1"));
    EXPECT_EQ(focus[1].value(QStringLiteral("name")).toString(), QStringLiteral("S1"));

    const auto gets = answers(lines, "get");
    ASSERT_EQ(gets.size(), 2) << all.toStdString();
    const QString typed = gets[0].value(QStringLiteral("value")).toString();
    EXPECT_TRUE(typed.contains(QLatin1String("<nvxreviewdata"))) << typed.toStdString();
    // Matched as raw text, so the order of the attributes and the quoting count as well as the
    // value.
    EXPECT_TRUE(typed.contains(QLatin1String("<data value=\"5\" name=\"S1\"/>"))) << typed.toStdString();
    const QString cleared = gets[1].value(QStringLiteral("value")).toString();
    EXPECT_TRUE(cleared.contains(QLatin1String("<data value=\"\" name=\"S1\"/>"))) << cleared.toStdString();

    // value(0) on an empty list gives an empty object, whose "ok" reads as false, so a missing
    // reply fails here without an out-of-range index.
    EXPECT_TRUE(answers(lines, "click").value(0).value(QStringLiteral("ok")).toBool()) << all.toStdString();
    // The field's display labels are placed only where the text names them.
    EXPECT_EQ(answers(lines, "hover").value(0).value(QStringLiteral("error")).toString(),
              QStringLiteral("no widget named S1.output"));
    EXPECT_TRUE(answers(lines, "wheel").value(0).value(QStringLiteral("ok")).toBool()) << all.toStdString();
}

TEST(HostAutomation, HeldStepSpendsNoTryOnAWrongCheck)
{
    QTemporaryDir dir;
    QStringList args = script({"put HoldStep 1", "get HoldStep", "type 6", "key Enter", "key Enter", "get ReviewData",
                               "get ProblemState", "get NotCompleted"});
    args << QStringLiteral("--screenshot") << dir.filePath(QStringLiteral("b.png"))
         << testsupport::fixturePath(QStringLiteral("player/answer.qmx"));
    const auto lines = runHost(args);
    const auto gets = answers(lines, "get");
    ASSERT_EQ(gets.size(), 4) << dump(lines).toStdString();
    // The 1 that was put reads back as -1. A missing or non-numeric value would become 0 through
    // toInt(), so it cannot pass for -1.
    EXPECT_EQ(gets[0].value(QStringLiteral("value")).toInt(), -1);
    const QString review = gets[1].value(QStringLiteral("value")).toString();
    // Read after both Enter presses, so neither may have added a try. The attempted count below
    // shows that the entry was still noticed.
    EXPECT_TRUE(review.contains(QLatin1String("tries=\"0\""))) << review.toStdString();
    EXPECT_TRUE(review.contains(QLatin1String("attempted=\"1\""))) << review.toStdString();
    EXPECT_EQ(gets[2].value(QStringLiteral("value")).toString(), QStringLiteral("waitinginput"));
    // Something is answered and the problem is not complete.
    EXPECT_EQ(gets[3].value(QStringLiteral("value")).toInt(), -1);
}

// Starting over after a wrong answer, by the button or from the page: the
// feedback popup on the old answer closes with it (none of its pale yellow
// is left in the picture), the entry is empty and the tries count starts again.
TEST(HostAutomation, StartingOverClosesTheFeedbackAndCountsTriesAgain)
{
    for (const char *clear : {"click btnStartOver", "call ClearInputs"}) {
        // Made anew in each pass, so a picture from the first way of clearing cannot stand in for
        // one from the second.
        QTemporaryDir dir;
        const QString before = dir.filePath(QStringLiteral("before.png")), after = dir.filePath(QStringLiteral("after.png"));
        QStringList args;
        // Each command becomes one argument after its own --do, spaces included. The second shot
        // comes before 6 is typed, so it shows the cleared problem.
        for (const QString &c : {QStringLiteral("type 5"), QStringLiteral("click btnCheckAnswer"), QStringLiteral("shot ") + before,
                                 QString::fromLatin1(clear), QStringLiteral("get ReviewData"), QStringLiteral("shot ") + after,
                                 QStringLiteral("type 6"), QStringLiteral("click btnCheckAnswer"), QStringLiteral("get ReviewData")})
            args << QStringLiteral("--do") << c;
        args << QStringLiteral(QB_EXAMPLES_DIR "/problems/present-value.qmx");
        const auto lines = runHost(args);
        const QString all = dump(lines);
        // Without this check, a popup that never appeared would also satisfy the zero expected
        // afterwards.
        EXPECT_GT(popupPixels(QImage(before)), 1000) << "the popup is shown first";
        EXPECT_EQ(popupPixels(QImage(after)), 0) << clear;
        const auto gets = answers(lines, "get");
        ASSERT_EQ(gets.size(), 2) << all.toStdString();
        const QString cleared = gets[0].value(QStringLiteral("value")).toString();
        EXPECT_TRUE(cleared.contains(QLatin1String("tries=\"0\""))) << cleared.toStdString();
        EXPECT_TRUE(cleared.contains(QLatin1String("<data value=\"\" name=\"pv\"/>"))) << cleared.toStdString();
        const QString again = gets[1].value(QStringLiteral("value")).toString();
        // Had the check of 5 still counted, checking 6 would bring the number to 2 instead of 1.
        EXPECT_TRUE(again.contains(QLatin1String("tries=\"1\""))) << again.toStdString();
        EXPECT_TRUE(again.contains(QLatin1String("<data value=\"6\" name=\"pv\"/>"))) << again.toStdString();
    }
}
