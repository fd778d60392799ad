#include "platform/ui/PostedEvents.h"

#include <QObject>
#include <QPointer>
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

} // namespace Ui
