#include "platform/ui/Focus.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {

QWidget *focusWidget() { return qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::focusWidget() : nullptr; }

void takeFocusOnlyWhenGiven(QWidget *widget)
{
    if (widget)
        widget->setFocusPolicy(Qt::TabFocus);
}

namespace {

// The widget the pressed widgets hand the focus to: a window of its own that
// is never shown, so never active. Qt's walk on a press stops at a widget
// that takes click focus and gives the focus to its focus proxy; a widget
// outside the active window only notes the focus for when its window becomes
// active, which this one never does.
//
// One for all the widgets that use it, and each holds a share of it (in a
// child object of its own): it is freed with the last of them, and never
// while one remains, whose press would otherwise take the focus itself.
class SinkShare : public QObject
{
public:
    SinkShare(QWidget *user, std::shared_ptr<QWidget> sink) : QObject(user), sink_(std::move(sink)) {}
    QWidget *sink() const { return sink_.get(); }

private:
    std::shared_ptr<QWidget> sink_;
};

std::shared_ptr<QWidget> sharedSink()
{
    static std::weak_ptr<QWidget> current;
    if (std::shared_ptr<QWidget> sink = current.lock())
        return sink;
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("pressFocusSink"));
    widget->setFocusPolicy(Qt::ClickFocus);
    // Freed by the last share; held weakly there in case the application
    // freed it first (on its way out).
    std::shared_ptr<QWidget> sink(widget, [held = QPointer<QWidget>(widget)](QWidget *) { delete held.data(); });
    current = sink;
    return sink;
}

} // namespace

void keepFocusOnPress(QWidget *widget)
{
    if (!widget || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const SinkShare *share = widget->findChild<SinkShare *>(QString(), Qt::FindDirectChildrenOnly);
    if (!share)
        share = new SinkShare(widget, sharedSink());
    // Click focus only: the widget stays out of the Tab order.
    widget->setFocusPolicy(Qt::ClickFocus);
    widget->setFocusProxy(share->sink());
}

} // namespace Ui
