// The panel's test and homework flow on its own: submitting (with the
// confirmation texts, once only), the summary figures and page, review,
// the test clock texts, the question navigator and homework items that are
// loaded once.
#include "common/TestSupport.h"
#include "player/FixtureCopy.h"
#include "platform/ui/UiService.h"
#include "player/NavButton.h"
#include "player/QMXProblemPanel.h"
#include "player/TempFile.h"
#include "player/frmTestSummary.h"
#include "problem/QMXProblem.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::tempCopy;

std::unique_ptr<TQMXExerciseInfo> item(int position, int points = 1, double score = -1, bool essay = false)
{
    auto info = std::make_unique<TQMXExerciseInfo>();
    info->Id = position + 1;
    info->Position = position;
    info->Points = points;
    info->Score = score;
    info->Essay = essay;
    return info;
}

class TestFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_panel.reset(MakeProblemPanel(nullptr));
        m_panel->GetItemFile = [this](int position) {
            ++m_fetched[position];
            m_files << tempCopy("answer.qmx");
            return m_files.last();
        };
        m_panel->OnSubmitResults = [this](int code) {
            m_posted << code;
            return m_serverTakes;
        };
        m_panel->OnSubmitTest = [this] { ++m_submitEvents; };
        m_panel->OnNavigate = [this](int position) { m_panel->GoToTestQuestion(position); };
    }
    void TearDown() override
    {
        m_panel.reset();
        for (const QString &f : m_files)
            QFile::remove(f);
    }
    void startTest(int count, int recorded = 0)
    {
        for (int i = 0; i < count; ++i)
            m_panel->AddExerciseInfo(item(i, 1, i < recorded ? 1.0 : -1.0));
        m_panel->StartTest(0);
    }
    QString clockText() const
    {
        return QTextDocumentFragment::fromHtml(m_panel->clockLabel()->text()).toPlainText();
    }

    ScriptedUiService m_ui;
    ScopedUiService m_scope{&m_ui};
    std::unique_ptr<TQMXProblemPanel> m_panel;
    QMap<int, int> m_fetched;
    QStringList m_files;
    QList<int> m_posted;
    bool m_serverTakes = true;
    int m_submitEvents = 0;
};

TEST_F(TestFlow, SubmitButtonNamesTheIncompleteQuestions)
{
    const struct {
        int recorded;
        const char *text;
    } cases[] = {
        {1, "You still have 2 incomplete questions.  Are you sure you want to submit your test?"},
        {2, "You still have 1 incomplete question.  Are you sure you want to submit your test?"},
    };
    for (const auto &c : cases) {
        SetUp();
        startTest(3, c.recorded);
        m_ui.clear();
        m_ui.queueAnswer(mrNo);
        m_panel->ConfirmSubmitTest();
        ASSERT_EQ(m_ui.texts(), QStringList{QString::fromLatin1(c.text)});
        EXPECT_TRUE(m_posted.isEmpty()) << "No keeps the student in the test";
        EXPECT_EQ(m_panel->CurrentIndex(), 0);
        m_posted.clear();
    }
}

TEST_F(TestFlow, SubmittedOnceThenOnlyTheSummaryShows)
{
    startTest(3, 1);
    m_ui.queueAnswer(mrYes);
    m_panel->ConfirmSubmitTest();
    EXPECT_EQ(m_posted, QList<int>{1000});
    EXPECT_EQ(m_submitEvents, 1);
    EXPECT_TRUE(m_panel->ReviewMode());
    EXPECT_TRUE(m_panel->setting(QStringLiteral("reviewmode")).toBool()) << "the setting is the same state";
    EXPECT_EQ(m_panel->CurrentIndex(), -1);
    EXPECT_FALSE(m_panel->hasProblem());
    ASSERT_NE(m_panel->SummaryPage(), nullptr);
    EXPECT_EQ(m_panel->SummaryPage()->Value(QStringLiteral("Score:")), QStringLiteral("33.3% (1 of 3 pts)"));
    EXPECT_EQ(m_panel->ShownButtons(), QStringList{QStringLiteral("btnPrintSummary")});

    // The page's SubmitTest and the clock's time-up find the test under review.
    m_panel->SubmitTest(false);
    m_panel->SubmitTest(true);
    EXPECT_EQ(m_posted, QList<int>{1000});
    EXPECT_EQ(m_submitEvents, 1);
    ASSERT_NE(m_panel->SummaryPage(), nullptr);
}

// A submission the server did not take leaves the test open on the same
// question with its answer; the next submission (still out of time when the
// time had run out) goes through.
TEST_F(TestFlow, SubmissionTheServerRefusedLeavesTheTestOpenToSubmitAgain)
{
    for (bool outOfTime : {false, true}) {
        SetUp();
        m_posted.clear();
        m_submitEvents = 0;
        startTest(2, 1);
        m_panel->GoToTestQuestion(1);
        m_serverTakes = false;
        m_panel->SubmitTest(outOfTime);
        const int code = outOfTime ? 1001 : 1000;
        EXPECT_EQ(m_posted, QList<int>{code});
        EXPECT_EQ(m_submitEvents, 0) << outOfTime;
        EXPECT_FALSE(m_panel->ReviewMode());
        EXPECT_EQ(m_panel->CurrentIndex(), 1);
        EXPECT_TRUE(m_panel->hasProblem());
        EXPECT_TRUE(m_panel->ShownButtons().contains(QStringLiteral("btnSubmitTest")));

        m_serverTakes = true;
        m_panel->SubmitTest(false);
        EXPECT_EQ(m_posted, (QList<int>{code, code}));
        EXPECT_EQ(m_submitEvents, 1);
        EXPECT_TRUE(m_panel->ReviewMode());
        EXPECT_EQ(m_panel->CurrentIndex(), -1);
    }
}

TEST_F(TestFlow, TimeUpPostsOutOfTimeWithoutAProblemOnShow)
{
    startTest(2);
    m_panel->GoToTestQuestion(1);
    m_panel->SubmitTest(true);
    EXPECT_EQ(m_posted, QList<int>{1001});
    EXPECT_EQ(m_fetched.value(0), 1);
}

TEST_F(TestFlow, ReviewShowsQuestionsReadOnlyUnlessThePageTakesOver)
{
    startTest(2);
    m_panel->SubmitTest(false);
    int raised = 0;
    m_panel->OnReviewTest = [&] {
        ++raised;
        m_panel->ReviewHandled = true;
    };
    m_panel->ReviewTest();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(m_panel->CurrentIndex(), -1);
    m_panel->OnReviewTest = nullptr;
    m_panel->ReviewTest();
    EXPECT_EQ(m_panel->CurrentIndex(), 0);
    ASSERT_TRUE(m_panel->hasProblem());
    EXPECT_TRUE(m_panel->Problem()->Modes.ReviewMode);
    EXPECT_EQ(m_fetched.value(0), 1) << "the loaded question is shown again";
    EXPECT_EQ(m_panel->ShownButtons(), QStringList{QStringLiteral("btnPrintQuestion")});
}

TEST_F(TestFlow, HandedInShowsItsPage)
{
    startTest(2);
    m_panel->setSetting(QStringLiteral("HandedIn"), true);
    m_panel->ShowHandedIn();
    EXPECT_TRUE(m_panel->ReviewMode());
    ASSERT_NE(m_panel->SummaryPage(), nullptr);
    EXPECT_TRUE(m_panel->SummaryPage()->HandedInShown());
    EXPECT_TRUE(m_posted.isEmpty());
    EXPECT_TRUE(m_panel->ShownButtons().isEmpty()) << "no review and no printing";
}

TEST(ReviewSummary, CountsEachItemOnce)
{
    struct Case {
        const char *name;
        int points;
        double score;
        bool essay, graded, partialCredit;
        int correct, incorrect, incomplete, partly, ungraded;
    };
    const Case cases[] = {
        {"correct", 2, 2, false, false, false, 1, 0, 0, 0, 0},
        {"zero", 2, 0, false, false, false, 0, 1, 0, 0, 0},
        {"incomplete", 2, -1, false, false, false, 0, 0, 1, 0, 0},
        {"half without partial credit", 2, 1, false, false, false, 0, 1, 0, 0, 0},
        {"half with partial credit", 2, 1, false, false, true, 0, 0, 0, 1, 0},
        {"essay not graded", 2, 1, true, false, false, 0, 0, 0, 0, 1},
        {"essay left blank", 2, -1, true, false, false, 0, 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        std::vector<std::unique_ptr<TQMXExerciseInfo>> items;
        items.push_back(item(0, c.points, c.score, c.essay));
        items.back()->Graded = c.graded;
        TQMXReviewSummary s;
        s.Build(items, c.partialCredit, {}, 0);
        EXPECT_EQ(s.Questions, 1) << c.name;
        EXPECT_EQ(s.Correct, c.correct) << c.name;
        EXPECT_EQ(s.Incorrect, c.incorrect) << c.name;
        EXPECT_EQ(s.Incomplete, c.incomplete) << c.name;
        EXPECT_EQ(s.PartiallyCorrect, c.partly) << c.name;
        EXPECT_EQ(s.Ungraded, c.ungraded) << c.name;
        EXPECT_EQ(s.HasEssays, c.essay) << c.name;
    }
}

TEST(ReviewSummary, BlankEssayIsGradedZeroAndFiguresKeepTheirDate)
{
    std::vector<std::unique_ptr<TQMXExerciseInfo>> items;
    items.push_back(item(0, 2, -1, true));
    items.push_back(item(1, 1, 1));
    TQMXReviewSummary s;
    s.Build(items, false, QStringLiteral("5/1/2026 9:00:00 AM"), 125);
    EXPECT_TRUE(items[0]->Graded);
    EXPECT_EQ(items[0]->Score, 0);
    EXPECT_EQ(s.ScoreText(), QStringLiteral("33.3% (1 of 3 pts)"));
    s.Build(items, false, {}, 0); // no new date or time: the earlier stay
    EXPECT_EQ(s.Date, QStringLiteral("5/1/2026 9:00:00 AM"));
    EXPECT_EQ(TQMXReviewSummary::FormatDuration(s.TimeSpent), QStringLiteral("00:02:05"));
    EXPECT_EQ(s.Questions, 2) << "counted afresh";

    std::vector<std::unique_ptr<TQMXExerciseInfo>> none;
    none.push_back(item(0, 0, 0));
    s.Build(none, false, {}, 0);
    EXPECT_EQ(s.ScoreText(), QStringLiteral("0% (0 of 0 pts)")) << "no points divide by 1";
}

TEST_F(TestFlow, ClockTexts)
{
    // The panel shown at a size its bottom bar is made for: the clock has
    // room beside the buttons.
    m_panel->resize(800, 600);
    m_panel->show();
    startTest(1);
    const struct {
        int limit;
        bool showTime;
        int seconds;
        const char *text;
        int spent;
    } cases[] = {
        {0, true, 65, "No Time Limit:  00:01:05", 65},
        {0, false, 65, "No time limit", 65},
        {1800, true, 65, "00:01:05 of 30 mins", 65},
        {1800, false, 65, "Time Limit:  00:30:00", 65},
        {60, true, 65, "00:01:00 of 1 mins", 60},
    };
    for (const auto &c : cases) {
        m_panel->setSetting(QStringLiteral("TimeLimit"), c.limit);
        m_panel->setSetting(QStringLiteral("ShowTime"), c.showTime);
        m_panel->ShowClock(c.seconds);
        EXPECT_EQ(clockText(), QString::fromLatin1(c.text));
        EXPECT_FALSE(m_panel->clockLabel()->isHidden());
        EXPECT_FALSE(m_panel->clockIcon()->isHidden());
        EXPECT_EQ(m_panel->setting(QStringLiteral("TimeSpent")).toInt(), c.spent);
    }
    m_panel->ShowClock(-1);
    EXPECT_TRUE(m_panel->clockLabel()->isHidden());
    EXPECT_TRUE(m_panel->clockIcon()->isHidden());
    EXPECT_EQ(m_panel->setting(QStringLiteral("TimeSpent")).toInt(), 60) << "hiding keeps the time";
}

TEST_F(TestFlow, NavigatorScrollsBeyondTenQuestions)
{
    for (int count : {10, 11}) {
        SetUp();
        startTest(count);
        TfrmFinanceNav *nav = m_panel->Navigator();
        ASSERT_NE(nav, nullptr);
        EXPECT_FALSE(nav->isHidden());
        EXPECT_EQ(nav->ScrollBar()->isHidden(), count <= 10) << count;
        EXPECT_EQ(nav->Count(), count);
        EXPECT_TRUE(m_panel->arrowStrip()->isHidden());
    }
    // Clicking the third button shows the third question.
    TNavButton *third = m_panel->Navigator()->Button(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Caption(), QStringLiteral("3"));
    QTest::mouseClick(third, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_panel->CurrentIndex(), 2);
    EXPECT_EQ(m_panel->Navigator()->Current(), 2);
    EXPECT_EQ(third->Face(), TNavButton::FaceCurrent);
    // The last button lies right of the ten shown: the row scrolls to it.
    m_panel->GoToTestQuestion(10);
    EXPECT_EQ(m_panel->Navigator()->ScrollBar()->value(), m_panel->Navigator()->ScrollBar()->maximum());
    EXPECT_EQ(m_panel->Navigator()->Button(0)->Face(), TNavButton::FaceNormal);
    // A new list is on its way: the strip lets go of the old records.
    m_panel->ClearExerciseList();
    EXPECT_EQ(m_panel->Navigator()->Count(), 0);
    EXPECT_EQ(m_panel->Navigator()->Button(0), nullptr);
}

TEST(FinanceNav, ArrowsAtTheEndsRaiseNothing)
{
    TfrmFinanceNav nav(nullptr);
    int clicks = 0;
    nav.OnItemClick = [&](QWidget *, TQMXExerciseInfo *) { ++clicks; };
    nav.Last();
    nav.First();
    EXPECT_EQ(clicks, 0) << "empty strip";
    auto a = item(0), b = item(1, 1, 0.5);
    nav.AddItem(a.get());
    nav.AddItem(b.get());
    nav.SetTestMode(true);
    nav.BuildButtons();
    nav.SetCurrent(0);
    nav.Previous();
    EXPECT_EQ(clicks, 0) << "before the first question";
    EXPECT_EQ(nav.Button(1)->Face(), TNavButton::FaceAnswered);
    TQMXExerciseInfo *clicked = nullptr;
    nav.OnItemClick = [&](QWidget *, TQMXExerciseInfo *info) { clicked = info; };
    nav.Next();
    EXPECT_EQ(clicked, b.get());
    EXPECT_EQ(nav.Button(0)->toolTip(), QStringLiteral("Go to question 1"));
}

TEST_F(TestFlow, HomeworkItemsLoadOnceAndKeepTheirFiles)
{
    for (int i = 0; i < 2; ++i)
        m_panel->AddExerciseInfo(item(i));
    m_panel->StartHomework(0);
    m_panel->GoToHomeworkItem(1);
    m_panel->GoToHomeworkItem(0);
    m_panel->GoToHomeworkItem(1);
    EXPECT_EQ(m_fetched.value(0), 1);
    EXPECT_EQ(m_fetched.value(1), 1);
    ASSERT_EQ(m_files.size(), 2);
    EXPECT_TRUE(QFile::exists(m_files[0])) << "kept while its record lives";
    EXPECT_EQ(m_panel->Navigator(), nullptr) << "homework uses the arrow strip";
    m_panel->StartHomework(0);
    EXPECT_FALSE(QFile::exists(m_files[0]));
    EXPECT_FALSE(QFile::exists(m_files[1]));
}

TEST_F(TestFlow, ItemProblemsKnowTheirExerciseId)
{
    for (int i = 0; i < 2; ++i) {
        auto info = item(i);
        info->ChapterId = 3;
        info->SectionId = 2;
        info->ExerciseId = 7 + i;
        m_panel->AddExerciseInfo(std::move(info));
    }
    m_panel->StartTest(0);
    ASSERT_TRUE(m_panel->Problem());
    EXPECT_EQ(m_panel->Problem()->Host.ExerciseId, "3.2.7");
    m_panel->GoToTestQuestion(1);
    EXPECT_EQ(m_panel->Problem()->Host.ExerciseId, "3.2.8");
    m_panel->StartHomework(1);
    EXPECT_EQ(m_panel->Problem()->Host.ExerciseId, "3.2.8");
}

} // namespace
