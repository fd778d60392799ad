// The panel's bars in a page's control. The test's bottom bar while its
// clock ticks: the control's own clock step, driven second by second through
// an injected monotonic clock. The question strip stays where the student
// scrolled it whatever the clock's text does, and at every width it keeps
// clear of the clock and the action buttons. And at every size the bars are
// made for, in tests and homework: every part of both bars inside its bar and
// clear of the others, the Socratic points whole, every question in reach,
// and the current question in sight after a resize.
#include "platform/com/PropertyBag.h"
#include "platform/ui/UiService.h"
#include "player/MonotonicClock.h"
#include "player/NavButton.h"
#include "player/QMXProblemPanel.h"
#include "player/QuillbrightX.h"
#include "player/QuillbrightXControl.h"
#include "servers/StandInServer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::StandInServer;

QString itemList(const char *root, int items, const char *attributes = "")
{
    QString list = QStringLiteral("<?xml version=\"1.0\"?><%1 useplaintext=\"1\" %2>").arg(QLatin1String(root), QLatin1String(attributes));
    for (int i = 1; i <= items; ++i)
        list += QStringLiteral("<ex id=\"%1\" points=\"%1\"/>").arg(i);
    return list + QStringLiteral("</%1>").arg(QLatin1String(root));
}

// The sizes of the page's control the bars are made for.
const QSize kSizes[] = {{1024, 768}, {800, 600}, {640, 480}, {560, 420}, {500, 400}, {450, 340}, {400, 300}, {360, 300}};

class TestBarClock : public ::testing::Test
{
protected:
    // A timed test of `questions` items with the time shown, in a control
    // of `size`, on its first question.
    void start(int questions, QSize size)
    {
        startList(itemList("testresults", questions, "timelimit=\"1800\" showtime=\"1\""), size);
        ASSERT_NE(nav(), nullptr);
    }
    // The list from /nav, its items from `exercise` of the fixtures, results
    // posted to /submit.
    void startList(const QString &list, QSize size, const char *exercise = "answer.qmx")
    {
        server.script(QStringLiteral("/nav"), {{QStringLiteral("body"), list}});
        server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}});
        ASSERT_EQ(TQuillbrightXControl::create(IQuillbright::iid(), control.out()), S_OK);
        QWidget *w = nullptr;
        queryPtr<IQbViewObject>(control.get())->GetWidget(&w);
        form = qobject_cast<TQuillbrightX *>(w);
        ASSERT_NE(form, nullptr);
        form->setMonotonicClock(&clock);
        MemoryPropertyBag *bag = MemoryPropertyBag::create();
        bag->Write(QStringLiteral("GetNavigationListURL"), server.url(QStringLiteral("/nav")));
        bag->Write(QStringLiteral("GetExerciseURL"), server.url(QStringLiteral("/files/") + QLatin1String(exercise)));
        bag->Write(QStringLiteral("SubmitURL"), server.url(QStringLiteral("/submit")));
        queryPtr<IQbPersistPropertyBag>(control.get())->Load(bag, nullptr);
        bag->Release();
        // The page's window, which the control fills (as in qbhost).
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(form);
        resize(size);
        window->show();
        settle();
        ASSERT_TRUE(form->panel()->hasProblem()) << qPrintable(form->panel()->LastLoadError);
    }
    void resize(QSize size)
    {
        window->resize(size);
        settle();
    }
    // The page goes away; the control's widget goes back to the control.
    void close()
    {
        if (form)
            form->setParent(nullptr);
        window.reset();
        control.reset();
        form = nullptr;
    }
    void TearDown() override { close(); }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // One second of the control's 200 ms clock steps.
    void second()
    {
        clock.advance(1000);
        for (int i = 0; i < 5; ++i)
            form->RunTestClock();
    }
    TfrmFinanceNav *nav() const { return form->panel()->Navigator(); }
    QWidget *part(const char *name) const { return form->panel()->findChild<QWidget *>(QLatin1String(name)); }
    // The strip lies between the clock and Submit Test with the bar's gap
    // on both sides, or has given way (zero wide).
    void expectClear(const char *when) const
    {
        SCOPED_TRACE(when);
        const QRect strip = nav()->geometry(), clockRect = part("lblClock")->geometry(),
                    submit = part("btnSubmitTest")->geometry();
        ASSERT_TRUE(nav()->isVisible());
        if (strip.width() == 0)
            return;
        EXPECT_GE(strip.left(), clockRect.right() + 1 + 8) << "clock ends at " << clockRect.right();
        EXPECT_LE(strip.right() + 1 + 8, submit.left()) << "strip ends at " << strip.right();
    }

    // Every part shown in the bar (its named children, less the points'
    // hover area, which lies over texts) lies inside it, clear of the others.
    static void expectApart(const QWidget *bar)
    {
        QList<const QWidget *> parts;
        for (const QObject *o : bar->children())
            if (auto *w = qobject_cast<const QWidget *>(o); w && w->isVisible() && w->width() > 0 &&
                                                            !w->objectName().isEmpty() &&
                                                            w->objectName() != QLatin1String("lblMouseOver"))
                parts << w;
        const QRect inside(QPoint(0, 0), bar->size());
        for (int i = 0; i < parts.size(); ++i) {
            const QRect r = parts[i]->geometry();
            const std::string name = parts[i]->objectName().toStdString();
            EXPECT_TRUE(inside.contains(r)) << name << " spans " << r.x() << ".." << r.right() << " of "
                                            << bar->objectName().toStdString() << ", " << bar->width() << " wide";
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(r.intersects(parts[j]->geometry()))
                    << name << " (" << r.x() << ".." << r.right() << ") and " << parts[j]->objectName().toStdString()
                    << " (" << parts[j]->x() << ".." << parts[j]->geometry().right() << ")";
        }
    }
    void expectBarsApart(const char *when) const
    {
        SCOPED_TRACE(when);
        expectApart(form->panel()->topPanel());
        expectApart(form->panel()->bottomBar());
    }
    // A Socratic problem's "Points Remaining" and its figure: shown, whole,
    // and the hover area of the points' details off Submit Homework.
    void expectPointsWhole() const
    {
        for (const char *name : {"lblRemainingCaption", "lblRemaining"}) {
            auto *l = form->panel()->findChild<QLabel *>(QLatin1String(name));
            ASSERT_TRUE(l && l->isVisible()) << name;
            EXPECT_FALSE(l->text().isEmpty()) << name;
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << name << ": " << l->text().toStdString();
        }
        QWidget *submit = part("btnSubmitHomework");
        if (submit->isVisible()) {
            EXPECT_FALSE(part("lblMouseOver")->geometry().intersects(submit->geometry()));
        }
    }
    // From the first question each next one is reached by a press on a
    // control of the strip that is in sight and enabled: the next question's
    // button, else the step to the next question.
    void expectEveryQuestionInReach(int questions)
    {
        const auto pressable = [](QWidget *w) {
            return w && w->isVisible() && w->isEnabled() && !w->visibleRegion().isEmpty();
        };
        for (int q = 0; q + 1 < questions; ++q) {
            ASSERT_EQ(form->panel()->CurrentIndex(), q);
            QWidget *next = nav()->Button(q + 1);
            if (!pressable(next))
                next = part("btnRight");
            ASSERT_TRUE(pressable(next)) << "nothing in sight leads on from question " << q + 1;
            QTest::mouseClick(next, Qt::LeftButton, {}, next->visibleRegion().boundingRect().center());
            settle();
        }
        EXPECT_EQ(form->panel()->CurrentIndex(), questions - 1);
    }

    ScriptedUiService ui;
    ScopedUiService scope{&ui};
    StandInServer server{QStringLiteral("course_server.py"),
                         {QStringLiteral("--root"), QStringLiteral(QB_FIXTURES_DIR "/player")}};
    FakeMonotonicClock clock;
    ComPtr<IQuillbright> control;
    std::unique_ptr<QWidget> window;
    TQuillbrightX *form = nullptr;
};

// At 500 x 400: question 2 clicked, the strip scrolled one step with its bar
// so question 3 shows; then the clock ticks on past widths of its text. The
// strip stays scrolled, and a click where question 3 shows lands on it.
TEST_F(TestBarClock, StripStaysWhereScrolledWhileTheClockTicks)
{
    for (const int questions : {5, 12}) {
        SCOPED_TRACE(questions);
        start(questions, QSize(500, 400));
        QScrollBar *bar = nav()->ScrollBar();
        ASSERT_TRUE(bar->isVisible()) << "the row scrolls at this width";
        QTest::mouseClick(nav()->Button(1), Qt::LeftButton);
        settle();
        ASSERT_EQ(form->panel()->CurrentIndex(), 1);
        // One step with the bar's right arrow.
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = opt.sliderValue = bar->value();
        opt.singleStep = bar->singleStep();
        opt.pageStep = bar->pageStep();
        opt.subControls = QStyle::SC_All;
        const QRect arrow = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow.center());
        settle();
        const int scrolled = bar->value();
        ASSERT_GT(scrolled, 0);
        TNavButton *third = nav()->Button(2);
        const QRect shown = third->visibleRegion().boundingRect();
        ASSERT_FALSE(shown.isEmpty()) << "question 3 shows after the step";
        const QPoint aim = third->mapTo(form, shown.center());
        QSet<int> clockWidths;
        for (int s = 1; s <= 75; ++s) {
            second();
            clockWidths << part("lblClock")->width();
            ASSERT_EQ(bar->value(), scrolled) << "at second " << s << ", clock " << part("lblClock")->width() << " wide";
            expectClear("ticking");
        }
        ASSERT_GT(clockWidths.size(), 1) << "the clock's text never changed width";
        QWidget *under = form->childAt(aim);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(form, aim));
        settle();
        EXPECT_EQ(form->panel()->CurrentIndex(), 2);
        close();
    }
}

// Down to where no button fits beside the clock and Submit Test, the strip
// keeps its gap from both while the clock ticks; there it keeps its steps.
TEST_F(TestBarClock, StripNeverCoversTheClockOrTheButtons)
{
    start(12, QSize(640, 480));
    for (int width = 640; width >= 360; width -= 7) {
        resize(QSize(width, 300 + width / 4));
        for (int s = 0; s < 3; ++s) {
            second();
            expectClear(qPrintable(QStringLiteral("%1 wide").arg(width)));
        }
        if (HasFailure())
            return;
    }
    resize(QSize(500, 400));
    EXPECT_TRUE(nav()->Fits());
    EXPECT_GT(nav()->width(), nav()->LeastWidth());
}

// At every size the bars are made for, a timed test of 5 questions (plain,
// and Socratic with its points in the top bar), its clock ticking: every
// part of both bars inside its bar and clear of the others, among them the
// clock (which may drop its caption) and Submit Test (which may narrow); and
// every question in reach through the strip.
TEST_F(TestBarClock, TestBarsKeepApartAndEveryQuestionInReach)
{
    for (const char *exercise : {"answer.qmx", "socratic.qmx"})
        for (const QSize size : kSizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x%3").arg(QLatin1String(exercise)).arg(size.width()).arg(size.height()).toStdString());
            startList(itemList("testresults", 5, "timelimit=\"1800\" showtime=\"1\""), size, exercise);
            ASSERT_NE(nav(), nullptr);
            for (int s = 0; s < 3; ++s)
                second();
            EXPECT_TRUE(part("lblClock")->isVisible());
            expectBarsApart("on question 1");
            if (QLatin1String(exercise) == QLatin1String("socratic.qmx")) {
                expectPointsWhole();
            } else {
                EXPECT_TRUE(part("btnSubmitTest")->isVisible());
            }
            expectEveryQuestionInReach(5);
            expectBarsApart("on question 5");
            close();
            if (HasFailure())
                return;
        }
}

// A homework with a submit address at every size the bars are made for: on
// its Socratic item the points stay whole beside Submit Homework, and on its
// plain item the count, the tally and the worth keep clear of it; every part
// of both bars inside its bar and clear of the others.
TEST_F(TestBarClock, HomeworkBarsKeepThePointsWholeAndEveryPartApart)
{
    for (const QSize size : kSizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        startList(itemList("HomeworkResults", 2), size, "socratic.qmx");
        ASSERT_EQ(form->panel()->Problem()->ProblemType, qmxSocraticEx);
        EXPECT_TRUE(part("btnSubmitHomework")->isVisible());
        expectPointsWhole();
        expectBarsApart("on the Socratic item");
        control->put_GetExerciseURL(server.url(QStringLiteral("/files/answer.qmx")));
        control->put_CurQuestion(2);
        settle();
        ASSERT_EQ(form->panel()->CurrentIndex(), 1);
        ASSERT_NE(form->panel()->Problem()->ProblemType, qmxSocraticEx);
        EXPECT_TRUE(part("btnSubmitHomework")->isVisible());
        expectBarsApart("on the plain item");
        close();
        if (HasFailure())
            return;
    }
}

// Question 10 of 12, the window grown and shrunk: after each resize the
// strip shows question 10's button whole (where a button shows at all).
TEST_F(TestBarClock, AResizeLeavesTheCurrentQuestionInSight)
{
    start(12, QSize(500, 400));
    control->put_CurQuestion(10);
    settle();
    ASSERT_EQ(form->panel()->CurrentIndex(), 9);
    for (const QSize size : {QSize(900, 600), QSize(500, 400), QSize(1024, 768), QSize(640, 480), QSize(360, 300),
                             QSize(500, 400)}) {
        resize(size);
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        second();
        TNavButton *current = nav()->Button(9);
        if (nav()->Fits()) {
            EXPECT_EQ(current->visibleRegion().boundingRect(), current->rect());
        }
    }
}

} // namespace
