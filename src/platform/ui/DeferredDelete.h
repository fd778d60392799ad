// Freeing widgets once the event loop next runs, for widgets that may still
// be delivering the event that frees them.
#pragma once

class QWidget;

namespace Ui {

// Hides the widget and deletes it when the event loop next runs, as
// QObject::deleteLater does. The widgets freed until then wait under one
// hidden holder that is deleted once: Qt scans its whole queue of posted
// events whenever a widget with events still pending is freed or a widget
// posts a second request, so one deferred deletion per widget of a page of
// thousands would make each of those scans as long as the page. The holder
// is a child of the widget's parent, so the widget still goes with its
// parent should that be freed first; a widget without a parent waits under
// a holder of its own thread's.
void deleteWidgetLater(QWidget *widget);

} // namespace Ui
