#include "platform/ui/PostedEvents.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <vector>

namespace Ui {

namespace {

// Frees, when it is freed itself, the widgets handed to it that still
// exist. A widget whose parent went first is already gone (its pointer is
// null); one inside another handed over goes with that one.
class Collector : public QObject
{
public:
    ~Collector() override
    {
        for (const QPointer<QWidget> &w : widgets)
            delete w.data();
    }
    std::vector<QPointer<QWidget>> widgets;
};

} // namespace

void deleteWidgetLater(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    // One collector, freed the next time the event loop runs, for all the
    // widgets freed until then.
    thread_local QPointer<Collector> collector;
    if (!collector) {
        collector = new Collector;
        collector->deleteLater();
    }
    collector->widgets.emplace_back(widget);
}

void deleteWidgetsInChildOrder(const std::vector<QWidget *> &widgets)
{
    QSet<const QObject *> listed;
    for (QWidget *w : widgets)
        if (w)
            listed.insert(w);
    std::vector<QPointer<QWidget>> order;
    order.reserve(size_t(listed.size()));
    QSet<const QObject *> parentsSeen;
    for (QWidget *w : widgets) {
        if (!w)
            continue;
        QObject *parent = w->parent();
        if (!parent) {
            order.emplace_back(w);
            continue;
        }
        if (parentsSeen.contains(parent))
            continue;
        parentsSeen.insert(parent);
        for (QObject *child : parent->children())
            if (listed.contains(child))
                order.emplace_back(static_cast<QWidget *>(child));
    }
    // A widget freed with an earlier one (inside it) is null by now.
    for (const QPointer<QWidget> &w : order)
        delete w.data();
}

void settlePostedEvents(QWidget *widget)
{
    if (!widget)
        return;
    // Polishing a widget polishes the widgets inside it, after it.
    widget->ensurePolished();
    const auto settle = [](QWidget *w) {
        QCoreApplication::removePostedEvents(w, QEvent::PolishRequest);
        // A plain widget acts on a layout request only through its layout,
        // which lays out a visible widget only; showing the widget lays it
        // out anyway. A class of its own may act on the request: it keeps it.
        if (w->metaObject() == &QWidget::staticMetaObject && !w->isVisible())
            QCoreApplication::removePostedEvents(w, QEvent::LayoutRequest);
    };
    settle(widget);
    for (QWidget *w : widget->findChildren<QWidget *>())
        settle(w);
}

void dropDeferredRepaints()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->update();
}

} // namespace Ui
