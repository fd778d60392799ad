#include "platform/ui/Focus.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace Ui {

QWidget *focusWidget() { return qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::focusWidget() : nullptr; }

namespace {

// The widget the pressed bars hand the focus to: a window of its own that is
// never shown, so never active. Qt's search for the widget to focus on a
// press stops at a bar that takes click focus, and gives it to the bar's
// focus proxy; a widget outside the active window only notes the focus for
// when its window becomes active, which this one never does. One for all
// the bars, made with the first and freed with the last.
QPointer<QWidget> &sink()
{
    static QPointer<QWidget> widget;
    return widget;
}
int sinkUsers = 0;

} // namespace

void keepFocusOnPress(QWidget *widget)
{
    if (!widget || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (sink() && widget->focusProxy() == sink())
        return;
    if (!sink()) {
        sink() = new QWidget;
        sink()->setObjectName(QStringLiteral("pressFocusSink"));
        sink()->setFocusPolicy(Qt::ClickFocus);
    }
    ++sinkUsers;
    // Click focus only: the bar stays out of the Tab order.
    widget->setFocusPolicy(Qt::ClickFocus);
    widget->setFocusProxy(sink());
    QObject::connect(widget, &QObject::destroyed, [] {
        if (--sinkUsers == 0)
            delete sink().data();
    });
}

} // namespace Ui
