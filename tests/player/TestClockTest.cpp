// The test clock of the control, driven step by step with a fake monotonic
// clock: counting, the warning, the time-up submission, and the end to end
// path from an expired limit to the "outoftime" post.
#include "player/PostingFakes.h"
#include "player/QuillbrightX.h"
#include "player/ResultsPoster.h"
#include "player/MonotonicClock.h"
#include "servers/StandInServer.h"

#include <QJsonArray>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The control with its timer stopped, so the test alone runs the clock.
class ClockForm : public TQuillbrightX
{
public:
    ClockForm()
    {
        Construct();
        Initialize();
        m_timer->stop();
    }
    void problemLoaded() { DoProblemLoaded(); }
};

const QString kTimeUp = QStringLiteral("Your time is up.  Click OK to submit your test.");

class TestClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.setMonotonicClock(&clock);
        form.setPostingPanel(&panel);
        panel.Test = true;
        panel.Problem = &problem;
        panel.Index = 0;
    }
    // One second of timer ticks (five).
    void second()
    {
        clock.advance(1000);
        for (int i = 0; i < 5; ++i)
            form.RunTestClock();
    }

    HookedUiService ui;
    ScopedUiService scope{&ui};
    FakeMonotonicClock clock;
    FakePostingPanel panel;
    FakePostingProblem problem;
    ClockForm form;
};

TEST_F(TestClock, CountsOnceASecondWithoutLimit)
{
    for (int i = 0; i < 3; ++i)
        second();
    EXPECT_EQ(panel.Clock, (QList<int>{1, 2, 3}));
    EXPECT_EQ(panel.Spent, 3);
    clock.advance(500 * 1000);
    second();
    EXPECT_EQ(panel.Spent, 504);
    EXPECT_TRUE(ui.requests().isEmpty());
    EXPECT_TRUE(panel.Submissions.isEmpty());
}

TEST_F(TestClock, WarnsOnceThenSubmitsAtTheLimit)
{
    panel.Limit = 90;
    panel.Warning = 30;
    clock.advance(59 * 1000);
    second(); // 60 s: the warning
    ASSERT_EQ(ui.texts(), QStringList{QStringLiteral(
                              "You have about 30 seconds before your time is up.  Click OK to continue.")});
    EXPECT_EQ(ui.requests()[0].kind, MsgKind::Warning);
    for (int i = 0; i < 29; ++i)
        second();
    EXPECT_EQ(ui.requests().size(), 1);
    EXPECT_TRUE(panel.Submissions.isEmpty());
    second(); // 90 s
    ASSERT_EQ(ui.requests().size(), 2);
    EXPECT_EQ(ui.requests()[1].text, kTimeUp);
    EXPECT_EQ(panel.Submissions, QList<bool>{true});
    EXPECT_EQ(panel.Clock.last(), 90);
    // Submitted: review mode stops the clock.
    second();
    EXPECT_EQ(ui.requests().size(), 2);
}

TEST_F(TestClock, TimeSpentAboveTheLimitSubmitsOnTheFirstStep)
{
    ExcepInfo excep;
    ASSERT_EQ(form.putProperty(QStringLiteral("TimeSpent"), 100, &excep), S_OK);
    panel.Limit = 90;
    second();
    EXPECT_EQ(panel.Clock, QList<int>{90});
    EXPECT_EQ(ui.texts(), QStringList{kTimeUp});
    EXPECT_EQ(panel.Submissions, QList<bool>{true});
}

TEST_F(TestClock, WarningLargerThanTheLimitComesAtOnce)
{
    panel.Limit = 60;
    panel.Warning = 600;
    second();
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_EQ(ui.requests()[0].text,
              QStringLiteral("You have about 10 minutes before your time is up.  Click OK to continue."));
}

TEST_F(TestClock, LimitReachedWhileTheWarningIsOpenActsAfterItCloses)
{
    panel.Limit = 10;
    panel.Warning = 5;
    clock.advance(4000);
    int nested = 0;
    ui.onBox = [&](const QString &text) {
        if (!text.startsWith(QLatin1String("You have about")))
            return;
        // The student leaves the box open past the limit; the timer keeps
        // ticking inside it.
        for (int i = 0; i < 10; ++i) {
            ++nested;
            second();
        }
    };
    second(); // 5 s: warning
    EXPECT_EQ(ui.requests().size(), 1);
    EXPECT_TRUE(panel.Submissions.isEmpty());
    EXPECT_EQ(panel.Clock.last(), 10);
    ui.onBox = nullptr;
    second();
    ASSERT_EQ(ui.requests().size(), 2);
    EXPECT_EQ(ui.requests()[1].text, kTimeUp);
    EXPECT_EQ(panel.Submissions.size(), 1);
}

TEST_F(TestClock, HiddenWithoutProblemAndOffOutsideTests)
{
    panel.Problem = nullptr;
    second();
    EXPECT_EQ(panel.Clock, QList<int>(5, -1)); // on every tick
    panel.Test = false;
    panel.Clock.clear();
    second();
    EXPECT_TRUE(panel.Clock.isEmpty());
}

TEST_F(TestClock, ClockStartsWithTheFirstProblemOfATest)
{
    form.TestList = true;
    clock.advance(50 * 1000);
    form.problemLoaded();
    clock.advance(30 * 1000);
    form.problemLoaded(); // later problems do not restart it
    second();
    EXPECT_EQ(panel.Clock, QList<int>{31});
}

TEST(TestClockText, FormatMinutesSeconds)
{
    const std::pair<int, const char *> cases[] = {
        {90, "1 minute 30 seconds"}, {120, "2 minutes"}, {61, "1 minute 1 second"},
        {45, "45 seconds"},          {1, "1 second"},   {0, ""},
    };
    for (const auto &[s, text] : cases)
        EXPECT_EQ(FormatMinutesSeconds(s), QString::fromLatin1(text)) << s;
}

// The whole path: an expired limit submits the test, the submission is
// posted scrambled with "outoftime", and the page hears OnResultsPosted.
TEST_F(TestClock, ExpiredLimitPostsOutOfTime)
{
    testsupport::StandInServer server(QStringLiteral("course_server.py"));
    server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK\nTIMESPENT:90")}});
    form.SubmitURL = server.url(QStringLiteral("/submit"));
    form.ServerParams = QStringLiteral("t=1");
    form.TestList = true;
    panel.Limit = 90;
    panel.Record = [this](IPostingProblem *p, int code) { form.RecordResult(p, code); };
    form.problemLoaded();
    clock.advance(99 * 1000);
    second(); // 100 s
    EXPECT_EQ(panel.Clock, QList<int>{90});
    EXPECT_EQ(panel.Submissions, QList<bool>{true});
    const QJsonArray log = server.log();
    ASSERT_EQ(log.size(), 1);
    const QByteArray body = testsupport::StandInServer::body(log[0].toObject());
    EXPECT_EQ(ResultsPosting::ScrambleBody(body, ResultsPosting::ScrambleKey()), QByteArray("t=1&&outoftime=yes"));
    EXPECT_EQ(panel.Spent, 90);
    EXPECT_TRUE(panel.Review);
}

} // namespace
