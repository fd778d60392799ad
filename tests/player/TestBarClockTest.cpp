// The test's bottom bar while its clock ticks: the control's own clock step,
// driven second by second through an injected monotonic clock. The question
// strip stays where the student scrolled it whatever the clock's text does,
// and at every width it keeps clear of the clock and the action buttons.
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

class TestBarClock : public ::testing::Test
{
protected:
    // A timed test of `questions` items with the time shown, in a control
    // of `size`, on its first question.
    void start(int questions, QSize size)
    {
        QString list = QStringLiteral("<?xml version=\"1.0\"?><testresults useplaintext=\"1\" timelimit=\"1800\" showtime=\"1\">");
        for (int i = 1; i <= questions; ++i)
            list += QStringLiteral("<ex id=\"%1\" points=\"1\"/>").arg(i);
        server.script(QStringLiteral("/nav"), {{QStringLiteral("body"), list + QStringLiteral("</testresults>")}});
        ASSERT_EQ(TQuillbrightXControl::create(IQuillbright::iid(), control.out()), S_OK);
        QWidget *w = nullptr;
        queryPtr<IQbViewObject>(control.get())->GetWidget(&w);
        form = qobject_cast<TQuillbrightX *>(w);
        ASSERT_NE(form, nullptr);
        form->setMonotonicClock(&clock);
        MemoryPropertyBag *bag = MemoryPropertyBag::create();
        bag->Write(QStringLiteral("GetNavigationListURL"), server.url(QStringLiteral("/nav")));
        bag->Write(QStringLiteral("GetExerciseURL"), server.url(QStringLiteral("/files/answer.qmx")));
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
        ASSERT_NE(nav(), nullptr);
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
// keeps its gap from both while the clock ticks; there it gives way entirely.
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
    resize(QSize(400, 300));
    second();
    EXPECT_EQ(nav()->width(), 0) << "no button fits at 400 x 300";
    EXPECT_FALSE(nav()->Fits());
    resize(QSize(500, 400));
    EXPECT_TRUE(nav()->Fits());
    EXPECT_GT(nav()->width(), 0);
}

} // namespace
