#include "platform/ui/PostedEvents.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace Ui {

namespace {

constexpr char kHolder[] = "qbDeferredDeleteHolder";

QWidget *newHolder(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->hide();
    holder->deleteLater();
    return holder;
}

// The holder that the widgets of this parent (null: of no parent) wait
// under until it is deleted; a new one once the last is gone.
QWidget *holderFor(QWidget *parent)
{
    if (!parent) {
        thread_local QPointer<QWidget> holder;
        if (!holder)
            holder = newHolder(nullptr);
        return holder;
    }
    auto holder = parent->property(kHolder).value<QPointer<QWidget>>();
    if (!holder) {
        holder = newHolder(parent);
        parent->setProperty(kHolder, QVariant::fromValue(holder));
    }
    return holder;
}

} // namespace

void deleteWidgetLater(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    QWidget *holder = holderFor(widget->parentWidget());
    if (widget != holder && !widget->isAncestorOf(holder))
        widget->setParent(holder);
    else
        widget->deleteLater();
}

} // namespace Ui
