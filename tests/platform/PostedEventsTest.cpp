#include "common/WaitLimit.h"
#include "platform/ui/PostedEvents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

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

// Freed now, each parent's widgets in the order the parent lists them
// (whatever order they are handed over in), each once: one listed twice or
// inside another listed one, and null, are handled; what is not listed
// stays.
TEST(PostedEvents, WidgetsFreedNowLeaveInTheirParentsOrder)
{
    QStringList freed; // outlives the widgets that report to it
    QWidget view, other;
    std::vector<QWidget *> handed;
    const auto make = [&freed](QWidget *parent, const QString &name) {
        auto *w = new QWidget(parent);
        w->setObjectName(name);
        QObject::connect(w, &QObject::destroyed, [&freed, name] { freed.push_back(name); });
        return w;
    };
    QWidget *a = make(&view, "a");
    QPointer<QWidget> kept = make(&view, "kept");
    QWidget *b = make(&view, "b");
    QWidget *inner = make(b, "inner");
    QWidget *c = make(&view, "c");
    QWidget *d = make(&other, "d");
    QWidget *window = make(nullptr, "window");
    handed = {c, d, inner, b, window, nullptr, a, c, window};
    Ui::deleteWidgetsInChildOrder(handed);
    const QStringList expected{"a", "b", "inner", "c", "d", "window"};
    EXPECT_EQ(freed, expected);
    ASSERT_TRUE(kept);
    EXPECT_EQ(view.children().size(), 1);
    EXPECT_TRUE(other.children().isEmpty());
}

namespace {

// Records the polish and layout requests delivered to the widgets it watches.
class RequestLog : public QObject
{
public:
    void watch(QWidget *w) { w->installEventFilter(this); }
    int count(const QObject *receiver, QEvent::Type type) const
    {
        return int(std::count(seen.begin(), seen.end(), std::make_pair(receiver, type)));
    }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::PolishRequest || e->type() == QEvent::LayoutRequest)
            seen.emplace_back(watched, e->type());
        return false;
    }
    std::vector<std::pair<const QObject *, QEvent::Type>> seen;
};

} // namespace

TEST(PostedEvents, SettlingPolishesAControlNowAndLeavesTheEventLoopNothingItWouldDo)
{
    // A control as a page makes it: a widget with a laid-out part inside it,
    // not yet shown; a window beside it that is shown; a scroll area, whose
    // class acts on a layout request itself, not shown.
    auto control = std::make_unique<QWidget>();
    auto *part = new QWidget(control.get());
    auto *partLayout = new QVBoxLayout(part);
    partLayout->addWidget(new QLabel(QStringLiteral("a"), part));
    auto shown = std::make_unique<QWidget>();
    new QVBoxLayout(shown.get());
    shown->show();
    auto area = std::make_unique<QScrollArea>();

    RequestLog log;
    const std::vector<QWidget *> all = {control.get(), part, shown.get(), area.get()};
    for (QWidget *w : all)
        log.watch(w);
    for (QWidget *w : all)
        QCoreApplication::postEvent(w, new QEvent(QEvent::LayoutRequest));

    Ui::settlePostedEvents(control.get());
    Ui::settlePostedEvents(shown.get());
    Ui::settlePostedEvents(area.get());
    Ui::settlePostedEvents(nullptr);
    for (QWidget *w : std::initializer_list<QWidget *>{control.get(), part, part->findChild<QLabel *>(), area.get()})
        EXPECT_TRUE(w->testAttribute(Qt::WA_WState_Polished)) << w->metaObject()->className();

    QCoreApplication::sendPostedEvents();
    struct Case
    {
        const char *what;
        QWidget *widget;
        int polish, layout;
    } cases[] = {
        {"the control is polished already", control.get(), 0, 0},
        {"a plain widget not on screen is laid out when shown", part, 0, 0},
        {"a shown widget is laid out by the event loop", shown.get(), 0, 1},
        {"a class that acts on the request keeps it", area.get(), 0, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(log.count(c.widget, QEvent::PolishRequest), c.polish) << c.what;
        EXPECT_EQ(log.count(c.widget, QEvent::LayoutRequest), c.layout) << c.what;
    }

    // Shown later, the part is laid out all the same.
    control->resize(200, 100);
    control->show();
    EXPECT_TRUE(partLayout->geometry().isValid());
    EXPECT_FALSE(part->findChild<QLabel *>()->geometry().isEmpty());
}

TEST(PostedEvents, DroppedDeferredRepaintsArePaintedByTheWindowsWholeRepaint)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kWaitLimitMs));
    QCoreApplication::processEvents();

    struct PaintLog : QObject
    {
        int paints = 0, deferred = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            deferred += e->type() == QEvent::UpdateLater;
            return false;
        }
    } log;
    // A control shown in a window on screen queues a deferred repaint of
    // itself, delivered when the event loop next runs.
    auto *control = new QWidget(&window);
    control->setGeometry(10, 10, 50, 30);
    control->installEventFilter(&log);
    control->show();
    Ui::dropDeferredRepaints();
    // The window's whole repaint paints the control all the same.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.paints >= 1; }, testsupport::kWaitLimitMs));
    EXPECT_EQ(log.deferred, 0);
}
