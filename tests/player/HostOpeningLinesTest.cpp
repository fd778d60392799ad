// Where the frame stands when a problem or a step opens, played from the
// host program: the first answer takes the focus, but the opening lines stay
// in sight; the answer comes into view when the student types into it.
#include "player/HostRunner.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using hostrunner::dump;
using hostrunner::props;
using hostrunner::runHost;

// Each step of the fixtures is an opening line, two charts and an answer:
// at 640x480 the answer lies below the view, at 1024x768 in it.
struct Case {
    const char *fixture; // under tests/fixtures/player
    const char *size;
    bool answerInSightAtLoad;
};

TEST(HostOpeningLines, FirstLinesStayInSightAndTypingBringsTheAnswerIn)
{
    const Case cases[] = {
        {"opening-lines.qmx", "640x480", false},
        {"opening-lines-socratic.qmx", "640x480", false},
        {"opening-lines.qmx", "1024x768", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " at " + c.size);
        QStringList args{QStringLiteral("--size"), QString::fromLatin1(c.size)};
        for (const char *command :
             {"focus", "prop FramePanel_main scrollTop", "prop share size", "prop share shownRect", "type 40",
              "prop share shownRect", "key Enter", "focus", "prop FramePanel_main scrollTop",
              "prop FramePanel_main readingTop", "prop cut size", "type 300", "prop cut shownRect"})
            args << QStringLiteral("--do") << QString::fromLatin1(command);
        args << testsupport::fixturePath(QStringLiteral("player/") + QLatin1String(c.fixture));
        const auto lines = runHost(args);
        const std::string log = dump(lines).toStdString();

        QStringList focused;
        for (const QJsonObject &o : lines)
            if (o.contains(QStringLiteral("focus")))
                focused << o.value(QStringLiteral("name")).toString();
        EXPECT_EQ(focused, QStringList({QStringLiteral("share"), QStringLiteral("cut")})) << log;

        const QStringList scrollTop = props(lines, "FramePanel_main", "scrollTop");
        const QString readingTop = props(lines, "FramePanel_main", "readingTop").value(0);
        ASSERT_EQ(scrollTop.size(), 2) << log;
        EXPECT_EQ(scrollTop[0].toInt(), 0) << "the question's first line is hidden at load\n" << log;

        const QString shareWhole = QStringLiteral("0,0,") + props(lines, "share", "size").value(0);
        const QStringList shareShown = props(lines, "share", "shownRect");
        ASSERT_EQ(shareShown.size(), 2) << log;
        EXPECT_EQ(shareShown[0] == shareWhole, c.answerInSightAtLoad) << log;
        EXPECT_EQ(shareShown[1].toStdString(), shareWhole.toStdString()) << "typed into an answer out of sight\n" << log;

        // The next step opens at its own first line, which an automatic
        // scroll to its answer does not push out of the view.
        EXPECT_GT(readingTop.toInt(), 0) << log;
        EXPECT_LE(scrollTop[1].toInt(), readingTop.toInt()) << "the step's opening line is hidden\n" << log;
        EXPECT_EQ(props(lines, "cut", "shownRect").value(0).toStdString(),
                  (QStringLiteral("0,0,") + props(lines, "cut", "size").value(0)).toStdString())
            << log;
    }
}

} // namespace
