#include "platform/ui/PostedEvents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

TEST(PostedEvents, WidgetsWaitHiddenUntilTheEventLoopRunsAndGoWithAParentFreedFirst)
{
    auto parent = std::make_unique<QWidget>();
    QPointer<QWidget> a = new QWidget(parent.get()), b = new QWidget(parent.get());
    parent->show();
    ASSERT_TRUE(a->isVisible());
    Ui::deleteWidgetLater(a);
    Ui::deleteWidgetLater(b);
    // Still there for an event it may be delivering, but out of sight.
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(parent->isAncestorOf(a));
    runDeferredDeletes();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);

    // A widget freed after the first batch went waits for the next run; one
    // inside another freed with it goes once.
    QPointer<QWidget> c = new QWidget(parent.get());
    QPointer<QWidget> inner = new QWidget(c);
    Ui::deleteWidgetLater(c);
    Ui::deleteWidgetLater(inner);
    ASSERT_TRUE(c && inner);
    runDeferredDeletes();
    EXPECT_FALSE(c);
    EXPECT_FALSE(inner);

    // The parent freed before the event loop runs takes its waiting widgets
    // with it: nothing is leaked and nothing is freed twice.
    QPointer<QWidget> d = new QWidget(parent.get());
    Ui::deleteWidgetLater(d);
    parent.reset();
    EXPECT_FALSE(d);
    runDeferredDeletes();
}

TEST(PostedEvents, AWidgetWithoutParentAndNullAreHandled)
{
    QPointer<QWidget> window = new QWidget;
    window->show();
    Ui::deleteWidgetLater(window);
    Ui::deleteWidgetLater(nullptr);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    runDeferredDeletes();
    EXPECT_FALSE(window);
}
